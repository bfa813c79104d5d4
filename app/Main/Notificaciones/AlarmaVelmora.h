#pragma once

#include "app_export.h"

#include "Plataforma/Resultado.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <nlohmann/json.hpp>

#include <optional>

// Lo que vigila una regla de alarma del producto, con su código guardado y su etiqueta del editor.
enum class CondicionAlarma
{
    menor,
    mayor,
    fueraRango,
    igual,
    sinDatos,
};

namespace CondicionesAlarma {
// Todas, en el orden del editor.
APP_EXPORT const QList<CondicionAlarma>& todas();
APP_EXPORT QString codigo(CondicionAlarma condicion);
APP_EXPORT QString etiqueta(CondicionAlarma condicion);
// La primera cuyo código es ese; sin código o con uno desconocido, `menor`.
APP_EXPORT CondicionAlarma desde(const std::optional<QString>& codigo);
} // namespace CondicionesAlarma

// El estado de una regla en un equipo vigilado, como lo deja el comprobador del backend.
struct APP_EXPORT EstadoAlarmaVelmora
{
    qint64 instalacion_id = 0;
    QString control_nombre;
    std::optional<QDateTime> disparada_en;
    std::optional<double> ultimo_valor;
    std::optional<QDateTime> ultima_comprobacion;

    // Falla sin `instalacion_id` numérico o si la fila no es un objeto.
    static Resultado<EstadoAlarmaVelmora, QString> desdeFila(const nlohmann::ordered_json& fila);
};

// Una regla de alarma del producto (inmutable), de una fila de `alarmas_velmora` con sus hijos incrustados.
struct APP_EXPORT AlarmaVelmora
{
    qint64 id = 0;
    QString creador_id;
    QString nombre;
    qint64 instalacion_id = 0;
    QString control_uuid;
    qint64 parametro_id = 0;
    QString control_nombre;
    QString parametro_nombre;
    QString unidad;
    CondicionAlarma condicion = CondicionAlarma::menor;
    std::optional<double> valor;
    std::optional<double> valor2;
    QString valor_etiqueta;
    int duracion_min = 0;
    bool activa = true;
    // Verdadero en una regla por modelo.
    bool ambito = false;
    std::optional<QString> modelo_library;
    std::optional<qint64> library_parameter;
    // Nada: todas las instalaciones del usuario.
    std::optional<QList<qint64>> instalaciones_ids;
    QList<EstadoAlarmaVelmora> estados;
    QStringList destinatarios;
    QStringList exclusiones;

    // Falla sin `id`, `instalacion_id` o `parametro_id` numéricos, con una lista de instalaciones que no es
    // de números, o con una fila de estado que no vale. Un número escrito como texto se lee como ninguno.
    static Resultado<AlarmaVelmora, QString> desdeFila(const nlohmann::ordered_json& fila);

    // El nombre sin espacios a los lados o, vacío, el de la lectura.
    QString titulo() const;
    // Los estados disparados, del más reciente al más viejo.
    QList<EstadoAlarmaVelmora> disparados() const;
    std::optional<QDateTime> disparadaEn() const;
    // Activa y con algún equipo disparado: una regla en pausa nunca lo está.
    bool disparada() const;
    QString condicionTexto() const;
    // El último valor si hay un solo equipo; la comprobación más reciente entre todos.
    std::optional<double> ultimoValor() const;
    std::optional<QDateTime> ultimaComprobacion() const;

    // Estado de una regla por modelo activa: "T de N equipos avisando", "Vigilando N equipos" o "Buscando
    // equipos…".
    QString estadoPorModeloTexto() const;
    // Dónde mira una regla por modelo: "en todas tus instalaciones", "en <nombre>" o "en N instalaciones".
    QString ambitoTexto(const QHash<qint64, QString>& nombresInstalaciones) const;

    // El número redondeado a dos decimales, sin ceros de sobra, con coma y con la unidad detrás; "—" sin él.
    static QString numeroConUnidad(std::optional<double> valor, const QString& unidad);
    // "al momento", "15 min", "2 h" o "1 h 30 min".
    static QString duracionTexto(int minutos);
};
