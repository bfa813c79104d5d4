/*
 * Stores an application version in a user's row through the backend client, as one awaited update
 * whose result goes back to the caller as it comes.
 */
#include "VersionUsuarioRepositorio.h"

#include "Plataforma/Backend/ClienteBackend.h"
#include "Plataforma/Backend/ConsultaTabla.h"

#include <nlohmann/json.hpp>

using namespace Qt::StringLiterals;

VersionUsuarioRepositorio::VersionUsuarioRepositorio(ClienteBackend* cliente, QObject* padre)
    : QObject(padre), _cliente(cliente)
{}

QCoro::Task<ResultadoBackend<RespuestaBackend>> VersionUsuarioRepositorio::anotar(QString usuarioId,
                                                                                  QString version)
{
    // The client sits in a QPointer, so it reads as null once destroyed; that case ends as an
    // error result.
    if (!_cliente)
        co_return ErrorBackend::deRed(u"sin cliente del backend"_s);
    nlohmann::ordered_json cambios = nlohmann::ordered_json::object();
    cambios["app_version"] = version.toStdString();
    auto consulta = _cliente->desde(u"usuarios"_s).actualizar(cambios).eq(u"id"_s, usuarioId);
    co_return co_await consulta.ejecutar();
}
