/*
 * Builds a desktop notification from an alert and hands it to the notifier, whose result goes back
 * to the caller. The badge is drawn once for each type and colour and then reused from a cache
 * folder on disk. If it cannot be obtained, the notification goes out without an image, since the
 * badge is never a reason to fail.
 */
#include "PresentacionAviso.h"

#include "TokensAvisos.h"

#include "Plataforma/Registro.h"
#include "Plataforma/Sistema/Carpetas.h"
#include "Plataforma/Sistema/NotificadorEscritorio.h"

#include <QFile>
#include <QLoggingCategory>
#include <QPainter>
#include <QRadialGradient>
#include <QSaveFile>

using namespace Qt::StringLiterals;

Q_LOGGING_CATEGORY(lcPresentacionAviso, "Avisos")

namespace PresentacionAvisoInterno {

constexpr int lado = 96;
constexpr double tamanoIcono = 54;

} // namespace PresentacionAvisoInterno

namespace PresentacionAviso {

quint32 identificador(const DatosAviso& datos)
{
    if (datos.notificacion)
        return static_cast<quint32>(*datos.notificacion);
    // FNV-1a de 32 bits sobre el UTF-8 de la clave, sin el bit de signo: el mismo en cada ejecución.
    quint32 h = 2166136261u;
    for (const char c : datos.claveGrupo.toUtf8()) {
        // The cast to unsigned matters for accented letters: their UTF-8 bytes are 0x80 or more,
        // and a signed char would spread its sign over the upper 24 bits and change the hash.
        h ^= static_cast<unsigned char>(c);
        h *= 16777619u;
    }
    return h & 0x7fffffffu;
}

QString textoBoton(const DatosAviso& datos)
{
    return datos.tipo == u"resuelta"_s ? u"Ver instalación"_s : u"Ver alarmas"_s;
}

QString nombreInsignia(const QString& tipo, QRgb color)
{
    return u"velmora_aviso_"_s + tipo + u"_"_s + QString::number(color, 16) + u".png"_s;
}

QImage dibujarInsignia(const QString& tipo, QRgb color)
{
    using namespace PresentacionAvisoInterno;
    QImage imagen(lado, lado, QImage::Format_ARGB32_Premultiplied);
    imagen.fill(Qt::transparent);
    QPainter p(&imagen);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    // The centre sits up and left of the disc's own, at (48, 48), which gives a light spot there.
    // The farthest edge of the disc is about 69 px away, so a radius of 72 covers it all.
    QRadialGradient degradado(QPointF(34, 32), 72);
    degradado.setColorAt(0, Tokens::mezclar(color, TokensAvisos::blanco, 0.18));
    degradado.setColorAt(1, QColor::fromRgba(color));
    p.setPen(Qt::NoPen);
    p.setBrush(degradado);
    p.drawEllipse(QPointF(lado / 2.0, lado / 2.0), lado / 2.0, lado / 2.0);
    iconoAviso(tipo).pintar(p, QRectF(0, 0, lado, lado), tamanoIcono, QColor::fromRgba(TokensAvisos::blanco));
    // The painter has to let go of the image before it is returned.
    p.end();
    return imagen;
}

std::optional<QString> _insignia(const DatosAviso& datos)
{
    const auto carpeta = Carpetas::cachePropia(u"avisos"_s);
    if (!carpeta) {
        Registro::depurar(lcPresentacionAviso, u"Sin insignia: la carpeta de la caché no es de fiar"_s);
        return std::nullopt;
    }
    const QString ruta = *carpeta + u'/' + nombreInsignia(datos.tipo, datos.color());
    // Existence is enough because the name carries the type and the colour. A change to the
    // drawing itself needs a new name, or the files already cached will go on being used.
    if (QFile::exists(ruta))
        return ruta;
    // QSaveFile writes to a temporary file and puts it in place on commit, so a failed write never
    // leaves half a PNG that the check above would take as good.
    QSaveFile fichero(ruta);
    if (!fichero.open(QIODevice::WriteOnly) ||
        !dibujarInsignia(datos.tipo, datos.color()).save(&fichero, "PNG") || !fichero.commit()) {
        Registro::depurar(lcPresentacionAviso, u"Sin insignia: "_s + fichero.errorString());
        return std::nullopt;
    }
    return ruta;
}

QCoro::Task<Resultado<quint32, QString>> pintarAviso(NotificadorEscritorio* notificador, DatosAviso datos)
{
    NotificadorEscritorio::Notificacion n;
    n.clave = identificador(datos);
    // Without an installation the heading serves as the title, and the body still begins with it.
    n.titulo = datos.instalacion.isEmpty() ? datos.encabezado : datos.instalacion;
    n.cuerpo = datos.encabezado;
    if (!datos.lineas.isEmpty())
        n.cuerpo += u'\n' + datos.resumen();
    n.imagen = _insignia(datos).value_or(QString());
    n.critica = datos.color() == TokensAvisos::destacado;
    n.carga = datos.carga();
    if (datos.enlace) {
        // "default" is the action the desktop sends for a click on the body; "abrir" is the
        // visible button. Both need the alert to have a link to open.
        n.acciones.append({u"default"_s, textoBoton(datos)});
        n.acciones.append({u"abrir"_s, textoBoton(datos)});
    }
    co_return co_await notificador->notificar(std::move(n));
}

} // namespace PresentacionAviso
