/*
 * Gives the test process its own PostgreSQL database, copied from a template that holds the whole
 * schema, and runs SQL on it through libpq. The first call to the singleton runs the constructor,
 * which opens a short-lived connection to the postgres database, builds the template if it is
 * missing, and copies it under a name with the process id. Queries then share one connection to
 * that copy, opened on first use. Libpq failures along these paths become std::runtime_error,
 * while the destructor swallows them and drops the copy.
 */
#include "BaseDatosPrueba.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <functional>
#include <stdexcept>
#include <unistd.h>

namespace BaseDatosPruebaInterno {

std::string entorno(const char* nombre)
{
    // An unset variable gives a null pointer, which std::string must not be built from; unset and
    // empty thus look the same to the caller.
    const char* valor = std::getenv(nombre);
    return valor ? std::string(valor) : std::string();
}

PGconn* conectar(const std::string& conninfo)
{
    PGconn* c = PQconnectdb(conninfo.c_str());
    if (PQstatus(c) != CONNECTION_OK) {
        // The message belongs to the connection, so it is copied before PQfinish frees it.
        std::string error = PQerrorMessage(c);
        PQfinish(c);
        throw std::runtime_error("no se puede conectar a PostgreSQL: " + error);
    }
    // By default libpq prints notices to stderr; this empty processor silences them, such as the
    // one DROP DATABASE IF EXISTS raises when there is nothing to drop.
    PQsetNoticeProcessor(
        c, [](void*, const char*) {}, nullptr);
    return c;
}

void ejecutar(PGconn* c, const std::string& sql)
{
    PGresult* r = PQexec(c, sql.c_str());
    const auto estado = PQresultStatus(r);
    std::string error = PQresultErrorMessage(r);
    PQclear(r);
    // Two statuses count as success because a SELECT such as the advisory lock returns rows and
    // DDL does not. With several statements in one string, PQexec stops at the first error and
    // reports that one.
    if (estado != PGRES_COMMAND_OK && estado != PGRES_TUPLES_OK)
        throw std::runtime_error("SQL falló: " + error);
}

// Returns the text as a double-quoted identifier, not as a string value: prueba_12_7 becomes
// "prueba_12_7". Use it for database names, which cannot be passed as query parameters.
std::string literal(PGconn* c, const std::string& texto)
{
    char* e = PQescapeIdentifier(c, texto.c_str(), texto.size());
    std::string r(e);
    PQfreemem(e);
    return r;
}

// Texto del esquema completo, en orden de nombre de fichero.
std::string esquema()
{
    QDir dir(QString::fromUtf8(VELMORA_DIR_ESQUEMA));
    auto ficheros = dir.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name);
    std::string sql;
    for (const auto& f : ficheros) {
        QFile fichero(dir.filePath(f));
        if (!fichero.open(QIODevice::ReadOnly))
            throw std::runtime_error("no se puede leer " + f.toStdString());
        sql += fichero.readAll().toStdString();
        // Keeps a file that ends in a -- comment without a line break from swallowing the first
        // line of the next one.
        sql += "\n";
    }
    return sql;
}

} // namespace BaseDatosPruebaInterno

BaseDatosPrueba& BaseDatosPrueba::instancia()
{
    static BaseDatosPrueba base;
    return base;
}

