#include "DerechosController.h"

#include "DerechosRepositorio.h"

#include <QLoggingCategory>
#include <QPointer>

using namespace Qt::StringLiterals;

Q_LOGGING_CATEGORY(lcDerechosController, "DerechosController")

namespace DerechosControllerInterno {

// Líneas de depuración (fuera de las corrutinas, cuyo marco no admite las categorías).
void anotar(const QString& texto)
{
    qCDebug(lcDerechosController).noquote() << texto;
}

} // namespace DerechosControllerInterno

DerechosController::DerechosController(DerechosRepositorio* repositorio, QObject* padre)
    : QObject(padre), _repositorio(repositorio ? repositorio : new DerechosRepositorio(this))
{}

QCoro::Task<> DerechosController::cargar(std::optional<QString> usuarioId)
{
    using DerechosControllerInterno::anotar;
    QPointer<DerechosController> vivo(this);
    const int miGeneracion = ++_generacion;
    _usuarioId = std::move(usuarioId);
    if (!_usuarioId)
        co_return; // sin usuario la pantalla se queda en su indicador de carga
    if (_repositorio->disponible()) {
        auto derechos = co_await _repositorio->leer(*_usuarioId);
        if (!vivo || miGeneracion != _generacion)
            co_return;
        if (derechos.ok()) {
            _derechos = derechos.valor();
            _error.clear();
        } else {
            _error = derechos.error();
            anotar(u"❌ Error cargando rol/permisos: "_s + derechos.error());
        }
    }
    _cargado = true;
    emit cambiado();
}
