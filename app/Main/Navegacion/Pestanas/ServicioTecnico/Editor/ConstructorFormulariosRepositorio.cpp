/*
 * Reads and writes the builder's forms, their recipients and their PDF logos through a
 * ClienteBackend, in coroutines that hand errors back as values. Table and function calls share
 * one path: check the client, keep a QPointer to the repository, wait, check that it still lives,
 * then look at the error and the shape of the JSON. The change time that formulariosActivos
 * returns goes back into guardar, which uses it as a condition of the update and turns to
 * conflicto when no row matches. Recipient writes ask for the rows they touched and let unaFila
 * judge them. Logo calls hold only the client, since they need nothing else from the repository.
 */
#include "ConstructorFormulariosRepositorio.h"

#include "FormularioPublicado.h"

#include "Plataforma/Backend/ClienteBackend.h"
#include "Plataforma/Backend/ConsultaTabla.h"
#include "Plataforma/Backend/CuboAlmacenamiento.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;
using json = nlohmann::ordered_json;

namespace ConstructorFormulariosInterno {

// Covers both a client that is gone before the call and a repository destroyed during the wait. It
// is a free function that reads no member, so a coroutine can still use it once its object no
// longer exists.
ErrorBackend cerrado()
{
    return ErrorBackend::deRed(u"El repositorio del constructor se cerró"_s);
}

// For replies that succeeded as requests but carry JSON of the wrong shape, hence state 200 beside
// an error code. Callers receive it through the same path as a backend error.
ErrorBackend respuestaNoValida(const QString& mensaje)
{
    ErrorBackend e;
    e.codigo = u"respuesta_no_valida"_s;
    e.mensaje = mensaje;
    e.estado = 200;
    return e;
}

// A missing key, a null and a value that is not a string all give an empty QString, so callers
// cannot tell them apart from an empty text.
QString texto(const json& fila, const char* clave)
{
    const auto* v = LecturaFormulario::valorDe(fila, clave);
    return v && v->is_string() ? QString::fromStdString(v->get<std::string>()) : QString();
}

// La hora de la tabla ("…T17:53:27.123456+00:00") con sus milisegundos.
QDateTime hora(QString t)
{
    // Matches a fraction of four or more digits and keeps the first three: ".123456" becomes
    // ".123", while ".123" has no extra digit and stays as it is. The offset after it is
    // untouched.
    static const QRegularExpression fraccion(u"(\\.\\d{3})\\d+"_s);
    // Text that does not parse, the empty one included, gives an invalid QDateTime rather than an
    // error.
    return QDateTime::fromString(t.replace(fraccion, u"\\1"_s), Qt::ISODateWithMs);
}

} // namespace ConstructorFormulariosInterno

ConstructorFormulariosRepositorio::ConstructorFormulariosRepositorio(ClienteBackend* cliente, QObject* padre)
    : QObject(padre), _cliente(cliente)
{}

QCoro::Task<ResultadoBackend<QList<FormularioCargado>>>
ConstructorFormulariosRepositorio::formulariosActivos()
{
    using namespace ConstructorFormulariosInterno;
    if (!_cliente)
        co_return cerrado();
    // The repository can be destroyed while the coroutine is suspended. This pointer lives in the
    // coroutine frame, not in the object, so it can still be read on resuming and is null by then.
    QPointer<ConstructorFormulariosRepositorio> vivo(this);
    // The two flags of ordenar are ascending order and whether rows without a value go first; here
    // ascending, with those rows last.
    const auto r = co_await _cliente->desde(u"formularios_builder"_s)
                       .select()
                       .eq(u"activo"_s, true)
                       .ordenar(u"orden"_s, true, false)
                       .ejecutar();
    if (!vivo)
        co_return cerrado();
    if (!r.ok())
        co_return r.error();
    // Looping over a JSON null runs zero times, so without this check such a reply would pass for
    // an empty table.
    if (!r->datos.is_array())
        co_return respuestaNoValida(u"La lista de formularios no es una lista"_s);
    QList<FormularioCargado> lista;
    for (const auto& fila : r->datos) {
        auto f = SistemaDeEnviosFormato::_formularioFromRow(fila);
        // One unreadable row fails the whole load; the forms already gathered are dropped instead
        // of returning a partial list.
        if (!f)
            co_return respuestaNoValida(u"Una fila de formulario no es un objeto"_s);
        // The time stays as the raw text because guardar compares it for equality. Passing it
        // through hora would cut ".123456" to ".123", and the later update would match no row.
        lista << FormularioCargado{std::move(*f), texto(fila, "actualizado_en")};
    }
    co_return lista;
}

