/*
 * Converts heading and pitch to a unit vector; both at 0 give (0, 0, -1).
 */
#include "EntradaRecorrido.h"

#include <cmath>

Vector3 EntradaRecorrido::direccion() const
{
    return {-std::sin(_rumbo) * std::cos(_cabeceo), std::sin(_cabeceo),
            -std::cos(_rumbo) * std::cos(_cabeceo)};
}
