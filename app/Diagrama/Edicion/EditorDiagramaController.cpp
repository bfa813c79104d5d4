/*
 * Runs an editing session as a chain of snapshots: commands read `estado()` and return a result,
 * and `aplicar` installs it. `aplicar` pushes the outgoing snapshot before replacing `_diagrama`,
 * so undo and redo only move pointers between two stacks. After undo, redo or a replacement,
 * `_corregirReferencias` repairs the screen id and selection, which live outside the snapshots.
 * Navigation, selection and sheet changes leave the history alone. Listeners are notified once the
 * new state is in place.
 */
#include "Diagrama/Edicion/EditorDiagramaController.h"

#include "Diagrama/Documento/ElementoContenedor.h"
#include "Diagrama/Edicion/AjustesLienzo.h"
#include "Diagrama/Edicion/ComandosContenedores.h"

#include "Plataforma/Toolkit/Reloj.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace EditorDiagramaControllerInterno {

// Copies the diagram into a snapshot with its own identity, so even an equal copy differs from the
// original when pointers are compared.
EditorDiagramaController::Instantanea compartida(const Diagrama& d)
{
    return std::make_shared<const Diagrama>(d);
}

QString idInicial(const Diagrama& d)
{
    if (const PantallaDiagrama* p = d.pantallaInicial())
        return p->id();
    return {};
}

} // namespace EditorDiagramaControllerInterno

// `diagrama` must not be null, since the body dereferences it. `_publicado` falls back to the
// member `_diagrama` because the parameter has already been moved from; this relies on `_diagrama`
// being declared first.
EditorDiagramaController::EditorDiagramaController(Instantanea diagrama, Instantanea publicado,
                                                   QObject* padre)
    : Notificador(padre), _diagrama(std::move(diagrama)),
      _publicado(publicado ? std::move(publicado) : _diagrama)
{
    _pantallaId = EditorDiagramaControllerInterno::idInicial(*_diagrama);
}

// Each diagram gets its own snapshot, so passing `publicado` starts the session with unpublished
// changes even when both contents are equal.
EditorDiagramaController::EditorDiagramaController(const Diagrama& diagrama,
                                                   std::optional<Diagrama> publicado, QObject* padre)
    : EditorDiagramaController(EditorDiagramaControllerInterno::compartida(diagrama),
                               publicado ? EditorDiagramaControllerInterno::compartida(*publicado) : nullptr,
                               padre)
{}

const PantallaDiagrama& EditorDiagramaController::pantalla() const
{
    if (const PantallaDiagrama* p = _diagrama->pantalla(_pantallaId))
        return *p;
    // Static because the method returns a reference, which must outlive the call when the diagram
    // has no screens.
    static const PantallaDiagrama vacia;
    return _diagrama->pantallas().isEmpty() ? vacia : _diagrama->pantallas().first();
}

// The sheet lookup captures `this`: it reads `_hojas` when called, not when the state is built,
// and the state must not outlive the controller.
EstadoEdicion EditorDiagramaController::estado() const
{
    return {.diagrama = _diagrama,
            .pantallaId = _pantallaId,
            .seleccion = _idsSeleccionados,
            .arrastrados = _arrastre.arrastrados(),
            .hojaVisible = [this](const QString& contenedor) { return _hojas.activa(contenedor); }};
}

// --- Ajustes del lienzo ----------------------------------------------------------------------------------

void EditorDiagramaController::fijarPasoCuadricula(double paso)
{
    // The step lives in the shared settings and not in the document, so changing it adds no undo
    // step.
    AjustesLienzo::instancia().fijarPasoCuadricula(paso);
    notificar();
}

// --- Comandos --------------------------------------------------------------------------------------------

void EditorDiagramaController::aplicar(const ResultadoEdicion& r, const std::optional<QString>& agrupar,
                                       bool registrar)
{
    if (r.vacio())
        return;
    if (r.pantallaId)
        _pantallaId = *r.pantallaId;
    if (r.seleccion)
        _idsSeleccionados = *r.seleccion;
    if (r.diagrama) {
        // Must run before `_diagrama` is replaced, because it stores the current snapshot as the
        // one to return to. An explicit `agrupar` wins over the key carried by the result.
        if (registrar && r.registrar)
            _apuntarHistorial(agrupar ? agrupar : r.agrupar);
        _diagrama = r.diagrama;
    }
    notificar();
}

void EditorDiagramaController::aplicar(const Edicion::ResultadoHojas& r)
{
    if (r.edicion.vacio())
        return;
    aplicar(r.edicion);
    if (r.ver)
        _hojas.elegir(r.contenedor, *r.ver);
    else
        _hojas.ajustar(r.contenedor, r.hojas);
    // The call above already notified, but before the visible sheet changed; this second notice
    // lets listeners see the new sheet.
    notificar();
}

std::optional<GrupoElementos> EditorDiagramaController::aplicar(const Edicion::ResultadoGrupo& r)
{
    aplicar(r.edicion);
    return r.grupo;
}

