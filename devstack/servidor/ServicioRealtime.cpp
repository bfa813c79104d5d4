/*
 * Speaks the Phoenix channel protocol over WebSockets and pushes table changes, presence and
 * broadcasts to the channels that clients join. aceptar admits a socket and wires its signals;
 * text and binary frames are brought to one JSON shape and meet in atenderMensaje, which routes
 * them. _sockets owns the sockets, _conexiones holds the channels of a connection under its raw
 * pointer, and _presencias holds the presence entries by topic. Database changes arrive through
 * cambioAnotado, which reads a logged row and sends it to the channels whose links, filters and
 * read rights match. A timer runs revisar to drop silent sockets and expired channels.
 */
#include "ServicioRealtime.h"

#include "CamposJson.h"
#include "ConsultaRest.h"
#include "Jwt.h"

#include <QDateTime>
#include <QTimer>
#include <QUrlQuery>
#include <QUuid>
#include <QWebSocket>

#include <algorithm>
#include <cctype>
#include <optional>
#include <set>

namespace ServicioRealtimeInterno {

// Gives an empty string for a missing key, for a value that is not a string and for a j that is
// not an object, so callers can treat client input of an unexpected shape as simply absent.
std::string textoDe(const Json& j, const char* clave)
{
    auto it = j.find(clave);
    return (it != j.end() && it->is_string()) ? it->get<std::string>() : std::string();
}

// Valor de una columna como lo compara un filtro (texto, número o booleano en su forma JSON).
std::optional<std::string> valorColumna(const Json& registro, const std::string& columna)
{
    // A missing column and a JSON null both come out as no value, which cumpleFiltro and puedeLeer
    // take as "does not match".
    if (!registro.is_object() || !registro.contains(columna) || registro[columna].is_null())
        return std::nullopt;
    const auto& v = registro[columna];
    // Strings go out without JSON quotes and the rest in JSON form: 5 becomes "5" and true becomes
    // "true", texts that PostgreSQL can cast back to the column type.
    return v.is_string() ? v.get<std::string>() : volcar(v);
}

// Turns the SQL name of a type into PostgreSQL's short internal one for the column list of a
// change, so "bigint" gives "int8". A type outside the table, such as "uuid", passes through
// unchanged.
std::string tipoCorto(const std::string& tipo)
{
    static const std::map<std::string, std::string> nombres = {{"bigint", "int8"},
                                                               {"integer", "int4"},
                                                               {"smallint", "int2"},
                                                               {"boolean", "bool"},
                                                               {"double precision", "float8"},
                                                               {"real", "float4"},
                                                               {"timestamp with time zone", "timestamptz"},
                                                               {"timestamp without time zone", "timestamp"},
                                                               {"text[]", "_text"},
                                                               {"integer[]", "_int4"},
                                                               {"bigint[]", "_int8"}};
    auto it = nombres.find(tipo);
    return it == nombres.end() ? tipo : it->second;
}

// Literal de array de PostgreSQL con cada elemento entre comillas.
std::string literalArray(const std::vector<std::string>& elementos)
{
    // With the elements a"b and c the result is {"a\"b","c"}. Quoting keeps commas and braces
    // inside an element from splitting it and keeps the text NULL from being read as a null; an
    // empty list gives {}.
    std::string r = "{";
    for (std::size_t i = 0; i < elementos.size(); ++i) {
        r += i ? ",\"" : "\"";
        for (char c : elementos[i]) {
            if (c == '"' || c == '\\')
                r += '\\';
            r += c;
        }
        r += '"';
    }
    return r + "}";
}

// "a,\"b, c\",d" → {a, "b, c", d}: comas fuera de comillas; \" y \\ dentro.
std::optional<std::vector<std::string>> partirLista(const std::string& s)
{
    // A quote only switches the state and is dropped from the result. Empty elements are kept, so
    // "a,,b" gives three, and an empty text gives one empty element; the result therefore has at
    // least one.
    std::vector<std::string> r;
    std::string actual;
    bool comillas = false;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        if (comillas && c == '\\' && i + 1 < s.size()) {
            actual += s[++i];
        } else if (c == '"') {
            comillas = !comillas;
        } else if (c == ',' && !comillas) {
            r.push_back(actual);
            actual.clear();
        } else {
            actual += c;
        }
    }
    // A quote left open means that the limits of the last element are unknown, so the whole list
    // is refused; leerCondicion reports it as unbalanced quotes.
    if (comillas)
        return std::nullopt;
    r.push_back(actual);
    return r;
}

