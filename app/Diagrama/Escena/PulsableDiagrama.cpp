/*
 * Works as a function of the time passed in: each change stores the scale of that instant as the
 * new start, so no timer is needed between calls.
 */
#include "PulsableDiagrama.h"

#include "Plataforma/Toolkit/Curva.h"

double PulsableDiagrama::escalaObjetivo() const
{
    if (_pulsado)
        return escalaPulsado;
    return _encima && _crecerEncima ? escalaEncima : 1.0;
}

double PulsableDiagrama::escalaEn(qint64 ahoraMs) const
{
    const qint64 pasado = ahoraMs - _inicioMs;
    if (pasado < 0 || pasado >= duracionMs)
        return escalaObjetivo();
    const double t = Curva::salidaCubica()(static_cast<double>(pasado) / duracionMs);
    return _desde + (escalaObjetivo() - _desde) * t;
}

void PulsableDiagrama::cambiar(bool pulsado, bool encima, qint64 ahoraMs)
{
    if (pulsado == _pulsado && encima == _encima)
        return;
    // Measured before the flags change, because escalaEn aims at the target of the current flags.
    const double antes = escalaEn(ahoraMs);
    _pulsado = pulsado;
    _encima = encima;
    if (escalaObjetivo() != antes) {
        _desde = antes;
        _inicioMs = ahoraMs;
    }
}
