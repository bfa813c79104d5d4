#include "AlmacenCredenciales.h"

#include "Plataforma/Registro.h"

#include <QLoggingCategory>
#include <QPointer>

#include <QCoroSignal>

#include <qt6keychain/keychain.h>

Q_LOGGING_CATEGORY(lcAlmacenCredenciales, "AlmacenCredenciales")

using namespace Qt::StringLiterals;

namespace AlmacenCredencialesInterno {

QString& servicioActual()
{
    static QString servicio = u"Velmora"_s;
    return servicio;
}

ErrorCredencial errorDe(const QKeychain::Job& trabajo)
{
    using T = ErrorCredencial::Tipo;
    switch (trabajo.error()) {
    case QKeychain::NoBackendAvailable:
    case QKeychain::NotImplemented:
        return {T::SinAlmacen, u"No hay almacén seguro de credenciales: %1"_s.arg(trabajo.errorString())};
    case QKeychain::AccessDenied:
    case QKeychain::AccessDeniedByUser:
        return {T::Rechazo,
                u"El almacén de credenciales rechazó la operación: %1"_s.arg(trabajo.errorString())};
    default:
        return {T::Otro, u"Fallo del almacén de credenciales: %1"_s.arg(trabajo.errorString())};
    }
}

// Arranca el trabajo y espera su fin. El trabajo se destruye al salir (no se autodestruye).
QCoro::Task<> ejecutar(QKeychain::Job* trabajo)
{
    trabajo->setAutoDelete(false);
    trabajo->setInsecureFallback(false);
    trabajo->start();
    co_await qCoro(trabajo, &QKeychain::Job::finished);
}

// Solo la operación y el fallo del almacén: ni el nombre ni el secreto de la credencial.
void anotarFallo(const QString& operacion, const ErrorCredencial& error)
{
    Registro::avisar(lcAlmacenCredenciales,
                     u"No se pudo "_s + operacion + u" una credencial: "_s + error.mensaje);
}

} // namespace AlmacenCredencialesInterno

namespace AlmacenCredenciales {

void setServicio(const QString& servicio)
{
    AlmacenCredencialesInterno::servicioActual() = servicio;
}

QString servicio()
{
    return AlmacenCredencialesInterno::servicioActual();
}

QCoro::Task<Resultado<std::optional<QByteArray>, ErrorCredencial>> leer(QString nombre)
{
    using R = Resultado<std::optional<QByteArray>, ErrorCredencial>;
    auto trabajo = std::make_unique<QKeychain::ReadPasswordJob>(servicio());
    trabajo->setKey(nombre);
    co_await AlmacenCredencialesInterno::ejecutar(trabajo.get());
    if (trabajo->error() == QKeychain::EntryNotFound)
        co_return R(std::optional<QByteArray>());
    if (trabajo->error() != QKeychain::NoError) {
        auto error = AlmacenCredencialesInterno::errorDe(*trabajo);
        AlmacenCredencialesInterno::anotarFallo(u"leer"_s, error);
        co_return R(std::move(error));
    }
    co_return R(std::optional<QByteArray>(trabajo->binaryData()));
}

QCoro::Task<Resultado<Nada, ErrorCredencial>> escribir(QString nombre, QByteArray secreto)
{
    using R = Resultado<Nada, ErrorCredencial>;
    auto trabajo = std::make_unique<QKeychain::WritePasswordJob>(servicio());
    trabajo->setKey(nombre);
    trabajo->setBinaryData(secreto);
    co_await AlmacenCredencialesInterno::ejecutar(trabajo.get());
    if (trabajo->error() != QKeychain::NoError) {
        auto error = AlmacenCredencialesInterno::errorDe(*trabajo);
        AlmacenCredencialesInterno::anotarFallo(u"guardar"_s, error);
        co_return R(std::move(error));
    }
    co_return R(Nada{});
}

QCoro::Task<Resultado<Nada, ErrorCredencial>> borrar(QString nombre)
{
    using R = Resultado<Nada, ErrorCredencial>;
    auto trabajo = std::make_unique<QKeychain::DeletePasswordJob>(servicio());
    trabajo->setKey(nombre);
    co_await AlmacenCredencialesInterno::ejecutar(trabajo.get());
    if (trabajo->error() != QKeychain::NoError && trabajo->error() != QKeychain::EntryNotFound) {
        auto error = AlmacenCredencialesInterno::errorDe(*trabajo);
        AlmacenCredencialesInterno::anotarFallo(u"borrar"_s, error);
        co_return R(std::move(error));
    }
    co_return R(Nada{});
}

} // namespace AlmacenCredenciales
