/*
 * Evaluates an SVG link rule by passing the value to its condition.
 */
#include "ReglaVinculoSvg.h"

bool ReglaVinculoSvg::cumple(double x) const
{
    return _condicion.cumple(x);
}
