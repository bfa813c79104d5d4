#pragma once

#include "ConexionPg.h"
#include "ErrorRest.h"
#include "EsquemaCache.h"
#include "Http.h"

#include <optional>
#include <set>
#include <string>
#include <vector>

// Una petición a /rest/v1/<tabla> leída y contrastada con el esquema, y el SQL que la cumple.
// Los identificadores salen solo del esquema (entre comillas); todo valor es un parámetro $n.
class ConsultaRest
{
public:
    struct Condicion
    {
        enum class Tipo
        {
            Hoja,
            Y,
            O,
        };
        Tipo tipo = Tipo::Hoja;
        bool negada = false;
        std::string columna;
        std::string operador;
        std::string valor;
        std::vector<std::string> lista;
        std::vector<Condicion> hijos;
    };
    struct TerminoOrden
    {
        std::string columna;
        bool descendente = false;
        std::optional<bool> nulosPrimero;
        // `rel(col)`: columna de un embebido hacia uno; índice del hijo en el nodo.
        std::optional<std::size_t> embebido;
    };
    struct Nodo
    {
        std::string nombre; // como se pidió (tabla, columna de clave o restricción)
        std::string alias;  // clave en el JSON
        std::string pista;
        bool interna = false;
        bool cuenta = false;
        std::string tabla; // tabla resuelta
        EsquemaCache::Relacion relacion;
        bool todo = false;
        std::vector<std::pair<std::string, std::string>> columnas; // (alias, columna)
        std::vector<Nodo> hijos;
        std::vector<Condicion> filtros;
        std::vector<TerminoOrden> orden;
        std::optional<long long> limite;
        std::optional<long long> desplazamiento;
    };

    ConsultaRest(const EsquemaCache& esquema, std::string tabla);
    // Lectura sobre las filas de una función (RPC de conjunto): `forma` da sus columnas (y sus relaciones
    // si es una tabla del esquema), `fuente` es la llamada SQL ya con sus parámetros y `argumentos` las
    // claves de la consulta que son argumentos, no filtros.
    ConsultaRest(const EsquemaCache& esquema, const EsquemaCache::Tabla* forma, std::string fuente,
                 std::set<std::string> argumentos);

    // Lee select, filtros, orden, límites. Devuelve el error si algo no es válido.
    std::optional<ErrorRest> leer(const PeticionHttp& peticion);
    // Error si la consulta, ya leída, no puede guiar un UPDATE o un DELETE: algún filtro quedaría
    // fuera de su WHERE.
    std::optional<ErrorRest> comprobarEscritura() const;

    const EsquemaCache::Tabla* tabla() const { return _tabla; }
    const Nodo& raiz() const { return _raiz; }

    // SELECT que devuelve (json del array de filas, número de filas); `objeto` devuelve el primer
    // elemento en lugar del array.
    std::string sqlLectura(Parametros& parametros, bool objeto) const;
    std::string sqlCuenta(Parametros& parametros) const;
    // Lectura en filas (no en JSON): los tipos sencillos salen en texto y el JSON lo arma
    // `jsonDeFilas`, que cuesta mucho menos que json_agg en el servidor de base de datos.
    std::string sqlLecturaFilas(Parametros& parametros) const;
    // Filas [desde, hasta) del resultado como array JSON (o el primer objeto si `objeto`).
    static std::string jsonDeFilas(const ResultadoPg& r, bool objeto);
    // Misma forma que la lectura, sobre las filas devueltas por `dml` (… RETURNING "_t0".*).
    std::string sqlRepresentacion(const std::string& dml, Parametros& parametros, bool objeto) const;
    // WHERE de escrituras sobre el alias "_t0" (vacío si no hay filtros).
    std::string sqlDondeEscritura(Parametros& parametros) const;

    static std::string identificador(const std::string& nombre);

private:
    struct Generador;
    std::optional<ErrorRest> leerSelect(const std::string& texto);
    std::optional<ErrorRest> resolver(Nodo& nodo, const std::string& tabla);
    Nodo* nodoPorRuta(const std::vector<std::string>& ruta);
    std::optional<ErrorRest> comprobarCondicion(const Condicion& c, const std::string& tabla) const;
    std::optional<ErrorRest> leerOrden(Nodo& n, const std::string& valor) const;
    const EsquemaCache::Tabla* buscarTabla(const std::string& nombre) const;
    std::string fuenteRaiz() const;

    std::string columnasSql(const Nodo& n, const std::string& alias, Generador& g,
                            bool enTexto = false) const;
    std::string dondeSql(const Nodo& n, const std::string& alias, Generador& g) const;
    std::string condicionSql(const Condicion& c, const std::string& tabla, const std::string& alias,
                             Generador& g) const;
    std::string embebidoSql(const Nodo& hijo, const std::string& aliasPadre, Generador& g) const;
    std::string unionSql(const Nodo& hijo, const std::string& aliasPadre, const std::string& aliasHijo) const;
    std::string ordenSql(const Nodo& n, const std::string& alias) const;
    static std::string limiteSql(const Nodo& n);

    const EsquemaCache& _esquema;
    std::string _nombreTabla;
    const EsquemaCache::Tabla* _tabla = nullptr;
    const EsquemaCache::Tabla* _forma = nullptr;
    std::string _fuente;
    std::set<std::string> _argumentos;
    Nodo _raiz;
};
