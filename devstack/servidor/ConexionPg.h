#pragma once

#include <libpq-fe.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

// Error de PostgreSQL con sus campos tal cual (SQLSTATE, mensaje, detalle, pista).
struct ErrorPg
{
    std::string codigo;
    std::string mensaje;
    std::optional<std::string> detalle;
    std::optional<std::string> pista;
};

// Resultado de una sentencia: filas en texto, o el error.
class ResultadoPg
{
public:
    explicit ResultadoPg(PGresult* r) : _r(r, &PQclear) {}

    bool ok() const;
    ErrorPg error() const;
    int filas() const { return PQntuples(_r.get()); }
    int columnas() const { return PQnfields(_r.get()); }
    bool nulo(int fila, int col) const { return PQgetisnull(_r.get(), fila, col); }
    std::string texto(int fila, int col) const { return PQgetvalue(_r.get(), fila, col); }
    const char* crudo(int fila, int col) const { return PQgetvalue(_r.get(), fila, col); }
    int longitud(int fila, int col) const { return PQgetlength(_r.get(), fila, col); }
    std::optional<std::string> opcional(int fila, int col) const
    {
        if (nulo(fila, col))
            return std::nullopt;
        return texto(fila, col);
    }
    // Filas afectadas por INSERT/UPDATE/DELETE.
    long afectadas() const;
    unsigned tipo(int col) const { return PQftype(_r.get(), col); }
    const char* nombreColumna(int col) const { return PQfname(_r.get(), col); }

private:
    std::unique_ptr<PGresult, void (*)(PGresult*)> _r;
};

using Parametros = std::vector<std::optional<std::string>>;

// Conexión a PostgreSQL. Todo valor va como parámetro ($n, texto); nunca dentro del SQL.
class ConexionPg
{
public:
    explicit ConexionPg(std::string conninfo);
    ~ConexionPg();
    ConexionPg(const ConexionPg&) = delete;
    ConexionPg& operator=(const ConexionPg&) = delete;

    // Conecta si hace falta (o si se perdió la conexión). Devuelve false con el motivo.
    bool asegurar(std::string* motivo = nullptr);
    ResultadoPg ejecutar(const std::string& sql, const Parametros& parametros = {});
    PGconn* crudo() { return _c; }
    std::string errorConexion() const;

private:
    std::string _conninfo;
    PGconn* _c = nullptr;
};

// Transacción con el rol y los claims de quien llama, como lo haría el servicio alojado. Si no se
// confirma, se deshace al destruirse.
class TransaccionPg
{
public:
    // `rol` debe ser uno de anon, authenticated o service_role (se comprueba aquí).
    TransaccionPg(ConexionPg& conexion, const std::string& rol, const std::string& claims, bool soloLectura,
                  const std::string& metodo = {}, const std::string& ruta = {});
    ~TransaccionPg();

    bool ok() const { return !_error.has_value(); }
    const std::optional<ErrorPg>& error() const { return _error; }
    ResultadoPg ejecutar(const std::string& sql, const Parametros& parametros = {});
    // Única sentencia de la transacción: si es la primera, el COMMIT va en la misma ida y vuelta (si
    // la sentencia falla, no se confirma nada y se deshace). `confirmar` devuelve luego su resultado.
    ResultadoPg ejecutarYConfirmar(const std::string& sql, const Parametros& parametros = {});
    std::optional<ErrorPg> confirmar();
    void deshacer();

private:
    // BEGIN, rol y claims y la primera sentencia van juntos en una sola ida y vuelta (modo tubería).
    ResultadoPg empezarCon(const std::string& sql, const Parametros& parametros, bool conCommit = false);

    ConexionPg& _conexion;
    std::string _rol;
    std::string _claims;
    std::string _metodo;
    std::string _ruta;
    bool _soloLectura = false;
    bool _pendiente = false;
    bool _abierta = false;
    bool _confirmada = false;
    std::optional<ErrorPg> _error;
    std::optional<ErrorPg> _errorConfirmacion;
};
