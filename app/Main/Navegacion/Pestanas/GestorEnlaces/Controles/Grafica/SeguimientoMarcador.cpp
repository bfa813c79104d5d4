/*
 * Moves a point towards its target by exponential decay and reports whether it moved, so a caller
 * can tell when it has come to rest.
 */
#include "SeguimientoMarcador.h"

#include <algorithm>
#include <cmath>

bool SeguimientoMarcador::avanzar(double segundos)
{
    if (!_objetivo)
        return false;
    if (!_actual) {
        _actual = _objetivo;
        return true;
    }
    if (*_actual == *_objetivo)
        return false;
    const double f = std::clamp(1.0 - std::exp(-24.0 * segundos), 0.0, 1.0);
    const QPointF nuevo = *_actual + (*_objetivo - *_actual) * f;
    const QPointF resto = *_objetivo - nuevo;
    // Compares squared distances: 0.25 is 0.5², which avoids a square root.
    _actual = QPointF::dotProduct(resto, resto) < 0.25 ? *_objetivo : nuevo;
    return true;
}

void SeguimientoMarcador::limpiar()
{
    _actual.reset();
    _objetivo.reset();
}
