/*
 * Builds the edits on the selected elements of the current screen: copying, pasting, deleting,
 * grouping, naming, locking, moving, ordering, aligning and distributing, plus the insertion of a
 * ready-made set. The list of elements is also the drawing order, so copies are appended and end
 * up in front. Copies pass through two steps that must go in this order: new element ids with
 * their references reassigned, then regrupar, which needs the old group ids still on them. Changes
 * that keep the list as it is go through cambiarElementos, where returning the same pointer leaves
 * an element unchanged. An empty result means there is nothing to apply.
 */
#include "Diagrama/Edicion/ComandosSeleccion.h"

#include "Diagrama/Almacen/PlantillaDiagrama.h"
#include "Diagrama/Documento/AccionesElemento.h"
#include "Diagrama/Documento/ColocarEnContenedores.h"
#include "Diagrama/Documento/IdDiagrama.h"
#include "Diagrama/Documento/ReasignarCopias.h"
#include "Diagrama/Tuberias/AjustarTuberias.h"

#include <algorithm>
#include <cmath>
#include <numeric>

using namespace Qt::StringLiterals;

namespace ComandosSeleccionInterno {

// The two lists belong together: the copies already carry the ids of these new groups, so both
// have to be added to the same screen or the elements would name groups it lacks.
struct Regrupados
{
    QList<PunteroElemento> copias;
    QList<GrupoElementos> grupos;
};

// Grupos nuevos para las copias: uno por grupo de origen, con al menos dos miembros.
Regrupados regrupar(const QList<PunteroElemento>& copias, const QList<GrupoElementos>& origen,
                    bool copia = true)
{
    // `indicePorViejo` leads from an old group id to its position in `nuevos`; `miembros` runs
    // parallel to `nuevos`, and `grupoDe` parallel to `copias`, with -1 for an ungrouped element.
    QHash<QString, qsizetype> indicePorViejo;
    QList<GrupoElementos> nuevos;
    QList<int> miembros;
    QList<qsizetype> grupoDe(copias.size(), -1);
    for (qsizetype i = 0; i < copias.size(); ++i) {
        const std::optional<QString>& viejo = copias[i]->grupo();
        if (!viejo)
            continue;
        auto it = indicePorViejo.constFind(*viejo);
        if (it == indicePorViejo.constEnd()) {
            const auto fuente = std::find_if(origen.begin(), origen.end(),
                                             [&](const GrupoElementos& g) { return g.id() == *viejo; });
            // An element may name a group that did not come in `origen`; it still gets a new
            // group, with the generic name.
            QString nombre = fuente == origen.end()
                                 ? u"Grupo"_s
                                 : (copia ? fuente->nombre() + u" (copia)"_s : fuente->nombre());
            nuevos.append(GrupoElementos(nuevoIdDiagrama(), std::move(nombre)));
            miembros.append(0);
            it = indicePorViejo.insert(*viejo, nuevos.size() - 1);
        }
        grupoDe[i] = *it;
        ++miembros[*it];
    }
    Regrupados r;
    r.copias.reserve(copias.size());
    // A second pass is needed because the number of members is known only after seeing all the
    // copies. With old groups A, A, B the counts are 2 and 1: the first two copies take the new id
    // for A, and the third is left ungrouped.
    for (qsizetype i = 0; i < copias.size(); ++i) {
        if (grupoDe[i] < 0)
            r.copias.append(copias[i]);
        else if (miembros[grupoDe[i]] < 2)
            r.copias.append(copias[i]->conGrupo(std::nullopt));
        else
            r.copias.append(copias[i]->conGrupo(nuevos[grupoDe[i]].id()));
    }
    // The same threshold as above, so no group is returned without copies that name it.
    for (qsizetype g = 0; g < nuevos.size(); ++g)
        if (miembros[g] >= 2)
            r.grupos.append(nuevos[g]);
    return r;
}

// Redondeo a unidades enteras, las mitades lejos del cero.
double redondear(double v)
{
    return std::round(v);
}

// The list must not be empty, since first() needs an element; alinear guarantees it by asking for
// two.
QRectF caja(const QList<PunteroElemento>& elementos)
{
    QRectF r = elementos.first()->marco().rect();
    for (const PunteroElemento& e : elementos)
        r = r.united(e->marco().rect());
    return r;
}

// Exact comparison of position and size, with no tolerance: it detects a pasted element that would
// cover its original completely, not one that is merely close.
bool mismoMarcoRect(const Marco& a, const Marco& b)
{
    return a.x() == b.x() && a.y() == b.y() && a.ancho() == b.ancho() && a.alto() == b.alto();
}

QStringList idsDe(const QList<PunteroElemento>& elementos)
{
    QStringList ids;
    ids.reserve(elementos.size());
    for (const PunteroElemento& e : elementos)
        ids.append(e->id());
    return ids;
}

// Moves the copy right and down without crossing the right and bottom edges. On a screen 800 wide,
// a copy 100 wide gets at most x = 700, so one whose original was already there does not move on
// that axis.
PunteroElemento copiaDesplazada(const PantallaDiagrama& p, const PunteroElemento& e)
{
    const Marco& m = e->marco();
    const double x = std::min(m.x() + Edicion::desplazamientoCopia, p.ancho() - m.ancho());
    const double y = std::min(m.y() + Edicion::desplazamientoCopia, p.alto() - m.alto());
    return e->conMarco(m.copyWith({.x = x, .y = y}));
}

// Gives the elements new ids and keeps the order and the old group; the result is meant to go
// through regrupar before it reaches a screen.
QList<PunteroElemento> copias(const PantallaDiagrama& p, const QList<PunteroElemento>& elementos,
                              bool desplazar)
{
    QList<PunteroElemento> copias;
    copias.reserve(elementos.size());
    QHash<QString, QString> nuevos;
    for (const PunteroElemento& e : elementos) {
        PunteroElemento c = e->conIdNuevo();
        if (desplazar)
            c = copiaDesplazada(p, c);
        // A copy is born unlocked, even from a locked original, because moving, aligning and
        // distributing skip locked elements and the copy could not be put in its place.
        if (c->bloqueado())
            c = c->conBloqueo(false);
        nuevos.insert(e->id(), c->id());
        copias.append(std::move(c));
    }
    return reasignarCopias(copias, nuevos);
}

// El cambio de `Edicion::cambiarElementos` sobre la selección.
ResultadoEdicion cambiarSeleccion(const EstadoEdicion& estado, const CambioElemento& cambio)
{
    // The set loses the order of the selection, so `cambio` must not depend on the order in which
    // it receives the elements.
    return Edicion::cambiarElementos(estado, QSet<QString>(estado.seleccion.begin(), estado.seleccion.end()),
                                     cambio);
}

} // namespace ComandosSeleccionInterno

