/*
 * Finds the current screen within a snapshot and builds the next snapshot from it, leaving the
 * received one untouched. Element edits go through `cambiarElementos`, which prepares the new
 * list, and `conPantallaActual`, which applies it, settles containers and pipes, and wraps the
 * screen in a new diagram. The result is returned for the caller to install; no session state is
 * kept here.
 */
#include "Diagrama/Edicion/EstadoEdicion.h"

#include "Diagrama/Documento/ColocarEnContenedores.h"
#include "Diagrama/Documento/ElementoContenedor.h"
#include "Diagrama/Tuberias/AjustarTuberias.h"
#include "Diagrama/Tuberias/CambioTuberias.h"

#include <algorithm>

const PantallaDiagrama& EstadoEdicion::pantalla() const
{
    if (const PantallaDiagrama* p = diagrama->pantalla(pantallaId))
        return *p;
    static const PantallaDiagrama vacia;
    return diagrama->pantallas().isEmpty() ? vacia : diagrama->pantallas().first();
}

// Must choose the same screen as `pantalla()`, since edits read from one and write through the
// other: an unknown id gives 0, the first screen, and -1 means there are no screens.
qsizetype EstadoEdicion::indicePantalla() const
{
    const QList<PantallaDiagrama>& pantallas = diagrama->pantallas();
    for (qsizetype i = 0; i < pantallas.size(); ++i)
        if (pantallas[i].id() == pantallaId)
            return i;
    return pantallas.isEmpty() ? -1 : 0;
}

QList<PunteroElemento> EstadoEdicion::seleccionados() const
{
    return Edicion::elementosCon(pantalla(), seleccion);
}

// True only if the container is on the current screen, has sheets, and the element's slot belongs
// to one that isn't showing. A container that can't be found counts as not hidden.
bool EstadoEdicion::enOtraHoja(const ElementoDiagrama& elemento) const
{
    if (!elemento.enContenedor())
        return false;
    for (const PunteroElemento& e : pantalla().elementos()) {
        if (e->id() != *elemento.contenedor() || e->clase() != TipoElemento::contenedor)
            continue;
        const auto& c = static_cast<const ElementoContenedor&>(*e);
        return c.conHojas() && c.hojaDeHueco(*elemento.hueco()) != hoja(c.id());
    }
    return false;
}

namespace Edicion {

Instantanea conPantallaActual(const EstadoEdicion& estado, const CambioPantalla& cambio)
{
    const qsizetype i = estado.indicePantalla();
    if (i < 0)
        return nullptr;
    const PantallaDiagrama& antes = estado.diagrama->pantallas()[i];
    // The order matters: the change goes first, then containers place their contents, and pipes
    // are adjusted last, comparing the old screen with the one already placed.
    PantallaDiagrama nueva = colocarEnContenedores(cambio(antes), estado.arrastrados);
    nueva = ajustarTuberiasTras(antes, nueva);
    QList<PantallaDiagrama> pantallas = estado.diagrama->pantallas();
    // Writing detaches this copy of the list, so the snapshot's own list, to which `antes` refers,
    // stays intact.
    pantallas[i] = std::move(nueva);
    return std::make_shared<const Diagrama>(estado.diagrama->copyWith({.pantallas = std::move(pantallas)}));
}

QString nombreLibre(const QList<PantallaDiagrama>& pantallas, const QString& nombre)
{
    const auto usado = [&](const QString& n) {
        return std::any_of(pantallas.begin(), pantallas.end(),
                           [&](const PantallaDiagrama& p) { return p.nombre() == n; });
    };
    if (!usado(nombre))
        return nombre;
    // Numbers start at 2: if "Plano" and "Plano 2" are taken, the answer is "Plano 3". It ends
    // because the list of names is finite.
    for (int k = 2;; ++k) {
        QString candidato = nombre + u' ' + QString::number(k);
        if (!usado(candidato))
            return candidato;
    }
}

PantallaDiagrama sinGruposVacios(const PantallaDiagrama& p)
{
    QSet<QString> usados;
    for (const PunteroElemento& e : p.elementos())
        if (e->grupo())
            usados.insert(*e->grupo());
    QList<GrupoElementos> grupos;
    for (const GrupoElementos& g : p.grupos())
        if (usados.contains(g.id()))
            grupos.append(g);
    // Filtering only removes, so equal sizes mean no group was empty and the screen can be
    // returned as it is.
    if (grupos.size() == p.grupos().size())
        return p;
    return p.copyWith({.grupos = grupos});
}

// Replaces elements at their own positions, so the list order is kept. With no real change it
// returns an empty result, which `aplicar` ignores without adding an undo step.
ResultadoEdicion cambiarElementos(const EstadoEdicion& estado, const QSet<QString>& ids,
                                  const CambioElemento& cambio)
{
    if (ids.isEmpty())
        return {};
    const QList<PunteroElemento>& actuales = estado.pantalla().elementos();
    QList<PunteroElemento> lista;
    bool cambia = false;
    for (qsizetype i = 0; i < actuales.size(); ++i) {
        const PunteroElemento& e = actuales[i];
        if (!ids.contains(e->id()))
            continue;
        PunteroElemento nuevo = cambio(e);
        // Null or the same pointer means "no change". The comparison is by identity, so a fresh
        // copy with equal contents does count as one.
        if (!nuevo || nuevo == e)
            continue;
        if (!cambia) {
            // The list is copied at the first real change; being a full copy, its indices match
            // those of `actuales`.
            lista = actuales;
            cambia = true;
        }
        lista[i] = std::move(nuevo);
    }
    if (!cambia)
        return {};
    return {.diagrama = conPantallaActual(
                estado, [&](const PantallaDiagrama& p) { return p.copyWith({.elementos = lista}); })};
}

// Follows the order of the screen, not of `ids`: asking for c, a on a screen with a, b, c gives a,
// c. Unknown ids are dropped and repeated ones count once.
QList<PunteroElemento> elementosCon(const PantallaDiagrama& pantalla, const QStringList& ids)
{
    QList<PunteroElemento> r;
    if (ids.isEmpty())
        return r;
    const QSet<QString> conjunto(ids.begin(), ids.end());
    for (const PunteroElemento& e : pantalla.elementos())
        if (conjunto.contains(e->id()))
            r.append(e);
    return r;
}

// Adds the direct contents of the listed containers, one level deep, in screen order. An element
// both listed and contained appears once, because the screen is walked a single time.
QList<PunteroElemento> conContenido(const PantallaDiagrama& pantalla, const QList<PunteroElemento>& lista)
{
    QSet<QString> ids, contenedores;
    for (const PunteroElemento& e : lista) {
        ids.insert(e->id());
        if (e->clase() == TipoElemento::contenedor)
            contenedores.insert(e->id());
    }
    QList<PunteroElemento> r;
    for (const PunteroElemento& e : pantalla.elementos())
        if (ids.contains(e->id()) || (e->contenedor() && contenedores.contains(*e->contenedor())))
            r.append(e);
    return r;
}

} // namespace Edicion