// El filtro partido en condiciones: por las comas seguidas de "columna=" que no están entre comillas ni
// entre paréntesis (las de una lista de in van dentro de ellos).
std::vector<std::string> partirCondiciones(const std::string& filtro)
{
    // "estado=in.(a,b),id=eq.5" gives two conditions: the first comma lies inside parentheses and
    // the second is followed by "id=". "nombre=eq.a,b" stays whole, because no "=" comes after the
    // b.
    std::vector<std::string> r;
    std::string actual;
    bool comillas = false;
    int parentesis = 0;
    const auto siguenColumnaEIgual = [&](std::size_t desde) {
        std::size_t i = desde;
        while (i < filtro.size() && (std::isalnum(static_cast<unsigned char>(filtro[i])) || filtro[i] == '_'))
            ++i;
        // At least one name character is needed before the "=", so ",=" does not open a new
        // condition.
        return i > desde && i < filtro.size() && filtro[i] == '=';
    };
    for (std::size_t i = 0; i < filtro.size(); ++i) {
        const char c = filtro[i];
        if (comillas && c == '\\' && i + 1 < filtro.size()) {
            // The backslash and the character after it are both copied, and quotes stay in the
            // text too, because partirLista interprets them later. Skipping the escaped character
            // here keeps an escaped quote from closing the quoted part.
            actual += c;
            actual += filtro[++i];
            continue;
        }
        // Parentheses count only outside quotes, and a stray ")" at depth zero is ignored, so the
        // depth cannot go negative and stop later commas from splitting.
        if (c == '"')
            comillas = !comillas;
        else if (!comillas && c == '(')
            ++parentesis;
        else if (!comillas && c == ')' && parentesis > 0)
            --parentesis;
        if (c == ',' && !comillas && parentesis == 0 && siguenColumnaEIgual(i + 1)) {
            r.push_back(actual);
            actual.clear();
            continue;
        }
        actual += c;
    }
    r.push_back(actual);
    return r;
}

// Takes the first 20 of the 32 hexadecimal digits of a random UUID; presencia puts it in phx_ref
// to tell one tracked entry from another.
std::string nuevaReferencia()
{
    return QUuid::createUuid().toString(QUuid::Id128).left(20).toStdString();
}

} // namespace ServicioRealtimeInterno

ServicioRealtime::ServicioRealtime(ContextoServidor& contexto, QObject* padre)
    : QObject(padre), _ctx(contexto), _revision(new QTimer(this))
{
    // revisar runs every 5 seconds, so a silence or an expiry is noticed up to about that much
    // after its limit.
    _revision->setInterval(5000);
    connect(_revision, &QTimer::timeout, this, &ServicioRealtime::revisar);
    _revision->start();
}

ServicioRealtime::~ServicioRealtime() = default;

// Takes ownership of the socket. The path and the API key are checked first and then the protocol
// version; a refused socket is closed with its reason and does not enter _conexiones or _sockets.
void ServicioRealtime::aceptar(std::unique_ptr<QWebSocket> socket)
{
    const QUrl url = socket->requestUrl();
    const QUrlQuery consulta(url);
    const std::string clave =
        consulta.queryItemValue(QStringLiteral("apikey"), QUrl::FullyDecoded).toStdString();
    const QString vsn = consulta.queryItemValue(QStringLiteral("vsn"));
    if (url.path() != QStringLiteral("/realtime/v1/websocket") ||
        (clave != _ctx.claveAnon && clave != _ctx.claveServicio)) {
        socket->close(QWebSocketProtocol::CloseCodePolicyViolated, QStringLiteral("Unauthorized"));
        // Ownership is given up and the deletion left to the event loop, since destroying the
        // socket at once would cut short what Qt still has to do for the close.
        socket.release()->deleteLater();
        return;
    }
    // A missing vsn is accepted and handled as version 1, because only the exact text "2.0.0" sets
    // the v2 flag below.
    if (!vsn.isEmpty() && vsn != QStringLiteral("1.0.0") && vsn != QStringLiteral("2.0.0")) {
        socket->close(QWebSocketProtocol::CloseCodeProtocolError, QStringLiteral("Unsupported vsn"));
        socket.release()->deleteLater();
        return;
    }
    // The raw pointer stays valid after the unique_ptr is moved into _sockets, because the move
    // does not relocate the socket itself. It is the key of _conexiones and the value the three
    // lambdas capture.
    QWebSocket* s = socket.get();
    _conexiones[s] = Conexion{s, {}, QDateTime::currentSecsSinceEpoch(), vsn == QStringLiteral("2.0.0")};
    connect(s, &QWebSocket::textMessageReceived, this,
            [this, s](const QString& texto) { alMensaje(s, texto); });
    connect(s, &QWebSocket::binaryMessageReceived, this,
            [this, s](const QByteArray& datos) { alMensajeBinario(s, datos); });
    connect(s, &QWebSocket::disconnected, this, [this, s] { alCerrar(s); });
    _sockets.push_back(std::move(socket));
}

// Runs from the socket's own disconnected signal. Presence goes first, so that other members get
// their presence_diff, then the connection entry, and last the socket. A second call for the same
// socket finds nothing and does nothing.
void ServicioRealtime::alCerrar(QWebSocket* socket)
{
    auto it = _conexiones.find(socket);
    if (it != _conexiones.end()) {
        std::vector<std::string> topics;
        for (const auto& [topic, canal] : it->second.canales)
            topics.push_back(topic);
        for (const auto& t : topics)
            quitarPresencia(socket, t);
        _conexiones.erase(it);
    }
    auto s =
        std::find_if(_sockets.begin(), _sockets.end(), [socket](const auto& p) { return p.get() == socket; });
    if (s != _sockets.end()) {
        // The signal being handled comes from this very object, so it must not be destroyed here;
        // deleteLater waits until control is back in the event loop.
        s->release()->deleteLater();
        _sockets.erase(s);
    }
}

void ServicioRealtime::cerrarTodo()
{
    // abort can emit disconnected straight away, and alCerrar then erases from _conexiones.
    // Walking a copy of the pointers keeps that from invalidating the loop.
    std::vector<QWebSocket*> todos;
    for (const auto& [s, c] : _conexiones)
        todos.push_back(s);
    for (auto* s : todos)
        s->abort();
}

