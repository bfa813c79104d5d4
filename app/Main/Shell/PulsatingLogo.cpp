/*
 * Draws a round logo that breathes, sends out ripples and bounces when clicked. The frame ticker
 * merely asks for repaints; each paint derives its phases from the monotonic clock, so late frames
 * skip ahead instead of slowing the motion. The costly parts, shadows, disc, picture and halo, are
 * rendered once into two pixmaps that painting then scales or fades. A click stores its time, from
 * which the bounce is computed until it settles at scale 1.
 */
#include "PulsatingLogo.h"

#include "Plataforma/Activos.h"
#include "Plataforma/Toolkit/Curva.h"
#include "Plataforma/Toolkit/Reloj.h"
#include "Plataforma/Toolkit/TickerFotogramas.h"
#include "RippleRadarPainter.h"
#include "Tokens.h"

#include <QDir>
#include <QMouseEvent>
#include <QPainter>
#include <QRadialGradient>

#include <cmath>

using namespace std::chrono_literals;

namespace PulsatingLogoInterno {

// Length of one direction of the breath: it runs forward and back, so a full cycle takes 4800 ms.
constexpr auto duracionRespiro = 2400ms;
constexpr auto duracionOndas = 2800ms;
constexpr auto duracionToque = 420ms;

qreal entradaSalida(qreal t)
{
    return Curva::entradaSalida().transformar(t);
}

qreal salida(qreal t)
{
    return Curva::salida().transformar(t);
}

// Salida elástica de periodo 0,4: 2^(−10 t) · sen((t − 0,1) · 2π / 0,4) + 1.
qreal salidaElastica(qreal t)
{
    // The ends are pinned because the formula doesn't quite settle: at t = 1 it gives 1 + 2^-10,
    // about 1.001.
    if (t <= 0)
        return 0;
    if (t >= 1)
        return 1;
    constexpr qreal periodo = 0.4;
    return std::pow(2.0, -10.0 * t) * std::sin((t - periodo / 4) * 2 * M_PI / periodo) + 1.0;
}

// Sombra difusa de un disco de radio `radio` (ya con su extensión): el perfil gaussiano de
// desviación σ = 0,57735 · desenfoque + 0,5 aproximado con un degradado radial.
void sombraDisco(QPainter& p, QPointF centro, qreal radio, qreal desenfoque, QColor color)
{
    if (radio <= 0 || color.alpha() == 0)
        return;
    // A blur of 24 gives a sigma of about 14.36; with a radius of 51 the gradient then reaches
    // about 94.
    const qreal sigma = desenfoque > 0 ? 0.57735 * desenfoque + 0.5 : 0.0;
    const qreal exterior = radio + 3 * sigma;
    QRadialGradient degradado(centro, exterior);
    constexpr int pasos = 16;
    for (int i = 0; i <= pasos; ++i) {
        const qreal r = exterior * i / pasos;
        // Coverage of a blurred edge: near 1 well inside, 0.5 exactly at the radius and about
        // 0.001 at the outer limit, so the ellipse ends without a visible rim. With sigma 0 it
        // becomes a hard step, which avoids dividing by zero.
        const qreal nivel =
            sigma > 0 ? 0.5 * std::erfc((r - radio) / (sigma * M_SQRT2)) : (r <= radio ? 1 : 0);
        QColor c = color;
        // The level multiplies the colour's own alpha, so a translucent shadow keeps its strength.
        c.setAlphaF(static_cast<float>(color.alphaF() * std::clamp(nivel, 0.0, 1.0)));
        degradado.setColorAt(static_cast<qreal>(i) / pasos, c);
    }
    p.setPen(Qt::NoPen);
    p.setBrush(degradado);
    p.drawEllipse(centro, exterior, exterior);
}

qreal repetida(std::chrono::milliseconds t, std::chrono::milliseconds periodo, bool conVuelta)
{
    // The period must be positive, as it is used as a divisor. With a return, 3000 ms over a
    // period of 2400 is 600 ms into the way back, giving 0.75; without one, 3000 ms over 2800
    // gives about 0.07.
    const qint64 p = periodo.count();
    if (!conVuelta)
        return static_cast<qreal>(t.count() % p) / static_cast<qreal>(p);
    const qint64 ciclo = t.count() % (2 * p);
    return ciclo < p ? static_cast<qreal>(ciclo) / static_cast<qreal>(p)
                     : 1.0 - static_cast<qreal>(ciclo - p) / static_cast<qreal>(p);
}

} // namespace PulsatingLogoInterno

