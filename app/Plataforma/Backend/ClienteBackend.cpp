/*
 * Sends HTTP requests to the backend for tables, RPC, functions, storage and file transfers, and
 * turns the answers into results or errors. A call builds a PeticionBackend, enviar adds the key
 * and bearer through enviarUnaVez, and interpretar or the caller reads the status, where 0 means
 * that no usable HTTP answer exists. If the bearer is rejected and there is a session, AuthBackend
 * refreshes it and the request is repeated once. Coroutines hold a QPointer to the client and
 * check it, together with _cerrando, after waiting, because the client may be destroyed meanwhile.
 * One shared instance is created by inicializar and handed out by instancia.
 */
#include "ClienteBackend.h"

#include "AlmacenSesionCredenciales.h"
#include "AuthBackend.h"
#include "ConsultaTabla.h"
#include "CuboAlmacenamiento.h"
#include "HoraServidor.h"
#include "LecturaJson.h"
#include "RealtimeBackend.h"

#include "Plataforma/Toolkit/ConLimite.h"

#include <QCoreApplication>
#include <QEvent>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>

#include <QCoroNetworkReply>

Q_LOGGING_CATEGORY(lcClienteBackend, "ClienteBackend")

using namespace Qt::StringLiterals;

namespace ClienteBackendInterno {

// Becomes null by itself when the client is destroyed, so instancia() then returns null and
// inicializar can build another.
QPointer<ClienteBackend> unico;

std::optional<qint64> totalDeRango(const QByteArray& rango)
{
    const auto barra = rango.lastIndexOf('/');
    if (barra < 0)
        return std::nullopt;
    bool ok = false;
    const auto n = rango.mid(barra + 1).toLongLong(&ok);
    return ok ? std::optional<qint64>(n) : std::nullopt;
}

void avisarRefresco()
{
    qCDebug(lcClienteBackend) << "token caducado: se refresca la sesión y se repite la petición";
}

// Gives nullopt for a body that is not JSON, is not an object, or lacks the field as a string.
// Comparing that nullopt with a text is false, so portadorRechazado needs no separate check.
std::optional<std::string> textoDeCampo(const QByteArray& cuerpo, const char* campo)
{
    const auto j = LecturaJson::leerEntrada(cuerpo.constData(), static_cast<std::size_t>(cuerpo.size()));
    if (j.is_discarded() || !j.is_object() || !j.contains(campo) || !j[campo].is_string())
        return std::nullopt;
    return j[campo].get<std::string>();
}

// El portador no valió: tablas y RPC contestan 401 PGRST303 a un token caducado; la pasarela de
// funciones, 401 con `message` "Invalid JWT"; el almacenamiento, 400 (o el estado que sea) con `error`
// "InvalidJWT" a uno caducado o inválido.
bool portadorRechazado(const PeticionBackend& peticion, const RespuestaHttpBackend& r)
{
    if (r.estado == 401 && r.cuerpo.contains("PGRST303"))
        return true;
    // A request that brought its own Authorization does not use the session token, so refreshing
    // the session would not change what these two services receive.
    if (!peticion.cabecera("Authorization").isEmpty())
        return false;
    if (peticion.ruta.startsWith(u"/functions/v1/"_s))
        return r.estado == 401 && textoDeCampo(r.cuerpo, "message") == "Invalid JWT";
    if (!peticion.ruta.startsWith(u"/storage/v1/"_s) || r.estado < 400 || r.estado >= 500)
        return false;
    const auto error = textoDeCampo(r.cuerpo, "error");
    return error == "InvalidJWT" || error == "Invalid JWT";
}

} // namespace ClienteBackendInterno

ClienteBackend::ClienteBackend(QString url, QString claveAnon, Opciones opciones, QObject* padre)
    : QObject(padre), _url(std::move(url)), _claveAnon(std::move(claveAnon)), _opciones(std::move(opciones)),
      _red(new QNetworkAccessManager(this)), _auth(new AuthBackend(this))
{
    // Request paths start with a slash, so trailing ones on the base are removed; a base ending in
    // two slashes loses both.
    while (_url.endsWith(u'/'))
        _url.chop(1);
}