// The one place where the two wire formats differ on output: version 2 gets the array [join_ref,
// ref, topic, event, payload], version 1 an object with named fields. A socket not in _conexiones
// is written to as version 1.
void ServicioRealtime::enviar(QWebSocket* socket, const std::string& topic, const std::string& evento,
                              const Json& payload, const Json& ref, const Json& joinRef)
{
    auto c = _conexiones.find(socket);
    if (c != _conexiones.end() && c->second.v2) {
        socket->sendTextMessage(
            QString::fromStdString(volcar(Json::array({joinRef, ref, topic, evento, payload}))));
        return;
    }
    Json m;
    m["topic"] = topic;
    m["event"] = evento;
    m["payload"] = payload;
    m["ref"] = ref;
    // Version 1 leaves the field out when there is no join reference, while the array of version 2
    // keeps a null in its place so that the positions hold.
    if (!joinRef.is_null())
        m["join_ref"] = joinRef;
    socket->sendTextMessage(QString::fromStdString(volcar(m)));
}

// Copies ref and join_ref from the request into the phx_reply, which is how the client pairs the
// answer with the message it sent.
void ServicioRealtime::responder(QWebSocket* socket, const Json& mensaje, const std::string& estado,
                                 const Json& respuesta)
{
    enviar(socket, ServicioRealtimeInterno::textoDe(mensaje, "topic"), "phx_reply",
           Json{{"status", estado}, {"response", respuesta}}, CamposJson::valor(mensaje, "ref"),
           CamposJson::valor(mensaje, "join_ref"));
}

void ServicioRealtime::alMensaje(QWebSocket* socket, const QString& texto)
{
    using namespace ServicioRealtimeInterno;
    auto it = _conexiones.find(socket);
    if (it == _conexiones.end())
        return;
    Conexion& c = it->second;
    // Noted before parsing, so even a malformed message counts as activity and puts off the
    // silence limit in revisar.
    c.ultimoMensaje = QDateTime::currentSecsSinceEpoch();
    Json m = CamposJson::leer(texto.toUtf8());
    if (c.v2) {
        // [join_ref, ref, topic, event, payload]
        if (m.is_discarded() || !m.is_array() || m.size() != 5)
            return;
        // The array is rewritten as the object form of version 1, so that atenderMensaje and
        // everything after it deal with a single shape.
        m = Json{{"join_ref", m[0]}, {"ref", m[1]}, {"topic", m[2]}, {"event", m[3]}, {"payload", m[4]}};
    }
    if (m.is_discarded() || !m.is_object())
        return;
    atenderMensaje(c, m);
}

// Unpacks a binary broadcast and hands it to atenderMensaje as if it had come as text. Frames are
// taken from version 2 connections only, and one that is short, of another type or not JSON is
// dropped without a reply.
void ServicioRealtime::alMensajeBinario(QWebSocket* socket, const QByteArray& datos)
{
    auto it = _conexiones.find(socket);
    if (it == _conexiones.end() || !it->second.v2)
        return;
    Conexion& c = it->second;
    c.ultimoMensaje = QDateTime::currentSecsSinceEpoch();
    // Difusión del usuario (tipo 3): tipo, largos de join_ref, ref, topic, evento y metadatos, codificación
    // (1 = JSON), los textos y la carga. Las cargas binarias no se admiten.
    constexpr int cabecera = 7;
    if (datos.size() < cabecera || static_cast<unsigned char>(datos[0]) != 3)
        return;
    int largos[5];
    int total = cabecera;
    for (int i = 0; i < 5; ++i) {
        // The cast makes a length byte of 128 or more count as positive. With lengths 1, 1, 13, 5
        // and 0 the texts take 20 bytes, total is 27, and the payload starts at byte 27.
        largos[i] = static_cast<unsigned char>(datos[1 + i]);
        total += largos[i];
    }
    // Checked before any text is cut out, so the lengths announced by the client cannot reach past
    // the end of the frame.
    if (datos.size() < total || static_cast<unsigned char>(datos[6]) != 1)
        return;
    std::string textos[5];
    int pos = cabecera;
    for (int i = 0; i < 5; ++i) {
        textos[i] = datos.mid(pos, largos[i]).toStdString();
        pos += largos[i];
    }
    Json carga = CamposJson::leer(datos.mid(pos));
    if (carga.is_discarded())
        return;
    Json payload = Json::object();
    if (!textos[4].empty()) {
        const Json meta = CamposJson::leer(textos[4]);
        if (meta.is_object())
            payload = meta;
    }
    // Written after the metadata has been copied in, so metadata fields named type, event or
    // payload are replaced by the frame's own values.
    payload["type"] = "broadcast";
    payload["event"] = textos[3];
    payload["payload"] = carga;
    const Json m = {{"join_ref", textos[0].empty() ? Json(nullptr) : Json(textos[0])},
                    {"ref", textos[1].empty() ? Json(nullptr) : Json(textos[1])},
                    {"topic", textos[2]},
                    {"event", "broadcast"},
                    {"payload", payload}};
    atenderMensaje(c, m);
}

