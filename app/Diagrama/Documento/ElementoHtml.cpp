/*
 * Makes a changed copy of an HTML page element, leaving the original untouched.
 */
#include "ElementoHtml.h"

#include "AplicarCambio.h"

std::shared_ptr<const ElementoHtml> ElementoHtml::copyWith(const Cambios& c) const
{
    auto r = std::make_shared<ElementoHtml>(*this);
    r->_comun = aplicar(_comun, c.comunes);
    // The id is optional in the element, but Cambios has no flag to remove it, hence the fixed
    // false.
    aplicarCambio(r->_htmlId, c.htmlId, false);
    aplicarCambio(r->_ruta, c.ruta);
    aplicarCambio(r->_nombre, c.nombre);
    aplicarCambio(r->_interactivo, c.interactivo);
    aplicarCambio(r->_zoom, c.zoom);
    aplicarCambio(r->_transparente, c.transparente);
    aplicarCambio(r->_datos, c.datos);
    aplicarCambio(r->_permitirEscritura, c.permitirEscritura);
    return r;
}
