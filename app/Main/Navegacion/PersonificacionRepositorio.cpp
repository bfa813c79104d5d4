#include "PersonificacionRepositorio.h"

#include "Plataforma/Backend/AuthBackend.h"
#include "Plataforma/Backend/ClienteBackend.h"
#include "Plataforma/Backend/FilasBackend.h"

using namespace Qt::StringLiterals;
using Json = nlohmann::ordered_json;

namespace PersonificacionRepositorioInterno {

// Cuerpo de la función que da el token de un solo uso del usuario a personificar.
Json cuerpoPersonificar(const QString& email)
{
    Json cuerpo = Json::object();
    cuerpo["email"] = email.toStdString();
    return cuerpo;
}

FalloPersonificacion sinCliente()
{
    return {u"sin cliente del backend"_s};
}

} // namespace PersonificacionRepositorioInterno

PersonificacionRepositorio::PersonificacionRepositorio(QObject* padre) : QObject(padre) {}

bool PersonificacionRepositorio::disponible() const
{
    return ClienteBackend::instancia() != nullptr;
}

bool PersonificacionRepositorio::haySesion() const
{
    ClienteBackend* cliente = ClienteBackend::instancia();
    return cliente && cliente->auth()->sesionActual();
}

std::optional<QString> PersonificacionRepositorio::usuarioActual() const
{
    if (!haySesion())
        return std::nullopt;
    const QString id = ClienteBackend::instancia()->auth()->sesionActual()->usuarioId();
    if (id.isEmpty())
        return std::nullopt;
    return id;
}

std::optional<QString> PersonificacionRepositorio::tokenRefresco() const
{
    if (!haySesion())
        return std::nullopt;
    return ClienteBackend::instancia()->auth()->sesionActual()->tokenRefresco;
}

// Tras la espera no toca nada del repositorio.
QCoro::Task<Resultado<QString, FalloPersonificacion>>
PersonificacionRepositorio::tokenPersonificacion(QString email)
{
    using PersonificacionRepositorioInterno::cuerpoPersonificar;
    using PersonificacionRepositorioInterno::sinCliente;
    ClienteBackend* cliente = ClienteBackend::instancia();
    if (!cliente)
        co_return sinCliente();
    auto respuesta = co_await cliente->invocar(u"personificar-usuario"_s, cuerpoPersonificar(email));
    QString error;
    std::optional<QString> tokenHash;
    if (!respuesta.ok())
        error = respuesta.error().texto();
    else
        tokenHash = FilasBackend::textoComoSea(respuesta.valor().json, "token_hash");
    if (tokenHash && !tokenHash->isEmpty())
        co_return *tokenHash;
    if (error.isEmpty())
        error = u"la respuesta no trae token_hash"_s;
    co_return FalloPersonificacion{error};
}

QCoro::Task<Resultado<QString, FalloPersonificacion>>
PersonificacionRepositorio::entrarConToken(QString tokenHash)
{
    ClienteBackend* cliente = ClienteBackend::instancia();
    if (!cliente)
        co_return PersonificacionRepositorioInterno::sinCliente();
    auto verificada = co_await cliente->auth()->verificarOtp(tokenHash, u"recovery"_s);
    if (!verificada.ok())
        co_return FalloPersonificacion{verificada.error().texto()};
    co_return verificada.valor().usuarioId();
}

QCoro::Task<Resultado<QString, FalloPersonificacion>>
PersonificacionRepositorio::restaurar(QString tokenRefresco)
{
    ClienteBackend* cliente = ClienteBackend::instancia();
    if (!cliente)
        co_return PersonificacionRepositorioInterno::sinCliente();
    auto restaurada = co_await cliente->auth()->establecerSesion(tokenRefresco);
    if (!restaurada.ok())
        co_return FalloPersonificacion{restaurada.error().texto()};
    co_return restaurada.valor().usuarioId();
}
