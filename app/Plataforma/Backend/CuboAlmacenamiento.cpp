/*
 * Runs the operations of one storage bucket: upload, download, signing, listing, deleting, moving
 * and copying objects. Each request method builds a PeticionBackend, sends it through
 * ClienteBackend, which adds the credentials, and turns the reply into a value or an ErrorBackend.
 * Replies expected as JSON go through jsonDe, which leaves failed statuses to
 * CuboAlmacenamiento::error. The methods are coroutines that copy the client pointer and bucket
 * name before their first wait, and they check the client again afterwards if they still need it.
 */
#include "CuboAlmacenamiento.h"

#include "ClienteBackend.h"
#include "LecturaJson.h"

using namespace Qt::StringLiterals;

namespace CuboAlmacenamientoInterno {

// Ruta codificada por segmento, con "/" intacta.
QString rutaCodificada(const QString& ruta)
{
    // Takes a path that is not yet encoded: `a b/ñ` becomes `a%20b/%C3%B1`, while an existing %
    // would be encoded again as %25.
    return QString::fromUtf8(ruta.toUtf8().toPercentEncoding("/"));
}

// Prepares a POST; a caller that needs another method changes it on the result, as borrar does.
PeticionBackend peticionJson(const QString& ruta, const nlohmann::ordered_json& cuerpo)
{
    PeticionBackend p;
    p.metodo = "POST";
    p.ruta = ruta;
    p.ponerCabecera("Content-Type", "application/json");
    p.cuerpo = QByteArray::fromStdString(cuerpo.dump());
    return p;
}

// Sorts a reply into three outcomes: no HTTP status (0) is a network error, a status outside
// 200-299 is a service error, and a 2xx must hold readable JSON. A 2xx with an unreadable body is
// also an error, and keeps its status.
ResultadoBackend<nlohmann::ordered_json> jsonDe(const RespuestaHttpBackend& r)
{
    if (r.estado == 0)
        return ErrorBackend::deRed(r.errorRed);
    if (r.estado < 200 || r.estado >= 300)
        return CuboAlmacenamiento::error(r);
    auto j = LecturaJson::leerEntrada(r.cuerpo.constData(), static_cast<std::size_t>(r.cuerpo.size()));
    if (j.is_discarded()) {
        ErrorBackend e;
        e.estado = r.estado;
        e.mensaje = u"Respuesta no válida del almacenamiento"_s;
        return e;
    }
    return j;
}

} // namespace CuboAlmacenamientoInterno

CuboAlmacenamiento::CuboAlmacenamiento(ClienteBackend* cliente, QString cubo)
    : _cliente(cliente), _cubo(std::move(cubo))
{}

// Starts from the generic reading of the status and body, then lets fields of the JSON body
// override it one by one. A body that is not a JSON object leaves the generic error as it is.
ErrorBackend CuboAlmacenamiento::error(const RespuestaHttpBackend& r)
{
    // Needed here as well as in jsonDe, because descargar calls this method directly with replies
    // that may have no status.
    if (r.estado == 0)
        return ErrorBackend::deRed(r.errorRed);
    auto e = ErrorBackend::desdeRespuesta(r.estado, r.cuerpo);
    const auto j = LecturaJson::leerEntrada(r.cuerpo.constData(), static_cast<std::size_t>(r.cuerpo.size()));
    if (!j.is_discarded() && j.is_object()) {
        // The status inside the body wins over the HTTP one: HTTP 400 with `"statusCode":"404"`
        // gives estado 404. It may come as text or as a number; text that is not an integer leaves
        // ok false and the HTTP status stands.
        if (j.contains("statusCode")) {
            const auto& s = j["statusCode"];
            bool ok = false;
            const int estado = s.is_string() ? QString::fromStdString(s.get<std::string>()).toInt(&ok)
                                             : (s.is_number() ? (ok = true, s.get<int>()) : 0);
            if (ok)
                e.estado = estado;
        }
        if (j.contains("error") && j["error"].is_string())
            e.codigo = QString::fromStdString(j["error"].get<std::string>());
        if (j.contains("message") && j["message"].is_string())
            e.mensaje = QString::fromStdString(j["message"].get<std::string>());
    }
    return e;
}

