#pragma once

#include "app_export.h"

#include "TramaRealtime.h"

#include <QObject>
#include <QString>

#include <nlohmann/json.hpp>

#include <functional>
#include <map>
#include <optional>
#include <vector>

class RealtimeBackend;

// Un canal de la conexión en tiempo real: cambios de tablas, presencia y difusión. Se configura
// antes de `suscribir`; tras una reconexión se vuelve a unir solo, con la misma configuración, y
// también cuando el servidor rechaza o cierra el canal porque el token de acceso caducó (tras
// refrescar la sesión).
class APP_EXPORT CanalRealtime : public QObject
{
    Q_OBJECT
public:
    enum class Estado
    {
        Cerrado,
        Uniendose,
        Suscrito,
        Error,
    };
    struct Opciones
    {
        // Clave de presencia de este cliente ("" = la elige el servidor).
        QString clavePresencia;
        bool presencia = false;
        bool broadcastPropio = false;
        bool broadcastAck = false;
    };
    using EstadoPresencia = TramaRealtime::EstadoPresencia;

    const QString& nombre() const { return _nombre; }
    QString topic() const { return QStringLiteral("realtime:") + _nombre; }
    Estado estado() const { return _estado; }
    const EstadoPresencia& presencia() const { return _presencia; }

    // evento: INSERT, UPDATE, DELETE o *; filtro: "col=eq.valor" o "col=in.(a,b)".
    CanalRealtime& enCambios(const QString& evento, const QString& tabla, const QString& filtro = {},
                             const QString& esquema = QStringLiteral("public"));
    void suscribir();
    // Anuncia (o reemplaza) la meta de presencia de este cliente.
    void seguir(const nlohmann::ordered_json& meta);
    void dejarDeSeguir();
    void enviarBroadcast(const QString& evento, const nlohmann::ordered_json& payload);

signals:
    void estadoCambiado(CanalRealtime::Estado estado, const QString& motivo);
    // {schema, table, commit_timestamp, eventType, new, old, errors}
    void cambio(const nlohmann::ordered_json& cambio);
    void presenciaSincronizada();
    void presenciaUnion(const QString& clave, const nlohmann::ordered_json& metas);
    void presenciaSalida(const QString& clave, const nlohmann::ordered_json& metas);
    void broadcastRecibido(const QString& evento, const nlohmann::ordered_json& payload);

private:
    friend class RealtimeBackend;
    struct Enlace
    {
        QString evento;
        QString esquema;
        QString tabla;
        QString filtro;
        long long id = 0;
    };

    CanalRealtime(RealtimeBackend* realtime, QString nombre, Opciones opciones);
    // Rechazo de unión o aviso del servidor por token de acceso caducado.
    static bool motivoDeCaducidad(const QString& motivo);
    nlohmann::ordered_json cargaUnion(const QString& token) const;
    void alResponderUnion(const QString& estado, const nlohmann::ordered_json& respuesta);
    void alMensaje(const QString& evento, const nlohmann::ordered_json& payload, const QString& ref);
    void aplicarDiferencia(const nlohmann::ordered_json& diferencia);
    void ponerEstado(Estado estado, const QString& motivo = {});

    RealtimeBackend* _realtime;
    QString _nombre;
    Opciones _opciones;
    std::vector<Enlace> _enlaces;
    Estado _estado = Estado::Cerrado;
    bool _quiereSuscrito = false;
    QString _refUnion;
    // Token con que el servidor conoce el canal (el de la unión o el último enviado después).
    QString _tokenUnion;
    // Token que dio el refresco pedido por una caducidad; si también se rechaza, no se insiste.
    QString _tokenTrasRefresco;
    // El servidor avisó de que el token caducó: el cierre que sigue no es definitivo.
    bool _caducado = false;
    EstadoPresencia _presencia;
    bool _conEstadoPresencia = false;
    std::vector<nlohmann::ordered_json> _diferenciasPendientes;
    std::optional<nlohmann::ordered_json> _metaPropia;
};
