/*
 * Holds the session's templates and groups in memory and mirrors each change to the repository.
 * Saves, renames and deletions wait for the reply before touching the local lists, whereas moves
 * change them first and undo themselves on failure. The coroutines take a QPointer to the object
 * before suspending and test it on resuming, since the object may have been destroyed meanwhile.
 * Edits are made on a copy that then replaces the member, and _avisar comes last so that listeners
 * read finished state.
 */
#include "PlantillasDiagrama.h"

#include "Diagrama/Almacen/PlantillasDiagramaRepositorio.h"
#include "Plataforma/Registro.h"

#include <QLoggingCategory>

#include <algorithm>

using namespace Qt::StringLiterals;

Q_LOGGING_CATEGORY(registroPlantillas, "Plantillas")

namespace PlantillasDiagramaInterno {

// Result the operations return when _repositorio is null, so callers meet it through the same ok()
// test as a backend failure.
ErrorBackend sinRepositorio()
{
    return ErrorBackend::deRed(u"Sin repositorio de plantillas"_s);
}

} // namespace PlantillasDiagramaInterno

// The repository is not owned. It is kept in a QPointer, so it may be null from the start or
// become null later, and each operation tests it before use. Nothing is read here: until cargar
// runs there is neither list nor error, and cargando() is true.
PlantillasDiagrama::PlantillasDiagrama(PlantillasDiagramaRepositorio* repositorio, QObject* padre)
    : QObject(padre), _repositorio(repositorio)
{}

bool PlantillasDiagrama::conSubgrupos() const
{
    return _repositorio && _repositorio->gruposConPadre();
}

void PlantillasDiagrama::_avisar()
{
    // After dispose the lists can still change, for instance when a pending save completes, but no
    // signal goes out.
    if (!_cerrado)
        emit cambiado();
}

void PlantillasDiagrama::dispose()
{
    // Requests under way are not cancelled. cargar looks at this flag when its replies arrive and
    // drops them.
    _cerrado = true;
}

void PlantillasDiagrama::ordenar(QList<PlantillaDiagrama>& lista)
{
    // Being stable, names that differ only in case keep their previous order. The comparison goes
    // by character code and not by language rules, so "Árbol" lands after "zona".
    std::stable_sort(lista.begin(), lista.end(), [](const PlantillaDiagrama& a, const PlantillaDiagrama& b) {
        return a.nombre().toLower() < b.nombre().toLower();
    });
}

void PlantillasDiagrama::ordenar(QList<GrupoPlantillas>& lista)
{
    std::stable_sort(lista.begin(), lista.end(), [](const GrupoPlantillas& a, const GrupoPlantillas& b) {
        return a.nombre.toLower() < b.nombre.toLower();
    });
}

PlantillaDiagrama PlantillasDiagrama::conGrupo(const PlantillaDiagrama& p, IdGrupo grupo)
{
    // The copy is built through the full constructor, so a property added to PlantillaDiagrama has
    // to be passed along both here and in conNombre, or moving and renaming would lose it.
    return PlantillaDiagrama(p.id(), p.nombre(), p.elemento(), p.pantalla(), p.conjunto(), p.calculados(),
                             p.cloudOrigen(), grupo);
}

PlantillaDiagrama PlantillasDiagrama::conNombre(const PlantillaDiagrama& p, QString nombre)
{
    return PlantillaDiagrama(p.id(), std::move(nombre), p.elemento(), p.pantalla(), p.conjunto(),
                             p.calculados(), p.cloudOrigen(), p.grupoId());
}

// ─── Carga y altas ───────────────────────────────────────────────────────────────────────────────