// There is no filter on activo, so an id held by an inactive row is listed as taken too.
QCoro::Task<ResultadoBackend<QStringList>> ConstructorFormulariosRepositorio::idsEnTabla()
{
    using namespace ConstructorFormulariosInterno;
    if (!_cliente)
        co_return cerrado();
    QPointer<ConstructorFormulariosRepositorio> vivo(this);
    const auto r = co_await _cliente->desde(u"formularios_builder"_s).select(u"id"_s).ejecutar();
    if (!vivo)
        co_return cerrado();
    if (!r.ok())
        co_return r.error();
    if (!r->datos.is_array())
        co_return respuestaNoValida(u"La lista de ids no es una lista"_s);
    QStringList ids;
    // A row whose id is not text still adds an empty string, so the list has as many entries as
    // the reply has rows.
    for (const auto& fila : r->datos)
        ids << texto(fila, "id");
    co_return ids;
}

QCoro::Task<ResultadoBackend<QList<FilaDestinatario>>>
ConstructorFormulariosRepositorio::destinatarios(QString formulario)
{
    using namespace ConstructorFormulariosInterno;
    if (!_cliente)
        co_return cerrado();
    QPointer<ConstructorFormulariosRepositorio> vivo(this);
    // Both flags are false here: descending order, with rows lacking an email last.
    const auto r = co_await _cliente->desde(u"formulario_destinatarios"_s)
                       .select(u"email,activo"_s)
                       .eq(u"formulario_id"_s, formulario)
                       .ordenar(u"email"_s, false, false)
                       .ejecutar();
    if (!vivo)
        co_return cerrado();
    if (!r.ok())
        co_return r.error();
    if (!r->datos.is_array())
        co_return respuestaNoValida(u"La lista de destinatarios no es una lista"_s);
    QList<FilaDestinatario> filas;
    for (const auto& fila : r->datos) {
        FilaDestinatario d;
        d.email = texto(fila, "email");
        const auto* activo = LecturaFormulario::valorDe(fila, "activo");
        // Only an explicit true counts as active; a missing, null or non-boolean value reads as
        // inactive.
        d.activo = activo && activo->is_boolean() && activo->get<bool>();
        filas << d;
    }
    co_return filas;
}

// Gathers what can be known about the row that blocked a save, first its state and then its
// author. It reports no error of its own: whatever fails, it returns the fields filled so far, and
// an empty result still means a conflict to guardar.
QCoro::Task<ConflictoGuardado> ConstructorFormulariosRepositorio::conflicto(QString formulario)
{
    using namespace ConstructorFormulariosInterno;
    ConflictoGuardado c;
    if (!_cliente)
        co_return c;
    QPointer<ConstructorFormulariosRepositorio> vivo(this);
    const auto r = co_await _cliente->desde(u"formularios_builder"_s)
                       .select(u"activo,actualizado_en,actualizado_por"_s)
                       .eq(u"id"_s, formulario)
                       .quizaUnico()
                       .ejecutar();
    if (!vivo || !r.ok() || !r->datos.is_object())
        co_return c;
    const json fila = r->datos;
    c.cuando = hora(texto(fila, "actualizado_en"));
    const auto* activo = LecturaFormulario::valorDe(fila, "activo");
    // The opposite default to the one in destinatarios: only an explicit false marks the row
    // inactive, so an unknown value does not claim that the form was deleted.
    c.filaInactiva = activo && activo->is_boolean() && !activo->get<bool>();
    // Without an author id the time and the inactive mark are still returned, and quien stays
    // empty.
    const QString por = texto(fila, "actualizado_por");
    if (por.isEmpty())
        co_return c;
    const auto u = co_await _cliente->desde(u"usuarios"_s)
                       .select(u"nombre,email"_s)
                       .eq(u"id"_s, por)
                       .quizaUnico()
                       .ejecutar();
    if (!vivo || !u.ok() || !u->datos.is_object())
        co_return c;
    const QString nombre = texto(u->datos, "nombre").trimmed();
    const QString email = texto(u->datos, "email").trimmed();
    // With name N and email E this gives "N (E)"; with only one of them, that one alone; with
    // neither, an empty text.
    c.quien = nombre.isEmpty() ? email : email.isEmpty() ? nombre : nombre + u" ("_s + email + u")"_s;
    co_return c;
}