ClienteBackend::~ClienteBackend()
{
    // Lo que aún espera una respuesta acaba ahora con un error de red: destruir el gestor sin más borraría
    // las respuestas sin acabarlas y quien las espera no volvería nunca.
    // Una que ya tiene su error puesto (un 404 leído) y cuyo final aún no se ha atendido acaba con ese final,
    // que ya espera en la cola: cortarla encima le daría a Qt un segundo error. Solo si aún no acaba, se
    // corta.
    _cerrando = true;
    // The flag is raised before this loop because finishing a reply can resume its waiting
    // coroutine at once. The QPointer to the client is still set at that point, and _cerrando is
    // what tells the coroutine to stop.
    for (auto* respuesta : _red->findChildren<QNetworkReply*>(Qt::FindDirectChildrenOnly)) {
        if (!respuesta->isFinished() && respuesta->error() != QNetworkReply::NoError)
            QCoreApplication::sendPostedEvents(respuesta, QEvent::MetaCall);
        if (!respuesta->isFinished())
            respuesta->abort();
    }
}

ClienteBackend* ClienteBackend::instancia()
{
    return ClienteBackendInterno::unico.data();
}

QCoro::Task<ClienteBackend*> ClienteBackend::inicializar(QString url, QString claveAnon)
{
    using namespace ClienteBackendInterno;
    // With a live client the arguments are ignored and that client is returned.
    if (unico)
        co_return unico.data();
    Opciones opciones;
    // The store key is built from url here, before the constructor call below moves the string
    // away.
    opciones.almacen = std::make_shared<AlmacenSesionCredenciales>(u"sesion-backend:"_s + url);
    auto* cliente = new ClienteBackend(std::move(url), std::move(claveAnon), std::move(opciones));
    // Published before the wait, so a call that arrives during the restore gets this client
    // instead of creating a second one.
    unico = cliente;
    // If the client is destroyed while the session is being restored, the caller receives null and
    // not a dangling pointer.
    QPointer<ClienteBackend> vivo(cliente);
    co_await cliente->auth()->restaurar();
    co_return vivo.data();
}

ConsultaTabla ClienteBackend::desde(const QString& tabla)
{
    return ConsultaTabla(this, tabla);
}

CuboAlmacenamiento ClienteBackend::cubo(const QString& nombre)
{
    return CuboAlmacenamiento(this, nombre);
}

RealtimeBackend* ClienteBackend::realtime()
{
    // Created on first use, so a client that never asks for realtime does not build it.
    if (!_realtime)
        _realtime = new RealtimeBackend(this);
    return _realtime;
}

// Read anew for each request: after a refresh the repeated request picks up the new access token.
// Without a session the anonymous key acts as bearer.
QByteArray ClienteBackend::portador() const
{
    if (auto s = _auth->sesionActual())
        return s->tokenAcceso.toUtf8();
    return _claveAnon.toUtf8();
}