// Heartbeats and joins are handled before the channel lookup because neither needs a joined topic.
// Other events on a topic this connection has not joined get an "unmatched topic" error.
void ServicioRealtime::atenderMensaje(Conexion& c, const Json& m)
{
    using namespace ServicioRealtimeInterno;
    QWebSocket* socket = c.socket;
    const std::string topic = textoDe(m, "topic");
    const std::string evento = textoDe(m, "event");
    if (topic == "phoenix" && evento == "heartbeat") {
        responder(socket, m, "ok", Json::object());
        return;
    }
    if (evento == "phx_join") {
        unirse(c, m);
        return;
    }
    auto canal = c.canales.find(topic);
    if (canal == c.canales.end()) {
        responder(socket, m, "error", Json{{"reason", "unmatched topic"}});
        return;
    }
    if (evento == "phx_leave") {
        // The reply goes out before salir, which erases the channel and sends phx_close; from then
        // on the iterator canal is no longer valid.
        responder(socket, m, "ok", Json::object());
        salir(c, topic, true);
    } else if (evento == "access_token") {
        const std::string token = textoDe(CamposJson::objeto(m, "payload"), "access_token");
        // Renews the identity that puedeLeer uses and the expiry that revisar watches. A token
        // that does not verify, or whose role is neither authenticated nor anon, leaves the
        // channel with its earlier claims, and no reply is sent in either case.
        auto claims = Jwt::verificar(token, _ctx.ajustes.secretoJwt, _ctx.ahora());
        if (claims && (claims->value("role", "") == "authenticated" || claims->value("role", "") == "anon")) {
            canal->second.rol = CamposJson::texto(*claims, "role").value_or("anon");
            canal->second.claims = volcar(*claims);
            canal->second.caduca = CamposJson::entero(*claims, "exp").value_or(0);
        }
    } else if (evento == "presence") {
        presencia(c, canal->second, m);
    } else if (evento == "broadcast") {
        difundir(c, canal->second, m);
    }
}

