// Contenedores, huecos y hojas: crear, poner en un hueco (con el ocupante desplazado), sacar, unir y
// separar celdas, y la lista de hojas (añadir, borrar con su contenido, renombrar, mover, cambiar, ver).

#include "Diagrama/Documento/ElementoContenedor.h"
#include "Diagrama/Edicion/EditorDiagramaController.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace ContenedoresEditorInterno {

// Desplazamiento de un elemento que sale de un hueco sin otro sitio.
constexpr double apartar = 40.0;

// Clears both container and hueco, so the element belongs to the screen again, and shifts its
// frame so it does not stay where it was: (100, 60) becomes (140, 100). Shared by taking an
// element out, joining huecos and shrinking a sheet.
PunteroElemento suelto(const PunteroElemento& e)
{
    const Marco& m = e->marco();
    return e->enHueco(std::nullopt, std::nullopt)
        ->conMarco(m.copyWith({.x = m.x() + apartar, .y = m.y() + apartar}));
}

} // namespace ContenedoresEditorInterno

void EditorDiagramaController::crearContenedor(const std::shared_ptr<const ElementoContenedor>& nuevo,
                                               const QStringList& ids)
{
    if (!nuevo)
        return;
    QHash<QString, int> huecos;
    // Ids take huecos 0, 1, 2... in the order given. With three ids and two huecos, the third
    // element is left where it is. If an id is repeated, its later position wins.
    for (qsizetype i = 0; i < ids.size() && i < nuevo->huecos(); ++i)
        huecos.insert(ids[i], static_cast<int>(i));
    _seleccionSinNotificar({nuevo->id()});
    _cambiarPantalla([&](const PantallaDiagrama& p) {
        QList<PunteroElemento> lista = p.elementos();
        for (PunteroElemento& e : lista)
            if (const auto it = huecos.constFind(e->id()); it != huecos.constEnd())
                e = e->enHueco(nuevo->id(), *it);
        // Elements placed inside and the container itself enter in the same screen change, so no
        // intermediate state has elements pointing to a container that is not there.
        lista.append(nuevo);
        return p.copyWith({.elementos = std::move(lista)});
    });
}

void EditorDiagramaController::ponerEnHueco(const QString& id, const QString& contenedorId, int hueco)
{
    const QList<PunteroElemento>& actuales = pantalla().elementos();
    const auto it = std::find_if(actuales.begin(), actuales.end(),
                                 [&](const PunteroElemento& e) { return e->id() == id; });
    // A container is never put inside another one; an unknown id is ignored too.
    if (it == actuales.end() || (*it)->clase() == TipoElemento::contenedor)
        return;
    // The occupant and the previous place of the moved element are read before the change, because
    // afterwards the hueco already holds the new element and the old place is lost.
    const PunteroElemento ocupante = enElHueco(contenedorId, hueco);
    const std::optional<QString> contenedorAntes = (*it)->contenedor();
    const std::optional<int> huecoAntes = (*it)->hueco();
    _cambiarPantalla([&](const PantallaDiagrama& p) {
        QList<PunteroElemento> lista = p.elementos();
        for (PunteroElemento& e : lista) {
            // This test must come first: if the element already sits in the target hueco, it is
            // its own occupant and must stay there instead of being pushed out.
            if (e->id() == id) {
                e = e->enHueco(contenedorId, hueco);
            } else if (ocupante && e == ocupante) {
                const Marco& m = e->marco();
                // The occupant takes the place the other one leaves. If A moves from hueco 2 to
                // hueco 0, where B is, B ends up in 2; if A was loose, both values are empty and B
                // becomes loose, 40 units away from its frame.
                e = e->enHueco(contenedorAntes, huecoAntes)
                        ->conMarco(m.copyWith({.x = m.x() + ContenedoresEditorInterno::apartar,
                                               .y = m.y() + ContenedoresEditorInterno::apartar}));
            }
        }
        return p.copyWith({.elementos = std::move(lista)});
    });
}

void EditorDiagramaController::sacarDeContenedor(const QString& id)
{
    actualizarElemento(id, [](const PunteroElemento& e) { return ContenedoresEditorInterno::suelto(e); });
}

void EditorDiagramaController::cambiarContenedor(const QString& id, const CambioContenedor& cambio,
                                                 bool registrar)
{
    // The static cast below relies on this check that the id belongs to a container.
    if (!contenedor(id))
        return;
    actualizarElemento(
        id,
        [&](const PunteroElemento& e) -> PunteroElemento {
            return cambio(std::static_pointer_cast<const ElementoContenedor>(e));
        },
        std::nullopt, registrar);
}