// Makes a single attempt, with no refresh or repeat. An HTTP error status is returned as a normal
// answer with its body; errorRed is filled when there is no status or the client is closing.
QCoro::Task<RespuestaHttpBackend> ClienteBackend::enviarUnaVez(PeticionBackend peticion)
{
    QPointer<ClienteBackend> vivo(this);
    QNetworkRequest solicitud(peticion.url(_url));
    solicitud.setRawHeader("apikey", _claveAnon.toUtf8());
    if (peticion.cabecera("Authorization").isEmpty())
        solicitud.setRawHeader("Authorization", "Bearer " + portador());
    solicitud.setRawHeader("X-Client-Info", "velmora-backend/1.0");
    // Set after the defaults, so a header of the request replaces the default of the same name.
    for (const auto& [nombre, valor] : peticion.cabeceras)
        solicitud.setRawHeader(nombre, valor);
    solicitud.setTransferTimeout(peticion.tiempoLimiteMs > 0 ? peticion.tiempoLimiteMs
                                                             : _opciones.tiempoLimiteMs);
    // Redirects are not followed: a 3xx comes back as the answer, and interpretar treats it as an
    // error.
    solicitud.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    // POST, PATCH and PUT take the overload with a body even when it is empty; a GET or a DELETE
    // without one takes the other. The reply is released with deleteLater because the coroutine
    // may resume from inside one of its signals.
    std::unique_ptr<QNetworkReply, void (*)(QNetworkReply*)> respuesta(
        peticion.cuerpo.isEmpty() && peticion.metodo != "POST" && peticion.metodo != "PATCH" &&
                peticion.metodo != "PUT"
            ? _red->sendCustomRequest(solicitud, peticion.metodo)
            : _red->sendCustomRequest(solicitud, peticion.metodo, peticion.cuerpo),
        [](QNetworkReply* r) { r->deleteLater(); });
    // El corte llega por el reloj del proyecto, quizá con la respuesta ya acabada o con su error ya puesto y
    // su final aún por llegar: cortarla entonces le daría a Qt un segundo error. Esa acaba sola.
    if (peticion.corte)
        connect(peticion.corte.data(), &QObject::destroyed, respuesta.get(), [r = respuesta.get()] {
            if (!r->isFinished() && r->error() == QNetworkReply::NoError)
                r->abort();
        });
    co_await respuesta.get();
    RespuestaHttpBackend r;
    // Checked before anything else: vivo covers a client already gone, _cerrando one whose
    // destructor is still running.
    if (!vivo || vivo->_cerrando) {
        r.errorRed = u"cliente destruido"_s;
        co_return r;
    }
    r.estado = respuesta->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    r.cuerpo = respuesta->readAll();
    r.tipoContenido = respuesta->rawHeader("Content-Type");
    r.rangoContenido = respuesta->rawHeader("Content-Range");
    HoraServidor::anotar(respuesta->rawHeader("Date"));
    // Without an HTTP answer the status attribute is missing and converts to 0. A 404 keeps its
    // status and leaves errorRed empty.
    if (r.estado == 0)
        r.errorRed = respuesta->errorString();
    co_return r;
}

QCoro::Task<RespuestaHttpBackend> ClienteBackend::enviar(PeticionBackend peticion,
                                                         bool reintentarTrasRefresco)
{
    QPointer<ClienteBackend> vivo(this);
    // Noted before waiting, because afterwards a null pointer could mean either that there was
    // never a cut or that it has fired.
    const bool conCorte = !peticion.corte.isNull();
    // Sent as a copy: the original is needed to judge the rejection and for the repeat.
    auto r = co_await enviarUnaVez(peticion);
    // vivo must come first, since the tests after it read members. Without a session there is
    // nothing to refresh and the answer goes back as it is.
    if (!vivo || _cerrando || !reintentarTrasRefresco ||
        !ClienteBackendInterno::portadorRechazado(peticion, r) || !_auth->sesionActual())
        co_return r;
    ClienteBackendInterno::avisarRefresco();
    // If the refresh fails, the caller gets the first answer, with its original rejection.
    auto refresco = co_await _auth->refrescarSesion();
    // Cortada durante el refresco: no se repite.
    if (!vivo || !refresco.ok() || (conCorte && !peticion.corte))
        co_return r;
    // The headers are built again here, now with the refreshed token. A second rejection is
    // returned without another refresh.
    co_return co_await enviarUnaVez(std::move(peticion));
}