BaseDatosPrueba::BaseDatosPrueba()
{
    using namespace BaseDatosPruebaInterno;
    _host = entorno("VELMORA_PG_HOST");
    const auto puerto = entorno("VELMORA_PG_PUERTO");
    if (_host.empty() || puerto.empty())
        throw std::runtime_error(
            "VELMORA_PG_HOST y VELMORA_PG_PUERTO no están definidos: ejecute las pruebas con ./scripts/test");
    _puerto = std::stoi(puerto);

    const std::string raiz = "host=" + _host + " port=" + puerto + " user=postgres dbname=postgres";
    PGconn* admin = conectar(raiz);

    // La plantilla se construye una vez por clúster y por versión del esquema; el cerrojo
    // evita que dos procesos la hagan a la vez.
    const std::string sql = esquema();
    // The name depends on the schema text, so editing a .sql file leads to a new template instead
    // of reusing the old one. The remainder has at most 10 digits, so even with the _nueva suffix
    // the name takes at most 34 characters, under PostgreSQL's usual limit of 63 bytes.
    const std::string plantilla =
        "velmora_plantilla_" + std::to_string(std::hash<std::string>{}(sql) % 1000000007);
    try {
        // This lock belongs to the session, so it stays held across the separate statements below
        // until the unlock or the end of the connection.
        BaseDatosPruebaInterno::ejecutar(admin, "SELECT pg_advisory_lock(7301)");
        auto* r = PQexecParams(admin, "SELECT 1 FROM pg_database WHERE datname = $1", 1, nullptr,
                               std::array<const char*, 1>{plantilla.c_str()}.data(), nullptr, nullptr, 0);
        const bool existe = PQntuples(r) > 0;
        PQclear(r);
        if (!existe) {
            // The schema is loaded under a temporary name and renamed at the end, so a database
            // with the template's name is always a complete one. A half-built leftover is dropped
            // on the next attempt.
            const std::string temporal = plantilla + "_nueva";
            // DROP and CREATE go in separate calls because PostgreSQL rejects them inside a
            // transaction block, and several statements in one PQexec form one.
            BaseDatosPruebaInterno::ejecutar(admin, "DROP DATABASE IF EXISTS " + literal(admin, temporal));
            BaseDatosPruebaInterno::ejecutar(admin, "CREATE DATABASE " + literal(admin, temporal));
            PGconn* c = conectar("host=" + _host + " port=" + puerto + " user=postgres dbname=" + temporal);
            try {
                BaseDatosPruebaInterno::ejecutar(c, sql);
            } catch (...) {
                PQfinish(c);
                throw;
            }
            // Must close before the rename: PostgreSQL refuses to rename a database that has
            // sessions connected.
            PQfinish(c);
            BaseDatosPruebaInterno::ejecutar(admin, "ALTER DATABASE " + literal(admin, temporal) +
                                                        " RENAME TO " + literal(admin, plantilla));
        }
        _nombre = "prueba_" + std::to_string(getpid()) + "_" + std::to_string(std::rand() % 100000);
        // Con este nombre solo puede quedar la de un proceso ya acabado con el mismo pid (uno que cayó o se
        // mató sin borrarla): un proceso vivo tiene su pid propio.
        BaseDatosPruebaInterno::ejecutar(admin, "DROP DATABASE IF EXISTS " + literal(admin, _nombre) +
                                                    " WITH (FORCE)");
        BaseDatosPruebaInterno::ejecutar(admin, "CREATE DATABASE " + literal(admin, _nombre) + " TEMPLATE " +
                                                    literal(admin, plantilla));
        BaseDatosPruebaInterno::ejecutar(admin, "SELECT pg_advisory_unlock(7301)");
    } catch (...) {
        // Closing the session also releases the advisory lock, so a failure here does not leave
        // other processes waiting.
        PQfinish(admin);
        throw;
    }
    PQfinish(admin);
}

BaseDatosPrueba::~BaseDatosPrueba()
{
    using namespace BaseDatosPruebaInterno;
    if (_conexion)
        PQfinish(_conexion);
    // An exception leaving a destructor would end the process, so a failed cleanup is ignored.
    try {
        PGconn* admin =
            conectar("host=" + _host + " port=" + std::to_string(_puerto) + " user=postgres dbname=postgres");
        PGresult* r =
            PQexec(admin, ("DROP DATABASE IF EXISTS " + literal(admin, _nombre) + " WITH (FORCE)").c_str());
        PQclear(r);
        PQfinish(admin);
    } catch (...) {
    }
}

std::string BaseDatosPrueba::conninfo() const
{
    return "host=" + _host + " port=" + std::to_string(_puerto) + " user=postgres dbname=" + _nombre;
}

PGconn* BaseDatosPrueba::conexion()
{
    if (!_conexion)
        _conexion = BaseDatosPruebaInterno::conectar(conninfo());
    return _conexion;
}

void BaseDatosPrueba::verInstalacion(const std::string& email, const std::string& instalacionId)
{
    // RETURNING is needed because consultar accepts only results with rows; a plain UPDATE would
    // make it throw. An unknown email updates nothing and raises no error, and a repeated id is
    // appended again.
    consultar("UPDATE public.usuarios SET instalaciones_visibles_ids = "
              "array_append(coalesce(instalaciones_visibles_ids, '{}'), $2) WHERE email = $1 RETURNING id",
              {email, instalacionId});
}

void BaseDatosPrueba::ejecutar(const std::string& sql)
{
    BaseDatosPruebaInterno::ejecutar(conexion(), sql);
}

std::vector<std::vector<std::string>> BaseDatosPrueba::consultar(const std::string& sql,
                                                                 const std::vector<std::string>& parametros)
{
    // These pointers refer to the strings in parametros, which outlive the call. No entry is ever
    // null, so a parameter cannot stand for SQL NULL.
    std::vector<const char*> valores;
    valores.reserve(parametros.size());
    for (const auto& p : parametros)
        valores.push_back(p.c_str());
    PGresult* r = PQexecParams(conexion(), sql.c_str(), static_cast<int>(valores.size()), nullptr,
                               valores.data(), nullptr, nullptr, 0);
    if (PQresultStatus(r) != PGRES_TUPLES_OK) {
        std::string error = PQresultErrorMessage(r);
        PQclear(r);
        throw std::runtime_error("consulta falló: " + error);
    }
    std::vector<std::vector<std::string>> filas;
    for (int i = 0; i < PQntuples(r); ++i) {
        std::vector<std::string> fila;
        for (int j = 0; j < PQnfields(r); ++j)
            fila.emplace_back(PQgetisnull(r, i, j) ? "" : PQgetvalue(r, i, j));
        filas.push_back(std::move(fila));
    }
    PQclear(r);
    return filas;
}
