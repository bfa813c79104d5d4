#pragma once

#include "ConexionPg.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

// Lo que el servidor sabe del esquema `public`, leído del catálogo al arrancar (y al recibir
// NOTIFY pgrst 'reload schema'). Todo identificador de una petición se contrasta con esto.
class EsquemaCache
{
public:
    struct Columna
    {
        std::string nombre;
        std::string tipo; // format_type: texto SQL válido para un cast
        bool esArray = false;
        bool esJson = false;
    };
    struct ClaveAjena
    {
        std::string nombre;
        std::string tabla; // tabla que tiene la clave
        std::vector<std::string> columnas;
        std::string tablaDestino;
        std::vector<std::string> columnasDestino;
    };
    struct Tabla
    {
        std::string nombre;
        std::vector<Columna> columnas;
        std::vector<std::string> clavePrimaria;
        std::vector<std::vector<std::string>> unicas; // incluida la primaria
        const Columna* columna(const std::string& nombre) const;
    };
    struct Argumento
    {
        std::string nombre;
        std::string tipo;
        bool esArray = false;
        bool conDefecto = false;
    };
    enum class Retorno
    {
        Vacio,
        Escalar,
        Compuesto,
        Conjunto,
    };
    struct Funcion
    {
        std::string nombre;
        std::vector<Argumento> argumentos; // solo los de entrada
        Retorno retorno = Retorno::Escalar;
        bool volatil = true;
        // Columnas de las filas de una función de conjunto (SETOF tabla, RETURNS TABLE, OUT): la tabla
        // del esquema, con sus relaciones, o una con el nombre de la función. Sin ellas, son escalares.
        std::optional<Tabla> filas;
    };

    // Relación de una tabla con otra, vista desde `origen`.
    struct Relacion
    {
        const ClaveAjena* clave = nullptr;
        bool haciaUno = false; // el resultado es un objeto (o null), no una lista
        bool origenTieneClave = false;
    };

    bool cargar(ConexionPg& conexion, std::string* motivo);
    // Pone tablas y claves ajenas ya leídas (las funciones no cambian).
    void definir(std::map<std::string, Tabla> tablas, std::vector<ClaveAjena> claves);

    const Tabla* tabla(const std::string& nombre) const;
    // Funciones con ese nombre (sobrecargas).
    std::vector<const Funcion*> funciones(const std::string& nombre) const;
    // Relaciones de `origen` que llevan a `nombre` (tabla, columna de la clave o nombre de la
    // restricción), filtradas por la pista (`rel!pista`) si la hay.
    std::vector<Relacion> relaciones(const std::string& origen, const std::string& nombre,
                                     const std::string& pista, std::string* tablaDestino) const;

private:
    std::map<std::string, Tabla> _tablas;
    std::vector<ClaveAjena> _claves;
    std::multimap<std::string, Funcion> _funciones;
};
