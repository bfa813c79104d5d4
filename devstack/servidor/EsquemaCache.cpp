/*
 * Reads the tables, keys and functions of schema public from the PostgreSQL catalog and answers
 * lookups on them from memory. A load runs three queries into local containers and replaces the
 * members only after the last one succeeds, so a failed reload keeps the previous schema. The
 * order matters: constraints are attached to tables already read, and functions copy the columns
 * of the table they return. Lookups hand out pointers into the members, which stop being valid at
 * the next successful load.
 */
#include "EsquemaCache.h"

#include "Http.h"

#include <algorithm>

namespace EsquemaCacheInterno {

// Takes tables, views, materialized views, partitioned and foreign tables. A positive attnum
// leaves out system columns, and dropped columns stay in the catalog, so they are filtered too.
// The rows are read by position in cargar, and their order becomes the order of the columns.
const char* sqlColumnas = R"SQL(
SELECT c.relname, a.attname, format_type(a.atttypid, a.atttypmod), t.typcategory,
       (t.oid IN ('json'::regtype, 'jsonb'::regtype))
FROM pg_attribute a
JOIN pg_class c ON c.oid = a.attrelid
JOIN pg_namespace n ON n.oid = c.relnamespace
JOIN pg_type t ON t.oid = a.atttypid
WHERE n.nspname = 'public' AND c.relkind IN ('r', 'v', 'm', 'p', 'f') AND a.attnum > 0 AND NOT a.attisdropped
ORDER BY c.relname, a.attnum
)SQL";

// WITH ORDINALITY keeps the key's own column order, so both lists pair up by index: FOREIGN KEY
// (a, b) REFERENCES t (x, y) gives ["a","b"] and ["x","y"]. Sorting by name also fixes the order
// in which relaciones returns its matches.
const char* sqlRestricciones = R"SQL(
SELECT con.conname, con.contype, c.relname,
       array_to_json(ARRAY(SELECT a.attname FROM unnest(con.conkey) WITH ORDINALITY k(n, o)
                           JOIN pg_attribute a ON a.attrelid = con.conrelid AND a.attnum = k.n ORDER BY k.o)),
       coalesce(fc.relname, ''), coalesce(fn.nspname, ''),
       coalesce(array_to_json(ARRAY(SELECT a.attname FROM unnest(con.confkey) WITH ORDINALITY k(n, o)
                           JOIN pg_attribute a ON a.attrelid = con.confrelid AND a.attnum = k.n ORDER BY k.o)), '[]')
FROM pg_constraint con
JOIN pg_class c ON c.oid = con.conrelid
JOIN pg_namespace n ON n.oid = c.relnamespace
LEFT JOIN pg_class fc ON fc.oid = con.confrelid
LEFT JOIN pg_namespace fn ON fn.oid = fc.relnamespace
WHERE n.nspname = 'public' AND con.contype IN ('p', 'u', 'f')
ORDER BY con.conname
)SQL";

// PostgreSQL leaves proallargtypes and proargmodes null when all the arguments are plain inputs;
// the types then come from proargtypes and the modes arrive as an empty list. prokind 'f' excludes
// procedures, aggregates and window functions.
const char* sqlFunciones = R"SQL(
SELECT p.proname, p.proretset, p.provolatile::text, p.pronargdefaults,
       coalesce(array_to_json(p.proargnames), '[]'),
       coalesce(array_to_json(p.proargmodes::text[]), '[]'),
       array_to_json(ARRAY(SELECT format_type(t, NULL)
                           FROM unnest(coalesce(p.proallargtypes, p.proargtypes::oid[])) WITH ORDINALITY u(t, o)
                           ORDER BY o)),
       array_to_json(ARRAY(SELECT tt.typcategory::text
                           FROM unnest(coalesce(p.proallargtypes, p.proargtypes::oid[])) WITH ORDINALITY u(t, o)
                           JOIN pg_type tt ON tt.oid = u.t ORDER BY o)),
       format_type(p.prorettype, NULL), rt.typtype::text,
       coalesce((SELECT c.relname FROM pg_class c JOIN pg_namespace cn ON cn.oid = c.relnamespace
                 WHERE c.oid = rt.typrelid AND cn.nspname = 'public'), '')
FROM pg_proc p
JOIN pg_namespace n ON n.oid = p.pronamespace
JOIN pg_type rt ON rt.oid = p.prorettype
WHERE n.nspname = 'public' AND p.prokind = 'f' AND rt.typname NOT IN ('trigger', 'event_trigger')
)SQL";

} // namespace EsquemaCacheInterno

