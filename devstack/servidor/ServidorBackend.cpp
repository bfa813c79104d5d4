/*
 * Turns each HTTP request into a plain PeticionHttp and routes it by path prefix to the auth,
 * functions, storage or REST service. On the way it meets the test hooks, the keyless downloads,
 * the API key check and the forced answers, in that order; REST calls then have their JWT resolved
 * into an Identidad. The answer is written at once, or later through a callback when the service
 * returns none. A separate PostgreSQL connection brings notices that reload the schema or feed the
 * realtime service.
 */
#include "ServidorBackend.h"

#include "CamposJson.h"
#include "ErrorRest.h"
#include "ServicioRealtime.h"

#include <QDateTime>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QLocale>
#include <QLoggingCategory>
#include <QPointer>
#include <QSocketNotifier>
#include <QTcpSocket>
#include <QUrl>

#include <cstdlib>
#include <limits>

Q_LOGGING_CATEGORY(lcServidorBackend, "ServidorBackend")

namespace ServidorBackendInterno {

// Lo más que el gancho de pruebas "reloj" adelanta o atrasa el reloj: cien años.
constexpr qint64 maximoDesplazamientoS = 100LL * 366 * 24 * 3600;

// Plus signs must be replaced first: "a+b%2Bc" becomes "a b%2Bc" and then "a b+c". The opposite
// order would turn the encoded plus into a space too.
std::string descodificar(const QByteArray& texto)
{
    QByteArray t = texto;
    t.replace('+', ' ');
    return QByteArray::fromPercentEncoding(t).toStdString();
}

std::string metodo(QHttpServerRequest::Method m)
{
    switch (m) {
    case QHttpServerRequest::Method::Get:
        return "GET";
    case QHttpServerRequest::Method::Head:
        return "HEAD";
    case QHttpServerRequest::Method::Post:
        return "POST";
    case QHttpServerRequest::Method::Put:
        return "PUT";
    case QHttpServerRequest::Method::Patch:
        return "PATCH";
    case QHttpServerRequest::Method::Delete:
        return "DELETE";
    case QHttpServerRequest::Method::Options:
        return "OPTIONS";
    default:
        return "OTRO";
    }
}

} // namespace ServidorBackendInterno

// Repeated query parameters are all kept, in order; of repeated headers, the last one wins.
PeticionHttp ServidorBackend::peticion(std::string metodo, const QUrl& url,
                                       const QList<QPair<QByteArray, QByteArray>>& cabeceras,
                                       QByteArray cuerpo)
{
    using ServidorBackendInterno::descodificar;
    PeticionHttp p;
    p.metodo = std::move(metodo);
    p.ruta = QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toUtf8()).toStdString();
    // The query stays encoded until it has been split, so that a %26 or %3D inside a value isn't
    // taken for a separator.
    const QByteArray consulta = url.query(QUrl::FullyEncoded).toUtf8();
    for (const auto& par : consulta.split('&')) {
        if (par.isEmpty())
            continue;
        // Only the first equals sign separates: "a=b=c" gives the name "a" and the value "b=c".
        const auto igual = par.indexOf('=');
        if (igual < 0)
            p.consulta.emplace_back(descodificar(par), "");
        else
            p.consulta.emplace_back(descodificar(par.left(igual)), descodificar(par.mid(igual + 1)));
    }
    for (const auto& [nombre, valor] : cabeceras)
        p.cabeceras[nombre.toLower().toStdString()] = valor.toStdString();
    p.cuerpo = std::move(cuerpo);
    return p;
}