QCoro::Task<ResultadoBackend<ObjetoSubido>> CuboAlmacenamiento::subir(QString ruta, QByteArray datos,
                                                                      OpcionesSubida opciones) const
{
    using namespace CuboAlmacenamientoInterno;
    // The coroutine frame holds the parameters but just a pointer to this object, which may be a
    // temporary that dies at the first wait. Copying the client and the bucket name now means
    // `this` is not used after resuming. QPointer also notices if the client is destroyed.
    QPointer<ClienteBackend> cliente = _cliente;
    const QString cubo = _cubo;
    if (!cliente)
        co_return ErrorBackend::deRed(u"cliente destruido"_s);
    PeticionBackend p;
    p.metodo = "POST";
    p.ruta = u"/storage/v1/object/"_s + cubo + u'/' + ruta;
    p.ponerCabecera("Content-Type", opciones.tipoContenido.toUtf8());
    p.ponerCabecera("cache-control", "max-age=" + QByteArray::number(opciones.cacheSegundos));
    p.ponerCabecera("x-upsert", opciones.sobrescribir ? "true" : "false");
    // Moved rather than copied, so datos must not be used below this point.
    p.cuerpo = std::move(datos);
    auto r = co_await cliente->enviar(std::move(p));
    auto j = jsonDe(r);
    if (!j)
        co_return j.error();
    ObjetoSubido o;
    o.ruta = ruta;
    const auto& v = j.valor();
    // The identifier is accepted under either spelling. Each field is checked with contains before
    // it is read, because indexing a const JSON object with a missing key is undefined behaviour.
    const char* claveId = v.contains("Id") ? "Id" : "id";
    o.id = v.contains(claveId) && v[claveId].is_string()
               ? QString::fromStdString(v[claveId].get<std::string>())
               : QString();
    // ruta is relative to the bucket, while rutaCompleta starts with it. If the reply has no Key
    // it is built here: bucket `c` and path `a/b.png` give `c/a/b.png`.
    o.rutaCompleta = v.contains("Key") && v["Key"].is_string()
                         ? QString::fromStdString(v["Key"].get<std::string>())
                         : cubo + u'/' + ruta;
    co_return o;
}

// Same request and same result as subir, but the body is read from the device while it is being
// sent. origen is a plain pointer that is not owned here, so the caller must keep it alive and
// open until the task ends.
QCoro::Task<ResultadoBackend<ObjetoSubido>>
CuboAlmacenamiento::subirDesde(QString ruta, QIODevice* origen, OpcionesSubida opciones,
                               ClienteBackend::OpcionesTransferencia transferencia) const
{
    using namespace CuboAlmacenamientoInterno;
    QPointer<ClienteBackend> cliente = _cliente;
    const QString cubo = _cubo;
    if (!cliente)
        co_return ErrorBackend::deRed(u"cliente destruido"_s);
    PeticionBackend p;
    p.metodo = "POST";
    p.ruta = u"/storage/v1/object/"_s + cubo + u'/' + ruta;
    p.ponerCabecera("Content-Type", opciones.tipoContenido.toUtf8());
    p.ponerCabecera("cache-control", "max-age=" + QByteArray::number(opciones.cacheSegundos));
    p.ponerCabecera("x-upsert", opciones.sobrescribir ? "true" : "false");
    // p.cuerpo stays empty; the client takes the content from origen and can start it again from
    // the beginning after refreshing the session.
    auto r = co_await cliente->enviarDesde(std::move(p), origen, std::move(transferencia));
    auto j = jsonDe(r);
    if (!j)
        co_return j.error();
    ObjetoSubido o;
    o.ruta = ruta;
    const auto& v = j.valor();
    const char* claveId = v.contains("Id") ? "Id" : "id";
    o.id = v.contains(claveId) && v[claveId].is_string()
               ? QString::fromStdString(v[claveId].get<std::string>())
               : QString();
    o.rutaCompleta = v.contains("Key") && v["Key"].is_string()
                         ? QString::fromStdString(v["Key"].get<std::string>())
                         : cubo + u'/' + ruta;
    co_return o;
}

QCoro::Task<ResultadoBackend<QByteArray>> CuboAlmacenamiento::descargar(QString ruta) const
{
    QPointer<ClienteBackend> cliente = _cliente;
    const QString cubo = _cubo;
    if (!cliente)
        co_return ErrorBackend::deRed(u"cliente destruido"_s);
    PeticionBackend p;
    p.ruta = u"/storage/v1/object/authenticated/"_s + cubo + u'/' + ruta;
    auto r = co_await cliente->enviar(std::move(p));
    // The content is arbitrary bytes, so jsonDe is not used and the status is checked here. A
    // reply with status 0 also enters this branch, and error turns it into a network error.
    if (r.estado < 200 || r.estado >= 300)
        co_return error(r);
    co_return r.cuerpo;
}

// Composes the address locally, without a request, so it does not tell whether the object exists.
// With the client destroyed, the result has no base URL and starts at /storage.
QString CuboAlmacenamiento::urlPublica(const QString& ruta) const
{
    return (_cliente ? _cliente->url() : QString()) + u"/storage/v1/object/public/"_s + _cubo + u'/' + ruta;
}

