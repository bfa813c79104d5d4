/*
 * Draws a ring container with its centre text and turns it by writing one shared angle in
 * EstadoContenedores, so other views can follow it. A drag calls empezar, mover and soltar in that
 * order and changes the angle directly, while releasing or llevarArriba only leaves a speed or a
 * target behind. avanzar then runs tic on the frames that need it, where a target wins over
 * inertia and inertia over steady rotation. Angles are radians with y pointing down, so growing
 * values turn clockwise on screen.
 */
#include "ContenedorRedondo.h"

#include "Diagrama/Escena/ValoresElemento.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>
#include <numbers>

namespace ContenedorRedondoInterno {

constexpr double dosPi = 2 * std::numbers::pi;
constexpr QRgb colorTextoCentro = 0xFF303030;
constexpr double tamanoTextoCentro = 30;

// a módulo m en [0, m).
double modulo(double a, double m)
{
    // std::fmod keeps the sign of a, so a negative remainder is moved up by m: modulo(-1, 6) gives
    // 5.
    const double r = std::fmod(a, m);
    return r < 0 ? r + m : r;
}

} // namespace ContenedorRedondoInterno

ContenedorRedondo::ContenedorRedondo(std::shared_ptr<const ElementoContenedor> contenedor,
                                     EstadoContenedores* estado, bool vivo, bool mediosEstaticos,
                                     qint64 ahoraMs)
    : FondoContenedor(std::move(contenedor), mediosEstaticos, ahoraMs), _estado(estado),
      _seMueve(vivo && _contenedor->movimiento() != MovimientoContenedor::fijo),
      _relojPermitido(!mediosEstaticos), _centro(_contenedor->areaHuecos().rect().center()),
      _inicioReloj(ahoraMs)
{
    using namespace ContenedorRedondoInterno;
    // _paso is the angle between neighbouring slots: 8 in the ring give π/4. It is 0 with no
    // slots, which turns encajar off.
    const int n = _contenedor->geometriaHoja(0).enAnillo;
    _paso = n > 0 ? dosPi / n : 0.0;
    if (_estado && _seMueve) {
        // The state keeps a raw pointer to this view until the destructor withdraws it. giro()
        // creates the angle here because mover and tic use giroSiHay and do nothing when it finds
        // none.
        _estado->registrar(_contenedor->id(), this);
        _estado->giro(_contenedor->id());
    }
}

ContenedorRedondo::~ContenedorRedondo()
{
    // quitar compares pointers, so a newer view registered under the same id survives the
    // destruction of this one.
    if (_estado)
        _estado->quitar(_contenedor->id(), this);
}

double ContenedorRedondo::angulo() const
{
    const EstadoContenedores::Giro* g = _estado ? _estado->giroSiHay(_contenedor->id()) : nullptr;
    return g ? g->valor() : 0.0;
}

double ContenedorRedondo::anguloDe(QPointF p) const
{
    return std::atan2(p.y() - _centro.y(), p.x() - _centro.x());
}

double ContenedorRedondo::velocidadAngular(QPointF v, QPointF p, QPointF centro)
{
    const QPointF r = p - centro;
    // The cross product r × v over r² gives rad/s: r = (100, 0) and v = (0, 200) give 20000 /
    // 10000 = 2. Within one pixel of the centre the quotient would shoot up, so 0 is returned.
    const double r2 = r.x() * r.x() + r.y() * r.y();
    if (r2 < 1)
        return 0;
    return (r.x() * v.y() - r.y() * v.x()) / r2;
}

double ContenedorRedondo::velocidadAngular(QPointF v, QPointF p) const
{
    return velocidadAngular(v, p, _centro);
}

void ContenedorRedondo::empezar(QPointF punto)
{
    _arrastrando = true;
    // Grabbing the ring drops the inertia and any pending target, which tic would otherwise resume
    // after the release.
    _velocidad = 0;
    _objetivo.reset();
    _anguloPrevio = anguloDe(punto);
}

void ContenedorRedondo::mover(QPointF punto)
{
    using namespace ContenedorRedondoInterno;
    EstadoContenedores::Giro* g = _estado ? _estado->giroSiHay(_contenedor->id()) : nullptr;
    if (!_arrastrando || !g)
        return;
    const double a = anguloDe(punto);
    double d = a - _anguloPrevio;
    // atan2 jumps at ±π. Going from 3.1 to −3.1 gives d = −6.2, corrected to about +0.08, so the
    // ring doesn't spin back a whole turn.
    if (d > std::numbers::pi)
        d -= dosPi;
    else if (d < -std::numbers::pi)
        d += dosPi;
    _anguloPrevio = a;
    g->setValor(g->valor() + d);
}

void ContenedorRedondo::soltar(double velocidad)
{
    _arrastrando = false;
    _velocidad = std::clamp(velocidad, -velocidadMaxima, velocidadMaxima);
    // A slow release snaps now; a faster one snaps from tic once friction has used up the speed.
    if (std::abs(_velocidad) <= velocidadMinima)
        encajar(angulo());
}

void ContenedorRedondo::encajar(double a)
{
    if (_contenedor->movimiento() != MovimientoContenedor::arrastrable || !_contenedor->encajar() ||
        _paso <= 0)
        return;
    // std::round redondea las mitades lejos del cero.
    _objetivo = std::round(a / _paso) * _paso;
}

void ContenedorRedondo::llevarArriba(double alfa)
{
    using namespace ContenedorRedondoInterno;
    const double g = angulo();
    // Finds d in (−π, π] so that alfa + g + d points up, which is −π/2. With alfa = 0 and g = 0
    // the remainder is 3π/2, reduced to −π/2: the short way round.
    double d = modulo(-std::numbers::pi / 2 - (alfa + g), dosPi);
    if (d > std::numbers::pi)
        d -= dosPi;
    _velocidad = 0;
    _objetivo = g + d;
}