QCoro::Task<> PlantillasDiagrama::cargar()
{
    // Taken before the first suspension: after a co_await, `this` may already be gone, and only
    // this local, which lives in the coroutine frame, can tell.
    QPointer<PlantillasDiagrama> yo(this);
    _error = false;
    // Clearing the list together with the error makes cargando() true for the notification that
    // follows. The groups of the previous load stay until the new ones arrive.
    _plantillas.reset();
    _avisar();
    if (!_repositorio) {
        // With the error set and no list, the state reads as failed and not as loading.
        _error = true;
        _avisar();
        co_return;
    }
    // Las dos lecturas a la vez: cada tarea empieza al crearla.
    auto tareaPlantillas = _repositorio->listarPlantillas();
    auto tareaGrupos = _repositorio->listarGruposPlantillas();
    auto plantillas = co_await std::move(tareaPlantillas);
    auto grupos = co_await std::move(tareaGrupos);
    // The order matters: _cerrado is a member and can be read only once yo is known to be alive.
    if (!yo || _cerrado)
        co_return;
    // Both or nothing: if one read fails the other is discarded, _plantillas stays unset and
    // _grupos keeps its previous content.
    if (plantillas.ok() && grupos.ok()) {
        _plantillas = std::move(plantillas).valor();
        _grupos = std::move(grupos).valor();
    } else {
        // When both reads fail, only the template error reaches the log.
        const ErrorBackend& e = plantillas.ok() ? grupos.error() : plantillas.error();
        Registro::depurar(registroPlantillas,
                          u"Error cargando: "_s + e.texto() + u"\n"_s + e.detalles.value_or(QString()));
        _error = true;
    }
    _avisar();
}

QCoro::Task<ResultadoBackend<PlantillaDiagrama>>
PlantillasDiagrama::guardar(QString nombre, PunteroElemento elemento, IdGrupo grupo)
{
    if (!_repositorio)
        co_return PlantillasDiagramaInterno::sinRepositorio();
    QPointer<PlantillasDiagrama> yo(this);
    auto r = co_await _repositorio->guardarPlantilla(std::move(nombre), std::move(elemento), grupo);
    // If the object died while waiting, the caller still gets the backend's answer; only the local
    // update is skipped.
    if (!yo || !r.ok())
        co_return r;
    // _lista() gives an empty list when none is loaded, so the append needs no special case.
    QList<PlantillaDiagrama> lista = _lista();
    lista.append(r.valor());
    ordenar(lista);
    _plantillas = std::move(lista);
    // Opens the receiving group so the new template is visible. An empty id counts as an entry too
    // and stands for "Sin grupo". The check keeps each id in the list once.
    if (!_abiertos.contains(grupo))
        _abiertos.append(grupo);
    _avisar();
    co_return r;
}

QCoro::Task<ResultadoBackend<PlantillaDiagrama>>
PlantillasDiagrama::guardarPantalla(QString nombre, PantallaDiagrama pantalla,
                                    std::optional<QString> cloudOrigen, IdGrupo grupo)
{
    if (!_repositorio)
        co_return PlantillasDiagramaInterno::sinRepositorio();
    QPointer<PlantillasDiagrama> yo(this);
    // The large arguments are moved into the call, while grupo is passed as it is because it is
    // needed again after the wait.
    auto r = co_await _repositorio->guardarPlantillaPantalla(std::move(nombre), std::move(pantalla),
                                                             std::move(cloudOrigen), grupo);
    if (!yo || !r.ok())
        co_return r;
    QList<PlantillaDiagrama> lista = _lista();
    lista.append(r.valor());
    ordenar(lista);
    _plantillas = std::move(lista);
    if (!_abiertos.contains(grupo))
        _abiertos.append(grupo);
    _avisar();
    co_return r;
}

QCoro::Task<ResultadoBackend<PlantillaDiagrama>>
PlantillasDiagrama::guardarConjunto(QString nombre, PantallaDiagrama conjunto,
                                    QList<ParametroCalculado> calculados, std::optional<QString> cloudOrigen,
                                    IdGrupo grupo)
{
    if (!_repositorio)
        co_return PlantillasDiagramaInterno::sinRepositorio();
    QPointer<PlantillasDiagrama> yo(this);
    auto r = co_await _repositorio->guardarPlantillaConjunto(
        std::move(nombre), std::move(conjunto), std::move(calculados), std::move(cloudOrigen), grupo);
    if (!yo || !r.ok())
        co_return r;
    // Same steps as in guardar: add what the backend returned, not what was sent, then sort and
    // replace.
    QList<PlantillaDiagrama> lista = _lista();
    lista.append(r.valor());
    ordenar(lista);
    _plantillas = std::move(lista);
    if (!_abiertos.contains(grupo))
        _abiertos.append(grupo);
    _avisar();
    co_return r;
}

