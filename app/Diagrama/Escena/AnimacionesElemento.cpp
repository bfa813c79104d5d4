/*
 * Computes how a diagram element looks at a given instant: transformation, opacity, clipping,
 * shine and glow. For entrances and exits, AnimadorElemento notes start times when fijarFase
 * reports the phase, and aspecto turns the clock into progress, bends it with the entry or exit
 * curve and passes it to transformarAnimacion. For looping effects, AnimacionContinuaWidget turns
 * the clock into a phase from 0 up to 1, which efectoContinuo draws. The time comes in as ahoraMs
 * in milliseconds, and it must be the same clock in the calls that set the state and in those that
 * read it.
 */
#include "AnimacionesElemento.h"

#include "Diagrama/Documento/ColorDocumentoPorDefecto.h"

#include "Plataforma/Toolkit/Curva.h"

#include <QMatrix4x4>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace AnimacionesElementoInterno {

constexpr double pi = std::numbers::pi;
// Entrada de la proyección que lleva la profundidad a w en `voltear`.
constexpr double perspectiva = 0.0012;

// Alrededor de `pivote`: traslada, aplica y vuelve.
QTransform alrededor(QPointF pivote, const QTransform& t)
{
    // QTransform products apply from left to right: the pivot goes to the origin, t acts there,
    // and the pivot returns to its place.
    return QTransform::fromTranslate(-pivote.x(), -pivote.y()) * t *
           QTransform::fromTranslate(pivote.x(), pivote.y());
}

// Giro de `grados` alrededor del eje vertical que pasa por el pivote, con perspectiva: la matriz 4 × 4
// reducida al plano z = 0.
QTransform volteo(QPointF pivote, double grados)
{
    // QMatrix4x4 works the other way round: the last operation added acts first. A point is moved
    // to the pivot's origin, rotated, given perspective and moved back. At 30 degrees, a point 100
    // to the right of the pivot gets z = -50 and w = 1 - 0.06 = 0.94, so it lands at 86.6 / 0.94,
    // about 92.
    QMatrix4x4 m;
    m.translate(static_cast<float>(pivote.x()), static_cast<float>(pivote.y()));
    QMatrix4x4 proyeccion;
    proyeccion(3, 2) = static_cast<float>(perspectiva);
    m *= proyeccion;
    m.rotate(static_cast<float>(grados), 0, 1, 0);
    m.translate(static_cast<float>(-pivote.x()), static_cast<float>(-pivote.y()));
    // QTransform multiplies row vectors, so the elements go in transposed; row and column 2, those
    // of z, are left out.
    return {m(0, 0), m(1, 0), m(3, 0), m(0, 1), m(1, 1), m(3, 1), m(0, 3), m(1, 3), m(3, 3)};
}

double limite(double v)
{
    return std::clamp(v, 0.0, 1.0);
}

} // namespace AnimacionesElementoInterno

// With r > 0 it is a damped oscillation that passes 1 and comes back: r = 0.5 and t = 0.5 give
// about 1.057. The cut at t >= 1 makes it end at exactly 1, since the formula still leaves a small
// remainder there. Without bounce it is a plain cubic.
double curvaEntrada(double r, double t)
{
    if (t <= 0)
        return 0;
    if (t >= 1)
        return 1;
    if (r > 0)
        return 1 -
               std::exp(-(7.5 - 4 * r) * t) * std::cos((2.2 * r + 1.2) * AnimacionesElementoInterno::pi * t);
    static const Curva salida = Curva::salidaCubica();
    return salida(t);
}

double curvaSalida(double r, double t)
{
    if (t <= 0)
        return 0;
    if (t >= 1)
        return 1;
    if (r > 0) {
        const double k = 2.6 * r + 1.2;
        // Starts backwards: with r = 0.5, k is 2.5 and t = 0.5 gives 0.25 * (1.75 - 2.5) =
        // -0.1875. At t = 1 it is exactly 1.
        return t * t * ((1 + k) * t - k);
    }
    static const Curva entrada = Curva::entradaCubica();
    return entrada(t);
}

