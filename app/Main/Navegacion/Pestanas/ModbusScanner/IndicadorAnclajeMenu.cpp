/*
 * Paints the indicator shown while something is dragged towards the menu: a flow of ribbons and
 * particles running to the left edge, and a pill with a text. The owner calls fijar with the
 * proximity and the ready state, which starts the animations; each animation step asks for a
 * repaint, and paintEvent turns the current values into a picture. PintorFlujo draws the flow in
 * white on its own layer and tints it at the end. Blurring is costly, so blurred shapes are kept
 * as sprites until the box size or the pixel ratio changes.
 */
#include "IndicadorAnclajeMenu.h"

#include "TokensGraficaModbus.h"

#include "Plataforma/Toolkit/Animacion.h"
#include "Plataforma/Toolkit/Desenfoque.h"

#include <QLinearGradient>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace FlujoAnclaje {

namespace {

double fraccion(double x)
{
    // Using floor keeps the result from 0 up to 1 for negative input as well: -0.25 gives 0.75.
    // The second ribbon needs this, since its phase falls below zero.
    return x - std::floor(x);
}

QColor conAlfa(QColor c, double alfa)
{
    c.setAlphaF(float(std::clamp(alfa, 0.0, 1.0)));
    return c;
}

const QColor blanco = QColor::fromRgba(TokensGraficaModbus::blanco);

// Margen que deja un desenfoque de desviación sigma (tres desviaciones).
double margenDe(double sigma)
{
    // For sigma 9 this gives 27 + 2 = 29 px on each side.
    return std::ceil(3 * sigma) + 2;
}

QImage lienzo(QSizeF tamano, double dpr)
{
    // The size is in device pixels and the image keeps a pixel ratio of 1, so callers scale their
    // painter by dpr. At least 1 x 1, because QPainter cannot paint on a null image.
    QImage imagen((tamano * dpr).toSize().expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
    imagen.fill(Qt::transparent);
    return imagen;
}

} // namespace

std::vector<ParticulaFlujo> generarParticulasFlujo()
{
    // The fixed seed gives the same particles on every call. Changing the number or the order of
    // the draws below changes the whole set.
    std::mt19937 generador(7);
    std::uniform_real_distribution<double> uniforme(0.0, 1.0);
    std::vector<ParticulaFlujo> particulas;
    particulas.reserve(numeroParticulas);
    for (int i = 0; i < numeroParticulas; ++i) {
        const double u1 = uniforme(generador);
        const double u2 = uniforme(generador);
        const double u3 = uniforme(generador);
        const double u4 = uniforme(generador);
        const double u5 = uniforme(generador);
        particulas.push_back({u1, 0.6 + 0.8 * u2, u3, 1.6 + 2.4 * u4, (u5 - 0.5) * 46});
    }
    return particulas;
}

int altoIndicador(double altoDisponible)
{
    // A third of the available height, kept between the two limits and cut to whole pixels.
    return int(std::clamp(altoDisponible / 3, double(altoMinimo), double(altoMaximo)));
}

QColor colorDe(double proximidad)
{
    // 0 gives red, 1 gives green, and each channel is mixed linearly in between. Values outside
    // that range take the colour of the nearer end.
    const double k = std::clamp(proximidad, 0.0, 1.0);
    const QColor a = QColor::fromRgba(TokensGraficaModbus::rojo);
    const QColor b = QColor::fromRgba(TokensGraficaModbus::verde);
    return QColor::fromRgbF(float(a.redF() + (b.redF() - a.redF()) * k),
                            float(a.greenF() + (b.greenF() - a.greenF()) * k),
                            float(a.blueF() + (b.blueF() - a.blueF()) * k));
}

QPointF puntoEnCurva(QPointF p0, QPointF p1, QPointF p2, double t)
{
    // Quadratic Bézier curve: t = 0 gives p0, t = 1 gives p2, and p1 only pulls the curve. At t =
    // 0.5 the weights are 0.25, 0.5 and 0.25.
    const double u = 1 - t;
    return u * u * p0 + 2 * u * t * p1 + t * t * p2;
}

double salidaElastica(double t)
{
    // The two ends are returned exactly. At t = 1 the formula would give about 1.001, and a pill
    // on its way to 0 would finish slightly below it.
    if (t <= 0)
        return 0;
    if (t >= 1)
        return 1;
    constexpr double periodo = 0.4;
    // A damped sine around 1, so the result overshoots: t = 0.1 gives 1, t = 0.2 gives 1.25 and t
    // = 0.4 gives about 0.94. Callers must accept values above 1.
    return std::pow(2.0, -10 * t) * std::sin((t - periodo / 4) * 2 * std::numbers::pi / periodo) + 1;
}

std::optional<TrazoParticula> trazoParticula(const ParticulaFlujo& particula, double t, double p, QSizeF caja)
{
    static const Curva entradaCubica = Curva::entradaCubica();
    const double u = fraccion(particula.velocidad * t + particula.fase);
    // Fades in over the first 14 % of the path and out over the last 14 %: u = 0.07 and u = 0.93
    // both give 0.5.
    const double envolvente = std::clamp(u < 0.14 ? u / 0.14 : (u > 0.86 ? (1 - u) / 0.14 : 1.0), 0.0, 1.0);
    const double opacidad = envolvente * p * 0.9;
    if (opacidad <= opacidadMinimaParticula)
        return std::nullopt;
    // The cubic easing makes the particle start slowly and speed up towards the edge.
    const double e = (u <= 0 || u >= 1) ? u : entradaCubica(u);
    const double w = caja.width();
    const double h = caja.height();
    const double l = particula.carril;
    // Lanes spread the start points from 6 % to 94 % of the height. The middle lane starts at 0.55
    // of the width, the outer ones at 0.69.
    const QPointF p0((0.55 + 0.4 * std::abs(0.7 * l - 0.35)) * w, (0.06 + 0.88 * l) * h);
    // The path ends 8 px beyond the left edge, so the particle leaves the box instead of stopping
    // inside it.
    const QPointF p2(-8, p0.y() + 0.3 * particula.deriva);
    // The x of p1 is exactly halfway between p0 and p2, so the drift bends the path only
    // vertically.
    const QPointF p1(0.5 * p0.x() - 4, (p0.y() + p2.y()) / 2 + particula.deriva);
    // The tail is the point 0.045 earlier on the same curve, held at the start point while the
    // particle has not advanced that far.
    return TrazoParticula{puntoEnCurva(p0, p1, p2, std::clamp(e - 0.045, 0.0, 1.0)),
                          puntoEnCurva(p0, p1, p2, e), opacidad};
}

std::array<Cinta, 2> cintas(double t, double p, double anchoCaja)
{
    const double dosPi = 2 * std::numbers::pi;
    // The two phases run in opposite directions. While t goes from 0 to 1 the first ribbon moves
    // one full wave and the second 0.72 of a wave.
    return {Cinta{0.2 * p, 16, 0.46 * anchoCaja, 1.6, dosPi * t, 30},
            Cinta{0.15 * p, 11, 0.72 * anchoCaja, 2.3, 2.4 - dosPi * 0.72 * t, 22}};
}

QPainterPath caminoCinta(const Cinta& cinta, double altoCaja, double desdeY, double hastaY)
{
    const auto x = [&](double y) {
        return cinta.centro +
               cinta.amplitud * std::sin(2 * std::numbers::pi * cinta.ondas * y / altoCaja + cinta.fase);
    };
    QPainterPath camino;
    std::vector<double> ys;
    for (double y = desdeY; y < hastaY; y += 8)
        ys.push_back(y);
    // The end is added apart, since steps of 8 px may not land on it: from 0 to 20 the points are
    // 0, 8, 16 and 20. It also keeps the list from being empty.
    ys.push_back(hastaY);
    camino.moveTo(x(ys.front()) - cinta.anchura / 2, ys.front());
    for (double y : ys)
        camino.lineTo(x(y) - cinta.anchura / 2, y);
    // The right side is walked backwards so that the outline closes without crossing itself.
    for (auto it = ys.rbegin(); it != ys.rend(); ++it)
        camino.lineTo(x(*it) + cinta.anchura / 2, *it);
    camino.closeSubpath();
    return camino;
}

PintorFlujo::Sprite PintorFlujo::desenfocar(QImage forma, QPointF origen, double sigma, double dpr)
{
    ++_spritesDesenfocados;
    // sigma is given in logical pixels and the image is in device pixels, hence the factor. The
    // ratio set afterwards makes the sprite draw at its logical size.
    QImage borrosa = Desenfoque::aplicar(forma, sigma * dpr);
    borrosa.setDevicePixelRatio(dpr);
    return {std::move(borrosa), origen};
}

const PintorFlujo::Sprite& PintorFlujo::spriteCinta(int indice, const Cinta& cinta, double alto, double dpr)
{
    // The key is only the index, so the shape of a ribbon may depend on the box but not on t or p.
    // Phase and opacity are applied when the sprite is drawn.
    if (auto it = _cintas.find(indice); it != _cintas.end())
        return it->second;
    // La cinta de fase 0, más larga que la caja en un periodo: la de otra fase es esta desplazada en
    // vertical, así que se desenfoca una vez y cada fotograma copia la parte que toca.
    constexpr double sigma = 9;
    const double m = margenDe(sigma);
    // With a height of 320 and 1.6 waves, one period is 200 px and the sprite covers 520 px plus
    // margins.
    const double periodo = alto / cinta.ondas;
    Cinta base = cinta;
    base.fase = 0;
    const double izquierda = cinta.centro - cinta.amplitud - cinta.anchura - m;
    const double derecha = cinta.centro + cinta.amplitud + cinta.anchura + m;
    const QSizeF tamano(derecha - izquierda, alto + periodo + 2 * m);
    QImage forma = lienzo(tamano, dpr);
    {
        // The inner block ends the painter before the image is moved on to be blurred.
        QPainter p(&forma);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(dpr, dpr);
        p.translate(-izquierda, m);
        QLinearGradient degradado(cinta.centro - cinta.amplitud - cinta.anchura, 0,
                                  cinta.centro + cinta.amplitud + cinta.anchura, 0);
        degradado.setColorAt(0, conAlfa(blanco, 0));
        degradado.setColorAt(0.5, blanco);
        degradado.setColorAt(1, conAlfa(blanco, 0));
        p.setPen(Qt::NoPen);
        p.setBrush(degradado);
        // The path runs 8 px past the image at both ends, so the cut ends of the ribbon stay out
        // of the picture.
        p.drawPath(caminoCinta(base, alto, -m - 8, alto + periodo + m + 8));
    }
    return _cintas[indice] = desenfocar(std::move(forma), QPointF(-izquierda, m), sigma, dpr);
}

const PintorFlujo::Sprite& PintorFlujo::spriteFranja(int anchura, double alto, double dpr)
{
    if (auto it = _franjas.find(anchura); it != _franjas.end())
        return it->second;
    constexpr double sigma = 10;
    const double m = margenDe(sigma);
    // The strip is centred on x = 6. The stored origin is where the (0, 0) of the box falls inside
    // the sprite, so drawing at minus the origin puts it in place.
    const double izquierda = 6 - anchura / 2.0 - m;
    QImage forma = lienzo(QSizeF(anchura + 2 * m, alto + 2 * m), dpr);
    {
        QPainter p(&forma);
        p.scale(dpr, dpr);
        p.translate(-izquierda, m);
        QLinearGradient degradado(6 - anchura / 2.0, 0, 6 + anchura / 2.0, 0);
        degradado.setColorAt(0, conAlfa(blanco, 0));
        degradado.setColorAt(0.5, blanco);
        degradado.setColorAt(1, conAlfa(blanco, 0));
        p.fillRect(QRectF(6 - anchura / 2.0, 0, anchura, alto), degradado);
    }
    return _franjas[anchura] = desenfocar(std::move(forma), QPointF(-izquierda, m), sigma, dpr);
}

const PintorFlujo::Sprite& PintorFlujo::spriteDisco(double radio, double sigma, double dpr)
{
    // The key is in tenths of a pixel, so close radii share a sprite: 2.34 and 2.31 both become
    // 23.
    const std::pair<int, int> clave(int(std::lround(radio * 10)), int(std::lround(sigma * 10)));
    if (auto it = _discos.find(clave); it != _discos.end())
        return it->second;
    // The radius is taken from the key, so the sprite does not depend on which of the radii
    // sharing it was asked for first.
    const double r = clave.first / 10.0;
    const double m = margenDe(sigma);
    const double lado = 2 * (r + m);
    QImage forma = lienzo(QSizeF(lado, lado), dpr);
    {
        QPainter p(&forma);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(dpr, dpr);
        p.setPen(Qt::NoPen);
        p.setBrush(blanco);
        p.drawEllipse(QPointF(r + m, r + m), r, r);
    }
    return _discos[clave] = desenfocar(std::move(forma), QPointF(r + m, r + m), sigma, dpr);
}

void PintorFlujo::pintar(QPainter& pintor, QSize caja, const EntradaFlujo& entrada,
                         const std::vector<ParticulaFlujo>& particulas)
{
    _particulasDibujadas = 0;
    const double p = entrada.p;
    // Nothing is drawn without proximity, and the counter of drawn particles is already back at 0.
    if (p <= 0 || caja.isEmpty())
        return;
    const double dpr = pintor.device() ? pintor.device()->devicePixelRatioF() : 1.0;
    // The sprites depend on the box and the pixel ratio but their keys do not include them, so all
    // three caches must be emptied together with the new layer.
    if (caja != _caja || dpr != _dpr) {
        _caja = caja;
        _dpr = dpr;
        _cintas.clear();
        _franjas.clear();
        _discos.clear();
        _capa = QImage(caja * dpr, QImage::Format_ARGB32_Premultiplied);
        _capa.setDevicePixelRatio(dpr);
    }
    const double w = caja.width();
    const double h = caja.height();
    const double t = entrada.t;
    _capa.fill(Qt::transparent);
    {
        // La capa se dibuja en blanco con sus opacidades; el color entra de una vez al final.
        QPainter capa(&_capa);
        capa.setRenderHint(QPainter::Antialiasing);
        // Lavado.
        QLinearGradient lavado(0, 0, w, 0);
        lavado.setColorAt(0, conAlfa(blanco, 0.16 * p));
        lavado.setColorAt(1, conAlfa(blanco, 0));
        capa.fillRect(QRectF(0, 0, w, h), lavado);
        // Cintas.
        const auto dos = cintas(t, p, w);
        for (int i = 0; i < int(dos.size()); ++i) {
            const Cinta& c = dos[i];
            if (c.alfa <= 0.002)
                continue;
            const Sprite& s = spriteCinta(i, c, h, dpr);
            const double periodo = h / c.ondas;
            // Turns the phase into a vertical shift within one period. A phase of 3π is 1.5 turns,
            // which leaves 0.5, or 100 px for a period of 200. The shift stays below one period,
            // so the longer sprite still covers the whole box.
            const double desplazado =
                fraccion(c.fase * h / (2 * std::numbers::pi * c.ondas) / periodo) * periodo;
            capa.setOpacity(std::min(1.0, c.alfa));
            capa.drawImage(QPointF(-s.origen.x(), -desplazado - s.origen.y()), s.imagen);
        }
        // Partículas.
        for (const ParticulaFlujo& particula : particulas) {
            const auto trazo = trazoParticula(particula, t, p, QSizeF(caja));
            if (!trazo)
                continue;
            ++_particulasDibujadas;
            const double izquierda = std::min(trazo->cola.x(), trazo->cabeza.x());
            const double derecha = std::max(trazo->cola.x(), trazo->cabeza.x());
            // The extra 0.01 keeps the gradient from having zero length when both ends of the
            // stroke share the same x.
            QLinearGradient estela(izquierda, 0, std::max(derecha, izquierda + 0.01), 0);
            estela.setColorAt(0, conAlfa(blanco, 0));
            estela.setColorAt(1, conAlfa(blanco, 0.65 * trazo->opacidad));
            // The previous particle left the painter at the opacity of its head, while the stroke
            // already carries its own in the gradient.
            capa.setOpacity(1);
            capa.setPen(QPen(QBrush(estela), 0.9 * particula.tamano, Qt::SolidLine, Qt::RoundCap));
            capa.drawLine(trazo->cola, trazo->cabeza);
            const Sprite& cabeza = spriteDisco(particula.tamano, 1.4, dpr);
            capa.setOpacity(trazo->opacidad);
            capa.drawImage(trazo->cabeza - cabeza.origen, cabeza.imagen);
        }
        // Borde: la franja, el brillo que baja y el destello del ping.
        const Sprite& franja = spriteFranja(int(std::lround(16 + 12 * p)), h, dpr);
        capa.setOpacity(std::min(1.0, 0.55 * p));
        capa.drawImage(-franja.origen, franja.imagen);
        // El radio en px enteros: a lo sumo 13 sprites del brillo, no uno por fotograma.
        const Sprite& brillo = spriteDisco(std::round(26 + 12 * p), 22, dpr);
        capa.setOpacity(std::min(1.0, 0.3 * p));
        capa.drawImage(QPointF(6, h * fraccion(0.4 * t)) - brillo.origen, brillo.imagen);
        // Full opacity is needed from here on. The flash has its own alpha, and the two
        // composition steps below would only take effect in part with a lower one.
        capa.setOpacity(1);
        if (entrada.ping) {
            QLinearGradient destello(0, 0, w, 0);
            destello.setColorAt(0, conAlfa(blanco, 0));
            // The flash is brightest when the ping starts and fades to nothing as it reaches 1.
            destello.setColorAt(0.5, conAlfa(blanco, 0.5 * (1 - *entrada.ping)));
            destello.setColorAt(1, conAlfa(blanco, 0));
            capa.fillRect(QRectF(0, 0, w, h), destello);
        }
        // El color, y el desvanecido de arriba (destination-in).
        capa.setCompositionMode(QPainter::CompositionMode_SourceIn);
        // SourceIn replaces the white with the colour and keeps the accumulated alpha, so a pixel
        // at 30 % white becomes 30 % of the colour.
        capa.fillRect(QRectF(0, 0, w, h), entrada.color);
        capa.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        QLinearGradient arriba(0, 0, 0, h);
        arriba.setColorAt(0, conAlfa(blanco, 0));
        arriba.setColorAt(0.34, blanco);
        arriba.setColorAt(1, blanco);
        // Multiplies the alpha already painted: nothing at the top edge, everything from 34 % of
        // the height down. In a box of 300 px the fade takes 102 px.
        capa.fillRect(QRectF(0, 0, w, h), arriba);
    }
    // The layer goes out in one piece, so the opacity set on the caller's painter fades the flow
    // as a whole.
    pintor.drawImage(QPointF(0, 0), _capa);
}

} // namespace FlujoAnclaje

