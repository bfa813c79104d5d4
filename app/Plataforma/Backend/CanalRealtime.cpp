/*
 * Keeps one realtime channel in step with the server by building the join payload, judging the
 * reply and turning incoming frames into Qt signals. Joining and sending go through the
 * RealtimeBackend that is its parent. Table bindings are gathered before the join and get their
 * server ids from the reply in alResponderUnion, and alMensaje then filters table changes by those
 * ids. The presence meta is remembered and announced again after each successful join.
 */
#include "CanalRealtime.h"

#include "RealtimeBackend.h"
#include "TramaRealtime.h"

using namespace Qt::StringLiterals;

namespace CanalRealtimeInterno {

using TramaRealtime::texto;

} // namespace CanalRealtimeInterno

CanalRealtime::CanalRealtime(RealtimeBackend* realtime, QString nombre, Opciones opciones)
    : QObject(realtime), _realtime(realtime), _nombre(std::move(nombre)), _opciones(std::move(opciones))
{}

// Accepts a reason that starts with the code, case included, or one that holds the expiry phrase
// anywhere in any case, such as "Token has expired".
bool CanalRealtime::motivoDeCaducidad(const QString& motivo)
{
    return motivo.startsWith(u"InvalidJWTExpiration"_s) ||
           motivo.contains(u"token has expired"_s, Qt::CaseInsensitive);
}

CanalRealtime& CanalRealtime::enCambios(const QString& evento, const QString& tabla, const QString& filtro,
                                        const QString& esquema)
{
    // The id stays 0 until the join reply brings the server's. Insertion order matters because
    // alResponderUnion pairs bindings by position.
    _enlaces.push_back(Enlace{evento, esquema, tabla, filtro, 0});
    return *this;
}

void CanalRealtime::suscribir()
{
    _quiereSuscrito = true;
    _realtime->unir(this);
}

void CanalRealtime::ponerEstado(Estado estado, const QString& motivo)
{
    // Set before emitting, so a slot that reads estado() sees the new state.
    _estado = estado;
    emit estadoCambiado(estado, motivo);
}

nlohmann::ordered_json CanalRealtime::cargaUnion(const QString& token) const
{
    nlohmann::ordered_json cambios = nlohmann::ordered_json::array();
    for (const auto& e : _enlaces) {
        nlohmann::ordered_json j;
        j["event"] = e.evento.toStdString();
        j["schema"] = e.esquema.toStdString();
        j["table"] = e.tabla.toStdString();
        // An empty filter leaves the key out instead of sending an empty string.
        if (!e.filtro.isEmpty())
            j["filter"] = e.filtro.toStdString();
        cambios.push_back(j);
    }
    nlohmann::ordered_json config;
    config["broadcast"] = {{"ack", _opciones.broadcastAck}, {"self", _opciones.broadcastPropio}};
    config["presence"] = {{"key", _opciones.clavePresencia.toStdString()}, {"enabled", _opciones.presencia}};
    config["postgres_changes"] = cambios;
    config["private"] = false;
    nlohmann::ordered_json carga;
    carga["config"] = config;
    if (!token.isEmpty())
        carga["access_token"] = token.toStdString();
    return carga;
}

void CanalRealtime::alResponderUnion(const QString& estado, const nlohmann::ordered_json& respuesta)
{
    using namespace CanalRealtimeInterno;
    if (estado != u"ok"_s) {
        const QString motivo = estado == u"timeout"_s ? u"timed out"_s : texto(respuesta, "reason");
        ponerEstado(Estado::Error, motivo);
        return;
    }
    // The reply must list the bindings in the order sent, with equal event, schema, table and
    // filter. With two bindings and a one-entry list the sizes differ, so coincide starts false
    // and the loop body is skipped. A reply without this array skips the check and leaves the ids
    // as they were.
    if (respuesta.contains("postgres_changes") && respuesta["postgres_changes"].is_array()) {
        const auto& lista = respuesta["postgres_changes"];
        bool coincide = lista.size() == _enlaces.size();
        for (std::size_t i = 0; coincide && i < lista.size(); ++i) {
            const auto& e = _enlaces[i];
            coincide = texto(lista[i], "event") == e.evento && texto(lista[i], "schema") == e.esquema &&
                       texto(lista[i], "table") == e.tabla && texto(lista[i], "filter") == e.filtro;
            if (const auto id = TramaRealtime::identificador(TramaRealtime::valor(lista[i], "id"));
                coincide && id)
                _enlaces[i].id = *id;
        }
        if (!coincide) {
            // With the wish dropped first, a close that follows this leave is not taken for an
            // expiry and does not lead to a rejoin.
            _quiereSuscrito = false;
            _realtime->enviar(topic(), u"phx_leave"_s, nlohmann::ordered_json::object(), _refUnion);
            ponerEstado(Estado::Error, u"mismatch between server and client bindings for postgres changes"_s);
            return;
        }
    }
    _tokenTrasRefresco.clear();
    // The state must change before seguir, which sends nothing unless the channel is Suscrito.
    ponerEstado(Estado::Suscrito);
    if (_metaPropia)
        seguir(*_metaPropia);
}

