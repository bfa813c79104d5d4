#pragma once

#include "app_export.h"

#include "Dravium/Alarma.h"
#include "Dravium/SeveridadAlarma.h"

#include <QList>
#include <QObject>
#include <QString>

#include <QCoroTask>

#include <nlohmann/json_fwd.hpp>

#include <optional>

// Las severidades silenciadas del usuario con sesión: se dejan fuera de los recuentos del mapa y de las
// listas de las tarjetas. Se guardan en su fila de `usuarios` (columna `severidades_silenciadas`, los
// códigos del cloud en orden), se leen una vez por usuario y se migran de la caja local de versiones
// anteriores ("preferencias_mapa", clave "mapa_severidades_silenciadas"). La instancia avisa de cada
// cambio del conjunto. Solo en el hilo de la interfaz; nada falla hacia fuera: los fallos van al
// registro.
class APP_EXPORT AlarmasSilenciadas : public QObject
{
    Q_OBJECT
public:
    static AlarmasSilenciadas& instancia();

    // El conjunto, en orden de inserción; al empezar {ninguna}.
    static const QList<SeveridadAlarma>& valor();
    static bool silenciada(SeveridadAlarma severidad);
    // Las alarmas cuya severidad no está silenciada, en su orden.
    static QList<Alarma> visibles(const QList<Alarma>& alarmas);

    // Carga la elección del usuario con sesión, una vez por id (también si falló). Reanuda al acabar
    // la lectura, compartida por todos los que la piden para el mismo usuario.
    static QCoro::Task<> cargar();
    // Silencia o deja de silenciar: el conjunto cambia en el acto y luego se guarda. Un cambio hecho
    // mientras la primera lectura del mismo usuario está en curso se aplica sobre lo leído, en orden.
    static QCoro::Task<> alternar(SeveridadAlarma severidad);

    // Una lista guardada: cada entrada en minúsculas y recortada, `ninguna` si no coincide o falta.
    static QList<SeveridadAlarma> desdeLista(const nlohmann::ordered_json& lista);

    // Solo para pruebas: olvida el usuario cargado y vuelve a {ninguna}.
    static void olvidarParaPruebas();

signals:
    void cambiado();

private:
    AlarmasSilenciadas() = default;
    static std::optional<QString> uid();
    static QCoro::Task<> leer(QString usuario, quint64 generacion);
    static std::optional<QList<SeveridadAlarma>> leerAntigua();
    // El fallo es el texto del error del backend.
    static QCoro::Task<std::optional<QString>> guardar(QString usuario, QList<SeveridadAlarma> conjunto);
    static void poner(QList<SeveridadAlarma> conjunto);
};
