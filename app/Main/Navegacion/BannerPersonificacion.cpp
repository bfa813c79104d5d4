/*
 * Shows whose account is being impersonated and offers a way out, in one of several layouts chosen
 * at construction and kept for life. The constructor takes name, email and picture address out of
 * a JSON row, starts the picture download and fixes the widget's size from the layout. Until the
 * picture arrives the avatar shows an initial, and the arrival triggers a repaint. Painting,
 * clicks and tooltips all take the exit area from rectSalir, so what is drawn and what reacts stay
 * aligned. A left release inside it runs the callback given by the owner.
 */
#include "BannerPersonificacion.h"

#include "Kit/Efectos/EfectoShell.h"
#include "Kit/Pintores/IconoMaterial.h"
#include "Kit/Tokens.h"
#include "Plataforma/Medios/CacheMedios.h"
#include "TokensPersonificacion.h"

#include <QFontMetricsF>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QToolTip>

#include <nlohmann/json.hpp>

using namespace Qt::StringLiterals;

namespace BannerPersonificacionInterno {

// Gives an empty string for a row that is not an object and for a missing or null key, so callers
// need one isEmpty test. Values of other types come back as their JSON text: 42 becomes "42" and
// true becomes "true".
QString texto(const nlohmann::ordered_json& fila, const char* clave)
{
    if (!fila.is_object())
        return {};
    const auto it = fila.find(clave);
    if (it == fila.end() || it->is_null())
        return {};
    if (it->is_string())
        return QString::fromStdString(it->get<std::string>());
    return QString::fromStdString(it->dump());
}

constexpr int limiteTransferenciaMs = 20000;

} // namespace BannerPersonificacionInterno

QString BannerPersonificacion::nombreDe(const nlohmann::ordered_json& fila)
{
    using namespace BannerPersonificacionInterno;
    // The order matters: on a const object, operator[] needs an existing key, so contains runs
    // first. An empty string in the row passes this test and stays empty, which inicialDe then
    // turns into "?".
    if (!fila.is_object() || !fila.contains("nombre") || fila["nombre"].is_null())
        return u"?"_s;
    return texto(fila, "nombre");
}

QString BannerPersonificacion::inicialDe(const QString& nombre)
{
    return nombre.isEmpty() ? u"?"_s : nombre.left(1).toUpper();
}

BannerPersonificacion::BannerPersonificacion(Forma forma, const nlohmann::ordered_json& fila,
                                             std::function<void()> onSalir, QWidget* padre)
    : QWidget(padre), _forma(forma), _nombre(nombreDe(fila)),
      _email(BannerPersonificacionInterno::texto(fila, "email")), _onSalir(std::move(onSalir))
{
    using namespace BannerPersonificacionInterno;
    // The corners outside the rounded card must let the content behind show through.
    setAttribute(Qt::WA_TranslucentBackground);
    const QString imagen = texto(fila, "imagen");
    // The returned task is dropped on purpose: the coroutine runs up to its first wait inside this
    // call and later resumes from the event loop. It takes the address by value because this local
    // is gone by then.
    if (!imagen.isEmpty())
        cargarImagen(imagen);
    setCursor(Qt::ArrowCursor);
    // sizeHint reads _forma, already set by the initialiser list. With the size fixed, the
    // coordinates in rectSalir and paintEvent can be plain numbers.
    setFixedSize(sizeHint());
}

BannerPersonificacion::~BannerPersonificacion() = default;

// Reanuda al llegar la imagen; solo la toma si el banner sigue vivo.
QCoro::Task<> BannerPersonificacion::cargarImagen(QString url)
{
    // QPointer turns null when the widget is destroyed, so it must be taken before the wait and
    // tested before touching a member after it.
    QPointer<BannerPersonificacion> vivo(this);
    const auto imagen = co_await CacheMedios::instancia().obtenerImagen(
        url, BannerPersonificacionInterno::limiteTransferenciaMs);
    if (!vivo)
        co_return;
    // A download without a result leaves _imagen null, and pintarAvatar goes on drawing the
    // initial.
    if (imagen)
        _imagen = *imagen;
    update();
}

