// Selección, portapapeles, grupos, capas, alineación y conjuntos de plantilla del controlador del editor.

#include "Diagrama/Edicion/EditorDiagramaController.h"

#include "Diagrama/Almacen/PlantillaDiagrama.h"
#include "Diagrama/Documento/AccionesElemento.h"
#include "Diagrama/Documento/ColocarEnContenedores.h"
#include "Diagrama/Documento/ElementoContenedor.h"
#include "Diagrama/Documento/IdDiagrama.h"
#include "Diagrama/Documento/ReasignarCopias.h"
#include "Diagrama/Tuberias/AjustarTuberias.h"

#include <algorithm>
#include <cmath>
#include <numeric>

using namespace Qt::StringLiterals;

namespace SeleccionEditorInterno {

// Result of regrupar. The two lists belong together: each group in `grupos` is referenced by at
// least two of `copias`, so a caller has to add both to the same screen.
struct Regrupados
{
    QList<PunteroElemento> copias;
    QList<GrupoElementos> grupos;
};

// Grupos nuevos para las copias: uno por grupo de origen, con al menos dos miembros.
Regrupados regrupar(const QList<PunteroElemento>& copias, const QList<GrupoElementos>& origen,
                    bool copia = true)
{
    // Maps an old group id to its position in `nuevos`; `miembros` runs parallel to `nuevos`, and
    // `grupoDe` holds that position for each copy, or -1 for a copy without a group.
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
            // A group id that `origen` does not list still gets a new group, under the plain name
            // "Grupo".
            const auto fuente = std::find_if(origen.begin(), origen.end(),
                                             [&](const GrupoElementos& g) { return g.id() == *viejo; });
            QString nombre = fuente == origen.end()
                                 ? u"Grupo"_s
                                 : (copia ? fuente->nombre() + u" (copia)"_s : fuente->nombre());
            nuevos.append(GrupoElementos(nuevoIdDiagrama(), std::move(nombre)));
            miembros.append(0);
            // insert returns an iterator to the new entry, so the dereference below works for both
            // a known and a newly met group.
            it = indicePorViejo.insert(*viejo, nuevos.size() - 1);
        }
        grupoDe[i] = *it;
        ++miembros[*it];
    }
    Regrupados r;
    r.copias.reserve(copias.size());
    // A second pass is needed because the member counts are final only after the first. With
    // copies in groups A, A and B, the first two move to the new group for A, while the third,
    // alone in B, ends up with no group.
    for (qsizetype i = 0; i < copias.size(); ++i) {
        if (grupoDe[i] < 0)
            r.copias.append(copias[i]);
        else if (miembros[grupoDe[i]] < 2)
            r.copias.append(copias[i]->conGrupo(std::nullopt));
        else
            r.copias.append(copias[i]->conGrupo(nuevos[grupoDe[i]].id()));
    }
    // The same threshold as in the loop above, so that no group is returned without members.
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

// Bounding box of the frames. The list must not be empty, since first() is read straight away;
// alinear makes sure of at least two elements before calling.
QRectF caja(const QList<PunteroElemento>& elementos)
{
    QRectF r = elementos.first()->marco().rect();
    for (const PunteroElemento& e : elementos)
        r = r.united(e->marco().rect());
    return r;
}

// Exact comparison of position and size, with no tolerance: frames that differ by a fraction of a
// unit count as different. Nothing else in Marco is compared.
bool mismoMarcoRect(const Marco& a, const Marco& b)
{
    return a.x() == b.x() && a.y() == b.y() && a.ancho() == b.ancho() && a.alto() == b.alto();
}

} // namespace SeleccionEditorInterno