// Builds the new channel in a local variable and stores it only after the checks have passed, so a
// refused join leaves an existing channel on the same topic as it was.
void ServicioRealtime::unirse(Conexion& c, const Json& m)
{
    using namespace ServicioRealtimeInterno;
    const std::string topic = textoDe(m, "topic");
    const Json payload = CamposJson::objeto(m, "payload");
    const Json config = CamposJson::objeto(payload, "config");
    // rfind with position 0 is a prefix test. The rule matters later: the substr(9) calls cut off
    // exactly the nine characters of "realtime:", turning "realtime:sala" into "sala".
    if (topic.rfind("realtime:", 0) != 0) {
        responder(c.socket, m, "error", Json{{"reason", "Unauthorized: topic must start with realtime:"}});
        return;
    }
    if (CamposJson::booleano(config, "private").value_or(false)) {
        responder(c.socket, m, "error", Json{{"reason", "Unauthorized: private channels are not supported"}});
        return;
    }
    // Without a token of its own the channel joins with the anonymous key, which goes through the
    // same verification as a user's token.
    std::string token = textoDe(payload, "access_token");
    if (token.empty())
        token = _ctx.claveAnon;
    Jwt::Fallo fallo = Jwt::Fallo::Ninguno;
    auto claims = Jwt::verificar(token, _ctx.ajustes.secretoJwt, _ctx.ahora(), &fallo);
    if (!claims) {
        std::string motivo = fallo == Jwt::Fallo::Caducado ? "InvalidJWTExpiration: Token has expired"
                             : fallo == Jwt::Fallo::Formato
                                 ? "MalformedJWT: The token provided is not a valid JWT"
                                 : "JwtSignatureError: Failed to validate JWT signature";
        responder(c.socket, m, "error", Json{{"reason", motivo}});
        return;
    }
    const std::string rol = claims->value("role", "");
    if (rol != "anon" && rol != "authenticated" && rol != "service_role") {
        responder(c.socket, m, "error", Json{{"reason", "Unauthorized: invalid role"}});
        return;
    }

    Canal canal;
    canal.topic = topic;
    // The join reference is kept because salir sends it back in phx_close. A client that sends no
    // join_ref field has its ref used instead.
    canal.joinRef = (m.contains("join_ref") ? CamposJson::texto(m, "join_ref") : CamposJson::texto(m, "ref"))
                        .value_or(std::string());
    canal.rol = rol;
    canal.claims = volcar(*claims);
    canal.caduca = CamposJson::entero(*claims, "exp").value_or(0);
    const Json presencia = CamposJson::objeto(config, "presence");
    canal.clavePresencia = textoDe(presencia, "key");
    // Without an explicit "enabled", giving a key is enough to switch presence on. The flag
    // decides whether the presence_state snapshot is sent after the join.
    canal.presencia = CamposJson::booleano(presencia, "enabled").value_or(!canal.clavePresencia.empty());
    // A random key keeps clients that gave none from being grouped under one presence entry.
    if (canal.clavePresencia.empty())
        canal.clavePresencia = QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString();
    const Json broadcast = CamposJson::objeto(config, "broadcast");
    canal.broadcastPropio = CamposJson::booleano(broadcast, "self").value_or(false);
    canal.broadcastAck = CamposJson::booleano(broadcast, "ack").value_or(false);

    Json respuesta = Json::object();
    if (config.contains("postgres_changes") && config["postgres_changes"].is_array() &&
        !config["postgres_changes"].empty()) {
        Json lista = Json::array();
        for (const auto& e : config["postgres_changes"]) {
            Enlace enlace;
            enlace.evento = textoDe(e, "event");
            enlace.esquema = textoDe(e, "schema");
            enlace.tabla = textoDe(e, "table");
            enlace.filtro = textoDe(e, "filter");
            // A link without a schema is taken as "public", the schema that the change messages
            // carry.
            if (enlace.esquema.empty())
                enlace.esquema = "public";
            static const std::set<std::string> eventos = {"INSERT", "UPDATE", "DELETE", "*"};
            std::string error;
            if (!eventos.count(enlace.evento))
                error = "invalid event";
            else if (enlace.esquema != "public" && enlace.esquema != "*")
                error = "invalid schema";
            else if (!enlace.tabla.empty() && enlace.tabla != "*" && !_ctx.esquema.tabla(enlace.tabla))
                error = "table " + enlace.tabla + " does not exist";
            // The filter is read only once the table is known to exist, since its columns decide
            // which conditions are valid. The first bad link rejects the whole join.
            if (error.empty() && !enlace.filtro.empty())
                error = leerFiltro(enlace);
            if (!error.empty()) {
                responder(c.socket, m, "error",
                          Json{{"reason", "Unable to subscribe to changes with given parameters: " + error}});
                return;
            }
            // The counter belongs to the service, so ids do not repeat between channels or
            // connections. The id is echoed in the reply, and cambioAnotado later sends it in
            // "ids" so the client can tell which of its subscriptions matched.
            enlace.id = ++_siguienteEnlace;
            Json eco = e;
            eco["id"] = enlace.id;
            lista.push_back(eco);
            canal.enlaces.push_back(enlace);
        }
        respuesta["postgres_changes"] = lista;
    }

    // Como el servicio alojado: una tabla fuera de la publicación no tiene cambios que dar; la unión vale
    // (difusión y presencia siguen), pero el aviso del sistema dice que no hay tiempo real para ella y el
    // canal no recibe cambios.
    std::string sinPublicar;
    // Stops at the first link whose table is not published, so the message names that one alone.
    for (const auto& e : canal.enlaces) {
        if (publicada(e.tabla))
            continue;
        // Rebuilds the conditions as text for the notice: id=in.(1,2) becomes {"id", "in",
        // "(1,2)"}.
        std::string filtros;
        for (const auto& cond : e.condiciones) {
            std::string valores;
            for (const auto& v : cond.valores)
                valores += (valores.empty() ? "" : ",") + v;
            if (cond.operador == "in")
                valores = "(" + valores + ")";
            filtros += (filtros.empty() ? "" : ", ") + std::string("{\"") + cond.columna + "\", \"" +
                       cond.operador + "\", \"" + valores + "\"}";
        }
        sinPublicar =
            "Unable to subscribe to changes with given parameters. Please check Realtime is enabled "
            "for the given connect parameters: [event: " +
            e.evento + ", schema: " + e.esquema + ", table: " + (e.tabla.empty() ? "*" : e.tabla) +
            ", filters: [" + filtros + "]]";
        break;
    }
    // One unpublished table takes the links of the whole channel with it, including those on
    // published tables. The reply still lists their ids, and the system message carries the error.
    if (!sinPublicar.empty())
        canal.enlaces.clear();

    // Joining a topic again replaces the old channel without a phx_close. salir has to run before
    // the new one is stored, or it would erase the new one and leave the presence of the old one
    // behind.
    if (c.canales.count(topic))
        salir(c, topic, false);
    const bool conCambios = respuesta.contains("postgres_changes");
    const bool conPresencia = canal.presencia;
    c.canales[topic] = canal;
    // The order is the reply to the join, then the system notice about changes, then the presence
    // snapshot, so the client knows it has joined before anything else arrives on the topic.
    responder(c.socket, m, "ok", respuesta);
    if (conCambios)
        enviar(c.socket, topic, "system",
               Json{{"channel", topic.substr(9)},
                    {"extension", "postgres_changes"},
                    {"message", sinPublicar.empty() ? std::string("Subscribed to PostgreSQL") : sinPublicar},
                    {"status", sinPublicar.empty() ? "ok" : "error"}},
               nullptr);
    if (conPresencia)
        enviar(c.socket, topic, "presence_state", estadoPresencia(topic), nullptr);
}

// Fills enlace.condiciones and returns an empty string on success or the reason on failure. A
// specific table is required because the conditions are checked against its column types.
std::string ServicioRealtime::leerFiltro(Enlace& enlace)
{
    using namespace ServicioRealtimeInterno;
    if (enlace.tabla.empty() || enlace.tabla == "*")
        return "a filter requires a table";
    // Varias condiciones separadas por comas: todas han de cumplirse.
    for (const std::string& texto : partirCondiciones(enlace.filtro)) {
        Enlace::Condicion condicion;
        if (auto error = leerCondicion(enlace.tabla, texto, condicion); !error.empty())
            return error;
        enlace.condiciones.push_back(std::move(condicion));
    }
    return {};
}

