/*
 * A fixed-size widget that shows a logo on a breathing disc, with a glow, expanding rings and a
 * bounce when clicked. Elapsed time becomes a Fotograma of exact values, and clave rounds that to
 * the steps that can be seen; alFotograma compares the new key with the last one and repaints only
 * when and where something changed. paintEvent reads the stored frame and key, never the clock,
 * and pastes layers from prepararCapas or from the caches that anillo and disco fill on demand.
 */
#include "PulsatingLogo.h"

#include "Kit/Tokens.h"
#include "Plataforma/Activos.h"
#include "Plataforma/Toolkit/Curva.h"
#include "Plataforma/Toolkit/Movimiento.h"
#include "Plataforma/Toolkit/Reloj.h"
#include "Plataforma/Toolkit/TickerFotogramas.h"
#include "RippleRadarPainter.h"
#include "TokensLogo.h"

#include <QDir>
#include <QMouseEvent>
#include <QPainter>
#include <QRadialGradient>

#include <cmath>

using namespace std::chrono_literals;

namespace PulsatingLogoInterno {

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
    // The ends are returned exactly because the formula gives about 1.001 at t = 1; that remainder
    // would keep clave reporting a touch in progress after the bounce.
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
    const qreal sigma = desenfoque > 0 ? 0.57735 * desenfoque + 0.5 : 0.0;
    // Three deviations out, the profile has fallen to about 0.1 %, so the edge of the painted
    // circle does not show.
    const qreal exterior = radio + 3 * sigma;
    QRadialGradient degradado(centro, exterior);
    constexpr int pasos = 16;
    for (int i = 0; i <= pasos; ++i) {
        const qreal r = exterior * i / pasos;
        // The level is 0.5 right at radio and falls off smoothly on both sides; without blur it
        // becomes a hard step.
        const qreal nivel =
            sigma > 0 ? 0.5 * std::erfc((r - radio) / (sigma * M_SQRT2)) : (r <= radio ? 1 : 0);
        QColor c = color;
        c.setAlphaF(static_cast<float>(color.alphaF() * std::clamp(nivel, 0.0, 1.0)));
        degradado.setColorAt(static_cast<qreal>(i) / pasos, c);
    }
    p.setPen(Qt::NoPen);
    p.setBrush(degradado);
    p.drawEllipse(centro, exterior, exterior);
}

// Maps elapsed time to 0..1. With conVuelta it climbs and comes back, so 3000 ms over a period of
// 2400 gives 0.75; without it, it restarts from 0, and 3000 ms over 2800 gives about 0.07. The
// period must not be zero.
qreal repetida(std::chrono::milliseconds t, std::chrono::milliseconds periodo, bool conVuelta)
{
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
    // The size has to be fixed before prepararCapas runs, since the glow layer is made as large as
    // the widget.
    setFixedSize(lado, lado);
    // La imagen se carga una vez; los fotogramas solo la dibujan.
    _imagen = QImage(QDir::isAbsolutePath(imagen) ? imagen : Activos::ruta(imagen));
    prepararCapas();
    fijarFotograma(fotograma());
    connect(_fotogramas, &TickerFotogramas::fotograma, this, &PulsatingLogo::alFotograma);
    // Con «Reducir movimiento» se queda en su primer fotograma y nada late.
    connect(&Movimiento::instancia(), &Movimiento::cambiado, this, [this] {
        actualizarTicker();
        fijarFotograma(fotograma());
        update();
    });
}

// Frame and key are replaced together, so paintEvent gets a matching pair and the next tick
// compares against the frame last set.
void PulsatingLogo::fijarFotograma(const Fotograma& f)
{
    _visto = f;
    _ultima = clave(f);
}

void PulsatingLogo::showEvent(QShowEvent* evento)
{
    QWidget::showEvent(evento);
    // The phase depends on the time since _inicio, which keeps running while hidden, so the frame
    // is recomputed before the widget is seen again.
    fijarFotograma(fotograma());
    actualizarTicker();
}

void PulsatingLogo::hideEvent(QHideEvent* evento)
{
    QWidget::hideEvent(evento);
    actualizarTicker();
}

// Solo late mientras se ve y se anima.
void PulsatingLogo::actualizarTicker()
{
    const bool latir = isVisible() && !Movimiento::instancia().animacionesDesactivadas();
    if (latir && !_fotogramas->activo())
        _fotogramas->iniciar();
    else if (!latir && _fotogramas->activo())
        _fotogramas->detener();
}