ResultadoBackend<RespuestaBackend> ClienteBackend::interpretar(const RespuestaHttpBackend& r, bool quizaUnico,
                                                               bool quizaUnicoEscritura)
{
    using namespace ClienteBackendInterno;
    if (r.estado == 0)
        return ErrorBackend::deRed(r.errorRed);
    if (r.estado < 200 || r.estado >= 300) {
        auto e = ErrorBackend::desdeRespuesta(r.estado, r.cuerpo);
        // A write that asked for at most one row and matched none is not an error: it becomes null
        // data with status 200 and count 0.
        if (quizaUnicoEscritura && e.codigo == u"PGRST116"_s && e.detalles &&
            e.detalles->contains(u"0 rows"_s))
            return RespuestaBackend{nullptr, 200, 0};
        return e;
    }
    RespuestaBackend respuesta;
    respuesta.estado = r.estado;
    respuesta.cuenta = totalDeRango(r.rangoContenido);
    // An empty body, as in a 204, is not parsed and leaves the data at its initial value.
    if (!r.cuerpo.isEmpty()) {
        respuesta.datos =
            LecturaJson::leerEntrada(r.cuerpo.constData(), static_cast<std::size_t>(r.cuerpo.size()));
        if (respuesta.datos.is_discarded()) {
            ErrorBackend e;
            e.estado = r.estado;
            e.mensaje = u"Respuesta no válida del backend"_s;
            return e;
        }
    }
    // The rows arrive as an array and the single-row rule is applied here: none gives null, one
    // gives the row itself, and two give a 406 whose details say "Results contain 2 rows".
    if (quizaUnico && respuesta.datos.is_array()) {
        const auto n = respuesta.datos.size();
        if (n > 1) {
            ErrorBackend e;
            e.estado = 406;
            e.codigo = u"PGRST116"_s;
            e.mensaje = u"JSON object requested, multiple (or no) rows returned"_s;
            e.detalles = u"Results contain "_s + QString::number(n) +
                         u" rows, application/vnd.pgrst.object+json requires 1 row"_s;
            return e;
        }
        // The row is taken out first because it lives inside the array that the next line
        // replaces.
        nlohmann::ordered_json fila = n == 1 ? respuesta.datos[0] : nlohmann::ordered_json(nullptr);
        respuesta.datos = std::move(fila);
    }
    return respuesta;
}

QCoro::Task<ResultadoBackend<RespuestaBackend>>
ClienteBackend::rpc(QString funcion, nlohmann::ordered_json parametros, bool unico)
{
    PeticionBackend p;
    p.metodo = "POST";
    p.ruta = u"/rest/v1/rpc/"_s + funcion;
    p.ponerCabecera("Content-Type", "application/json");
    // With unico the Accept header asks the server for one object, so the row count is checked
    // there and interpretar gets false for both flags.
    p.ponerCabecera("Accept", unico ? "application/vnd.pgrst.object+json" : "application/json");
    // Null parameters become an empty JSON object, so the body is never the text null.
    p.cuerpo = QByteArray::fromStdString(parametros.is_null() ? std::string("{}") : parametros.dump());
    auto r = co_await enviar(std::move(p));
    co_return interpretar(r, false, false);
}

QCoro::Task<ResultadoBackend<RespuestaBackend>> ClienteBackend::rpcTexto(QString funcion,
                                                                         QByteArray parametros, bool unico)
{
    PeticionBackend p;
    p.metodo = "POST";
    p.ruta = u"/rest/v1/rpc/"_s + funcion;
    p.ponerCabecera("Content-Type", "application/json");
    p.ponerCabecera("Accept", unico ? "application/vnd.pgrst.object+json" : "application/json");
    // The text is sent byte for byte, without parsing or serializing it again; an empty one
    // becomes an empty object.
    p.cuerpo = parametros.isEmpty() ? QByteArray("{}") : std::move(parametros);
    auto r = co_await enviar(std::move(p));
    co_return interpretar(r, false, false);
}

