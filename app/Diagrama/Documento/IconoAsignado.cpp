#include "IconoAsignado.h"

#include "AplicarCambio.h"

IconoAsignado IconoAsignado::copyWith(const Cambios& c) const
{
    IconoAsignado r = *this;
    aplicarCambio(r._variante, c.variante, c.quitarVariante);
    aplicarCambio(r._fijo, c.fijo);
    aplicarCambio(r._fuente, c.fuente, c.quitarFuente);
    aplicarCambio(r._reglas, c.reglas);
    aplicarCambio(r._color, c.color, c.quitarColor);
    return r;
}