QSize BannerPersonificacion::sizeHint() const
{
    switch (_forma) {
    case Forma::Expandido:
        return {236, 124};
    case Forma::Colapsado:
        return {60, 80};
    case Forma::Flotante:
        return {300, 58};
    case Forma::Ninguna:
        break;
    }
    return {};
}

// Exit area in widget coordinates. At the sizes from sizeHint it is (12, 82, 212, 30) in
// Expandido, (14, 44, 32, 32) in Colapsado and (236, 0, 56, 58) in Flotante. Ninguna gives a null
// rectangle, which contains no point, so nothing can be clicked.
QRectF BannerPersonificacion::rectSalir() const
{
    switch (_forma) {
    case Forma::Expandido:
        return QRectF(12, height() - 12 - 30, width() - 24, 30);
    case Forma::Colapsado:
        return QRectF((width() - 32) / 2.0, 44, 32, 32);
    case Forma::Flotante:
        return QRectF(width() - 64, 0, 56, height());
    case Forma::Ninguna:
        break;
    }
    return {};
}

void BannerPersonificacion::pulsarSalir()
{
    // Calling an empty std::function throws, so a banner built without a callback ignores the
    // click.
    if (_onSalir)
        _onSalir();
}

void BannerPersonificacion::mouseReleaseEvent(QMouseEvent* evento)
{
    if (evento->button() == Qt::LeftButton && rectSalir().contains(evento->position()))
        pulsarSalir();
}

bool BannerPersonificacion::event(QEvent* evento)
{
    // The contracted form has no room for text, so the tooltip carries it: the action over the
    // button, the name elsewhere. Returning true ends the handling here and keeps QWidget from
    // processing the same event.
    if (evento->type() == QEvent::ToolTip && _forma == Forma::Colapsado) {
        auto* ayuda = static_cast<QHelpEvent*>(evento);
        if (rectSalir().contains(ayuda->pos()))
            QToolTip::showText(ayuda->globalPos(), u"Salir de personificación"_s, this);
        else
            QToolTip::showText(ayuda->globalPos(), u"Personificando a "_s + _nombre, this);
        return true;
    }
    return QWidget::event(evento);
}

void BannerPersonificacion::pintarAvatar(QPainter& p, const QRectF& r) const
{
    using namespace Tokens;
    p.setPen(QPen(QColor::fromRgba(ambar), 1.5));
    p.setBrush(QColor::fromRgba(TokensPersonificacion::fondoAvatar));
    // The 1.5 pen is centred on the outline, so an inset of half its width keeps the ring inside
    // r: in a 32 px box the ellipse measures 30.5 and its outer edge 32.
    p.drawEllipse(r.adjusted(0.75, 0.75, -0.75, -0.75));
    if (!_imagen.isNull()) {
        QPainterPath redondo;
        // The clip is inset by the full pen width, so the picture does not cover the ring drawn
        // before it.
        redondo.addEllipse(r.adjusted(1.5, 1.5, -1.5, -1.5));
        p.save();
        p.setClipPath(redondo);
        p.drawImage(
            r, _imagen.scaled(r.size().toSize(), Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation));
        // Drops the circular clip, which would otherwise cut off whatever the caller paints next.
        p.restore();
        return;
    }
    p.setPen(QColor::fromRgba(naranjaProfundo));
    p.setFont(fuente(14, 700));
    p.drawText(r, Qt::AlignCenter, inicialDe(_nombre));
}

