/*
 * Keeps the state behind the list of groups and behind the panel of one group, and announces
 * changes through `cambiado`. Panel writes take two paths: name, description and members wait for
 * the backend before the local data changes, while folder rights and form restrictions change
 * locally first and then pass through two queues that a single coroutine drains. Copies of the
 * last confirmed rights let a failed write be undone. The coroutines check a QPointer after
 * waiting, because the controller may have been destroyed meanwhile.
 */
#include "GruposController.h"

#include "ReglasUsuarios.h"
#include "UsuarioDetalle/GruposService.h"

#include <QDebug>

using namespace Qt::StringLiterals;
using json = nlohmann::ordered_json;

GruposController::GruposController(GruposRepositorio* repositorio, QObject* padre)
    : QObject(padre), _repositorio(repositorio)
{}

QCoro::Task<> GruposController::cargar()
{
    QPointer<GruposController> yo(this);
    if (!_repositorio)
        co_return;
    // Each call takes a new number, and only the call that holds the latest one may publish its
    // result. With calls 1 and 2 in flight, the answer to 1 finds `_generacion` at 2 and is
    // dropped, whichever arrives first.
    const int generacion = ++_generacion;
    // `_cargando` starts as true, so the first load emits nothing here; a later reload does,
    // unless another load is still under way.
    if (!_cargando) {
        _cargando = true;
        emit cambiado();
    }
    const auto r = co_await _repositorio->cargarGrupos();
    if (!yo || generacion != yo->_generacion)
        co_return;
    if (r.ok()) {
        yo->_grupos = r.valor();
        yo->_errorCarga.reset();
    } else {
        qDebug().noquote() << u"Error cargando grupos: "_s + r.error().texto();
        yo->_errorCarga = GruposRepositorio::descripcion(r.error());
    }
    yo->_cargando = false;
    emit yo->cambiado();
}

// Leaves `_grupos` as it is, even on success: the deleted row stays in `grupos()` until `cargar`
// runs again. The caller receives the result and decides what to show.
QCoro::Task<ResultadoBackend<Nada>> GruposController::eliminar(QString id)
{
    QPointer<GruposController> yo(this);
    if (!_repositorio)
        co_return ErrorBackend{};
    const auto r = co_await _repositorio->eliminarGrupo(id);
    if (yo && !r.ok())
        qDebug().noquote() << u"Error eliminando grupo: "_s + r.error().texto();
    co_return r;
}

// `_grupoId` is read from `_grupo`, not from the parameter, which has already been moved from.
// This depends on the header declaring `_grupo` before `_grupoId`, because members are initialised
// in declaration order.
GrupoDetalleController::GrupoDetalleController(GruposRepositorio* repositorio, Fila grupo, QObject* padre)
    : QObject(padre), _repositorio(repositorio), _grupo(std::move(grupo)),
      _grupoId(ReglasUsuarios::texto(_grupo, "id"))
{
    // A group still to be created has nothing to read, so it does not start as loading.
    _cargando = !_grupoId.isEmpty();
}

QList<json> GrupoDetalleController::candidatos() const
{
    // A set of ids costs one lookup per user instead of a walk through the members for each of
    // them.
    QSet<QString> miembros;
    for (const auto& m : _datos.miembros)
        miembros.insert(ReglasUsuarios::texto(m, "id"));
    QList<json> r;
    for (const auto& u : _datos.usuarios)
        if (!miembros.contains(ReglasUsuarios::texto(u, "id")))
            r.append(u);
    return r;
}

QCoro::Task<> GrupoDetalleController::cargar()
{
    QPointer<GrupoDetalleController> yo(this);
    if (!_repositorio || nuevo()) {
        _cargando = false;
        emit cambiado();
        co_return;
    }
    const auto r = co_await _repositorio->cargarPanel(_grupoId);
    if (!yo)
        co_return;
    if (r.ok()) {
        yo->_datos = r.valor();
        // These copies are what a failed write falls back to, so they must come from the same load
        // as the data shown.
        yo->_permisosGuardados = yo->_datos.permisos;
        yo->_restringidosGuardados = yo->_datos.restringidos;
    } else {
        qDebug().noquote() << u"Error cargando grupo: "_s + r.error().texto();
        emit yo->mensaje(u"Error al cargar el grupo: "_s + GruposRepositorio::descripcion(r.error()), 1);
    }
    yo->_cargando = false;
    emit yo->cambiado();
}

