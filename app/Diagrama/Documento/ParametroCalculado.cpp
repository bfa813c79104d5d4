/*
 * Produces edited copies of a calculated value, starting from the original so that whatever the
 * change set leaves empty stays as it was.
 */
#include "ParametroCalculado.h"

#include "AplicarCambio.h"

ParametroCalculado ParametroCalculado::copyWith(const Cambios& c) const
{
    ParametroCalculado r = *this;
    aplicarCambio(r._id, c.id);
    aplicarCambio(r._nombre, c.nombre);
    aplicarCambio(r._expresion, c.expresion);
    aplicarCambio(r._entradas, c.entradas);
    aplicarCambio(r._unidad, c.unidad);
    aplicarCambio(r._decimales, c.decimales, c.quitarDecimales);
    return r;
}