QCoro::Task<ResultadoBackend<RespuestaFuncionBackend>>
ClienteBackend::invocar(QString funcion, std::optional<nlohmann::ordered_json> cuerpo)
{
    PeticionBackend p;
    p.metodo = "POST";
    p.ruta = u"/functions/v1/"_s + funcion;
    if (cuerpo) {
        // A string goes out raw: hola travels as four bytes without JSON quotes. Without a body
        // neither content nor Content-Type is set.
        if (cuerpo->is_string()) {
            p.ponerCabecera("Content-Type", "text/plain");
            p.cuerpo = QByteArray::fromStdString(cuerpo->get<std::string>());
        } else {
            p.ponerCabecera("Content-Type", "application/json");
            p.cuerpo = QByteArray::fromStdString(cuerpo->dump());
        }
    }
    auto r = co_await enviar(std::move(p));
    if (r.estado == 0)
        co_return ErrorBackend::deRed(r.errorRed);
    if (r.estado < 200 || r.estado >= 300) {
        auto e = ErrorBackend::desdeRespuesta(r.estado, r.cuerpo);
        // The message becomes the whole body, so the caller can read whatever the function wrote,
        // JSON or not.
        e.mensaje = QString::fromUtf8(r.cuerpo);
        co_return e;
    }
    RespuestaFuncionBackend f;
    f.estado = r.estado;
    f.cuerpo = r.cuerpo;
    f.tipoContenido = r.tipoContenido;
    // The prefix test also accepts a type with parameters, such as "application/json;
    // charset=utf-8".
    if (r.tipoContenido.startsWith("application/json")) {
        f.json = LecturaJson::leerEntrada(r.cuerpo.constData(), static_cast<std::size_t>(r.cuerpo.size()));
        // Unreadable JSON does not fail the call: json becomes null and cuerpo still holds the
        // bytes.
        if (f.json.is_discarded())
            f.json = nullptr;
    }
    co_return f;
}

// Tras la espera no toca miembros: `enviar` comprueba por su cuenta que el cliente siga vivo.
QCoro::Task<RespuestaFuncion> ClienteBackend::invocar(QString nombre, nlohmann::ordered_json cuerpo,
                                                      std::chrono::milliseconds limite)
{
    PeticionBackend p;
    p.metodo = "POST";
    p.ruta = u"/functions/v1/"_s + nombre;
    p.ponerCabecera("Content-Type", "application/json");
    p.cuerpo = QByteArray::fromStdString(cuerpo.dump());
    // This object exists for its destruction, which is the signal that aborts the request. The
    // request holds a weak pointer to it, and this coroutine owns it.
    auto corte = std::make_unique<QObject>();
    p.corte = corte.get();
    const auto r = co_await conLimite(enviar(std::move(p)), limite);
    // Destroyed as soon as the wait ends. After a timeout this aborts a reply still in flight, and
    // if enviar is waiting for a refresh, it finds the pointer null and does not repeat the
    // request.
    corte.reset();
    RespuestaFuncion f;
    if (!r) {
        // The division is between integers, so a limit of 1500 ms is reported as 1 s.
        f.errorRed = u"Sin respuesta en %1 s"_s.arg(limite.count() / 1000);
        co_return f;
    }
    if (r->estado == 0) {
        f.errorRed = r->errorRed;
        co_return f;
    }
    // An HTTP error such as 500 also gets here, with its status and data; errorRed is kept for the
    // absence of an answer.
    f.estado = r->estado;
    const auto datos =
        LecturaJson::leerEntrada(r->cuerpo.constData(), static_cast<std::size_t>(r->cuerpo.size()));
    // A body that is not JSON is kept as a JSON string, so its text is not lost.
    f.datos = datos.is_discarded() ? nlohmann::ordered_json(r->cuerpo.toStdString()) : datos;
    co_return f;
}

// ---------------------------------------------------------------------------------------------
// Transferencias por dispositivo