namespace Edicion {

QStringList seleccionTodo(const EstadoEdicion& estado)
{
    QStringList ids;
    // Elements of unknown class and those for which enOtraHoja holds stay out, so a later command
    // on the whole selection does not touch them. The ids come out in drawing order, not in the
    // order of any earlier selection.
    for (const PunteroElemento& e : estado.pantalla().elementos())
        if (e->clase() != TipoElemento::desconocido && !estado.enOtraHoja(*e))
            ids.append(e->id());
    return ids;
}

// Common end of pegar and duplicarSeleccion. `recorte.grupos` may bring groups that no element
// uses, because regrupar creates groups from what the copies name and not from that list.
ResultadoEdicion anadirCopias(const EstadoEdicion& estado, const Recorte& recorte, bool desplazar,
                              bool copiaDeGrupo)
{
    using namespace ComandosSeleccionInterno;
    const Regrupados r =
        regrupar(copias(estado.pantalla(), recorte.elementos, desplazar), recorte.grupos, copiaDeGrupo);
    if (r.copias.isEmpty())
        return {};
    return {.diagrama = conPantallaActual(estado,
                                          [&](const PantallaDiagrama& p) {
                                              // Elements and groups are added in the same
                                              // copyWith, so there is no intermediate screen with
                                              // elements that name a missing group.
                                              return p.copyWith({.elementos = p.elementos() + r.copias,
                                                                 .grupos = p.grupos() + r.grupos});
                                          }),
            .seleccion = idsDe(r.copias)};
}

ResultadoEdicion pegar(const EstadoEdicion& estado, const Recorte& recorte)
{
    if (recorte.elementos.isEmpty())
        return {};
    const QList<PunteroElemento>& actuales = estado.pantalla().elementos();
    // A single exact match shifts all the copies, not just the one that covers another, to keep
    // the arrangement between them. With no match, as when pasting on an empty screen, they keep
    // their original positions.
    const bool tapa =
        std::any_of(recorte.elementos.begin(), recorte.elementos.end(), [&](const PunteroElemento& c) {
            return std::any_of(actuales.begin(), actuales.end(), [&](const PunteroElemento& e) {
                return ComandosSeleccionInterno::mismoMarcoRect(c->marco(), e->marco());
            });
        });
    return anadirCopias(estado, recorte, tapa);
}

// Pastes on several screens in a single edit, without shifting the copies. The selection changes
// only if the current screen is among those that received them.
ResultadoPegado pegarEn(const EstadoEdicion& estado, const Recorte& recorte, const QSet<QString>& destinos,
                        const std::optional<QString>& origen)
{
    using namespace ComandosSeleccionInterno;
    if (recorte.elementos.isEmpty())
        return {};
    QList<PantallaDiagrama> pantallas = estado.diagrama->pantallas();
    int cuenta = 0;
    QStringList idsActual;
    for (PantallaDiagrama& p : pantallas) {
        // Comparing an id with an empty optional gives false, so without `origen` no destination
        // is left out for that reason.
        if (!destinos.contains(p.id()) || p.id() == origen)
            continue;
        // The copies are made again for each screen: sharing them would repeat element and group
        // ids across the document.
        const Regrupados r = regrupar(copias(p, recorte.elementos, false), recorte.grupos);
        p = ajustarTuberias(colocarEnContenedores(
            p.copyWith({.elementos = p.elementos() + r.copias, .grupos = p.grupos() + r.grupos}),
            estado.arrastrados));
        if (p.id() == estado.pantallaId)
            idsActual += idsDe(r.copias);
        ++cuenta;
    }
    if (cuenta == 0)
        return {};
    ResultadoPegado r{.pantallas = cuenta};
    r.edicion.diagrama =
        std::make_shared<const Diagrama>(estado.diagrama->copyWith({.pantallas = std::move(pantallas)}));
    // If the current screen received nothing, the field stays unset and its selection is kept.
    if (!idsActual.isEmpty())
        r.edicion.seleccion = std::move(idsActual);
    return r;
}

ResultadoEdicion duplicarSeleccion(const EstadoEdicion& estado)
{
    const QList<PunteroElemento> contenido = conContenido(estado.pantalla(), estado.seleccionados());
    if (contenido.isEmpty())
        return {};
    // All the groups of the screen are passed, without filtering; those with fewer than two copied
    // members produce no group.
    return anadirCopias(estado, {.elementos = contenido, .grupos = estado.pantalla().grupos()}, true);
}

ResultadoEdicion borrarSeleccion(const EstadoEdicion& estado)
{
    const QList<PunteroElemento> contenido = conContenido(estado.pantalla(), estado.seleccionados());
    if (contenido.isEmpty())
        return {};
    // The ids are gathered from the widened list and not from the selection, so what conContenido
    // adds is deleted as well.
    QSet<QString> fuera;
    for (const PunteroElemento& e : contenido)
        fuera.insert(e->id());
    return {.diagrama = conPantallaActual(estado,
                                          [&](const PantallaDiagrama& p) {
                                              QList<PunteroElemento> quedan;
                                              for (const PunteroElemento& e : p.elementos())
                                                  if (!fuera.contains(e->id()))
                                                      quedan.append(e);
                                              return sinGruposVacios(p.copyWith({.elementos = quedan}));
                                          }),
            .seleccion = QStringList{}};
}

// The members become consecutive in the drawing order, at the height of the frontmost one, and
// keep their order among themselves. The group is returned too, because its id is created here and
// the caller could not know it otherwise.
ResultadoGrupo agrupar(const EstadoEdicion& estado)
{
    if (estado.seleccionados().size() < 2)
        return {};
    const GrupoElementos grupo(nuevoIdDiagrama(),
                               u"Grupo "_s + QString::number(estado.pantalla().grupos().size() + 1));
    const QSet<QString> ids(estado.seleccion.begin(), estado.seleccion.end());
    const auto cambio = [&](const PantallaDiagrama& p) {
        const QList<PunteroElemento>& elementos = p.elementos();
        // Position of the frontmost selected element. With a, B, c, D, e and B, D selected it is
        // 3: a and c go before, e goes after, and the result is a, c, B, D, e.
        qsizetype ultimo = -1;
        for (qsizetype i = 0; i < elementos.size(); ++i)
            if (ids.contains(elementos[i]->id()))
                ultimo = i;
        QList<PunteroElemento> antes, miembros, despues;
        for (qsizetype i = 0; i < elementos.size(); ++i) {
            const PunteroElemento& e = elementos[i];
            if (ids.contains(e->id()))
                miembros.append(e->conGrupo(grupo.id()));
            else if (i <= ultimo)
                antes.append(e);
            else
                despues.append(e);
        }
        // An element that was in another group has just left it, hence the pass through
        // sinGruposVacios once the new group is in the list.
        return sinGruposVacios(p.copyWith(
            {.elementos = antes + miembros + despues, .grupos = p.grupos() + QList<GrupoElementos>{grupo}}));
    };
    return {.edicion = {.diagrama = conPantallaActual(estado, cambio)}, .grupo = grupo};
}

// Takes out of their group just the selected elements; a member that is not selected keeps naming
// it.
ResultadoEdicion desagrupar(const EstadoEdicion& estado)
{
    const QList<PunteroElemento> elegidos = estado.seleccionados();
    const bool alguno = std::any_of(elegidos.begin(), elegidos.end(),
                                    [](const PunteroElemento& e) { return e->grupo().has_value(); });
    if (!alguno)
        return {};
    const QSet<QString> ids(estado.seleccion.begin(), estado.seleccion.end());
    return {.diagrama = conPantallaActual(estado, [&](const PantallaDiagrama& p) {
                QList<PunteroElemento> lista;
                lista.reserve(p.elementos().size());
                for (const PunteroElemento& e : p.elementos())
                    lista.append(ids.contains(e->id()) && e->grupo() ? e->conGrupo(std::nullopt) : e);
                return sinGruposVacios(p.copyWith({.elementos = lista}));
            })};
}

ResultadoEdicion renombrarGrupo(const EstadoEdicion& estado, const QString& grupoId, const QString& nombre)
{
    const QString limpio = nombre.trimmed();
    if (limpio.isEmpty() || !estado.pantalla().grupo(grupoId))
        return {};
    return {.diagrama = conPantallaActual(estado,
                                          [&](const PantallaDiagrama& p) {
                                              QList<GrupoElementos> grupos = p.grupos();
                                              for (GrupoElementos& g : grupos)
                                                  if (g.id() == grupoId)
                                                      g = GrupoElementos(g.id(), limpio);
                                              return p.copyWith({.grupos = grupos});
                                          }),
            .agrupar = u"grupo_"_s + grupoId};
}

ResultadoEdicion renombrarElemento(const EstadoEdicion& estado, const QString& id, const QString& nombre)
{
    const QString limpio = nombre.trimmed();
    // Unlike in renombrarGrupo, an empty name is not rejected here: it reaches conNombreCapa as
    // the layer name.
    ResultadoEdicion r = cambiarElementos(estado, {id}, [&](const PunteroElemento& e) {
        return e->nombreCapa() == limpio ? e : e->conNombreCapa(limpio);
    });
    // The key carries the id, so renaming two different elements gives two different keys. It is
    // set only when there is an edit to label.
    if (r.diagrama)
        r.agrupar = u"nombre_"_s + id;
    return r;
}

ResultadoEdicion alternarBloqueo(const EstadoEdicion& estado)
{
    const QList<PunteroElemento> elegidos = estado.seleccionados();
    if (elegidos.isEmpty())
        return {};
    // One unlocked element is enough to lock them all; they are unlocked only when all were
    // locked. With one locked and one unlocked, the first call locks the second element and the
    // next call unlocks both.
    const bool bloquear = std::any_of(elegidos.begin(), elegidos.end(),
                                      [](const PunteroElemento& e) { return !e->bloqueado(); });
    return ComandosSeleccionInterno::cambiarSeleccion(estado, [&](const PunteroElemento& e) {
        return e->bloqueado() == bloquear ? e : e->conBloqueo(bloquear);
    });
}

ResultadoEdicion desplazarSeleccion(const EstadoEdicion& estado, double dx, double dy)
{
    // Locked elements are left out here, so they neither move nor count in the key below; if all
    // are locked there is no edit.
    QStringList movidos;
    for (const PunteroElemento& e : estado.seleccionados())
        if (!e->bloqueado())
            movidos.append(e->id());
    if (movidos.isEmpty())
        return {};
    ResultadoEdicion r = cambiarElementos(
        estado, QSet<QString>(movidos.begin(), movidos.end()), [&](const PunteroElemento& e) {
            const Marco& m = e->marco();
            return e->conMarco(m.copyWith({.x = m.x() + dx, .y = m.y() + dy}));
        });
    if (r.diagrama)
        r.agrupar = u"flechas_"_s + movidos.join(u',');
    return r;
}

// With `alFrente` or `alFondo` the step is ignored, and if both come the front wins. Otherwise
// `paso` positive goes towards the front and negative towards the back.
ResultadoEdicion moverCapa(const EstadoEdicion& estado, bool alFondo, bool alFrente, int paso)
{
    if (estado.seleccion.isEmpty())
        return {};
    const QSet<QString> ids(estado.seleccion.begin(), estado.seleccion.end());
    const QList<PunteroElemento>& actuales = estado.pantalla().elementos();
    QList<PunteroElemento> lista = actuales;
    if (alFrente || alFondo) {
        QList<PunteroElemento> elegidos, otros;
        // Both lists are filled in drawing order, so the chosen elements keep their order among
        // themselves on reaching either end.
        for (const PunteroElemento& e : lista)
            (ids.contains(e->id()) ? elegidos : otros).append(e);
        if (elegidos.isEmpty())
            return {};
        lista = alFrente ? otros + elegidos : elegidos + otros;
    } else {
        if (paso == 0)
            return {};
        const qsizetype n = lista.size();
        QList<qsizetype> posiciones;
        for (qsizetype i = 0; i < n; ++i)
            if (ids.contains(lista[i]->id()))
                posiciones.append(i);
        // The one that goes ahead in the direction of the move has to go first. With A, B, c, d,
        // both capitals chosen and a step of 1, B swaps with c and then A swaps with c, giving c,
        // A, B, d. Starting with A, it would find B in its way and stay behind.
        if (paso > 0)
            std::reverse(posiciones.begin(), posiciones.end());
        // Las posiciones se recorren sobre la lista que va cambiando: se busca cada elegido por su objeto.
        for (const qsizetype original : posiciones) {
            const PunteroElemento elegido = actuales[original];
            const qsizetype k = lista.indexOf(elegido);
            const qsizetype destino = std::clamp<qsizetype>(k + paso, 0, n - 1);
            // Not swapping with another chosen element keeps the group in order when it meets an
            // end: in c, d, A, B with a step of 1, B has no room and A does not jump over it.
            if (destino == k || ids.contains(lista[destino]->id()))
                continue;
            lista.swapItemsAt(k, destino);
        }
    }
    // The lists hold pointers, so equality means the same objects in the same order, as when
    // bringing to the front what was already there.
    if (lista == actuales)
        return {};
    return {.diagrama = conPantallaActual(
                estado, [&](const PantallaDiagrama& p) { return p.copyWith({.elementos = lista}); })};
}

ResultadoEdicion alinear(const EstadoEdicion& estado, AlineacionGrupo modo)
{
    const QList<PunteroElemento> elegidos = estado.seleccionados();
    if (elegidos.size() < 2)
        return {};
    // The box includes the locked elements: they do not move, but they do count as a reference for
    // the others.
    const QRectF c = ComandosSeleccionInterno::caja(elegidos);
    return ComandosSeleccionInterno::cambiarSeleccion(estado,
                                                      [&](const PunteroElemento& e) -> PunteroElemento {
                                                          if (e->bloqueado())
                                                              return e;
                                                          const Marco& m = e->marco();
                                                          double x = m.x(), y = m.y();
                                                          switch (modo) {
                                                          case AlineacionGrupo::izquierda:
                                                              x = c.left();
                                                              break;
                                                          case AlineacionGrupo::centroHorizontal:
                                                              x = c.center().x() - m.ancho() / 2;
                                                              break;
                                                          case AlineacionGrupo::derecha:
                                                              x = c.right() - m.ancho();
                                                              break;
                                                          case AlineacionGrupo::arriba:
                                                              y = c.top();
                                                              break;
                                                          case AlineacionGrupo::centroVertical:
                                                              y = c.center().y() - m.alto() / 2;
                                                              break;
                                                          case AlineacionGrupo::abajo:
                                                              y = c.bottom() - m.alto();
                                                              break;
                                                          }
                                                          // Both coordinates are rounded, including the one
                                                          // the mode does not change. Centring an element 25
                                                          // wide in a box from 0 to 100 gives 37.5, which
                                                          // becomes 38.
                                                          x = ComandosSeleccionInterno::redondear(x);
                                                          y = ComandosSeleccionInterno::redondear(y);
                                                          if (x == m.x() && y == m.y())
                                                              return e;
                                                          return e->conMarco(m.copyWith({.x = x, .y = y}));
                                                      });
}

// Leaves equal gaps between consecutive elements, keeping the outermost starts apart from
// rounding. It takes three because with two there is nothing in between to place.
ResultadoEdicion distribuir(const EstadoEdicion& estado, bool horizontal)
{
    QList<PunteroElemento> elegidos = estado.seleccionados();
    if (elegidos.size() < 3)
        return {};
    const auto inicio = [&](const PunteroElemento& e) {
        return horizontal ? e->marco().x() : e->marco().y();
    };
    const auto tamano = [&](const PunteroElemento& e) {
        return horizontal ? e->marco().ancho() : e->marco().alto();
    };
    // Con el mismo comienzo manda el orden de dibujo.
    std::stable_sort(
        elegidos.begin(), elegidos.end(),
        [&](const PunteroElemento& a, const PunteroElemento& b) { return inicio(a) < inicio(b); });
    // The stretch ends with the element that starts last. With starts 0, 30, 90 and sizes 10, 20,
    // 10, the stretch is 100, the sizes add up to 40 and each gap is 30, so the starts become 0,
    // 40, 90.
    const double tramo = inicio(elegidos.last()) + tamano(elegidos.last()) - inicio(elegidos.first());
    const double suma = std::accumulate(elegidos.begin(), elegidos.end(), 0.0,
                                        [&](double s, const PunteroElemento& e) { return s + tamano(e); });
    // It is negative when the sizes do not fit in the stretch, and then the elements overlap
    // evenly: three of size 50 starting at 0, 10 and 60 give a gap of -20 and starts 0, 30, 60.
    const double hueco = (tramo - suma) / double(elegidos.size() - 1);
    // The positions are stored by id because the change receives elements one by one, without
    // their place in the sorted list. They are added up unrounded, so the rounding error does not
    // build up from one to the next.
    QHash<QString, double> posicion;
    double p = inicio(elegidos.first());
    for (qsizetype i = 0; i < elegidos.size(); ++i) {
        if (i > 0)
            p += tamano(elegidos[i - 1]) + hueco;
        posicion.insert(elegidos[i]->id(), p);
    }
    return ComandosSeleccionInterno::cambiarSeleccion(
        estado, [&](const PunteroElemento& e) -> PunteroElemento {
            // A locked element has taken part in the calculation with its size and its turn, but
            // it stays where it was.
            if (e->bloqueado() || !posicion.contains(e->id()))
                return e;
            const double v = ComandosSeleccionInterno::redondear(posicion.value(e->id()));
            const Marco& m = e->marco();
            if (v == (horizontal ? m.x() : m.y()))
                return e;
            return e->conMarco(horizontal ? m.copyWith({.x = v}) : m.copyWith({.y = v}));
        });
}

// Adds the set to the current screen around `centro`, with new ids and the group names as they
// come. It builds the document itself because the screen and the calculated parameters have to
// change in the same edit.
ResultadoEdicion insertarConjunto(const EstadoEdicion& estado, const PantallaDiagrama& conjunto,
                                  const QList<ParametroCalculado>& calculados, QPointF centro)
{
    using namespace ComandosSeleccionInterno;
    if (conjunto.elementos().isEmpty())
        return {};
    const Diagrama& documento = *estado.diagrama;
    const QSizeF tamano = PlantillaDiagrama::tamanoConjunto(conjunto);
    const PantallaDiagrama& actual = estado.pantalla();
    const auto desplazamiento = [](double ancho, double pantallaAncho, double c) {
        // A set that does not fit starts at 0. This also protects the clamp, whose upper limit
        // would otherwise be below the lower one.
        if (ancho >= pantallaAncho)
            return 0.0;
        // For a set 200 wide on a screen 800 wide, a centre at 400 gives 300; one at 50 would give
        // -50 and stays at 0, and one at 790 would give 690 and stays at 600.
        return std::round(std::clamp(c - ancho / 2, 0.0, pantallaAncho - ancho));
    };
    const double dx = desplazamiento(tamano.width(), actual.ancho(), centro.x());
    const double dy = desplazamiento(tamano.height(), actual.alto(), centro.y());
    const QString inicioId = documento.pantallaInicial() ? documento.pantallaInicial()->id() : QString();
    QList<PunteroElemento> copias;
    QHash<QString, QString> nuevos;
    for (const PunteroElemento& e : conjunto.elementos()) {
        PunteroElemento c = conDestinoResuelto(e->conIdNuevo(), inicioId);
        if (const auto accion = accionDe(*c); accion && accion->tipo() == TipoAccionBoton::irAPantalla) {
            const std::optional<QString>& destino = accion->pantallaId();
            // A link to a screen the document does not have is emptied but the action remains. The
            // start destination was resolved above, so here it is already compared as an ordinary
            // id.
            if (!destino || !documento.pantalla(*destino))
                c = conAccion(c, AccionBoton(TipoAccionBoton::irAPantalla));
        }
        const Marco& m = c->marco();
        // The same displacement for all the elements, so the layout of the set does not change.
        c = c->conMarco(m.copyWith({.x = m.x() + dx, .y = m.y() + dy}));
        nuevos.insert(e->id(), c->id());
        copias.append(std::move(c));
    }
    const Regrupados r = regrupar(reasignarCopias(copias, nuevos), conjunto.grupos(), false);

    const qsizetype i = estado.indicePantalla();
    QList<PantallaDiagrama> pantallas = documento.pantallas();
    // A reference to the very position that is replaced next: it serves to build the new screen,
    // and after the assignment it would show the new one.
    const PantallaDiagrama& antes = pantallas[i];
    pantallas[i] = ajustarTuberias(colocarEnContenedores(
        antes.copyWith({.elementos = antes.elementos() + r.copias, .grupos = antes.grupos() + r.grupos}),
        estado.arrastrados));
    Diagrama::Cambios cambios{.pantallas = std::move(pantallas)};
    QList<ParametroCalculado> lista = documento.calculados();
    bool nuevosCalculados = false;
    for (const ParametroCalculado& c : calculados) {
        // Checked against the growing list: a parameter the document already has keeps its
        // definition, and one repeated in `calculados` enters once.
        if (std::none_of(lista.begin(), lista.end(),
                         [&](const ParametroCalculado& o) { return o.id() == c.id(); })) {
            lista.append(c);
            nuevosCalculados = true;
        }
    }
    if (nuevosCalculados)
        cambios.calculados = std::move(lista);
    return {.diagrama = std::make_shared<const Diagrama>(documento.copyWith(cambios)),
            .seleccion = idsDe(r.copias)};
}

} // namespace Edicion
