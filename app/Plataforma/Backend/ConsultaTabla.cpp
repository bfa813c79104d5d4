/*
 * Builds table requests for the REST API by chaining calls, then turns them into a PeticionBackend
 * and sends it through ClienteBackend. Chained calls just change members: query pairs,
 * preferences, method, body and row mode. Nothing is sent until ejecutar, which takes a snapshot
 * through peticion and hands it to a static coroutine. Filters add a new query pair, while
 * settings such as select, limit or offset replace the previous value of the same key. Headers
 * that depend on several members are worked out in peticion, so the order of most chained calls
 * does not matter.
 */
#include "ConsultaTabla.h"

#include "ClienteBackend.h"

#include <set>

using namespace Qt::StringLiterals;

namespace ConsultaTablaInterno {

// Quita los blancos fuera de comillas dobles.
QString sinBlancos(const QString& s)
{
    QString r;
    bool comillas = false;
    for (QChar c : s) {
        // The quote itself is kept and flips the state before the blank test, so a quoted name
        // keeps its inner spaces: `id, "a b"` becomes `id,"a b"`.
        if (c == u'"')
            comillas = !comillas;
        if (!comillas && c.isSpace())
            continue;
        r += c;
    }
    return r;
}

// Elemento de in.(…): entre comillas si lleva , ( ) " o blancos.
QString elementoLista(const QString& v)
{
    // An empty element starts out as needing quotes; it comes out as "" instead of leaving nothing
    // between two commas.
    bool comillas = v.isEmpty();
    for (QChar c : v)
        comillas = comillas || c == u',' || c == u'(' || c == u')' || c == u'"' || c == u'\\' || c.isSpace();
    if (!comillas)
        return v;
    QString r = u"\""_s;
    for (QChar c : v) {
        // Quotes and backslashes get a backslash in front, or they would end or alter the quoted
        // element: `a"b` becomes `"a\"b"`.
        if (c == u'"' || c == u'\\')
            r += u'\\';
        r += c;
    }
    return r + u"\""_s;
}

} // namespace ConsultaTablaInterno

ValorFiltro::ValorFiltro(const nlohmann::ordered_json& v)
{
    // A JSON string is taken without its quotes, since dump() would add them and they would become
    // part of the value compared. Other types use their JSON text, so 5 gives 5 and null gives
    // null.
    _texto = v.is_string() ? QString::fromStdString(v.get<std::string>()) : QString::fromStdString(v.dump());
}

ConsultaTabla::ConsultaTabla(ClienteBackend* cliente, QString tabla)
    : _cliente(cliente), _tabla(std::move(tabla))
{}

// Sets a parameter that may appear once: an existing key has its value replaced in place,
// otherwise the pair goes at the end. Calling limite twice therefore leaves the second limit.
void ConsultaTabla::ponerParametro(const QString& clave, const QString& valor)
{
    for (auto& [c, v] : _consulta) {
        if (c == clave) {
            v = valor;
            return;
        }
    }
    _consulta.emplace_back(clave, valor);
}

ConsultaTabla& ConsultaTabla::select(const QString& columnas)
{
    ponerParametro(u"select"_s, ConsultaTablaInterno::sinBlancos(columnas));
    return *this;
}

ConsultaTabla& ConsultaTabla::filtro(const QString& columna, const QString& operador,
                                     const ValorFiltro& valor)
{
    // Appends without looking for the column, so two filters on one column are both sent: gte 5
    // and lt 10 on `n` give `n=gte.5&n=lt.10`.
    _consulta.emplace_back(columna, operador + u'.' + valor.texto());
    return *this;
}

ConsultaTabla& ConsultaTabla::es(const QString& columna, std::optional<bool> valor)
{
    // An empty optional means null, which differs from an optional holding false.
    return filtro(columna, u"is"_s, !valor ? u"null"_s : (*valor ? u"true"_s : u"false"_s));
}

ConsultaTabla& ConsultaTabla::en(const QString& columna, const std::vector<ValorFiltro>& valores)
{
    // Values are quoted one by one before joining, so a comma inside a value is not read as a
    // separator: `a,b` and `c` give `in.("a,b",c)`. An empty vector sends `in.()`.
    QStringList elementos;
    for (const auto& v : valores)
        elementos << ConsultaTablaInterno::elementoLista(v.texto());
    return filtro(columna, u"in"_s, QString(u"("_s + elementos.join(u',') + u")"_s));
}

