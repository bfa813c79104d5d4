/*
 * Reads and replaces an element's action through its catalogue row, and swaps its destination
 * between the start marker and a real screen id.
 */
#include "AccionesElemento.h"

#include "CatalogoTipos.h"

std::optional<AccionBoton> accionDe(const ElementoDiagrama& e)
{
    const FilaTipo* fila = filaTipo(e.clase());
    return fila ? fila->accion(e) : std::nullopt;
}

PunteroElemento conAccion(const PunteroElemento& elemento, const AccionBoton& accion)
{
    const FilaTipo* fila = filaTipo(elemento->clase());
    return fila ? fila->conAccion(elemento, accion) : elemento;
}

PunteroElemento conDestinoResuelto(const PunteroElemento& elemento, const QString& inicioId)
{
    const auto accion = accionDe(*elemento);
    // A missing pantallaId differs from the marker, so an action without destination returns the
    // same element.
    if (!accion || accion->tipo() != TipoAccionBoton::irAPantalla || accion->pantallaId() != destinoInicio())
        return elemento;
    // Type and destination are all that is carried over; file and viewer mode return to their
    // defaults.
    return conAccion(elemento, AccionBoton(TipoAccionBoton::irAPantalla, inicioId));
}

PunteroElemento conDestinoPortable(const PunteroElemento& elemento, const QString& inicioId)
{
    const auto accion = accionDe(*elemento);
    if (!accion || accion->tipo() != TipoAccionBoton::irAPantalla || accion->pantallaId() != inicioId)
        return elemento;
    return conAccion(elemento, AccionBoton(TipoAccionBoton::irAPantalla, destinoInicio()));
}
