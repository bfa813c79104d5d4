/*
 * Computes the edits behind dragging, dropping, resizing and changing screen. The commands take
 * the state as constant and return a new diagram inside a result, or an empty result when there is
 * nothing to do; the controller is what applies it. During a drag desplazarMarcos is called over
 * and over with the same starting frames, and the gesture ends with either soltarArrastrados or
 * moverAPantalla. Slot membership changes only in those last two.
 */
#include "Diagrama/Edicion/ComandosArrastre.h"

#include "Diagrama/Documento/ColocarEnContenedores.h"
#include "Diagrama/Tuberias/CambioTuberias.h"

#include <algorithm>
#include <cmath>

namespace ComandosArrastreInterno {

// The minimum wins when the limits cross, a case std::clamp does not allow. With a screen 30 wide
// and an element 10 wide, the limits are 24 - 10 = 14 and 30 - 24 = 6, and the result is 14.
double limitar(double v, double minimo, double maximo)
{
    return std::max(minimo, std::min(v, maximo));
}

// La lista tras soltar uno solo sobre `objetivo`.
QList<PunteroElemento> enObjetivo(QList<PunteroElemento> lista, const QString& id, const RefHueco& objetivo)
{
    // The place the dragged element leaves, kept for the occupant. If A goes from slot 2 to slot
    // 5, the element in 5 moves to 2; if A was loose, both values are empty and the occupant
    // becomes loose.
    std::optional<QString> contenedorAntes;
    std::optional<int> huecoAntes;
    qsizetype propio = -1, otro = -1;
    for (qsizetype i = 0; i < lista.size(); ++i) {
        const PunteroElemento& e = lista[i];
        // Tested before the occupant, so an element dropped on the slot it already holds is not
        // taken for its own occupant.
        if (e->id() == id) {
            propio = i;
            contenedorAntes = e->contenedor();
            huecoAntes = e->hueco();
        } else if (otro < 0 && e->contenedor() == objetivo.contenedor && e->hueco() == objetivo.hueco) {
            otro = i;
        }
    }
    if (propio < 0)
        return lista;
    lista[propio] = lista[propio]->enHueco(objetivo.contenedor, objetivo.hueco);
    if (otro >= 0)
        lista[otro] = lista[otro]->enHueco(contenedorAntes, huecoAntes);
    return lista;
}

} // namespace ComandosArrastreInterno