ConsultaTabla& ConsultaTabla::contiene(const QString& columna, const QStringList& elementos)
{
    QStringList e;
    for (const auto& v : elementos)
        e << ConsultaTablaInterno::elementoLista(v);
    // The elements form an array literal, so `a` and `b c` give `cs.{a,"b c"}`. The overload that
    // takes one string does no quoting.
    return filtro(columna, u"cs"_s, QString(u"{"_s + e.join(u',') + u"}"_s));
}

ConsultaTabla& ConsultaTabla::no(const QString& columna, const QString& operador, const ValorFiltro& valor)
{
    // The negation travels inside the operator: `no("id", "eq", 5)` gives `id=not.eq.5`.
    return filtro(columna, QString(u"not."_s + operador), valor);
}

ConsultaTabla& ConsultaTabla::o(const QString& condiciones, const QString& relacion)
{
    // Added as a new pair, so several groups can live in one query. The conditions go in as
    // written, with no quoting or blank removal.
    _consulta.emplace_back(relacion.isEmpty() ? u"or"_s : relacion + u".or"_s, u"("_s + condiciones + u")"_s);
    return *this;
}

ConsultaTabla& ConsultaTabla::ordenar(const QString& columna, bool ascendente,
                                      std::optional<bool> nulosPrimero, const QString& relacion)
{
    const QString clave = relacion.isEmpty() ? u"order"_s : relacion + u".order"_s;
    QString termino = columna + (ascendente ? u".asc"_s : u".desc"_s);
    if (nulosPrimero)
        termino += *nulosPrimero ? u".nullsfirst"_s : u".nullslast"_s;
    // Sort terms share one parameter, so a second call extends it and ranks after the first:
    // `order=a.asc,b.desc.nullslast`. Each relation has its own key and its own list.
    for (auto& [c, v] : _consulta) {
        if (c == clave) {
            v += u',' + termino;
            return *this;
        }
    }
    _consulta.emplace_back(clave, termino);
    return *this;
}

ConsultaTabla& ConsultaTabla::limite(qint64 n, const QString& relacion)
{
    ponerParametro(relacion.isEmpty() ? u"limit"_s : relacion + u".limit"_s, QString::number(n));
    return *this;
}

ConsultaTabla& ConsultaTabla::rango(qint64 desde, qint64 hasta, const QString& relacion)
{
    ponerParametro(relacion.isEmpty() ? u"offset"_s : relacion + u".offset"_s, QString::number(desde));
    // Both ends count, hence the + 1: rows 10 to 19 give offset=10 and limit=10. This replaces a
    // limit set earlier for the same relation.
    return limite(hasta - desde + 1, relacion);
}

ConsultaTabla& ConsultaTabla::unico()
{
    _modo = Modo::Unico;
    return *this;
}

ConsultaTabla& ConsultaTabla::quizaUnico()
{
    _modo = Modo::QuizaUnico;
    return *this;
}

ConsultaTabla& ConsultaTabla::contar(bool soloCabecera)
{
    // The preference is added once even if contar is called again; the last soloCabecera wins.
    if (!_preferencias.contains(u"count=exact"_s))
        _preferencias << u"count=exact"_s;
    _soloCabecera = soloCabecera;
    return *this;
}

void ConsultaTabla::escribir(const QByteArray& metodo, const nlohmann::ordered_json& cuerpo)
{
    _metodo = metodo;
    // A null value leaves the body as it was.
    if (!cuerpo.is_null())
        _cuerpo = QByteArray::fromStdString(cuerpo.dump());
    // Para un array se mandan las columnas (unión de claves): las que falten van a null.
    if (cuerpo.is_array()) {
        std::vector<std::string> columnas;
        // The set detects repeats while the vector keeps the order of first appearance:
        // `[{"a":1},{"b":2,"a":3}]` gives `"a","b"`. Elements that are not objects add no columns.
        std::set<std::string> vistas;
        for (const auto& fila : cuerpo) {
            if (!fila.is_object())
                continue;
            for (const auto& [clave, valor] : fila.items())
                if (vistas.insert(clave).second)
                    columnas.push_back(clave);
        }
        QStringList lista;
        for (const auto& c : columnas)
            lista << u"\""_s + QString::fromStdString(c) + u"\""_s;
        if (!lista.isEmpty())
            ponerParametro(u"columns"_s, lista.join(u','));
    }
}

ConsultaTabla& ConsultaTabla::insertar(const nlohmann::ordered_json& filas)
{
    escribir("POST", filas);
    return *this;
}