PulsatingLogo::PulsatingLogo(qreal tamano, QString imagen, QColor color, QWidget* padre)
    : QWidget(padre), _tamano(tamano), _color(std::move(color)), _fotogramas(new TickerFotogramas(this)),
      _inicio(Reloj::actual().monotonoMs())
{
    setAttribute(Qt::WA_TranslucentBackground);
    setCursor(Qt::PointingHandCursor);
    const int lado = qCeil(1.6 * tamano);
    setFixedSize(lado, lado);
    // La imagen se carga una vez; los fotogramas solo la dibujan.
    _imagen = QImage(QDir::isAbsolutePath(imagen) ? imagen : Activos::ruta(imagen));
    // Must follow the image load and the size, since it bakes both into the disc; later paints
    // just reuse the result.
    prepararCapas();
    // QWidget::update has several overloads; the empty qOverload selects the one without
    // arguments.
    connect(_fotogramas, &TickerFotogramas::fotograma, this, qOverload<>(&QWidget::update));
    _fotogramas->iniciar();
}

PulsatingLogo::~PulsatingLogo() = default;

QSize PulsatingLogo::sizeHint() const
{
    const int lado = qCeil(1.6 * _tamano);
    return {lado, lado};
}

qreal PulsatingLogo::escalaToqueEn(std::chrono::milliseconds transcurrido)
{
    using namespace PulsatingLogoInterno;
    // Clamping holds the end value 1 after 420 ms, so the stored click time never needs clearing.
    const qreal t = std::clamp(static_cast<qreal>(transcurrido.count()) / duracionToque.count(), 0.0, 1.0);
    // The first 147 ms shrink the logo to 0.94 and the rest springs back. Both branches give 0.94
    // at the joint, so there is no jump; the elastic curve overshoots to about 1.015 near 202 ms.
    if (t < 0.35)
        return 1.0 + (0.94 - 1.0) * salida(t / 0.35);
    return 0.94 + (1.0 - 0.94) * salidaElastica((t - 0.35) / 0.65);
}

PulsatingLogo::Fotograma PulsatingLogo::fotogramaEn(std::chrono::milliseconds t,
                                                    std::optional<std::chrono::milliseconds> desdeToque)
{
    using namespace PulsatingLogoInterno;
    Fotograma f;
    f.respiro = repetida(t, duracionRespiro, true);
    // The scale is eased between 1 and 1.025, whereas f.respiro stays linear and drives the halo's
    // opacity.
    f.escalaRespiro = 1.0 + 0.025 * entradaSalida(f.respiro);
    f.ondas = repetida(t, duracionOndas, false);
    f.escalaToque = desdeToque ? escalaToqueEn(*desdeToque) : 1.0;
    return f;
}

PulsatingLogo::Fotograma PulsatingLogo::fotograma() const
{
    const auto ahora = Reloj::actual().monotonoMs();
    // Without a click the optional stays empty and the click scale is 1.
    return fotogramaEn(ahora - _inicio, _toque ? std::optional(ahora - *_toque) : std::nullopt);
}

void PulsatingLogo::tocar()
{
    // Overwriting the time restarts the bounce from its beginning, even halfway through another.
    _toque = Reloj::actual().monotonoMs();
    update();
}

void PulsatingLogo::mousePressEvent(QMouseEvent* evento)
{
    _pulsado = evento->button() == Qt::LeftButton;
}

void PulsatingLogo::mouseReleaseEvent(QMouseEvent* evento)
{
    // A click counts when the left button is pressed here and released inside the widget; dragging
    // out before releasing cancels it.
    if (_pulsado && evento->button() == Qt::LeftButton && rect().contains(evento->position().toPoint()))
        tocar();
    _pulsado = false;
}

