/*
 * Walks the screens of a document looking for settings panels and gathers, per control id, the
 * parameter classes they ask for. A panel's categories become a set first, which is then merged
 * into the entry of each device it lists.
 */
#include "EquiposDeAjustes.h"

namespace EquiposDeAjustesInterno {

CategoriaParametro categoriaDe(CategoriaAjuste c)
{
    switch (c) {
    case CategoriaAjuste::configuracion:
        return CategoriaParametro::configuracion;
    case CategoriaAjuste::consigna:
        return CategoriaParametro::consigna;
    case CategoriaAjuste::comando:
        return CategoriaParametro::comando;
    }
    return CategoriaParametro::otra;
}

} // namespace EquiposDeAjustesInterno

CategoriasAjustes categoriasDeAjustes(const ElementoAjustes& elemento)
{
    CategoriasAjustes r;
    for (CategoriaAjuste c : elemento.categorias())
        r.insert(EquiposDeAjustesInterno::categoriaDe(c));
    return r;
}

QHash<QString, CategoriasAjustes> equiposDeAjustes(const Diagrama& diagrama)
{
    QHash<QString, CategoriasAjustes> r;
    for (const PantallaDiagrama& pantalla : diagrama.pantallas()) {
        for (const PunteroElemento& e : pantalla.elementos()) {
            if (e->clase() != TipoElemento::ajustes)
                continue;
            // The class check above is what makes this cast valid.
            const auto& ajustes = static_cast<const ElementoAjustes&>(*e);
            const CategoriasAjustes categorias = categoriasDeAjustes(ajustes);
            // Without this skip, the operator[] below would create empty entries for the panel's
            // devices.
            if (categorias.isEmpty())
                continue;
            // A device in two panels, one asking for configuracion and the other for consigna,
            // ends with both.
            for (const EquipoAlarmas& equipo : ajustes.equipos())
                r[equipo.controlUuid].unite(categorias);
        }
    }
    return r;
}
