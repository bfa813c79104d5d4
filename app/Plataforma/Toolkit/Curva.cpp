/*
 * Evaluates easing curves stored as immutable nodes shared between copies. A plain curve is a
 * single node, linear or Bézier; invertida and intervalo build a node that points to an existing
 * one, so evaluating a composed curve recurses through base until it reaches a plain node.
 */
#include "Curva.h"

#include <algorithm>
#include <cmath>

// The kind decides which fields count: the four coordinates for Bezier, inicio and fin for
// Intervalo, and base for the two wrapping kinds, which keep the wrapped node alive through it.
struct Curva::Impl
{
    enum class Tipo
    {
        Lineal,
        Bezier,
        Invertida,
        Intervalo
    };
    Tipo tipo = Tipo::Lineal;
    double x1 = 0, y1 = 0, x2 = 1, y2 = 1;
    double inicio = 0, fin = 1;
    std::shared_ptr<const Impl> base;

    double evaluar(double t) const;
};

namespace CurvaInterno {

double bezier1d(double a, double b, double m)
{
    // Coordenada de una cúbica con extremos 0 y 1 y puntos de control a y b, en el parámetro m.
    return 3 * a * (1 - m) * (1 - m) * m + 3 * b * (1 - m) * m * m + m * m * m;
}

double resolverBezier(double x1, double y1, double x2, double y2, double t)
{
    // Bisección sobre el parámetro hasta que x(m) = t; la x es monótona porque x1, x2 ∈ [0, 1].
    double inicio = 0, fin = 1;
    // For t = 0.5 on suave, the first midpoint 0.5 gives x = 0.3125, too low, so the search moves
    // to the upper half. Sixty halvings exhaust the useful precision of a double, which bounds the
    // loop even if the tolerance on x is not met.
    for (int i = 0; i < 60; ++i) {
        const double medio = (inicio + fin) / 2;
        const double x = bezier1d(x1, x2, medio);
        if (std::abs(t - x) < 1e-7)
            return bezier1d(y1, y2, medio);
        if (x < t)
            inicio = medio;
        else
            fin = medio;
    }
    return bezier1d(y1, y2, (inicio + fin) / 2);
}

} // namespace CurvaInterno

double Curva::Impl::evaluar(double t) const
{
    switch (tipo) {
    case Tipo::Lineal:
        // Linear lets values outside 0 to 1 through, whereas Bezier pins them to its ends.
        return t;
    case Tipo::Bezier:
        if (t <= 0)
            return 0;
        if (t >= 1)
            return 1;
        return CurvaInterno::resolverBezier(x1, y1, x2, y2, t);
    case Tipo::Invertida:
        return 1.0 - (base ? base->evaluar(1.0 - t) : 1.0 - t);
    case Tipo::Intervalo: {
        // For an interval from 0.2 to 0.6, t = 0.3 becomes u = 0.25, the progress handed to the
        // inner curve.
        const double u = std::clamp((t - inicio) / (fin - inicio), 0.0, 1.0);
        if (u <= 0)
            return 0;
        if (u >= 1)
            return 1;
        return base ? base->evaluar(u) : u;
    }
    }
    return t;
}

Curva::Curva() : _impl(std::make_shared<Impl>()) {}

Curva::Curva(std::shared_ptr<const Impl> impl) : _impl(std::move(impl)) {}

double Curva::transformar(double t) const
{
    return _impl->evaluar(t);
}

Curva Curva::lineal()
{
    return Curva();
}
Curva Curva::suave()
{
    return bezier(0.25, 0.1, 0.25, 1.0);
}
Curva Curva::entrada()
{
    return bezier(0.42, 0.0, 1.0, 1.0);
}
Curva Curva::salida()
{
    return bezier(0.0, 0.0, 0.58, 1.0);
}
Curva Curva::entradaSalida()
{
    return bezier(0.42, 0.0, 0.58, 1.0);
}
Curva Curva::entradaCubica()
{
    return bezier(0.55, 0.055, 0.675, 0.19);
}
Curva Curva::salidaCubica()
{
    return bezier(0.215, 0.61, 0.355, 1.0);
}
Curva Curva::entradaSalidaCubica()
{
    return bezier(0.645, 0.045, 0.355, 1.0);
}
Curva Curva::entradaAtras()
{
    return bezier(0.6, -0.28, 0.735, 0.045);
}
Curva Curva::salidaAtras()
{
    return bezier(0.175, 0.885, 0.32, 1.275);
}
Curva Curva::rapidaSalidaLenta()
{
    return bezier(0.4, 0.0, 0.2, 1.0);
}

Curva Curva::bezier(double x1, double y1, double x2, double y2)
{
    auto impl = std::make_shared<Impl>();
    impl->tipo = Impl::Tipo::Bezier;
    // Only x is clamped, because the bisection needs it monotone; y stays free so that a curve can
    // overshoot.
    impl->x1 = std::clamp(x1, 0.0, 1.0);
    impl->y1 = y1;
    impl->x2 = std::clamp(x2, 0.0, 1.0);
    impl->y2 = y2;
    return Curva(std::move(impl));
}

Curva Curva::invertida() const
{
    auto impl = std::make_shared<Impl>();
    impl->tipo = Impl::Tipo::Invertida;
    impl->base = _impl;
    return Curva(std::move(impl));
}

Curva Curva::intervalo(double inicio, double fin, Curva curva)
{
    auto impl = std::make_shared<Impl>();
    impl->tipo = Impl::Tipo::Intervalo;
    impl->inicio = std::clamp(inicio, 0.0, 1.0);
    // The minimum width keeps evaluar from dividing by zero; equal limits, such as 0.5 and 0.5,
    // act as a step.
    impl->fin = std::max(impl->inicio + 1e-9, std::clamp(fin, 0.0, 1.0));
    impl->base = curva._impl;
    return Curva(std::move(impl));
}