QCoro::Task<ResultadoBackend<GrupoPlantillas>> PlantillasDiagrama::crearGrupo(QString nombre, IdGrupo padreId)
{
    if (!_repositorio)
        co_return PlantillasDiagramaInterno::sinRepositorio();
    QPointer<PlantillasDiagrama> yo(this);
    auto r = co_await _repositorio->crearGrupoPlantillas(std::move(nombre), padreId);
    if (!yo || !r.ok())
        co_return r;
    QList<GrupoPlantillas> grupos = _grupos;
    grupos.append(r.valor());
    ordenar(grupos);
    _grupos = std::move(grupos);
    // The new group starts open.
    if (!_abiertos.contains(IdGrupo(r.valor().id)))
        _abiertos.append(r.valor().id);
    // Here an empty id means top level and not "Sin grupo", so unlike in guardar it must not be
    // added to the open ones.
    if (padreId && !_abiertos.contains(padreId))
        _abiertos.append(padreId);
    _avisar();
    co_return r;
}

// ─── El árbol ────────────────────────────────────────────────────────────────────────────────────

QList<GrupoPlantillas> PlantillasDiagrama::hijos(IdGrupo padre) const
{
    // With groups 1 (no parent), 2 (parent 1) and 3 (parent 9, not in the list), asking for the
    // children of 1 gives 2, and asking with no parent gives 1 and 3. The order of _grupos is
    // kept.
    QList<GrupoPlantillas> r;
    for (const GrupoPlantillas& g : _grupos) {
        if (padre) {
            if (g.padreId == padre)
                r.append(g);
        } else if (!g.padreId || !grupo(g.padreId)) {
            r.append(g);
        }
    }
    return r;
}

std::optional<GrupoPlantillas> PlantillasDiagrama::grupo(IdGrupo id) const
{
    // An empty id and an unknown id give the same answer, which lets callers use this as an
    // existence test for a parent.
    if (!id)
        return std::nullopt;
    for (const GrupoPlantillas& g : _grupos)
        if (g.id == *id)
            return g;
    return std::nullopt;
}

QList<PlantillaDiagrama> PlantillasDiagrama::de(IdGrupo grupo) const
{
    // Two empty optionals compare equal, so an empty grupo picks the templates without a group.
    // While nothing is loaded the result is empty.
    QList<PlantillaDiagrama> r;
    if (_plantillas)
        for (const PlantillaDiagrama& p : *_plantillas)
            if (p.grupoId() == grupo)
                r.append(p);
    return r;
}

int PlantillasDiagrama::contar(IdGrupo grupo) const
{
    const int propias = static_cast<int>(de(grupo).size());
    if (!grupo)
        return propias;
    // Por el árbol con su registro de visitados: un ciclo en los datos no la deja dar vueltas.
    int total = propias;
    // If 1 has two templates, its child 2 has three and grandchild 3 has one, the total is 2 + 3 +
    // 1 = 6. The group itself is skipped because a cycle can bring it back among its own
    // descendants, and its templates would then count twice.
    for (qint64 d : descendientes(*grupo))
        if (d != *grupo)
            total += static_cast<int>(de(d).size());
    return total;
}

QSet<qint64> PlantillasDiagrama::descendientes(qint64 grupo) const
{
    // The starting group is not marked as seen, so it appears in the result only if a cycle leads
    // back to it: with 1 under 2 and 2 under 1, descendientes(1) is {2, 1}. Each id enters the
    // pending list from here at most once, which guarantees the end.
    QSet<qint64> vistos;
    QList<qint64> pendientes{grupo};
    while (!pendientes.isEmpty()) {
        const qint64 actual = pendientes.takeLast();
        for (const GrupoPlantillas& g : _grupos)
            if (g.padreId == actual && !vistos.contains(g.id)) {
                vistos.insert(g.id);
                pendientes.append(g.id);
            }
    }
    return vistos;
}

bool PlantillasDiagrama::puedeMoverGrupo(const GrupoPlantillas& g, IdGrupo destino) const
{
    // Moving to the top makes sense only when the parent exists; a group with a missing parent is
    // already shown there.
    if (!destino)
        return g.padreId && grupo(g.padreId).has_value();
    // Rejects the group itself, the parent it already has and its own descendants, since hanging
    // it from one of those would close a cycle.
    return *destino != g.id && destino != g.padreId && !descendientes(g.id).contains(*destino);
}

