/*
 * Holds the state behind the template screen: templates, groups, which group each template is in,
 * search, folding and highlights. Changes are announced through cambiado, after which the views
 * read the state again. The group of a template is kept in _grupoDe, apart from the loaded list,
 * so that mover can show a change before the repository answers. Loads and moves draw numbers from
 * the shared counter _orden, which lets aplicarCarga tell whether a loaded group is older than a
 * local move.
 */
#include "PlantillasControlesController.h"

#include "Main/Navegacion/Pestanas/Instalaciones/ControlesVisibles/DialogosPlantillas.h"
#include "Main/Navegacion/Pestanas/Instalaciones/ControlesVisibles/PlantillasControlesRepositorio.h"
#include "Plataforma/Registro.h"
#include "Plataforma/Toolkit/Temporizador.h"

#include <algorithm>

using namespace Qt::StringLiterals;

PlantillasControlesController::PlantillasControlesController(PlantillasControlesRepositorio* repositorio,
                                                             QObject* padre)
    : QObject(padre), _repo(repositorio)
{}

void PlantillasControlesController::olvidarErrorCarga()
{
    _errorCarga.reset();
    emit cambiado();
}

// Returns a pointer into the loaded list, or null before the first load or for an unknown id. The
// next load replaces the list, so do not keep the pointer.
const PlantillaControles* PlantillasControlesController::plantilla(qint64 id) const
{
    if (!_plantillas)
        return nullptr;
    for (const PlantillaControles& p : *_plantillas)
        if (p.id == id)
            return &p;
    return nullptr;
}

std::optional<qint64> PlantillasControlesController::grupoDe(qint64 plantilla) const
{
    return SeccionesPlantillas::grupoMostrado(_grupoDe, _grupos, plantilla);
}

QList<SeccionesPlantillas::Seccion> PlantillasControlesController::secciones() const
{
    if (!_plantillas)
        return {};
    return SeccionesPlantillas::secciones(*_plantillas, _grupos, _grupoDe, _busqueda);
}

QList<qint64> PlantillasControlesController::plantillasDelGrupo(qint64 grupo) const
{
    QList<qint64> ids;
    if (_plantillas)
        for (const PlantillaControles& p : *_plantillas)
            if (grupoDe(p.id) == grupo)
                ids.append(p.id);
    return ids;
}

void PlantillasControlesController::setBusqueda(const QString& texto)
{
    const QString b = SeccionesPlantillas::normalizarBusqueda(texto);
    // The normalised texts are compared, so typing that does not change the search causes no
    // refresh.
    if (b == _busqueda)
        return;
    _busqueda = b;
    emit cambiado();
}

// While a search is active sections count as unfolded, so that matches are not hidden; the folded
// set is kept and applies again once the search is cleared.
bool PlantillasControlesController::plegada(std::optional<qint64> grupo) const
{
    return _busqueda.isEmpty() && _plegadas.contains(SeccionesPlantillas::clave(grupo));
}

void PlantillasControlesController::alternarPlegada(std::optional<qint64> grupo)
{
    const qint64 c = SeccionesPlantillas::clave(grupo);
    // remove() returns false when the key was absent, meaning the section was open and must now be
    // folded.
    if (!_plegadas.remove(c))
        _plegadas.insert(c);
    emit cambiado();
}

void PlantillasControlesController::setArrastrada(std::optional<qint64> id)
{
    if (_arrastrada == id)
        return;
    _arrastrada = id;
    emit cambiado();
}

bool PlantillasControlesController::acepta(std::optional<qint64> grupo, qint64 plantilla) const
{
    // Rejects unknown templates and drops on the group the template is already in. this-> is
    // needed because the parameter hides the method of the same name.
    return this->plantilla(plantilla) && grupoDe(plantilla) != grupo;
}

void PlantillasControlesController::destacar(const QSet<qint64>& ids)
{
    if (ids.isEmpty())
        return;
    _destacadas.unite(ids);
    emit cambiado();
    QPointer<PlantillasControlesController> yo(this);
    Temporizador::unaVez(std::chrono::milliseconds(1600), this, [yo, ids] {
        if (!yo)
            return;
        for (qint64 id : ids)
            yo->_destacadas.remove(id);
        emit yo->cambiado();
    });
}