QCoro::Task<ResultadoBackend<QString>>
CuboAlmacenamiento::crearUrlFirmada(QString ruta, qint64 expiraEnS, std::optional<QString> descarga) const
{
    using namespace CuboAlmacenamientoInterno;
    QPointer<ClienteBackend> cliente = _cliente;
    const QString cubo = _cubo;
    if (!cliente)
        co_return ErrorBackend::deRed(u"cliente destruido"_s);
    nlohmann::ordered_json cuerpo = nlohmann::ordered_json::object();
    cuerpo["expiresIn"] = expiraEnS;
    auto p = peticionJson(u"/storage/v1/object/sign/"_s + cubo + u'/' + ruta, cuerpo);
    auto r = co_await cliente->enviar(std::move(p));
    auto j = jsonDe(r);
    if (!j)
        co_return j.error();
    // The client is checked again because it may have been destroyed during the wait and its url()
    // is needed below. That case and a reply without a text signedURL give the same error.
    if (!cliente || !j.valor().contains("signedURL") || !j.valor()["signedURL"].is_string()) {
        ErrorBackend e;
        e.estado = r.estado;
        e.mensaje = u"El almacenamiento no devolvió la URL firmada"_s;
        co_return e;
    }
    // El servicio da la ruta sin codificar ("/object/sign/<cubo>/<nombre>?token=…"): se codifica aquí,
    // por segmentos, y el token (ya seguro en una URL) va tal cual.
    const QString firmada = QString::fromStdString(j.valor()["signedURL"].get<std::string>());
    // With no `?` the index is -1, for which left returns the whole string, and no query is added.
    // Otherwise `/object/sign/c/a b.png?token=T` ends as
    // `/storage/v1/object/sign/c/a%20b.png?token=T` after the base URL.
    const auto interrogacion = firmada.indexOf(u'?');
    QString url = cliente->url() + u"/storage/v1"_s + rutaCodificada(firmada.left(interrogacion)) +
                  (interrogacion < 0 ? QString() : firmada.mid(interrogacion));
    // Joined with & because the token already opened the query. The name is encoded so that its
    // own symbols do not split the query: `a&b.pdf` travels as `a%26b.pdf`.
    if (descarga)
        url += u"&download="_s + QString::fromUtf8(QUrl::toPercentEncoding(*descarga));
    co_return url;
}

QCoro::Task<ResultadoBackend<QHash<QString, QString>>>
CuboAlmacenamiento::crearUrlsFirmadas(QStringList rutas, qint64 expiraEnS) const
{
    using namespace CuboAlmacenamientoInterno;
    QPointer<ClienteBackend> cliente = _cliente;
    const QString cubo = _cubo;
    if (!cliente)
        co_return ErrorBackend::deRed(u"cliente destruido"_s);
    QHash<QString, QString> urls;
    // With nothing to sign, the empty table is returned without a request.
    if (rutas.isEmpty())
        co_return urls;
    nlohmann::ordered_json cuerpo = nlohmann::ordered_json::object();
    cuerpo["expiresIn"] = expiraEnS;
    cuerpo["paths"] = nlohmann::ordered_json::array();
    for (const QString& ruta : std::as_const(rutas))
        cuerpo["paths"].push_back(ruta.toStdString());
    auto p = peticionJson(u"/storage/v1/object/sign/"_s + cubo, cuerpo);
    auto r = co_await cliente->enviar(std::move(p));
    auto j = jsonDe(r);
    if (!j)
        co_return j.error();
    // As in crearUrlFirmada, url() is needed after the wait, so a destroyed client ends here.
    if (!cliente || !j.valor().is_array()) {
        ErrorBackend e;
        e.estado = r.estado;
        e.mensaje = u"El almacenamiento no devolvió las URL firmadas"_s;
        co_return e;
    }
    for (const auto& e : j.valor()) {
        // An entry without a text path or signedURL is skipped and does not fail the batch. The
        // result can therefore have fewer entries than rutas, and callers should look up each path
        // instead of assuming it is there.
        if (!e.is_object() || !e.contains("path") || !e["path"].is_string() || !e.contains("signedURL") ||
            !e["signedURL"].is_string())
            continue;
        // Como la de una sola: la ruta del servicio se codifica aquí por segmentos y el token va tal cual.
        const QString firmada = QString::fromStdString(e["signedURL"].get<std::string>());
        const auto interrogacion = firmada.indexOf(u'?');
        // The key is the path as the service returns it, and a repeated path keeps its last URL.
        urls.insert(QString::fromStdString(e["path"].get<std::string>()),
                    cliente->url() + u"/storage/v1"_s + rutaCodificada(firmada.left(interrogacion)) +
                        (interrogacion < 0 ? QString() : firmada.mid(interrogacion)));
    }
    co_return urls;
}

