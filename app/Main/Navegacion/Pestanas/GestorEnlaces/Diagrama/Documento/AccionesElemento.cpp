/*
 * Reads and replaces the action of the element types that can carry one, and on top of that
 * translates links to the home screen between a portable marker and a real screen id. Elements are
 * never modified: a change gives a copy, and when there is nothing to change the same pointer
 * comes back.
 */
#include "AccionesElemento.h"

#include "Elemento3D.h"
#include "ElementoBoton.h"
#include "ElementoImagen.h"
#include "ElementoParametro.h"
#include "ElementoTarjeta.h"

std::optional<AccionBoton> accionDe(const ElementoDiagrama& e)
{
    // Each cast relies on `clase()` naming the element's real type; types not listed have no
    // action.
    switch (e.clase()) {
    case TipoElemento::boton:
        return static_cast<const ElementoBoton&>(e).accion();
    case TipoElemento::imagen:
        return static_cast<const ElementoImagen&>(e).accion();
    case TipoElemento::parametro:
        return static_cast<const ElementoParametro&>(e).accion();
    case TipoElemento::modelo3d:
        return static_cast<const Elemento3D&>(e).accion();
    case TipoElemento::tarjeta:
        return static_cast<const ElementoTarjeta&>(e).accion();
    default:
        return std::nullopt;
    }
}

PunteroElemento conAccion(const PunteroElemento& elemento, const AccionBoton& accion)
{
    // The pointer must not be null.
    const ElementoDiagrama& e = *elemento;
    switch (e.clase()) {
    case TipoElemento::boton:
        // A button takes the action unconditionally. The other types take it only if they already
        // have one, so this never makes a plain element clickable.
        return static_cast<const ElementoBoton&>(e).copyWith({.accion = accion});
    case TipoElemento::imagen:
        if (static_cast<const ElementoImagen&>(e).accion())
            return static_cast<const ElementoImagen&>(e).copyWith({.accion = accion});
        return elemento;
    case TipoElemento::parametro:
        if (static_cast<const ElementoParametro&>(e).accion())
            return static_cast<const ElementoParametro&>(e).copyWith({.accion = accion});
        return elemento;
    case TipoElemento::modelo3d:
        if (static_cast<const Elemento3D&>(e).accion())
            return static_cast<const Elemento3D&>(e).copyWith({.accion = accion});
        return elemento;
    case TipoElemento::tarjeta:
        if (static_cast<const ElementoTarjeta&>(e).accion())
            return static_cast<const ElementoTarjeta&>(e).copyWith({.accion = accion});
        return elemento;
    default:
        return elemento;
    }
}

PunteroElemento conDestinoResuelto(const PunteroElemento& elemento, const QString& inicioId)
{
    const auto accion = accionDe(*elemento);
    // Only a link to a screen whose target is the marker is touched. With `inicioId` "p1", a link
    // to `destinoInicio()` becomes a link to "p1".
    if (!accion || accion->tipo() != TipoAccionBoton::irAPantalla || accion->pantallaId() != destinoInicio())
        return elemento;
    return conAccion(elemento, AccionBoton(TipoAccionBoton::irAPantalla, inicioId));
}

PunteroElemento conDestinoPortable(const PunteroElemento& elemento, const QString& inicioId)
{
    const auto accion = accionDe(*elemento);
    // The inverse: a link to "p1" becomes the marker. A link set to that screen by its own id is
    // converted too, since the two can't be told apart here.
    if (!accion || accion->tipo() != TipoAccionBoton::irAPantalla || accion->pantallaId() != inicioId)
        return elemento;
    return conAccion(elemento, AccionBoton(TipoAccionBoton::irAPantalla, destinoInicio()));
}
