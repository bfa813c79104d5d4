/*
 * Makes an edited copy of a text element: the clone starts equal to the source, then takes the
 * given changes.
 */
#include "ElementoTexto.h"

#include "AplicarCambio.h"

std::shared_ptr<const ElementoTexto> ElementoTexto::copyWith(const Cambios& c) const
{
    auto r = std::make_shared<ElementoTexto>(*this);
    r->_comun = aplicar(_comun, c.comunes);
    aplicarCambio(r->_texto, c.texto);
    aplicarCambio(r->_estiloTexto, c.estiloTexto);
    aplicarCambio(r->_valores, c.valores);
    return r;
}