// ─── Cambios ─────────────────────────────────────────────────────────────────────────────────────

QCoro::Task<ResultadoBackend<Nada>> PlantillasDiagrama::moverGrupo(GrupoPlantillas g, IdGrupo destino)
{
    // A move that is not allowed, or would change nothing, counts as success without reaching the
    // backend, and this is decided even before looking for the repository.
    if (!puedeMoverGrupo(g, destino))
        co_return Nada{};
    if (!_repositorio)
        co_return PlantillasDiagramaInterno::sinRepositorio();
    // The parent to go back to is read from the current list because g may be an older copy; g's
    // own value serves only if the group is no longer there.
    const IdGrupo antes = [&]() -> IdGrupo {
        const auto actual = grupo(g.id);
        return actual ? actual->padreId : g.padreId;
    }();
    QList<GrupoPlantillas> grupos = _grupos;
    for (GrupoPlantillas& x : grupos)
        if (x.id == g.id)
            x.padreId = destino;
    // No sorting is needed, as the names have not changed.
    _grupos = std::move(grupos);
    if (destino && !_abiertos.contains(destino))
        _abiertos.append(destino);
    _avisar();
    QPointer<PlantillasDiagrama> yo(this);
    auto r = co_await _repositorio->moverGrupoPlantillas(g.id, destino);
    // On success the list already shows the final state and there is nothing to announce again.
    if (!yo || r.ok())
        co_return r;
    // Vuelve atrás solo el grupo movido, y solo si sigue donde lo puso este movimiento: lo demás que
    // cambió mientras (un nombre, otro alta) se queda como está.
    QList<GrupoPlantillas> ahora = _grupos;
    for (GrupoPlantillas& x : ahora)
        if (x.id == g.id && x.padreId == destino)
            x.padreId = antes;
    _grupos = std::move(ahora);
    _avisar();
    co_return r;
}

QCoro::Task<ResultadoBackend<Nada>> PlantillasDiagrama::mover(PlantillaDiagrama plantilla, IdGrupo destino)
{
    // As in moverGrupo, the current list wins over the caller's copy, both for detecting a move to
    // the same place and for undoing.
    const IdGrupo antes = [&]() -> IdGrupo {
        if (_plantillas)
            for (const PlantillaDiagrama& p : *_plantillas)
                if (p.id() == plantilla.id())
                    return p.grupoId();
        return plantilla.grupoId();
    }();
    if (antes == destino)
        co_return Nada{};
    if (!_repositorio)
        co_return PlantillasDiagramaInterno::sinRepositorio();
    QList<PlantillaDiagrama> lista = _lista();
    for (PlantillaDiagrama& p : lista)
        if (p.id() == plantilla.id())
            p = conGrupo(p, destino);
    _plantillas = std::move(lista);
    // Unlike in moverGrupo, an empty destination is opened as well, because for a template it is
    // the "Sin grupo" section.
    if (!_abiertos.contains(destino))
        _abiertos.append(destino);
    _avisar();
    QPointer<PlantillasDiagrama> yo(this);
    auto r = co_await _repositorio->moverPlantilla(plantilla.id(), destino);
    if (!yo || r.ok())
        co_return r;
    // A cargar started meanwhile may have unset the list; it must stay unset for cargando() to
    // hold. If the template went from A to B and then on to C before the first move failed, it is
    // not in B any more and stays in C.
    if (_plantillas) {
        QList<PlantillaDiagrama> ahora = *_plantillas;
        for (PlantillaDiagrama& p : ahora)
            if (p.id() == plantilla.id() && p.grupoId() == destino)
                p = conGrupo(p, antes);
        _plantillas = std::move(ahora);
    }
    _avisar();
    co_return r;
}

