/*
 * Edits containers: what their slots hold, how slots are joined and which sheets there are.
 * Commands read the current screen and return a result with a new diagram, or an empty one when
 * the request does not apply. Slots are numbered through all the sheets of a container, so
 * resizing, moving or removing a sheet means renumbering elements as well. The sheet commands
 * leave that to cambiarHojas, giving it the new sheets and a parallel list with the old index of
 * each; anadirEnHueco, which can make a sheet grow, does its own renumbering.
 */
#include "Diagrama/Edicion/ComandosContenedores.h"

#include "Diagrama/Documento/ElementoContenedor.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace ComandosContenedoresInterno {

// Desplazamiento de un elemento que sale de un hueco sin otro sitio.
constexpr double apartar = 40.0;

// Takes the element out of its slot and shifts it on both axes, so it does not stay exactly over
// the place it left: a frame at (100, 60) goes to (140, 100).
PunteroElemento suelto(const PunteroElemento& e)
{
    const Marco& m = e->marco();
    return e->enHueco(std::nullopt, std::nullopt)
        ->conMarco(m.copyWith({.x = m.x() + apartar, .y = m.y() + apartar}));
}

// The origin list for sheets that keep their places: 0, 1, 2 for n = 3. Commands that add, remove
// or swap sheets start from it and repeat the same operation on it.
QList<std::optional<int>> identidad(qsizetype n)
{
    QList<std::optional<int>> r;
    for (int i = 0; i < n; ++i)
        r.append(i);
    return r;
}

// Los elementos del contenedor pasan a la hoja que sale de su hoja (`origen` da, por hoja nueva, su índice
// anterior; nada si es nueva); los de hojas que se van, fuera; los de huecos que ya no hay, sueltos.
PantallaDiagrama conHojas(const PantallaDiagrama& p, const ElementoContenedor& viejo,
                          const PunteroElemento& nuevo, const QList<HojaContenedor>& nuevas,
                          const QList<std::optional<int>>& origen)
{
    // The cast holds because cambiarHojas builds `nuevo` by copying a container. It is needed to
    // ask where each sheet starts in the new numbering.
    const auto& contenedorNuevo = static_cast<const ElementoContenedor&>(*nuevo);
    const QString& id = viejo.id();
    QList<PunteroElemento> lista;
    lista.reserve(p.elementos().size());
    for (const PunteroElemento& e : p.elementos()) {
        // The container is replaced where it was, which keeps its place in the drawing order.
        if (e->id() == id) {
            lista.append(nuevo);
            continue;
        }
        if (e->contenedor() != id || !e->hueco()) {
            lista.append(e);
            continue;
        }
        // The global number is split into sheet and position within it, and rebuilt from the new
        // start of that sheet. If sheets of 4 and 6 slots swap places, slot 5 (sheet 1, position
        // 1) becomes 1, and slot 2 (sheet 0, position 2) becomes 6 + 2 = 8.
        const int s = viejo.hojaDeHueco(*e->hueco());
        const int o = *e->hueco() - viejo.inicioHoja(s);
        const auto i = origen.indexOf(std::optional<int>(s));
        // No new sheet comes from the old one, so it was deleted, and its elements are deleted
        // with it by not being copied to the list.
        if (i < 0)
            continue;
        // The sheet may have shrunk. Going from 6 slots to 4, positions 0 to 3 stay and the
        // elements at 4 and 5 come out loose.
        if (o < nuevas[i].huecos())
            lista.append(e->enHueco(id, contenedorNuevo.inicioHoja(static_cast<int>(i)) + o));
        else
            lista.append(suelto(e));
    }
    return Edicion::sinGruposVacios(p.copyWith({.elementos = std::move(lista)}));
}

