/*
 * Keeps the session text in the system keychain through QtKeychain, with a separate job for each
 * operation. Each method configures and starts its job, suspends until the finished signal and
 * then turns the job's error code into its result.
 */
#include "AlmacenSesionLlavero.h"

#include <QCoroSignal>
#include <QLoggingCategory>

#include <qt6keychain/keychain.h>

#include <memory>

Q_LOGGING_CATEGORY(lcAlmacenSesion, "AlmacenSesion")

namespace AlmacenSesionLlaveroInterno {

// Fuera de las corrutinas: el marco no puede guardar la categoría de registro.
void avisar(const char* que, const QString& detalle)
{
    qCWarning(lcAlmacenSesion) << que << detalle;
}

} // namespace AlmacenSesionLlaveroInterno

AlmacenSesion::~AlmacenSesion() = default;

AlmacenSesionLlavero::AlmacenSesionLlavero(QString servicio, QString clave)
    : _servicio(std::move(servicio)), _clave(std::move(clave))
{
}

// Los trabajos viven en el marco de la corrutina; se copian servicio y clave antes de esperar.
QCoro::Task<std::optional<QString>> AlmacenSesionLlavero::leer()
{
    auto trabajo = std::make_unique<QKeychain::ReadPasswordJob>(_servicio);
    // Jobs delete themselves after finishing by default. Here the unique_ptr owns the job and its
    // error and text are read after the signal, so automatic deletion would mean use after free
    // and a double delete.
    trabajo->setAutoDelete(false);
    trabajo->setKey(_clave);
    trabajo->start();
    co_await qCoro(trabajo.get(), &QKeychain::Job::finished);
    // A missing entry is the normal state before a first login, so it returns nothing without a
    // warning; other errors are logged.
    if (trabajo->error() == QKeychain::EntryNotFound)
        co_return std::nullopt;
    if (trabajo->error() != QKeychain::NoError) {
        AlmacenSesionLlaveroInterno::avisar("no se pudo leer la sesión guardada:", trabajo->errorString());
        co_return std::nullopt;
    }
    co_return trabajo->textData();
}

QCoro::Task<bool> AlmacenSesionLlavero::guardar(QString texto)
{
    auto trabajo = std::make_unique<QKeychain::WritePasswordJob>(_servicio);
    trabajo->setAutoDelete(false);
    trabajo->setKey(_clave);
    trabajo->setTextData(texto);
    trabajo->start();
    co_await qCoro(trabajo.get(), &QKeychain::Job::finished);
    if (trabajo->error() != QKeychain::NoError) {
        AlmacenSesionLlaveroInterno::avisar("no se pudo guardar la sesión:", trabajo->errorString());
        co_return false;
    }
    co_return true;
}

QCoro::Task<bool> AlmacenSesionLlavero::borrar()
{
    auto trabajo = std::make_unique<QKeychain::DeletePasswordJob>(_servicio);
    trabajo->setAutoDelete(false);
    trabajo->setKey(_clave);
    trabajo->start();
    co_await qCoro(trabajo.get(), &QKeychain::Job::finished);
    // Deleting an absent entry counts as success, because the result is the same: no session is
    // stored.
    co_return trabajo->error() == QKeychain::NoError || trabajo->error() == QKeychain::EntryNotFound;
}