QCoro::Task<ResultadoGuardado>
ConstructorFormulariosRepositorio::guardar(FormularioBuilderData formulario,
                                           std::optional<QString> actualizadoEn)
{
    using namespace ConstructorFormulariosInterno;
    ResultadoGuardado resultado;
    if (!_cliente) {
        resultado.error = cerrado();
        co_return resultado;
    }
    QPointer<ConstructorFormulariosRepositorio> vivo(this);
    json fila = json::object();
    // The id is sent only when inserting. An update finds its row by id in the filter and leaves
    // that column alone.
    if (!actualizadoEn)
        fila["id"] = formulario.id.toStdString();
    fila["nombre"] = formulario.nombre.toStdString();
    fila["generar_pdf_al_enviar"] = formulario.generarPdfAlEnviar;
    fila["flujo_colaborativo"] = formulario.flujoColaborativo;
    // The whole form travels as JSON in estructura, while the fields above are also written to
    // columns of their own.
    fila["estructura"] = SistemaDeEnviosFormato::_toJson(formulario);
    // Written on updates too, so saving over a matching inactive row makes it active again.
    fila["activo"] = true;
    // Sin el operador ternario alrededor de las esperas (GCC 12 compila mal esa forma en una corrutina).
    std::optional<ResultadoBackend<RespuestaBackend>> respuesta;
    if (actualizadoEn) {
        // The time condition travels with the write, which leaves no gap between checking and
        // changing. If the form was loaded at T1 and another save moved the row to T2, the filter
        // finds nothing and the reply has zero rows.
        respuesta = co_await _cliente->desde(u"formularios_builder"_s)
                        .actualizar(fila)
                        .eq(u"id"_s, formulario.id)
                        .eq(u"actualizado_en"_s, *actualizadoEn)
                        .devolver(u"actualizado_en"_s)
                        .ejecutar();
    } else {
        respuesta = co_await _cliente->desde(u"formularios_builder"_s)
                        .insertar(fila)
                        .devolver(u"actualizado_en"_s)
                        .ejecutar();
    }
    // Both branches above assign respuesta, so it holds a value here.
    const auto& r = *respuesta;
    if (!vivo) {
        resultado.error = cerrado();
        co_return resultado;
    }
    // 23505 is PostgreSQL's unique violation. It is set apart from other errors so that a taken id
    // is reported as a conflict, not as a backend failure.
    const bool idOcupado = !r.ok() && r.error().codigo == u"23505"_s;
    if (!r.ok() && !idOcupado) {
        resultado.error = r.error();
        co_return resultado;
    }
    // Success needs the one written row back. An update that matched nothing is also ok() but
    // brings an empty array, so ok() alone would report a save that never happened.
    if (r.ok() && r->datos.is_array() && r->datos.size() == 1) {
        // This new time is what the caller must pass on the next save; repeating the old one would
        // end in a conflict.
        resultado.actualizadoEn = texto(r->datos[0], "actualizado_en");
        co_return resultado;
    }
    // Ninguna fila cambió (otro guardado llegó antes, o la fila ya no está) o el id ya era de otra fila.
    resultado.conflicto = co_await conflicto(formulario.id);
    co_return resultado;
}

