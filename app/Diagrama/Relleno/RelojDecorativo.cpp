/*
 * Turns project time into decorative seconds: revisar sets or clears the origin, and fotograma
 * publishes against it once enough time has passed.
 */
#include "RelojDecorativo.h"

void RelojDecorativo::revisar(bool seMueve, bool mediosEstaticos, qint64 ahoraMs)
{
    const bool debe = seMueve && !mediosEstaticos;
    if (debe && !_inicioMs) {
        _inicioMs = ahoraMs;
    } else if (!debe && _inicioMs) {
        // El tiempo se queda como estaba: el relleno se congela donde iba.
        _inicioMs.reset();
        // The next run counts from zero again; a leftover 5000 would block its frames for five
        // seconds.
        _ultimaMs = 0;
    }
}

bool RelojDecorativo::fotograma(qint64 ahoraMs)
{
    if (!_inicioMs)
        return false;
    const qint64 transcurrido = ahoraMs - *_inicioMs;
    if (transcurrido - _ultimaMs < intervaloMinimoMs)
        return false;
    _ultimaMs = transcurrido;
    const double t = static_cast<double>(transcurrido) / 1000.0;
    if (t == _tiempo)
        return false;
    _tiempo = t;
    return true;
}
