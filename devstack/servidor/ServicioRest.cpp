/*
 * Answers REST requests on tables and functions by building SQL and running it in a transaction
 * opened with the caller's role and claims. atender rejects an Accept header it cannot serve,
 * atenderRuta picks leer, escribir or llamar from the path and method, and aplicarFormato then
 * reworks successful bodies. Table reads and functions that return table rows share leerConsulta.
 * Body and argument values travel as numbered parameters, so the parameter list must be filled in
 * step with the $n placeholders in the text. Checks that can refuse a write run before the commit,
 * so a refused request leaves no change.
 */
#include "ServicioRest.h"

#include "CamposJson.h"
#include "ConsultaRest.h"
#include "ErrorRest.h"

#include <algorithm>
#include <set>

namespace ServicioRestInterno {

// What the Prefer header asked for, with the defaults that hold when it is absent or names nothing
// known.
struct Preferencias
{
    // Holds the text after "return=". Only "representation" changes the behaviour of a write;
    // "headers-only" is handled like "minimal".
    std::string retorno = "minimal";
    // Empty means that no ON CONFLICT clause is added to an insert.
    std::string resolucion;
    bool contar = false;
    bool porDefecto = false; // missing=default
    // Recognised preferences as they were sent, echoed back in Preference-Applied.
    std::vector<std::string> aplicadas;
};

// Splits the header at commas and hands each piece to procesar. Unknown pieces are dropped without
// an error, and when one kind is repeated the last one wins.
Preferencias leerPrefer(const std::string& cabecera)
{
    Preferencias p;
    std::string actual;
    auto procesar = [&p](std::string s) {
        // A blank piece is harmless here: the first erase empties it, and the second gets npos +
        // 1, which is 0, on an empty string.
        s.erase(0, s.find_first_not_of(' '));
        s.erase(s.find_last_not_of(' ') + 1);
        if (s == "return=representation" || s == "return=minimal" || s == "return=headers-only") {
            // "return=" has 7 characters, so "return=minimal" leaves "minimal". The 11 used below
            // is the length of "resolution=".
            p.retorno = s.substr(7);
            p.aplicadas.push_back(s);
        } else if (s == "resolution=merge-duplicates" || s == "resolution=ignore-duplicates") {
            p.resolucion = s.substr(11);
            p.aplicadas.push_back(s);
        } else if (s == "count=exact" || s == "count=planned" || s == "count=estimated") {
            // The three kinds of count switch on the same counting query; the kind requested
            // survives only in the echoed text.
            p.contar = true;
            p.aplicadas.push_back(s);
        } else if (s == "missing=default" || s == "missing=null") {
            p.porDefecto = s == "missing=default";
            p.aplicadas.push_back(s);
        }
    };
    for (char c : cabecera) {
        if (c == ',') {
            procesar(actual);
            actual.clear();
        } else
            actual += c;
    }
    // The last piece has no comma after it, so it is still pending when the loop ends.
    procesar(actual);
    return p;
}

std::string unir(const std::vector<std::string>& v, const std::string& sep)
{
    std::string r;
    for (std::size_t i = 0; i < v.size(); ++i)
        r += (i ? sep : "") + v[i];
    return r;
}

// `columns` o `on_conflict`: nombres separados por comas, con o sin comillas.
std::vector<std::string> leerListaColumnas(const std::string& texto)
{
    // Example: the text a, "b,c" gives the two names a and b,c. The quotes themselves are dropped,
    // while commas and spaces inside them are kept.
    std::vector<std::string> r;
    std::string actual;
    bool comillas = false;
    for (char c : texto) {
        if (c == '"') {
            comillas = !comillas;
            continue;
        }
        if (c == ',' && !comillas) {
            r.push_back(actual);
            actual.clear();
            continue;
        }
        if (!comillas && c == ' ')
            continue;
        actual += c;
    }
    // A trailing comma adds no empty name, but two commas in a row inside the list do.
    if (!actual.empty())
        r.push_back(actual);
    return r;
}

// Shared 400 answer for a body that is not usable JSON or whose rows do not have matching shapes.
ErrorRest errorCuerpo(const std::string& mensaje)
{
    return ErrorRest{400, "PGRST102", mensaje, std::nullopt, std::nullopt};
}

// Used whenever the client asked for a single object and the result does not hold exactly one row;
// the real number goes in the details.
ErrorRest errorUnObjeto(long long filas)
{
    return ErrorRest{406, "PGRST116", "JSON object requested, multiple (or no) rows returned",
                     "The result contains " + std::to_string(filas) + " rows", std::nullopt};
}

// Forma pedida en Accept: la primera que el servidor sabe dar (JSON, un objeto, sin nulos).
struct Formato
{
    // False when no listed media type can be served, which atender turns into a 406.
    bool valido = true;
    bool objeto = false;
    // Set by the nulls=stripped parameter of the chosen media type; aplicarFormato acts on it.
    bool sinNulos = false;
};

std::string recortar(std::string s)
{
    s.erase(0, s.find_first_not_of(" \t"));
    s.erase(s.find_last_not_of(" \t") + 1);
    return s;
}

// Walks the entries in the order written and returns at the first supported type; q weights are
// not looked at. Example: "text/html, application/vnd.pgrst.object+json;nulls=stripped" skips the
// first entry and gives objeto and sinNulos both true.
Formato leerAccept(const std::string& accept)
{
    static const std::set<std::string> json = {"application/json", "*/*", "application/*",
                                               "application/vnd.pgrst.array+json",
                                               "application/vnd.pgrst.array"};
    static const std::set<std::string> objeto = {"application/vnd.pgrst.object+json",
                                                 "application/vnd.pgrst.object"};
    // A missing or blank header is accepted and means a plain JSON array with its nulls kept.
    if (recortar(accept).empty())
        return {};
    std::size_t inicio = 0;
    // After the last entry inicio becomes size + 1, which ends the loop. With <=, an empty entry
    // after a trailing comma is still visited and simply skipped.
    while (inicio <= accept.size()) {
        auto fin = accept.find(',', inicio);
        if (fin == std::string::npos)
            fin = accept.size();
        const std::string entrada = accept.substr(inicio, fin - inicio);
        inicio = fin + 1;
        const auto puntoComa = entrada.find(';');
        std::string tipo = recortar(entrada.substr(0, puntoComa));
        // Media types are compared without regard to case; the parameters after the semicolon are
        // compared exactly.
        std::transform(tipo.begin(), tipo.end(), tipo.begin(),
                       [](unsigned char c) { return std::tolower(c); });
        if (!json.count(tipo) && !objeto.count(tipo))
            continue;
        Formato f;
        f.objeto = objeto.count(tipo) > 0;
        // Goes from one semicolon to the next. On the last parameter siguiente is npos, so the
        // length is larger than what remains and substr stops at the end of the entry.
        for (auto p = puntoComa; p != std::string::npos;) {
            const auto siguiente = entrada.find(';', p + 1);
            f.sinNulos = f.sinNulos || recortar(entrada.substr(p + 1, siguiente - p - 1)) == "nulls=stripped";
            p = siguiente;
        }
        return f;
    }
    Formato f;
    f.valido = false;
    return f;
}

bool pideObjeto(const PeticionHttp& p)
{
    return leerAccept(p.cabecera("accept")).objeto;
}

// Quita de los objetos (a cualquier profundidad) los miembros null, como json_strip_nulls.
void quitarNulos(Json& j)
{
    if (j.is_object()) {
        for (auto it = j.begin(); it != j.end();) {
            if (it->is_null()) {
                // erase returns the following element, so the iterator must not be advanced again
                // in this branch.
                it = j.erase(it);
            } else {
                quitarNulos(*it);
                ++it;
            }
        }
    } else if (j.is_array()) {
        // Null elements of an array stay, since removing them would shift the positions of the
        // others; only the objects inside are cleaned.
        for (auto& e : j)
            quitarNulos(e);
    }
}

// Parses the finished body again and rewrites it without nulls. It returns early when there is no
// body, as with HEAD or 204, or when stripping was not requested.
void aplicarFormato(const PeticionHttp& p, RespuestaHttp& r)
{
    if (r.cuerpo.isEmpty() || !leerAccept(p.cabecera("accept")).sinNulos)
        return;
    // Parsing with exceptions off gives a discarded value on bad text, and the body is then left
    // as it was.
    Json j = Json::parse(r.cuerpo.toStdString(), nullptr, false);
    if (j.is_discarded())
        return;
    quitarNulos(j);
    r.cuerpo = QByteArray::fromStdString(volcar(j));
}

const char* tipoObjeto = "application/vnd.pgrst.object+json; charset=utf-8";

// Valor JSON de un argumento de función como texto para un parámetro.
std::optional<std::string> valorParametro(const Json& v, bool esArray)
{
    // No value stands for SQL NULL, which is different from an empty string.
    if (v.is_null())
        return std::nullopt;
    // A string goes without its JSON quotes, so the cast written in the call reads the bare text.
    if (v.is_string())
        return v.get<std::string>();
    // Builds a PostgreSQL array literal. Example: ["a\"b", null, 3] becomes {"a\"b",NULL,"3"}.
    // This applies only when the argument is an array type; otherwise a JSON array falls through
    // and is sent as JSON text.
    if (v.is_array() && esArray) {
        std::string r = "{";
        for (std::size_t i = 0; i < v.size(); ++i) {
            if (i)
                r += ',';
            const auto& e = v[i];
            if (e.is_null()) {
                // Unquoted on purpose: inside an array literal a quoted "NULL" would be the
                // four-letter text.
                r += "NULL";
                continue;
            }
            const std::string texto = e.is_string() ? e.get<std::string>() : volcar(e);
            r += '"';
            // Quotes and backslashes must be escaped, or they would end the element early or
            // change the character that follows.
            for (char c : texto) {
                if (c == '"' || c == '\\')
                    r += '\\';
                r += c;
            }
            r += '"';
        }
        return r + "}";
    }
    return volcar(v);
}

} // namespace ServicioRestInterno

