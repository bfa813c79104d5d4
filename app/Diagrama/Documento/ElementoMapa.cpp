/*
 * Makes a changed copy of a map. Centre and zoom are separate changes, so a call can move the map
 * and keep its zoom.
 */
#include "ElementoMapa.h"

#include "AplicarCambio.h"

std::shared_ptr<const ElementoMapa> ElementoMapa::copyWith(const Cambios& c) const
{
    auto r = std::make_shared<ElementoMapa>(*this);
    r->_comun = aplicar(_comun, c.comunes);
    aplicarCambio(r->_pines, c.pines);
    aplicarCambio(r->_lat, c.lat);
    aplicarCambio(r->_lng, c.lng);
    aplicarCambio(r->_zoom, c.zoom);
    aplicarCambio(r->_interactivo, c.interactivo);
    aplicarCambio(r->_mostrarEtiquetas, c.mostrarEtiquetas);
    aplicarCambio(r->_tamanoPines, c.tamanoPines);
    return r;
}