QCoro::Task<ResultadoBackend<nlohmann::ordered_json>>
CuboAlmacenamiento::listar(QString prefijo, OpcionesListado opciones) const
{
    using namespace CuboAlmacenamientoInterno;
    QPointer<ClienteBackend> cliente = _cliente;
    const QString cubo = _cubo;
    if (!cliente)
        co_return ErrorBackend::deRed(u"cliente destruido"_s);
    nlohmann::ordered_json cuerpo = nlohmann::ordered_json::object();
    cuerpo["prefix"] = prefijo.toStdString();
    cuerpo["limit"] = opciones.limite;
    cuerpo["offset"] = opciones.desplazamiento;
    // The first access creates the nested sortBy object, and the next line adds to it.
    cuerpo["sortBy"]["column"] = opciones.columnaOrden.toStdString();
    cuerpo["sortBy"]["order"] = opciones.ascendente ? "asc" : "desc";
    cuerpo["search"] = opciones.buscar.toStdString();
    auto p = peticionJson(u"/storage/v1/object/list/"_s + cubo, cuerpo);
    auto r = co_await cliente->enviar(std::move(p));
    // The JSON is handed over without checking its shape, so the caller must confirm that it is a
    // list.
    co_return jsonDe(r);
}

QCoro::Task<ResultadoBackend<nlohmann::ordered_json>> CuboAlmacenamiento::borrar(QStringList rutas) const
{
    using namespace CuboAlmacenamientoInterno;
    QPointer<ClienteBackend> cliente = _cliente;
    const QString cubo = _cubo;
    if (!cliente)
        co_return ErrorBackend::deRed(u"cliente destruido"_s);
    nlohmann::ordered_json lista = nlohmann::ordered_json::array();
    for (const auto& r : rutas)
        lista.push_back(r.toStdString());
    nlohmann::ordered_json cuerpo = nlohmann::ordered_json::object();
    // The paths travel together in the body, so one request covers the list. An empty list is sent
    // too, unlike in crearUrlsFirmadas.
    cuerpo["prefixes"] = lista;
    auto p = peticionJson(u"/storage/v1/object/"_s + cubo, cuerpo);
    // peticionJson leaves POST, so the method has to be replaced before sending.
    p.metodo = "DELETE";
    auto r = co_await cliente->enviar(std::move(p));
    co_return jsonDe(r);
}

QCoro::Task<ResultadoBackend<Nada>> CuboAlmacenamiento::mover(QString origen, QString destino) const
{
    using namespace CuboAlmacenamientoInterno;
    QPointer<ClienteBackend> cliente = _cliente;
    const QString cubo = _cubo;
    if (!cliente)
        co_return ErrorBackend::deRed(u"cliente destruido"_s);
    nlohmann::ordered_json cuerpo = nlohmann::ordered_json::object();
    // A single bucket is named, so both paths are relative to it and the object stays in the same
    // bucket.
    cuerpo["bucketId"] = cubo.toStdString();
    cuerpo["sourceKey"] = origen.toStdString();
    cuerpo["destinationKey"] = destino.toStdString();
    auto p = peticionJson(u"/storage/v1/object/move"_s, cuerpo);
    auto r = co_await cliente->enviar(std::move(p));
    // The content is discarded, but jsonDe still decides success: a 2xx whose body is not JSON
    // counts as a failure.
    auto j = jsonDe(r);
    if (!j)
        co_return j.error();
    co_return Nada{};
}

QCoro::Task<ResultadoBackend<QString>> CuboAlmacenamiento::copiar(QString origen, QString destino) const
{
    using namespace CuboAlmacenamientoInterno;
    QPointer<ClienteBackend> cliente = _cliente;
    const QString cubo = _cubo;
    if (!cliente)
        co_return ErrorBackend::deRed(u"cliente destruido"_s);
    nlohmann::ordered_json cuerpo = nlohmann::ordered_json::object();
    cuerpo["bucketId"] = cubo.toStdString();
    cuerpo["sourceKey"] = origen.toStdString();
    cuerpo["destinationKey"] = destino.toStdString();
    auto p = peticionJson(u"/storage/v1/object/copy"_s, cuerpo);
    auto r = co_await cliente->enviar(std::move(p));
    auto j = jsonDe(r);
    if (!j)
        co_return j.error();
    // The fallback includes the bucket, as ObjetoSubido::rutaCompleta does. The other methods here
    // put the bucket in front themselves, so a path in that form must lose it before being passed
    // to them.
    co_return j.valor().contains("Key") && j.valor()["Key"].is_string()
        ? QString::fromStdString(j.valor()["Key"].get<std::string>())
        : cubo + u'/' + destino;
}
