/*
 * Paints an animated loading screen whose whole look is a function of the time since it was
 * created. A frame ticker only asks for repaints; paintEvent reads the clock, turns the elapsed
 * time into animation values with fotogramaEn and draws particles, logo and dots from them.
 * Because of that, a late frame skips ahead and does not slow the animation. resizeEvent prepares
 * what depends on the size (measures, scaled logo and, the first time, the particles), so painting
 * does not rescale the source image.
 */
#include "SplashLoadingScreen.h"

#include "Kit/Tokens.h"
#include "Plataforma/Activos.h"
#include "Plataforma/Toolkit/Curva.h"
#include "Plataforma/Toolkit/Reloj.h"
#include "Plataforma/Toolkit/TickerFotogramas.h"
#include "TokensCarga.h"

#include <QPainter>
#include <QResizeEvent>

#include <cmath>
#include <numbers>
#include <random>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace SplashLoadingScreenInterno {

constexpr auto duracionLogo = 750ms;
constexpr auto duracionRespiro = 1900ms;
constexpr auto duracionPuntos = 1300ms;
constexpr auto duracionParticulas = 22000ms;

// Progreso de una animación que se repite: de 0 a 1 y, con vuelta, de 1 a 0.
qreal repetida(std::chrono::milliseconds t, std::chrono::milliseconds periodo, bool conVuelta)
{
    const qint64 p = periodo.count();
    if (!conVuelta)
        return static_cast<qreal>(t.count() % p) / static_cast<qreal>(p);
    // A full cycle lasts two periods, one up and one down. With a period of 1900 ms, t = 2850
    // falls 950 ms into the way down and gives 1 - 950/1900 = 0.5.
    const qint64 ciclo = t.count() % (2 * p);
    return ciclo < p ? static_cast<qreal>(ciclo) / static_cast<qreal>(p)
                     : 1.0 - static_cast<qreal>(ciclo - p) / static_cast<qreal>(p);
}

qreal limitar(qreal valor, qreal minimo, qreal maximo)
{
    return std::clamp(valor, minimo, maximo);
}

} // namespace SplashLoadingScreenInterno

SplashLoadingScreen::SplashLoadingScreen(QWidget* padre)
    : QWidget(padre), _fotogramas(new TickerFotogramas(this)), _inicio(Reloj::actual().monotonoMs())
{
    // Tells Qt not to clear the background first, which obliges paintEvent to fill the whole
    // rectangle on each pass.
    setAttribute(Qt::WA_OpaquePaintEvent);
    _imagenLogo = QImage(Activos::ruta(u"lib/assets/logo8.png"_s));
    connect(_fotogramas, &TickerFotogramas::fotograma, this, qOverload<>(&QWidget::update));
    _fotogramas->iniciar();
}

SplashLoadingScreen::~SplashLoadingScreen() = default;

SplashLoadingScreen::Medidas SplashLoadingScreen::medidasPara(QSizeF tamano)
{
    using SplashLoadingScreenInterno::limitar;
    const qreal s = std::min(tamano.width(), tamano.height());
    // The limits hold the proportions at extreme sizes. A short side of 400 gives a 208 logo, gap
    // 30, dots of 10.4 and 5.6 of space; at 800 all four exceed their limits and stay at 280, 34,
    // 11 and 6.
    return Medidas{s, limitar(0.52 * s, 130, 280), limitar(0.075 * s, 20, 34), limitar(0.026 * s, 7, 11),
                   limitar(0.014 * s, 4, 6)};
}

SplashLoadingScreen::Fotograma SplashLoadingScreen::fotogramaEn(std::chrono::milliseconds t)
{
    using namespace SplashLoadingScreenInterno;
    Fotograma f;
    // The entry runs once and stays at 1 after 750 ms, while the other three values keep
    // repeating.
    const qreal logo = std::min<qreal>(1.0, static_cast<qreal>(t.count()) / duracionLogo.count());
    f.escalaLogo = 0.82 + (1.0 - 0.82) * Curva::salidaAtras().transformar(logo);
    // Dividing by 0.7 makes the opacity finish before the growth: it is complete at 525 ms of the
    // 750.
    f.opacidadLogo = Curva::salida().transformar(std::min<qreal>(1.0, logo / 0.7));
    f.escalaRespiro = 1.0 + 0.035 * Curva::entradaSalida().transformar(repetida(t, duracionRespiro, true));
    f.valorPuntos = repetida(t, duracionPuntos, false);
    f.valorParticulas = repetida(t, duracionParticulas, false);
    return f;
}

qreal SplashLoadingScreen::nivelPunto(int indice, qreal valor)
{
    // Each dot runs a third of a cycle ahead of the previous one. With valor 0, dot 0 has level 0
    // and dot 1 has phase 1/3, level sin(60°) = 0.87.
    const qreal fase = std::fmod(valor + indice / 3.0, 1.0);
    return std::clamp(std::sin(fase * std::numbers::pi), 0.0, 1.0);
}