namespace F = FlujoAnclaje;

namespace IndicadorAnclajeMenuInterno {

// Lo que la píldora puede salirse de la caja del flujo por la derecha.
constexpr int holguraPildora = 48;
const QString textoPildora = u"Suelta para anclar al menú"_s;

QFont fuentePildora()
{
    QFont f = Tokens::fuente(11.5, 700);
    return f;
}

QSizeF tamanoPildora()
{
    const QFontMetricsF m(fuentePildora());
    // Left padding 12, icon 16, gap 6, text and right padding 12. pintarPildora places the icon
    // and the text with the same numbers, so they have to change together.
    return {12 + 16 + 6 + m.horizontalAdvance(textoPildora) + 12, std::max(16.0, m.height()) + 14};
}

} // namespace IndicadorAnclajeMenuInterno

IndicadorAnclajeMenu::IndicadorAnclajeMenu(QWidget* padre)
    : QWidget(padre), _flujo(new Animacion(3400ms, this)), _ping(new Animacion(600ms, this)),
      _visible(new Animacion(160ms, this)), _pildora(new Animacion(320ms, this))
{
    setObjectName(u"indicadorAnclaje"_s);
    // Mouse events go through to the widgets below, so the indicator does not get in the way of
    // the drag.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFixedSize(F::ancho + IndicadorAnclajeMenuInterno::holguraPildora, F::altoMinimo);
    // Progress stays linear because valorPildora applies its own elastic curve, and a second
    // easing would distort it.
    for (Animacion* a : {_flujo, _ping, _visible, _pildora})
        a->setCurva(Curva::lineal());
    // El flujo corre desde que existe; solo se vuelve a pintar mientras hay algo que ver.
    connect(_flujo, &Animacion::cambiado, this, [this] {
        if (_proximidad > 0)
            update();
    });
    // These repaint regardless of the proximity, since the fade-out and the closing of the pill go
    // on after it has dropped to 0.
    for (Animacion* a : {_ping, _visible, _pildora})
        connect(a, &Animacion::cambiado, this, qOverload<>(&QWidget::update));
    _flujo->repetir(false);
}

