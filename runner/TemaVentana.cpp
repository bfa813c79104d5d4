#include "TemaVentana.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusVariant>
#include <QGuiApplication>
#include <QWidget>

#include <xcb/xcb.h>

using namespace Qt::StringLiterals;

namespace TemaVentanaInterno {

const QString rutaPortal = u"/org/freedesktop/portal/desktop"_s;
const QString interfazAjustes = u"org.freedesktop.portal.Settings"_s;
const QString espacioApariencia = u"org.freedesktop.appearance"_s;
const QString claveEsquema = u"color-scheme"_s;
constexpr int limiteLecturaMs = 1000;
constexpr const char* propiedadAplicada = "velmoraBarraOscura";

// El portal envuelve el valor en una o dos capas de variante.
QVariant desenvolver(QVariant valor)
{
    while (valor.canConvert<QDBusVariant>() && valor.typeId() == qMetaTypeId<QDBusVariant>())
        valor = valor.value<QDBusVariant>().variant();
    return valor;
}

xcb_atom_t atomo(xcb_connection_t* conexion, const char* nombre)
{
    const auto cookie = xcb_intern_atom(conexion, 0, static_cast<uint16_t>(qstrlen(nombre)), nombre);
    xcb_intern_atom_reply_t* respuesta = xcb_intern_atom_reply(conexion, cookie, nullptr);
    const xcb_atom_t valor = respuesta != nullptr ? respuesta->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
    free(respuesta);
    return valor;
}

void ponerVarianteX11(QWidget* ventana, bool oscura)
{
    auto* x11 = qApp != nullptr ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (x11 == nullptr || x11->connection() == nullptr)
        return;
    xcb_connection_t* conexion = x11->connection();
    const xcb_atom_t variante = atomo(conexion, "_GTK_THEME_VARIANT");
    const xcb_atom_t utf8 = atomo(conexion, "UTF8_STRING");
    if (variante == XCB_ATOM_NONE || utf8 == XCB_ATOM_NONE)
        return;
    const QByteArray valor = oscura ? QByteArrayLiteral("dark") : QByteArrayLiteral("light");
    xcb_change_property(conexion, XCB_PROP_MODE_REPLACE, static_cast<xcb_window_t>(ventana->winId()),
                        variante, utf8, 8, static_cast<uint32_t>(valor.size()), valor.constData());
    xcb_flush(conexion);
}

} // namespace TemaVentanaInterno

TemaVentana::TemaVentana(QWidget* ventana, QString servicio)
    : QObject(ventana), _ventana(ventana), _servicio(std::move(servicio))
{}

std::optional<bool> TemaVentana::oscuraDe(const QVariant& esquemaColores)
{
    const QVariant valor = TemaVentanaInterno::desenvolver(esquemaColores);
    if (valor.typeId() != QMetaType::UInt)
        return std::nullopt;
    return valor.toUInt() == 1;
}

void TemaVentana::seguir(QWidget* ventana, const QString& servicio)
{
    if (ventana == nullptr)
        return;
    auto* tema = new TemaVentana(ventana, servicio);
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    bus.connect(servicio, TemaVentanaInterno::rutaPortal, TemaVentanaInterno::interfazAjustes,
                u"SettingChanged"_s, tema, SLOT(cambioAjuste(QString, QString, QDBusVariant)));
    // Sin esperar: un portal que arranca a demanda no para la interfaz; la ventana sigue oculta hasta su
    // primer fotograma.
    QDBusMessage llamada = QDBusMessage::createMethodCall(servicio, TemaVentanaInterno::rutaPortal,
                                                          TemaVentanaInterno::interfazAjustes, u"Read"_s);
    llamada << TemaVentanaInterno::espacioApariencia << TemaVentanaInterno::claveEsquema;
    auto* espera =
        new QDBusPendingCallWatcher(bus.asyncCall(llamada, TemaVentanaInterno::limiteLecturaMs), tema);
    connect(espera, &QDBusPendingCallWatcher::finished, tema, [tema](QDBusPendingCallWatcher* hecha) {
        const QDBusMessage respuesta = hecha->reply();
        if (respuesta.type() == QDBusMessage::ReplyMessage && !respuesta.arguments().isEmpty())
            tema->aplicar(oscuraDe(respuesta.arguments().constFirst()));
        hecha->deleteLater();
    });
}

std::optional<bool> TemaVentana::aplicado(const QWidget* ventana)
{
    const QVariant valor =
        ventana != nullptr ? ventana->property(TemaVentanaInterno::propiedadAplicada) : QVariant();
    if (!valor.isValid())
        return std::nullopt;
    return valor.toBool();
}

void TemaVentana::cambioAjuste(const QString& espacio, const QString& clave, const QDBusVariant& valor)
{
    if (espacio == TemaVentanaInterno::espacioApariencia && clave == TemaVentanaInterno::claveEsquema)
        aplicar(oscuraDe(valor.variant()));
}

void TemaVentana::aplicar(std::optional<bool> oscura)
{
    if (!_ventana || !oscura)
        return;
    _ventana->setProperty(TemaVentanaInterno::propiedadAplicada, *oscura);
    if (QGuiApplication::platformName() == u"xcb"_s)
        TemaVentanaInterno::ponerVarianteX11(_ventana, *oscura);
}