void PulsatingLogo::alFotograma()
{
    const Fotograma f = fotograma();
    const Clave k = clave(f);
    // Durante el rebote del toque la escala del disco es exacta y cambia a cada fotograma.
    if (k == _ultima && !k.tocando)
        return;
    // Los anillos cambian a cada medio píxel de radio y el resto mucho menos: sin más cambio, se repinta
    // solo donde estaban y donde están (lo que hay debajo y al lado no se vuelve a pintar entero).
    const QRegion zona = zonaCambiada(_ultima, k);
    // The region had to be computed before this call, which overwrites _ultima.
    fijarFotograma(f);
    update(zona);
}

QRegion PulsatingLogo::zonaCambiada(const Clave& antes, const Clave& ahora) const
{
    // The glow covers the whole widget, and a change of disc scale or a bounce is treated the same
    // way, so only pure ring changes get a smaller region.
    if (antes.brillo != ahora.brillo || antes.escala != ahora.escala || antes.tocando || ahora.tocando)
        return QRegion(rect());
    QRegion zona;
    // The old rings are included so that they are erased, and the new ones so that they are drawn.
    for (const Clave* k : {&antes, &ahora})
        for (size_t i = 0; i < k->radios.size(); ++i)
            if (k->opacidades[i] > 0)
                zona += zonaAnillo(k->radios[i]);
    return zona.intersected(rect());
}

// Reduces a frame to integers so that tiny differences compare equal. paintEvent draws from these
// same integers, so frames with equal keys look the same unless a touch is in progress.
PulsatingLogo::Clave PulsatingLogo::clave(const Fotograma& f) const
{
    Clave k;
    const auto anillos = RippleRadarPainter(f.ondas, _color, _tamano).anillos();
    for (qsizetype i = 0; i < anillos.size() && i < 3; ++i) {
        // Radii are kept in half pixels: 40.3 becomes 81 and is drawn as 40.5.
        k.radios[size_t(i)] = qRound(anillos[i].radio * 2);
        // The alpha of _color is folded in here, which is why anillo draws its rings opaque.
        k.opacidades[size_t(i)] = qRound(anillos[i].opacidad * _color.alphaF() * 255);
    }
    // One breath moves this between 46 and 71, so the glow has at most 26 levels.
    k.brillo = qRound((0.18 + 0.1 * f.respiro) * 255);
    k.escala = qRound((f.escalaRespiro - 1) / pasoEscala);
    // The tolerance absorbs the rounding left in the scale once the bounce has settled at 1.
    k.tocando = std::abs(f.escalaToque - 1.0) > 1e-6;
    return k;
}

PulsatingLogo::~PulsatingLogo() = default;

QSize PulsatingLogo::sizeHint() const
{
    const int lado = qCeil(1.6 * _tamano);
    return {lado, lado};
}

// The first 35 % of the 420 ms shrinks the disc towards 0.94, and the rest springs back from
// there, overshooting to about 1.015 some 202 ms after the click. The clamp holds later times at
// the final scale of 1.
qreal PulsatingLogo::escalaToqueEn(std::chrono::milliseconds transcurrido)
{
    using namespace PulsatingLogoInterno;
    const qreal t = std::clamp(static_cast<qreal>(transcurrido.count()) / duracionToque.count(), 0.0, 1.0);
    if (t < 0.35)
        return 1.0 + (0.94 - 1.0) * salida(t / 0.35);
    return 0.94 + (1.0 - 0.94) * salidaElastica((t - 0.35) / 0.65);
}

// Depends only on its arguments. respiro peaks at 2400 ms and is back at 0 at 4800, while ondas
// starts over every 2800 ms, so the two cycles drift against each other.
PulsatingLogo::Fotograma PulsatingLogo::fotogramaEn(std::chrono::milliseconds t,
                                                    std::optional<std::chrono::milliseconds> desdeToque)
{
    using namespace PulsatingLogoInterno;
    Fotograma f;
    f.respiro = repetida(t, duracionRespiro, true);
    f.escalaRespiro = 1.0 + 0.025 * entradaSalida(f.respiro);
    f.ondas = repetida(t, duracionOndas, false);
    f.escalaToque = desdeToque ? escalaToqueEn(*desdeToque) : 1.0;
    return f;
}

PulsatingLogo::Fotograma PulsatingLogo::fotograma() const
{
    // Time zero without a touch is a constant frame, so a click does not show either while
    // animations are off.
    if (Movimiento::instancia().animacionesDesactivadas())
        return fotogramaEn(std::chrono::milliseconds(0), std::nullopt);
    const auto ahora = Reloj::actual().monotonoMs();
    // _toque is not cleared after the bounce; once its 420 ms have passed it simply yields a scale
    // of 1.
    return fotogramaEn(ahora - _inicio, _toque ? std::optional(ahora - *_toque) : std::nullopt);
}

