/*
 * Wraps libpq: one connection that is reopened on demand, results that own their PGresult, and
 * transactions that run under a caller's role and claims. A transaction sends nothing when it is
 * built; its first statement travels in a pipeline together with BEGIN and the role settings, and
 * later ones go through the plain connection. Failures are returned as values, with a null
 * PGresult standing for a statement that got no result.
 */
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
    // libpq reports a null result as a fatal error, so a ResultadoPg built on nullptr counts as
    // failed without a special case.
    const auto estado = PQresultStatus(_r.get());
    return estado == PGRES_COMMAND_OK || estado == PGRES_TUPLES_OK;
}

ErrorPg ResultadoPg::error() const
{
    using namespace ConexionPgInterno;
    ErrorPg e;
    // A null result, or an error raised by libpq itself, carries no SQLSTATE; 08006, connection
    // failure, is used then.
    e.codigo = campo(_r.get(), PG_DIAG_SQLSTATE).value_or("08006");
    e.mensaje = campo(_r.get(), PG_DIAG_MESSAGE_PRIMARY).value_or(PQresultErrorMessage(_r.get()));
    e.detalle = campo(_r.get(), PG_DIAG_MESSAGE_DETAIL);
    e.pista = campo(_r.get(), PG_DIAG_MESSAGE_HINT);
    return e;
}

long ResultadoPg::afectadas() const
{
    // The count is an empty string for commands that affect no rows by nature, such as BEGIN, and
    // this becomes 0.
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
    // PQstatus reads the state libpq already knows, without asking the server. A connection that
    // dropped while idle is noticed after a statement fails on it, and the next call reconnects.
    if (_c && PQstatus(_c) == CONNECTION_OK)
        return true;
    if (_c)
        PQfinish(_c);
    _c = PQconnectdb(_conninfo.c_str());
    if (PQstatus(_c) != CONNECTION_OK) {
        // The message belongs to the connection object, so it is copied before PQfinish frees it.
        if (motivo)
            *motivo = PQerrorMessage(_c);
        PQfinish(_c);
        _c = nullptr;
        return false;
    }
    // The default processor prints notices to stderr. It is a setting of the PGconn, so it has to
    // be set again after each reconnection.
    PQsetNoticeProcessor(
        _c, [](void*, const char*) {}, nullptr);
    // Session settings are lost with the connection, hence their place here. With UTC, timestamptz
    // values come back as text ending in +00.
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
    // These pointers look into parametros, which outlives the call. A null pointer is sent as SQL
    // NULL, distinct from an empty string.
    std::vector<const char*> valores;
    valores.reserve(parametros.size());
    for (const auto& p : parametros)
        valores.push_back(p ? p->c_str() : nullptr);
    return ResultadoPg(PQexecParams(_c, sql.c_str(), static_cast<int>(valores.size()), nullptr,
                                    valores.data(), nullptr, nullptr, 0));
}

TransaccionPg::TransaccionPg(ConexionPg& conexion, const std::string& rol, const std::string& claims,
                             bool soloLectura, const std::string& metodo, const std::string& ruta)
    : _conexion(conexion), _rol(rol), _claims(claims), _metodo(metodo), _ruta(ruta), _soloLectura(soloLectura)
{
    // A role outside this list leaves the object in error with nothing pending, so no BEGIN is
    // ever sent for it. The caller has to look at ok() before executing.
    if (rol != "anon" && rol != "authenticated" && rol != "service_role") {
        _error = ErrorPg{"PGRST301", "rol no permitido", std::nullopt, std::nullopt};
        return;
    }
    std::string motivo;
    if (!_conexion.asegurar(&motivo)) {
        _error = ErrorPg{"PGRST000", "Database client error. Retrying the connection.", motivo, std::nullopt};
        return;
    }
    // BEGIN waits for the first statement, so a transaction that executes nothing costs no round
    // trip and has nothing to undo.
    _pendiente = true;
}

TransaccionPg::~TransaccionPg()
{
    if (_abierta)
        deshacer();
}