namespace ServidorBackendInterno {

PeticionHttp convertir(const QHttpServerRequest& request)
{
    return ServidorBackend::peticion(metodo(request.method()), request.url(), request.headers(),
                                     request.body());
}

// `cabeza`: respuesta a un HEAD, con sus cabeceras (Content-Length incluido) y sin cuerpo.
void escribir(QHttpServerResponder& responder, const RespuestaHttp& respuesta, bool cabeza)
{
    responder.writeStatusLine(static_cast<QHttpServerResponder::StatusCode>(respuesta.estado));
    // These flags note which defaults the service has already set, so that no header goes out
    // twice. The comparison is case-sensitive.
    bool conTipo = false;
    bool conFecha = false;
    for (const auto& [nombre, valor] : respuesta.cabeceras) {
        responder.writeHeader(QByteArray::fromStdString(nombre), QByteArray::fromStdString(valor));
        conTipo = conTipo || nombre == "Content-Type";
        conFecha = conFecha || nombre == "Date";
    }
    // La hora del servidor, como la manda el servicio alojado (HTTP-date en GMT).
    if (!conFecha)
        responder.writeHeader("Date", QLocale::c()
                                          .toString(QDateTime::currentDateTimeUtc(),
                                                    QStringLiteral("ddd, dd MMM yyyy hh:mm:ss 'GMT'"))
                                          .toLatin1());
    if (!conTipo && !respuesta.cuerpo.isEmpty())
        responder.writeHeader("Content-Type", "application/json; charset=utf-8");
    responder.writeHeader("Content-Length", QByteArray::number(respuesta.cuerpo.size()));
    responder.writeBody(cabeza ? QByteArray() : respuesta.cuerpo);
}

} // namespace ServidorBackendInterno

// Members are built in the order the header declares them, so _auth exists by the time _funciones
// receives it. _realtime is a child of this object, which deletes it.
ServidorBackend::ServidorBackend(ContextoServidor& contexto, QObject* padre)
    : QAbstractHttpServer(padre), _ctx(contexto), _rest(contexto.conexion, contexto.esquema), _auth(contexto),
      _funciones(contexto, _auth), _storage(contexto), _realtime(new ServicioRealtime(contexto, this))
{
    // Los pasos a WebSocket que handleRequest acepta llegan aquí; la clave se comprueba al aceptarlos.
    connect(this, &QAbstractHttpServer::newWebSocketConnection, this, [this] {
        while (hasPendingWebSocketConnections())
            _realtime->aceptar(nextPendingWebSocketConnection());
    });
}

ServidorBackend::~ServidorBackend() = default;

// Uses a connection of its own because PostgreSQL delivers notices only to sessions that ran
// LISTEN. If connecting or either LISTEN fails, no notifier is created and main carries on without
// notices.
bool ServidorBackend::escucharBaseDatos()
{
    _escucha = std::make_unique<ConexionPg>(_ctx.ajustes.conninfo);
    if (!_escucha->asegurar())
        return false;
    for (const char* sql : {"LISTEN pgrst", "LISTEN velmora_realtime"})
        if (!_escucha->ejecutar(sql).ok())
            return false;
    // The event loop watches libpq's own socket, so notices arrive without polling.
    _notificador = new QSocketNotifier(PQsocket(_escucha->crudo()), QSocketNotifier::Read, this);
    connect(_notificador, &QSocketNotifier::activated, this, &ServidorBackend::leerNotificaciones);
    return true;
}

// PQconsumeInput moves the waiting data into libpq's buffer, and PQnotifies then hands out notices
// until it returns null, so several that arrive together are handled in one call.
void ServidorBackend::leerNotificaciones()
{
    PGconn* c = _escucha->crudo();
    if (!PQconsumeInput(c)) {
        qCWarning(lcServidorBackend) << "conexión de avisos perdida";
        // A closed socket keeps reporting itself as readable; left enabled, the notifier would
        // call this slot over and over.
        _notificador->setEnabled(false);
        return;
    }
    while (PGnotify* n = PQnotifies(c)) {
        const std::string canal = n->relname;
        const std::string carga = n->extra ? n->extra : "";
        PQfreemem(n);
        if (canal == "velmora_realtime") {
            _realtime->cambioAnotado(carga);
        } else if (canal == "pgrst" && (carga.empty() || carga == "reload schema")) {
            // Other payloads on this channel are ignored. A failed reload is only logged, and the
            // remaining notices are still handled.
            std::string motivo;
            if (!_ctx.esquema.cargar(_ctx.conexion, &motivo))
                qCWarning(lcServidorBackend) << "no se pudo recargar el esquema:" << motivo.c_str();
        }
    }
}