QNetworkRequest ClienteBackend::solicitudDe(const PeticionBackend& peticion) const
{
    // Builds the same headers as enviarUnaVez but sets no time limit, which the caller must add.
    QNetworkRequest solicitud(peticion.url(_url));
    solicitud.setRawHeader("apikey", _claveAnon.toUtf8());
    if (peticion.cabecera("Authorization").isEmpty())
        solicitud.setRawHeader("Authorization", "Bearer " + portador());
    solicitud.setRawHeader("X-Client-Info", "velmora-backend/1.0");
    for (const auto& [nombre, valor] : peticion.cabeceras)
        solicitud.setRawHeader(nombre, valor);
    solicitud.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    return solicitud;
}

QCoro::Task<RespuestaHttpBackend> ClienteBackend::descargarEn(QUrl url, QIODevice* destino,
                                                              OpcionesTransferencia opciones)
{
    QPointer<ClienteBackend> vivo(this);
    QPointer<QIODevice> salida(destino);
    // The url is used whole, without the client's base, and no Authorization header is added here.
    QNetworkRequest solicitud(url);
    solicitud.setRawHeader("apikey", _claveAnon.toUtf8());
    solicitud.setRawHeader("X-Client-Info", "velmora-backend/1.0");
    solicitud.setTransferTimeout(opciones.tiempoLimiteMs);
    solicitud.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    std::unique_ptr<QNetworkReply, void (*)(QNetworkReply*)> respuesta(
        _red->get(solicitud), [](QNetworkReply* r) { r->deleteLater(); });
    QNetworkReply* r = respuesta.get();
    // Sin tope, el hilo HTTP de Qt acumula lo que llega mientras este hilo no lo lee: un archivo grande
    // acabaría entero en memoria. Con él, la conexión espera a que se vacíe.
    r->setReadBufferSize(1 << 20);
    // Lo que no es 2xx (un error del servicio) se guarda para la respuesta; lo demás va a la salida en cuanto
    // llega, así que en memoria no queda más que un trozo.
    auto errorCuerpo = std::make_shared<QByteArray>();
    // Shared with the lambda because the reply is deleted later and can outlive this coroutine's
    // locals.
    auto errorEscritura = std::make_shared<QString>();
    connect(r, &QIODevice::readyRead, r, [r, salida, errorCuerpo, errorEscritura] {
        const int estado = r->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        const QByteArray trozo = r->readAll();
        if (estado < 200 || estado >= 300) {
            errorCuerpo->append(trozo);
            return;
        }
        // A destination that was destroyed or takes fewer bytes than offered ends the download.
        // The reason is stored before the abort, which can resume the waiting coroutine at once.
        if (!salida || salida->write(trozo) != trozo.size()) {
            *errorEscritura = salida ? salida->errorString() : u"destino cerrado"_s;
            r->abort();
        }
    });
    if (opciones.progreso)
        connect(r, &QNetworkReply::downloadProgress, r, opciones.progreso);
    if (opciones.corte)
        connect(opciones.corte.data(), &QObject::destroyed, r, [r] {
            if (!r->isFinished() && r->error() == QNetworkReply::NoError)
                r->abort();
        });
    co_await r;
    RespuestaHttpBackend resultado;
    if (!vivo || vivo->_cerrando) {
        resultado.errorRed = u"cliente destruido"_s;
        co_return resultado;
    }
    // Comes before the status, which may well be 200: a failed write leaves estado at 0 so that it
    // does not pass for a complete download.
    if (!errorEscritura->isEmpty()) {
        resultado.errorRed = u"No se pudo escribir la descarga: "_s + *errorEscritura;
        co_return resultado;
    }
    resultado.estado = r->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    resultado.tipoContenido = r->rawHeader("Content-Type");
    // Cortada (abort), la respuesta ya está cerrada: no queda nada que leer.
    const QByteArray resto = r->isOpen() ? r->readAll() : QByteArray();
    if (resultado.estado >= 200 && resultado.estado < 300 && r->error() == QNetworkReply::NoError) {
        // Bytes that arrived after the last readyRead still have to reach the destination.
        if (!resto.isEmpty() && (!salida || salida->write(resto) != resto.size())) {
            resultado.estado = 0;
            resultado.errorRed = u"No se pudo escribir la descarga"_s;
        }
    } else {
        // For an error answer, the pieces gathered by the lambda and the unread rest form the
        // body.
        resultado.cuerpo = *errorCuerpo + resto;
    }
    if (resultado.estado == 0 && resultado.errorRed.isEmpty())
        resultado.errorRed = r->errorString();
    else if (r->error() != QNetworkReply::NoError && resultado.estado >= 200 && resultado.estado < 300) {
        // Cortada a medias (tiempo o corte): no es una descarga completa.
        resultado.estado = 0;
        resultado.errorRed = r->errorString();
    }
    co_return resultado;
}