ConsultaTabla& ConsultaTabla::upsert(const nlohmann::ordered_json& filas, const QString& enConflicto,
                                     bool ignorarDuplicados)
{
    escribir("POST", filas);
    _preferencias << (ignorarDuplicados ? u"resolution=ignore-duplicates"_s
                                        : u"resolution=merge-duplicates"_s);
    if (!enConflicto.isEmpty())
        ponerParametro(u"on_conflict"_s, ConsultaTablaInterno::sinBlancos(enConflicto));
    return *this;
}

ConsultaTabla& ConsultaTabla::insertarTexto(QByteArray cuerpo)
{
    _metodo = "POST";
    // The text is not parsed, so no columns parameter is derived from it as escribir does for
    // arrays.
    _cuerpo = std::move(cuerpo);
    return *this;
}

ConsultaTabla& ConsultaTabla::upsertTexto(QByteArray cuerpo, const QString& enConflicto)
{
    _metodo = "POST";
    _cuerpo = std::move(cuerpo);
    _preferencias << u"resolution=merge-duplicates"_s;
    if (!enConflicto.isEmpty())
        ponerParametro(u"on_conflict"_s, ConsultaTablaInterno::sinBlancos(enConflicto));
    return *this;
}

ConsultaTabla& ConsultaTabla::actualizar(const nlohmann::ordered_json& cambios)
{
    escribir("PATCH", cambios);
    return *this;
}

ConsultaTabla& ConsultaTabla::borrar()
{
    _metodo = "DELETE";
    return *this;
}

ConsultaTabla& ConsultaTabla::devolver(const QString& columnas)
{
    // Shares the select parameter with reads, so a later select changes the returned columns.
    // Without this call a write asks for return=minimal.
    _devolver = true;
    return select(columnas);
}

ConsultaTabla& ConsultaTabla::conTiempoLimite(int ms)
{
    _tiempoLimiteMs = ms;
    return *this;
}

PeticionBackend ConsultaTabla::peticion() const
{
    PeticionBackend p;
    const bool escritura = _metodo != "GET";
    // HEAD applies to reads; a write keeps its own method even if contar asked for headers alone.
    p.metodo = (!escritura && _soloCabecera) ? QByteArray("HEAD") : _metodo;
    p.ruta = u"/rest/v1/"_s + _tabla;
    p.consulta = _consulta;
    p.cuerpo = _cuerpo;
    p.tiempoLimiteMs = _tiempoLimiteMs;
    QStringList preferencias = _preferencias;
    // Works on a copy because this method is const and can be called repeatedly without piling up
    // return= entries.
    if (escritura)
        preferencias.prepend(_devolver ? u"return=representation"_s : u"return=minimal"_s);
    if (!preferencias.isEmpty())
        p.ponerCabecera("Prefer", preferencias.join(u',').toUtf8());
    if (!_cuerpo.isEmpty())
        p.ponerCabecera("Content-Type", "application/json");
    // A quizaUnico read asks for an array, so that zero rows arrive as an empty list and not as an
    // error. Writes in that mode ask for a single object, and ejecutar tells interpretar which of
    // the two cases it has.
    const bool objeto = _modo == Modo::Unico || (_modo == Modo::QuizaUnico && escritura);
    p.ponerCabecera("Accept", objeto ? "application/vnd.pgrst.object+json" : "application/json");
    return p;
}

QCoro::Task<ResultadoBackend<RespuestaBackend>> ConsultaTabla::ejecutar() const
{
    // Se copia todo antes de la primera espera: la consulta puede ser un temporal.
    const bool escritura = _metodo != "GET";
    return ejecutarCon(_cliente, peticion(), _modo == Modo::QuizaUnico && !escritura,
                       _modo == Modo::QuizaUnico && escritura);
}

// Static and with its arguments by value, so they live in the coroutine frame and no `this` is
// needed after the caller's query is gone.
QCoro::Task<ResultadoBackend<RespuestaBackend>> ConsultaTabla::ejecutarCon(QPointer<ClienteBackend> cliente,
                                                                           PeticionBackend peticion,
                                                                           bool quizaUnico,
                                                                           bool quizaUnicoEscritura)
{
    // The QPointer is null if the client was destroyed before this point. After the wait the
    // client is not touched, as interpretar is static.
    if (!cliente)
        co_return ErrorBackend::deRed(u"cliente destruido"_s);
    auto r = co_await cliente->enviar(std::move(peticion));
    co_return ClienteBackend::interpretar(r, quizaUnico, quizaUnicoEscritura);
}
