/*
 * Maps linear progress to a cubic that first dips backwards.
 */
#include "CurvaSalida.h"

#include "Plataforma/Toolkit/Animacion.h"

#include <QtGlobal>

CurvaSalida::CurvaSalida(double rebote) : _rebote(qBound(0.0, rebote, 1.0)) {}

double CurvaSalida::transformar(double t) const
{
    if (t <= 0)
        return 0;
    if (t >= 1)
        return 1;
    if (_rebote <= 0)
        return Curva::entradaCubica()(t);
    // Bounce 0.5 gives k = 2.5, negative until t ≈ 0.71.
    const double k = 2.6 * _rebote + 1.2;
    return t * t * ((1 + k) * t - k);
}