QCoro::Task<bool> PlantillasControlesController::cargar()
{
    QPointer<PlantillasControlesController> yo(this);
    QPointer<PlantillasControlesRepositorio> repo = _repo;
    if (!repo)
        co_return false;
    // Two marks are taken before asking: generacion discards this answer if a newer load starts
    // meanwhile, and desde dates the request against the moves.
    const quint64 generacion = ++_generacionCarga;
    const quint64 desde = ++_orden;
    auto plantillas = repo->listar();
    auto grupos = repo->listarGrupos();
    auto rp = co_await std::move(plantillas);
    auto rg = co_await std::move(grupos);
    // yo is checked first, since the controller may have been destroyed during the waits and
    // _generacionCarga is a member.
    if (!yo || generacion != _generacionCarga)
        co_return false;
    // Both lists are needed: if either request fails, the previous data stays in place and only
    // the error changes.
    if (!rp.ok() || !rg.ok()) {
        const QString error = !rp.ok() ? rp.error().texto() : rg.error().texto();
        Registro::depurar(registroPlantillasControles, u"Error cargando: "_s + error);
        _errorCarga = error;
        emit cambiado();
        co_return false;
    }
    aplicarCarga(std::move(rp).valor(), std::move(rg).valor(), desde);
    co_return true;
}

// Replaces lists and map together, keeping the local group of any template moved during the load.
// If the load took desde = 5 and a move ended with 7, the answer may predate the move, so the
// local group stays; a later load with desde = 8 takes the loaded one.
void PlantillasControlesController::aplicarCarga(QList<PlantillaControles> plantillas,
                                                 QList<GrupoPlantillasControles> grupos, quint64 desde)
{
    QHash<qint64, std::optional<qint64>> mapa;
    mapa.reserve(plantillas.size());
    for (const PlantillaControles& p : plantillas) {
        const bool movida = _movimientosEnCurso.value(p.id) > 0 || _ordenMovimiento.value(p.id) > desde;
        mapa.insert(p.id, movida && _grupoDe.contains(p.id) ? _grupoDe.value(p.id) : p.grupoId);
    }
    _plantillas = std::move(plantillas);
    _grupos = std::move(grupos);
    _grupoDe = std::move(mapa);
    _errorCarga.reset();
    emit cambiado();
}

QCoro::Task<ResultadoBackend<Nada>> PlantillasControlesController::mover(qint64 plantilla,
                                                                         std::optional<qint64> grupo)
{
    QPointer<PlantillasControlesController> yo(this);
    QPointer<PlantillasControlesRepositorio> repo = _repo;
    // Nothing to do counts as success, with no request and no signal.
    if (!repo || grupoDe(plantilla) == grupo)
        co_return Nada{};
    const std::optional<qint64> antes = _grupoDe.value(plantilla);
    const quint64 mio = ++_orden;
    _ordenMovimiento[plantilla] = mio;
    ++_movimientosEnCurso[plantilla];
    // The new group is shown before the repository confirms it, and its section is unfolded so
    // that the moved template can be seen.
    _grupoDe[plantilla] = grupo;
    _plegadas.remove(SeccionesPlantillas::clave(grupo));
    emit cambiado();
    destacar({plantilla});
    auto r = co_await repo->mover(plantilla, grupo);
    if (!r.ok())
        Registro::depurar(registroPlantillasControles, u"Error moviendo: "_s + r.error().texto());
    if (!yo)
        co_return r;
    --_movimientosEnCurso[plantilla];
    const bool ultimo = _ordenMovimiento.value(plantilla) == mio;
    // The end of the move is stamped too: a load started while the move was pending has a higher
    // number than its start, and without this would bring back the old group.
    _ordenMovimiento[plantilla] = ++_orden;
    if (!r.ok() && ultimo) {
        _grupoDe[plantilla] = antes;
        emit cambiado();
    }
    co_return r;
}

void PlantillasControlesController::anadirGrupo(const GrupoPlantillasControles& grupo)
{
    _grupos.append(grupo);
    // Sorts by name ignoring case; the stable sort leaves equal names in the order they had, with
    // the new group last among them.
    std::stable_sort(_grupos.begin(), _grupos.end(),
                     [](const GrupoPlantillasControles& a, const GrupoPlantillasControles& b) {
                         return a.nombre.toLower() < b.nombre.toLower();
                     });
    emit cambiado();
}

// Works on local state only and returns the templates the group had.
QList<qint64> PlantillasControlesController::quitarGrupo(qint64 grupo)
{
    // Collected before anything is erased, because plantillasDelGrupo depends on the groups and
    // the map changed below.
    const QList<qint64> ids = plantillasDelGrupo(grupo);
    _grupos.erase(std::remove_if(_grupos.begin(), _grupos.end(),
                                 [grupo](const GrupoPlantillasControles& g) { return g.id == grupo; }),
                  _grupos.end());
    for (auto it = _grupoDe.begin(); it != _grupoDe.end(); ++it)
        if (it.value() == grupo)
            it.value().reset();
    _plegadas.remove(grupo);
    // The freed templates land in the section without a group, which is unfolded so that they
    // remain in view.
    _plegadas.remove(SeccionesPlantillas::claveSinGrupo);
    emit cambiado();
    return ids;
}