void EditorDiagramaController::unirHuecos(const QString& id, int a, int b, std::optional<int> c)
{
    const auto actual = contenedor(id);
    if (!actual || actual->forma() != FormaContenedor::rejilla)
        return;
    // Joins two huecos, and a third in a second step onto the result of the first; a null result
    // at either step leaves everything as it is.
    std::shared_ptr<const ElementoContenedor> unido = actual->conHuecosUnidos(a, b);
    if (unido && c)
        unido = unido->conHuecosUnidos(a, *c);
    // Equal sheets mean that the join changed nothing, so no screen change is made.
    if (!unido || unido->hojas() == actual->hojas())
        return;
    const int hoja = unido->hojaDeHueco(a);
    // Half-open range of the huecos in the sheet that contains a. Elements of other sheets are
    // left out of the relocation.
    const int primero = unido->inicioHoja(hoja), fin = primero + unido->hojas()[hoja].huecos();
    _cambiarPantalla([&](const PantallaDiagrama& p) {
        QList<PunteroElemento> lista = p.elementos();
        QList<qsizetype> desplazados;
        QSet<int> ocupados;
        // First pass, which moves nothing: it notes who loses its hueco and which huecos remain
        // taken. It has to finish before relocating, or a displaced element could take the place
        // of one that comes later in the list.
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
            // A displaced element goes to the hueco that absorbed its own, if free; otherwise to
            // the first free one of the sheet that is not absorbed; failing that, it becomes
            // loose. With huecos 0 to 3, 0 joined with 1, and elements in 0, 1 and 2, the one in 1
            // finds 0 taken and goes to 3. Its place is marked at once so the next one does not
            // reuse it.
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
                ocupados.insert(*destino);
                lista[i] = lista[i]->enHueco(id, *destino);
            } else {
                lista[i] = ContenedoresEditorInterno::suelto(lista[i]);
            }
        }
        for (PunteroElemento& e : lista)
            if (e->id() == id)
                e = unido;
        return p.copyWith({.elementos = std::move(lista)});
    });
}

void EditorDiagramaController::separarHueco(const QString& id, int hueco)
{
    cambiarContenedor(id, [hueco](const std::shared_ptr<const ElementoContenedor>& c) -> PunteroElemento {
        return c->conHuecoSeparado(hueco);
    });
}

// --- Hojas ------------------------------------------------------------------------------------------------

void EditorDiagramaController::_cambiarHojas(const QString& id, const QList<HojaContenedor>& nuevas,
                                             const QList<std::optional<int>>& origen,
                                             const std::optional<QString>& agrupar, std::optional<int> ver)
{
    // Common path for the sheet operations below except choosing which one to view. origen runs
    // parallel to nuevas: position i holds the index that sheet had before, or nothing if it is
    // new, so both lists must have the same length and order. A container cannot be left without
    // sheets.
    const auto viejo = contenedor(id);
    if (!viejo || nuevas.isEmpty())
        return;
    const auto nuevo = viejo->copyWith({.hojas = nuevas});
    _cambiarPantalla(
        [&](const PantallaDiagrama& p) {
            QList<PunteroElemento> lista;
            lista.reserve(p.elementos().size());
            for (const PunteroElemento& e : p.elementos()) {
                if (e->id() == id) {
                    lista.append(nuevo);
                    continue;
                }
                if (e->contenedor() != id || !e->hueco()) {
                    lista.append(e);
                    continue;
                }
                // Huecos are numbered across the whole container, so the number is split into old
                // sheet and offset and rebuilt from the new start of that sheet. Swapping two
                // sheets of 4 gives origen {1, 0}: hueco 5 is sheet 1, offset 1, now at position
                // 0, so it becomes hueco 1.
                const int s = viejo->hojaDeHueco(*e->hueco());
                const int o = *e->hueco() - viejo->inicioHoja(s);
                const auto i = origen.indexOf(std::optional<int>(s));
                // The old sheet is no longer in origen, so its elements are dropped along with it.
                if (i < 0)
                    continue;
                // When a sheet shrinks, elements beyond its new end are kept, but loose: reduced
                // from 6 to 4 huecos, offsets 4 and 5 come out of the container.
                if (o < nuevas[i].huecos())
                    lista.append(e->enHueco(id, nuevo->inicioHoja(static_cast<int>(i)) + o));
                else
                    lista.append(ContenedoresEditorInterno::suelto(e));
            }
            // Dropping elements may leave groups without members.
            return _sinGruposVacios(p.copyWith({.elementos = std::move(lista)}));
        },
        agrupar);
    if (ver)
        _hojas.elegir(id, *ver);
    else
        _hojas.ajustar(id, static_cast<int>(nuevas.size()));
    // Elements may have gone with their sheet, so ids no longer on the screen are removed from the
    // selection before notifying.
    QSet<QString> enPantalla;
    for (const PunteroElemento& e : pantalla().elementos())
        enPantalla.insert(e->id());
    QStringList seleccion = _idsSeleccionados;
    seleccion.removeIf([&](const QString& s) { return !enPantalla.contains(s); });
    _seleccionSinNotificar(std::move(seleccion));
    notificar();
}

namespace ContenedoresEditorInterno {

// Starting origen for changes in which no sheet moves: n = 3 gives {0, 1, 2}. Callers then edit it
// in step with the list of sheets.
QList<std::optional<int>> identidad(qsizetype n)
{
    QList<std::optional<int>> r;
    for (int i = 0; i < n; ++i)
        r.append(i);
    return r;
}

} // namespace ContenedoresEditorInterno

