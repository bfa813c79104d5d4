/*
 * Makes a copy of an icon element with another icon or shared fields.
 */
#include "ElementoIcono.h"

#include "AplicarCambio.h"

std::shared_ptr<const ElementoIcono> ElementoIcono::copyWith(const Cambios& c) const
{
    auto r = std::make_shared<ElementoIcono>(*this);
    r->_comun = aplicar(_comun, c.comunes);
    aplicarCambio(r->_icono, c.icono);
    return r;
}
