/*
 * Chooses the label to show for a live value and makes changed copies of its box. The copy takes
 * the changes first and settles the password last, because that depends on the action left in the
 * copy.
 */
#include "ElementoParametro.h"

#include "AplicarCambio.h"

QString ElementoParametro::etiquetaVisible() const
{
    // Trimming is only for the test: a label of two spaces falls back to the name, while " T1 " is
    // returned with its spaces. The first check keeps an empty optional from being read.
    if (_etiqueta && !_etiqueta->trimmed().isEmpty())
        return *_etiqueta;
    return _nombre;
}

std::shared_ptr<const ElementoParametro> ElementoParametro::copyWith(const Cambios& c) const
{
    auto r = std::make_shared<ElementoParametro>(*this);
    r->_comun = aplicar(_comun, c.comunes);
    aplicarCambio(r->_controlUuid, c.controlUuid);
    aplicarCambio(r->_parametroId, c.parametroId);
    aplicarCambio(r->_nombre, c.nombre);
    aplicarCambio(r->_equipo, c.equipo);
    aplicarCambio(r->_categoria, c.categoria);
    aplicarCambio(r->_etiqueta, c.etiqueta, c.quitarEtiqueta);
    aplicarCambio(r->_mostrarEtiqueta, c.mostrarEtiqueta);
    aplicarCambio(r->_mostrarUnidad, c.mostrarUnidad);
    aplicarCambio(r->_decimales, c.decimales, c.quitarDecimales);
    aplicarCambio(r->_permitirEscritura, c.permitirEscritura);
    aplicarCambio(r->_estiloTexto, c.estiloTexto);
    aplicarCambio(r->_vista, c.vista);
    aplicarCambio(r->_icono, c.icono, c.quitarIcono);
    aplicarCambio(r->_unidad, c.unidad);
    aplicarCambio(r->_tamanoEtiqueta, c.tamanoEtiqueta, c.quitarTamanoEtiqueta);
    aplicarCambio(r->_tamanoUnidad, c.tamanoUnidad, c.quitarTamanoUnidad);
    aplicarCambio(r->_tamanoIcono, c.tamanoIcono, c.quitarTamanoIcono);
    aplicarCambio(r->_calculadoId, c.calculadoId, c.quitarCalculado);
    aplicarCambio(r->_accion, c.accion, c.quitarAccion);
    // quitarAccion counts as removing the password too, so a caller need not set both flags.
    aplicarCambio(r->_contrasena, c.contrasena, c.quitarContrasena || c.quitarAccion);
    // Nunca una contraseña sin acción.
    if (!r->_accion)
        r->_contrasena.reset();
    return r;
}