namespace Edicion {

ResultadoEdicion desplazarMarcos(const EstadoEdicion& estado, const QHash<QString, Marco>& inicios,
                                 QPointF desplazamiento)
{
    using ComandosArrastreInterno::limitar;
    QSet<QString> ids;
    for (auto it = inicios.begin(); it != inicios.end(); ++it)
        ids.insert(it.key());
    const double w = estado.pantalla().ancho(), h = estado.pantalla().alto();
    return cambiarElementos(estado, ids, [&](const PunteroElemento& e) -> PunteroElemento {
        // Position comes from the starting frame and size from the current one; only x and y are
        // replaced.
        const Marco& inicio = inicios[e->id()];
        // The limits let an element leave the screen until just the margin remains visible. With
        // an element 100 wide on a screen 800 wide, x goes from 24 - 100 = -76 to 800 - 24 = 776.
        // Each element is limited on its own, so at the edge a selection can lose its relative
        // distances.
        const Marco nuevo = e->marco().copyWith(
            {.x = std::round(limitar(inicio.x() + desplazamiento.x(), margenDentro - e->marco().ancho(),
                                     w - margenDentro)),
             .y = std::round(limitar(inicio.y() + desplazamiento.y(), margenDentro - e->marco().alto(),
                                     h - margenDentro))});
        // An element that did not move keeps its pointer instead of being replaced by an equal
        // copy.
        return nuevo == e->marco() ? e : e->conMarco(nuevo);
    });
}

ResultadoEdicion soltarArrastrados(const EstadoEdicion& estado, const QSet<QString>& arrastrados,
                                   const std::optional<RefHueco>& objetivo)
{
    if (arrastrados.isEmpty())
        return {};
    return {.diagrama = conPantallaActual(estado, [&](const PantallaDiagrama& p) {
                QList<PunteroElemento> lista = p.elementos();
                // With several elements the target is ignored and the rule below applies.
                if (objetivo && arrastrados.size() == 1)
                    return p.copyWith({.elementos = ComandosArrastreInterno::enObjetivo(
                                           std::move(lista), *arrastrados.begin(), *objetivo)});
                // An element dragged together with its container stays in its slot; it comes out
                // only when the container is left behind.
                for (PunteroElemento& e : lista)
                    if (arrastrados.contains(e->id()) && e->enContenedor() &&
                        !arrastrados.contains(*e->contenedor()))
                        e = e->enHueco(std::nullopt, std::nullopt);
                return p.copyWith({.elementos = std::move(lista)});
            })};
}

ResultadoMovidos moverAPantalla(const EstadoEdicion& estado, const QHash<QString, Marco>& inicios,
                                const QString& destino)
{
    const qsizetype i = estado.indicePantalla();
    const PantallaDiagrama* otra = estado.diagrama->pantalla(destino);
    // The index is checked first because the current screen is read by it below. Moving to the
    // same screen is refused, as origin and arrival would be two versions of one screen.
    if (i < 0 || !otra || destino == estado.pantalla().id() || inicios.isEmpty())
        return {};
    const PantallaDiagrama& actual = estado.diagrama->pantallas()[i];
    QList<PunteroElemento> seleccionadosAhora;
    for (const PunteroElemento& e : actual.elementos())
        if (inicios.contains(e->id()))
            seleccionadosAhora.append(e);
    // Adds what is inside the selected containers, so more elements may move than there are
    // entries in `inicios`.
    const QList<PunteroElemento> movidos = conContenido(actual, seleccionadosAhora);
    if (movidos.isEmpty())
        return {};
    QSet<QString> idsMovidos;
    for (const PunteroElemento& e : movidos)
        idsMovidos.insert(e->id());
    QList<PunteroElemento> llegan;
    QSet<QString> gruposMovidos;
    for (PunteroElemento e : movidos) {
        // The drag has already shifted these elements on the original screen, so they go back to
        // their starting frame. Contents that were not in `inicios` have no starting frame and
        // keep the current one.
        if (const auto it = inicios.constFind(e->id()); it != inicios.constEnd() && *it != e->marco())
            e = e->conMarco(*it);
        // Without this the element would arrive pointing to a container that stays on the other
        // screen.
        if (e->enContenedor() && !idsMovidos.contains(*e->contenedor()))
            e = e->enHueco(std::nullopt, std::nullopt);
        if (e->grupo())
            gruposMovidos.insert(*e->grupo());
        llegan.append(std::move(e));
    }
    QList<GrupoElementos> gruposDestino = otra->grupos();
    // A group travels with its first member to arrive, but is not added twice if the destination
    // already has that id. On the origin it disappears only when it is left without members.
    for (const GrupoElementos& g : actual.grupos())
        if (gruposMovidos.contains(g.id()) && !otra->grupo(g.id()))
            gruposDestino.append(g);
    QList<PunteroElemento> quedan;
    for (const PunteroElemento& e : actual.elementos())
        if (!idsMovidos.contains(e->id()))
            quedan.append(e);
    // Both screens are settled in the same order: first elements are placed in their containers,
    // then pipes are adjusted by comparing the screen before with the screen already placed.
    PantallaDiagrama origen = colocarEnContenedores(sinGruposVacios(actual.copyWith({.elementos = quedan})));
    origen = ajustarTuberiasTras(actual, origen);
    PantallaDiagrama llegada = colocarEnContenedores(
        otra->copyWith({.elementos = otra->elementos() + llegan, .grupos = gruposDestino}));
    llegada = ajustarTuberiasTras(*otra, llegada);
    QList<PantallaDiagrama> pantallas = estado.diagrama->pantallas();
    // Both screens are replaced in a single new diagram, so no state exists in which the elements
    // are on both or on neither.
    for (PantallaDiagrama& p : pantallas) {
        if (p.id() == actual.id())
            p = origen;
        else if (p.id() == destino)
            p = llegada;
    }
    return {.edicion = {.diagrama = std::make_shared<const Diagrama>(
                            estado.diagrama->copyWith({.pantallas = std::move(pantallas)})),
                        .seleccion = QStringList{}},
            .movidos = static_cast<int>(llegan.size())};
}

ResultadoEdicion cambiarMarco(const EstadoEdicion& estado, const QString& id, const Marco& marco)
{
    return cambiarElementos(
        estado, {id}, [&](const PunteroElemento& e) { return e->marco() == marco ? e : e->conMarco(marco); });
}

ResultadoEdicion cambiarProporcion(const EstadoEdicion& estado, double a, double b)
{
    // Written as a negation so that NaN is rejected too; `a <= 0` would let it through.
    if (!(a > 0) || !(b > 0))
        return {};
    const QSizeF tamano = PantallaDiagrama::tamanoPara(a, b);
    if (estado.pantalla().tamano() == tamano)
        return {};
    return {.diagrama = conPantallaActual(
                estado, [&](const PantallaDiagrama& p) { return p.copyWith({.tamano = tamano}); })};
}

QStringList conSuGrupo(const PantallaDiagrama& pantalla, const QString& id)
{
    const QList<PunteroElemento>& elementos = pantalla.elementos();
    const auto it = std::find_if(elementos.begin(), elementos.end(),
                                 [&](const PunteroElemento& e) { return e->id() == id; });
    // An element without a group, or an id that is not on the screen, gives a list with just that
    // id. Without this test, two elements with no group would compare as equal and be selected
    // together.
    if (it == elementos.end() || !(*it)->grupo())
        return {id};
    QStringList r;
    for (const PunteroElemento& e : elementos)
        if (e->grupo() == (*it)->grupo())
            r.append(e->id());
    return r;
}

} // namespace Edicion
