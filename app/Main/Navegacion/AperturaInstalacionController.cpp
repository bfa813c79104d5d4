/*
 * Works out where opening an installation should lead by asking the repository for its first link.
 * An empty result means that no destination could be determined, which differs from a Destino
 * whose enlaceId is empty.
 */
#include "AperturaInstalacionController.h"

#include "EnlacesInstalacionRepositorio.h"

#include "Plataforma/Registro.h"

#include <QLoggingCategory>

using namespace Qt::StringLiterals;

Q_LOGGING_CATEGORY(lcAperturaInstalacion, "AlarmasVelmora")

AperturaInstalacionController::AperturaInstalacionController(EnlacesInstalacionRepositorio* repositorio,
                                                             QObject* padre)
    : QObject(padre),
      _repositorio(repositorio ? repositorio : new EnlacesInstalacionRepositorio(nullptr, this))
{
    // A repository that already has a parent keeps it, so its lifetime stays with that owner.
    if (!_repositorio->parent())
        _repositorio->setParent(this);
}

QCoro::Task<std::optional<AperturaInstalacionController::Destino>>
AperturaInstalacionController::destino(qint64 idInstalacion)
{
    if (!_repositorio->disponible())
        co_return std::nullopt;
    auto enlace = co_await _repositorio->primerEnlace(idInstalacion);
    if (!enlace.ok()) {
        // The error goes to the debug log only; the caller just sees an empty result.
        Registro::depurar(lcAperturaInstalacion, u"No se pudo abrir la instalación: "_s + enlace.error());
        co_return std::nullopt;
    }
    co_return Destino{enlace.valor()};
}
