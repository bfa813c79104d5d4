/*
 * Runs channels over one WebSocket with Phoenix messages. unir opens the socket through conectar
 * when needed, and alConectar then joins the channels that still want it. enviar gives each
 * message a ref, by which alRecibir finds the callback in _pendientes; other messages go to
 * channels by topic. A drop, whether reported by the socket or forced by latir, ends in
 * alDesconectar, which schedules a new conectar. Reconnections, join retries and refresh retries
 * share _intentos, so each of them lengthens the next wait.
 */
#include "RealtimeBackend.h"

#include "AuthBackend.h"
#include "ClienteBackend.h"
#include "Plataforma/Toolkit/Temporizador.h"
#include "TramaRealtime.h"

#include <QCoroTask>

#include <QUrl>
#include <QUrlQuery>
#include <QWebSocket>

using namespace Qt::StringLiterals;

namespace RealtimeBackendInterno {

constexpr std::chrono::milliseconds intervaloLatido{25000};
constexpr std::chrono::milliseconds limiteRespuesta{10000};
// Indexed with min(_intentos++, 3), so consecutive waits are 1, 2, 5, 10, 10... seconds until
// alConectar sets _intentos back to 0. Changing the number of entries means changing that 3
// wherever it is used.
constexpr std::chrono::milliseconds esperas[] = {
    std::chrono::milliseconds(1000), std::chrono::milliseconds(2000), std::chrono::milliseconds(5000),
    std::chrono::milliseconds(10000)};

} // namespace RealtimeBackendInterno

RealtimeBackend::RealtimeBackend(ClienteBackend* cliente)
    : QObject(cliente), _cliente(cliente), _latido(new Temporizador(this))
{
    _latido->setIntervalo(RealtimeBackendInterno::intervaloLatido);
    connect(_latido, &Temporizador::disparado, this, &RealtimeBackend::latir);
    connect(_cliente->auth(), &AuthBackend::cambioSesion, this, &RealtimeBackend::alCambiarSesion);
}

RealtimeBackend::~RealtimeBackend()
{
    // Set before abort, so that the disconnection it causes does not schedule a reconnection on an
    // object being destroyed.
    _cerrando = true;
    if (_socket)
        _socket->abort();
}

bool RealtimeBackend::conectado() const
{
    return _socket && _socket->state() == QAbstractSocket::ConnectedState;
}

QString RealtimeBackend::token() const
{
    if (const auto& s = _cliente->auth()->sesionActual())
        return s->tokenAcceso;
    return {};
}

// There is no lookup by name: asking twice for the same name gives two channels, each with its own
// state. Nothing is sent or connected here.
CanalRealtime* RealtimeBackend::canal(const QString& nombre, CanalRealtime::Opciones opciones)
{
    auto* c = new CanalRealtime(this, nombre, std::move(opciones));
    _canales.push_back(c);
    return c;
}

// A channel that is not in the list is ignored, so a repeated call does nothing. Removal from
// _canales is immediate but destruction is deferred, so for a while the pointer is still valid
// although the channel no longer belongs to the connection.
void RealtimeBackend::quitarCanal(CanalRealtime* canal)
{
    auto it = std::find(_canales.begin(), _canales.end(), canal);
    if (it == _canales.end())
        return;
    // Only a joined channel has something to leave; the ref of its join goes along so the server
    // knows which join is ending.
    if (canal->_estado == CanalRealtime::Estado::Suscrito && conectado())
        enviar(canal->topic(), u"phx_leave"_s, nlohmann::ordered_json::object(), canal->_refUnion);
    _canales.erase(it);
    canal->deleteLater();
    if (_canales.empty() && _socket) {
        _cerrando = true;
        _latido->detener();
        // Cerrar un socket conectado avisa en el acto de la desconexión, y `alDesconectar` ya lo suelta.
        _socket->close();
        if (_socket) {
            _socket->deleteLater();
            _socket = nullptr;
        }
        _cerrando = false;
    }
}

// Does nothing if a socket exists, even one still in its handshake. That lets unir call it for
// several channels in a row and open a single connection.
void RealtimeBackend::conectar()
{
    if (_socket)
        return;
    QUrl url(_cliente->url());
    url.setScheme(url.scheme() == u"https"_s ? u"wss"_s : u"ws"_s);
    url.setPath(url.path() + u"/realtime/v1/websocket"_s);
    QUrlQuery consulta;
    // QUrlQuery takes its values as already percent-encoded, so the key is escaped first; a
    // literal "%41" in it would otherwise be read as "A".
    consulta.addQueryItem(u"apikey"_s, QString::fromUtf8(QUrl::toPercentEncoding(_cliente->claveAnon())));
    consulta.addQueryItem(u"vsn"_s, u"1.0.0"_s);
    url.setQuery(consulta);
    _socket = new QWebSocket(QString(), QWebSocketProtocol::VersionLatest, this);
    connect(_socket, &QWebSocket::connected, this, &RealtimeBackend::alConectar);
    connect(_socket, &QWebSocket::disconnected, this, [this, socket = _socket] {
        // A late signal from a socket that has already been replaced must not tear down the
        // current one.
        if (socket == _socket)
            alDesconectar();
    });
    connect(_socket, &QWebSocket::textMessageReceived, this, &RealtimeBackend::alRecibir);
    _socket->open(url);
}