// t = 0 is the element gone and t = 1 the element in place. A bounce can take t above 1; d is then
// negative and the slides overshoot to the opposite side. With a bloque, distances and pivot are
// those of the whole block, so its elements move as one piece.
AspectoAnimacion transformarAnimacion(TipoAnimacion tipo, QSizeF tamano, double t,
                                      const std::optional<QRectF>& bloque)
{
    using namespace AnimacionesElementoInterno;
    const QSizeF s = bloque ? bloque->size() : tamano;
    const double dy = std::min(0.9 * s.height() + 40, 260.0);
    const double dx = std::min(0.6 * s.width() + 40, 320.0);
    // Full opacity arrives early, at t = 0.625, before the movement ends.
    const double o = limite(1.6 * t);
    const double d = 1 - t;
    const QPointF pivote = bloque ? bloque->center() : QRectF(QPointF(), tamano).center();
    AspectoAnimacion a;
    a.opacidad = o;
    a.tomaPuntero = t >= 0.5;
    switch (tipo) {
    case TipoAnimacion::fundido:
        a.opacidad = limite(t);
        break;
    case TipoAnimacion::arriba:
        a.transformacion = QTransform::fromTranslate(0, -dy * d);
        break;
    case TipoAnimacion::abajo:
        a.transformacion = QTransform::fromTranslate(0, dy * d);
        break;
    case TipoAnimacion::izquierda:
        a.transformacion = QTransform::fromTranslate(-dx * d, 0);
        break;
    case TipoAnimacion::derecha:
        a.transformacion = QTransform::fromTranslate(dx * d, 0);
        break;
    case TipoAnimacion::zoom: {
        // A negative scale would mirror the element, so it stops at 0.
        const double e = std::max(t, 0.0);
        a.transformacion = alrededor(pivote, QTransform::fromScale(e, e));
        break;
    }
    case TipoAnimacion::girar: {
        const double e = std::max(0.4 + 0.6 * t, 0.0);
        QTransform g;
        g.rotate(-108 * d);
        g.scale(e, e);
        a.transformacion = alrededor(pivote, g);
        break;
    }
    case TipoAnimacion::voltear:
        a.transformacion = volteo(pivote, 90 * d);
        break;
    case TipoAnimacion::revelar: {
        const QRectF marco = bloque ? *bloque : QRectF(QPointF(), tamano);
        const double h = tamano.height();
        a.opacidad = 1;
        // Only the width grows, from the left edge. The height runs from -h to 2h so that whatever
        // sticks out above or below the element is not cut.
        a.recorte = QRectF(marco.left(), -h, marco.width() * limite(t), 3 * h);
        break;
    }
    }
    return a;
}

// Null when the element is not in a slot or its container is not on this screen. The pointer
// returned belongs to the screen's element and must not outlive it.
const ElementoDiagrama* deSuContenedor(const ElementoDiagrama& elemento, const PantallaDiagrama& pantalla)
{
    if (!elemento.contenedor() || !elemento.hueco())
        return nullptr;
    for (const auto& e : pantalla.elementos())
        if (e->id() == *elemento.contenedor())
            return e.get();
    return nullptr;
}

AnimadorElemento::AnimadorElemento(std::optional<AnimacionElemento> entrada,
                                   std::optional<AnimacionElemento> salida, QSizeF tamano,
                                   std::optional<QRectF> bloque)
    : _entrada(std::move(entrada)), _salida(std::move(salida)), _tamano(tamano), _bloque(bloque)
{}

// Meant to be called repeatedly: the first phase received fixes the entrance and the first one
// that is leaving fixes the exit; later calls do not restart them. If movement is off at that
// moment, that animation is skipped for good.
void AnimadorElemento::fijarFase(const std::optional<FaseAnimaciones>& fase, qint64 ahoraMs, bool movimiento)
{
    if (!fase)
        return;
    if (!_iniciado) {
        _iniciado = true;
        // Both delays add up: at 1000 ms, with 200 from the phase and 100 of its own, the entrance
        // starts at 1300.
        if (_entrada && movimiento)
            _inicioEntrada = ahoraMs + fase->retrasoMs + _entrada->retrasoMs();
    }
    if (fase->saliendo && !_saliendo) {
        _saliendo = true;
        if (_salida && movimiento) {
            // Freezes an entrance that is cut short at the progress it had, so the exit starts
            // from there without a jump.
            if (_inicioEntrada)
                _finEntrada = ahoraMs;
            _inicioSalida = ahoraMs + _salida->retrasoMs();
        }
    }
}

double AnimadorElemento::progreso(qint64 ahoraMs, qint64 inicioMs, int duracionMs)
{
    // Without a duration it is a step from 0 to 1, which also avoids dividing by zero.
    if (duracionMs <= 0)
        return ahoraMs >= inicioMs ? 1 : 0;
    return std::clamp(static_cast<double>(ahoraMs - inicioMs) / duracionMs, 0.0, 1.0);
}