// Reads "id=in.(1,2)" as column id, operator in and values 1 and 2. An empty return means success,
// and condicion then has at least one value, an operator from the set and the type of a real
// column, which cumpleFiltro relies on.
std::string ServicioRealtime::leerCondicion(const std::string& tabla, const std::string& texto,
                                            Enlace::Condicion& condicion)
{
    using namespace ServicioRealtimeInterno;
    // col=op.valor con op en eq neq lt lte gt gte in (in: hasta 100 valores entre paréntesis).
    static const std::set<std::string> operadores = {"eq", "neq", "lt", "lte", "gt", "gte", "in"};
    // Only the first "=" and then the first "." separate parts, so the value may contain both:
    // "nota=eq.a=b.c" compares with "a=b.c".
    const auto igual = texto.find('=');
    if (igual == std::string::npos)
        return "invalid filter: expected column=operator.value";
    const std::string col = texto.substr(0, igual);
    const std::string resto = texto.substr(igual + 1);
    const auto punto = resto.find('.');
    const std::string op = punto == std::string::npos ? resto : resto.substr(0, punto);
    const std::string valor = punto == std::string::npos ? std::string() : resto.substr(punto + 1);
    const auto* t = _ctx.esquema.tabla(tabla);
    const auto* columna = t ? t->columna(col) : nullptr;
    if (!columna)
        return "invalid filter column " + col;
    // An operator without a dot is refused too, since "id=eq" has no value; "nota=eq." is accepted
    // as far as this check goes, with an empty one.
    if (!operadores.count(op) || punto == std::string::npos)
        return "filter operator not supported: " + op;
    if (op == "in") {
        if (valor.size() < 2 || valor.front() != '(' || valor.back() != ')')
            return "invalid filter: in expects (a,b,…)";
        auto lista = partirLista(valor.substr(1, valor.size() - 2));
        if (!lista)
            return "invalid filter: unbalanced quotes";
        if (lista->size() > 100)
            return "too many values in filter";
        condicion.valores = *lista;
    } else {
        condicion.valores = {valor};
    }
    condicion.columna = col;
    condicion.tipo = columna->tipo;
    condicion.operador = op;
    // Cada valor ha de valer para el tipo de la columna.
    TransaccionPg tx(_ctx.conexion, "service_role", _ctx.claimsServicio(), true);
    // PostgreSQL itself decides whether a value fits, by casting it: "abc" for a bigint column
    // fails here, at the join, and not later on each change. The value travels as a parameter,
    // while the type joined into the SQL comes from the loaded schema and not from the client.
    for (const auto& v : condicion.valores)
        if (!tx.ejecutar("SELECT $1::" + condicion.tipo, {v}).ok())
            return "invalid value for " + col + ": " + v;
    return {};
}

// Builds one query for all conditions. For id=in.(1,2) on a row with id 2 it is SELECT true AND
// $1::bigint = ANY($2::bigint[]), with the parameters 2 and {"1","2"}. A query that fails counts
// as no match.
bool ServicioRealtime::cumpleFiltro(const Enlace& e, const Json& fila)
{
    using namespace ServicioRealtimeInterno;
    // Un null nunca cumple; la comparación la hace PostgreSQL con el tipo de la columna.
    static const std::map<std::string, std::string> sql = {{"eq", "="},   {"neq", "<>"}, {"lt", "<"},
                                                           {"lte", "<="}, {"gt", ">"},   {"gte", ">="}};
    Parametros parametros;
    std::string consulta = "SELECT true";
    for (const auto& c : e.condiciones) {
        const auto v = valorColumna(fila, c.columna);
        if (!v)
            return false;
        // The parameter is added before its number is taken from size(), which makes the first one
        // $1 as PostgreSQL expects.
        parametros.emplace_back(*v);
        const std::string izquierda = "$" + std::to_string(parametros.size()) + "::" + c.tipo;
        if (c.operador == "in") {
            parametros.emplace_back(literalArray(c.valores));
            consulta +=
                " AND " + izquierda + " = ANY($" + std::to_string(parametros.size()) + "::" + c.tipo + "[])";
        } else {
            parametros.emplace_back(c.valores.front());
            // at() finds an entry because leerCondicion admits only the operators of this table
            // and "in", which the branch above handles.
            consulta += " AND " + izquierda + " " + sql.at(c.operador) + " $" +
                        std::to_string(parametros.size()) + "::" + c.tipo;
        }
    }
    TransaccionPg tx(_ctx.conexion, "service_role", _ctx.claimsServicio(), true);
    auto r = tx.ejecutar(consulta, parametros);
    return r.ok() && r.filas() == 1 && r.texto(0, 0) == "t";
}

// An empty table name or "*" asks whether the publication has at least one table of the public
// schema. A failed query gives false, the same as not published.
bool ServicioRealtime::publicada(const std::string& tabla)
{
    TransaccionPg tx(_ctx.conexion, "service_role", _ctx.claimsServicio(), true);
    auto r = tx.ejecutar("SELECT count(*) FROM pg_publication_tables WHERE pubname = 'supabase_realtime' "
                         "AND schemaname = 'public' AND ($1 = '*' OR tablename = $1)",
                         {tabla.empty() ? std::string("*") : tabla});
    return r.ok() && r.filas() == 1 && r.texto(0, 0) != "0";
}

// Takes the channel out of the connection; avisar decides whether the client is told with
// phx_close. topic must not be a reference to the key in c.canales, because it is still read after
// that entry is erased.
void ServicioRealtime::salir(Conexion& c, const std::string& topic, bool avisar)
{
    auto it = c.canales.find(topic);
    if (it == c.canales.end())
        return;
    const std::string joinRef = it->second.joinRef;
    // Done while the channel is still in the map, so the member that leaves also gets the
    // presence_diff about itself.
    quitarPresencia(c.socket, topic);
    c.canales.erase(it);
    if (avisar)
        enviar(c.socket, topic, "phx_close", Json::object(), joinRef, joinRef);
}