const EsquemaCache::Columna* EsquemaCache::Tabla::columna(const std::string& n) const
{
    for (const auto& c : columnas)
        if (c.nombre == n)
            return &c;
    return nullptr;
}

bool EsquemaCache::cargar(ConexionPg& conexion, std::string* motivo)
{
    using namespace EsquemaCacheInterno;
    std::map<std::string, Tabla> tablas;
    std::vector<ClaveAjena> claves;
    std::multimap<std::string, Funcion> funciones;

    auto columnas = conexion.ejecutar(sqlColumnas);
    if (!columnas.ok()) {
        if (motivo)
            *motivo = columnas.error().mensaje;
        return false;
    }
    for (int i = 0; i < columnas.filas(); ++i) {
        // operator[] creates the table at its first column, so a table without columns never gets
        // an entry.
        auto& t = tablas[columnas.texto(i, 0)];
        t.nombre = columnas.texto(i, 0);
        t.columnas.push_back({columnas.texto(i, 1), columnas.texto(i, 2), columnas.texto(i, 3) == "A",
                              columnas.texto(i, 4) == "t"});
    }

    auto restricciones = conexion.ejecutar(sqlRestricciones);
    if (!restricciones.ok()) {
        if (motivo)
            *motivo = restricciones.error().mensaje;
        return false;
    }
    for (int i = 0; i < restricciones.filas(); ++i) {
        const auto tipo = restricciones.texto(i, 1);
        auto cols = Json::parse(restricciones.texto(i, 3)).get<std::vector<std::string>>();
        auto it = tablas.find(restricciones.texto(i, 2));
        if (it == tablas.end())
            continue;
        if (tipo == "p") {
            it->second.clavePrimaria = cols;
            // The primary key is also stored among the unique ones because esUnica in relaciones
            // looks only there.
            it->second.unicas.push_back(cols);
        } else if (tipo == "u") {
            it->second.unicas.push_back(cols);
        } else if (restricciones.texto(i, 5) == "public") {
            // A key that points to another schema is left out: its target is not among the tables
            // read.
            claves.push_back({restricciones.texto(i, 0), restricciones.texto(i, 2), cols,
                              restricciones.texto(i, 4),
                              Json::parse(restricciones.texto(i, 6)).get<std::vector<std::string>>()});
        }
    }

    auto procs = conexion.ejecutar(sqlFunciones);
    if (!procs.ok()) {
        if (motivo)
            *motivo = procs.error().mensaje;
        return false;
    }
    for (int i = 0; i < procs.filas(); ++i) {
        Funcion f;
        f.nombre = procs.texto(i, 0);
        const bool conjunto = procs.texto(i, 1) == "t";
        f.volatil = procs.texto(i, 2) == "v";
        const int conDefecto = std::stoi(procs.texto(i, 3));
        const auto nombres = Json::parse(procs.texto(i, 4));
        const auto modos = Json::parse(procs.texto(i, 5));
        const auto tipos = Json::parse(procs.texto(i, 6));
        const auto categorias = Json::parse(procs.texto(i, 7));
        bool conSalida = false;
        Tabla salida;
        salida.nombre = f.nombre;
        for (std::size_t a = 0; a < tipos.size(); ++a) {
            // With no list of modes each argument counts as "i", an input.
            const std::string modo = a < modos.size() ? modos[a].get<std::string>() : "i";
            // An INOUT argument ("b") goes to both lists. For f(a, INOUT b, OUT c), salida gets b
            // and c, and argumentos gets a and b.
            if (modo == "o" || modo == "t" || modo == "b") {
                const std::string tipo = tipos[a].get<std::string>();
                salida.columnas.push_back({a < nombres.size() ? nombres[a].get<std::string>() : "", tipo,
                                           categorias[a].get<std::string>() == "A",
                                           tipo == "json" || tipo == "jsonb"});
            }
            if (modo == "o" || modo == "t") {
                conSalida = true;
                continue;
            }
            Argumento arg;
            arg.nombre = a < nombres.size() ? nombres[a].get<std::string>() : "";
            arg.tipo = tipos[a].get<std::string>();
            arg.esArray = categorias[a].get<std::string>() == "A";
            f.argumentos.push_back(arg);
        }
        // PostgreSQL allows defaults only on the last input arguments, so they are marked from the
        // end: with three inputs and two defaults, indexes 2 and 1.
        for (int d = 0; d < conDefecto && d < static_cast<int>(f.argumentos.size()); ++d)
            f.argumentos[f.argumentos.size() - 1 - static_cast<std::size_t>(d)].conDefecto = true;
        const auto tipoRetorno = procs.texto(i, 8);
        const auto clase = procs.texto(i, 9);
        const auto tablaRetorno = procs.texto(i, 10);
        // A table of the schema goes before the output columns, since its name gives access to its
        // relations. The count test also keeps operator[] from adding an empty table. With neither
        // source, filas stays unset.
        if (conjunto && !tablaRetorno.empty() && tablas.count(tablaRetorno))
            f.filas = tablas[tablaRetorno];
        else if (conjunto && conSalida)
            f.filas = salida;
        // The set test goes first because a set of rows has a composite type as well. A single OUT
        // integer has integer as its return type and ends as Escalar; two OUT arguments make it
        // record, and so Compuesto.
        if (conjunto)
            f.retorno = Retorno::Conjunto;
        else if (tipoRetorno == "void")
            f.retorno = Retorno::Vacio;
        else if (clase == "c" || (tipoRetorno == "record" && conSalida))
            f.retorno = Retorno::Compuesto;
        else
            f.retorno = Retorno::Escalar;
        // The multimap keeps overloads, which share the name, as separate entries.
        funciones.emplace(f.nombre, std::move(f));
    }

    definir(std::move(tablas), std::move(claves));
    _funciones = std::move(funciones);
    return true;
}

