/*
 * Makes a changed copy of a legend; the original stays as it was, so others holding it are not
 * affected.
 */
#include "ElementoLeyenda.h"

#include "AplicarCambio.h"

std::shared_ptr<const ElementoLeyenda> ElementoLeyenda::copyWith(const Cambios& c) const
{
    auto r = std::make_shared<ElementoLeyenda>(*this);
    r->_comun = aplicar(_comun, c.comunes);
    aplicarCambio(r->_titulo, c.titulo);
    aplicarCambio(r->_entradas, c.entradas);
    aplicarCambio(r->_columnas, c.columnas);
    aplicarCambio(r->_tamanoTexto, c.tamanoTexto);
    aplicarCambio(r->_colorTexto, c.colorTexto);
    return r;
}
