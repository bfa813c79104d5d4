/*
 * Finds the camera view a 3D model starts from and builds changed copies of the element. An
 * element is not edited in place: copyWith clones it, applies the requested changes to the clone
 * and hands it back as const, so anyone holding the old pointer keeps the old state.
 */
#include "Elemento3D.h"

#include "AplicarCambio.h"

// A stored id that matches none of the views is not an error; the search ends and the encuadre
// answers. With views "a" and "b" and "c" as initial id, the result is _encuadre. If an id is
// repeated, the first view in the list wins.
std::optional<VistaCamara> Elemento3D::vistaDeInicio() const
{
    if (_vistaInicial)
        for (const auto& v : _vistas)
            if (v.id() == *_vistaInicial)
                return v;
    return _encuadre;
}

std::shared_ptr<const Elemento3D> Elemento3D::copyWith(const Cambios& c) const
{
    auto r = std::make_shared<Elemento3D>(*this);
    r->_comun = aplicar(_comun, c.comunes);
    aplicarCambio(r->_url, c.url);
    aplicarCambio(r->_autoRotar, c.autoRotar);
    aplicarCambio(r->_interactivo, c.interactivo);
    aplicarCambio(r->_puntos, c.puntos);
    aplicarCambio(r->_colorPuntos, c.colorPuntos);
    aplicarCambio(r->_tamanoPuntos, c.tamanoPuntos);
    // The field is itself optional but Cambios has no flag to remove it, hence the fixed false.
    aplicarCambio(r->_tamanoIconos, c.tamanoIconos, false);
    aplicarCambio(r->_piezas, c.piezas);
    aplicarCambio(r->_vistas, c.vistas);
    aplicarCambio(r->_vistaInicial, c.vistaInicial, c.quitarVistaInicial);
    aplicarCambio(r->_encuadre, c.encuadre, c.quitarEncuadre);
    aplicarCambio(r->_mostrarVistas, c.mostrarVistas);
    aplicarCambio(r->_recorrible, c.recorrible);
    aplicarCambio(r->_entrada, c.entrada, c.quitarEntrada);
    aplicarCambio(r->_recorridoCompleto, c.recorridoCompleto);
    aplicarCambio(r->_paradas, c.paradas);
    aplicarCambio(r->_segundosParada, c.segundosParada);
    aplicarCambio(r->_minimapa, c.minimapa);
    aplicarCambio(r->_sombreado, c.sombreado);
    aplicarCambio(r->_accion, c.accion, c.quitarAccion);
    // Removing the action also removes the password, which has nothing to protect without it.
    aplicarCambio(r->_contrasena, c.contrasena, c.quitarContrasena || c.quitarAccion);
    // Must come after both changes above: a password given to an element that ends up with no
    // action is dropped, even when it arrives in the same call.
    if (!r->_accion)
        r->_contrasena.reset();
    return r;
}