ResultadoPg TransaccionPg::empezarCon(const std::string& sql, const Parametros& parametros, bool conCommit)
{
    PGconn* c = _conexion.crudo();
    std::vector<const char*> valores;
    for (const auto& p : parametros)
        valores.push_back(p ? p->c_str() : nullptr);
    const char* config[] = {_rol.c_str(), _claims.c_str(), _metodo.c_str(), _ruta.c_str()};
    // The && chain stops queueing at the first failure. No results are read in that case, and the
    // count check below reports it.
    bool enviado = PQenterPipelineMode(c) == 1;
    enviado = enviado && PQsendQueryParams(c, _soloLectura ? "BEGIN READ ONLY" : "BEGIN", 0, nullptr, nullptr,
                                           nullptr, nullptr, 0) == 1;
    // set_config('role') equivale a SET LOCAL ROLE; el rol ya se comprobó contra la lista fija.
    enviado = enviado && PQsendQueryParams(
                             c,
                             "SELECT set_config('role', $1, true), "
                             "set_config('request.jwt.claims', $2, true), "
                             "set_config('request.method', $3, true), set_config('request.path', $4, true)",
                             4, nullptr, config, nullptr, nullptr, 0) == 1;
    enviado = enviado && PQsendQueryParams(c, sql.c_str(), static_cast<int>(valores.size()), nullptr,
                                           valores.data(), nullptr, nullptr, 0) == 1;
    if (conCommit)
        enviado = enviado && PQsendQueryParams(c, "COMMIT", 0, nullptr, nullptr, nullptr, nullptr, 0) == 1;
    enviado = enviado && PQpipelineSync(c) == 1;
    std::vector<PGresult*> resultados;
    if (enviado) {
        // Cada sentencia da su resultado y un NULL; al final llega el de sincronización.
        int nulos = 0;
        // For three statements the sequence is result, NULL, result, NULL, result, NULL, sync. Two
        // NULLs in a row mean nothing more will come, and stopping there avoids an endless loop.
        while (true) {
            PGresult* r = PQgetResult(c);
            if (!r) {
                if (PQstatus(c) != CONNECTION_OK || ++nulos > 1)
                    break;
                continue;
            }
            nulos = 0;
            if (PQresultStatus(r) == PGRES_PIPELINE_SYNC) {
                PQclear(r);
                break;
            }
            resultados.push_back(r);
        }
    }
    PQexitPipelineMode(c);
    // Positions are fixed: BEGIN, settings, statement and, if requested, COMMIT. A different count
    // makes the indexes below meaningless, so it is treated as a lost connection and what did
    // arrive is freed.
    if (resultados.size() != (conCommit ? 4u : 3u)) {
        for (auto* r : resultados)
            PQclear(r);
        _error = ErrorPg{"08006", "fallo en la conexión con la base de datos", _conexion.errorConexion(),
                         std::nullopt};
        return ResultadoPg(nullptr);
    }
    _abierta = PQresultStatus(resultados[0]) == PGRES_COMMAND_OK;
    PQclear(resultados[0]);
    ResultadoPg configuracion(resultados[1]);
    ResultadoPg sentencia(resultados[2]);
    if (conCommit) {
        // Tras un error en la tubería el COMMIT no se ejecuta: la transacción sigue abierta y se deshace.
        ResultadoPg commit(resultados[3]);
        // After a COMMIT has been run the transaction is over even if it failed, for instance on a
        // deferred constraint. That error is kept for confirmar() to return.
        if (_abierta && sentencia.ok()) {
            _abierta = false;
            _confirmada = true;
            if (!commit.ok())
                _errorConfirmacion = commit.error();
        }
    }
    // When the settings fail, the pipeline skips the statement, whose own result would say merely
    // that it was aborted. Returning the settings' error shows the real cause.
    if (!configuracion.ok()) {
        _error = configuracion.error();
        return configuracion;
    }
    return sentencia;
}

ResultadoPg TransaccionPg::ejecutar(const std::string& sql, const Parametros& parametros)
{
    if (_pendiente) {
        _pendiente = false;
        return empezarCon(sql, parametros);
    }
    return _conexion.ejecutar(sql, parametros);
}

ResultadoPg TransaccionPg::ejecutarYConfirmar(const std::string& sql, const Parametros& parametros)
{
    if (_pendiente) {
        _pendiente = false;
        return empezarCon(sql, parametros, true);
    }
    auto r = _conexion.ejecutar(sql, parametros);
    if (r.ok()) {
        // On this path the COMMIT is a separate trip; its outcome is stored so that a later
        // confirmar() returns it instead of sending a second COMMIT.
        _errorConfirmacion = confirmar();
        _confirmada = true;
    }
    return r;
}

std::optional<ErrorPg> TransaccionPg::confirmar()
{
    if (_confirmada)
        return _errorConfirmacion;
    // No statement was executed, so there is no BEGIN on the server to commit.
    if (_pendiente)
        return std::nullopt;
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