// Common end of the sheet commands. `nuevas` and `origen` must have the same length and order,
// since an index found in one is used in the other. `ver` is the sheet to show afterwards and may
// be empty; `agrupar` is passed on to the edit as it comes.
Edicion::ResultadoHojas cambiarHojas(const EstadoEdicion& estado, const QString& id,
                                     const QList<HojaContenedor>& nuevas,
                                     const QList<std::optional<int>>& origen,
                                     const std::optional<QString>& agrupar, std::optional<int> ver)
{
    const auto viejo = Edicion::contenedorDe(estado, id);
    if (!viejo || nuevas.isEmpty())
        return {};
    const PunteroElemento nuevo = viejo->copyWith({.hojas = nuevas});
    Edicion::ResultadoHojas r{.contenedor = id, .ver = ver, .hojas = static_cast<int>(nuevas.size())};
    r.edicion.diagrama = Edicion::conPantallaActual(
        estado, [&](const PantallaDiagrama& p) { return conHojas(p, *viejo, nuevo, nuevas, origen); });
    if (!r.edicion.diagrama)
        return {};
    r.edicion.agrupar = agrupar;
    // Deleting a sheet removes elements, so the selection is filtered against what is left on the
    // new screen; otherwise it would keep ids that no longer exist there.
    QSet<QString> enPantalla;
    if (const PantallaDiagrama* p = r.edicion.diagrama->pantalla(estado.pantalla().id()))
        for (const PunteroElemento& e : p->elementos())
            enPantalla.insert(e->id());
    QStringList seleccion = estado.seleccion;
    seleccion.removeIf([&](const QString& s) { return !enPantalla.contains(s); });
    r.edicion.seleccion = std::move(seleccion);
    return r;
}

} // namespace ComandosContenedoresInterno

