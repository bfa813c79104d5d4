/*
 * Turns a finger drag into a sheet step: pulsar resets the counters, mover adds up the motion
 * along one axis and soltar decides.
 */
#include "DeslizarHojas.h"

#include <cmath>

void DeslizarHojas::pulsar(QPointF punto)
{
    _pulsado = true;
    _arrastrando = false;
    _ultimo = punto;
    _acumulado = 0;
    _distancia = 0;
}

bool DeslizarHojas::mover(QPointF punto)
{
    if (!_pulsado)
        return false;
    const QPointF d = punto - _ultimo;
    _ultimo = punto;
    const double eje = _vertical ? d.y() : d.x();
    if (!_arrastrando) {
        // The sum is signed, so moving back and forth cancels out. Two moves of 10 px pass the
        // slop of 18, and _distancia starts at 0, leaving those 20 px out.
        _acumulado += eje;
        if (std::abs(_acumulado) <= holgura)
            return false;
        // Empieza: la distancia cuenta desde aquí.
        _arrastrando = true;
        _distancia = 0;
        return true;
    }
    _distancia += eje;
    return true;
}

std::optional<int> DeslizarHojas::soltar(double extension, QPointF v)
{
    const bool arrastrando = _arrastrando;
    // cancelar clears just the two flags, so _distancia still holds the drag when it is read
    // below.
    cancelar();
    if (!arrastrando)
        return std::nullopt;
    return paso(_distancia, _vertical ? v.y() : v.x(), extension);
}

void DeslizarHojas::cancelar()
{
    _pulsado = false;
    _arrastrando = false;
}

std::optional<int> DeslizarHojas::paso(double distancia, double velocidad, double extension)
{
    const bool porVelocidad = std::abs(velocidad) > velocidadMinima;
    if (!(std::abs(distancia) > fraccionMinima * extension) && !porVelocidad)
        return std::nullopt;
    // Speed outranks distance: −200 px released at +400 px/s gives −1.
    const double signo = porVelocidad ? velocidad : distancia;
    return signo < 0 ? 1 : -1;
}
