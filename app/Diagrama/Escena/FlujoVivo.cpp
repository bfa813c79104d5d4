/*
 * Advances the phase and direction of a flow from clock times given by the caller. actualizar sets
 * target, speed and whether it runs; avanzar, called once per frame, does the integration.
 */
#include "FlujoVivo.h"

#include <algorithm>
#include <cmath>

double FlujoVivo::objetivo(bool alReves, double factorVelocidad)
{
    const double base = alReves ? -1.0 : 1.0;
    // Two reversals cancel out: alReves with a negative factor gives 1.
    return factorVelocidad < 0 ? -base : base;
}

void FlujoVivo::actualizar(double objetivo, bool animado, double rapidez, qint64 ahoraMs)
{
    _objetivo = objetivo;
    _rapidez = rapidez;
    if (!_iniciado) {
        _sentido = objetivo;
        _iniciado = true;
    }
    (void)ahoraMs;
    // Repeated calls while running do not restart the counter.
    if (animado && !_corriendo) {
        // El contador arranca en el primer fotograma que llegue.
        _corriendo = true;
        _inicioMs.reset();
        _ultimoPasoMs = 0;
    } else if (!animado) {
        _corriendo = false;
        _inicioMs.reset();
    }
    if (!_corriendo)
        _sentido = objetivo;
}

bool FlujoVivo::avanzar(qint64 ahoraMs)
{
    if (!_corriendo)
        return false;
    if (!_inicioMs) {
        _inicioMs = ahoraMs;
        return false;
    }
    const qint64 transcurrido = ahoraMs - *_inicioMs;
    const qint64 d = transcurrido - _ultimoPasoMs;
    // A rejected frame leaves _ultimoPasoMs as it was, so its time is not lost: with frames every
    // 8 ms, the second one applies 16.
    if (d < pasoMinimoMs)
        return false;
    const double dt = std::clamp(static_cast<double>(d) / 1000.0, 0.0, pasoMaximoS);
    // Takes the full elapsed time even if dt was cut, so the excess of a long stall is dropped,
    // not caught up later.
    _ultimoPasoMs = transcurrido;
    if (_sentido != _objetivo) {
        const double paso = giroPorSegundo * dt;
        // min and max stop the turn exactly at the target.
        _sentido = _objetivo > _sentido ? std::min(_objetivo, _sentido + paso)
                                        : std::max(_objetivo, _sentido - paso);
    }
    _fase += _rapidez * _sentido * dt;
    return true;
}
