/*
 * Builds changed copies of a button, leaving the original untouched; the icon, its size and the
 * password can also be removed through their own flags.
 */
#include "ElementoBoton.h"

#include "AplicarCambio.h"

std::shared_ptr<const ElementoBoton> ElementoBoton::copyWith(const Cambios& c) const
{
    auto r = std::make_shared<ElementoBoton>(*this);
    r->_comun = aplicar(_comun, c.comunes);
    aplicarCambio(r->_texto, c.texto);
    aplicarCambio(r->_accion, c.accion);
    aplicarCambio(r->_estiloTexto, c.estiloTexto);
    aplicarCambio(r->_icono, c.icono, c.quitarIcono);
    aplicarCambio(r->_mostrarTexto, c.mostrarTexto);
    aplicarCambio(r->_tamanoIcono, c.tamanoIcono, c.quitarTamanoIcono);
    aplicarCambio(r->_contrasena, c.contrasena, c.quitarContrasena);
    return r;
}
