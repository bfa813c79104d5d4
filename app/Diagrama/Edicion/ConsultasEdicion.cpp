/*
 * Answers questions about the selection and the visible sheet from the state alone, going through
 * the current screen when elements are needed.
 */
#include "Diagrama/Edicion/ConsultasEdicion.h"

#include "Diagrama/Documento/ElementoContenedor.h"

#include <algorithm>

namespace Edicion {

std::optional<QString> seleccionUnica(const EstadoEdicion& estado)
{
    if (estado.seleccion.size() == 1)
        return estado.seleccion.first();
    return std::nullopt;
}

PunteroElemento elementoSeleccionado(const EstadoEdicion& estado)
{
    const auto id = seleccionUnica(estado);
    if (!id)
        return nullptr;
    for (const PunteroElemento& e : estado.pantalla().elementos())
        if (e->id() == *id)
            return e;
    return nullptr;
}

QList<PunteroElemento> seleccionConContenido(const EstadoEdicion& estado)
{
    return conContenido(estado.pantalla(), estado.seleccionados());
}

std::pair<int, int> rangoHojaVisible(const EstadoEdicion& estado, const ElementoContenedor& c)
{
    const int ultima = static_cast<int>(c.hojas().size()) - 1;
    // The outer max keeps the clamp limits in order. The container must have at least one sheet,
    // since its entry is read below. With three sheets, a remembered 5 becomes 2 and a remembered
    // -1 becomes 0.
    const int s = std::clamp(estado.hoja(c.id()), 0, std::max(ultima, 0));
    const int primero = c.inicioHoja(s);
    return {primero, primero + c.hojas()[s].huecos()};
}

} // namespace Edicion
