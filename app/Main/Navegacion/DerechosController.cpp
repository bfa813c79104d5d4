/*
 * Keeps the rights of the current user and refreshes them through an asynchronous read, where
 * overlapping loads are settled by a generation counter: the newest one wins.
 */
#include "DerechosController.h"

#include "Plataforma/Registro.h"

#include "DerechosRepositorio.h"

#include <QLoggingCategory>
#include <QPointer>

using namespace Qt::StringLiterals;

Q_LOGGING_CATEGORY(lcDerechosController, "DerechosController")

DerechosController::DerechosController(DerechosRepositorio* repositorio, QObject* padre)
    : QObject(padre), _repositorio(repositorio ? repositorio : new DerechosRepositorio(this))
{}

QCoro::Task<> DerechosController::cargar(std::optional<QString> usuarioId)
{
    QPointer<DerechosController> vivo(this);
    // Counted even without a user, so that call also discards a read in progress. If load 2 starts
    // while 1 waits, 1 finds _generacion at 2 and leaves.
    const int miGeneracion = ++_generacion;
    _usuarioId = std::move(usuarioId);
    if (!_usuarioId)
        co_return; // sin usuario la pantalla se queda en su indicador de carga
    // Without a backend the rights stay as they were, but the load still counts as done and is
    // announced.
    if (_repositorio->disponible()) {
        auto derechos = co_await _repositorio->leer(*_usuarioId);
        if (!vivo || miGeneracion != _generacion)
            co_return;
        if (derechos.ok()) {
            _derechos = derechos.valor();
            _error.clear();
        } else {
            _error = derechos.error();
            Registro::depurar(lcDerechosController, u"❌ Error cargando rol/permisos: "_s + derechos.error());
        }
    }
    _cargado = true;
    emit cambiado();
}