namespace Edicion {

// Null both when the id is not on the screen and when it belongs to something other than a
// container, so callers need a single test.
std::shared_ptr<const ElementoContenedor> contenedorDe(const EstadoEdicion& estado, const QString& id)
{
    for (const PunteroElemento& e : estado.pantalla().elementos())
        if (e->id() == id)
            return e->clase() == TipoElemento::contenedor
                       ? std::static_pointer_cast<const ElementoContenedor>(e)
                       : nullptr;
    return nullptr;
}

// An element outside any container has both values empty, and an empty optional is never equal to
// a value, so it cannot match here.
PunteroElemento enElHueco(const EstadoEdicion& estado, const QString& contenedor, int hueco)
{
    for (const PunteroElemento& e : estado.pantalla().elementos())
        if (e->contenedor() == contenedor && e->hueco() == hueco)
            return e;
    return nullptr;
}

// Places the elements in the sheet that contains the requested slot, making the sheet grow if
// there is not enough room. Elements of later sheets are then renumbered, and the new ones become
// the selection.
ResultadoEdicion anadirEnHueco(const EstadoEdicion& estado, const QList<PunteroElemento>& elementos,
                               const RefHueco& ref)
{
    const auto contenedor = contenedorDe(estado, ref.contenedor);
    if (!contenedor)
        return {};
    const QList<PunteroElemento>& actuales = estado.pantalla().elementos();
    const int hoja = contenedor->hojaDeHueco(ref.hueco);
    const int primero = contenedor->inicioHoja(hoja);
    const int n = contenedor->hojas()[hoja].huecos();
    const int fin = primero + n;
    QSet<int> ocupados;
    for (const PunteroElemento& e : actuales)
        if (e->contenedor() == ref.contenedor && e->hueco())
            ocupados.insert(*e->hueco());
    // Free slots from the requested one onwards come first, and the lower ones after them. In a
    // sheet with slots 0 to 3, asking for 2 when 3 is taken gives the order 2, 0, 1.
    QList<int> libres, bajos;
    for (int h = primero; h < fin; ++h) {
        // An absorbed slot is part of another one, so it cannot receive an element even though
        // nobody occupies it.
        if (ocupados.contains(h) || contenedor->absorbidoPor(h))
            continue;
        (h >= ref.hueco ? libres : bajos).append(h);
    }
    libres += bajos;
    QList<PunteroElemento> nuevos;
    QStringList ids;
    // Numbers from here on do not exist yet; each one handed out makes the sheet one slot longer.
    int siguiente = fin;
    for (qsizetype k = 0; k < elementos.size(); ++k) {
        const PunteroElemento& e = elementos[k];
        ids.append(e->id());
        // A container does not go inside another, so it is added loose, with its own frame.
        if (e->clase() == TipoElemento::contenedor) {
            nuevos.append(e);
            continue;
        }
        const int hueco = k < libres.size() ? libres[k] : siguiente++;
        // Pasado el tope de huecos de una hoja, el sobrante entra suelto en su propio marco: con un
        // número más alto caería en los huecos de la hoja siguiente.
        nuevos.append(hueco < primero + maximoHuecosHoja ? e->enHueco(ref.contenedor, hueco) : e);
    }
    // With a full sheet of slots 0 to 3 and two new elements, they take 4 and 5, `siguiente` ends
    // at 6, the sheet goes to 6 slots and the shift is 2. An element that was in slot 4, the first
    // of the next sheet, must then move to 6. The cap limits the count even when `siguiente` went
    // beyond it.
    const int cuenta = std::min(siguiente - primero, maximoHuecosHoja);
    const int desplazamiento = cuenta - n;
    QList<HojaContenedor> hojas = contenedor->hojas();
    hojas[hoja] = hojas[hoja].copyWith({.huecos = cuenta});
    const PunteroElemento nuevoContenedor = contenedor->copyWith({.hojas = hojas});
    // Existing elements keep their order and the new ones go at the end. Renumbering and resizing
    // happen in the same pass: if only the sheet changed, elements of later sheets would appear in
    // the wrong slot.
    const auto cambio = [&](const PantallaDiagrama& p) {
        QList<PunteroElemento> lista;
        lista.reserve(p.elementos().size() + nuevos.size());
        for (const PunteroElemento& e : p.elementos()) {
            if (e->id() == ref.contenedor)
                lista.append(nuevoContenedor);
            else if (desplazamiento >= 1 && e->contenedor() == ref.contenedor && e->hueco() &&
                     *e->hueco() >= fin)
                lista.append(e->enHueco(ref.contenedor, *e->hueco() + desplazamiento));
            else
                lista.append(e);
        }
        return p.copyWith({.elementos = lista + nuevos});
    };
    return {.diagrama = conPantallaActual(estado, cambio), .seleccion = std::move(ids)};
}

ResultadoEdicion crearContenedor(const EstadoEdicion& estado,
                                 const std::shared_ptr<const ElementoContenedor>& nuevo,
                                 const QStringList& ids)
{
    if (!nuevo)
        return {};
    QHash<QString, int> huecos;
    // The slot follows the order of `ids`, not the drawing order. Ids beyond the number of slots
    // are left where they were: with 2 slots and 3 ids, the third does not enter.
    for (qsizetype i = 0; i < ids.size() && i < nuevo->huecos(); ++i)
        huecos.insert(ids[i], static_cast<int>(i));
    return {.diagrama = conPantallaActual(estado,
                                          [&](const PantallaDiagrama& p) {
                                              QList<PunteroElemento> lista = p.elementos();
                                              for (PunteroElemento& e : lista)
                                                  if (const auto it = huecos.constFind(e->id());
                                                      it != huecos.constEnd())
                                                      e = e->enHueco(nuevo->id(), *it);
                                              // The container is added after the elements it
                                              // receives, so it is last in the list.
                                              lista.append(nuevo);
                                              return p.copyWith({.elementos = std::move(lista)});
                                          }),
            .seleccion = QStringList{nuevo->id()}};
}

ResultadoEdicion ponerEnHueco(const EstadoEdicion& estado, const QString& id, const QString& contenedorId,
                              int hueco)
{
    const QList<PunteroElemento>& actuales = estado.pantalla().elementos();
    const auto it = std::find_if(actuales.begin(), actuales.end(),
                                 [&](const PunteroElemento& e) { return e->id() == id; });
    // Checked before anything is built, because a container cannot be placed in a slot.
    if (it == actuales.end() || (*it)->clase() == TipoElemento::contenedor)
        return {};
    // Occupant and previous slot are read from the state before the change; inside the loop the
    // element already has its new slot.
    const PunteroElemento ocupante = enElHueco(estado, contenedorId, hueco);
    const std::optional<QString> contenedorAntes = (*it)->contenedor();
    const std::optional<int> huecoAntes = (*it)->hueco();
    return {.diagrama = conPantallaActual(estado, [&](const PantallaDiagrama& p) {
                QList<PunteroElemento> lista = p.elementos();
                for (PunteroElemento& e : lista) {
                    // Goes before the occupant test, so putting an element in the slot it already
                    // has does not shift its frame.
                    if (e->id() == id) {
                        e = e->enHueco(contenedorId, hueco);
                    } else if (ocupante && e == ocupante) {
                        const Marco& m = e->marco();
                        // The occupant receives the slot the other one left, or becomes loose if
                        // there was none. The shift separates its frame from where it was.
                        e = e->enHueco(contenedorAntes, huecoAntes)
                                ->conMarco(m.copyWith({.x = m.x() + ComandosContenedoresInterno::apartar,
                                                       .y = m.y() + ComandosContenedoresInterno::apartar}));
                    }
                }
                return p.copyWith({.elementos = std::move(lista)});
            })};
}

ResultadoEdicion sacarDeContenedor(const EstadoEdicion& estado, const QString& id)
{
    return cambiarElementos(estado, {id},
                            [](const PunteroElemento& e) { return ComandosContenedoresInterno::suelto(e); });
}

ResultadoEdicion cambiarContenedor(const EstadoEdicion& estado, const QString& id,
                                   const CambioContenedor& cambio)
{
    // Ensures the id is a container, which is what makes the unchecked cast below valid.
    if (!contenedorDe(estado, id))
        return {};
    return cambiarElementos(estado, {id}, [&](const PunteroElemento& e) -> PunteroElemento {
        return cambio(std::static_pointer_cast<const ElementoContenedor>(e));
    });
}

// Joins slot `a` with `b`, and also with `c` when given, then finds a place for the elements that
// were in absorbed slots. It applies only to containers in grid form.
ResultadoEdicion unirHuecos(const EstadoEdicion& estado, const QString& id, int a, int b,
                            std::optional<int> c)
{
    const auto actual = contenedorDe(estado, id);
    if (!actual || actual->forma() != FormaContenedor::rejilla)
        return {};
    std::shared_ptr<const ElementoContenedor> unido = actual->conHuecosUnidos(a, b);
    if (unido && c)
        unido = unido->conHuecosUnidos(a, *c);
    // Covers a join that was not possible and one that leaves the sheets as they were; both give
    // an empty result.
    if (!unido || unido->hojas() == actual->hojas())
        return {};
    // Joining affects one sheet, so only elements between its first slot and `fin` are considered.
    const int hoja = unido->hojaDeHueco(a);
    const int primero = unido->inicioHoja(hoja), fin = primero + unido->hojas()[hoja].huecos();
    return {.diagrama = conPantallaActual(estado, [&](const PantallaDiagrama& p) {
                QList<PunteroElemento> lista = p.elementos();
                // Two passes are needed. The first notes which remaining slots are taken; if
                // elements were moved at once, one could get a slot held by another that comes
                // later in the list.
                QList<qsizetype> desplazados;
                QSet<int> ocupados;
                for (qsizetype i = 0; i < lista.size(); ++i) {
                    const PunteroElemento& e = lista[i];
                    if (e->contenedor() != id || !e->hueco() || *e->hueco() < primero || *e->hueco() >= fin)
                        continue;
                    if (unido->absorbidoPor(*e->hueco()))
                        desplazados.append(i);
                    else
                        ocupados.insert(*e->hueco());
                }
                for (const qsizetype i : desplazados) {
                    // The first choice is the slot that absorbed it; if that is taken, the first
                    // free one in the sheet. With slots 0 to 3, elements in 0, 1 and 2, and 1
                    // absorbed by 0, the element in 1 finds 0 taken and goes to 3.
                    std::optional<int> destino = unido->absorbidoPor(*lista[i]->hueco());
                    if (destino && ocupados.contains(*destino)) {
                        destino.reset();
                        for (int n = primero; n < fin; ++n)
                            if (!ocupados.contains(n) && !unido->absorbidoPor(n)) {
                                destino = n;
                                break;
                            }
                    }
                    if (destino) {
                        // Marked at once so that the next displaced element does not choose the
                        // same slot.
                        ocupados.insert(*destino);
                        lista[i] = lista[i]->enHueco(id, *destino);
                    } else {
                        // The sheet has no free slot left, so the element comes out of the
                        // container instead of being lost.
                        lista[i] = ComandosContenedoresInterno::suelto(lista[i]);
                    }
                }
                for (PunteroElemento& e : lista)
                    if (e->id() == id)
                        e = unido;
                return p.copyWith({.elementos = std::move(lista)});
            })};
}

ResultadoEdicion separarHueco(const EstadoEdicion& estado, const QString& id, int hueco)
{
    return cambiarContenedor(estado, id,
                             [hueco](const std::shared_ptr<const ElementoContenedor>& c) -> PunteroElemento {
                                 return c->conHuecoSeparado(hueco);
                             });
}

ResultadoHojas anadirHoja(const EstadoEdicion& estado, const QString& id)
{
    const auto c = contenedorDe(estado, id);
    if (!c)
        return {};
    QList<HojaContenedor> hojas = c->hojas();
    const auto n = hojas.size();
    QString nombre;
    // Starts at the count plus one and goes up while the name is in use. With "Hoja 1" and "Hoja
    // 3", n is 2, "Hoja 3" is taken and the new one is "Hoja 4". It ends because there are
    // finitely many sheets.
    for (qsizetype k = n + 1;; ++k) {
        nombre = u"Hoja "_s + QString::number(k);
        if (std::none_of(hojas.begin(), hojas.end(),
                         [&](const HojaContenedor& h) { return h.nombre() == nombre; }))
            break;
    }
    hojas.append(HojaContenedor(nombre, 4));
    QList<std::optional<int>> origen = ComandosContenedoresInterno::identidad(n);
    // The new sheet comes from no earlier one; the empty value keeps it from matching any old
    // index, so it starts without elements.
    origen.append(std::nullopt);
    // `n` is the old count, which is the index of the sheet just added, so that is the one to
    // show.
    return ComandosContenedoresInterno::cambiarHojas(estado, id, hojas, origen, std::nullopt,
                                                     static_cast<int>(n));
}

ResultadoHojas borrarHoja(const EstadoEdicion& estado, const QString& id, int hoja)
{
    const auto c = contenedorDe(estado, id);
    // The last remaining sheet cannot be deleted, since cambiarHojas does not accept an empty
    // list.
    if (!c || c->hojas().size() <= 1 || hoja < 0 || hoja >= c->hojas().size())
        return {};
    QList<HojaContenedor> hojas = c->hojas();
    // Both lists lose the same position so that they stay parallel. Deleting sheet 1 of 3 leaves
    // the origins 0 and 2; elements of sheet 1 find no match and go with it.
    QList<std::optional<int>> origen = ComandosContenedoresInterno::identidad(hojas.size());
    hojas.removeAt(hoja);
    origen.removeAt(hoja);
    // Shows the sheet before the deleted one, or the first if there is none. `c` still has the old
    // count, so its size minus 2 is the last valid index now: with 3 sheets, deleting 2 shows 1
    // and deleting 0 shows 0.
    return ComandosContenedoresInterno::cambiarHojas(
        estado, id, hojas, origen, std::nullopt,
        std::clamp(hoja - 1, 0, static_cast<int>(c->hojas().size()) - 2));
}

ResultadoHojas renombrarHoja(const EstadoEdicion& estado, const QString& id, int hoja, const QString& nombre)
{
    const auto c = contenedorDe(estado, id);
    if (!c || hoja < 0 || hoja >= c->hojas().size())
        return {};
    QList<HojaContenedor> hojas = c->hojas();
    hojas[hoja] = hojas[hoja].copyWith({.nombre = nombre});
    // The grouping key carries container and sheet, so renaming the same sheet repeatedly gives
    // the same key and another sheet gives a different one: for id c1 and sheet 2 it is
    // hoja_nombre_c1_2.
    return ComandosContenedoresInterno::cambiarHojas(
        estado, id, hojas, ComandosContenedoresInterno::identidad(hojas.size()),
        u"hoja_nombre_"_s + id + u'_' + QString::number(hoja), std::nullopt);
}

ResultadoHojas moverHoja(const EstadoEdicion& estado, const QString& id, int hoja, int paso)
{
    const auto c = contenedorDe(estado, id);
    if (!c || hoja < 0 || hoja >= c->hojas().size())
        return {};
    // The sheet changes places with the one at `t`; those in between do not move. In A, B, C,
    // moving sheet 0 by 2 gives C, B, A. A target outside the list gives an empty result.
    const int t = hoja + paso;
    if (t < 0 || t >= c->hojas().size())
        return {};
    QList<HojaContenedor> hojas = c->hojas();
    QList<std::optional<int>> origen = ComandosContenedoresInterno::identidad(hojas.size());
    hojas.swapItemsAt(hoja, t);
    origen.swapItemsAt(hoja, t);
    // The view follows the sheet only if it was the one being shown. The stored index is clamped
    // before comparing because it may be beyond the current sheets.
    const bool vista = std::clamp(estado.hoja(id), 0, static_cast<int>(hojas.size()) - 1) == hoja;
    return ComandosContenedoresInterno::cambiarHojas(estado, id, hojas, origen, std::nullopt,
                                                     vista ? std::optional<int>(t) : std::nullopt);
}

ResultadoHojas cambiarHoja(const EstadoEdicion& estado, const QString& id, int hoja, const CambioHoja& cambio)
{
    const auto c = contenedorDe(estado, id);
    if (!c || hoja < 0 || hoja >= c->hojas().size())
        return {};
    QList<HojaContenedor> hojas = c->hojas();
    // The change may alter the number of slots. The origin list stays as the identity, so elements
    // keep their position in the sheet, and those that no longer fit come out loose in conHojas.
    hojas[hoja] = cambio(hojas[hoja]);
    return ComandosContenedoresInterno::cambiarHojas(
        estado, id, hojas, ComandosContenedoresInterno::identidad(hojas.size()), std::nullopt, std::nullopt);
}

} // namespace Edicion
