/*
 * Loads one owner's rights over the folders under a root, keeps them in a tree that the screen
 * reads, and writes switch changes back through the repository one at a time. A change goes to the
 * tree at once and then to a queue drained by a single coroutine, while a separate map keeps the
 * last values known to be stored so that a failed write can be taken back. Listeners learn of
 * changes through cambiado and read the tree again. Both coroutines watch the controller with a
 * QPointer, since it may be destroyed while they wait.
 */
#include "PermisosSubcarpetaController.h"

#include "GruposRepositorio.h"
#include "ReglasUsuarios.h"

#include <QDebug>

using namespace Qt::StringLiterals;

PermisosSubcarpetaController::PermisosSubcarpetaController(GruposRepositorio* repositorio, Variante variante,
                                                           QString duenoId, QString raizId, QObject* padre)
    : QObject(padre), _repositorio(repositorio), _variante(variante), _duenoId(std::move(duenoId)),
      _raizId(std::move(raizId))
{}

QCoro::Task<> PermisosSubcarpetaController::cargar()
{
    QPointer<PermisosSubcarpetaController> yo(this);
    if (!_repositorio)
        co_return;
    // Numbers each load so that a late reply is dropped: if loads 1 and 2 overlap, only the reply
    // to 2 fills the tree and ends the loading state, whichever arrives first.
    const int generacion = ++_generacion;
    _cargando = true;
    emit cambiado();
    const bool grupo = _variante == Variante::grupo;
    ResultadoBackend<DatosArbolSubcarpetas> r = ErrorBackend{};
    if (grupo)
        r = co_await _repositorio->cargarArbolGrupo(_duenoId);
    else
        r = co_await _repositorio->cargarArbolUsuario(_duenoId);
    if (!yo || generacion != yo->_generacion)
        co_return;
    if (r.ok()) {
        // The tree is replaced whole, so the search text, which may have been typed while the load
        // was waiting, is carried over to the new one.
        const QString busqueda = yo->_arbol.busqueda();
        yo->_arbol = ArbolSubcarpetas::construir(yo->_raizId, r.valor().carpetas, r.valor().acceso,
                                                 r.valor().porGrupo);
        yo->_arbol.cambiarBusqueda(busqueda);
        // What has just been read is the new base for undoing failed writes.
        yo->_guardado.clear();
        for (const auto& f : yo->_arbol.carpetas()) {
            const QString id = ReglasUsuarios::texto(f, "id");
            yo->_guardado.insert(id, yo->_arbol.permiso(id));
        }
    } else {
        const QString texto = GruposRepositorio::descripcion(r.error());
        if (grupo) {
            qDebug().noquote() << u"Error cargando subcarpetas grupo: "_s + r.error().texto();
        } else {
            qDebug().noquote() << u"Error cargando permisos subcarpeta: "_s + r.error().texto();
            emit yo->mensaje(u"Error al cargar datos: "_s + texto, true);
        }
    }
    yo->_cargando = false;
    emit yo->cambiado();
}

void PermisosSubcarpetaController::cambiarBusqueda(const QString& texto)
{
    _arbol.cambiarBusqueda(texto);
    emit cambiado();
}

void PermisosSubcarpetaController::alternar(const QString& id)
{
    _arbol.alternar(id);
    emit cambiado();
}

void PermisosSubcarpetaController::expandirTodo(bool valor)
{
    _arbol.expandirTodo(valor);
    emit cambiado();
}

void PermisosSubcarpetaController::cambiarPermiso(const QString& id, bool valor)
{
    // Una carpeta que el usuario solo ve por un grupo no tiene interruptor: aquí no se cambia.
    if (!_arbol.existe(id) || (_variante == Variante::usuario && _arbol.porGrupo(id)))
        return;
    QList<QPair<QString, bool>> escrituras;
    // The values are copied now, not when they are written, so a later switch on the same folder
    // does not alter this batch.
    for (const QString& c : _arbol.cambiarPermiso(id, valor))
        escrituras.append({c, _arbol.permiso(c)});
    _cola.append(escrituras);
    emit cambiado();
    // A change made while another is being written only joins the queue; the loop already running
    // will take it, so two writes never overlap.
    if (!_trabajando)
        _escribirCola();
}

QCoro::Task<> PermisosSubcarpetaController::_escribirCola()
{
    QPointer<PermisosSubcarpetaController> yo(this);
    _trabajando = true;
    while (yo && !yo->_cola.isEmpty() && yo->_repositorio) {
        const QList<QPair<QString, bool>> cambio = yo->_cola.takeFirst();
        for (qsizetype i = 0; i < cambio.size(); ++i) {
            const QString carpeta = cambio[i].first;
            const bool valor = cambio[i].second;
            std::optional<ErrorBackend> fallo;
            if (yo->_variante == Variante::grupo) {
                const auto r = co_await yo->_repositorio->guardarVerGrupo(yo->_duenoId, carpeta, valor);
                if (!yo)
                    co_return;
                if (r.ok())
                    qDebug().noquote() << u"[subcarpeta-grupo] guardado "_s + carpeta + u" → ver="_s +
                                              (valor ? u"true"_s : u"false"_s) + u" | resp: "_s +
                                              QString::fromStdString(r.valor().dump());
                else
                    fallo = r.error();
            } else {
                const auto r = co_await yo->_repositorio->guardarVerUsuario(yo->_duenoId, carpeta, valor);
                if (!yo)
                    co_return;
                if (!r.ok())
                    fallo = r.error();
            }
            if (!yo->_repositorio)
                break;
            if (!fallo) {
                // Recorded folder by folder, because an earlier write of the batch stands even if
                // a later one fails.
                yo->_guardado.insert(carpeta, valor);
                continue;
            }
            // Lo que no llegó a guardarse de este cambio vuelve a lo guardado.
            if (yo->_variante == Variante::grupo)
                qDebug().noquote() << u"[subcarpeta-grupo] ERROR guardando "_s + carpeta + u": "_s +
                                          fallo->texto();
            // With a batch A, B, C that fails at B, A keeps its new value while B and C return to
            // their stored ones, or to false if none is known. The break ends only this batch;
            // those queued behind it are still written.
            for (qsizetype j = i; j < cambio.size(); ++j)
                yo->_arbol.ponerPermiso(cambio[j].first, yo->_guardado.value(cambio[j].first, false));
            emit yo->mensaje(u"Error al guardar permisos: "_s + GruposRepositorio::descripcion(*fallo), true);
            emit yo->cambiado();
            break;
        }
    }
    // The last signal lets listeners see that escribiendo() has become false.
    if (yo) {
        yo->_trabajando = false;
        emit yo->cambiado();
    }
}
