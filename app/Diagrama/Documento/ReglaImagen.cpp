/*
 * Evaluates an image rule by passing the value to its condition.
 */
#include "ReglaImagen.h"

bool ReglaImagen::cumple(double x) const
{
    return _condicion.cumple(x);
}