bool ContenedorRedondo::pausado() const
{
    if (_ratonEncima)
        return true;
    if (_estado)
        return _estado->encima(_contenedor->id()).valor().has_value();
    return _arrastrando;
}

void ContenedorRedondo::fijarAngulo(double angulo)
{
    if (EstadoContenedores::Giro* g = _estado ? _estado->giroSiHay(_contenedor->id()) : nullptr)
        g->setValor(angulo);
}

void ContenedorRedondo::tic(qint64 t)
{
    using namespace ContenedorRedondoInterno;
    const double dt =
        _ultimoTic == 0 ? 0.0 : std::min(pasoMaximoS, static_cast<double>(t - _ultimoTic) / 1000.0);
    // Updated before the early return, so the time spent dragging isn't added to the first step
    // after the release.
    _ultimoTic = t;
    EstadoContenedores::Giro* giro = _estado ? _estado->giroSiHay(_contenedor->id()) : nullptr;
    if (!giro || _arrastrando || dt <= 0)
        return;
    const double g = giro->valor();
    double nuevo = g;
    if (_objetivo) {
        const double objetivo = *_objetivo;
        if (std::abs(objetivo - g) < tolerancia) {
            nuevo = objetivo;
            _objetivo.reset();
        } else {
            // The exponential makes the approach independent of the frame rate: a 16 ms step
            // closes about 13 % of the gap.
            nuevo = g + (1 - std::exp(-acercamiento * dt)) * (objetivo - g);
        }
    } else if (std::abs(_velocidad) > velocidadMinima) {
        nuevo = g + _velocidad * dt;
        _velocidad *= std::exp(-frenado * dt);
        if (_velocidad == 0 || std::abs(_velocidad) <= velocidadMinima)
            encajar(nuevo);
    } else if (_contenedor->movimiento() == MovimientoContenedor::rotativo) {
        if (!(_contenedor->pausarAlPasar() && pausado())) {
            const double sentido = _contenedor->giroHorario() ? 1.0 : -1.0;
            nuevo = g + sentido * _contenedor->velocidadGiro() * std::numbers::pi / 180.0 * dt;
        }
    }
    // Removing whole turns leaves the picture unchanged, but with a target pending it would send
    // the ring back through all the accumulated turns, hence the wait.
    if (!_objetivo && std::abs(nuevo) > limiteVueltas)
        nuevo = modulo(nuevo, dosPi);
    if (nuevo != g)
        giro->setValor(nuevo);
}

bool ContenedorRedondo::necesitaFotogramas() const
{
    if (!_seMueve || !_estado || !_relojPermitido)
        return false;
    if (_arrastrando || _objetivo || std::abs(_velocidad) > velocidadMinima)
        return true;
    return _contenedor->movimiento() == MovimientoContenedor::rotativo &&
           !(_contenedor->pausarAlPasar() && pausado());
}

void ContenedorRedondo::avanzar(qint64 ahoraMs)
{
    if (!necesitaFotogramas()) {
        _enReposo = true;
        return;
    }
    // Al volver del reposo el primer paso no cuenta el tiempo parado.
    if (_enReposo)
        _ultimoTic = 0;
    _enReposo = false;
    // El origen del reloj se corre un milisegundo: 0 es «sin paso previo».
    tic(ahoraMs - _inicioReloj + 1);
}

void ContenedorRedondo::alPasar(std::optional<QPointF> local)
{
    if (_seMueve)
        _ratonEncima = local.has_value();
}

std::optional<AnilloFondo> ContenedorRedondo::anillo() const
{
    const GeometriaAnillo g = _contenedor->geometriaHoja(0);
    const double interior = _contenedor->forma() == FormaContenedor::donut ? g.radioInterior : 0.0;
    return AnilloFondo{areaPropia(), g.radioExterior, interior};
}

void ContenedorRedondo::pintar(QPainter& p, const ContextoPintura& c)
{
    using namespace ContenedorRedondoInterno;
    FondoContenedor::pintar(p, c);
    const QString texto = _contenedor->textoCentro().trimmed();
    const GeometriaAnillo g = _contenedor->geometriaHoja(0);
    if (texto.isEmpty() || g.conCentro)
        return;
    const double r = _contenedor->forma() == FormaContenedor::donut ? g.radioInterior : g.radio - g.lado / 2;
    if (r <= 0)
        return;
    // Painting uses own coordinates; _centro is in screen coordinates and would displace the text.
    const QPointF centro = areaPropia().center();
    const QRectF caja(centro.x() - 0.75 * r, centro.y() - 0.5 * r, 1.5 * r, r);
    const EstiloTextoPintado e =
        estiloTextoDiagrama(EstiloTexto(tamanoTextoCentro, colorTextoCentro, true, false,
                                        AlineacionHorizontal::centro, AlineacionVertical::centro));
    const QSizeF necesario = QFontMetricsF(e.fuente).size(0, texto);
    // Text only shrinks: with r = 40 the box is 60 × 40, and text of 120 × 30 gets f = 0.5. The
    // 1e-6 floor avoids dividing by zero.
    const double f = std::min({1.0, caja.width() / std::max(1e-6, necesario.width()),
                               caja.height() / std::max(1e-6, necesario.height())});
    p.save();
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setFont(e.fuente);
    p.setPen(e.color);
    p.translate(centro);
    p.scale(f, f);
    p.drawText(QRectF(-necesario.width() / 2, -necesario.height() / 2, necesario.width(), necesario.height()),
               Qt::AlignCenter, texto);
    p.restore();
}