void RealtimeBackend::unir(CanalRealtime* canal)
{
    if (!conectado()) {
        conectar();
        return; // se une al conectar
    }
    canal->ponerEstado(CanalRealtime::Estado::Uniendose);
    canal->_conEstadoPresencia = false;
    canal->_diferenciasPendientes.clear();
    const QString ref = QString::number(++_siguienteRef);
    canal->_refUnion = ref;
    // The token used is remembered so that reunirTrasCaducidad can tell whether the session has
    // changed since this join.
    canal->_tokenUnion = token();
    QPointer<CanalRealtime> vivo(canal);
    QPointer<RealtimeBackend> yo(this);
    // El join lleva ref = join_ref.
    --_siguienteRef;
    enviar(canal->topic(), u"phx_join"_s, canal->cargaUnion(canal->_tokenUnion), ref,
           [vivo, yo, ref](const QString& estado, const nlohmann::ordered_json& respuesta) {
               // A newer join changes _refUnion, so an answer to an earlier attempt is dropped
               // here instead of altering the state of the current one.
               if (!vivo || !yo || vivo->_refUnion != ref)
                   return;
               const QString motivo = TramaRealtime::comoTexto(respuesta, "reason");
               if (estado == u"error"_s && vivo->_quiereSuscrito &&
                   CanalRealtime::motivoDeCaducidad(motivo)) {
                   yo->reunirTrasCaducidad(vivo, motivo);
                   return;
               }
               vivo->alResponderUnion(estado, respuesta);
               // Sin respuesta o con error pasajero se reintenta con las esperas de reconexión.
               if (estado == u"timeout"_s && vivo->_quiereSuscrito) {
                   const int i = std::min(yo->_intentos++, 3);
                   Temporizador::unaVez(RealtimeBackendInterno::esperas[i], vivo, [vivo, yo] {
                       if (vivo && yo && vivo->_quiereSuscrito)
                           yo->unir(vivo);
                   });
               }
           });
}

// Example: a channel joined with token A is rejected while the session still holds A. The session
// is refreshed to B, B is noted in _tokenTrasRefresco and the channel joins with B. If B is
// rejected too, _tokenUnion equals _tokenTrasRefresco and the channel ends in Error, which breaks
// the loop of refreshing and joining.
void RealtimeBackend::reunirTrasCaducidad(CanalRealtime* canal, const QString& motivo)
{
    const auto& sesion = _cliente->auth()->sesionActual();
    if (!sesion) {
        canal->ponerEstado(CanalRealtime::Estado::Error, motivo);
        return;
    }
    // Otro refresco ya trajo un token nuevo: basta con unirse con él.
    if (sesion->tokenAcceso != canal->_tokenUnion) {
        unir(canal);
        return;
    }
    // El token recién refrescado también se rechazó: no se insiste.
    if (canal->_tokenTrasRefresco == canal->_tokenUnion) {
        canal->ponerEstado(CanalRealtime::Estado::Error, motivo);
        return;
    }
    canal->ponerEstado(CanalRealtime::Estado::Uniendose, motivo);
    QPointer<CanalRealtime> vivo(canal);
    QCoro::connect(_cliente->auth()->refrescarSesion(), this,
                   [this, vivo, motivo](const ResultadoBackend<SesionBackend>& r) {
                       // The refresh takes time, and the channel may have been removed meanwhile.
                       // The pointer alone does not show it, because quitarCanal defers the
                       // destruction; the search in _canales does.
                       if (!vivo || !vivo->_quiereSuscrito ||
                           std::find(_canales.begin(), _canales.end(), vivo.data()) == _canales.end())
                           return;
                       if (!r) {
                           vivo->ponerEstado(CanalRealtime::Estado::Error, motivo);
                           // Un fallo pasajero se reintenta con las esperas de reconexión; uno
                           // definitivo cierra la sesión y con ella los canales.
                           if (r.error().reintentable()) {
                               const int i = std::min(_intentos++, 3);
                               Temporizador::unaVez(RealtimeBackendInterno::esperas[i], vivo, [this, vivo] {
                                   if (vivo && vivo->_quiereSuscrito)
                                       unir(vivo);
                               });
                           }
                           return;
                       }
                       vivo->_tokenTrasRefresco = r.valor().tokenAcceso;
                       unir(vivo);
                   });
}