void EsquemaCache::definir(std::map<std::string, Tabla> tablas, std::vector<ClaveAjena> claves)
{
    // Replacing these destroys the old elements, so any Tabla pointer or Relacion::clave obtained
    // earlier must not be used afterwards.
    _tablas = std::move(tablas);
    _claves = std::move(claves);
}

const EsquemaCache::Tabla* EsquemaCache::tabla(const std::string& nombre) const
{
    auto it = _tablas.find(nombre);
    return it == _tablas.end() ? nullptr : &it->second;
}

std::vector<const EsquemaCache::Funcion*> EsquemaCache::funciones(const std::string& nombre) const
{
    std::vector<const Funcion*> r;
    auto [desde, hasta] = _funciones.equal_range(nombre);
    for (auto it = desde; it != hasta; ++it)
        r.push_back(&it->second);
    return r;
}

// Returns an empty list for an unknown origin and may return several relations when more than one
// key joins the same tables. Each result points into _claves, and tablaDestino is written without
// a null check.
std::vector<EsquemaCache::Relacion> EsquemaCache::relaciones(const std::string& origen,
                                                             const std::string& nombre,
                                                             const std::string& pista,
                                                             std::string* tablaDestino) const
{
    std::vector<Relacion> r;
    const Tabla* t = tabla(origen);
    if (!t)
        return r;
    // A key of several columns can be picked only by its constraint name; one of a single column,
    // also by that column.
    auto coincidePista = [&pista](const ClaveAjena& c) {
        return pista.empty() || c.nombre == pista || (c.columnas.size() == 1 && c.columnas[0] == pista);
    };
    // Compares sorted copies, so column order does not count, but the sets must be equal: a unique
    // (a) does not make a key (a, b) unique.
    auto esUnica = [this](const std::string& tablaNombre, const std::vector<std::string>& cols) {
        const Tabla* tt = tabla(tablaNombre);
        if (!tt)
            return false;
        for (const auto& u : tt->unicas) {
            auto a = u, b = cols;
            std::sort(a.begin(), a.end());
            std::sort(b.begin(), b.end());
            if (a == b)
                return true;
        }
        return false;
    };
    // A table name wins over a column or constraint with the same name. tablaDestino is set here
    // even when no key matches.
    if (tabla(nombre)) {
        *tablaDestino = nombre;
        for (const auto& c : _claves) {
            if (!coincidePista(c))
                continue;
            // These are two separate tests because a table that refers to itself meets both: one
            // key then gives the relation to the parent row and the one to the child rows.
            if (c.tabla == origen && c.tablaDestino == nombre)
                r.push_back({&c, true, true});
            if (c.tablaDestino == origen && c.tabla == nombre)
                r.push_back({&c, esUnica(c.tabla, c.columnas), false});
        }
        return r;
    }
    // Por la columna de la clave ajena o por el nombre de la restricción.
    for (const auto& c : _claves) {
        if (c.tabla == origen &&
            ((c.columnas.size() == 1 && c.columnas[0] == nombre) || c.nombre == nombre)) {
            *tablaDestino = c.tablaDestino;
            r.push_back({&c, true, true});
        }
    }
    return r;
}
