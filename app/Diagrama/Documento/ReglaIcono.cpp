/*
 * Evaluates an icon rule by passing the value to its condition.
 */
#include "ReglaIcono.h"

bool ReglaIcono::cumple(double x) const
{
    return _condicion.cumple(x);
}