void PulsatingLogo::tocar()
{
    // The time must be stored before fotograma() reads it.
    _toque = Reloj::actual().monotonoMs();
    fijarFotograma(fotograma());
    update();
}

void PulsatingLogo::mousePressEvent(QMouseEvent* evento)
{
    _pulsado = evento->button() == Qt::LeftButton;
}

void PulsatingLogo::mouseReleaseEvent(QMouseEvent* evento)
{
    // A click needs the left button pressed here and released inside the widget; dragging out
    // before releasing cancels it.
    if (_pulsado && evento->button() == Qt::LeftButton && rect().contains(evento->position().toPoint()))
        tocar();
    _pulsado = false;
}

// Renders the disc with its shadows and the glow at the current pixel ratio. It needs _tamano,
// _imagen and the final widget size to be set.
void PulsatingLogo::prepararCapas()
{
    using namespace PulsatingLogoInterno;
    const qreal s = _tamano;
    const qreal dpr = devicePixelRatioF();
    // Margen para que las sombras quepan también con el disco escalado.
    _margenCapas = 0.3 * s + 60;
    // For a logo of 100 the margin is 90 and the side 280: the far shadow reaches about 106 px
    // from the centre, within the 140 available.
    const qreal lado = s + 2 * _margenCapas;
    const QPointF c(lado / 2, lado / 2);

    QPixmap disco(QSize(qCeil(lado * dpr), qCeil(lado * dpr)));
    disco.setDevicePixelRatio(dpr);
    disco.fill(Qt::transparent);
    {
        QPainter p(&disco);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        const qreal r = s / 2;
        // Painted from back to front: the disc drawn afterwards hides the middle of the three
        // shadows, leaving what spills past its edge.
        sombraDisco(p, c + QPointF(0, 12), r + 1, 24, QColor::fromRgba(TokensLogo::sombraLejana));
        sombraDisco(p, c + QPointF(0, 2), r, 6, QColor::fromRgba(TokensLogo::sombraCercana));
        sombraDisco(p, c + QPointF(0, -4), r - 4, 8, QColor::fromRgba(TokensLogo::brillo));
        QRadialGradient relleno(c + QPointF(-0.2 * r, -0.3 * r), 0.95 * s);
        relleno.setColorAt(0, QColor::fromRgba(Tokens::blanco));
        relleno.setColorAt(1, QColor::fromRgba(TokensLogo::fondoBorde));
        p.setPen(Qt::NoPen);
        p.setBrush(relleno);
        p.drawEllipse(c, r, r);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor::fromRgba(TokensLogo::aro), 2.0));
        // The 2 px ring is centred 1 px inside, so its outer side matches the edge of the disc.
        p.drawEllipse(c, r - 1, r - 1);
        if (!_imagen.isNull()) {
            // Leaves 12 % free on each side: in a logo of 100 the box is 76, and a 200 by 100
            // image is drawn at 76 by 38.
            const qreal interior = s * (1 - 2 * 0.12);
            const QSizeF ajustado =
                QSizeF(_imagen.size()).scaled(QSizeF(interior, interior), Qt::KeepAspectRatio);
            const QRectF destino(c.x() - ajustado.width() / 2, c.y() - ajustado.height() / 2,
                                 ajustado.width(), ajustado.height());
            p.drawImage(destino, _imagen);
        }
    }
    _disco = disco;

    // El brillo no se escala: del tamaño del logo, se pega tal cual con su opacidad.
    const QSize propio = QSize(width(), height()) * dpr;
    QPixmap brillo(propio);
    brillo.setDevicePixelRatio(dpr);
    brillo.fill(Qt::transparent);
    {
        QPainter p(&brillo);
        p.setRenderHint(QPainter::Antialiasing);
        sombraDisco(p, QRectF(rect()).center(), 1.08 * s / 2 + 4, 38, QColor::fromRgba(Tokens::blanco));
    }
    _brillo = brillo;
    // The cached rings and scaled discs depend on the pixel ratio, and the discs also on _disco,
    // so they are dropped whenever the layers are rebuilt.
    _anillos.clear();
    _origenes.clear();
    _escalas.clear();
}