// Drops the groups that no element refers to. A group left with a single member stays.
// borrarSeleccion, agrupar and desagrupar pass their edited screen through here, after the
// elements have their final group ids.
PantallaDiagrama EditorDiagramaController::_sinGruposVacios(const PantallaDiagrama& p)
{
    QSet<QString> usados;
    for (const PunteroElemento& e : p.elementos())
        if (e->grupo())
            usados.insert(*e->grupo());
    QList<GrupoElementos> grupos;
    for (const GrupoElementos& g : p.grupos())
        if (usados.contains(g.id()))
            grupos.append(g);
    // `grupos` is a filtered copy of p.grupos(), so equal sizes mean nothing was removed and the
    // screen can be returned as it is.
    if (grupos.size() == p.grupos().size())
        return p;
    return p.copyWith({.grupos = grupos});
}

// --- Selección -------------------------------------------------------------------------------------------

void EditorDiagramaController::seleccionar(const std::optional<QString>& id)
{
    // Selecting what is already the sole selection, or clearing an empty one, returns before
    // notificar. The id is not checked against the screen.
    if (id) {
        if (_idsSeleccionados.size() == 1 && _idsSeleccionados.first() == *id)
            return;
        _idsSeleccionados = QStringList{*id};
    } else {
        if (_idsSeleccionados.isEmpty())
            return;
        _idsSeleccionados.clear();
    }
    notificar();
}

// Keeps the first appearance of each id and the order given: a, b, a becomes a, b. Unlike
// seleccionar, it notifies even when the selection ends up the same.
void EditorDiagramaController::seleccionarVarios(const QStringList& ids)
{
    QStringList unicos;
    QSet<QString> vistos;
    for (const QString& id : ids)
        if (!vistos.contains(id)) {
            vistos.insert(id);
            unicos.append(id);
        }
    _idsSeleccionados = std::move(unicos);
    notificar();
}

void EditorDiagramaController::seleccionarTodo()
{
    QStringList ids;
    // Unknown elements and those for which estaEnOtraHoja holds are left out; locked elements are
    // included.
    for (const PunteroElemento& e : pantalla().elementos())
        if (e->clase() != TipoElemento::desconocido && !estaEnOtraHoja(*e))
            ids.append(e->id());
    seleccionarVarios(ids);
}

// Has a value only for a selection of exactly one id; none and several both give nullopt.
std::optional<QString> EditorDiagramaController::seleccionId() const
{
    if (_idsSeleccionados.size() == 1)
        return _idsSeleccionados.first();
    return std::nullopt;
}

// Null when the selection is not a single id, and also when that id is not on the current screen,
// so the result has to be checked before use.
PunteroElemento EditorDiagramaController::seleccion() const
{
    const auto id = seleccionId();
    if (!id)
        return nullptr;
    for (const PunteroElemento& e : pantalla().elementos())
        if (e->id() == *id)
            return e;
    return nullptr;
}

// The result follows the order of the screen's elements, not the order of selection, and skips ids
// that are not on the current screen. It can therefore be shorter than _idsSeleccionados, which is
// why callers test the size of this list.
QList<PunteroElemento> EditorDiagramaController::seleccionados() const
{
    QList<PunteroElemento> r;
    if (_idsSeleccionados.isEmpty())
        return r;
    const QSet<QString> ids(_idsSeleccionados.begin(), _idsSeleccionados.end());
    for (const PunteroElemento& e : pantalla().elementos())
        if (ids.contains(e->id()))
            r.append(e);
    return r;
}

QList<PunteroElemento> EditorDiagramaController::seleccionConContenido() const
{
    return _conContenido(seleccionados());
}

// Adds to the list the elements placed in its containers. The ids are gathered in a first pass
// because an element may come before its container on the screen. The second pass walks the screen
// once, so an element that is both listed and contained appears once, in screen order. Containment
// is followed one level only.
QList<PunteroElemento> EditorDiagramaController::_conContenido(const QList<PunteroElemento>& lista) const
{
    QSet<QString> ids, contenedores;
    for (const PunteroElemento& e : lista) {
        ids.insert(e->id());
        if (e->clase() == TipoElemento::contenedor)
            contenedores.insert(e->id());
    }
    QList<PunteroElemento> r;
    for (const PunteroElemento& e : pantalla().elementos())
        if (ids.contains(e->id()) || (e->contenedor() && contenedores.contains(*e->contenedor())))
            r.append(e);
    return r;
}