void BannerPersonificacion::paintEvent(QPaintEvent*)
{
    using namespace Tokens;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor naranja = QColor::fromRgba(naranjaProfundo);
    if (_forma == Forma::Colapsado) {
        // The avatar spans y 6 to 38 and the button starts at 44, leaving a 6 px gap.
        pintarAvatar(p, QRectF((width() - 32) / 2.0, 6, 32, 32));
        Iconos::salir.pintar(p, rectSalir(), 18, naranja);
        return;
    }
    // Tarjeta esmerilada: degradado ámbar sobre blanco, borde blanco y sombra naranja suave.
    const double radio = _forma == Forma::Flotante ? 18 : 16;
    // A widget cannot paint outside its own bounds, so the card gives up some of its area to the
    // shadow, most of it below: 236x124 leaves a card of 232x118.
    const QRectF tarjeta = QRectF(rect()).adjusted(2, 2, -2, -4);
    EfectoShell::pintarSombra(p, tarjeta, radio,
                              {QColor::fromRgba(TokensPersonificacion::sombra), QPointF(0, 3), 10, 0});
    // The base needs a pass of its own, because the tint that follows is translucent and has to
    // blend over it.
    p.setBrush(QColor::fromRgba(TokensPersonificacion::fondoTarjeta));
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(tarjeta, radio, radio);
    QLinearGradient tinte(tarjeta.topLeft(), tarjeta.bottomRight());
    tinte.setColorAt(0, conAlfa(ambar, 0.24));
    tinte.setColorAt(1, conAlfa(TokensPersonificacion::tinteClaro, 0.12));
    p.setBrush(tinte);
    p.setPen(QPen(QColor::fromRgba(bordeCristal), 1));
    p.drawRoundedRect(tarjeta, radio, radio);

    if (_forma == Forma::Expandido) {
        Iconos::cambiarCuenta.pintar(p, QRectF(14, 10, 12, 12), 12, naranja);
        p.setPen(naranja);
        p.setFont(fuente(10, 700));
        p.drawText(QRectF(30, 8, width() - 40, 16), Qt::AlignLeft | Qt::AlignVCenter, u"Personificando"_s);
        pintarAvatar(p, QRectF(12, 30, 32, 32));
        const QFont fNombre = fuente(12, 600);
        p.setFont(fNombre);
        p.setPen(QColor::fromRgba(textoFuerte));
        // The text starts 8 px after the avatar (12 + 32 + 8) and keeps 12 px free on the right:
        // 236 - 52 - 12 = 172.
        const double x = 52, ancho = width() - x - 12;
        // Without an email the name gets the avatar's full height, y 30 to 62, and ends up centred
        // beside it. With one, it moves to 28 to 46 and the email takes 46 to 62. The name is
        // measured with the font it is drawn in, so the ellipsis falls where the space really
        // ends.
        p.drawText(QRectF(x, _email.isEmpty() ? 30 : 28, ancho, _email.isEmpty() ? 32 : 18),
                   Qt::AlignLeft | Qt::AlignVCenter,
                   QFontMetricsF(fNombre).elidedText(_nombre, Qt::ElideRight, ancho));
        if (!_email.isEmpty()) {
            const QFont fEmail = fuente(10);
            p.setFont(fEmail);
            p.setPen(QColor::fromRgba(TokensPersonificacion::textoCorreo));
            p.drawText(QRectF(x, 46, ancho, 16), Qt::AlignLeft | Qt::AlignVCenter,
                       QFontMetricsF(fEmail).elidedText(_email, Qt::ElideRight, ancho));
        }
        const QRectF salir = rectSalir();
        p.setPen(Qt::NoPen);
        p.setBrush(conAlfa(ambar, 0.15));
        p.drawRoundedRect(salir, 8, 8);
        p.setPen(naranja);
        p.setFont(fuente(11, 600));
        p.drawText(salir, Qt::AlignCenter, u"Salir de personificación"_s);
        return;
    }
    // Flotante de la disposición estrecha.
    pintarAvatar(p, QRectF(12, (height() - 34) / 2.0, 34, 34));
    Iconos::cambiarCuenta.pintar(p, QRectF(56, 10, 11, 11), 11, naranja);
    p.setPen(naranja);
    p.setFont(fuente(9, 700, 0.4));
    p.drawText(QRectF(70, 8, width() - 140, 14), Qt::AlignLeft | Qt::AlignVCenter, u"PERSONIFICANDO"_s);
    const QFont fNombre = fuente(13, 700);
    p.setFont(fNombre);
    p.setPen(QColor::fromRgba(textoFuerte));
    // Ends the name 8 px before the exit area: 300 - 56 - 72 = 172, so it reaches x 228 and
    // rectSalir starts at 236.
    const double ancho = width() - 56 - 72;
    p.drawText(QRectF(56, 24, ancho, 22), Qt::AlignLeft | Qt::AlignVCenter,
               QFontMetricsF(fNombre).elidedText(_nombre, Qt::ElideRight, ancho));
    p.setPen(naranja);
    p.setFont(fuente(12, 700));
    p.drawText(rectSalir(), Qt::AlignCenter, u"Salir"_s);
}