// True tells Qt that the request is dealt with, which includes the 401 and 404 answers built by
// atender. False leads to missingHandler.
bool ServidorBackend::handleRequest(const QHttpServerRequest& request, QTcpSocket* socket)
{
    // Paso a WebSocket: sin escribir nada se acepta (lo completa el servidor HTTP); en otra ruta, 404.
    if (request.value("upgrade").compare("websocket", Qt::CaseInsensitive) == 0)
        return request.url().path() == QStringLiteral("/realtime/v1/websocket");
    const auto peticion = ServidorBackendInterno::convertir(request);
    // Shared because the callback can outlive this call, and the responder, which can't be copied,
    // has to live as long as it does.
    auto responder = std::make_shared<QHttpServerResponder>(makeResponder(request, socket));
    // Una respuesta diferida solo se escribe si quien preguntó sigue conectado.
    QPointer<QTcpSocket> vivo(socket);
    const bool cabeza = peticion.metodo == "HEAD";
    const EntregaHttp entregar = [responder, vivo, cabeza](RespuestaHttp respuesta) {
        if (vivo && vivo->state() == QAbstractSocket::ConnectedState)
            ServidorBackendInterno::escribir(*responder, respuesta, cabeza);
    };
    // A value is written right away; an empty result means the callback will write it. Doing both
    // would send two answers to one request.
    if (const auto respuesta = atender(peticion, entregar))
        ServidorBackendInterno::escribir(*responder, *respuesta, cabeza);
    return true;
}

void ServidorBackend::missingHandler(const QHttpServerRequest& request, QTcpSocket* socket)
{
    makeResponder(request, socket).write(QHttpServerResponder::StatusCode::NotFound);
}

// An empty result means success, and only then is identidad filled in; otherwise the result is the
// 401 to send back.
std::optional<RespuestaHttp> ServidorBackend::identificar(const PeticionHttp& peticion, Identidad* identidad)
{
    const std::string autorizacion = peticion.cabecera("authorization");
    std::string token;
    // "bearer " has 7 characters, so only a longer header can carry a token. The scheme matches in
    // any case: "BEARER abc" gives "abc".
    if (autorizacion.size() > 7) {
        std::string prefijo = autorizacion.substr(0, 7);
        for (auto& c : prefijo)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (prefijo == "bearer ")
            token = autorizacion.substr(7);
    }
    // No header, another scheme or a bare "Bearer" all count as an anonymous caller. The public
    // key is itself a JWT signed with the same secret in main, so it passes through the same
    // verification.
    if (token.empty())
        token = _ctx.claveAnon;
    Jwt::Fallo fallo = Jwt::Fallo::Ninguno;
    auto claims = Jwt::verificar(token, _ctx.ajustes.secretoJwt, _ctx.ahora(), &fallo);
    const std::string rol = claims ? claims->value("role", "") : std::string();
    if (!claims || (rol != "anon" && rol != "authenticated" && rol != "service_role")) {
        // Expiry has its own code; other verification failures and unknown roles share PGRST301.
        const bool caducado = fallo == Jwt::Fallo::Caducado;
        ErrorRest e{401, caducado ? "PGRST303" : "PGRST301", caducado ? "JWT expired" : "JWT invalid",
                    std::nullopt, std::nullopt};
        auto r = e.respuesta();
        r.cabeceras.emplace_back("WWW-Authenticate",
                                 std::string("Bearer error=\"invalid_token\", error_description=\"") +
                                     (caducado ? "JWT expired" : "JWT invalid") + "\"");
        return r;
    }
    identidad->rol = rol;
    identidad->claims = volcar(*claims);
    identidad->token = token;
    // Both claims are optional: the keys signed in main carry neither, and usuario and sesion are
    // then left untouched.
    if (claims->contains("sub") && (*claims)["sub"].is_string())
        identidad->usuario = (*claims)["sub"].get<std::string>();
    if (claims->contains("session_id") && (*claims)["session_id"].is_string())
        identidad->sesion = (*claims)["session_id"].get<std::string>();
    return std::nullopt;
}