QCoro::Task<bool> GrupoDetalleController::guardar(QString nombre, QString descripcion)
{
    QPointer<GrupoDetalleController> yo(this);
    const QString n = nombre.trimmed();
    if (n.isEmpty()) {
        emit mensaje(u"El nombre del grupo es obligatorio"_s, 2);
        co_return false;
    }
    // A second save while the first is pending returns false without a message; otherwise a double
    // click could create the group twice.
    if (_guardando || !_repositorio)
        co_return false;
    _guardando = true;
    emit cambiado();
    const QString d = descripcion.trimmed();
    // A blank description travels as null: "  " is trimmed to "" and becomes nullopt.
    const std::optional<QString> desc = d.isEmpty() ? std::nullopt : std::optional<QString>(d);
    bool hecho = false;
    if (nuevo()) {
        const auto r = co_await _repositorio->crearGrupo(n, desc);
        if (!yo)
            co_return false;
        if (r.ok()) {
            hecho = true;
            emit yo->mensaje(u"Grupo creado"_s, 0);
        } else {
            qDebug().noquote() << u"Error guardando grupo: "_s + r.error().texto();
            emit yo->mensaje(u"Error: "_s + GruposRepositorio::descripcion(r.error()), 1);
        }
    } else {
        const auto r = co_await _repositorio->actualizarGrupo(_grupoId, n, desc);
        if (!yo)
            co_return false;
        if (r.ok()) {
            hecho = true;
            // The local row takes the new texts only once the backend has confirmed them, so a
            // failure needs no undo.
            yo->_grupo["nombre"] = n.toStdString();
            yo->_grupo["descripcion"] = desc ? json(desc->toStdString()) : json(nullptr);
            emit yo->mensaje(u"Grupo actualizado"_s, 0);
        } else {
            qDebug().noquote() << u"Error guardando grupo: "_s + r.error().texto();
            emit yo->mensaje(u"Error: "_s + GruposRepositorio::descripcion(r.error()), 1);
        }
    }
    yo->_guardando = false;
    emit yo->cambiado();
    co_return hecho;
}

void GrupoDetalleController::cambiarPermisoCarpeta(const QString& carpetaId, const QString& clave, bool valor)
{
    if (nuevo())
        return;
    // A folder with no entry gets one here with both rights false before one of them is set. Any
    // `clave` other than "ver" sets `editar`.
    Derecho& d = _datos.permisos[carpetaId];
    (clave == u"ver"_s ? d.ver : d.editar) = valor;
    // The queue holds ids, not values. If "ver" goes on, off and on again during the write of the
    // first change, the second change queues the folder, the third finds it queued, and one more
    // write sends the final true.
    if (!_colaCarpetas.contains(carpetaId))
        _colaCarpetas.append(carpetaId);
    emit cambiado();
    // A drain already running will pick up the new id by itself; starting another would break the
    // rule of one write at a time.
    if (!_trabajando)
        _escribirCola();
}

void GrupoDetalleController::togglePermisoFormulario(const QString& formularioId, bool valor)
{
    if (nuevo())
        return;
    if (valor)
        _datos.restringidos.insert(formularioId);
    else
        _datos.restringidos.remove(formularioId);
    if (!_colaFormularios.contains(formularioId))
        _colaFormularios.append(formularioId);
    emit cambiado();
    if (!_trabajando)
        _escribirCola();
}