void EditorDiagramaController::irAElemento(const QString& pantallaId, const QString& elementoId)
{
    // An unknown screen leaves the current screen and the selection untouched.
    const PantallaDiagrama* destino = _diagrama->pantalla(pantallaId);
    if (!destino)
        return;
    _pantallaId = pantallaId;
    for (const PunteroElemento& e : destino->elementos()) {
        // enContenedor is tested before contenedor() and hueco() are dereferenced below.
        if (e->id() != elementoId || !e->enContenedor())
            continue;
        for (const PunteroElemento& c : destino->elementos()) {
            if (c->id() != *e->contenedor() || c->clase() != TipoElemento::contenedor)
                continue;
            const auto& contenedor = static_cast<const ElementoContenedor&>(*c);
            // In a container with sheets, the sheet that holds the element's slot is chosen, so
            // that the selected element is not left on a sheet other than the one displayed.
            if (contenedor.conHojas())
                _hojas.elegir(contenedor.id(), contenedor.hojaDeHueco(*e->hueco()));
        }
    }
    _idsSeleccionados = QStringList{elementoId};
    notificar();
}

// --- Copias ----------------------------------------------------------------------------------------------

PunteroElemento EditorDiagramaController::_copiaDesplazada(const PunteroElemento& e) const
{
    const Marco& m = e->marco();
    const PantallaDiagrama& p = pantalla();
    // The upper limit keeps the right edge on the screen. An element 100 wide at x = 700 on a
    // screen 800 wide stays at 700, because 800 - 100 is the limit; y works the same way with the
    // height.
    const double x = std::min(m.x() + desplazamientoCopia, p.ancho() - m.ancho());
    const double y = std::min(m.y() + desplazamientoCopia, p.alto() - m.alto());
    return e->conMarco(m.copyWith({.x = x, .y = y}));
}

// Copies get new ids and lose any lock, but still carry their old group ids: the result has to go
// through regrupar before it is added to a screen.
QList<PunteroElemento> EditorDiagramaController::_copias(const QList<PunteroElemento>& elementos,
                                                         bool desplazar) const
{
    QList<PunteroElemento> copias;
    copias.reserve(elementos.size());
    QHash<QString, QString> nuevos;
    for (const PunteroElemento& e : elementos) {
        PunteroElemento c = e->conIdNuevo();
        if (desplazar)
            c = _copiaDesplazada(c);
        if (c->bloqueado())
            c = c->conBloqueo(false);
        nuevos.insert(e->id(), c->id());
        copias.append(std::move(c));
    }
    // Runs after the loop because it needs the complete map from old to new ids, including those
    // of elements copied later in the list.
    return reasignarCopias(copias, nuevos);
}

// Adds the copies after the existing elements, so they are drawn last, and leaves them selected.
// pegar relies on that selection to find what it has just added.
void EditorDiagramaController::_anadirConGrupos(const QList<PunteroElemento>& copias,
                                                const QList<GrupoElementos>& grupos)
{
    SeleccionEditorInterno::Regrupados r = SeleccionEditorInterno::regrupar(copias, grupos);
    if (r.copias.isEmpty())
        return;
    QStringList ids;
    for (const PunteroElemento& e : r.copias)
        ids.append(e->id());
    // The ids are taken from the regrouped copies and selected before the screen changes, so the
    // selection already names the new elements when the change goes through.
    _seleccionSinNotificar(std::move(ids));
    _cambiarPantalla([&](const PantallaDiagrama& p) {
        return p.copyWith({.elementos = p.elementos() + r.copias, .grupos = p.grupos() + r.grupos});
    });
}

// --- Portapapeles ----------------------------------------------------------------------------------------