// Empty means that no animation was ever started. Before its start time an entrance gives t = 0,
// so the element stays hidden during the delay.
std::optional<AspectoAnimacion> AnimadorElemento::aspecto(qint64 ahoraMs) const
{
    if (!_inicioEntrada && !_inicioSalida)
        return std::nullopt;
    double t = 1;
    TipoAnimacion tipo = _entrada ? _entrada->tipo() : TipoAnimacion::fundido;
    if (_inicioEntrada) {
        const qint64 hasta = _finEntrada ? std::min(ahoraMs, *_finEntrada) : ahoraMs;
        t = curvaEntrada(_entrada->reboteEfectivo(),
                         progreso(hasta, *_inicioEntrada, duracionMs(_entrada->velocidad())));
    }
    if (_inicioSalida) {
        const double x = progreso(ahoraMs, *_inicioSalida, duracionMs(_salida->velocidad()));
        // The exit scales whatever the entrance reached: frozen at 0.8 and with the exit curve at
        // 0.5, t is 0.4. The type drawn becomes that of the exit, even during its delay.
        t = std::clamp(t, 0.0, 1.0) * (1 - curvaSalida(_salida->reboteEfectivo(), x));
        tipo = _salida->tipo();
    }
    return transformarAnimacion(tipo, _tamano, t, _bloque);
}

// Only the end is compared, so the waiting time before the start also counts as animated and keeps
// asking for frames. A started exit replaces the entrance.
bool AnimadorElemento::animado(qint64 ahoraMs) const
{
    if (_inicioSalida)
        return ahoraMs < *_inicioSalida + duracionMs(_salida->velocidad());
    if (_inicioEntrada)
        return ahoraMs < *_inicioEntrada + duracionMs(_entrada->velocidad());
    return false;
}

double AnimadorElemento::margen() const
{
    if (!tieneAnimaciones())
        return 0;
    const QSizeF s = _bloque ? _bloque->size() : _tamano;
    // These are the distances of transformarAnimacion and must change together with them. A 100 ×
    // 100 element gives max(130, 100) = 130 and a margin of 1.4 * 130 + 150 = 332.
    const double desplazamiento =
        std::max(std::min(0.9 * s.height() + 40, 260.0), std::min(0.6 * s.width() + 40, 320.0));
    // El rebote rebasa; zoom, giro y volteo crecen alrededor del pivote.
    return 1.4 * desplazamiento + 1.5 * std::max(s.width(), s.height());
}

// One cycle of the effect for p from 0 to 1. Except for the shine, the effects begin and end the
// cycle in the same pose, so repeating it shows no jump.
AspectoContinuo efectoContinuo(const AnimacionContinua& efecto, QSizeF tamano, double p, double radio)
{
    using namespace AnimacionesElementoInterno;
    const double i = limite(efecto.intensidad());
    const double m = std::min(tamano.width(), tamano.height());
    const double theta = 2 * pi * p;
    const QPointF centro(tamano.width() / 2, tamano.height() / 2);
    AspectoContinuo a;
    switch (efecto.tipo()) {
    case TipoAnimContinua::latir: {
        // Two beats and a rest: max drops the negative halves of the sine. At intensity 1 the
        // scale peaks at 1.15 for p = 0.0625 and at 1.105 for p = 0.3125, and stays at 1 from
        // 0.375 on.
        const double pulso = p < 0.25 ? 1.0 : p < 0.5 ? 0.7 : 0.0;
        const double v = std::max(std::sin(8 * pi * p), 0.0) * pulso;
        const double s = 1 + (0.03 + 0.12 * i) * v;
        a.transformacion = alrededor(centro, QTransform::fromScale(s, s));
        break;
    }
    case TipoAnimContinua::flotar:
        // The shorter side limits the swing: a 100 × 40 element at intensity 0.5 moves min(14, 10)
        // = 10.
        a.transformacion = QTransform::fromTranslate(0, -std::min(4 + 20 * i, 0.25 * m) * std::sin(theta));
        break;
    case TipoAnimContinua::balancear: {
        QTransform g;
        g.rotate((3 + 17 * i) * std::sin(theta));
        a.transformacion = alrededor(centro, g);
        break;
    }
    case TipoAnimContinua::girar: {
        QTransform g;
        g.rotate(360 * p);
        a.transformacion = alrededor(centro, g);
        break;
    }
    case TipoAnimContinua::temblar:
        // Shakes during the first 35% of the cycle and then rests. The amplitude is zero at both
        // ends of that stretch, so it starts and stops smoothly.
        if (p <= 0.35) {
            const double q = p / 0.35;
            const double amplitud = (1 + 7 * i) * std::sin(pi * q);
            a.transformacion = QTransform::fromTranslate(amplitud * std::sin(18 * pi * q),
                                                         0.4 * amplitud * std::sin(26 * pi * q));
        }
        break;
    case TipoAnimContinua::respirar:
        a.opacidad = 1 - (0.15 + 0.6 * i) * (0.5 - 0.5 * std::cos(theta));
        break;
    case TipoAnimContinua::brillo: {
        // The sweep takes 55% of the cycle, with the displacement going from -1.2 to 1.2; for the
        // rest it waits at 3.6.
        const double w = p < 0.55 ? p / 0.55 : 2.0;
        a.brilloDesplazamiento = (w - 0.5) * 2.4;
        a.brilloOpacidad = 0.25 + 0.5 * i;
        break;
    }
    case TipoAnimContinua::resplandor: {
        const double c = 0.5 - 0.5 * std::cos(theta);
        a.resplandor =
            AspectoContinuo::Resplandor{efecto.color().value_or(colorDocumentoPorDefecto),
                                        (0.2 + 0.6 * i) * c, (1 + 8 * i) * c, (14 + 40 * i) * c + 8, radio};
        break;
    }
    case TipoAnimContinua::rebotar: {
        const double h = std::min(6 + 26 * i, 0.4 * m);
        // In the air until p = 0.6, squashed until 0.72 and still afterwards. The squash pivots on
        // the bottom edge, so the element flattens against its base instead of towards its centre.
        const double arriba = p < 0.6 ? std::sin(pi * p / 0.6) : 0.0;
        const double aplastado = p >= 0.6 && p < 0.72 ? std::sin(pi * (p - 0.6) / 0.12) : 0.0;
        const QPointF pie(tamano.width() / 2, tamano.height());
        a.transformacion =
            alrededor(pie, QTransform::fromScale(1 + 0.08 * i * aplastado, 1 - 0.1 * i * aplastado)) *
            QTransform::fromTranslate(0, -h * arriba);
        break;
    }
    }
    return a;
}