QString RealtimeBackend::enviar(const QString& topic, const QString& evento,
                                const nlohmann::ordered_json& payload, const QString& joinRef,
                                Respuesta alResponder)
{
    const QString ref = QString::number(++_siguienteRef);
    nlohmann::ordered_json m;
    m["topic"] = topic.toStdString();
    m["event"] = evento.toStdString();
    m["payload"] = payload;
    m["ref"] = ref.toStdString();
    if (!joinRef.isEmpty())
        m["join_ref"] = joinRef.toStdString();
    if (alResponder) {
        _pendientes[ref] = std::move(alResponder);
        // The timer is not cancelled when the answer arrives: it then finds no entry and returns.
        // Refs keep growing across reconnections, so an old timer cannot hit a newer message.
        Temporizador::unaVez(RealtimeBackendInterno::limiteRespuesta, this, [this, ref] {
            auto it = _pendientes.find(ref);
            if (it == _pendientes.end())
                return;
            // The callback is taken out before it runs, because it may call enviar and change
            // _pendientes.
            auto f = std::move(it->second);
            _pendientes.erase(it);
            f(u"timeout"_s, nlohmann::ordered_json::object());
        });
    }
    // Without a connection the message is dropped, not queued. The ref is still returned, and a
    // callback gets "timeout" unless a disconnection discards it first.
    if (conectado())
        _socket->sendTextMessage(QString::fromStdString(m.dump()));
    return ref;
}

void RealtimeBackend::alConectar()
{
    _intentos = 0;
    _refLatido.clear();
    _latido->iniciar();
    emit conexionCambiada(true);
    for (auto* c : _canales)
        if (c->_quiereSuscrito)
            unir(c);
}

void RealtimeBackend::alDesconectar()
{
    _latido->detener();
    _refLatido.clear();
    // Las respuestas pendientes ya no llegarán.
    auto pendientes = std::move(_pendientes);
    _pendientes.clear();
    // The socket is released before channels and listeners are told, so conectado() is already
    // false for them and a conectar they trigger can open a new one.
    if (_socket) {
        _socket->deleteLater();
        _socket = nullptr;
    }
    for (auto* c : _canales)
        if (c->_estado != CanalRealtime::Estado::Cerrado || c->_quiereSuscrito)
            c->ponerEstado(CanalRealtime::Estado::Uniendose, u"reconectando"_s);
    emit conexionCambiada(false);
    if (!_cerrando && !_canales.empty())
        programarReconexion();
}

void RealtimeBackend::programarReconexion()
{
    // One wait at a time: further calls neither shorten it nor use up another step of _intentos.
    if (_reconexionProgramada)
        return;
    _reconexionProgramada = true;
    const int i = std::min(_intentos++, 3);
    Temporizador::unaVez(RealtimeBackendInterno::esperas[i], this, [this] {
        _reconexionProgramada = false;
        if (!_canales.empty())
            conectar();
    });
}

void RealtimeBackend::alRecibir(const QString& texto)
{
    auto trama = TramaRealtime::leer(texto);
    if (!trama)
        return;
    const QString& topic = trama->topic;
    const QString& evento = trama->evento;
    const QString& ref = trama->ref;
    const auto& payload = trama->payload;
    if (evento == u"phx_reply"_s) {
        if (ref == _refLatido)
            _refLatido.clear();
        auto it = _pendientes.find(ref);
        if (it != _pendientes.end()) {
            auto f = std::move(it->second);
            _pendientes.erase(it);
            f(TramaRealtime::comoTexto(payload, "status"), TramaRealtime::objeto(payload, "response"));
        }
        return;
    }
    for (auto* c : _canales) {
        if (c->topic() == topic) {
            QPointer<CanalRealtime> vivo(c);
            c->alMensaje(evento, payload, ref);
            if (!vivo)
                return;
        }
    }
}

// A heartbeat sent at 25 s and still unanswered at the next tick, 50 s, aborts the socket;
// alDesconectar then starts the reconnection.
void RealtimeBackend::latir()
{
    if (!conectado())
        return;
    // Latido anterior sin respuesta: la conexión está muerta aunque no lo parezca.
    if (!_refLatido.isEmpty()) {
        _socket->abort();
        return;
    }
    _refLatido = enviar(u"phoenix"_s, u"heartbeat"_s, nlohmann::ordered_json::object(), {});
}

void RealtimeBackend::alCambiarSesion()
{
    const auto& s = _cliente->auth()->sesionActual();
    if (!s) {
        // Tras cerrar la sesión se sale de todos los canales.
        auto canales = _canales;
        for (auto* c : canales)
            quitarCanal(c);
        return;
    }
    if (!conectado())
        return;
    for (auto* c : _canales) {
        if (c->_estado == CanalRealtime::Estado::Suscrito && c->_tokenUnion != s->tokenAcceso) {
            // Updated along with the message, so a later expiry is compared with the last token
            // sent, not the one used to join.
            c->_tokenUnion = s->tokenAcceso;
            enviar(c->topic(), u"access_token"_s, {{"access_token", s->tokenAcceso.toStdString()}},
                   c->_refUnion);
        }
    }
}
