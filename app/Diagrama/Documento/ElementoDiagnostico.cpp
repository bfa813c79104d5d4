/*
 * Derives a changed copy of a diagnostic element, sending the common part through aplicar and the
 * scope through its own con.
 */
#include "ElementoDiagnostico.h"

#include "AplicarCambio.h"

std::shared_ptr<const ElementoDiagnostico> ElementoDiagnostico::copyWith(const Cambios& c) const
{
    // Starting from a full copy carries over whatever c leaves unset.
    auto r = std::make_shared<ElementoDiagnostico>(*this);
    r->_comun = aplicar(_comun, c.comunes);
    r->_ambito = _ambito.con(c.controlUuid, c.equipo, c.todosLosEquipos);
    aplicarCambio(r->_titulo, c.titulo);
    aplicarCambio(r->_mostrarCorrecto, c.mostrarCorrecto);
    aplicarCambio(r->_estiloTexto, c.estiloTexto);
    return r;
}