void AnimacionContinuaWidget::fijar(const std::optional<AnimacionContinua>& efecto, bool quieto,
                                    qint64 ahoraMs)
{
    const bool otroPeriodo = !_efecto || !efecto || _efecto->periodoMs() != efecto->periodoMs();
    // The clock restarts only with a new period, a first effect or on leaving the still state.
    // Changing just the intensity or the colour keeps the phase, so the element does not jump.
    // This has to be decided before the fields are overwritten.
    if ((otroPeriodo && efecto) || (_quieto && !quieto))
        _inicioMs = ahoraMs;
    _efecto = efecto;
    _quieto = quieto;
}

double AnimacionContinuaWidget::fase(qint64 ahoraMs) const
{
    if (!_efecto)
        return 0;
    double valor = 0;
    const int periodo = _efecto->periodoMs();
    if (!_quieto && periodo > 0) {
        // A clock earlier than the start counts as 0, because the remainder of a negative number
        // would be negative.
        const qint64 pasado = std::max<qint64>(0, ahoraMs - _inicioMs);
        valor = static_cast<double>(pasado % periodo) / periodo;
    }
    const double f = valor + _efecto->desfase();
    // Keeps the fractional part, also for negative offsets. With a period of 2000, 5500 ms elapsed
    // and an offset of 0.5, 0.75 + 0.5 = 1.25 becomes 0.25. When still, the phase is just the
    // offset.
    return f - std::floor(f);
}

std::optional<AspectoContinuo> AnimacionContinuaWidget::aspecto(QSizeF tamano, double radio,
                                                                qint64 ahoraMs) const
{
    if (!_efecto)
        return std::nullopt;
    // Un lado sin medida cuenta 100.
    const QSizeF t(tamano.width() > 0 ? tamano.width() : 100, tamano.height() > 0 ? tamano.height() : 100);
    return efectoContinuo(*_efecto, t, fase(ahoraMs), radio);
}

double AnimacionContinuaWidget::margen(QSizeF tamano) const
{
    if (!_efecto)
        return 0;
    const double mayor = std::max(tamano.width(), tamano.height());
    switch (_efecto->tipo()) {
    case TipoAnimContinua::girar:
    case TipoAnimContinua::balancear:
        // Half the longer side covers a thin element turned upright: 200 × 20 sticks out 90 above
        // and below, within the 102 given here.
        return 0.5 * mayor + 2;
    case TipoAnimContinua::latir:
    case TipoAnimContinua::rebotar:
        // Covers both the growth of at most 7.5% per side when beating and the bounce, which rises
        // 32 at most.
        return 0.1 * mayor + 34;
    case TipoAnimContinua::flotar:
    case TipoAnimContinua::temblar:
        // Floating moves at most 24 and shaking at most 8, whatever the size.
        return 26;
    case TipoAnimContinua::resplandor:
        return 80;
    case TipoAnimContinua::respirar:
    case TipoAnimContinua::brillo:
        return 0;
    }
    return 0;
}