// Settles the Accept header before any routing, so an unsupported type gets its 406 without
// touching the database.
RespuestaHttp ServicioRest::atender(const PeticionHttp& peticion, const Identidad& identidad,
                                    const std::string& recurso)
{
    using namespace ServicioRestInterno;
    const std::string accept = peticion.cabecera("accept");
    if (!leerAccept(accept).valido)
        return ErrorRest{406, "PGRST107", "None of these media types are available: " + accept, std::nullopt,
                         std::nullopt}
            .respuesta();
    auto r = atenderRuta(peticion, identidad, recurso);
    // Error bodies keep their null members, because stripping is limited to 2xx answers.
    if (r.estado >= 200 && r.estado < 300)
        aplicarFormato(peticion, r);
    return r;
}

RespuestaHttp ServicioRest::atenderRuta(const PeticionHttp& peticion, const Identidad& identidad,
                                        const std::string& recurso)
{
    // rfind with position 0 tests the prefix only. This check must come before the one for
    // slashes, which would reject "rpc/name" as an invalid path.
    if (recurso.rfind("rpc/", 0) == 0)
        return llamar(peticion, identidad, recurso.substr(4));
    if (recurso.empty() || recurso.find('/') != std::string::npos)
        return ErrorRest{404, "PGRST125", "Invalid path specified in request URL", std::nullopt, std::nullopt}
            .respuesta();
    const auto& m = peticion.metodo;
    if (m == "GET" || m == "HEAD")
        return leer(peticion, identidad, recurso);
    if (m == "POST" || m == "PATCH" || m == "DELETE")
        return escribir(peticion, identidad, recurso);
    return ErrorRest{405, "PGRST117", "Unsupported HTTP method: " + m, std::nullopt, std::nullopt}
        .respuesta();
}