QCoro::Task<ResultadoBackend<Nada>> ConstructorFormulariosRepositorio::eliminar(QString formulario)
{
    using namespace ConstructorFormulariosInterno;
    if (!_cliente)
        co_return cerrado();
    QPointer<ConstructorFormulariosRepositorio> vivo(this);
    // La función `borrar_formulario`: inactiva la fila y borra sus destinatarios en una transacción.
    json parametros = {{"p_id", formulario.toStdString()}};
    // Only the error of the reply matters here; whatever data the function returns is ignored.
    const auto r = co_await _cliente->rpc(u"borrar_formulario"_s, std::move(parametros));
    if (!vivo)
        co_return cerrado();
    if (!r.ok())
        co_return r.error();
    co_return Nada{};
}

QCoro::Task<ResultadoBackend<Nada>> ConstructorFormulariosRepositorio::ordenar(QStringList ids)
{
    using namespace ConstructorFormulariosInterno;
    if (!_cliente)
        co_return cerrado();
    QPointer<ConstructorFormulariosRepositorio> vivo(this);
    // Starting from an array rather than a default json value makes an empty list travel as [] and
    // not as null.
    json lista = json::array();
    for (const auto& id : ids)
        lista.push_back(id.toStdString());
    // The outer braces hold a pair that starts with a string, so nlohmann builds an object with
    // the key p_ids, not a nested array.
    json parametros = {{"p_ids", std::move(lista)}};
    const auto r = co_await _cliente->rpc(u"ordenar_formularios"_s, std::move(parametros));
    if (!vivo)
        co_return cerrado();
    if (!r.ok())
        co_return r.error();
    co_return Nada{};
}

namespace ConstructorFormulariosInterno {

// Una escritura de destinatarios que tiene que tocar exactamente una fila (la regla de fila de quien no es
// administrador deja la escritura sin filas, sin error).
ResultadoBackend<Nada> unaFila(const ResultadoBackend<RespuestaBackend>& r)
{
    // A real backend error passes through unchanged, keeping its own code and state.
    if (!r.ok())
        return r.error();
    if (!r->datos.is_array() || r->datos.size() != 1) {
        // Builds the error that a refused permission would give: 42501 is PostgreSQL's
        // insufficient privilege, paired with HTTP 403. Callers can then treat a write silently
        // filtered out and one openly refused in the same way.
        ErrorBackend e;
        e.codigo = u"42501"_s;
        e.mensaje = u"La escritura no cambió ninguna fila"_s;
        e.estado = 403;
        return e;
    }
    return Nada{};
}

} // namespace ConstructorFormulariosInterno

QCoro::Task<ResultadoBackend<Nada>> ConstructorFormulariosRepositorio::agregarDestinatario(QString formulario,
                                                                                           QString email)
{
    using namespace ConstructorFormulariosInterno;
    if (!_cliente)
        co_return cerrado();
    QPointer<ConstructorFormulariosRepositorio> vivo(this);
    const json fila = {
        {"formulario_id", formulario.toStdString()}, {"email", email.toStdString()}, {"activo", true}};
    // The devolver call matters even though the email is already known: the rows it brings back
    // are what unaFila counts.
    const auto r = co_await _cliente->desde(u"formulario_destinatarios"_s)
                       .insertar(fila)
                       .devolver(u"email"_s)
                       .ejecutar();
    if (!vivo)
        co_return cerrado();
    co_return unaFila(r);
}

// The row is found by anterior and receives nuevo. Both columns are written each time, so a caller
// changing just the address must also pass the current activo. The match uses the address exactly
// as given, which is why destinatarios hands it over untrimmed.
QCoro::Task<ResultadoBackend<Nada>> ConstructorFormulariosRepositorio::cambiarDestinatario(QString formulario,
                                                                                           QString anterior,
                                                                                           QString nuevo,
                                                                                           bool activo)
{
    using namespace ConstructorFormulariosInterno;
    if (!_cliente)
        co_return cerrado();
    QPointer<ConstructorFormulariosRepositorio> vivo(this);
    const json cambios = {{"email", nuevo.toStdString()}, {"activo", activo}};
    const auto r = co_await _cliente->desde(u"formulario_destinatarios"_s)
                       .actualizar(cambios)
                       .eq(u"formulario_id"_s, formulario)
                       .eq(u"email"_s, anterior)
                       .devolver(u"email"_s)
                       .ejecutar();
    if (!vivo)
        co_return cerrado();
    co_return unaFila(r);
}

