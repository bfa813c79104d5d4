#pragma once

#include "app_export.h"

#include "Plataforma/Backend/RespuestaBackend.h"

#include <QDateTime>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTime>

#include <QCoroTask>

#include <nlohmann/json.hpp>

#include <optional>

class ClienteBackend;

// Qué avisos quiere un usuario y cuándo: la fila de `preferencias_notificaciones` en memoria, con sus valores
// por omisión, su lectura y escritura y sus peticiones. La pantalla de preferencias la cambia en el sitio.
struct APP_EXPORT PreferenciasNotificaciones
{
    // Los códigos de gravedad, de más a menos grave.
    static const QStringList& codigosSeveridad();

    bool activas = true;
    // Sin valor: todas las que el usuario puede recibir. Con él, los códigos elegidos en su orden, sin
    // repetir.
    std::optional<QStringList> severidades;
    bool avisarSinConexion = false;
    bool avisarResueltas = false;
    int esperaAlarmasMin = 0;
    int esperaSinConexionMin = 30;
    std::optional<QTime> silencioDesde;
    std::optional<QTime> silencioHasta;
    // Ids en el orden en que se añadieron, sin repetir.
    QList<qint64> instalacionesSilenciadas;

    bool operator==(const PreferenciasNotificaciones&) const = default;

    // Las horas de silencio están puestas cuando lo están sus dos extremos.
    bool conSilencio() const { return silencioDesde.has_value() && silencioHasta.has_value(); }

    // Sin fila, los valores por omisión con la gravedad por omisión de las permitidas (sin conjunto: todas).
    // Con fila, sus columnas; las gravedades guardadas se quedan en las permitidas (una que ya no lo es no se
    // vuelve a escribir) y, si no queda ninguna, la gravedad por omisión. Un valor de otro tipo es un error.
    static Resultado<PreferenciasNotificaciones, QString>
    desdeFila(const std::optional<nlohmann::ordered_json>& fila,
              const std::optional<QSet<QString>>& permitidas);
    // La primera gravedad permitida, de más a menos grave ("critical" sin conjunto o si no hay ninguna).
    static QStringList severidadesPorDefecto(const std::optional<QSet<QString>>& permitidas);

    // La fila tal como se escribe, con las claves en el orden de la tabla y `updated_at` en UTC.
    nlohmann::ordered_json aFila(const QString& usuarioId, const QDateTime& ahora) const;

    // La fila del usuario, o ninguna. Reanuda en el bucle de eventos.
    static QCoro::Task<ResultadoBackend<std::optional<nlohmann::ordered_json>>>
    cargarFila(QPointer<ClienteBackend> cliente, QString usuarioId);
    // Inserta la fila o la funde con la que hay (clave `usuario_id`). Se envía con una copia del registro: el
    // original puede irse mientras tanto.
    QCoro::Task<ResultadoBackend<Nada>> guardar(QPointer<ClienteBackend> cliente, QString usuarioId) const;
    static QCoro::Task<ResultadoBackend<Nada>>
    guardarCopia(QPointer<ClienteBackend> cliente, QString usuarioId, PreferenciasNotificaciones copia);

    // Una hora del día de un texto "HH:MM" (o "HH:MM:SS"); ninguna para lo demás, y para horas imposibles.
    static std::optional<QTime> _hora(const nlohmann::ordered_json& valor);
    // "HH:MM", o ninguno.
    static std::optional<QString> _texto(const std::optional<QTime>& hora);

    // --- Cambios de la pantalla, sin widgets ---
    // Alterna una gravedad entre las ofrecidas: falso (y nada cambia) si quedaría ninguna elegida; elegidas
    // todas las ofrecidas, `severidades` queda sin valor.
    bool alternarSeveridad(const QStringList& ofrecidas, const QString& codigo);
    // Enciende (22:00 a 07:00) o apaga las horas de silencio.
    void ponerSilencio(bool encendido);
    // Añade un id al final si no estaba; verdadero si lo añadió.
    bool silenciar(qint64 instalacionId);
    bool dejarDeSilenciar(qint64 instalacionId);
};