RespuestaHttp ServicioRest::leer(const PeticionHttp& peticion, const Identidad& identidad,
                                 const std::string& tabla)
{
    ConsultaRest consulta(_esquema, tabla);
    if (auto e = consulta.leer(peticion))
        return e->respuesta();
    return leerConsulta(peticion, identidad, consulta, {}, true);
}

// Runs a prepared query and shapes the answer, for tables and for functions that return rows. base
// holds the parameters already used by a function call and is empty for a table.
RespuestaHttp ServicioRest::leerConsulta(const PeticionHttp& peticion, const Identidad& identidad,
                                         const ConsultaRest& consulta, const Parametros& base,
                                         bool soloLectura)
{
    using namespace ServicioRestInterno;
    const auto prefer = leerPrefer(peticion.cabecera("prefer"));
    const bool objeto = pideObjeto(peticion);

    TransaccionPg tx(_conexion, identidad.rol, identidad.claims, soloLectura, peticion.metodo, peticion.ruta);
    if (!tx.ok())
        return ErrorRest::desdePg(*tx.error(), identidad.autenticado()).respuesta();
    // The rows and the count are separate statements, each with its own numbering, so each starts
    // from a fresh copy of base.
    Parametros parametros = base;
    // Sin cuenta, la lectura es la única sentencia: se confirma en la misma ida y vuelta.
    const auto sql = consulta.sqlLecturaFilas(parametros);
    // When a count was requested the transaction has to stay open, because sqlCuenta still has to
    // run in it.
    auto r = prefer.contar ? tx.ejecutar(sql, parametros) : tx.ejecutarYConfirmar(sql, parametros);
    if (!r.ok())
        return ErrorRest::desdePg(r.error(), identidad.autenticado()).respuesta();
    const long long filas = r.filas();
    std::optional<long long> total;
    if (prefer.contar) {
        Parametros pc = base;
        auto rc = tx.ejecutar(consulta.sqlCuenta(pc), pc);
        if (!rc.ok())
            return ErrorRest::desdePg(rc.error(), identidad.autenticado()).respuesta();
        total = std::stoll(rc.texto(0, 0));
    }
    if (auto e = tx.confirmar())
        return ErrorRest::desdePg(*e, identidad.autenticado()).respuesta();

    const long long desde = consulta.raiz().desplazamiento.value_or(0);
    // Needs a known total. Offset 50 over 20 rows gives 416, while an empty table read from offset
    // 0 stays a 200 with an empty result.
    if (total && filas == 0 && desde > 0 && desde >= *total)
        return ErrorRest{416, "PGRST103", "Requested range not satisfiable",
                         "An offset of " + std::to_string(desde) + " was requested, but there are only " +
                             std::to_string(*total) + " rows.",
                         std::nullopt}
            .respuesta();
    if (objeto && filas != 1)
        return errorUnObjeto(filas).respuesta();

    RespuestaHttp respuesta;
    // 206 marks a partial page: 10 rows out of 25 give 206, all 25 give 200, and so does a page
    // with no rows.
    respuesta.estado = (total && filas < *total && filas > 0) ? 206 : 200;
    respuesta.cabeceras.emplace_back("Content-Type", objeto ? tipoObjeto : "application/json; charset=utf-8");
    const std::string totalTexto = total ? std::to_string(*total) : "*";
    respuesta.cabeceras.emplace_back("Content-Range", filas > 0 ? std::to_string(desde) + "-" +
                                                                      std::to_string(desde + filas - 1) +
                                                                      "/" + totalTexto
                                                                : "*/" + totalTexto);
    if (!prefer.aplicadas.empty())
        respuesta.cabeceras.emplace_back("Preference-Applied", unir(prefer.aplicadas, ", "));
    // HEAD runs the same queries and sends the same headers; only the body is left out.
    if (peticion.metodo != "HEAD")
        respuesta.cuerpo = QByteArray::fromStdString(ConsultaRest::jsonDeFilas(r, objeto));
    return respuesta;
}