void PulsatingLogo::prepararCapas()
{
    using namespace PulsatingLogoInterno;
    const qreal s = _tamano;
    const qreal dpr = devicePixelRatioF();
    // Margen para que las sombras quepan también con el disco escalado.
    _margenCapas = 0.3 * s + 60;
    // With a size of 100 the margin is 90, the layer 280 wide and its centre at (140, 140).
    const qreal lado = s + 2 * _margenCapas;
    const QPointF c(lado / 2, lado / 2);

    // Allocated in device pixels, 560 a side for that layer at ratio 2, while the ratio set next
    // keeps the drawing in logical units.
    QPixmap disco(QSize(qCeil(lado * dpr), qCeil(lado * dpr)));
    disco.setDevicePixelRatio(dpr);
    disco.fill(Qt::transparent);
    {
        QPainter p(&disco);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        const qreal r = s / 2;
        // The shadows come first, so the disc painted over them covers their inner part and leaves
        // the soft edges showing.
        sombraDisco(p, c + QPointF(0, 12), r + 1, 24, QColor::fromRgba(Tokens::Logo::sombraLejana));
        sombraDisco(p, c + QPointF(0, 2), r, 6, QColor::fromRgba(Tokens::Logo::sombraCercana));
        sombraDisco(p, c + QPointF(0, -4), r - 4, 8, QColor::fromRgba(Tokens::Logo::brillo));
        QRadialGradient relleno(c + QPointF(-0.2 * r, -0.3 * r), 0.95 * s);
        relleno.setColorAt(0, QColor::fromRgba(Tokens::blanco));
        relleno.setColorAt(1, QColor::fromRgba(Tokens::Logo::fondoBorde));
        p.setPen(Qt::NoPen);
        p.setBrush(relleno);
        p.drawEllipse(c, r, r);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor::fromRgba(Tokens::Logo::aro), 2.0));
        // The 2-wide pen is centred on its path, so a radius of r - 1 puts the ring's outer edge
        // exactly on the disc's.
        p.drawEllipse(c, r - 1, r - 1);
        if (!_imagen.isNull()) {
            // A 12 % inset on each side leaves 76 of 100. A 200x100 picture is fitted to 76x38 and
            // centred, its corner at (102, 121).
            const qreal interior = s * (1 - 2 * 0.12);
            const QSizeF ajustado =
                QSizeF(_imagen.size()).scaled(QSizeF(interior, interior), Qt::KeepAspectRatio);
            const QRectF destino(c.x() - ajustado.width() / 2, c.y() - ajustado.height() / 2,
                                 ajustado.width(), ajustado.height());
            p.drawImage(destino, _imagen);
        }
    }
    _disco = disco;

    QPixmap brillo(QSize(qCeil(lado * dpr), qCeil(lado * dpr)));
    brillo.setDevicePixelRatio(dpr);
    brillo.fill(Qt::transparent);
    {
        QPainter p(&brillo);
        p.setRenderHint(QPainter::Antialiasing);
        // Kept in its own pixmap because its opacity changes with every breath while the disc
        // stays opaque. For size 100 it fades out about 125 from the centre, within the layer's
        // 140.
        sombraDisco(p, c, 1.08 * s / 2 + 4, 38, QColor::fromRgba(Tokens::blanco));
    }
    _brillo = brillo;
}

void PulsatingLogo::paintEvent(QPaintEvent*)
{
    const Fotograma f = fotograma();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // Painted first, so the ripples stay behind the halo and the disc.
    RippleRadarPainter(f.ondas, _color, _tamano).pintar(p, QSizeF(size()));

    const QPointF centro = QRectF(rect()).center();
    const qreal lado = _tamano + 2 * _margenCapas;
    // Centred on the origin which translate() moves to the widget's centre, so scaling grows the
    // disc evenly around it.
    const QRectF capa(-lado / 2, -lado / 2, lado, lado);
    p.save();
    p.translate(centro);
    p.setOpacity(0.18 + 0.1 * f.respiro);
    // The source rectangle is in the pixmap's device pixels, so the whole layer is drawn at any
    // pixel ratio.
    p.drawPixmap(capa, _brillo, QRectF(QPointF(0, 0), QSizeF(_brillo.size())));
    // Restores full opacity, or the disc would be as faint as the halo, which varies between 0.18
    // and 0.28.
    p.setOpacity(1.0);
    // The two scales multiply, so a press at the peak of a breath gives 1.025 x 0.94, about 0.96.
    // The halo is already drawn and keeps its size.
    const qreal escala = f.escalaRespiro * f.escalaToque;
    p.scale(escala, escala);
    p.drawPixmap(capa, _disco, QRectF(QPointF(0, 0), QSizeF(_disco.size())));
    p.restore();
}