void CanalRealtime::seguir(const nlohmann::ordered_json& meta)
{
    // Stored even when not subscribed, so the announcement goes out after the next successful
    // join.
    _metaPropia = meta;
    if (_estado != Estado::Suscrito)
        return;
    _realtime->enviar(topic(), u"presence"_s, {{"type", "presence"}, {"event", "track"}, {"payload", meta}},
                      _refUnion);
}

void CanalRealtime::dejarDeSeguir()
{
    _metaPropia.reset();
    if (_estado == Estado::Suscrito)
        _realtime->enviar(topic(), u"presence"_s, {{"type", "presence"}, {"event", "untrack"}}, _refUnion);
}

void CanalRealtime::enviarBroadcast(const QString& evento, const nlohmann::ordered_json& payload)
{
    // Outside a subscription a broadcast is dropped, not queued.
    if (_estado != Estado::Suscrito)
        return;
    _realtime->enviar(topic(), u"broadcast"_s,
                      {{"type", "broadcast"}, {"event", evento.toStdString()}, {"payload", payload}},
                      _refUnion);
}

void CanalRealtime::aplicarDiferencia(const nlohmann::ordered_json& diferencia)
{
    const auto [uniones, salidas] = TramaRealtime::aplicarDiferencia(_presencia, diferencia);
    for (const auto& [k, m] : uniones)
        emit presenciaUnion(k, m);
    for (const auto& [k, m] : salidas)
        emit presenciaSalida(k, m);
}

void CanalRealtime::alMensaje(const QString& evento, const nlohmann::ordered_json& payload,
                              const QString& ref)
{
    using namespace CanalRealtimeInterno;
    if (evento == u"postgres_changes"_s) {
        const auto c = TramaRealtime::cambioTabla(payload);
        // A change passes if one of its ids belongs to a binding whose event is * or equals its
        // type: id 7 bound to INSERT does not let through an UPDATE carrying id 7. Several matches
        // still give one signal.
        bool para = false;
        for (const auto& e : _enlaces)
            for (const long long id : c.ids)
                para = para || (id == e.id && (e.evento == u"*"_s || e.evento == c.tipo));
        if (!para)
            return;
        emit cambio(c.cambio);
    } else if (evento == u"presence_state"_s) {
        _presencia = TramaRealtime::estadoPresencia(payload);
        _conEstadoPresencia = true;
        for (const auto& [clave, metas] : _presencia)
            emit presenciaUnion(clave, nlohmann::ordered_json(metas));
        // Differences that came early are replayed on top of the fresh state in arrival order, and
        // one sync signal covers them all.
        for (const auto& d : _diferenciasPendientes)
            aplicarDiferencia(d);
        _diferenciasPendientes.clear();
        emit presenciaSincronizada();
    } else if (evento == u"presence_diff"_s) {
        // Una diferencia que llega antes del primer estado se guarda hasta entonces.
        if (!_conEstadoPresencia) {
            _diferenciasPendientes.push_back(payload);
            return;
        }
        aplicarDiferencia(payload);
        emit presenciaSincronizada();
    } else if (evento == u"broadcast"_s) {
        emit broadcastRecibido(texto(payload, "event"), TramaRealtime::valor(payload, "payload"));
    } else if (evento == u"phx_close"_s) {
        // A ref from another join must not close the current one; an empty ref is accepted.
        if (!ref.isEmpty() && ref != _refUnion)
            return;
        // The exchange runs before the wish is tested, so one expiry notice excuses one close even
        // if the channel is no longer wanted.
        if (std::exchange(_caducado, false) && _quiereSuscrito) {
            _realtime->reunirTrasCaducidad(this, u"Token has expired"_s);
            return;
        }
        _quiereSuscrito = false;
        ponerEstado(Estado::Cerrado);
    } else if (evento == u"phx_error"_s) {
        if (!ref.isEmpty() && ref != _refUnion)
            return;
        ponerEstado(Estado::Error, u"channel error"_s);
        _realtime->unir(this);
    } else if (evento == u"system"_s && texto(payload, "status") == u"error"_s) {
        const QString mensaje = texto(payload, "message");
        // Le sigue el cierre del canal, tras el que se vuelve a unir con un token nuevo.
        if (motivoDeCaducidad(mensaje)) {
            _caducado = true;
            return;
        }
        ponerEstado(Estado::Error, mensaje);
    }
}
