/*
 * Picks the image address for a live value from an ordered list of rules, and makes changed copies
 * in which rules, action and password stay consistent.
 */
#include "ElementoImagen.h"

#include "AplicarCambio.h"

const ReglaImagen* ElementoImagen::reglaPara(std::optional<double> valor) const
{
    if (!valor || !_reglaParametro)
        return nullptr;
    // The order of the list decides: if two rules hold for 80, the earlier one wins. The pointer
    // returned points into _reglas, so it must not outlive this element.
    for (const auto& regla : _reglas)
        if (regla.cumple(*valor))
            return &regla;
    return nullptr;
}

QString ElementoImagen::urlPara(std::optional<double> valor) const
{
    if (const auto* regla = reglaPara(valor))
        return regla->url();
    return _url;
}

std::shared_ptr<const ElementoImagen> ElementoImagen::copyWith(const Cambios& c) const
{
    auto r = std::make_shared<ElementoImagen>(*this);
    r->_comun = aplicar(_comun, c.comunes);
    aplicarCambio(r->_url, c.url);
    aplicarCambio(r->_ajuste, c.ajuste);
    // Removing the rules drops the parameter and the list together, and a list given in the same
    // call is ignored.
    aplicarCambio(r->_reglaParametro, c.reglaParametro, c.quitarReglas);
    if (c.quitarReglas)
        r->_reglas.clear();
    else
        aplicarCambio(r->_reglas, c.reglas);
    aplicarCambio(r->_vinculos, c.vinculos);
    aplicarCambio(r->_efectos, c.efectos);
    aplicarCambio(r->_accion, c.accion, c.quitarAccion);
    aplicarCambio(r->_contrasena, c.contrasena, c.quitarContrasena || c.quitarAccion);
    // Also covers a password given to an image that has no action.
    if (!r->_accion)
        r->_contrasena.reset();
    return r;
}