std::vector<Particula> SplashLoadingScreen::crearParticulas(QSizeF tamano)
{
    // One particle per 12000 square units, between 40 and 160: 1280 x 720 gives 76.8, rounded to
    // 77.
    const qreal bruto = std::clamp(tamano.width() * tamano.height() / 12000.0, 40.0, 160.0);
    const int cuenta = static_cast<int>(std::round(bruto)); // las mitades se alejan del cero
    std::mt19937 generador(7);
    // Dividing a 32-bit output by 2^32 gives a value from 0 up to, but not including, 1. The
    // sequence is fixed by the seed, so adding, removing or reordering calls to r() changes the
    // particles that follow.
    const auto r = [&generador] { return static_cast<qreal>(generador()) / 4294967296.0; };
    std::vector<Particula> particulas;
    particulas.reserve(static_cast<std::size_t>(cuenta));
    for (int i = 0; i < cuenta; ++i) {
        Particula p{};
        p.x = 0.02 + 0.96 * r();
        p.y = r();
        p.velocidad = 0.5 + 0.9 * r();
        p.amplitud = 0.01 + 0.025 * r();
        p.frecuencia = 0.6 + 1.2 * r();
        p.fase = 2 * std::numbers::pi * r();
        p.radio = 1.6 + 3 * r();
        p.opacidad = 0.16 + 0.34 * r();
        particulas.push_back(p);
    }
    return particulas;
}

SplashLoadingScreen::Fotograma SplashLoadingScreen::fotograma() const
{
    return fotogramaEn(Reloj::actual().monotonoMs() - _inicio);
}

void SplashLoadingScreen::resizeEvent(QResizeEvent* evento)
{
    QWidget::resizeEvent(evento);
    // Las partículas se hacen una vez, con el primer tamaño; los cambios posteriores no las rehacen.
    if (!_particulas && !evento->size().isEmpty())
        _particulas = std::make_shared<const std::vector<Particula>>(crearParticulas(QSizeF(evento->size())));
    _medidas = medidasPara(QSizeF(size()));
    prepararLogo();
}

void SplashLoadingScreen::prepararLogo()
{
    if (_imagenLogo.isNull())
        return;
    const qreal dpr = devicePixelRatioF();
    // Scaled to physical pixels: a 280 logo on a screen with ratio 2 needs 560 pixels to look
    // sharp. The ratio is then set on the pixmap so that it still measures 280 in widget units.
    const QImage escalada =
        _imagenLogo.scaledToWidth(qRound(_medidas.anchoLogo * dpr), Qt::SmoothTransformation);
    _logoEscalado = QPixmap::fromImage(escalada);
    _logoEscalado.setDevicePixelRatio(dpr);
}

void SplashLoadingScreen::paintEvent(QPaintEvent*)
{
    const Fotograma f = fotograma();
    QPainter p(this);
    p.fillRect(rect(), QColor::fromRgba(TokensCarga::fondo));
    ParticlesPainter(_particulas, f.valorParticulas, QColor::fromRgba(TokensCarga::particulas))
        .pintar(p, QSizeF(size()));

    const Medidas& m = _medidas;
    // If the image could not be loaded a square of the logo's width is reserved, so the dots still
    // have a position; only the drawing of the logo is skipped.
    const qreal altoLogo = _imagenLogo.isNull()
                               ? m.anchoLogo
                               : m.anchoLogo * _imagenLogo.height() / std::max(1, _imagenLogo.width());
    const qreal altoColumna = altoLogo + m.separacion + m.diametroPunto;
    const QPointF centro = QRectF(rect()).center();
    const qreal arriba = centro.y() - altoColumna / 2;

    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    if (!_logoEscalado.isNull()) {
        const QPointF centroLogo(centro.x(), arriba + altoLogo / 2);
        p.save();
        p.setOpacity(std::clamp(f.opacidadLogo, 0.0, 1.0));
        p.translate(centroLogo);
        // The painter was moved to the logo's centre, so both scales, entry and breathing,
        // multiply around that point and do not shift it.
        p.scale(f.escalaLogo * f.escalaRespiro, f.escalaLogo * f.escalaRespiro);
        // The target rectangle is in widget units and the source in pixels of the pixmap, hence
        // its raw size.
        p.drawPixmap(QRectF(-m.anchoLogo / 2, -altoLogo / 2, m.anchoLogo, altoLogo), _logoEscalado,
                     QRectF(QPointF(0, 0), QSizeF(_logoEscalado.size())));
        p.restore();
    }

    // Tres puntos en fila; cada uno crece y se aviva con su nivel.
    const qreal celda = m.diametroPunto + 2 * m.espacioPunto;
    const qreal yPuntos = arriba + altoLogo + m.separacion + m.diametroPunto / 2;
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 3; ++i) {
        const qreal nivel = nivelPunto(i, f.valorPuntos);
        QColor rojo = QColor::fromRgba(Tokens::rojoMarca);
        rojo.setAlphaF(static_cast<float>(0.35 + 0.65 * nivel));
        p.setBrush(rojo);
        // The radius goes from 0.7 to 1.2 times its base. With dots of 11 and 6 of space the
        // largest is 13.2 wide and the centres are 23 apart, so neighbours do not touch.
        const qreal radio = m.diametroPunto / 2 * (0.7 + 0.5 * nivel);
        const QPointF c(centro.x() + (i - 1) * celda, yPuntos);
        p.drawEllipse(c, radio, radio);
    }
}
