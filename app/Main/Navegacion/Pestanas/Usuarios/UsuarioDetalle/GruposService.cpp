/*
 * Adds and removes group members by writing to the "usuarios_grupos" table through the caller's
 * client. Both coroutines first check the client, then wait for a single request and return its
 * error or an empty success.
 */
#include "GruposService.h"

#include "Plataforma/Backend/ClienteBackend.h"
#include "Plataforma/Backend/ConsultaTabla.h"

#include <QPointer>

#include <nlohmann/json.hpp>

using namespace Qt::StringLiterals;
using json = nlohmann::ordered_json;

namespace GruposServiceInterno {

ErrorBackend sinCliente()
{
    ErrorBackend e;
    e.mensaje = u"Sin conexión con el backend"_s;
    return e;
}

// El id de un grupo como lo guarda la tabla (un número); otro texto, tal cual, y el backend lo rechaza.
json idGrupo(const QString& grupoId)
{
    // "42" is sent as the number 42; the whole text must be numeric, so "42a" stays a string.
    bool ok = false;
    const qint64 n = grupoId.toLongLong(&ok);
    return ok ? json(n) : json(grupoId.toStdString());
}

} // namespace GruposServiceInterno

// The ids are taken by value so that they live in the coroutine while it is suspended; references
// could dangle by then.
QCoro::Task<ResultadoBackend<Nada>> GruposService::agregarUsuarioAGrupo(ClienteBackend* cliente,
                                                                        QString grupoId, QString usuarioId)
{
    using namespace GruposServiceInterno;
    QPointer<ClienteBackend> c(cliente);
    if (!c)
        co_return sinCliente();
    const json fila{{"usuario_id", usuarioId.toStdString()}, {"grupo_id", idGrupo(grupoId)}};
    // The pair of columns is the conflict key, so repeating the addition does not create a second
    // membership.
    const auto r =
        co_await c->desde(u"usuarios_grupos"_s).upsert(fila, u"usuario_id,grupo_id"_s, true).ejecutar();
    if (!r.ok())
        co_return r.error();
    co_return Nada{};
}

QCoro::Task<ResultadoBackend<Nada>> GruposService::quitarUsuarioDeGrupo(ClienteBackend* cliente,
                                                                        QString grupoId, QString usuarioId)
{
    using namespace GruposServiceInterno;
    QPointer<ClienteBackend> c(cliente);
    if (!c)
        co_return sinCliente();
    // Both conditions are needed: the group alone would remove all its members, the user alone all
    // his groups.
    const auto r = co_await c->desde(u"usuarios_grupos"_s)
                       .borrar()
                       .eq(u"grupo_id"_s, grupoId)
                       .eq(u"usuario_id"_s, usuarioId)
                       .ejecutar();
    if (!r.ok())
        co_return r.error();
    co_return Nada{};
}
