/*
 * Derives edited points from a full copy; id and decimales are not among the changes, so they
 * carry over.
 */
#include "PuntoModelo3D.h"

#include "AplicarCambio.h"

PuntoModelo3D PuntoModelo3D::copyWith(const Cambios& c) const
{
    PuntoModelo3D r = *this;
    aplicarCambio(r._posicion, c.posicion);
    aplicarCambio(r._normal, c.normal);
    aplicarCambio(r._etiqueta, c.etiqueta);
    aplicarCambio(r._fuente, c.fuente, c.quitarFuente);
    aplicarCambio(r._icono, c.icono, c.quitarIcono);
    return r;
}