// --- Historial -------------------------------------------------------------------------------------------

void EditorDiagramaController::_apuntarHistorial(const std::optional<QString>& agrupar)
{
    const std::chrono::milliseconds ahora = Reloj::actual().monotonoMs();
    // The window slides, since the time is updated even for grouped edits: the same key at 0, 1000
    // and 2000 ms gives one step, as each gap is under 1200. A gap of exactly 1200 starts another
    // step, and a missing key never groups.
    const bool seAgrupa = agrupar && agrupar == _ultimoAgrupar && ahora - _ultimoApunte < ventanaAgrupar;
    _ultimoAgrupar = agrupar;
    _ultimoApunte = ahora;
    if (seAgrupa)
        return;
    _pilaDeshacer.append(_diagrama);
    // With the limit at 100, the 101st entry drops the oldest one, which can then no longer be
    // reached by undoing.
    if (_pilaDeshacer.size() > limiteHistorial)
        _pilaDeshacer.removeFirst();
    // A new edit leaves the undone branch, so its snapshots can't be redone on top of it.
    _pilaRehacer.clear();
}

void EditorDiagramaController::iniciarGesto()
{
    _ultimoAgrupar.reset();
    _apuntarHistorial(std::nullopt);
}

void EditorDiagramaController::deshacer()
{
    if (_pilaDeshacer.isEmpty())
        return;
    _pilaRehacer.append(_diagrama);
    _diagrama = _pilaDeshacer.takeLast();
    // Without this reset, an edit with the same key within the window would join the step just
    // undone: it would push nothing and leave the redo stack holding snapshots of another branch.
    _ultimoAgrupar.reset();
    _corregirReferencias();
    notificar();
}

void EditorDiagramaController::rehacer()
{
    if (_pilaRehacer.isEmpty())
        return;
    _pilaDeshacer.append(_diagrama);
    _diagrama = _pilaRehacer.takeLast();
    _ultimoAgrupar.reset();
    _corregirReferencias();
    notificar();
}

// Fixes the screen first, because `pantalla()` depends on `_pantallaId`, and then drops selected
// ids that aren't on that screen. With no screens, the selection ends up empty.
void EditorDiagramaController::_corregirReferencias()
{
    if (!_diagrama->pantalla(_pantallaId) && !_diagrama->pantallas().isEmpty())
        _pantallaId = _diagrama->pantallas().first().id();
    if (_idsSeleccionados.isEmpty())
        return;
    QSet<QString> enPantalla;
    for (const PunteroElemento& e : pantalla().elementos())
        enPantalla.insert(e->id());
    _idsSeleccionados.removeIf([&](const QString& id) { return !enPantalla.contains(id); });
}

void EditorDiagramaController::marcarGuardado()
{
    // Shares the pointer instead of copying, so undoing or redoing back to this snapshot later
    // makes `hayCambiosSinPublicar()` false again.
    _publicado = _diagrama;
    notificar();
}

void EditorDiagramaController::reemplazarDiagrama(const Diagrama& diagrama)
{
    // Has no key, so a replacement is a step of its own, and the next edit can't join it.
    _apuntarHistorial(std::nullopt);
    _diagrama = EditorDiagramaControllerInterno::compartida(diagrama);
    _corregirReferencias();
    notificar();
}

// Swaps the screen with the same id and installs it as given, without the container placement and
// pipe adjustment of `Edicion::conPantallaActual`. An unknown id returns before the history is
// touched.
void EditorDiagramaController::reemplazarPantalla(const PantallaDiagrama& pantalla)
{
    QList<PantallaDiagrama> pantallas = _diagrama->pantallas();
    const auto it = std::find_if(pantallas.begin(), pantallas.end(),
                                 [&](const PantallaDiagrama& p) { return p.id() == pantalla.id(); });
    if (it == pantallas.end())
        return;
    *it = pantalla;
    _apuntarHistorial(std::nullopt);
    _diagrama =
        EditorDiagramaControllerInterno::compartida(_diagrama->copyWith({.pantallas = std::move(pantallas)}));
    _corregirReferencias();
    notificar();
}

// --- Pantalla actual y hojas -----------------------------------------------------------------------------

void EditorDiagramaController::irAPantalla(const QString& id)
{
    if (id == _pantallaId || !_diagrama->pantalla(id))
        return;
    _pantallaId = id;
    _idsSeleccionados.clear();
    notificar();
}