QCoro::Task<RespuestaHttpBackend>
ClienteBackend::enviarDesdeUnaVez(PeticionBackend peticion, QIODevice* origen, OpcionesTransferencia opciones)
{
    QPointer<ClienteBackend> vivo(this);
    RespuestaHttpBackend resultado;
    // Going back to the first byte lets enviarDesde call this twice with the same device. One that
    // cannot be read or rewound is refused before sending anything.
    if (!origen || !origen->isReadable() || !origen->seek(0)) {
        resultado.errorRed = u"No se pudo leer el archivo"_s;
        co_return resultado;
    }
    QNetworkRequest solicitud = solicitudDe(peticion);
    solicitud.setHeader(QNetworkRequest::ContentLengthHeader, origen->size());
    solicitud.setTransferTimeout(opciones.tiempoLimiteMs);
    // The device is read while the upload runs, not copied beforehand, so it must stay open and
    // alive until the reply finishes.
    std::unique_ptr<QNetworkReply, void (*)(QNetworkReply*)> respuesta(
        _red->sendCustomRequest(solicitud, peticion.metodo, origen),
        [](QNetworkReply* r) { r->deleteLater(); });
    QNetworkReply* r = respuesta.get();
    if (opciones.progreso)
        connect(r, &QNetworkReply::uploadProgress, r, opciones.progreso);
    if (opciones.corte)
        connect(opciones.corte.data(), &QObject::destroyed, r, [r] {
            if (!r->isFinished() && r->error() == QNetworkReply::NoError)
                r->abort();
        });
    co_await r;
    if (!vivo || vivo->_cerrando) {
        resultado.errorRed = u"cliente destruido"_s;
        co_return resultado;
    }
    resultado.estado = r->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // Cortada (abort), la respuesta ya está cerrada: no queda nada que leer.
    resultado.cuerpo = r->isOpen() ? r->readAll() : QByteArray();
    resultado.tipoContenido = r->rawHeader("Content-Type");
    if (resultado.estado == 0)
        resultado.errorRed = r->errorString();
    co_return resultado;
}

// Follows the same refresh and single repeat as enviar, for a body read from a device.
QCoro::Task<RespuestaHttpBackend> ClienteBackend::enviarDesde(PeticionBackend peticion, QIODevice* origen,
                                                              OpcionesTransferencia opciones)
{
    QPointer<ClienteBackend> vivo(this);
    const bool conCorte = !opciones.corte.isNull();
    auto r = co_await enviarDesdeUnaVez(peticion, origen, opciones);
    if (!vivo || _cerrando || !ClienteBackendInterno::portadorRechazado(peticion, r) ||
        !_auth->sesionActual())
        co_return r;
    ClienteBackendInterno::avisarRefresco();
    auto refresco = co_await _auth->refrescarSesion();
    // A cut made during the refresh stops the repeat here, since no reply existed then for it to
    // abort.
    if (!vivo || !refresco.ok() || (conCorte && !opciones.corte))
        co_return r;
    // The upload starts again from the beginning, so progress is reported from zero a second time.
    co_return co_await enviarDesdeUnaVez(std::move(peticion), origen, std::move(opciones));
}
