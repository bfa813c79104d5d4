/*
 * Tests a value against an image rule's operator and bounds.
 */
#include "ReglaImagen.h"

bool ReglaImagen::cumple(double x) const
{
    std::optional<double> segundo;
    if (_valor2)
        segundo = _valor2->valor();
    return cumpleCondicion(_operador, _valor.valor(), segundo, x);
}