IndicadorAnclajeMenu::~IndicadorAnclajeMenu() = default;

double IndicadorAnclajeMenu::valorPildora() const
{
    return _pildoraDesde + (_pildoraHacia - _pildoraDesde) * F::salidaElastica(_pildora->valor());
}

std::optional<double> IndicadorAnclajeMenu::valorPing() const
{
    const double v = _ping->valor();
    // 0 and 1 are the resting ends of the animation, so there is a flash only strictly between
    // them.
    if (v > 0 && v < 1)
        return v;
    return std::nullopt;
}

void IndicadorAnclajeMenu::animarPildora(double hacia)
{
    // Has to be read before the target changes and the animation restarts. A pill caught at 0.4
    // while closing then opens from 0.4 instead of jumping.
    _pildoraDesde = valorPildora();
    _pildoraHacia = hacia;
    _pildora->adelante(0.0);
}

void IndicadorAnclajeMenu::fijar(double proximidad, bool listo, double altoDisponible)
{
    const int alto = F::altoIndicador(altoDisponible);
    if (height() != alto)
        setFixedHeight(alto);
    // Only crossing zero starts the fade, so repeated calls with a positive proximity do not
    // restart it.
    const bool antes = _proximidad > 0;
    _proximidad = proximidad;
    if (_proximidad > 0 && !antes)
        _visible->adelante();
    else if (_proximidad <= 0 && antes)
        _visible->atras();
    // The ping and the pill react to the change of state, not to the state itself. Calling again
    // with the same value leaves the running animation alone.
    if (listo && !_listo) {
        _ping->adelante(0.0);
        animarPildora(1);
    } else if (!listo && _listo) {
        animarPildora(0);
    }
    _listo = listo;
    update();
}