// Builds one INSERT, UPDATE or DELETE in dml and runs it at the end. An empty dml means there is
// nothing to do, and then no transaction is opened.
RespuestaHttp ServicioRest::escribir(const PeticionHttp& peticion, const Identidad& identidad,
                                     const std::string& tabla)
{
    using namespace ServicioRestInterno;
    ConsultaRest consulta(_esquema, tabla);
    if (auto e = consulta.leer(peticion))
        return e->respuesta();
    if (peticion.metodo != "POST")
        if (auto e = consulta.comprobarEscritura())
            return e->respuesta();
    const auto* t = consulta.tabla();
    const auto prefer = leerPrefer(peticion.cabecera("prefer"));
    const bool objeto = pideObjeto(peticion);
    const bool representacion = prefer.retorno == "representation";
    const auto id = [](const std::string& s) { return ConsultaRest::identificador(s); };
    const std::string destino = "public." + id(tabla);

    Json cuerpo;
    // DELETE ignores its body, while POST and PATCH need an object or an array; PATCH narrows this
    // to an object further down.
    if (peticion.metodo != "DELETE") {
        cuerpo = CamposJson::leer(peticion.cuerpo);
        if (cuerpo.is_discarded() || !(cuerpo.is_object() || cuerpo.is_array()))
            return errorCuerpo("Empty or invalid json").respuesta();
    }

    Parametros parametros;
    std::string dml;
    if (peticion.metodo == "POST") {
        // A single object is wrapped in an array so that one row and many rows follow the same
        // path.
        Json filas = cuerpo.is_array() ? cuerpo : Json::array({cuerpo});
        std::vector<std::string> columnas;
        if (peticion.tieneParametro("columns")) {
            // With this parameter the list decides what is inserted: body keys outside it are
            // ignored, and the comparison of keys between rows is skipped.
            columnas = leerListaColumnas(peticion.parametro("columns"));
        } else if (!filas.empty()) {
            if (!filas[0].is_object())
                return errorCuerpo("All object keys must match").respuesta();
            for (const auto& [clave, valor] : filas[0].items())
                columnas.push_back(clave);
            // Every row must have exactly the keys of the first, in whatever order. Example:
            // [{"a":1},{"a":2,"b":3}] is refused, because b would have no defined value in the
            // first row.
            std::set<std::string> primera(columnas.begin(), columnas.end());
            for (const auto& f : filas) {
                if (!f.is_object())
                    return errorCuerpo("All object keys must match").respuesta();
                std::set<std::string> claves;
                for (const auto& [clave, valor] : f.items())
                    claves.insert(clave);
                if (claves != primera)
                    return errorCuerpo("All object keys must match").respuesta();
            }
        }
        // Names are checked against the schema cache before any of them is placed in the SQL text.
        for (const auto& c : columnas)
            if (!t->columna(c))
                return ErrorRest{400, "PGRST204",
                                 "Could not find the '" + c + "' column of '" + tabla +
                                     "' in the schema cache",
                                 std::nullopt, std::nullopt}
                    .respuesta();
        if (filas.empty()) {
            dml.clear();
        } else if (columnas.empty()) {
            // DEFAULT VALUES inserts exactly one row, so several empty objects cannot be expressed
            // this way.
            if (filas.size() != 1)
                return errorCuerpo("All object keys must match").respuesta();
            dml = "INSERT INTO " + destino + " AS _t0 DEFAULT VALUES";
        } else {
            std::vector<std::string> ids;
            for (const auto& c : columnas)
                ids.push_back(id(c));
            // Without the columns parameter all rows have the same keys, so no row could lack a
            // column and DEFAULT would never be needed.
            if (prefer.porDefecto && peticion.tieneParametro("columns")) {
                // missing=default: cada fila con DEFAULT en las columnas que no trae.
                std::vector<std::string> valores;
                for (const auto& f : filas) {
                    if (!f.is_object())
                        return errorCuerpo("All object keys must match").respuesta();
                    // Each row is its own parameter here. For columns a,b and rows {"a":1} and
                    // {"a":2,"b":3}, the first tuple takes a from $1 and DEFAULT for b, and the
                    // second takes both from $2. A key present with null counts as given and
                    // inserts NULL.
                    parametros.emplace_back(volcar(f));
                    const std::string fila = "(json_populate_record(NULL::" + destino + ", $" +
                                             std::to_string(parametros.size()) + "::json))";
                    std::vector<std::string> celdas;
                    for (std::size_t c = 0; c < columnas.size(); ++c)
                        celdas.push_back(f.contains(columnas[c]) ? fila + "." + ids[c]
                                                                 : std::string("DEFAULT"));
                    valores.push_back("(" + unir(celdas, ", ") + ")");
                }
                dml = "INSERT INTO " + destino + " AS _t0 (" + unir(ids, ", ") + ") VALUES " +
                      unir(valores, ", ");
            } else {
                // The whole array travels as the single parameter $1, whatever the number of rows,
                // and PostgreSQL converts the fields to the column types. A listed column that a
                // row lacks becomes NULL.
                parametros.emplace_back(volcar(filas));
                dml = "INSERT INTO " + destino + " AS _t0 (" + unir(ids, ", ") + ") SELECT " +
                      unir(ids, ", ") + " FROM json_populate_recordset(NULL::" + destino + ", $1::json)";
            }
            // on_conflict has no effect by itself; a resolution preference is what turns the
            // insert into an upsert. The primary key is the target when on_conflict is not given.
            if (!prefer.resolucion.empty()) {
                std::vector<std::string> conflicto =
                    peticion.tieneParametro("on_conflict")
                        ? leerListaColumnas(peticion.parametro("on_conflict"))
                        : t->clavePrimaria;
                std::vector<std::string> idsConflicto;
                for (const auto& c : conflicto) {
                    if (!t->columna(c))
                        return ErrorRest{400, "42703", "column " + tabla + "." + c + " does not exist",
                                         std::nullopt, std::nullopt}
                            .respuesta();
                    idsConflicto.push_back(id(c));
                }
                // Happens when the table has no primary key and no target was named. An empty ON
                // CONFLICT () would not be valid SQL.
                if (idsConflicto.empty())
                    return ErrorRest{
                        400, "42P10",
                        "there is no unique or exclusion constraint matching the ON CONFLICT columns",
                        std::nullopt, std::nullopt}
                        .respuesta();
                dml += " ON CONFLICT (" + unir(idsConflicto, ", ") + ")";
                if (prefer.resolucion == "ignore-duplicates") {
                    // Skipped rows are neither returned nor counted, so asking for a single object
                    // that already exists ends in the 406 for zero rows.
                    dml += " DO NOTHING";
                } else {
                    std::vector<std::string> sets;
                    // The conflict columns are included too. That way SET is never empty, even
                    // when the key is all that was inserted.
                    for (const auto& c : ids)
                        sets.push_back(c + " = EXCLUDED." + c);
                    dml += " DO UPDATE SET " + unir(sets, ", ");
                }
            }
        }
    } else if (peticion.metodo == "PATCH") {
        if (!cuerpo.is_object())
            return errorCuerpo("Empty or invalid json").respuesta();
        std::vector<std::string> sets;
        for (const auto& [clave, valor] : cuerpo.items()) {
            if (!t->columna(clave))
                return ErrorRest{400, "PGRST204",
                                 "Could not find the '" + clave + "' column of '" + tabla +
                                     "' in the schema cache",
                                 std::nullopt, std::nullopt}
                    .respuesta();
            // _b is the record built from the body. The column on the left of SET must not carry
            // the table alias.
            sets.push_back(id(clave) + " = _b." + id(clave));
        }
        // An empty object leaves dml empty, so the request succeeds without updating anything.
        if (!sets.empty()) {
            // The body has to go in before the filters, because the text below refers to it as $1
            // and sqlDondeEscritura continues with the same list.
            parametros.emplace_back(volcar(cuerpo));
            dml = "UPDATE " + destino + " AS _t0 SET " + unir(sets, ", ") +
                  " FROM json_populate_record(NULL::" + destino + ", $1::json) AS _b";
            const auto donde = consulta.sqlDondeEscritura(parametros);
            if (!donde.empty())
                dml += " WHERE " + donde;
        }
    } else {
        dml = "DELETE FROM " + destino + " AS _t0";
        const auto donde = consulta.sqlDondeEscritura(parametros);
        if (!donde.empty())
            dml += " WHERE " + donde;
    }

    // An upsert answers 201 as well, even if it only updated rows.
    const int estadoOk = peticion.metodo == "POST" ? 201 : (representacion ? 200 : 204);
    RespuestaHttp respuesta;
    respuesta.estado = estadoOk;
    if (!prefer.aplicadas.empty())
        respuesta.cabeceras.emplace_back("Preference-Applied", unir(prefer.aplicadas, ", "));
    if (dml.empty()) {
        // Nothing to write means zero rows, which cannot satisfy a request for exactly one object.
        if (objeto)
            return errorUnObjeto(0).respuesta();
        if (representacion) {
            respuesta.cabeceras.emplace_back("Content-Type", "application/json; charset=utf-8");
            respuesta.cuerpo = "[]";
        }
        return respuesta;
    }

    TransaccionPg tx(_conexion, identidad.rol, identidad.claims, false, peticion.metodo, peticion.ruta);
    if (!tx.ok())
        return ErrorRest::desdePg(*tx.error(), identidad.autenticado()).respuesta();
    long long filas = 0;
    QByteArray filasJson;
    if (representacion) {
        // The alias _t0, given to the target in all the statements above, is what RETURNING refers
        // to. The wrapped query yields the JSON in column 0 and the number of rows in column 1.
        const std::string sql = consulta.sqlRepresentacion(dml + " RETURNING _t0.*", parametros, objeto);
        auto r = tx.ejecutar(sql, parametros);
        if (!r.ok())
            return ErrorRest::desdePg(r.error(), identidad.autenticado()).respuesta();
        filas = std::stoll(r.texto(0, 1));
        // The bytes are copied into filasJson because the result r ends with this block.
        filasJson = QByteArray(r.crudo(0, 0), r.longitud(0, 0));
    } else {
        auto r = tx.ejecutar(dml, parametros);
        if (!r.ok())
            return ErrorRest::desdePg(r.error(), identidad.autenticado()).respuesta();
        filas = r.afectadas();
    }
    // Must stay ahead of confirmar: a PATCH that asks for one object but matches three rows is
    // rolled back and changes nothing.
    if (objeto && filas != 1) {
        tx.deshacer();
        return errorUnObjeto(filas).respuesta();
    }
    if (auto e = tx.confirmar())
        return ErrorRest::desdePg(*e, identidad.autenticado()).respuesta();
    if (prefer.contar)
        respuesta.cabeceras.emplace_back("Content-Range", "*/" + std::to_string(filas));
    if (representacion) {
        respuesta.cabeceras.emplace_back("Content-Type",
                                         objeto ? tipoObjeto : "application/json; charset=utf-8");
        respuesta.cuerpo = filasJson;
    }
    return respuesta;
}

