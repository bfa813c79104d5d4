/*
 * Turns the query parameters of a REST request into one parameterised PostgreSQL statement. leer
 * parses select into a tree of nodes, resolver ties the embedded nodes to their tables through
 * foreign keys, and filters, order and limits are then hung on the nodes. The SQL methods walk
 * that finished tree, sharing a Generador that numbers parameters and aliases, so leer has to
 * succeed before they run. Columns are checked against the schema while reading, which lets the
 * generators look them up without a null test. The result is JSON built by PostgreSQL or, from
 * plain rows, by jsonDeFilas.
 */
#include "ConsultaRest.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <map>
#include <set>

namespace ConsultaRestInterno {

// Límites de una consulta: su lectura es recursiva (select anidados, árboles lógicos) y nada de lo que
// pide la aplicación se acerca a ellos.
constexpr int anidamientoMaximo = 32;
// 65536 bytes, counted over the keys and values of the whole query string, not per parameter.
constexpr std::size_t bytesMaximos = std::size_t{64} * 1024;

// condicionSql has to know how to write whatever is listed here: its last branch looks the
// operator up with at(), which throws on an unknown one.
const std::set<std::string> operadores = {"eq",    "neq", "gt", "gte", "lt", "lte", "like",
                                          "ilike", "is",  "in", "cs",  "cd", "ov"};

// The inner quotes are part of the message text, so clients see the phrase in quotation marks.
ErrorRest errorSintaxis(const std::string& que, const std::string& detalle)
{
    return ErrorRest{400, "PGRST100", "\"failed to parse " + que + "\"", detalle, std::nullopt};
}

// Quita los blancos fuera de comillas dobles.
std::string sinBlancos(const std::string& s)
{
    // Turns id, "mi col" into id,"mi col": the blank after the comma goes, the one inside the
    // quotes stays.
    std::string r;
    bool comillas = false;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        if (c == '"' && (i == 0 || s[i - 1] != '\\'))
            comillas = !comillas;
        if (!comillas && (c == ' ' || c == '\t' || c == '\n' || c == '\r'))
            continue;
        r += c;
    }
    return r;
}

// Parte por comas de nivel 0 (fuera de paréntesis y comillas).
std::vector<std::string> partirNivelCero(const std::string& s)
{
    // Splits a.eq.1,or(b.eq.2,c.eq.3) into two pieces, since the second comma is at level 1.
    // Quotes and backslashes are kept for sinComillas to undo later. Empty input gives one empty
    // piece, not an empty list.
    std::vector<std::string> r;
    std::string actual;
    int nivel = 0;
    bool comillas = false;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        if (comillas) {
            actual += c;
            // The character after a backslash is copied without being looked at, so an escaped
            // quote does not end the quoted stretch.
            if (c == '\\' && i + 1 < s.size()) {
                actual += s[++i];
                continue;
            }
            if (c == '"')
                comillas = false;
            continue;
        }
        if (c == '"')
            comillas = true;
        else if (c == '(')
            ++nivel;
        else if (c == ')')
            --nivel;
        else if (c == ',' && nivel == 0) {
            r.push_back(actual);
            actual.clear();
            continue;
        }
        actual += c;
    }
    r.push_back(actual);
    return r;
}

// "texto" con \" y \\ dentro → texto; sin comillas, tal cual.
std::string sinComillas(const std::string& s)
{
    if (s.size() < 2 || s.front() != '"' || s.back() != '"')
        return s;
    std::string r;
    for (std::size_t i = 1; i + 1 < s.size(); ++i) {
        // The bound leaves out the closing quote: a backslash just before it is kept as a plain
        // character instead of pulling that quote into the text.
        if (s[i] == '\\' && i + 2 < s.size())
            ++i;
        r += s[i];
    }
    return r;
}

// Literal de array de PostgreSQL con cada elemento entre comillas.
std::string literalArray(const std::vector<std::string>& elementos)
{
    // For the elements a,b and c the result is {"a,b","c"}. Quoting keeps commas and braces as
    // data and the word NULL as text. No elements gives {}, which matches no row when used with
    // ANY.
    std::string r = "{";
    for (std::size_t i = 0; i < elementos.size(); ++i) {
        if (i)
            r += ',';
        r += '"';
        for (char c : elementos[i]) {
            if (c == '"' || c == '\\')
                r += '\\';
            r += c;
        }
        r += '"';
    }
    return r + "}";
}

