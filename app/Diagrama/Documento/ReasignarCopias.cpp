/*
 * Walks a batch of copied elements once and rewrites the ids they hold to other elements, using
 * the map of old to new ids.
 */
#include "ReasignarCopias.h"

#include "ElementoTuberia.h"

namespace ReasignarCopiasInterno {

// Gives nothing both for an end that was free and for one whose element was not copied; otherwise
// only the element id changes, and the relative point and port stay.
std::optional<AnclajeTuberia> reanclado(const std::optional<AnclajeTuberia>& anclaje,
                                        const QHash<QString, QString>& nuevos)
{
    if (!anclaje)
        return std::nullopt;
    const auto it = nuevos.constFind(anclaje->elemento());
    if (it == nuevos.constEnd())
        return std::nullopt;
    return AnclajeTuberia(*it, anclaje->fx(), anclaje->fy(), anclaje->aLo(), anclaje->puerto());
}

} // namespace ReasignarCopiasInterno

QList<PunteroElemento> reasignarCopias(const QList<PunteroElemento>& elementos,
                                       const QHash<QString, QString>& nuevos)
{
    using ReasignarCopiasInterno::reanclado;
    QList<PunteroElemento> r;
    r.reserve(elementos.size());
    for (const auto& e : elementos) {
        if (e->clase() == TipoElemento::tuberia) {
            // The cast relies on clase() having just identified a pipe.
            const auto& t = static_cast<const ElementoTuberia&>(*e);
            auto inicio = reanclado(t.inicio(), nuevos);
            auto fin = reanclado(t.fin(), nuevos);
            // With A mapped to A2 and B unmapped, a pipe from A to B starts at A2 and has
            // quitarFin set.
            const bool quitarInicio = !inicio;
            const bool quitarFin = !fin;
            r.append(t.copyWith({.inicio = std::move(inicio),
                                 .fin = std::move(fin),
                                 .quitarInicio = quitarInicio,
                                 .quitarFin = quitarFin}));
        } else if (e->enContenedor()) {
            const auto it = nuevos.constFind(*e->contenedor());
            r.append(it == nuevos.constEnd() ? e->enHueco(std::nullopt, std::nullopt)
                                             : e->enHueco(*it, e->hueco()));
        } else {
            // Nothing to redirect, so the same pointer goes into the result.
            r.append(e);
        }
    }
    return r;
}