void EditorDiagramaController::anadirHoja(const QString& id)
{
    const auto c = contenedor(id);
    if (!c)
        return;
    QList<HojaContenedor> hojas = c->hojas();
    const auto n = hojas.size();
    QString nombre;
    // Starts at the count plus one and goes up until the name is free: with "Hoja 1" and "Hoja 3",
    // 3 is taken and the new one is "Hoja 4".
    for (qsizetype k = n + 1;; ++k) {
        nombre = u"Hoja "_s + QString::number(k);
        if (std::none_of(hojas.begin(), hojas.end(),
                         [&](const HojaContenedor& h) { return h.nombre() == nombre; }))
            break;
    }
    hojas.append(HojaContenedor(nombre, 4));
    QList<std::optional<int>> origen = ContenedoresEditorInterno::identidad(n);
    // The new sheet has no predecessor, so no existing element is assigned to it. Its index n is
    // then the one to view.
    origen.append(std::nullopt);
    _cambiarHojas(id, hojas, origen, std::nullopt, static_cast<int>(n));
}

void EditorDiagramaController::borrarHoja(const QString& id, int hoja)
{
    const auto c = contenedor(id);
    if (!c || c->hojas().size() <= 1 || hoja < 0 || hoja >= c->hojas().size())
        return;
    QList<HojaContenedor> hojas = c->hojas();
    QList<std::optional<int>> origen = ContenedoresEditorInterno::identidad(hojas.size());
    hojas.removeAt(hoja);
    // Both lists lose the same position; that gap in origen is what makes _cambiarHojas discard
    // the contents of the sheet.
    origen.removeAt(hoja);
    // Shows the previous sheet, or the first if that was the one removed. The upper limit is the
    // last index after removal: from three sheets, deleting 2 shows 1 and deleting 0 shows 0.
    _cambiarHojas(id, hojas, origen, std::nullopt,
                  std::clamp(hoja - 1, 0, static_cast<int>(c->hojas().size()) - 2));
}

void EditorDiagramaController::renombrarHoja(const QString& id, int hoja, const QString& nombre)
{
    const auto c = contenedor(id);
    if (!c || hoja < 0 || hoja >= c->hojas().size())
        return;
    QList<HojaContenedor> hojas = c->hojas();
    hojas[hoja] = hojas[hoja].copyWith({.nombre = nombre});
    // The grouping key joins container id and sheet index, so repeated renames of one sheet share
    // it and those of another sheet do not.
    _cambiarHojas(id, hojas, ContenedoresEditorInterno::identidad(hojas.size()),
                  u"hoja_nombre_"_s + id + u'_' + QString::number(hoja), std::nullopt);
}

void EditorDiagramaController::moverHoja(const QString& id, int hoja, int paso)
{
    const auto c = contenedor(id);
    if (!c || hoja < 0 || hoja >= c->hojas().size())
        return;
    const int t = hoja + paso;
    if (t < 0 || t >= c->hojas().size())
        return;
    QList<HojaContenedor> hojas = c->hojas();
    QList<std::optional<int>> origen = ContenedoresEditorInterno::identidad(hojas.size());
    // The two sheets trade places and those between them stay put: moving sheet 0 by 2 turns A, B,
    // C into C, B, A. origen gets the same swap so the contents follow their sheet.
    hojas.swapItemsAt(hoja, t);
    origen.swapItemsAt(hoja, t);
    // The remembered index may lie outside the current sheets, so it is clamped before comparing.
    // If the moved sheet is the one on view, the view goes with it to t.
    const bool vista = std::clamp(_hojas.activa(id), 0, static_cast<int>(hojas.size()) - 1) == hoja;
    _cambiarHojas(id, hojas, origen, std::nullopt, vista ? std::optional<int>(t) : std::nullopt);
}

void EditorDiagramaController::cambiarHoja(const QString& id, int hoja,
                                           const std::function<HojaContenedor(const HojaContenedor&)>& cambio)
{
    const auto c = contenedor(id);
    if (!c || hoja < 0 || hoja >= c->hojas().size())
        return;
    QList<HojaContenedor> hojas = c->hojas();
    // The change may alter the number of huecos; elements that no longer fit are released by
    // _cambiarHojas.
    hojas[hoja] = cambio(hojas[hoja]);
    _cambiarHojas(id, hojas, ContenedoresEditorInterno::identidad(hojas.size()), std::nullopt, std::nullopt);
}

void EditorDiagramaController::elegirHoja(const QString& id, int hoja)
{
    // The sheet has to be chosen before filtering, because estaEnOtraHoja must judge by the new
    // one. Selected elements left on a hidden sheet drop out of the selection.
    _hojas.elegir(id, hoja);
    QStringList seleccion = _idsSeleccionados;
    for (const PunteroElemento& e : pantalla().elementos())
        if (seleccion.contains(e->id()) && estaEnOtraHoja(*e))
            seleccion.removeAll(e->id());
    _seleccionSinNotificar(std::move(seleccion));
    notificar();
}