void EditorDiagramaController::copiar()
{
    // Contents of selected containers are copied along with them. With nothing selected the
    // clipboard keeps what it had.
    const QList<PunteroElemento> contenido = seleccionConContenido();
    if (contenido.isEmpty())
        return;
    _portapapeles = contenido;
    // All the groups of the screen are kept; regrupar later picks the ones the copies use and
    // takes their names from here.
    _gruposPortapapeles = pantalla().grupos();
    // pegarEn skips this screen when it pastes into several.
    _pantallaPortapapeles = pantalla().id();
    notificar();
}

void EditorDiagramaController::pegar()
{
    if (_portapapeles.isEmpty())
        return;
    const QList<PunteroElemento>& actuales = pantalla().elementos();
    // One clipboard frame matching one frame on the current screen is enough to shift all the
    // copies, so they move as a set. Pasting where the originals still stand shifts them; pasting
    // on a screen with no matching frame keeps their positions.
    const bool tapa = std::any_of(_portapapeles.begin(), _portapapeles.end(), [&](const PunteroElemento& c) {
        return std::any_of(actuales.begin(), actuales.end(), [&](const PunteroElemento& e) {
            return SeleccionEditorInterno::mismoMarcoRect(c->marco(), e->marco());
        });
    });
    _anadirConGrupos(_copias(_portapapeles, tapa), _gruposPortapapeles);
    // The clipboard now holds the copies just pasted, which are the current selection. A further
    // paste finds them in place and shifts from them, so repeated pastes step away from the
    // original instead of piling up on one spot.
    _portapapeles = seleccionados();
    _gruposPortapapeles = pantalla().grupos();
}

// Pastes at the original positions into each listed screen except the one copied from, and returns
// how many screens received the copies.
int EditorDiagramaController::pegarEn(const QSet<QString>& destinos)
{
    if (_portapapeles.isEmpty())
        return 0;
    // The work is done on a local list of screens; the diagram changes once, in the _aplicar at
    // the end, however many screens are involved.
    QList<PantallaDiagrama> pantallas = _diagrama->pantallas();
    int cuenta = 0;
    QStringList idsActual;
    for (PantallaDiagrama& p : pantallas) {
        if (!destinos.contains(p.id()) || p.id() == _pantallaPortapapeles)
            continue;
        // The copies are made anew for each screen, so element and group ids are not shared
        // between screens.
        const SeleccionEditorInterno::Regrupados r =
            SeleccionEditorInterno::regrupar(_copias(_portapapeles, false), _gruposPortapapeles);
        p = ajustarTuberias(colocarEnContenedores(
            p.copyWith({.elementos = p.elementos() + r.copias, .grupos = p.grupos() + r.grupos}),
            _arrastrados));
        // Only copies on the screen being edited can become the selection. If that screen is not a
        // destination, the selection stays as it was.
        if (p.id() == _pantallaId)
            for (const PunteroElemento& e : r.copias)
                idsActual.append(e->id());
        ++cuenta;
    }
    if (cuenta == 0)
        return 0;
    if (!idsActual.isEmpty())
        _seleccionSinNotificar(std::move(idsActual));
    _aplicar(std::make_shared<const Diagrama>(_diagrama->copyWith({.pantallas = std::move(pantallas)})));
    return cuenta;
}

int EditorDiagramaController::pegarEnTodas()
{
    QSet<QString> todas;
    for (const PantallaDiagrama& p : _diagrama->pantallas())
        todas.insert(p.id());
    // Every screen id is passed, including the source one, which pegarEn leaves out of both the
    // paste and the count.
    return pegarEn(todas);
}

int EditorDiagramaController::copiarATodas()
{
    copiar();
    return pegarEnTodas();
}

void EditorDiagramaController::duplicarSeleccion()
{
    // Does not go through the clipboard, which keeps its content, and always asks for the shift,
    // since the originals are on the same screen.
    const QList<PunteroElemento> contenido = seleccionConContenido();
    if (contenido.isEmpty())
        return;
    _anadirConGrupos(_copias(contenido, true), pantalla().grupos());
}