// Goes to the screen, selects the element and, if it sits in a container with sheets, turns that
// container to the sheet of its slot so that the element is showing.
void EditorDiagramaController::irAElemento(const QString& pantallaId, const QString& elementoId)
{
    const PantallaDiagrama* destino = _diagrama->pantalla(pantallaId);
    if (!destino)
        return;
    _pantallaId = pantallaId;
    for (const PunteroElemento& e : destino->elementos()) {
        if (e->id() != elementoId || !e->enContenedor())
            continue;
        for (const PunteroElemento& c : destino->elementos()) {
            if (c->id() != *e->contenedor() || c->clase() != TipoElemento::contenedor)
                continue;
            const auto& contenedor = static_cast<const ElementoContenedor&>(*c);
            if (contenedor.conHojas())
                _hojas.elegir(contenedor.id(), contenedor.hojaDeHueco(*e->hueco()));
        }
    }
    _idsSeleccionados = QStringList{elementoId};
    notificar();
}

void EditorDiagramaController::elegirHoja(const QString& id, int hoja)
{
    // Comes before the loop, because `enOtraHoja` asks for the visible sheet and has to get the
    // new one.
    _hojas.elegir(id, hoja);
    const EstadoEdicion actual = estado();
    QStringList seleccion = _idsSeleccionados;
    for (const PunteroElemento& e : pantalla().elementos())
        if (seleccion.contains(e->id()) && actual.enOtraHoja(*e))
            seleccion.removeAll(e->id());
    _seleccionSinNotificar(std::move(seleccion));
    notificar();
}

// --- Elementos -------------------------------------------------------------------------------------------

void EditorDiagramaController::anadirElemento(const PunteroElemento& elemento)
{
    anadirElementos({elemento});
}

void EditorDiagramaController::anadirElementos(const QList<PunteroElemento>& elementos)
{
    if (elementos.isEmpty())
        return;
    const EstadoEdicion actual = estado();
    ResultadoEdicion r;
    if (_huecoParaInsertar) {
        const RefHueco ref = *_huecoParaInsertar;
        // The slot is spent before trying it, so it doesn't affect a later insertion even if this
        // one yields nothing.
        _huecoParaInsertar.reset();
        r = Edicion::anadirEnHueco(actual, elementos, ref);
    }
    // Reached with an empty result when there was no slot or the slot gave no edit; the elements
    // are then appended loose at the end of the screen's list.
    if (r.vacio()) {
        QStringList ids;
        for (const PunteroElemento& e : elementos)
            ids.append(e->id());
        r = {.diagrama =
                 Edicion::conPantallaActual(actual,
                                            [&](const PantallaDiagrama& p) {
                                                return p.copyWith({.elementos = p.elementos() + elementos});
                                            }),
             .seleccion = std::move(ids)};
    }
    aplicar(r);
}

// --- Selección -------------------------------------------------------------------------------------------

void EditorDiagramaController::seleccionar(const std::optional<QString>& id)
{
    if (id) {
        // Selecting what is already the sole selection returns early, which saves listeners a
        // needless notice.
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

// Removes duplicates keeping the first appearance: a, b, a becomes a, b. Repeats would distort
// `variosSeleccionados()`, which goes by the list's size.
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
    seleccionarVarios(Edicion::seleccionTodo(estado()));
}

void EditorDiagramaController::seleccionarConGrupo(const QString& id)
{
    const QStringList ids = Edicion::conSuGrupo(pantalla(), id);
    if (ids.size() == 1)
        seleccionar(id);
    else
        seleccionarVarios(ids);
}

void EditorDiagramaController::alternarSeleccion(const QString& id)
{
    QStringList ids = _idsSeleccionados;
    // Removal needs no check on the screen; only adding requires that the element exists there.
    if (!ids.removeOne(id)) {
        const bool existe = std::any_of(pantalla().elementos().begin(), pantalla().elementos().end(),
                                        [&](const PunteroElemento& e) { return e->id() == id; });
        if (!existe)
            return;
        ids.append(id);
    }
    _seleccionSinNotificar(std::move(ids));
    notificar();
}

void EditorDiagramaController::_avisarSiPendiente(const Instantanea& antes)
{
    if (_avisoPendiente && antes == _diagrama)
        notificar();
    // Cleared in both cases, so that a pending notice doesn't carry over to the next gesture.
    _avisoPendiente = false;
}

// --- Rejilla de consultas --------------------------------------------------------------------------------

const RejillaEdicion& EditorDiagramaController::_rejillaActual() const
{
    const PantallaDiagrama& actual = pantalla();
    if (!_rejilla)
        _rejilla.emplace(actual);
    else if (!_rejilla->esDe(actual))
        _rejilla->actualizar(actual);
    return *_rejilla;
}

// Index-based counterpart of `EstadoEdicion::enOtraHoja`: the grid gives the container's index
// directly, and a negative one means the element is in none. The cast relies on that index
// pointing to a container.
bool EditorDiagramaController::_enOtraHoja(const RejillaEdicion& rejilla, int indice) const
{
    const int c = rejilla.contenedorDe(indice);
    if (c < 0)
        return false;
    const auto& contenedor = static_cast<const ElementoContenedor&>(*rejilla.elementos()[c]);
    return contenedor.conHojas() &&
           contenedor.hojaDeHueco(*rejilla.elementos()[indice]->hueco()) != hojaVisible(contenedor.id());
}