void IndicadorAnclajeMenu::paintEvent(QPaintEvent*)
{
    const double opacidad = _visible->valor();
    if (opacidad <= 0)
        return;
    // Generated at the first visible paint and then kept, so each particle holds its lane from
    // frame to frame.
    if (_particulas.empty())
        _particulas = F::generarParticulasFlujo();
    QPainter p(this);
    p.setOpacity(opacidad);
    const QColor color = F::colorDe(_proximidad);
    // Once the proximity is 0 the flow disappears at once, and only the pill remains to be faded
    // out.
    if (_proximidad > 0)
        _pintor.pintar(p, QSize(F::ancho, height()), {_flujo->valor(), _proximidad, color, valorPing()},
                       _particulas);
    const double v = valorPildora();
    // While closing, the elastic curve goes below zero: at t = 0.2 the value is 1 - 1.25 = -0.25.
    // The pill is skipped in those frames.
    if (v > 0)
        pintarPildora(p, color, v);
}

QRectF IndicadorAnclajeMenu::cajaPildora() const
{
    using namespace IndicadorAnclajeMenuInterno;
    const QSizeF tamano = tamanoPildora();
    // If the widget sticks out to the left of its parent, the pill moves right by the hidden part.
    // With x = -20 it starts at 34, which is still 14 px inside the parent.
    const double oculto = std::max(0, -x());
    return QRectF(oculto + 14, height() - 14 - tamano.height(), tamano.width(), tamano.height());
}