void EditorDiagramaController::borrarSeleccion()
{
    const QList<PunteroElemento> contenido = seleccionConContenido();
    if (contenido.isEmpty())
        return;
    // Deleting a container also deletes what it holds, because the ids come from
    // seleccionConContenido.
    QSet<QString> fuera;
    for (const PunteroElemento& e : contenido)
        fuera.insert(e->id());
    // Cleared before the change, so the selection never names elements that have just been
    // removed.
    _idsSeleccionados.clear();
    _cambiarPantalla([&](const PantallaDiagrama& p) {
        QList<PunteroElemento> quedan;
        for (const PunteroElemento& e : p.elementos())
            if (!fuera.contains(e->id()))
                quedan.append(e);
        return _sinGruposVacios(p.copyWith({.elementos = quedan}));
    });
}

// --- Grupos ----------------------------------------------------------------------------------------------

std::optional<GrupoElementos> EditorDiagramaController::agrupar()
{
    // Counts elements actually found on the screen, not selected ids. The contents of a selected
    // container do not join the group unless they are selected too.
    const QList<PunteroElemento> elegidos = seleccionados();
    if (elegidos.size() < 2)
        return std::nullopt;
    const PantallaDiagrama& actual = pantalla();
    // The number is the current group count plus one, so with two groups the new one is "Grupo 3".
    // Names may repeat; the id is what identifies a group.
    const GrupoElementos grupo(nuevoIdDiagrama(), u"Grupo "_s + QString::number(actual.grupos().size() + 1));
    const QSet<QString> ids(_idsSeleccionados.begin(), _idsSeleccionados.end());
    _cambiarPantalla([&](const PantallaDiagrama& p) {
        const QList<PunteroElemento>& elementos = p.elementos();
        // Position of the topmost selected element. The members are gathered there, keeping their
        // relative order. With a, B, c, D, e and B and D selected, it is 3 and the result is a, c,
        // B, D, e.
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
        // Members may come from other groups, and those left with no elements are removed here.
        // The new group survives because its members already carry its id.
        return _sinGruposVacios(p.copyWith(
            {.elementos = antes + miembros + despues, .grupos = p.grupos() + QList<GrupoElementos>{grupo}}));
    });
    return grupo;
}

void EditorDiagramaController::desagrupar()
{
    const QList<PunteroElemento> elegidos = seleccionados();
    // Without this check, ungrouping elements that have no group would still go through a screen
    // change.
    const bool alguno = std::any_of(elegidos.begin(), elegidos.end(),
                                    [](const PunteroElemento& e) { return e->grupo().has_value(); });
    if (!alguno)
        return;
    const QSet<QString> ids(_idsSeleccionados.begin(), _idsSeleccionados.end());
    _cambiarPantalla([&](const PantallaDiagrama& p) {
        QList<PunteroElemento> lista;
        lista.reserve(p.elementos().size());
        // Only the selected elements leave their group; unselected members remain in it, and the
        // group goes only once nobody refers to it.
        for (const PunteroElemento& e : p.elementos())
            lista.append(ids.contains(e->id()) && e->grupo() ? e->conGrupo(std::nullopt) : e);
        return _sinGruposVacios(p.copyWith({.elementos = lista}));
    });
}

void EditorDiagramaController::renombrarGrupo(const QString& grupoId, const QString& nombre)
{
    const QString limpio = nombre.trimmed();
    // A name that is blank after trimming, or a group that is not on the current screen, changes
    // nothing.
    if (limpio.isEmpty() || !pantalla().grupo(grupoId))
        return;
    _cambiarPantalla(
        [&](const PantallaDiagrama& p) {
            QList<GrupoElementos> grupos = p.grupos();
            for (GrupoElementos& g : grupos)
                if (g.id() == grupoId)
                    g = GrupoElementos(g.id(), limpio);
            return p.copyWith({.grupos = grupos});
        },
        u"grupo_"_s + grupoId);
}

// --- Propiedades de los elementos ------------------------------------------------------------------------

void EditorDiagramaController::renombrarElemento(const QString& id, const QString& nombre)
{
    const QString limpio = nombre.trimmed();
    actualizarElemento(
        id,
        [&](const PunteroElemento& e) { return e->nombreCapa() == limpio ? e : e->conNombreCapa(limpio); },
        u"nombre_"_s + id);
}

