/*
 * Maps linear progress to a damped cosine, clamping the bounce and falling back to a cubic curve
 * without one.
 */
#include "CurvaEntrada.h"

#include "Plataforma/Toolkit/Animacion.h"

#include <QtGlobal>

#include <cmath>
#include <numbers>

CurvaEntrada::CurvaEntrada(double rebote) : _rebote(qBound(0.0, rebote, 1.0)) {}

double CurvaEntrada::transformar(double t) const
{
    if (t <= 0)
        return 0;
    // At bounce 0.5 the formula ends near 0.998, not exactly 1.
    if (t >= 1)
        return 1;
    if (_rebote <= 0)
        return Curva::salidaCubica()(t);
    const double decaimiento = 7.5 - 4 * _rebote;
    const double frecuencia = (2.2 * _rebote + 1.2) * std::numbers::pi;
    return 1 - std::exp(-decaimiento * t) * std::cos(frecuencia * t);
}
