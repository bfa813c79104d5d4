#include "ConexionPg.h"

#include <cstdlib>

namespace ConexionPgInterno {

std::optional<std::string> campo(const PGresult* r, int campo)
{
    const char* v = PQresultErrorField(r, campo);
    if (!v)
        return std::nullopt;
    return std::string(v);
}

} // namespace ConexionPgInterno

bool ResultadoPg::ok() const
{
    const auto estado = PQresultStatus(_r.get());
    return estado == PGRES_COMMAND_OK || estado == PGRES_TUPLES_OK;
}

ErrorPg ResultadoPg::error() const
{
    using namespace ConexionPgInterno;
    ErrorPg e;
    e.codigo = campo(_r.get(), PG_DIAG_SQLSTATE).value_or("08006");
    e.mensaje = campo(_r.get(), PG_DIAG_MESSAGE_PRIMARY).value_or(PQresultErrorMessage(_r.get()));
    e.detalle = campo(_r.get(), PG_DIAG_MESSAGE_DETAIL);
    e.pista = campo(_r.get(), PG_DIAG_MESSAGE_HINT);
    return e;
}

long ResultadoPg::afectadas() const
{
    const char* n = PQcmdTuples(_r.get());
    return (n && *n) ? std::strtol(n, nullptr, 10) : 0;
}

ConexionPg::ConexionPg(std::string conninfo) : _conninfo(std::move(conninfo)) {}

ConexionPg::~ConexionPg()
{
    if (_c)
        PQfinish(_c);
}

bool ConexionPg::asegurar(std::string* motivo)
{
    if (_c && PQstatus(_c) == CONNECTION_OK)
        return true;
    if (_c)
        PQfinish(_c);
    _c = PQconnectdb(_conninfo.c_str());
    if (PQstatus(_c) != CONNECTION_OK) {
        if (motivo)
            *motivo = PQerrorMessage(_c);
        PQfinish(_c);
        _c = nullptr;
        return false;
    }
    PQsetNoticeProcessor(_c, [](void*, const char*) {}, nullptr);
    PGresult* r = PQexec(_c, "SET TIME ZONE 'UTC'; SET client_encoding = 'UTF8'");
    PQclear(r);
    return true;
}

std::string ConexionPg::errorConexion() const
{
    return _c ? PQerrorMessage(_c) : "sin conexión";
}

ResultadoPg ConexionPg::ejecutar(const std::string& sql, const Parametros& parametros)
{
    if (!asegurar())
        return ResultadoPg(nullptr);
    std::vector<const char*> valores;
    valores.reserve(parametros.size());
    for (const auto& p : parametros)
        valores.push_back(p ? p->c_str() : nullptr);
    return ResultadoPg(PQexecParams(_c, sql.c_str(), static_cast<int>(valores.size()), nullptr, valores.data(),
                                    nullptr, nullptr, 0));
}

TransaccionPg::TransaccionPg(ConexionPg& conexion, const std::string& rol, const std::string& claims,
                             bool soloLectura, const std::string& metodo, const std::string& ruta)
    : _conexion(conexion)
{
    if (rol != "anon" && rol != "authenticated" && rol != "service_role") {
        _error = ErrorPg{"PGRST301", "rol no permitido", std::nullopt, std::nullopt};
        return;
    }
    std::string motivo;
    if (!_conexion.asegurar(&motivo)) {
        _error = ErrorPg{"PGRST000", "Database client error. Retrying the connection.", motivo, std::nullopt};
        return;
    }
    auto r = _conexion.ejecutar(soloLectura ? "BEGIN READ ONLY" : "BEGIN");
    if (!r.ok()) {
        _error = r.error();
        return;
    }
    _abierta = true;
    // Rol y claims en una sola sentencia: set_config('role') equivale a SET LOCAL ROLE.
    auto c = _conexion.ejecutar("SELECT set_config('role', $1, true), set_config('request.jwt.claims', $2, true), "
                                "set_config('request.method', $3, true), set_config('request.path', $4, true)",
                                {rol, claims, metodo, ruta});
    if (!c.ok()) {
        _error = c.error();
        deshacer();
    }
}

TransaccionPg::~TransaccionPg()
{
    if (_abierta)
        deshacer();
}

ResultadoPg TransaccionPg::ejecutar(const std::string& sql, const Parametros& parametros)
{
    return _conexion.ejecutar(sql, parametros);
}

std::optional<ErrorPg> TransaccionPg::confirmar()
{
    if (!_abierta)
        return _error;
    auto r = _conexion.ejecutar("COMMIT");
    _abierta = false;
    if (!r.ok())
        return r.error();
    return std::nullopt;
}

void TransaccionPg::deshacer()
{
    if (!_abierta)
        return;
    auto r = _conexion.ejecutar("ROLLBACK");
    (void)r;
    _abierta = false;
}
