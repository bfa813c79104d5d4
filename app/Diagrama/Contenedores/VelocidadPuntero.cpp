/*
 * Fits a straight line to recent timed pointer positions to get a release velocity. Samples must
 * arrive in time order, since trimming and the stillness test read the two ends of the queue.
 */
#include "VelocidadPuntero.h"

#include <cmath>

void VelocidadPuntero::anadir(qint64 ms, QPointF punto)
{
    _muestras.push_back({ms, punto});
    while (_muestras.size() > 20 || (!_muestras.empty() && ms - _muestras.front().ms > ventanaMs))
        _muestras.pop_front();
}

QPointF VelocidadPuntero::velocidad(qint64 ms) const
{
    if (_muestras.size() < 2 || ms - _muestras.back().ms > quietoMs)
        return {};
    // Pendiente de mínimos cuadrados de cada eje frente al tiempo (en segundos).
    const double t0 = static_cast<double>(_muestras.back().ms);
    // Times are taken relative to the newest sample, so the squared terms stay small and keep
    // their precision.
    double st = 0, sx = 0, sy = 0, stt = 0, stx = 0, sty = 0;
    const auto n = static_cast<double>(_muestras.size());
    for (const Muestra& m : _muestras) {
        const double t = (static_cast<double>(m.ms) - t0) / 1000.0;
        st += t;
        sx += m.punto.x();
        sy += m.punto.y();
        stt += t * t;
        stx += t * m.punto.x();
        sty += t * m.punto.y();
    }
    const double den = n * stt - st * st;
    // Samples that all share one timestamp give a zero denominator, hence no slope.
    if (std::abs(den) < 1e-12)
        return {};
    QPointF v((n * stx - st * sx) / den, (n * sty - st * sy) / den);
    const double modulo = std::hypot(v.x(), v.y());
    if (modulo < minima)
        return {};
    if (modulo > maxima)
        v *= maxima / modulo;
    return v;
}
