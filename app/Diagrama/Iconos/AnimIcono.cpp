/*
 * Computes what an icon animation adds to an icon's drawing state at a given phase, and blends two
 * animations' settings. aplicar adds to the rotation, offsets and advance and multiplies the
 * scales and opacity already in the effect, so several animations can be stacked on one. The phase
 * f runs over one cycle from 0 to 1 and w weighs the effect, though not every type uses it.
 */
#include "AnimIcono.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace AnimIconoInterno {

// Indexed by the numeric value of the type, so the order here must follow the enum.
constexpr std::array<const char16_t*, 12> nombres = {u"girar",     u"oscilar", u"mover",        u"latir",
                                                     u"parpadear", u"onda",    u"vibrar",       u"fluir",
                                                     u"deslizar",  u"estirar", u"girarPausado", u"golpe"};

// Cúbica de entrada y salida: 4q³ hasta la mitad, luego 1 − (2 − 2q)³ / 2.
double cubicaEntradaSalida(double q)
{
    return q < 0.5 ? 4 * q * q * q : 1 - std::pow(2 - 2 * q, 3) / 2;
}

double lerp(double a, double b, double t)
{
    return a + (b - a) * t;
}

} // namespace AnimIconoInterno

QString AnimIcono::nombreTipo(TipoAnimIcono tipo)
{
    return QString::fromUtf16(AnimIconoInterno::nombres[static_cast<std::size_t>(tipo)]);
}

// girar, fluir and deslizar ignore w, and onda applies it only to the opacity; the others fade out
// to no effect as w reaches 0.
void AnimIcono::aplicar(EfectoIcono& e, double f, double w) const
{
    constexpr double pi = std::numbers::pi;
    const double b = 2 * pi * f;
    // De 0 en f = 0 a 1 en f = 0.5 y de vuelta.
    const double u = 0.5 - 0.5 * std::cos(b);
    switch (tipo) {
    case TipoAnimIcono::girar:
        e.giro += 360 * cantidad * f;
        break;
    case TipoAnimIcono::oscilar:
        e.giro += w * cantidad * std::sin(b);
        break;
    case TipoAnimIcono::mover:
        e.dx += w * dx * u;
        e.dy += w * dy * u;
        break;
    case TipoAnimIcono::latir: {
        const double s = 1 + w * cantidad * u;
        e.sx *= s;
        e.sy *= s;
        break;
    }
    case TipoAnimIcono::parpadear:
        // With w = 1 the opacity factor falls to cantidad at mid-cycle: 0.3 gives 1 − 0.7 = 0.3.
        e.opacidad *= 1 - w * (1 - cantidad) * u;
        break;
    case TipoAnimIcono::onda: {
        const double s = 1 + cantidad * f;
        e.sx *= s;
        e.sy *= s;
        // With w = 1 the icon is fully transparent at f = 1, which hides the jump back to its
        // initial scale.
        e.opacidad *= (1 - w) + w * std::pow(1 - f, 1.6);
        break;
    }
    case TipoAnimIcono::vibrar:
        // Whole multiples of the cycle make the shake end where it began, and the factors add up
        // to 1, so neither offset exceeds w times cantidad.
        e.dx += w * cantidad * (0.7 * std::sin(3 * b) + 0.3 * std::sin(7 * b));
        e.dy += w * cantidad * (0.6 * std::cos(5 * b) + 0.4 * std::sin(2 * b));
        break;
    case TipoAnimIcono::fluir:
        e.avance -= cantidad * f;
        break;
    case TipoAnimIcono::deslizar:
        e.dx += dx * f;
        e.dy += dy * f;
        if (desvanecer)
            e.opacidad *= std::sin(pi * f);
        break;
    case TipoAnimIcono::estirar:
        e.sy *= 1 + w * cantidad * u;
        break;
    case TipoAnimIcono::girarPausado: {
        const double activa = 1 - pausa;
        // The turn is squeezed into the part before the pause. With a pause of 0.25, f = 0.375
        // gives q = 0.5, half the turn, and from f = 0.75 it holds still. A pause of 1 would
        // divide by zero, hence the check.
        const double q = activa > 0 ? std::clamp(f / activa, 0.0, 1.0) : 1.0;
        e.giro += w * 360 * cantidad * AnimIconoInterno::cubicaEntradaSalida(q);
        break;
    }
    case TipoAnimIcono::golpe:
        // The pulse takes the first fifth of the cycle, peaks at f = 0.1 and is back to scale 1 at
        // 0.2, so the rest continues without a jump.
        if (f < 0.2) {
            const double s = 1 + cantidad * w * std::sin(pi * f / 0.2);
            e.sx *= s;
            e.sy *= s;
        }
        break;
    }
}

AnimIcono AnimIcono::mezcla(const AnimIcono& a, const AnimIcono& b, double t)
{
    using AnimIconoInterno::lerp;
    AnimIcono m;
    // The type cannot be interpolated and is b's from t = 0, while the fade flag changes over at
    // the midpoint.
    m.tipo = b.tipo;
    m.periodo = lerp(a.periodo, b.periodo, t);
    m.retraso = lerp(a.retraso, b.retraso, t);
    m.pivote = QPointF(lerp(a.pivote.x(), b.pivote.x(), t), lerp(a.pivote.y(), b.pivote.y(), t));
    m.cantidad = lerp(a.cantidad, b.cantidad, t);
    m.dx = lerp(a.dx, b.dx, t);
    m.dy = lerp(a.dy, b.dy, t);
    m.pausa = lerp(a.pausa, b.pausa, t);
    m.desvanecer = t >= 0.5 ? b.desvanecer : a.desvanecer;
    return m;
}
