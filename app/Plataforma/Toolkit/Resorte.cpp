/*
 * Solves a damped spring in closed form. The constructor picks one of three regimes from the sign
 * of c² − 4mk and fits the constants to the initial position and velocity; the queries then
 * evaluate that solution at any time, without stepping or changing state.
 */
#include "Resorte.h"

#include <cmath>

double Resorte::razonAmortiguacion() const
{
    // For (1, 300, 24) this gives 24 / (2·√300) ≈ 0.69, so that spring oscillates.
    return amortiguacion / (2.0 * std::sqrt(masa * rigidez));
}

// Solución de m·x'' + c·x' + k·x = 0 con x = posición − destino.
SimulacionResorte::SimulacionResorte(Resorte resorte, double inicio, double destino, double velocidadInicial)
    : _destino(destino)
{
    const double m = resorte.masa, c = resorte.amortiguacion, k = resorte.rigidez;
    const double x0 = inicio - destino;
    const double v0 = velocidadInicial;
    const double discriminante = c * c - 4 * m * k;
    // The band around zero keeps nearly equal roots away from the other branches, which would
    // divide by a tiny `_r2 - _r1` or `_w`.
    if (std::abs(discriminante) < 1e-9) {
        _tipo = Tipo::Critico;
        _r = -c / (2 * m);
        _c1 = x0;
        _c2 = v0 - _r * x0;
    } else if (discriminante > 0) {
        _tipo = Tipo::Sobreamortiguado;
        _r1 = (-c - std::sqrt(discriminante)) / (2 * m);
        _r2 = (-c + std::sqrt(discriminante)) / (2 * m);
        // Follows from c1 + c2 = x0 and r1·c1 + r2·c2 = v0 at t = 0.
        _c2 = (v0 - _r1 * x0) / (_r2 - _r1);
        _c1 = x0 - _c2;
    } else {
        _tipo = Tipo::Subamortiguado;
        // With (1, 100, 10) from 0 to 1 at rest: `_w` ≈ 8.66, `_r` = −5, `_c1` = −1 and `_c2` ≈
        // −0.58.
        _w = std::sqrt(4 * m * k - c * c) / (2 * m);
        _r = -c / (2 * m);
        _c1 = x0;
        _c2 = (v0 - _r * x0) / _w;
    }
}

double SimulacionResorte::posicion(double t) const
{
    switch (_tipo) {
    case Tipo::Critico:
        return _destino + (_c1 + _c2 * t) * std::exp(_r * t);
    case Tipo::Sobreamortiguado:
        return _destino + _c1 * std::exp(_r1 * t) + _c2 * std::exp(_r2 * t);
    case Tipo::Subamortiguado:
        return _destino + std::exp(_r * t) * (_c1 * std::cos(_w * t) + _c2 * std::sin(_w * t));
    }
    return _destino;
}

double SimulacionResorte::velocidad(double t) const
{
    switch (_tipo) {
    case Tipo::Critico: {
        const double e = std::exp(_r * t);
        return _r * (_c1 + _c2 * t) * e + _c2 * e;
    }
    case Tipo::Sobreamortiguado:
        return _c1 * _r1 * std::exp(_r1 * t) + _c2 * _r2 * std::exp(_r2 * t);
    case Tipo::Subamortiguado: {
        const double e = std::exp(_r * t);
        return e * (_r * (_c1 * std::cos(_w * t) + _c2 * std::sin(_w * t)) +
                    _w * (_c2 * std::cos(_w * t) - _c1 * std::sin(_w * t)));
    }
    }
    return 0;
}

bool SimulacionResorte::asentado(double t) const
{
    // Both are needed: an oscillating spring crosses the destination at speed and stands still at
    // peaks away from it.
    return std::abs(posicion(t) - _destino) < toleranciaPosicion &&
           std::abs(velocidad(t)) < toleranciaVelocidad;
}
