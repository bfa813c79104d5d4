/*
 * Counts recording time in thirtieths of a second over the project's monotonic clock. Elapsed time
 * is what was accumulated before plus, while running, the distance from the last start, so
 * stopping and starting again continues the count.
 */
#include "RelojGrabacion.h"

#include "Plataforma/Toolkit/Reloj.h"

#include <algorithm>
#include <cmath>

RelojGrabacion::RelojGrabacion(Reloj* reloj) : _reloj(reloj ? reloj : &Reloj::actual()) {}

void RelojGrabacion::iniciar()
{
    // A second start must not move the origin, or the time already running would be lost.
    if (_enMarcha)
        return;
    _origenMs = _reloj->monotonoMs().count();
    _enMarcha = true;
}

void RelojGrabacion::detener()
{
    if (!_enMarcha)
        return;
    _acumuladoMs += _reloj->monotonoMs().count() - _origenMs;
    _enMarcha = false;
}

void RelojGrabacion::reiniciar()
{
    _enMarcha = false;
    _acumuladoMs = 0;
    _origenMs = 0;
}

RelojGrabacion::Us RelojGrabacion::transcurrido() const
{
    const qint64 ms = _acumuladoMs + (_enMarcha ? _reloj->monotonoMs().count() - _origenMs : 0);
    return std::chrono::duration_cast<Us>(std::chrono::milliseconds(ms));
}

qint64 RelojGrabacion::huecoActual() const
{
    return _enMarcha ? hueco(transcurrido()) : 0;
}

qint64 RelojGrabacion::horaDeHueco(qint64 c) const
{
    // El primer milisegundo entero dentro del hueco.
    const qint64 us = inicioHueco(c).count();
    // Slot 1 starts at 33,334 µs and rounds up to 34 ms; 33 ms would still fall in slot 0.
    const qint64 ms = (us + 999) / 1000;
    // Origin minus accumulated is where an uninterrupted count would have begun.
    return _origenMs - _acumuladoMs + ms;
}

qint64 RelojGrabacion::horaCuantizada(qint64 ahoraMs) const
{
    if (!_enMarcha)
        return ahoraMs;
    const qint64 desde = ahoraMs - _origenMs + _acumuladoMs;
    if (desde < 0)
        return ahoraMs;
    return horaDeHueco(hueco(std::chrono::duration_cast<Us>(std::chrono::milliseconds(desde))));
}

qint64 RelojGrabacion::hueco(Us t)
{
    return t.count() <= 0 ? 0 : t.count() * huecosPorSegundo / 1'000'000;
}

qint64 RelojGrabacion::huecosEn(Us t)
{
    // 34 ms covers 2 slots, and exactly one second covers 30.
    return t.count() <= 0 ? 0 : (t.count() * huecosPorSegundo + 999'999) / 1'000'000;
}

RelojGrabacion::Us RelojGrabacion::inicioHueco(qint64 c)
{
    // El menor t con floor(t · 30 / 10⁶) = c.
    return Us((c * 1'000'000 + huecosPorSegundo - 1) / huecosPorSegundo);
}

qint64 RelojGrabacion::bitrate(qint64 ancho, qint64 alto)
{
    // 1920 × 1080 gives 9,331,200; 640 × 360 gives 1,036,800 and is raised to the minimum.
    const auto bits = static_cast<qint64>(
        std::llround(static_cast<double>(ancho) * static_cast<double>(alto) * huecosPorSegundo * 0.15));
    return std::clamp<qint64>(bits, 2'000'000, 60'000'000);
}