// Rectangle that encloses a ring, used both to repaint it and to size its image, so the two must
// stay in step. With 81 half pixels the radius is 40.5 and the side 87; the spare pixels cover the
// pen, the smoothing and the rounding down of the corner.
QRect PulsatingLogo::zonaAnillo(int medios) const
{
    const qreal radio = medios / 2.0;
    const QPointF centro = QRectF(rect()).center();
    const int lado = qCeil(2 * radio + 6);
    return {QPoint(qFloor(centro.x() - radio - 2), qFloor(centro.y() - radio - 2)), QSize(lado, lado)};
}

const QImage& PulsatingLogo::anillo(int medios, QPoint* origen)
{
    auto it = _anillos.find(medios);
    if (it == _anillos.end()) {
        const qreal dpr = devicePixelRatioF();
        const qreal radio = medios / 2.0;
        const QPointF centro = QRectF(rect()).center();
        const QRect zona = zonaAnillo(medios);
        const QPoint esquina = zona.topLeft();
        const int lado = zona.width();
        QImage img(QSize(lado, lado) * dpr, QImage::Format_ARGB32_Premultiplied);
        img.setDevicePixelRatio(dpr);
        img.fill(Qt::transparent);
        {
            QPainter p(&img);
            p.setRenderHint(QPainter::Antialiasing);
            QColor opaco = _color;
            // Full alpha lets one image serve every opacity, which paintEvent applies when
            // pasting.
            opaco.setAlpha(255);
            p.setPen(QPen(opaco, 1.5));
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(centro - QPointF(esquina), radio, radio);
        }
        it = _anillos.insert(medios, img);
        _origenes.insert(medios, esquina);
    }
    *origen = _origenes.value(medios);
    // The reference points into the cache, so paintEvent draws with it before asking for the next
    // ring.
    return *it;
}

// Returns the disc scaled for one step of the breath, rendered on first use. The step is the one
// clave computes, and 1 + paso * pasoEscala undoes that rounding.
const QPixmap& PulsatingLogo::disco(int paso)
{
    auto it = _escalas.find(paso);
    if (it == _escalas.end()) {
        const qreal dpr = devicePixelRatioF();
        QPixmap img(QSize(width(), height()) * dpr);
        img.setDevicePixelRatio(dpr);
        img.fill(Qt::transparent);
        {
            QPainter p(&img);
            p.setRenderHint(QPainter::Antialiasing);
            p.setRenderHint(QPainter::SmoothPixmapTransform);
            const qreal lado = _tamano + 2 * _margenCapas;
            const qreal escala = 1 + paso * pasoEscala;
            p.translate(QRectF(rect()).center());
            p.scale(escala, escala);
            // The target is in logical units and the source in image pixels: with a logo of 100 at
            // ratio 2, 560 by 560 pixels land on 280 by 280.
            p.drawPixmap(QRectF(-lado / 2, -lado / 2, lado, lado), _disco,
                         QRectF(QPointF(0, 0), QSizeF(_disco.size())));
        }
        it = _escalas.insert(paso, img);
    }
    return *it;
}

void PulsatingLogo::paintEvent(QPaintEvent*)
{
    // Cada capa está hecha de antemano y se pega sin transformar: un fotograma solo mezcla imágenes (los
    // trazos y las escalas suavizadas de cada fotograma costaban más que todo lo demás de la pestaña).
    const Fotograma& f = _visto;
    const Clave& k = _ultima;
    QPainter p(this);
    for (size_t i = 0; i < k.radios.size(); ++i) {
        // Rings that have faded to nothing are skipped, which also avoids creating an image for
        // them.
        if (k.opacidades[i] <= 0)
            continue;
        QPoint origen;
        const QImage& img = anillo(k.radios[i], &origen);
        p.setOpacity(k.opacidades[i] / 255.0);
        p.drawImage(origen, img);
    }
    p.setOpacity(k.brillo / 255.0);
    p.drawPixmap(0, 0, _brillo);
    // Without this reset the disc would take on the low opacity of the glow.
    p.setOpacity(1.0);
    if (!k.tocando) {
        p.drawPixmap(0, 0, disco(k.escala));
        return;
    }
    // Durante el rebote de un toque, el disco a su escala exacta.
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const qreal lado = _tamano + 2 * _margenCapas;
    // Uses the exact values of the frame, not the rounded step, because the bounce passes through
    // scales that are not cached.
    const qreal escala = f.escalaRespiro * f.escalaToque;
    p.translate(QRectF(rect()).center());
    p.scale(escala, escala);
    p.drawPixmap(QRectF(-lado / 2, -lado / 2, lado, lado), _disco,
                 QRectF(QPointF(0, 0), QSizeF(_disco.size())));
}