QCoro::Task<ResultadoBackend<Nada>>
ConstructorFormulariosRepositorio::cambiarActivo(QString formulario, QString email, bool activo)
{
    using namespace ConstructorFormulariosInterno;
    if (!_cliente)
        co_return cerrado();
    QPointer<ConstructorFormulariosRepositorio> vivo(this);
    // Only the flag is sent, so the address stays as stored.
    const json cambios = {{"activo", activo}};
    const auto r = co_await _cliente->desde(u"formulario_destinatarios"_s)
                       .actualizar(cambios)
                       .eq(u"formulario_id"_s, formulario)
                       .eq(u"email"_s, email)
                       .devolver(u"email"_s)
                       .ejecutar();
    if (!vivo)
        co_return cerrado();
    co_return unaFila(r);
}

QCoro::Task<ResultadoBackend<Nada>> ConstructorFormulariosRepositorio::borrarDestinatario(QString formulario,
                                                                                          QString email)
{
    using namespace ConstructorFormulariosInterno;
    if (!_cliente)
        co_return cerrado();
    QPointer<ConstructorFormulariosRepositorio> vivo(this);
    // Deleting a recipient that is already gone returns zero rows, and unaFila turns that into an
    // error, not a success.
    const auto r = co_await _cliente->desde(u"formulario_destinatarios"_s)
                       .borrar()
                       .eq(u"formulario_id"_s, formulario)
                       .eq(u"email"_s, email)
                       .devolver(u"email"_s)
                       .ejecutar();
    if (!vivo)
        co_return cerrado();
    co_return unaFila(r);
}

QCoro::Task<ResultadoBackend<Nada>>
ConstructorFormulariosRepositorio::subirLogo(QString ruta, QByteArray bytes, QString tipoContenido)
{
    // After this copy no member is read, so there is no liveness check on the repository: if it is
    // destroyed during the upload, the caller still gets the real result.
    QPointer<ClienteBackend> cliente = _cliente;
    if (!cliente)
        co_return ErrorBackend::deRed(QStringLiteral("cliente destruido"));
    CuboAlmacenamiento::OpcionesSubida opciones;
    opciones.tipoContenido = tipoContenido;
    // 3600 seconds is one hour.
    opciones.cacheSegundos = 3600;
    opciones.sobrescribir = true;
    const CuboAlmacenamiento cubo = cliente->cubo(QStringLiteral("formulario_adjuntos"));
    const auto r = co_await cubo.subir(ruta, bytes, opciones);
    if (!r.ok())
        co_return r.error();
    co_return Nada{};
}

QCoro::Task<ResultadoBackend<QByteArray>> ConstructorFormulariosRepositorio::descargarLogo(QString ruta)
{
    QPointer<ClienteBackend> cliente = _cliente;
    if (!cliente)
        co_return ErrorBackend::deRed(QStringLiteral("cliente destruido"));
    const CuboAlmacenamiento cubo = cliente->cubo(QStringLiteral("formulario_adjuntos"));
    // The bucket's result is returned as it comes, bytes or error.
    co_return co_await cubo.descargar(ruta);
}

QCoro::Task<ResultadoBackend<Nada>> ConstructorFormulariosRepositorio::borrarLogo(QString ruta)
{
    QPointer<ClienteBackend> cliente = _cliente;
    if (!cliente)
        co_return ErrorBackend::deRed(QStringLiteral("cliente destruido"));
    const CuboAlmacenamiento cubo = cliente->cubo(QStringLiteral("formulario_adjuntos"));
    const QStringList rutas{ruta};
    // Success means only that the bucket reported no error; unlike the recipient writes, nothing
    // counts what was removed.
    const auto r = co_await cubo.borrar(rutas);
    if (!r.ok())
        co_return r.error();
    co_return Nada{};
}
