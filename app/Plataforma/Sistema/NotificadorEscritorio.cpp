#include "NotificadorEscritorio.h"

#include "Plataforma/Toolkit/EsperaSenal.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QPointer>
#include <QVariantMap>

using namespace Qt::StringLiterals;

namespace NotificadorEscritorioInterno {

const QString servicio = u"org.freedesktop.Notifications"_s;
const QString ruta = u"/org/freedesktop/Notifications"_s;
constexpr int limiteMs = 5000;
// Urgencia de la especificación de notificaciones: 1 normal, 2 crítica.
constexpr uchar urgenciaNormal = 1;
constexpr uchar urgenciaCritica = 2;

// Espera la respuesta de una llamada asíncrona; nada si el dueño se fue entretanto.
QCoro::Task<std::optional<QDBusMessage>> esperar(QDBusPendingCall llamada)
{
    auto* espera = new QDBusPendingCallWatcher(llamada);
    if (!espera->isFinished()) {
        const auto llego = co_await esperarSenal(espera, &QDBusPendingCallWatcher::finished);
        if (!llego)
            co_return std::nullopt;
    }
    const QDBusMessage respuesta = espera->reply();
    espera->deleteLater();
    co_return respuesta;
}

} // namespace NotificadorEscritorioInterno

const QString NotificadorEscritorio::nombreAplicacion = u"Velmora Technology"_s;

NotificadorEscritorio::NotificadorEscritorio(QDBusConnection bus, QObject* padre)
    : QObject(padre), _bus(std::move(bus))
{}

void NotificadorEscritorio::escuchar()
{
    using namespace NotificadorEscritorioInterno;
    if (_escuchando || !_bus.isConnected())
        return;
    // Con el nombre del servicio, el bus solo entrega las señales de quien lo tiene.
    _escuchando = _bus.connect(servicio, ruta, servicio, u"ActionInvoked"_s, this,
                               SLOT(alInvocarAccion(uint, QString)));
    _bus.connect(servicio, ruta, servicio, u"NotificationClosed"_s, this, SLOT(alCerrar(uint, uint)));
}

QCoro::Task<Resultado<QStringList, QString>> NotificadorEscritorio::capacidades()
{
    using namespace NotificadorEscritorioInterno;
    // Una copia: el co_return de QCoro 0.8 mueve desde un valor de otro tipo que se le dé, y vaciaría
    // el miembro.
    using Capacidades = Resultado<QStringList, QString>;
    if (_capacidades)
        co_return Capacidades(*_capacidades);
    if (!_bus.isConnected())
        co_return u"sin bus de la sesión"_s;
    escuchar();
    QPointer<NotificadorEscritorio> vivo(this);
    const QDBusMessage llamada =
        QDBusMessage::createMethodCall(servicio, ruta, servicio, u"GetCapabilities"_s);
    const auto respuesta = co_await esperar(_bus.asyncCall(llamada, limiteMs));
    if (!vivo || !respuesta)
        co_return u"el notificador ya no está"_s;
    if (respuesta->type() != QDBusMessage::ReplyMessage || respuesta->arguments().isEmpty())
        co_return QString(u"sin servidor de notificaciones: "_s + respuesta->errorName());
    // Según el servidor llega ya como lista o como argumento de D-Bus sin leer.
    _capacidades = qdbus_cast<QStringList>(respuesta->arguments().constFirst());
    co_return Capacidades(*_capacidades);
}

bool NotificadorEscritorio::admiteAcciones() const
{
    return _capacidades && _capacidades->contains(u"actions"_s);
}

bool NotificadorEscritorio::admiteMarcas() const
{
    // Un servidor con enlaces o imágenes en el cuerpo también lee sus etiquetas (dunst lee marcas y solo
    // dice "body-hyperlinks").
    if (!_capacidades)
        return false;
    return _capacidades->contains(u"body-markup"_s) || _capacidades->contains(u"body-hyperlinks"_s) ||
           _capacidades->contains(u"body-images"_s);
}

QString NotificadorEscritorio::cuerpoPara(const QString& texto, bool conMarcas)
{
    return conMarcas ? texto.toHtmlEscaped() : texto;
}

QCoro::Task<Resultado<quint32, QString>> NotificadorEscritorio::notificar(Notificacion n)
{
    using namespace NotificadorEscritorioInterno;
    QPointer<NotificadorEscritorio> vivo(this);
    const auto caps = co_await capacidades();
    if (!vivo)
        co_return u"el notificador ya no está"_s;
    if (!caps)
        co_return caps.error();

    QStringList acciones;
    if (admiteAcciones()) {
        for (const Accion& a : n.acciones)
            acciones << a.clave << a.texto;
    }
    QVariantMap pistas;
    pistas[u"urgency"_s] = QVariant::fromValue(n.critica ? urgenciaCritica : urgenciaNormal);
    if (!n.imagen.isEmpty())
        pistas[u"image-path"_s] = n.imagen;
    pistas[u"desktop-entry"_s] = u"velmora"_s;
    const quint32 reemplaza = _porClave.value(n.clave, 0);
    QDBusMessage llamada = QDBusMessage::createMethodCall(servicio, ruta, servicio, u"Notify"_s);
    llamada << nombreAplicacion << reemplaza << QString() << n.titulo << cuerpoPara(n.cuerpo, admiteMarcas())
            << acciones << pistas << qint32(-1);
    const auto respuesta = co_await esperar(_bus.asyncCall(llamada, limiteMs));
    if (!vivo || !respuesta)
        co_return u"el notificador ya no está"_s;
    if (respuesta->type() != QDBusMessage::ReplyMessage || respuesta->arguments().isEmpty()) {
        // El servidor pudo irse: la próxima vez se le pregunta de nuevo.
        _capacidades.reset();
        co_return QString(u"no se pudo mostrar: "_s + respuesta->errorName());
    }
    const quint32 id = respuesta->arguments().constFirst().toUInt();
    if (reemplaza != 0 && reemplaza != id)
        _cargas.remove(reemplaza);
    _porClave[n.clave] = id;
    _cargas[id] = n.carga;
    co_return id;
}

void NotificadorEscritorio::alInvocarAccion(uint id, const QString& accion)
{
    // Solo las notificaciones que mostramos nosotros llevan carga.
    const auto it = _cargas.constFind(id);
    if (it == _cargas.constEnd())
        return;
    emit activada(*it, accion);
}

void NotificadorEscritorio::alCerrar(uint id, uint)
{
    _cargas.remove(id);
    for (auto it = _porClave.begin(); it != _porClave.end();) {
        if (*it == id)
            it = _porClave.erase(it);
        else
            ++it;
    }
}