// Gives the full snapshot of a topic as {key: {"metas": [...]}}, with several metas under a key
// that several sockets share, and an empty object when nobody is tracked.
Json ServicioRealtime::estadoPresencia(const std::string& topic) const
{
    Json estado = Json::object();
    auto it = _presencias.find(topic);
    if (it == _presencias.end())
        return estado;
    for (const auto& [clave, metas] : it->second) {
        Json lista = Json::array();
        for (const auto& m : metas)
            lista.push_back(m.meta);
        estado[clave] = Json{{"metas", lista}};
    }
    return estado;
}

// Goes to the connections joined to the topic, whether or not they asked for presence when
// joining.
void ServicioRealtime::enviarDiferencia(const std::string& topic, const Json& uniones, const Json& salidas)
{
    for (auto& [s, c] : _conexiones)
        if (c.canales.count(topic))
            enviar(s, topic, "presence_diff", Json{{"joins", uniones}, {"leaves", salidas}}, nullptr);
}

// Removes what this socket tracked on the topic, whatever key it is under. If two sockets share
// the key "ana" and one leaves, its meta goes out in "leaves" and the key stays with the other's.
// Keys and topics left empty are erased, and when nothing was removed no diff is sent.
void ServicioRealtime::quitarPresencia(QWebSocket* socket, const std::string& topic)
{
    auto it = _presencias.find(topic);
    if (it == _presencias.end())
        return;
    Json salidas = Json::object();
    for (auto clave = it->second.begin(); clave != it->second.end();) {
        Json quitadas = Json::array();
        auto& metas = clave->second;
        for (auto m = metas.begin(); m != metas.end();) {
            if (m->socket == socket) {
                quitadas.push_back(m->meta);
                m = metas.erase(m);
            } else
                ++m;
        }
        if (!quitadas.empty())
            salidas[clave->first] = Json{{"metas", quitadas}};
        // erase returns the next key, so the loop advances exactly once whether or not this key
        // was left empty.
        clave = metas.empty() ? it->second.erase(clave) : std::next(clave);
    }
    if (it->second.empty())
        _presencias.erase(it);
    if (!salidas.empty())
        enviarDiferencia(topic, Json::object(), salidas);
}

void ServicioRealtime::presencia(Conexion& c, Canal& canal, const Json& m)
{
    using namespace ServicioRealtimeInterno;
    const Json payload = CamposJson::objeto(m, "payload");
    const std::string tipo = textoDe(payload, "event");
    if (tipo == "track") {
        // A socket has one entry per topic, so tracking again replaces it: members see the old
        // meta leave and then the new one join with a fresh phx_ref.
        quitarPresencia(c.socket, canal.topic);
        Json meta = CamposJson::objeto(payload, "payload");
        meta["phx_ref"] = nuevaReferencia();
        _presencias[canal.topic][canal.clavePresencia].push_back(Meta{c.socket, meta});
        responder(c.socket, m, "ok", Json::object());
        enviarDiferencia(canal.topic, Json{{canal.clavePresencia, Json{{"metas", Json::array({meta})}}}},
                         Json::object());
    } else if (tipo == "untrack") {
        responder(c.socket, m, "ok", Json::object());
        quitarPresencia(c.socket, canal.topic);
    } else {
        responder(c.socket, m, "error", Json{{"reason", "unknown presence event"}});
    }
}

// Passes the client's payload on to the members of the topic with its type set to "broadcast". The
// sender gets its own copy only if it joined with "self", and the acknowledgement only if it asked
// for "ack".
void ServicioRealtime::difundir(Conexion& c, Canal& canal, const Json& m)
{
    using namespace ServicioRealtimeInterno;
    Json payload = CamposJson::objeto(m, "payload");
    payload["type"] = "broadcast";
    for (auto& [s, otra] : _conexiones) {
        if (!otra.canales.count(canal.topic) || (s == c.socket && !canal.broadcastPropio))
            continue;
        enviar(s, canal.topic, "broadcast", payload, nullptr);
    }
    if (canal.broadcastAck)
        responder(c.socket, m, "ok", Json::object());
}

// Looks the row up again by primary key under the channel's own role and claims, so the database
// rules decide whether this reader may see it. A table without a primary key, or a record lacking
// part of it, gives false, as does a row that no longer exists.
bool ServicioRealtime::puedeLeer(const Canal& canal, const std::string& tabla, const Json& registro)
{
    const auto* t = _ctx.esquema.tabla(tabla);
    if (!t || t->clavePrimaria.empty())
        return false;
    Parametros parametros;
    std::string donde;
    for (const auto& col : t->clavePrimaria) {
        const auto* c = t->columna(col);
        auto v = ServicioRealtimeInterno::valorColumna(registro, col);
        if (!c || !v)
            return false;
        parametros.emplace_back(*v);
        // A composite key gives one comparison per column joined with AND, each parameter cast to
        // the type of its column.
        donde += (donde.empty() ? "" : " AND ") + ConsultaRest::identificador(col) + " = $" +
                 std::to_string(parametros.size()) + "::" + c->tipo;
    }
    TransaccionPg tx(_ctx.conexion, canal.rol, canal.claims, true);
    auto r = tx.ejecutar("SELECT 1 FROM public." + ConsultaRest::identificador(tabla) + " WHERE " + donde,
                         parametros);
    return r.ok() && r.filas() > 0;
}

