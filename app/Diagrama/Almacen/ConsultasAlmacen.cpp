/*
 * Helpers that build and send table writes and judge their errors. usuarioId feeds valorUsuario,
 * where an empty optional becomes JSON null. cambiarColumna returns a query not yet sent, which
 * escribir can run, reducing the reply to success or error.
 */
#include "ConsultasAlmacen.h"

#include "Plataforma/Backend/AuthBackend.h"
#include "Plataforma/Backend/ClienteBackend.h"
#include "Plataforma/Backend/SesionBackend.h"

using namespace Qt::StringLiterals;
using json = nlohmann::ordered_json;

namespace ConsultasAlmacen {

std::optional<QString> usuarioId(const ClienteBackend* cliente)
{
    if (!cliente || !cliente->auth()->sesionActual())
        return std::nullopt;
    const auto id = cliente->auth()->sesionActual()->usuarioId();
    if (id.isEmpty())
        return std::nullopt;
    return id;
}

json valorUsuario(const std::optional<QString>& id)
{
    return id ? json(id->toStdString()) : json();
}

json idOpcional(const std::optional<qint64>& id)
{
    return id ? json(*id) : json();
}

bool faltaColumna(const ErrorBackend& error)
{
    if (error.faltaColumnaOTabla())
        return true;
    // A message that mentions the draft counts too: "borrador_en does not exist" gives true here
    // even when faltaColumnaOTabla says no.
    return error.mensaje.contains(u"borrador"_s);
}

ErrorBackend errorDeFila(const QString& mensaje)
{
    ErrorBackend e;
    e.codigo = u"fila_no_valida"_s;
    e.mensaje = mensaje;
    // The request itself succeeded, hence 200; it is the row it brought that can't be used.
    e.estado = 200;
    return e;
}

QCoro::Task<ResultadoBackend<Nada>> escribir(ConsultaTabla consulta)
{
    auto r = co_await consulta.ejecutar();
    if (!r.ok())
        co_return r.error();
    co_return Nada{};
}

ConsultaTabla cambiarColumna(ClienteBackend& cliente, const QString& tabla, qint64 id, const char* columna,
                             json valor)
{
    json cambios = json::object();
    cambios[columna] = std::move(valor);
    auto consulta = cliente.desde(tabla);
    consulta.actualizar(cambios).eq(u"id"_s, id);
    return consulta;
}

} // namespace ConsultasAlmacen
