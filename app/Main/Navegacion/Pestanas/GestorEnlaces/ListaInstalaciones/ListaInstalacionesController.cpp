/*
 * Loads the installation list through the repository, keeping the rows it already has during a
 * reload or after a failure.
 */
#include "ListaInstalacionesController.h"

#include <QDebug>
#include <QPointer>

using namespace Qt::StringLiterals;

ListaInstalacionesController::ListaInstalacionesController(ClienteBackend* cliente, QObject* padre)
    : QObject(padre), _repositorio(new ListaInstalacionesRepositorio(cliente, this))
{}

QCoro::Task<> ListaInstalacionesController::cargar()
{
    QPointer<ListaInstalacionesController> vivo(this);
    const quint64 g = ++_generacion;
    _cargando = _instalaciones.isEmpty();
    _error = false;
    emit cambiado();
    auto r = co_await _repositorio->todas();
    // With loads 4 and 5 both waiting, the reply to 4 ends here in whatever order they arrive; a
    // destroyed controller stops before its members are read.
    if (!vivo || g != _generacion)
        co_return;
    _cargando = false;
    if (!r.ok()) {
        qDebug().noquote() << u"[ListaInstalaciones] Error cargando: "_s + r.error();
        _error = true;
    } else {
        _instalaciones = std::move(r).valor();
    }
    emit cambiado();
}