// Una escritura cada vez, con el valor que se ve al enviarla: dos cambios seguidos de una carpeta quedan
// en una o dos escrituras, y la última lleva lo último que se vio.
QCoro::Task<> GrupoDetalleController::_escribirCola()
{
    QPointer<GrupoDetalleController> yo(this);
    _trabajando = true;
    // Folders go first, and forms wait until that queue is empty. The condition is evaluated again
    // after each write, so ids queued during a wait are handled in this same run.
    while (yo && yo->_repositorio && (!yo->_colaCarpetas.isEmpty() || !yo->_colaFormularios.isEmpty())) {
        if (!yo->_colaCarpetas.isEmpty()) {
            // The id leaves the queue before the wait, so a change made meanwhile can queue it
            // again. The failure branch uses that to tell whether a newer value is pending.
            const QString carpeta = yo->_colaCarpetas.takeFirst();
            const Derecho d = yo->_datos.permisos.value(carpeta);
            const auto r =
                co_await yo->_repositorio->guardarPermisoCarpeta(yo->_grupoId, carpeta, d.ver, d.editar);
            if (!yo)
                co_return;
            if (r.ok()) {
                // Records `d`, the copy that was sent, because the value shown may have changed
                // during the wait.
                yo->_permisosGuardados.insert(carpeta, d);
            } else {
                qDebug().noquote() << u"Error guardando permiso grupo: "_s + r.error().texto();
                // Vuelve lo guardado, salvo que se haya cambiado otra vez mientras tanto (eso se escribe).
                if (!yo->_colaCarpetas.contains(carpeta))
                    yo->_datos.permisos.insert(carpeta, yo->_permisosGuardados.value(carpeta));
                emit yo->mensaje(u"Error al guardar permiso: "_s + GruposRepositorio::descripcion(r.error()),
                                 1);
            }
        } else {
            const QString formulario = yo->_colaFormularios.takeFirst();
            const bool valor = yo->_datos.restringidos.contains(formulario);
            const auto r = co_await yo->_repositorio->fijarFormulario(yo->_grupoId, formulario, valor);
            if (!yo)
                co_return;
            if (r.ok()) {
                if (valor)
                    yo->_restringidosGuardados.insert(formulario);
                else
                    yo->_restringidosGuardados.remove(formulario);
            } else {
                qDebug().noquote() << u"Error toggle permiso formulario grupo: "_s + r.error().texto();
                // A form queued again keeps the value shown, since that one is still to be
                // written; otherwise it returns to its last saved state.
                if (!yo->_colaFormularios.contains(formulario)) {
                    if (yo->_restringidosGuardados.contains(formulario))
                        yo->_datos.restringidos.insert(formulario);
                    else
                        yo->_datos.restringidos.remove(formulario);
                }
            }
        }
        emit yo->cambiado();
    }
    if (yo) {
        yo->_trabajando = false;
        emit yo->cambiado();
    }
}

QCoro::Task<> GrupoDetalleController::agregarMiembro(Fila usuario)
{
    QPointer<GrupoDetalleController> yo(this);
    if (!_repositorio || nuevo())
        co_return;
    const QString id = ReglasUsuarios::texto(usuario, "id");
    const auto r = co_await GruposService::agregarUsuarioAGrupo(_repositorio->cliente(), _grupoId, id);
    if (!yo)
        co_return;
    if (!r.ok()) {
        qDebug().noquote() << u"Error agregando miembro: "_s + r.error().texto();
        emit yo->mensaje(u"Error: "_s + GruposRepositorio::descripcion(r.error()), 1);
        co_return;
    }
    // The caller's row is added without reading the panel again, and `candidatos` stops offering
    // that user because it compares ids.
    yo->_datos.miembros.append(usuario);
    emit yo->cambiado();
}

QCoro::Task<> GrupoDetalleController::quitarMiembro(Fila usuario)
{
    QPointer<GrupoDetalleController> yo(this);
    if (!_repositorio || nuevo())
        co_return;
    const QString id = ReglasUsuarios::texto(usuario, "id");
    const auto r = co_await GruposService::quitarUsuarioDeGrupo(_repositorio->cliente(), _grupoId, id);
    if (!yo)
        co_return;
    if (!r.ok()) {
        qDebug().noquote() << u"Error quitando miembro: "_s + r.error().texto();
        emit yo->mensaje(u"Error: "_s + GruposRepositorio::descripcion(r.error()), 1);
        co_return;
    }
    // Compares ids and not whole rows, so a row that carries other columns still matches its
    // member.
    yo->_datos.miembros.removeIf([&id](const json& m) { return ReglasUsuarios::texto(m, "id") == id; });
    emit yo->cambiado();
}