// Delivers one logged change, given its id in realtime.cambios. An id that is not found, or a
// table missing from the loaded schema, ends it without sending anything.
void ServicioRealtime::cambioAnotado(const std::string& id)
{
    using namespace ServicioRealtimeInterno;
    std::string tabla, tipo, momento;
    Json registro, anterior;
    {
        // The inner block ends this transaction before cumpleFiltro and puedeLeer open theirs on
        // the same connection.
        TransaccionPg tx(_ctx.conexion, "service_role", _ctx.claimsServicio(), true);
        auto r =
            tx.ejecutar("SELECT tabla, tipo, coalesce(registro::text, '{}'), coalesce(anterior::text, '{}'), "
                        "to_char(momento AT TIME ZONE 'UTC', 'YYYY-MM-DD\"T\"HH24:MI:SS.MS\"Z\"') "
                        "FROM realtime.cambios WHERE id = $1::bigint",
                        {id});
        if (!r.ok() || r.filas() == 0)
            return;
        tabla = r.texto(0, 0);
        tipo = r.texto(0, 1);
        // The coalesce in the query puts {} in place of a null row, so there is an object to parse
        // for an INSERT without a previous row or a DELETE without a new one.
        registro = Json::parse(r.texto(0, 2));
        anterior = Json::parse(r.texto(0, 3));
        momento = r.texto(0, 4);
    }
    const auto* t = _ctx.esquema.tabla(tabla);
    if (!t)
        return;
    // De la fila anterior solo va la clave primaria: una fila borrada no se puede contrastar con las reglas.
    Json clave = Json::object();
    for (const auto& col : t->clavePrimaria)
        if (anterior.contains(col))
            clave[col] = anterior[col];
    Json columnas = Json::array();
    for (const auto& c : t->columnas)
        columnas.push_back(Json{{"name", c.nombre}, {"type", tipoCorto(c.tipo)}});
    // A DELETE has no new row, so its filters are compared with the old one.
    const Json& fila = tipo == "DELETE" ? anterior : registro;

    for (auto& [s, c] : _conexiones) {
        for (auto& [topic, canal] : c.canales) {
            // Collects the links of the channel that match, so a change matching two of them goes
            // out as a single message with two ids.
            Json ids = Json::array();
            for (const auto& e : canal.enlaces) {
                if (e.evento != "*" && e.evento != tipo)
                    continue;
                if (!e.tabla.empty() && e.tabla != "*" && e.tabla != tabla)
                    continue;
                if (!e.condiciones.empty() && !cumpleFiltro(e, fila))
                    continue;
                ids.push_back(e.id);
            }
            if (ids.empty())
                continue;
            // Asked after the filters, so a channel with no matching link costs no read check. A
            // DELETE skips it because the row is no longer there to be looked up.
            if (tipo != "DELETE" && !puedeLeer(canal, tabla, registro))
                continue;
            Json datos;
            datos["schema"] = "public";
            datos["table"] = tabla;
            datos["commit_timestamp"] = momento;
            datos["type"] = tipo;
            datos["columns"] = columnas;
            datos["record"] = tipo == "DELETE" ? Json::object() : registro;
            datos["old_record"] = tipo == "INSERT" ? Json::object() : clave;
            datos["errors"] = nullptr;
            enviar(s, topic, "postgres_changes", Json{{"ids", ids}, {"data", datos}}, nullptr);
        }
    }
}

void ServicioRealtime::revisar()
{
    // Two clocks on purpose: token expiry follows the server's own clock, the same one used to
    // verify tokens, while silence is measured in real time, as ultimoMensaje is noted.
    const qint64 ahora = _ctx.ahora();
    const qint64 real = QDateTime::currentSecsSinceEpoch();
    std::vector<QWebSocket*> mudos;
    for (auto& [s, c] : _conexiones) {
        // A connection silent for 60 seconds stays and one silent for 61 is dropped; a client with
        // nothing to say keeps itself alive with heartbeats.
        if (real - c.ultimoMensaje > 60) {
            mudos.push_back(s);
            continue;
        }
        std::vector<std::string> caducados;
        // Only channels with the authenticated role expire here, and a caduca of 0 means the token
        // had no expiry. With exp 1000 the channel is still open at 1000 and closed from 1001 on.
        // The topics are copied first because salir erases from the map being walked.
        for (const auto& [topic, canal] : c.canales)
            if (canal.rol == "authenticated" && canal.caduca > 0 && ahora > canal.caduca)
                caducados.push_back(topic);
        for (const auto& topic : caducados) {
            // The reason is sent before salir, while the channel still exists, so the client
            // learns why the phx_close follows.
            enviar(s, topic, "system",
                   Json{{"channel", topic.substr(9)},
                        {"extension", "system"},
                        {"message", "Token has expired"},
                        {"status", "error"}},
                   nullptr);
            salir(c, topic, true);
        }
    }
    // Left until the walk over _conexiones is over, because abort can lead to alCerrar, which
    // erases from that map.
    for (auto* s : mudos)
        s->abort();
}