// Picks the overload that fits the argument names, builds a call with named arguments, and either
// hands it to leerConsulta as a source of rows or runs it here.
RespuestaHttp ServicioRest::llamar(const PeticionHttp& peticion, const Identidad& identidad,
                                   const std::string& nombre)
{
    using namespace ServicioRestInterno;
    const bool lectura = peticion.metodo == "GET" || peticion.metodo == "HEAD";
    if (!lectura && peticion.metodo != "POST")
        return ErrorRest{405, "PGRST101", "Only GET and POST verbs are allowed for RPC", std::nullopt,
                         std::nullopt}
            .respuesta();
    const auto candidatas = _esquema.funciones(nombre);
    Json argumentos = Json::object();
    if (lectura) {
        // Por GET, las claves que nombran un argumento son argumentos; las demás, filtros de las filas
        // (solo en funciones de conjunto con filas; en las otras siguen siendo argumentos).
        static const std::set<std::string> reservadas = {"select", "order",   "limit",      "offset",
                                                         "apikey", "columns", "on_conflict"};
        std::set<std::string> nombresArgumentos;
        // One candidate that returns rows is enough to treat unknown keys as filters. Example:
        // with an argument a, "a=1&id=eq.5" passes a to the function and leaves id for the query.
        bool conFilas = false;
        for (const auto* f : candidatas) {
            conFilas = conFilas || f->filas.has_value();
            for (const auto& a : f->argumentos)
                nombresArgumentos.insert(a.nombre);
        }
        // Reserved names never become arguments, even if a function declares one with that name.
        // When no candidate returns rows, an unknown key is kept as an argument, so no overload
        // fits and the answer is 404.
        for (const auto& [clave, valor] : peticion.consulta)
            if (!reservadas.count(clave) && (nombresArgumentos.count(clave) || !conFilas))
                argumentos[clave] = valor;
    } else if (!peticion.cuerpo.trimmed().isEmpty()) {
        argumentos = CamposJson::leer(peticion.cuerpo);
        if (argumentos.is_discarded() || !argumentos.is_object())
            return errorCuerpo("Empty or invalid json").respuesta();
    }
    std::vector<std::string> claves;
    for (const auto& [clave, valor] : argumentos.items())
        claves.push_back(clave);
    // Gives the names a fixed order in the error text; the choice of overload does not depend on
    // it.
    std::sort(claves.begin(), claves.end());

    const EsquemaCache::Funcion* funcion = nullptr;
    // An overload fits when it knows every key sent and every argument without a default was sent.
    // For f(a, b with default), {a} fits, but {b} and {a, c} do not. Types are not compared, and
    // the first fit wins.
    for (const auto* f : candidatas) {
        bool encaja = true;
        for (const auto& clave : claves)
            encaja = encaja && std::any_of(f->argumentos.begin(), f->argumentos.end(),
                                           [&clave](const auto& a) { return a.nombre == clave; });
        for (const auto& a : f->argumentos)
            encaja = encaja && (a.conDefecto || argumentos.contains(a.nombre));
        if (encaja) {
            funcion = f;
            break;
        }
    }
    if (!funcion)
        return ErrorRest{
            404, "PGRST202",
            "Could not find the function public." + nombre + "(" + unir(claves, ", ") +
                ") in the schema cache",
            "Searched for the function public." + nombre + " with parameters " + unir(claves, ", ") +
                " or with a single unnamed json/jsonb parameter, but no matches were found in the "
                "schema cache.",
            std::nullopt}
            .respuesta();

    Parametros parametros;
    std::vector<std::string> pasos;
    for (const auto& a : funcion->argumentos) {
        // Left out of the call so that the default declared in the function applies.
        if (!argumentos.contains(a.nombre))
            continue;
        parametros.push_back(valorParametro(argumentos[a.nombre], a.esArray));
        // Numbered by the size of the list, not by the position of the argument: sending a and c
        // of f(a, b, c) gives $1 and $2 without a gap.
        pasos.push_back(ConsultaRest::identificador(a.nombre) + " := $" + std::to_string(parametros.size()) +
                        "::" + a.tipo);
    }
    const std::string llamada =
        "public." + ConsultaRest::identificador(nombre) + "(" + unir(pasos, ", ") + ")";
    if (funcion->retorno == EsquemaCache::Retorno::Conjunto && funcion->filas) {
        // Filas de la función: select, filtros, orden, rangos y cuenta como en una tabla.
        std::set<std::string> claves;
        for (const auto& [clave, valor] : argumentos.items())
            claves.insert(clave);
        // By GET the arguments share the query string with the filters, so their names are passed
        // along to tell them apart. By POST they come in the body and the set is empty.
        ConsultaRest consulta(_esquema, &*funcion->filas, llamada,
                              lectura ? claves : std::set<std::string>{});
        if (auto e = consulta.leer(peticion))
            return e->respuesta();
        return leerConsulta(peticion, identidad, consulta, parametros, lectura);
    }
    const bool objeto = pideObjeto(peticion);
    std::string sql;
    // Apart from Vacio, each shape returns the JSON text in column 0 and a number of rows in
    // column 1.
    switch (funcion->retorno) {
    case EsquemaCache::Retorno::Vacio:
        sql = "SELECT " + llamada;
        break;
    case EsquemaCache::Retorno::Escalar:
        sql = "SELECT to_json(" + llamada + ")::text, 1";
        break;
    case EsquemaCache::Retorno::Compuesto:
        sql = "SELECT row_to_json(_r)::text, count(*) OVER () FROM " + llamada + " AS _r";
        break;
    case EsquemaCache::Retorno::Conjunto: {
        std::string limite;
        // These two values are joined to the SQL text instead of being parameters, so anything but
        // digits is ignored.
        if (auto l = peticion.parametro("limit"); !l.empty() && std::all_of(l.begin(), l.end(), ::isdigit))
            limite += " LIMIT " + l;
        if (auto o = peticion.parametro("offset"); !o.empty() && std::all_of(o.begin(), o.end(), ::isdigit))
            limite += " OFFSET " + o;
        // The limit sits in the inner query, so count(*) counts the rows returned and not the
        // whole set. json_agg over no rows is NULL, which coalesce turns into an empty array.
        sql = std::string("SELECT ") +
              (objeto ? "(json_agg(_r) -> 0)::text" : "coalesce(json_agg(_r), '[]')::text") +
              ", count(*) FROM (SELECT _f FROM " + llamada + " AS _f" + limite + ") _s(_r)";
        break;
    }
    }

    // GET and HEAD request a read-only transaction; POST may write.
    TransaccionPg tx(_conexion, identidad.rol, identidad.claims, lectura, peticion.metodo, peticion.ruta);
    if (!tx.ok())
        return ErrorRest::desdePg(*tx.error(), identidad.autenticado()).respuesta();
    auto r = tx.ejecutar(sql, parametros);
    if (!r.ok())
        return ErrorRest::desdePg(r.error(), identidad.autenticado()).respuesta();
    if (funcion->retorno == EsquemaCache::Retorno::Conjunto && objeto) {
        const long long filas = std::stoll(r.texto(0, 1));
        if (filas != 1) {
            // The function may already have written something, so its work is undone before the
            // 406 is sent.
            tx.deshacer();
            return errorUnObjeto(filas).respuesta();
        }
    }
    if (auto e = tx.confirmar())
        return ErrorRest::desdePg(*e, identidad.autenticado()).respuesta();
    if (funcion->retorno == EsquemaCache::Retorno::Vacio)
        return RespuestaHttp::vacia(204);
    // No row and SQL NULL both end as the JSON value null with status 200.
    std::string cuerpo = "null";
    if (r.filas() > 0 && !r.nulo(0, 0))
        cuerpo = r.texto(0, 0);
    auto respuesta = RespuestaHttp::jsonTexto(200, cuerpo);
    // Depends on jsonTexto placing Content-Type as the first header; another order there would
    // overwrite the wrong one.
    if (objeto)
        respuesta.cabeceras[0].second = tipoObjeto;
    // The function has already run; HEAD just drops the text of its result.
    if (peticion.metodo == "HEAD")
        respuesta.cuerpo.clear();
    return respuesta;
}