std::optional<long long> entero(const std::string& s)
{
    // Eighteen nines still fit in 64 bits, so stoll cannot throw here. A sign is not a digit, so
    // negative numbers are refused as well.
    if (s.empty() || s.size() > 18 ||
        !std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    return std::stoll(s);
}

// "[not.]op.valor" → condición hoja (sin columna).
std::optional<ConsultaRest::Condicion> leerOperacion(const std::string& texto, bool enGrupo)
{
    // Reads "not.in.(1,2)" as negated, operator "in", list 1 and 2. The column is left empty for
    // the caller to fill in.
    ConsultaRest::Condicion c;
    std::string resto = texto;
    // One "not." is removed. A second would leave "not" as the operator, which is not in the list,
    // and the filter is refused.
    if (resto.rfind("not.", 0) == 0) {
        c.negada = true;
        resto = resto.substr(4);
    }
    // Cutting at the first dot keeps later ones in the value: "eq.1.5" compares with 1.5.
    const auto punto = resto.find('.');
    if (punto == std::string::npos)
        return std::nullopt;
    c.operador = resto.substr(0, punto);
    std::string valor = resto.substr(punto + 1);
    if (!operadores.count(c.operador))
        return std::nullopt;
    if (c.operador == "in") {
        if (valor.size() < 2 || valor.front() != '(' || valor.back() != ')')
            return std::nullopt;
        // "in.()" is accepted with an empty list; splitting the empty text would instead have
        // produced one empty element.
        const auto interior = valor.substr(1, valor.size() - 2);
        if (!interior.empty())
            for (const auto& e : partirNivelCero(interior))
                c.lista.push_back(sinComillas(e));
    } else if (c.operador == "is") {
        std::string v = valor;
        std::transform(v.begin(), v.end(), v.begin(), [](unsigned char ch) { return std::tolower(ch); });
        // These words end up in the SQL as keywords, not as a parameter, so nothing outside the
        // four may pass.
        if (v != "null" && v != "true" && v != "false" && v != "unknown")
            return std::nullopt;
        c.valor = v;
    } else {
        // Inside a group, commas and parentheses are separators and a value needs quotes to
        // contain them. Outside a group the whole parameter is the value, and its quotes are data.
        c.valor = enGrupo ? sinComillas(valor) : valor;
    }
    return c;
}

// Declared ahead because groups and their elements call each other.
std::optional<ConsultaRest::Condicion> leerGrupo(const std::string& texto, bool o, bool negada, int nivel);

// Un elemento de un grupo lógico: and(...), or(...), not.and(...), col.op.valor, col.not.op.valor.
std::optional<ConsultaRest::Condicion> leerElementoGrupo(const std::string& e, int nivel)
{
    if (e.empty())
        return std::nullopt;
    // The prefix is dropped except for its parenthesis: "or(a.eq.1,b.eq.2)" passes
    // "(a.eq.1,b.eq.2)" on to leerGrupo. The level goes up by one here, which is what bounds the
    // recursion.
    for (const char* prefijo : {"and(", "or(", "not.and(", "not.or("}) {
        const std::string p = prefijo;
        if (e.rfind(p, 0) == 0 && e.back() == ')') {
            const bool negada = p.rfind("not.", 0) == 0;
            const bool o = p.find("or(") != std::string::npos;
            return leerGrupo(e.substr(p.size() - 1), o, negada, nivel + 1);
        }
    }
    const auto punto = e.find('.');
    if (punto == std::string::npos || punto == 0)
        return std::nullopt;
    // The column ends at the first dot; a following "not." is left for leerOperacion, so
    // "edad.not.eq.5" becomes a negated condition on edad.
    auto c = leerOperacion(e.substr(punto + 1), true);
    if (!c)
        return std::nullopt;
    c->columna = sinComillas(e.substr(0, punto));
    return c;
}

// "(a,b,…)" → grupo Y u O.
std::optional<ConsultaRest::Condicion> leerGrupo(const std::string& texto, bool o, bool negada, int nivel)
{
    // The outer group is level 0, so nesting is accepted up to level 32 and refused at 33.
    if (nivel > anidamientoMaximo || texto.size() < 2 || texto.front() != '(' || texto.back() != ')')
        return std::nullopt;
    ConsultaRest::Condicion g;
    g.tipo = o ? ConsultaRest::Condicion::Tipo::O : ConsultaRest::Condicion::Tipo::Y;
    g.negada = negada;
    // One bad element rejects the whole group. Dropping it instead would change which rows the
    // filter selects. An empty piece, as in "()" or after a trailing comma, counts as bad.
    for (const auto& e : partirNivelCero(texto.substr(1, texto.size() - 2))) {
        auto c = leerElementoGrupo(e, nivel);
        if (!c)
            return std::nullopt;
        g.hijos.push_back(std::move(*c));
    }
    if (g.hijos.empty())
        return std::nullopt;
    return g;
}

std::vector<std::string> partirPuntos(const std::string& s)
{
    // Returns at least one piece, so callers can take the first or the last without checking.
    // Consecutive dots give empty pieces.
    std::vector<std::string> r;
    std::string actual;
    for (char c : s) {
        if (c == '.') {
            r.push_back(actual);
            actual.clear();
        } else
            actual += c;
    }
    r.push_back(actual);
    return r;
}

// Tipos cuyo texto de PostgreSQL se traduce a JSON sin ayuda del servidor de base de datos.
bool tipoSencillo(const std::string& tipo)
{
    // Exact names keep "text[]" or "integer[]" out, so those go through to_json. Types written
    // with a length or precision, such as numeric(10,2), are recognised by prefix below.
    static const std::set<std::string> exactos = {"smallint",
                                                  "integer",
                                                  "bigint",
                                                  "real",
                                                  "double precision",
                                                  "boolean",
                                                  "text",
                                                  "uuid",
                                                  "date",
                                                  "json",
                                                  "jsonb",
                                                  "timestamp with time zone",
                                                  "timestamp without time zone"};
    if (exactos.count(tipo))
        return true;
    return tipo.rfind("numeric", 0) == 0 || tipo.rfind("character varying", 0) == 0 ||
           tipo.rfind("character(", 0) == 0 || tipo.rfind("timestamp(", 0) == 0;
}

// Appends the text as a quoted JSON string. Bytes from 0x80 up are copied untouched, so UTF-8
// stays as it came.
void escribirCadena(std::string& salida, const char* texto, std::size_t n)
{
    static const char* hex = "0123456789abcdef";
    salida += '"';
    // Los tramos sin nada que escapar se copian de una vez.
    std::size_t inicio = 0;
    for (std::size_t i = 0; i < n; ++i) {
        // Without the unsigned cast, UTF-8 bytes would be negative where char is signed and would
        // be taken for control characters.
        const auto c = static_cast<unsigned char>(texto[i]);
        if (c >= 0x20 && c != '"' && c != '\\')
            continue;
        salida.append(texto + inicio, i - inicio);
        inicio = i + 1;
        switch (c) {
        case '"':
            salida += "\\\"";
            break;
        case '\\':
            salida += "\\\\";
            break;
        case '\n':
            salida += "\\n";
            break;
        case '\r':
            salida += "\\r";
            break;
        case '\t':
            salida += "\\t";
            break;
        default: {
            const char escape[] = {'\\', 'u', '0', '0', hex[c >> 4], hex[c & 0xF]};
            salida.append(escape, sizeof escape);
        }
        }
    }
    salida.append(texto + inicio, n - inicio);
    salida += '"';
}

bool esNumeroJson(const char* t, std::size_t n)
{
    // This checks the characters, not the grammar of a number. Its use is to single out NaN and
    // Infinity, which JSON cannot hold as numbers and which are therefore written as strings.
    if (n == 0)
        return false;
    for (std::size_t i = 0; i < n; ++i) {
        const char c = t[i];
        if (!((c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E'))
            return false;
    }
    return true;
}

// Valor en texto de PostgreSQL → JSON, con la forma de la conversión propia de PostgreSQL.
void escribirValor(std::string& salida, unsigned tipo, const char* t, std::size_t n)
{
    // The cases are the fixed type identifiers of PostgreSQL's built-in types, as given by
    // PQftype.
    switch (tipo) {
    case 20:   // int8
    case 21:   // int2
    case 23:   // int4
    case 26:   // oid
    case 700:  // float4
    case 701:  // float8
    case 1700: // numeric
        if (esNumeroJson(t, n))
            salida.append(t, n);
        else
            escribirCadena(salida, t, n);
        return;
    case 16: // bool
        // PostgreSQL writes booleans as t and f.
        salida += (n && t[0] == 't') ? "true" : "false";
        return;
    case 114:  // json
    case 3802: // jsonb
        // The text is already JSON; quoting it would turn an object into a string.
        salida.append(t, n);
        return;
    case 1114:   // timestamp
    case 1184: { // timestamptz: "2025-01-01 10:00:00+00" → "2025-01-01T10:00:00+00:00"
        char v[64];
        // Three bytes stay free for the ":00" that may be added, so up to 61 characters are
        // handled here. Longer text is written unchanged.
        if (n + 3 > sizeof v) {
            escribirCadena(salida, t, n);
            return;
        }
        std::memcpy(v, t, n);
        std::size_t largo = n;
        // The space is replaced just where a four-digit year puts it. Values such as "infinity"
        // are too short and stay as they are.
        if (n > 10 && v[10] == ' ' && !std::memchr(v, ' ', 10))
            v[10] = 'T';
        if (tipo == 1184) {
            // In "2025-01-01 10:00:00+00" the length is 22 and the sign is at index 19, so signo
            // is 20 and 22 - 19 = 3: a sign and two digits, and ":00" is added. An offset like
            // +05:30 measures 6 and is left alone. Requiring more than 11 keeps the hyphens of the
            // date from being read as an offset.
            std::size_t signo = largo;
            while (signo > 0 && v[signo - 1] != '+' && v[signo - 1] != '-')
                --signo;
            // `signo` es la posición siguiente al último '+' o '-'.
            if (signo > 11 && largo - (signo - 1) == 3) {
                // `v` lleva su largo aparte: no necesita terminador.
                std::memcpy(v + largo, ":00", 3); // NOLINT(bugprone-not-null-terminated-result)
                largo += 3;
            }
        }
        escribirCadena(salida, v, largo);
        return;
    }
    default:
        escribirCadena(salida, t, n);
    }
}

// Keys that must not be read as column filters. leer lets order, limit and offset through to their
// own handling and skips the others.
const std::set<std::string> reservadas = {"select",      "order",   "limit", "offset",
                                          "on_conflict", "columns", "apikey"};

} // namespace ConsultaRestInterno

// State shared by the fragments of one statement, so that parameter numbers and table aliases do
// not clash between nested subqueries.
struct ConsultaRest::Generador
{
    // A reference to the caller's list: numbering goes on from what it already holds. With three
    // values present, the next is $4.
    Parametros& parametros;
    int alias = 0;

    std::string param(const std::string& valor, const std::string& tipo)
    {
        // The value is added first because $n counts from 1, so the new size is its number. The
        // value itself stays out of the SQL; the text gets a placeholder and a cast, such as
        // $1::integer.
        parametros.emplace_back(valor);
        std::string r(1, '$');
        r.append(std::to_string(parametros.size())).append("::").append(tipo);
        return r;
    }
    // Increments before use: the first alias is _t1, which leaves _t0 to the root table.
    std::string nuevoAlias() { return "_t" + std::to_string(++alias); }
};

ConsultaRest::ConsultaRest(const EsquemaCache& esquema, std::string tabla)
    : _esquema(esquema), _nombreTabla(std::move(tabla))
{}

// Queries a source other than a plain table: forma supplies the columns, fuente is the text for
// FROM, and keys named in argumentos are not taken as filters. forma is dereferenced here, so it
// cannot be null.
ConsultaRest::ConsultaRest(const EsquemaCache& esquema, const EsquemaCache::Tabla* forma, std::string fuente,
                           std::set<std::string> argumentos)
    : _esquema(esquema), _nombreTabla(forma->nombre), _forma(forma), _fuente(std::move(fuente)),
      _argumentos(std::move(argumentos))
{}

const EsquemaCache::Tabla* ConsultaRest::buscarTabla(const std::string& nombre) const
{
    // The given shape takes precedence over a cached table with the same name.
    if (_forma && nombre == _forma->nombre)
        return _forma;
    return _esquema.tabla(nombre);
}

std::string ConsultaRest::fuenteRaiz() const
{
    // fuente goes into the SQL exactly as received, so the code that builds it has to quote its
    // own names.
    return _fuente.empty() ? "public." + identificador(_raiz.tabla) : _fuente;
}

// Quotes a name for SQL, doubling the quotes inside it: a"b becomes "a""b". This is how aliases
// chosen by the client can be written into the statement.
std::string ConsultaRest::identificador(const std::string& nombre)
{
    std::string r = "\"";
    for (char c : nombre) {
        if (c == '"')
            r += '"';
        r += c;
    }
    return r + "\"";
}

// Reads in a fixed order: select builds the tree, resolver gives each node its table, and then
// filters and order are checked against those tables. Parameters may name embedded resources, so
// they cannot be handled before the tree exists. Returns the first error, or nothing on success.
std::optional<ErrorRest> ConsultaRest::leer(const PeticionHttp& peticion)
{
    using namespace ConsultaRestInterno;
    _tabla = buscarTabla(_nombreTabla);
    if (!_tabla)
        return ErrorRest{404, "PGRST205",
                         "Could not find the table 'public." + _nombreTabla + "' in the schema cache",
                         std::nullopt, std::nullopt};
    std::size_t bytes = 0;
    for (const auto& [clave, valor] : peticion.consulta) {
        // Un byte nulo cortaría el texto del SQL o de un parámetro al pasarlo a libpq.
        if (clave.find('\0') != std::string::npos || valor.find('\0') != std::string::npos)
            return errorSintaxis("query string", "unexpected NUL byte");
        bytes += clave.size() + valor.size();
    }
    if (bytes > bytesMaximos)
        return ErrorRest{400, "PGRST100", "\"query string too long\"",
                         "at most " + std::to_string(bytesMaximos) + " bytes", std::nullopt};
    // A missing select and an empty one both mean all the columns.
    const std::string select = peticion.tieneParametro("select") ? peticion.parametro("select") : "*";
    if (auto e = leerSelect(select.empty() ? "*" : select))
        return e;
    if (auto e = resolver(_raiz, _nombreTabla))
        return e;

    for (const auto& [clave, valor] : peticion.consulta) {
        if (reservadas.count(clave) && clave != "order" && clave != "limit" && clave != "offset")
            continue;
        if (_argumentos.count(clave))
            continue;
        if (clave.find("->") != std::string::npos)
            return errorSintaxis("filter (" + clave + ")", "JSON paths are not supported");
        // The last piece is the column or keyword and the ones before it are the path:
        // "pedidos.estado" filters estado in the embedded pedidos. A key without dots has an empty
        // path, which is the root.
        auto partes = partirPuntos(clave);
        const std::string ultima = partes.back();
        partes.pop_back();
        if (ultima == "or" || ultima == "and") {
            bool negada = false;
            // In "pedidos.not.or" the "not" belongs to the operator, so it is removed before the
            // rest is looked up as a path.
            if (!partes.empty() && partes.back() == "not") {
                negada = true;
                partes.pop_back();
            }
            Nodo* n = nodoPorRuta(partes);
            if (!n)
                return ErrorRest{400, "PGRST108",
                                 "'" + clave + "' is not an embedded resource in this request", std::nullopt,
                                 std::nullopt};
            auto g = leerGrupo(valor, ultima == "or", negada, 0);
            if (!g)
                return errorSintaxis("logic tree (" + valor + ")", "unexpected input");
            if (auto e = comprobarCondicion(*g, n->tabla))
                return e;
            n->filtros.push_back(std::move(*g));
            continue;
        }
        Nodo* n = nodoPorRuta(partes);
        if (!n)
            return ErrorRest{400, "PGRST108",
                             "'" + (partes.empty() ? clave : partes.front()) +
                                 "' is not an embedded resource in this request",
                             std::nullopt,
                             "Verify that '" + clave + "' is included in the 'select' query parameter."};
        if (ultima == "order") {
            if (auto e = leerOrden(*n, valor))
                return e;
            continue;
        }
        if (ultima == "limit" || ultima == "offset") {
            auto v = entero(valor);
            if (!v)
                return errorSintaxis(ultima + " (" + valor + ")", "expected a non-negative integer");
            (ultima == "limit" ? n->limite : n->desplazamiento) = v;
            continue;
        }
        auto c = leerOperacion(valor, false);
        if (!c)
            return errorSintaxis("filter (" + valor + ")", "unexpected input");
        c->columna = ultima;
        // Unknown columns are refused here because condicionSql uses the column found in the
        // schema without checking for null.
        if (auto e = comprobarCondicion(*c, n->tabla))
            return e;
        // Filters accumulate on the node, and dondeSql joins them with AND.
        n->filtros.push_back(std::move(*c));
    }
    return std::nullopt;
}

// `order=t1,t2…`, cada término `col[.asc|.desc][.nullsfirst|.nullslast]` o `rel(col)…` sobre un
// embebido hacia uno.
std::optional<ErrorRest> ConsultaRest::leerOrden(Nodo& n, const std::string& valor) const
{
    using namespace ConsultaRestInterno;
    // A term such as "nombre.desc.nullslast" is a column followed by modifiers. If modifiers
    // contradict each other, the later one wins.
    for (const auto& termino : partirNivelCero(valor)) {
        if (termino.find("->") != std::string::npos)
            return errorSintaxis("order (" + valor + ")", "JSON paths are not supported");
        auto trozos = partirPuntos(termino);
        TerminoOrden t;
        t.columna = sinComillas(trozos[0]);
        for (std::size_t i = 1; i < trozos.size(); ++i) {
            if (trozos[i] == "asc")
                t.descendente = false;
            else if (trozos[i] == "desc")
                t.descendente = true;
            else if (trozos[i] == "nullsfirst")
                t.nulosPrimero = true;
            else if (trozos[i] == "nullslast")
                t.nulosPrimero = false;
            else
                return errorSintaxis("order (" + valor + ")", "unexpected \"" + trozos[i] + "\"");
        }
        std::string tablaColumna = n.tabla;
        // For "cliente(nombre)" the parenthesis is at 7 of 15 characters, so the relation is
        // "cliente" and the column is the 15 - 7 - 2 = 6 characters after it, "nombre".
        if (const auto abre = t.columna.find('('); abre != std::string::npos) {
            if (t.columna.back() != ')' || abre == 0)
                return errorSintaxis("order (" + valor + ")", "unexpected \"(\"");
            const std::string relacion = t.columna.substr(0, abre);
            t.columna = sinComillas(t.columna.substr(abre + 1, t.columna.size() - abre - 2));
            // Keeps the position of the child instead of a pointer, and ordenSql uses it to find
            // the child again. Both the alias and the resource name are accepted.
            for (std::size_t h = 0; h < n.hijos.size(); ++h)
                if (n.hijos[h].alias == relacion || n.hijos[h].nombre == relacion)
                    t.embebido = h;
            if (!t.embebido)
                return ErrorRest{
                    400, "PGRST108", "'" + relacion + "' is not an embedded resource in this request",
                    std::nullopt,
                    "Verify that '" + relacion + "' is included in the 'select' query parameter."};
            const Nodo& hijo = n.hijos[*t.embebido];
            // Sorting needs one value per parent row, which a to-many relation does not give. A
            // count node has no columns to sort by.
            if (!hijo.relacion.haciaUno || hijo.cuenta)
                return ErrorRest{400, "PGRST118", "A related order on '" + relacion + "' is not possible",
                                 "'" + n.tabla + "' and '" + relacion +
                                     "' do not form a many-to-one or one-to-one relationship",
                                 std::nullopt};
            tablaColumna = hijo.tabla;
        }
        const auto* tabla = buscarTabla(tablaColumna);
        if (t.columna.empty() || !tabla || !tabla->columna(t.columna))
            return ErrorRest{400, "42703", "column " + tablaColumna + "." + t.columna + " does not exist",
                             std::nullopt, std::nullopt};
        n.orden.push_back(t);
    }
    return std::nullopt;
}

// Gramática de `select`: elemento (',' elemento)*, con elemento = [alias ':'] nombre ('!' pista)*
// ['(' lista ')'].
std::optional<ErrorRest> ConsultaRest::leerSelect(const std::string& textoOriginal)
{
    using namespace ConsultaRestInterno;
    // pos refers to this cleaned text, not to the original, and error messages quote the cleaned
    // text too.
    const std::string texto = sinBlancos(textoOriginal);
    std::size_t pos = 0;
    // Set just before giving up on something like "importe.sum()", so that error() can answer that
    // aggregates are not allowed instead of reporting plain bad syntax.
    bool agregado = false;
    auto error = [&texto, &agregado]() {
        if (agregado)
            return ErrorRest{400, "PGRST123", "Use of aggregate functions is not allowed", std::nullopt,
                             std::nullopt};
        return errorSintaxis("columns (" + texto + ")", "unexpected input");
    };

    // Reads from pos up to one of , ( ) : ! and leaves pos on it. Between quotes those characters
    // belong to the name. If a separator comes first the result is empty, and the callers treat
    // that as an error when a name is required.
    auto leerNombre = [&texto, &pos]() -> std::string {
        std::string r;
        if (pos < texto.size() && texto[pos] == '"') {
            ++pos;
            while (pos < texto.size() && texto[pos] != '"') {
                if (texto[pos] == '\\' && pos + 1 < texto.size())
                    ++pos;
                r += texto[pos++];
            }
            if (pos < texto.size())
                ++pos;
            return r;
        }
        while (pos < texto.size() && std::string(",():!").find(texto[pos]) == std::string::npos)
            r += texto[pos++];
        return r;
    };

    // Reads one comma-separated list into nodo and calls itself for what is in parentheses. For
    // "id,cli:clientes!inner(nombre)" the node gets column id and a child clientes with alias cli,
    // marked inner and holding column nombre. It stops at the first character that does not
    // continue the list, so the caller has to check that this is its closing parenthesis or the
    // end. False means a syntax error, and the half-filled tree is not to be used.
    std::function<bool(Nodo&, int)> leerLista = [&](Nodo& nodo, int nivel) -> bool {
        if (nivel > anidamientoMaximo)
            return false;
        while (true) {
            std::string alias;
            std::string nombre = leerNombre();
            // What was read turns out to be the alias once a colon follows; the real name comes
            // after it.
            if (pos < texto.size() && texto[pos] == ':') {
                ++pos;
                alias = nombre;
                nombre = leerNombre();
            }
            // Rutas JSON, casts y spreads no se admiten: error de sintaxis, nunca otra forma.
            if (nombre.empty() || nombre.find("->") != std::string::npos || nombre.rfind("...", 0) == 0)
                return false;
            // A second colon means a cast, as in "a:b::text". In "id::text" the name after the
            // first colon is already empty, so the check above rejects it.
            if (pos < texto.size() && texto[pos] == ':')
                return false;
            if (pos < texto.size() && texto[pos] == '(' && nombre.find('.') != std::string::npos) {
                agregado = true;
                return false;
            }
            if (pos < texto.size() && (texto[pos] == '!' || texto[pos] == '(')) {
                Nodo hijo;
                hijo.nombre = nombre;
                while (pos < texto.size() && texto[pos] == '!') {
                    ++pos;
                    const auto pista = leerNombre();
                    // "inner" makes the parent depend on having a matching child. "left" is the
                    // default and changes nothing. Other words are hints for choosing between
                    // several foreign keys, and with more than one hint the last one stays.
                    if (pista == "inner")
                        hijo.interna = true;
                    else if (pista == "left")
                        ;
                    else if (!pista.empty())
                        hijo.pista = pista;
                    else
                        return false;
                }
                if (pos >= texto.size() || texto[pos] != '(')
                    return false;
                ++pos;
                if (pos < texto.size() && texto[pos] == ')') {
                    // Empty parentheses, as in "clientes()", ask for all the columns of the
                    // embedded table.
                    hijo.todo = true;
                } else if (!leerLista(hijo, nivel + 1))
                    return false;
                if (pos >= texto.size() || texto[pos] != ')')
                    return false;
                ++pos;
                // The alias is the key in the resulting JSON and one of the two names by which
                // filters can reach the node.
                hijo.alias = alias.empty() ? nombre : alias;
                nodo.hijos.push_back(std::move(hijo));
            } else if (nombre == "*") {
                nodo.todo = true;
            } else {
                // First the name in the output, then the real column.
                nodo.columnas.emplace_back(alias.empty() ? nombre : alias, nombre);
            }
            if (pos < texto.size() && texto[pos] == ',') {
                ++pos;
                continue;
            }
            return true;
        }
    };
    // Starts from an empty root so that nothing from an earlier read is left in the tree.
    _raiz = Nodo{};
    _raiz.nombre = _nombreTabla;
    // The list may end before the text does: in "id)" it stops at position 2 of 3, and the
    // leftover parenthesis is an error.
    if (!leerLista(_raiz, 0) || pos != texto.size())
        return error();
    return std::nullopt;
}

// Assigns the table to the node, checks its columns, and does the same for its children with the
// table found through each relationship. Filters are not checked here, since leer adds them
// afterwards.
std::optional<ErrorRest> ConsultaRest::resolver(Nodo& nodo, const std::string& tabla)
{
    nodo.tabla = tabla;
    const auto* t = buscarTabla(tabla);
    for (const auto& [alias, columna] : nodo.columnas) {
        if (!t->columna(columna))
            return ErrorRest{400, "42703", "column " + tabla + "." + columna + " does not exist",
                             std::nullopt, std::nullopt};
    }
    for (auto& hijo : nodo.hijos) {
        std::string destino;
        // The pista, if given, narrows the search. No match is an error, and so are several:
        // choosing one silently could return rows from the wrong relationship.
        auto rels = _esquema.relaciones(tabla, hijo.nombre, hijo.pista, &destino);
        if (rels.empty())
            return ErrorRest{400, "PGRST200",
                             "Could not find a relationship between '" + tabla + "' and '" + hijo.nombre +
                                 "' in the schema cache",
                             "Searched for a foreign key relationship between '" + tabla + "' and '" +
                                 hijo.nombre + "' in the schema 'public', but no matches were found.",
                             std::nullopt};
        if (rels.size() > 1)
            return ErrorRest{300, "PGRST201",
                             "Could not embed because more than one relationship was found for '" + tabla +
                                 "' and '" + hijo.nombre + "'",
                             std::nullopt, "Try changing '" + hijo.nombre + "' to one of the foreign keys"};
        hijo.relacion = rels.front();
        // rel(count): número de filas relacionadas.
        if (hijo.columnas.size() == 1 && hijo.columnas[0].second == "count" && hijo.hijos.empty() &&
            !hijo.todo && !buscarTabla(destino)->columna("count")) {
            // A real column named count on the target table takes precedence over this reading.
            // The column list is emptied and the loop moves on, because resolver would reject
            // count as a column that does not exist.
            hijo.cuenta = true;
            hijo.columnas.clear();
            hijo.tabla = destino;
            continue;
        }
        if (auto e = resolver(hijo, destino))
            return e;
    }
    return std::nullopt;
}

namespace ConsultaRestInterno {

// True if the node or something below it has a filter, at whatever depth.
bool conFiltros(const ConsultaRest::Nodo& n)
{
    return !n.filtros.empty() ||
           std::any_of(n.hijos.begin(), n.hijos.end(), [](const auto& h) { return conFiltros(h); });
}

// Filtros que el WHERE de una escritura no puede llevar: los de recursos embebidos que no son !inner
// (solo esos entran, como EXISTS).
bool filtrosFueraDelDonde(const ConsultaRest::Nodo& n)
{
    // An inner child's own filters do reach the WHERE, so the search goes on below it. Below a
    // child that is not inner, a single filter is enough to refuse, even on an inner grandchild,
    // because dondeSql does not enter that branch.
    return std::any_of(n.hijos.begin(), n.hijos.end(),
                       [](const auto& h) { return h.interna ? filtrosFueraDelDonde(h) : conFiltros(h); });
}

} // namespace ConsultaRestInterno

// To be called after leer and before sqlDondeEscritura, which leaves those filters out without any
// warning.
std::optional<ErrorRest> ConsultaRest::comprobarEscritura() const
{
    // Sin esto, el UPDATE o el DELETE perdería ese filtro y podría alcanzar todas las filas.
    if (ConsultaRestInterno::filtrosFueraDelDonde(_raiz))
        return ErrorRest{400, "PGRST100", "\"filters on embedded resources are not allowed in a write\"",
                         "Filter the table itself, or embed the resource with !inner.", std::nullopt};
    return std::nullopt;
}

// Follows aliases or resource names down from the root. An empty path is the root and an unknown
// step gives null. If two siblings answer to the same name, the last one is taken.
ConsultaRest::Nodo* ConsultaRest::nodoPorRuta(const std::vector<std::string>& ruta)
{
    Nodo* n = &_raiz;
    for (const auto& paso : ruta) {
        Nodo* siguiente = nullptr;
        for (auto& h : n->hijos)
            if (h.alias == paso || h.nombre == paso)
                siguiente = &h;
        if (!siguiente)
            return nullptr;
        n = siguiente;
    }
    return n;
}

// Goes down through the groups and checks the column of each leaf, stopping at the first unknown
// one. The whole group applies to a single table.
std::optional<ErrorRest> ConsultaRest::comprobarCondicion(const Condicion& c, const std::string& tabla) const
{
    if (c.tipo != Condicion::Tipo::Hoja) {
        for (const auto& h : c.hijos)
            if (auto e = comprobarCondicion(h, tabla))
                return e;
        return std::nullopt;
    }
    if (!buscarTabla(tabla)->columna(c.columna))
        return ErrorRest{400, "42703", "column " + tabla + "." + c.columna + " does not exist", std::nullopt,
                         std::nullopt};
    return std::nullopt;
}

// Writes a condition as SQL and adds its values to the parameters on the way. For a column edad of
// type integer, "gte.18" becomes _t0."edad" >= $1::integer with "18" as the first parameter.
std::string ConsultaRest::condicionSql(const Condicion& c, const std::string& tabla, const std::string& alias,
                                       Generador& g) const
{
    using namespace ConsultaRestInterno;
    std::string expr;
    if (c.tipo != Condicion::Tipo::Hoja) {
        const std::string union_ = c.tipo == Condicion::Tipo::O ? " OR " : " AND ";
        for (std::size_t i = 0; i < c.hijos.size(); ++i) {
            if (i)
                expr += union_;
            expr += condicionSql(c.hijos[i], tabla, alias, g);
        }
        // The parentheses keep OR from mixing with the AND of neighbouring conditions and make a
        // NOT in front cover the whole group.
        expr = "(" + expr + ")";
    } else {
        const auto* col = buscarTabla(tabla)->columna(c.columna);
        const std::string ref = alias + "." + identificador(col->nombre);
        const std::string& op = c.operador;
        if (op == "eq" || op == "neq" || op == "gt" || op == "gte" || op == "lt" || op == "lte") {
            static const std::map<std::string, std::string> sql = {
                {"eq", "="}, {"neq", "<>"}, {"gt", ">"}, {"gte", ">="}, {"lt", "<"}, {"lte", "<="}};
            // The cast to the column's own type makes the comparison use that type's rules, so
            // numbers are not compared as text.
            expr = ref + " " + sql.at(op) + " " + g.param(c.valor, col->tipo);
        } else if (op == "like" || op == "ilike") {
            // An asterisk works as the wildcard, so "ju*" finds "juan"; a % in the value keeps its
            // meaning too. The column is cast to text so that patterns also work on other types.
            std::string patron = c.valor;
            std::replace(patron.begin(), patron.end(), '*', '%');
            expr = ref + "::text " + (op == "like" ? "LIKE " : "ILIKE ") + g.param(patron, "text");
        } else if (op == "is") {
            static const std::map<std::string, std::string> sql = {
                {"null", "IS NULL"}, {"true", "IS TRUE"}, {"false", "IS FALSE"}, {"unknown", "IS UNKNOWN"}};
            expr = ref + " " + sql.at(c.valor);
        } else if (op == "in") {
            // The list travels as a single array parameter, however many elements it has: 1 and 2
            // on an integer column give = ANY($1::integer[]) with the value {"1","2"}.
            expr = ref + " = ANY(" + g.param(literalArray(c.lista), col->tipo + "[]") + ")";
        } else {
            static const std::map<std::string, std::string> sql = {{"cs", "@>"}, {"cd", "<@"}, {"ov", "&&"}};
            expr = ref + " " + sql.at(op) + " " + g.param(c.valor, col->tipo);
        }
    }
    // In SQL, NOT binds less tightly than the comparison, so it negates the whole expression. Rows
    // where the comparison gives null are still left out.
    return c.negada ? "NOT " + expr : expr;
}

// Writes the join between a child and its parent, one equality per column of the key, so composite
// keys work.
std::string ConsultaRest::unionSql(const Nodo& hijo, const std::string& aliasPadre,
                                   const std::string& aliasHijo) const
{
    const auto* clave = hijo.relacion.clave;
    std::string r;
    for (std::size_t i = 0; i < clave->columnas.size(); ++i) {
        if (i)
            r += " AND ";
        // If the parent holds the key, a pedido with cliente_id gives _t1."id" = _t0."cliente_id".
        // If the child holds it, the roles are swapped: _t1."cliente_id" = _t0."id".
        if (hijo.relacion.origenTieneClave)
            r += aliasHijo + "." + identificador(clave->columnasDestino[i]) + " = " + aliasPadre + "." +
                 identificador(clave->columnas[i]);
        else
            r += aliasHijo + "." + identificador(clave->columnas[i]) + " = " + aliasPadre + "." +
                 identificador(clave->columnasDestino[i]);
    }
    return r;
}

// Joins the node's own filters with one EXISTS per inner child. The result comes without the word
// WHERE and is empty if there is nothing to filter, so callers check that before adding WHERE or
// AND.
std::string ConsultaRest::dondeSql(const Nodo& n, const std::string& alias, Generador& g) const
{
    std::vector<std::string> partes;
    for (const auto& c : n.filtros)
        partes.push_back(condicionSql(c, n.tabla, alias, g));
    for (const auto& h : n.hijos) {
        if (!h.interna)
            continue;
        // This subquery is separate from the one embebidoSql writes for the same child, so it
        // needs an alias of its own.
        const auto aliasHijo = g.nuevoAlias();
        std::string sub = "EXISTS (SELECT 1 FROM public." + identificador(h.tabla) + " AS " + aliasHijo +
                          " WHERE " + unionSql(h, alias, aliasHijo);
        // The child's filters and its inner children go inside the EXISTS: a parent passes when
        // one related row meets all of them together.
        const auto dentro = dondeSql(h, aliasHijo, g);
        if (!dentro.empty())
            sub += " AND " + dentro;
        partes.push_back(sub + ")");
    }
    std::string r;
    for (std::size_t i = 0; i < partes.size(); ++i)
        r += (i ? " AND " : "") + partes[i];
    return r;
}

// Writes the order terms without ORDER BY, or an empty text if there are none.
std::string ConsultaRest::ordenSql(const Nodo& n, const std::string& alias) const
{
    std::string r;
    for (std::size_t i = 0; i < n.orden.size(); ++i) {
        const auto& t = n.orden[i];
        std::string expr = alias + "." + identificador(t.columna);
        // Sorting by a related column uses a scalar subquery per term, with aliases _o0, _o1 and
        // so on. LIMIT 1 guarantees that it yields a single value; with no related row the value
        // is null.
        if (t.embebido) {
            const Nodo& hijo = n.hijos[*t.embebido];
            const std::string aliasOrden = "_o" + std::to_string(i);
            expr = "(SELECT " + aliasOrden + "." + identificador(t.columna) + " FROM public." +
                   identificador(hijo.tabla) + " AS " + aliasOrden + " WHERE " +
                   unionSql(hijo, alias, aliasOrden) + " LIMIT 1)";
        }
        r += (i ? ", " : "") + expr + (t.descendente ? " DESC" : " ASC");
        // If the client does not say, PostgreSQL decides: nulls last in ascending order and first
        // in descending order.
        if (t.nulosPrimero)
            r += *t.nulosPrimero ? " NULLS FIRST" : " NULLS LAST";
    }
    return r;
}

// The numbers can be written straight into the SQL because entero has already turned them into
// integers.
std::string ConsultaRest::limiteSql(const Nodo& n)
{
    std::string r;
    if (n.limite)
        r += " LIMIT " + std::to_string(*n.limite);
    if (n.desplazamiento)
        r += " OFFSET " + std::to_string(*n.desplazamiento);
    return r;
}

// Writes the subquery that gives an embedded resource as one JSON value: a count in a list, an
// object or null, or a list that may be empty.
std::string ConsultaRest::embebidoSql(const Nodo& hijo, const std::string& aliasPadre, Generador& g) const
{
    const auto aliasHijo = g.nuevoAlias();
    const std::string desde = " FROM public." + identificador(hijo.tabla) + " AS " + aliasHijo + " WHERE " +
                              unionSql(hijo, aliasPadre, aliasHijo);
    // The result looks like [{"count": 3}], a list with one object. Filters on the child reduce
    // the count; its order and limits play no part.
    if (hijo.cuenta) {
        const auto dentro = dondeSql(hijo, aliasHijo, g);
        return "json_build_array(json_build_object('count', (SELECT count(*)" + desde +
               (dentro.empty() ? "" : " AND " + dentro) + ")))";
    }
    std::string interior = "SELECT " + columnasSql(hijo, aliasHijo, g) + desde;
    const auto dentro = dondeSql(hijo, aliasHijo, g);
    if (!dentro.empty())
        interior += " AND " + dentro;
    const auto orden = ordenSql(hijo, aliasHijo);
    if (!orden.empty())
        interior += " ORDER BY " + orden;
    // Takes the number from the alias: _t3 gives _e3, so nested levels keep different names.
    const std::string e = "_e" + aliasHijo.substr(2);
    // Without a related row the subquery gives null. LIMIT 1 is needed because PostgreSQL raises
    // an error if a scalar subquery returns two rows.
    if (hijo.relacion.haciaUno)
        return "(SELECT row_to_json(" + e + ") FROM (" + interior + " LIMIT 1) " + e + ")";
    // json_agg over no rows is null, and coalesce turns that into an empty list. Order and limit
    // sit in the inner query so that they act before the rows are gathered.
    return "coalesce((SELECT json_agg(" + e + ") FROM (" + interior + limiteSql(hijo) + ") " + e +
           "), '[]'::json)";
}

// Writes the output list of a node: its own columns and then its embedded resources. enTexto is
// for rows that jsonDeFilas will translate, and embedded resources do not need it because they are
// already JSON.
std::string ConsultaRest::columnasSql(const Nodo& n, const std::string& alias, Generador& g,
                                      bool enTexto) const
{
    using namespace ConsultaRestInterno;
    std::vector<std::string> partes;
    const auto* tabla = buscarTabla(n.tabla);
    // En texto, los tipos sin forma sencilla (arrays, compuestos, intervalos…) pasan por to_json.
    auto columna = [&](const std::string& nombre, const std::string& col) {
        const auto* c = tabla->columna(col);
        const std::string ref = alias + "." + identificador(col);
        const bool directa = !enTexto || !c || tipoSencillo(c->tipo);
        return (directa ? ref : "to_json(" + ref + ")") + " AS " + identificador(nombre);
    };
    // Naming only embedded resources leaves out the node's own columns: "clientes(nombre)" returns
    // just clientes.
    if (n.todo || (n.columnas.empty() && n.hijos.empty())) {
        // An asterisk would not let some columns go through to_json, so here they are written out
        // one by one.
        if (enTexto)
            for (const auto& c : tabla->columnas)
                partes.push_back(columna(c.nombre, c.nombre));
        else
            partes.push_back(alias + ".*");
    }
    for (const auto& [nombre, col] : n.columnas)
        partes.push_back(columna(nombre, col));
    for (const auto& h : n.hijos)
        partes.push_back(embebidoSql(h, alias, g) + " AS " + identificador(h.alias));
    std::string r;
    for (std::size_t i = 0; i < partes.size(); ++i)
        r += (i ? ", " : "") + partes[i];
    return r;
}

// Makes PostgreSQL build the whole answer: one row with the JSON text and the number of rows. With
// objeto the first element is taken, and with no rows that text is null.
std::string ConsultaRest::sqlLectura(Parametros& parametros, bool objeto) const
{
    Generador g{parametros};
    const std::string alias = "_t0";
    std::string interior =
        "SELECT " + columnasSql(_raiz, alias, g) + " FROM " + fuenteRaiz() + " AS " + alias;
    const auto donde = dondeSql(_raiz, alias, g);
    if (!donde.empty())
        interior += " WHERE " + donde;
    const auto orden = ordenSql(_raiz, alias);
    if (!orden.empty())
        interior += " ORDER BY " + orden;
    // The limit is inside the subquery, so both the JSON and the count refer to the page, not to
    // all matching rows. sqlCuenta gives the full total.
    interior += limiteSql(_raiz);
    return std::string("SELECT ") +
           (objeto ? "(json_agg(_r) -> 0)::text" : "coalesce(json_agg(_r), '[]')::text") +
           ", count(*) FROM (" + interior + ") _r";
}

// The counterpart of sqlLectura that returns the rows themselves for jsonDeFilas to turn into
// JSON. Both have to agree on the column types, which is why the column list is asked for in text
// mode.
std::string ConsultaRest::sqlLecturaFilas(Parametros& parametros) const
{
    Generador g{parametros};
    const std::string alias = "_t0";
    std::string sql =
        "SELECT " + columnasSql(_raiz, alias, g, true) + " FROM " + fuenteRaiz() + " AS " + alias;
    const auto donde = dondeSql(_raiz, alias, g);
    if (!donde.empty())
        sql += " WHERE " + donde;
    const auto orden = ordenSql(_raiz, alias);
    if (!orden.empty())
        sql += " ORDER BY " + orden;
    return sql + limiteSql(_raiz);
}

// Builds from the rows of sqlLecturaFilas the JSON that sqlLectura would get from the database: a
// list, or with objeto the first row, or null if there is none.
std::string ConsultaRest::jsonDeFilas(const ResultadoPg& r, bool objeto)
{
    using namespace ConsultaRestInterno;
    const int filas = r.filas();
    const int columnas = r.columnas();
    std::vector<std::string> claves;
    std::vector<unsigned> tipos;
    for (int c = 0; c < columnas; ++c) {
        std::string clave;
        // The keys are escaped once here and reused for each row.
        escribirCadena(clave, r.nombreColumna(c), std::strlen(r.nombreColumna(c)));
        claves.push_back(clave + ":");
        tipos.push_back(r.tipo(c));
    }
    // Reserva de una vez: los textos, las claves y la puntuación (los escapes y las zonas horarias
    // pueden añadir algo más).
    std::size_t tamano = 2;
    // Two braces per row, plus five characters per column: a comma and either the word null or a
    // pair of quotes. If the estimate falls short the string simply grows.
    std::size_t porFila = 2;
    for (const auto& clave : claves)
        porFila += clave.size() + 5;
    for (int f = 0; f < filas; ++f)
        for (int c = 0; c < columnas; ++c)
            tamano += static_cast<std::size_t>(r.longitud(f, c));
    tamano += static_cast<std::size_t>(filas) * porFila;
    std::string salida;
    salida.reserve(tamano + tamano / 16);
    if (!objeto)
        salida += '[';
    for (int f = 0; f < (objeto ? std::min(filas, 1) : filas); ++f) {
        if (f)
            salida += ',';
        salida += '{';
        for (int c = 0; c < columnas; ++c) {
            if (c)
                salida += ',';
            salida += claves[c];
            // Un valor con texto nunca es NULL: solo los vacíos se miran.
            const auto longitud = static_cast<std::size_t>(r.longitud(f, c));
            if (longitud == 0 && r.nulo(f, c)) {
                salida += "null";
                continue;
            }
            escribirValor(salida, tipos[c], r.crudo(f, c), longitud);
        }
        salida += '}';
    }
    if (!objeto)
        salida += ']';
    else if (filas == 0)
        salida = "null";
    return salida;
}

// Counts the rows that pass the filters, including the EXISTS of inner children, and ignores
// limit, offset and order.
std::string ConsultaRest::sqlCuenta(Parametros& parametros) const
{
    Generador g{parametros};
    std::string sql = "SELECT count(*) FROM " + fuenteRaiz() + " AS _t0";
    const auto donde = dondeSql(_raiz, "_t0", g);
    if (!donde.empty())
        sql += " WHERE " + donde;
    return sql;
}

// Returns the filters for the WHERE of an UPDATE or DELETE, whose target table must carry the
// alias _t0. An empty text means no filter at all, so the statement would reach the whole table.
std::string ConsultaRest::sqlDondeEscritura(Parametros& parametros) const
{
    Generador g{parametros};
    g.alias = 100; // los alias de la representación empiezan en _t1
    return dondeSql(_raiz, "_t0", g);
}

// Wraps a write so that the same statement returns the changed rows with the requested select. dml
// needs a RETURNING with the columns that select and the relationships use. Filters, order and
// limits are not applied again, since a changed row may no longer meet them.
std::string ConsultaRest::sqlRepresentacion(const std::string& dml, Parametros& parametros, bool objeto) const
{
    // parametros already holds the values of dml, and the new ones are numbered after them.
    Generador g{parametros};
    g.alias = 200;
    const std::string alias = "_w0";
    // The root is read from _w, the rows as the write left them. PostgreSQL reads the embedded
    // tables from the snapshot taken before the write, so changes this statement makes to those
    // tables do not show.
    std::string interior = "SELECT " + columnasSql(_raiz, alias, g) + " FROM _w AS " + alias;
    return "WITH _w AS (" + dml + ") SELECT " +
           (objeto ? std::string("(json_agg(_r) -> 0)::text")
                   : std::string("coalesce(json_agg(_r), '[]')::text")) +
           ", count(*) FROM (" + interior + ") _r";
}
