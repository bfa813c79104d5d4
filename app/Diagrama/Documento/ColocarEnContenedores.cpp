/*
 * Fits container members to their cells in three passes over one screen. The first lists the
 * containers and notes whether some element claims a cell. The second rebuilds the element list in
 * order, fitting or releasing each member while `ocupados` records the cells taken. The third
 * moves containers within that new list. `cambiada` gathers what the last two did and decides
 * between a copy and the screen received.
 */
#include "ColocarEnContenedores.h"

#include "ElementoContenedor.h"

namespace ColocarEnContenedoresInterno {

// `elemento` is borrowed from the input screen, so an entry must not outlive the call.
struct Contenedor
{
    QString id;
    const ElementoContenedor* elemento = nullptr;
    // Se calculan al primer miembro.
    std::optional<QList<Rectangulo>> rects;
};

} // namespace ColocarEnContenedoresInterno

PantallaDiagrama colocarEnContenedores(const PantallaDiagrama& pantalla, const QSet<QString>& libres)
{
    using ColocarEnContenedoresInterno::Contenedor;
    const QList<PunteroElemento>& elementos = pantalla.elementos();
    QList<Contenedor> contenedores;
    bool hayMiembros = false;
    for (const auto& e : elementos) {
        if (e->clase() == TipoElemento::contenedor) {
            // With a repeated id the first container in the list keeps it, and members are looked
            // up against that one.
            const bool repetido = std::any_of(contenedores.cbegin(), contenedores.cend(),
                                              [&](const Contenedor& c) { return c.id == e->id(); });
            if (!repetido)
                contenedores.append({e->id(), static_cast<const ElementoContenedor*>(e.get()), std::nullopt});
        }
        hayMiembros = hayMiembros || e->enContenedor();
    }
    if (contenedores.isEmpty() && !hayMiembros)
        return pantalla;

    bool cambiada = false;
    QList<PunteroElemento> nuevos;
    nuevos.reserve(elementos.size());
    QSet<std::pair<QString, int>> ocupados;
    for (const auto& e : elementos) {
        if (!e->enContenedor()) {
            nuevos.append(e);
            continue;
        }
        const QString& id = *e->contenedor();
        const int hueco = *e->hueco();
        Contenedor* c = nullptr;
        for (auto& candidato : contenedores)
            if (candidato.id == id) {
                c = &candidato;
                break;
            }
        if (c && !c->rects)
            c->rects = c->elemento->rects();
        // The null test comes first because `rects` is read through `c`. With two members on cell
        // 0, the earlier in the list stays and the later is released.
        if (!c || hueco < 0 || hueco >= c->rects->size() || ocupados.contains({id, hueco})) {
            nuevos.append(e->enHueco(std::nullopt, std::nullopt));
            cambiada = true;
            continue;
        }
        // Taken before looking at `libres`, so a free element still holds its cell against later
        // members.
        ocupados.insert({id, hueco});
        if (libres.contains(e->id())) {
            nuevos.append(e);
            continue;
        }
        PunteroElemento colocado = e;
        if (e->animEntrada() || e->animSalida())
            colocado = colocado->conAnimaciones(true, true);
        const Rectangulo& r = (*c->rects)[hueco];
        const Marco marco(r.izquierda, r.arriba, r.ancho(), r.alto(), 0.0);
        // An equal frame makes no copy here, so the pointer comparison below can still see the
        // same element.
        if (!(colocado->marco() == marco))
            colocado = colocado->conMarco(marco);
        cambiada = cambiada || colocado != e;
        nuevos.append(std::move(colocado));
    }

    // Cada contenedor, justo antes de su primer miembro para dibujarse debajo de todos.
    for (const Contenedor& c : contenedores) {
        qsizetype i = -1, j = -1;
        for (qsizetype k = 0; k < nuevos.size() && (i < 0 || j < 0); ++k) {
            if (i < 0 && nuevos[k]->id() == c.id)
                i = k;
            if (j < 0 && nuevos[k]->contenedor() == c.id)
                j = k;
        }
        // For [member, other, container], i = 2 and j = 0, and the result is [container, member,
        // other].
        if (i >= 0 && j >= 0 && j < i) {
            nuevos.move(i, j);
            cambiada = true;
        }
    }
    if (!cambiada)
        return pantalla;
    return pantalla.copyWith({.elementos = std::move(nuevos)});
}