QCoro::Task<ResultadoBackend<Nada>> PlantillasDiagrama::borrarGrupo(GrupoPlantillas g)
{
    if (!_repositorio)
        co_return PlantillasDiagramaInterno::sinRepositorio();
    // Worked out before the request, so the backend and the local lists use the same heir.
    // Deleting 2, whose parent is 1, sends its contents to 1; if 1 is not in the list, they go to
    // the top and to no group.
    const IdGrupo receptor = grupo(g.padreId) ? g.padreId : IdGrupo{};
    QPointer<PlantillasDiagrama> yo(this);
    auto r = co_await _repositorio->borrarGrupoPlantillas(g.id, receptor);
    if (!yo)
        co_return r;
    // The reload is started and not awaited: the task runs on its own and the caller gets the
    // failure at once.
    if (!r.ok()) {
        // El borrado va en varias peticiones y las hechas no se deshacen: se vuelve a leer lo guardado.
        cargar();
        co_return r;
    }
    // Works on the groups as they are now, after the wait, so changes made meanwhile are kept.
    QList<GrupoPlantillas> grupos;
    for (const GrupoPlantillas& x : _grupos) {
        if (x.id == g.id)
            continue;
        GrupoPlantillas copia = x;
        if (copia.padreId == g.id)
            copia.padreId = receptor;
        grupos.append(copia);
    }
    _grupos = std::move(grupos);
    if (_plantillas) {
        QList<PlantillaDiagrama> lista = *_plantillas;
        for (PlantillaDiagrama& p : lista)
            if (p.grupoId() == g.id)
                p = conGrupo(p, receptor);
        _plantillas = std::move(lista);
    }
    // Otherwise the id of a deleted group would stay among the open ones.
    _abiertos.removeAll(IdGrupo(g.id));
    _avisar();
    co_return r;
}

QCoro::Task<ResultadoBackend<Nada>> PlantillasDiagrama::renombrarGrupo(GrupoPlantillas g, QString nombre)
{
    if (!_repositorio)
        co_return PlantillasDiagramaInterno::sinRepositorio();
    QPointer<PlantillasDiagrama> yo(this);
    // nombre is used again after the wait, so it is not moved into the call.
    auto r = co_await _repositorio->renombrarGrupoPlantillas(g.id, nombre);
    if (!yo || !r.ok())
        co_return r;
    QList<GrupoPlantillas> grupos = _grupos;
    for (GrupoPlantillas& x : grupos)
        if (x.id == g.id)
            x.nombre = nombre;
    // The name is the sort key, so a rename can change the position.
    ordenar(grupos);
    _grupos = std::move(grupos);
    _avisar();
    co_return r;
}

QCoro::Task<ResultadoBackend<Nada>> PlantillasDiagrama::borrar(PlantillaDiagrama plantilla)
{
    if (!_repositorio)
        co_return PlantillasDiagramaInterno::sinRepositorio();
    QPointer<PlantillasDiagrama> yo(this);
    auto r = co_await _repositorio->borrarPlantilla(plantilla.id());
    if (!yo || !r.ok())
        co_return r;
    // With no list loaded there is nothing to remove, and creating an empty one would make a load
    // in progress look finished.
    if (_plantillas) {
        QList<PlantillaDiagrama> lista;
        for (const PlantillaDiagrama& p : *_plantillas)
            if (p.id() != plantilla.id())
                lista.append(p);
        _plantillas = std::move(lista);
    }
    _avisar();
    co_return r;
}

QCoro::Task<ResultadoBackend<Nada>> PlantillasDiagrama::renombrar(PlantillaDiagrama plantilla, QString nombre)
{
    if (!_repositorio)
        co_return PlantillasDiagramaInterno::sinRepositorio();
    QPointer<PlantillasDiagrama> yo(this);
    auto r = co_await _repositorio->renombrarPlantilla(plantilla.id(), nombre);
    if (!yo || !r.ok())
        co_return r;
    // The same care as in borrar: an unset list stays unset.
    if (_plantillas) {
        QList<PlantillaDiagrama> lista = *_plantillas;
        for (PlantillaDiagrama& p : lista)
            if (p.id() == plantilla.id())
                p = conNombre(p, nombre);
        ordenar(lista);
        _plantillas = std::move(lista);
    }
    _avisar();
    co_return r;
}

// ─── Lo abierto ──────────────────────────────────────────────────────────────────────────────────

void PlantillasDiagrama::abrir(IdGrupo id)
{
    // Opening what is already open does not notify, whereas alternar always changes something and
    // always does.
    if (_abiertos.contains(id))
        return;
    _abiertos.append(id);
    _avisar();
}

void PlantillasDiagrama::alternar(IdGrupo id)
{
    if (_abiertos.contains(id))
        _abiertos.removeAll(id);
    else
        _abiertos.append(id);
    _avisar();
}