void IndicadorAnclajeMenu::pintarPildora(QPainter& p, const QColor& color, double v)
{
    using namespace IndicadorAnclajeMenuInterno;
    const QSizeF tamano = tamanoPildora();
    const double dpr = devicePixelRatioF();
    // Las dos sombras (negra abajo y del color alrededor), desenfocadas una vez por tamaño.
    constexpr double margen = 40;
    if (_sombraPildora.isNull() || _tamanoSombra != tamano.toSize()) {
        _tamanoSombra = tamano.toSize();
        // The 40 px margin is wider than three deviations of the blur (25.5 px), so the shadow is
        // not cut at the image border.
        QImage forma((tamano + QSizeF(2 * margen, 2 * margen)).toSize() * dpr,
                     QImage::Format_ARGB32_Premultiplied);
        forma.fill(Qt::transparent);
        {
            QPainter f(&forma);
            f.setRenderHint(QPainter::Antialiasing);
            f.scale(dpr, dpr);
            f.setPen(Qt::NoPen);
            f.setBrush(QColor::fromRgba(TokensGraficaModbus::blanco));
            f.drawRoundedRect(QRectF(QPointF(margen, margen), tamano), tamano.height() / 2,
                              tamano.height() / 2);
        }
        _sombraPildora = Desenfoque::aplicar(forma, 8.5 * dpr);
        _sombraPildora.setDevicePixelRatio(dpr);
    }
    const QRectF caja = cajaPildora();
    p.save();
    // The opacity is limited to 1 but the scale below is not: v = 1.25 gives a scale of 1.1125,
    // which is the visible bounce when the pill opens.
    p.setOpacity(p.opacity() * std::clamp(v, 0.0, 1.0));
    p.translate(caja.bottomLeft());
    p.scale(0.55 + 0.45 * v, 0.55 + 0.45 * v);
    // Together with the first translation this keeps the bottom left corner fixed, so the pill
    // grows upwards and to the right.
    p.translate(-caja.bottomLeft());
    p.setRenderHint(QPainter::Antialiasing);
    // Sombras: la máscara desenfocada teñida, una negra al 14 % bajada 5 px y otra del color al 28 %.
    const auto tenida = [this](const QColor& c) {
        // Works on a copy, because the stored white mask is tinted again with other colours in
        // later paints.
        QImage img = _sombraPildora.copy();
        QPainter t(&img);
        t.setCompositionMode(QPainter::CompositionMode_SourceIn);
        t.fillRect(img.rect(), c);
        return img;
    };
    QColor negra = QColor::fromRgba(TokensGraficaModbus::negro);
    negra.setAlphaF(0.14f);
    QColor propia = color;
    propia.setAlphaF(0.28f);
    p.drawImage(caja.topLeft() + QPointF(-margen, -margen + 5), tenida(negra));
    p.drawImage(caja.topLeft() - QPointF(margen, margen), tenida(propia));
    QColor borde = color;
    borde.setAlphaF(0.35f);
    p.setPen(QPen(borde, 1.2));
    p.setBrush(QColor::fromRgba(TokensGraficaModbus::blanco));
    p.drawRoundedRect(caja, caja.height() / 2, caja.height() / 2);
    TokensGraficaModbus::chincheta.pintar(p, QRectF(caja.left() + 12, caja.center().y() - 8, 16, 16), 16,
                                          color);
    p.setFont(fuentePildora());
    p.setPen(color);
    // The text starts after the padding, icon and gap counted in tamanoPildora. The rectangle is
    // wider than the space left, so rounding cannot clip the last letter.
    p.drawText(QRectF(caja.left() + 12 + 16 + 6, caja.top(), caja.width(), caja.height()),
               Qt::AlignLeft | Qt::AlignVCenter, textoPildora);
    p.restore();
}