void EditorDiagramaController::alternarBloqueo()
{
    const QList<PunteroElemento> elegidos = seleccionados();
    if (elegidos.isEmpty())
        return;
    // A mixed selection is locked as a whole: one unlocked element is enough. Only when all are
    // locked does the call unlock them, so from a mixed state the first call locks everything and
    // the second unlocks it.
    const bool bloquear = std::any_of(elegidos.begin(), elegidos.end(),
                                      [](const PunteroElemento& e) { return !e->bloqueado(); });
    actualizarSeleccion(
        [&](const PunteroElemento& e) { return e->bloqueado() == bloquear ? e : e->conBloqueo(bloquear); });
}

void EditorDiagramaController::actualizarSeleccion(const CambioElemento& cambio, bool registrar)
{
    actualizarVarios(QSet<QString>(_idsSeleccionados.begin(), _idsSeleccionados.end()), cambio, std::nullopt,
                     registrar);
}

// Locked elements stay where they are while the rest of the selection moves. Positions are not
// limited to the screen here.
void EditorDiagramaController::desplazarSeleccion(double dx, double dy)
{
    QStringList movidos;
    for (const PunteroElemento& e : seleccionados())
        if (!e->bloqueado())
            movidos.append(e->id());
    if (movidos.isEmpty())
        return;
    // The key below joins the ids of the moved elements. They come in screen order, so the same
    // set gives the same key whatever the order in which it was selected.
    actualizarVarios(
        QSet<QString>(movidos.begin(), movidos.end()),
        [&](const PunteroElemento& e) {
            const Marco& m = e->marco();
            return e->conMarco(m.copyWith({.x = m.x() + dx, .y = m.y() + dy}));
        },
        u"flechas_"_s + movidos.join(u','));
}

// --- Orden de dibujo -------------------------------------------------------------------------------------

void EditorDiagramaController::moverCapa(bool alFondo, bool alFrente, int paso)
{
    if (_idsSeleccionados.isEmpty())
        return;
    const QSet<QString> ids(_idsSeleccionados.begin(), _idsSeleccionados.end());
    QList<PunteroElemento> lista = pantalla().elementos();
    // alFrente wins if both flags are set, and `paso` counts only when neither is. Both halves
    // keep their relative order: with a, B, c, D and B and D selected, the front gives a, c, B, D.
    if (alFrente || alFondo) {
        QList<PunteroElemento> elegidos, otros;
        for (const PunteroElemento& e : lista)
            (ids.contains(e->id()) ? elegidos : otros).append(e);
        if (elegidos.isEmpty())
            return;
        lista = alFrente ? otros + elegidos : elegidos + otros;
    } else {
        if (paso == 0)
            return;
        const qsizetype n = lista.size();
        QList<qsizetype> posiciones;
        for (qsizetype i = 0; i < n; ++i)
            if (ids.contains(lista[i]->id()))
                posiciones.append(i);
        // Moving up starts with the topmost, so that each element makes room for the one below.
        // With A, B, c, both capitals selected and a step of 1, B swaps with c and then A does,
        // giving c, A, B. In the other order A would be blocked by B and stay behind.
        if (paso > 0)
            std::reverse(posiciones.begin(), posiciones.end());
        // Las posiciones se recorren sobre la lista que va cambiando: se busca cada elegido por su objeto.
        for (const qsizetype original : posiciones) {
            // `original` is a position in the unchanged screen list, not in `lista`, where earlier
            // swaps may have moved things.
            const PunteroElemento elegido = pantalla().elementos()[original];
            const qsizetype k = lista.indexOf(elegido);
            // Steps past either end stop at the end. The element trades places with the one at the
            // destination, and those in between do not move: A, b, c with a step of 2 gives c, b,
            // A.
            const qsizetype destino = std::clamp<qsizetype>(k + paso, 0, n - 1);
            // An element already at the end, or whose destination is held by another selected one,
            // stays put, so selected elements never swap with each other.
            if (destino == k || ids.contains(lista[destino]->id()))
                continue;
            lista.swapItemsAt(k, destino);
        }
    }
    // Nothing moved, for instance when the selection was already in front, so no change is made.
    if (lista == pantalla().elementos())
        return;
    _cambiarPantalla([&](const PantallaDiagrama& p) { return p.copyWith({.elementos = lista}); });
}