// The order of the checks matters. Hooks come first, so they need no key and aren't recorded;
// keyless downloads return before the key check and therefore can't be given a forced answer.
std::optional<RespuestaHttp> ServidorBackend::atender(const PeticionHttp& peticion,
                                                      const EntregaHttp& entregar)
{
    const std::string& ruta = peticion.ruta;
    if (_ctx.ajustes.modoPruebas && ruta.rfind("/__pruebas/", 0) == 0)
        return ganchoPruebas(peticion, ruta.substr(11));
    if (_ctx.ajustes.modoPruebas)
        _peticiones.push_back(Json{{"metodo", peticion.metodo}, {"ruta", ruta}});

    // Descargas públicas y firmadas: sin clave, como en el servicio alojado.
    if (ServicioStorage::sinClave(peticion))
        return _storage.atender(peticion, ruta.substr(12));

    std::string clave = peticion.cabecera("apikey");
    if (clave.empty())
        clave = peticion.parametro("apikey");
    if (clave.empty())
        return RespuestaHttp::json(401, Json{{"message", "No API key found in request"},
                                             {"hint", "No `apikey` request header or url param was found."}});
    // Either key lets the request in, but for REST calls it grants no role: that comes from the
    // Authorization token alone.
    if (clave != _ctx.claveAnon && clave != _ctx.claveServicio)
        return RespuestaHttp::json(
            401, Json{{"message", "Invalid API key"},
                      {"hint", "Double check your Supabase `anon` or `service_role` API key."}});
    if (_ctx.ajustes.modoPruebas) {
        // Recorded before the forced answers, so a call that gets a forced status is still listed.
        // A body that isn't valid JSON is noted as null and the request goes on.
        if (ruta.rfind("/rest/v1/rpc/", 0) == 0) {
            const Json parametros =
                CamposJson::leer(peticion.cuerpo.isEmpty() ? QByteArray("{}") : peticion.cuerpo);
            _llamadasRpc.push_back(
                Json{{"funcion", ruta.substr(13)},
                     {"parametros", parametros.is_discarded() ? Json(nullptr) : parametros}});
        }
        // With a count of 2, the first request leaves 1, the second leaves 0 and removes the
        // entry, and the third reaches the service. The status is copied first because erasing
        // invalidates the iterator.
        if (auto f = _forzadas.find(ruta); f != _forzadas.end()) {
            const int estado = f->second.first;
            if (--f->second.second <= 0)
                _forzadas.erase(f);
            return RespuestaHttp::vacia(estado);
        }
    }

    // Services receive the path without its prefix: "/auth/v1/token" becomes "token". Each substr
    // length must match its prefix. Only the functions service gets the callback, so only it can
    // answer later.
    if (ruta.rfind("/auth/v1/", 0) == 0)
        return _auth.atender(peticion, ruta.substr(9));
    if (ruta.rfind("/functions/v1/", 0) == 0)
        return _funciones.atender(peticion, ruta.substr(14), entregar);
    if (ruta.rfind("/storage/v1/", 0) == 0)
        return _storage.atender(peticion, ruta.substr(12));
    if (ruta.rfind("/rest/v1/", 0) == 0) {
        Identidad identidad;
        if (auto error = identificar(peticion, &identidad))
            return *error;
        RespuestaHttp r = _rest.atender(peticion, identidad, ruta.substr(9));
        // Un borrado de filas puede dejar objetos en la cola (los de una respuesta de formulario).
        if (peticion.metodo == "DELETE")
            _storage.vaciarColaBorrado();
        return r;
    }
    return RespuestaHttp::json(404, Json{{"message", "no Route matched with those values"}});
}

