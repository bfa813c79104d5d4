#pragma once

// Un bus de D-Bus propio para las pruebas de las notificaciones (un `dbus-daemon` de sesión que arranca la
// prueba y para al acabar) y un servidor de notificaciones escrito aquí que habla
// org.freedesktop.Notifications en él: apunta cada Notify y puede emitir ActionInvoked. Las pruebas que
// corren a la vez no se ven: cada proceso tiene su bus.

#include <QDBusConnection>
#include <QObject>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryFile>
#include <QVariantMap>

#include <memory>
#include <optional>

class BusPrivado
{
public:
    // Arranca el demonio; `conectado()` dice si salió bien.
    BusPrivado();
    ~BusPrivado();
    bool conectado() const { return _conexion.has_value() && _conexion->isConnected(); }
    const QString& direccion() const { return _direccion; }
    // Una conexión nueva al bus con ese nombre (otra por cada parte que hable en él).
    QDBusConnection conectar(const QString& nombre) const;
    QDBusConnection cliente() const { return *_conexion; }

private:
    QTemporaryFile _config;
    std::unique_ptr<QProcess> _proceso;
    QString _direccion;
    std::optional<QDBusConnection> _conexion;
    QStringList _nombres;
};

class ServidorNotificacionesFalso : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    struct Recibida
    {
        QString aplicacion;
        uint reemplaza = 0;
        QString titulo;
        QString cuerpo;
        QStringList acciones;
        QVariantMap pistas;
        int caducidad = 0;
        uint id = 0;
    };

    // Se registra en su propia conexión a `bus` con esas capacidades.
    ServidorNotificacionesFalso(const BusPrivado& bus, QStringList capacidades);
    ~ServidorNotificacionesFalso() override;
    bool registrado() const { return _registrado; }

    QList<Recibida> recibidas;
    int preguntasCapacidades = 0;

    // Como si la persona pulsara el botón `accion` (o el cuerpo: "default") de la notificación `id`.
    void pulsar(uint id, const QString& accion);

public slots:
    QStringList GetCapabilities();
    uint Notify(const QString& aplicacion, uint reemplaza, const QString& icono, const QString& titulo,
                const QString& cuerpo, const QStringList& acciones, const QVariantMap& pistas, int caducidad);
    void CloseNotification(uint id);
    QString GetServerInformation(QString& fabricante, QString& version, QString& especificacion);

signals:
    void ActionInvoked(uint id, const QString& accion);
    void NotificationClosed(uint id, uint motivo);

private:
    QString _nombreConexion;
    QStringList _capacidades;
    uint _siguiente = 0;
    bool _registrado = false;
};