// --- Alineación y reparto --------------------------------------------------------------------------------

void EditorDiagramaController::alinear(AlineacionGrupo modo)
{
    const QList<PunteroElemento> elegidos = seleccionados();
    if (elegidos.size() < 2)
        return;
    // Locked elements count towards the box although they are not moved below, so they can serve
    // as the reference the others align to.
    const QRectF c = SeleccionEditorInterno::caja(elegidos);
    actualizarSeleccion([&](const PunteroElemento& e) -> PunteroElemento {
        if (e->bloqueado())
            return e;
        const Marco& m = e->marco();
        double x = m.x(), y = m.y();
        switch (modo) {
        case AlineacionGrupo::izquierda:
            x = c.left();
            break;
        case AlineacionGrupo::centroHorizontal:
            // The centre may fall on a fraction: in a box from 0 to 101, an element 50 wide gets
            // 50.5 - 25 = 25.5, which is rounded to 26 below.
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
        // Both coordinates are rounded, not just the aligned one: aligning to the left an element
        // with y = 10.4 also takes it to y = 10.
        x = SeleccionEditorInterno::redondear(x);
        y = SeleccionEditorInterno::redondear(y);
        if (x == m.x() && y == m.y())
            return e;
        return e->conMarco(m.copyWith({.x = x, .y = y}));
    });
}

void EditorDiagramaController::distribuir(bool horizontal)
{
    QList<PunteroElemento> elegidos = seleccionados();
    // With two elements there is none in between to space out. The check also keeps the divisor
    // below at 2 or more.
    if (elegidos.size() < 3)
        return;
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
    // From the start of the first element to the end of the one that starts last. Widths 20, 30
    // and 20 at 0, 25 and 100 give a span of 120 and a sum of 70, hence gaps of 50 / 2 = 25 and
    // positions 0, 45 and 100.
    const double tramo = inicio(elegidos.last()) + tamano(elegidos.last()) - inicio(elegidos.first());
    const double suma = std::accumulate(elegidos.begin(), elegidos.end(), 0.0,
                                        [&](double s, const PunteroElemento& e) { return s + tamano(e); });
    // Negative when the sizes add up to more than the span, which gives even overlaps: three
    // elements 50 wide at 0, 10 and 60 have gaps of -20 and go to 0, 30 and 60.
    const double hueco = (tramo - suma) / double(elegidos.size() - 1);
    QHash<QString, double> posicion;
    // The running position is not rounded; only the final value of each element is, so rounding
    // errors do not add up along the row.
    double p = inicio(elegidos.first());
    for (qsizetype i = 0; i < elegidos.size(); ++i) {
        if (i > 0)
            p += tamano(elegidos[i - 1]) + hueco;
        posicion.insert(elegidos[i]->id(), p);
    }
    actualizarSeleccion([&](const PunteroElemento& e) -> PunteroElemento {
        // Locked elements took part in the calculation and have a position of their own, but they
        // are not moved to it.
        if (e->bloqueado() || !posicion.contains(e->id()))
            return e;
        const double v = SeleccionEditorInterno::redondear(posicion.value(e->id()));
        const Marco& m = e->marco();
        if (v == (horizontal ? m.x() : m.y()))
            return e;
        return e->conMarco(horizontal ? m.copyWith({.x = v}) : m.copyWith({.y = v}));
    });
}

// --- Conjuntos de plantilla ------------------------------------------------------------------------------

void EditorDiagramaController::insertarConjunto(const PantallaDiagrama& conjunto,
                                                const QList<ParametroCalculado>& calculados, QPointF centro)
{
    if (conjunto.elementos().isEmpty())
        return;
    const QSizeF tamano = PlantillaDiagrama::tamanoConjunto(conjunto);
    const PantallaDiagrama& actual = pantalla();
    // Offset that centres the set on the given point without leaving the screen. A set 200 wide
    // around 750 on a screen 800 wide would start at 650 and is held at 600. One as wide as the
    // screen or wider gets 0, which also keeps the lower limit of clamp from exceeding the upper
    // one.
    const auto desplazamiento = [](double ancho, double pantallaAncho, double c) {
        if (ancho >= pantallaAncho)
            return 0.0;
        return std::round(std::clamp(c - ancho / 2, 0.0, pantallaAncho - ancho));
    };
    const double dx = desplazamiento(tamano.width(), actual.ancho(), centro.x());
    const double dy = desplazamiento(tamano.height(), actual.alto(), centro.y());
    const QString inicioId = _diagrama->pantallaInicial() ? _diagrama->pantallaInicial()->id() : QString();
    QList<PunteroElemento> copias;
    QHash<QString, QString> nuevos;
    for (const PunteroElemento& e : conjunto.elementos()) {
        PunteroElemento c = conDestinoResuelto(e->conIdNuevo(), inicioId);
        // Checked after conDestinoResuelto has had its turn. If the action still has no target, or
        // one that is not a screen of this diagram, it is replaced by an action of the same type
        // built without a target.
        if (const auto accion = accionDe(*c); accion && accion->tipo() == TipoAccionBoton::irAPantalla) {
            const std::optional<QString>& destino = accion->pantallaId();
            if (!destino || !_diagrama->pantalla(*destino))
                c = conAccion(c, AccionBoton(TipoAccionBoton::irAPantalla));
        }
        const Marco& m = c->marco();
        // All elements get the same offset, so their layout relative to each other is kept.
        c = c->conMarco(m.copyWith({.x = m.x() + dx, .y = m.y() + dy}));
        nuevos.insert(e->id(), c->id());
        copias.append(std::move(c));
    }
    // The false keeps the group names of the set as they are, without the " (copia)" suffix used
    // for pasted groups.
    const SeleccionEditorInterno::Regrupados r =
        SeleccionEditorInterno::regrupar(reasignarCopias(copias, nuevos), conjunto.grupos(), false);
    QStringList ids;
    for (const PunteroElemento& e : r.copias)
        ids.append(e->id());

    // The screen is edited in a local list instead of through _cambiarPantalla, so that it and the
    // calculated parameters reach the diagram in a single _aplicar.
    const qsizetype i = _indicePantalla();
    QList<PantallaDiagrama> pantallas = _diagrama->pantallas();
    const PantallaDiagrama& antes = pantallas[i];
    pantallas[i] = ajustarTuberias(colocarEnContenedores(
        antes.copyWith({.elementos = antes.elementos() + r.copias, .grupos = antes.grupos() + r.grupos}),
        _arrastrados));
    Diagrama::Cambios cambios{.pantallas = std::move(pantallas)};
    QList<ParametroCalculado> lista = _diagrama->calculados();
    bool nuevosCalculados = false;
    for (const ParametroCalculado& c : calculados) {
        // A parameter whose id the diagram already has is not added, and the existing definition
        // stays. The search covers `lista` as it grows, so an id repeated in `calculados` goes in
        // once.
        if (std::none_of(lista.begin(), lista.end(),
                         [&](const ParametroCalculado& o) { return o.id() == c.id(); })) {
            lista.append(c);
            nuevosCalculados = true;
        }
    }
    // With nothing added, `calculados` is left unset in the changes and only the screens are
    // passed.
    if (nuevosCalculados)
        cambios.calculados = std::move(lista);
    // Selected just before the change is applied, as in _anadirConGrupos, so the inserted elements
    // end up as the selection.
    _seleccionSinNotificar(std::move(ids));
    _aplicar(std::make_shared<const Diagrama>(_diagrama->copyWith(cambios)));
}
