/*
 * Derives an edited copy of a diagnostic element, leaving the shared original untouched.
 */
#include "ElementoDiagnostico.h"

#include "AplicarCambio.h"

std::shared_ptr<const ElementoDiagnostico> ElementoDiagnostico::copyWith(const Cambios& c) const
{
    auto r = std::make_shared<ElementoDiagnostico>(*this);
    r->_comun = aplicar(_comun, c.comunes);
    aplicarCambio(r->_controlUuid, c.controlUuid, c.todosLosEquipos);
    aplicarCambio(r->_equipo, c.equipo);
    // Runs after the equipo change, so asking for every equipo wins over an equipo given in the
    // same call.
    if (c.todosLosEquipos)
        r->_equipo.clear();
    aplicarCambio(r->_titulo, c.titulo);
    aplicarCambio(r->_mostrarCorrecto, c.mostrarCorrecto);
    aplicarCambio(r->_estiloTexto, c.estiloTexto);
    return r;
}
