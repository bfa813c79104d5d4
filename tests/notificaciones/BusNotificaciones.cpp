/*
 * Gives a test its own D-Bus bus and a notification server that answers on it. A temporary
 * configuration feeds a `dbus-daemon` child, the address it prints is what `conectar` uses, and
 * the server takes its own connection from there to export its slots and claim the service name.
 * Start-up stops at the first step that fails and leaves `conectado()` false, so a test asks that
 * before going on. The bus has to exist before the server is built.
 */
#include "BusNotificaciones.h"

#include <QDBusConnectionInterface>

using namespace Qt::StringLiterals;

namespace BusNotificacionesInterno {

const QString servicio = u"org.freedesktop.Notifications"_s;
const QString ruta = u"/org/freedesktop/Notifications"_s;

} // namespace BusNotificacionesInterno

BusPrivado::BusPrivado() : _proceso(std::make_unique<QProcess>())
{
    // Sin carpetas de servicios: nada se arranca solo al llamarlo (un servidor de notificaciones
    // instalado contestaría en lugar del de la prueba).
    if (!_config.open())
        return;
    _config.write(R"(<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:tmpdir=/tmp</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
)");
    // The daemon opens the file by name, so what is still in the buffer has to reach the disk
    // before it starts.
    _config.flush();
    _proceso->setProgram(u"dbus-daemon"_s);
    // Without forking, the daemon stays the very process that QProcess watches and the destructor
    // can end. The address goes to standard output, where it is read below.
    _proceso->setArguments(
        {u"--config-file="_s + _config.fileName(), u"--nofork"_s, u"--nopidfile"_s, u"--print-address=1"_s});
    _proceso->start();
    if (!_proceso->waitForStarted(5000))
        return;
    // Blank lines are skipped. The loop also ends when nothing arrives in 5 seconds or the daemon
    // exits, and then the address stays empty.
    while (_direccion.isEmpty() && _proceso->waitForReadyRead(5000))
        _direccion = QString::fromUtf8(_proceso->readLine()).trimmed();
    if (_direccion.isEmpty())
        return;
    _conexion = conectar(u"cliente"_s);
}

BusPrivado::~BusPrivado()
{
    for (const QString& n : std::as_const(_nombres))
        QDBusConnection::disconnectFromBus(n);
    _conexion.reset();
    if (_proceso->state() != QProcess::NotRunning) {
        _proceso->terminate();
        if (!_proceso->waitForFinished(3000))
            _proceso->kill();
        _proceso->waitForFinished(3000);
    }
}

QDBusConnection BusPrivado::conectar(const QString& nombre) const
{
    // Los nombres de conexión son de todo el proceso: uno por bus y parte.
    const QString propio = u"velmora-pruebas-"_s + QString::number(quintptr(this), 16) + u'-' + nombre;
    // The method is const so that a server can take a const bus, yet the destructor needs the name
    // to close the connection.
    const_cast<BusPrivado*>(this)->_nombres.append(propio);
    return QDBusConnection::connectToBus(_direccion, propio);
}

ServidorNotificacionesFalso::ServidorNotificacionesFalso(const BusPrivado& bus, QStringList capacidades)
    : _capacidades(std::move(capacidades))
{
    using namespace BusNotificacionesInterno;
    QDBusConnection c = bus.conectar(u"servidor-"_s + QString::number(quintptr(this), 16));
    _nombreConexion = c.name();
    // The object is exported before the name is claimed, so whoever sees the name already finds
    // the object behind it.
    _registrado =
        c.isConnected() &&
        c.registerObject(ruta, this, QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals) &&
        c.registerService(servicio);
}

ServidorNotificacionesFalso::~ServidorNotificacionesFalso()
{
    using namespace BusNotificacionesInterno;
    // Looked up by name: if the bus has already closed the connection, there is nothing left to
    // withdraw.
    QDBusConnection c(_nombreConexion);
    if (c.isConnected()) {
        c.unregisterService(servicio);
        c.unregisterObject(ruta);
    }
}

void ServidorNotificacionesFalso::pulsar(uint id, const QString& accion)
{
    emit ActionInvoked(id, accion);
}

QStringList ServidorNotificacionesFalso::GetCapabilities()
{
    ++preguntasCapacidades;
    return _capacidades;
}

uint ServidorNotificacionesFalso::Notify(const QString& aplicacion, uint reemplaza, const QString&,
                                         const QString& titulo, const QString& cuerpo,
                                         const QStringList& acciones, const QVariantMap& pistas,
                                         int caducidad)
{
    // A replacement keeps its id; a new one counts from 1, because 0 means that nothing is
    // replaced.
    const uint id = reemplaza != 0 ? reemplaza : ++_siguiente;
    recibidas.append({aplicacion, reemplaza, titulo, cuerpo, acciones, pistas, caducidad, id});
    return id;
}

void ServidorNotificacionesFalso::CloseNotification(uint id)
{
    emit NotificationClosed(id, 3);
}

QString ServidorNotificacionesFalso::GetServerInformation(QString& fabricante, QString& version,
                                                          QString& especificacion)
{
    fabricante = u"Velmora pruebas"_s;
    version = u"1"_s;
    especificacion = u"1.2"_s;
    return u"servidor-falso"_s;
}
