#pragma once

#include "app_export.h"

#include "Dravium/Alarma.h"
#include "Dravium/PoliticaAlarmas.h"
#include "Main/Compartido/Tarjeta.h"

#include "Plataforma/Resultado.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <QCoroTask>

#include <nlohmann/json.hpp>

#include <optional>

class DraviumCliente;

// Las llamadas de la pestaña de inicio: la fila del usuario y sus permisos de alarmas, las instalaciones
// visibles con sus enlaces, el enlace de una chincheta y las alarmas en curso de un dispositivo del
// cloud. Tras cada espera no toca nada del repositorio salvo que siga vivo.
class APP_EXPORT InicioRepositorio : public QObject
{
    Q_OBJECT
public:
    struct DatosUsuario
    {
        // Ninguna sin fila.
        std::optional<nlohmann::ordered_json> fila;
        // Id de instalación (texto) → si ve sus alarmas.
        QHash<QString, bool> verAlarmas;
    };
    struct Instalaciones
    {
        // Las que tienen latitud y longitud, en el orden leído (las más nuevas primero).
        QList<Tarjeta> conPosicion;
        // Id de instalación (texto) → si alguno de sus enlaces está activo.
        QHash<QString, bool> activa;
    };

    explicit InicioRepositorio(QObject* padre = nullptr);

    std::optional<QString> usuarioActual() const;

    // Las dos lecturas a la vez.
    QCoro::Task<Resultado<DatosUsuario, QString>> cargarDatosUsuario(QString usuarioId);
    // `ids` vacía (no ausente): nada que leer.
    QCoro::Task<Resultado<Instalaciones, QString>> cargarInstalaciones(std::optional<QStringList> ids);
    // El enlace de mayor orden de la instalación: id, titulo, imagen_url, activo; ninguno si no tiene.
    QCoro::Task<Resultado<std::optional<nlohmann::ordered_json>, QString>> enlaceDe(qint64 idInstalacion);

    // Las alarmas en curso (estados "1,2") del dispositivo bajo la política; el fallo es
    // "Sin respuesta del cloud". El cliente es de quien llama.
    static QCoro::Task<Resultado<QList<Alarma>, QString>>
    alarmasEnCurso(QPointer<DraviumCliente> cliente, QString uuid, PoliticaAlarmas politica);

    // Activo de cada instalación a partir de las filas de enlaces (un enlace sin valor cuenta como
    // activo; un verdadero ya anotado se queda).
    static QHash<QString, bool> activasDe(const nlohmann::ordered_json& enlaces);
};