// Arguments come from a JSON object in the body. An empty body counts as {}, so hooks without
// arguments can be called bare.
RespuestaHttp ServidorBackend::ganchoPruebas(const PeticionHttp& peticion, const std::string& recurso)
{
    const Json cuerpo = CamposJson::leer(peticion.cuerpo.isEmpty() ? QByteArray("{}") : peticion.cuerpo);
    if (cuerpo.is_discarded() || !cuerpo.is_object())
        return RespuestaHttp::json(400, Json{{"error", "cuerpo no válido"}});
    if (recurso == "salud")
        return RespuestaHttp::json(200, Json{{"ok", true}});
    if (recurso == "reloj") {
        // Sin él, la hora real. Más de cien años no es adelantar el reloj (y el instante se saldría de 64
        // bits).
        const auto desplazamiento = CamposJson::campo(cuerpo, "desplazamientoS")
                                        ? CamposJson::entero(cuerpo, "desplazamientoS")
                                        : std::optional<qint64>(0);
        if (!desplazamiento || std::abs(*desplazamiento) > ServidorBackendInterno::maximoDesplazamientoS)
            return RespuestaHttp::json(400, Json{{"error", "desplazamientoS no válido"}});
        _ctx.desplazamientoRelojS = *desplazamiento;
        return RespuestaHttp::json(200, Json{{"desplazamientoS", _ctx.desplazamientoRelojS}});
    }
    if (recurso == "cerrar-realtime") {
        _realtime->cerrarTodo();
        return RespuestaHttp::json(200, Json{{"ok", true}});
    }
    if (recurso == "forzar") {
        // Las próximas `veces` peticiones a `ruta` contestan `estado` sin cuerpo.
        const auto ruta = CamposJson::texto(cuerpo, "ruta").value_or("");
        const qint64 estado = CamposJson::entero(cuerpo, "estado").value_or(0);
        const qint64 veces = CamposJson::entero(cuerpo, "veces").value_or(1);
        if (ruta.empty() || estado < 100 || estado > 599 || veces < 1)
            return RespuestaHttp::json(400, Json{{"error", "ruta, estado o veces no válidos"}});
        // The path must equal the decoded request path, without its query. Forcing it again
        // replaces the earlier status and count, and counts too large for an int are capped.
        _forzadas[ruta] = {int(estado), int(std::min<qint64>(veces, std::numeric_limits<int>::max()))};
        return RespuestaHttp::json(200, Json{{"ok", true}});
    }
    if (recurso == "cerrar-realtime") {
        _realtime->cerrarTodo();
        return RespuestaHttp::json(200, Json{{"ok", true}});
    }
    if (recurso == "llamadas-rpc") {
        // Las llamadas a funciones RPC recibidas desde la última vez que se vaciaron.
        Json lista = Json::array();
        for (const auto& llamada : _llamadasRpc)
            lista.push_back(llamada);
        // The answer still holds the calls being cleared, because lista is already a full copy.
        if (CamposJson::booleano(cuerpo, "vaciar").value_or(false))
            _llamadasRpc.clear();
        return RespuestaHttp::json(200, Json{{"llamadas", lista}});
    }
    if (recurso == "peticiones") {
        // Las peticiones recibidas (con y sin clave) desde la última vez que se vaciaron.
        Json lista = Json::array();
        for (const auto& p : _peticiones)
            lista.push_back(p);
        if (CamposJson::booleano(cuerpo, "vaciar").value_or(false))
            _peticiones.clear();
        return RespuestaHttp::json(200, Json{{"peticiones", lista}});
    }
    if (recurso == "recargar") {
        std::string motivo;
        // Does the same load as a notice on pgrst, but hands the reason for a failure back to the
        // caller.
        if (!_ctx.esquema.cargar(_ctx.conexion, &motivo))
            return RespuestaHttp::json(500, Json{{"error", motivo}});
        return RespuestaHttp::json(200, Json{{"ok", true}});
    }
    return RespuestaHttp::json(404, Json{{"error", "gancho desconocido"}});
}
