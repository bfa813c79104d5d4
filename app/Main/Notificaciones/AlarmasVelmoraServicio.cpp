/*
 * Keeps one user's alarm rules in memory and up to date with the backend. iniciar() sets the user,
 * loads the rules and then opens a realtime channel, whose changes restart a short timer that ends
 * in recargar(). Saving, deleting, pausing and opting out write to the backend and then reload,
 * without touching the list in memory themselves. Since calls overlap while they wait, two
 * counters mark which start and which load is the latest, and overtaken ones give up. After a wait
 * that can outlive the service, a guarded pointer is checked before members are used.
 */
#include "AlarmasVelmoraServicio.h"

#include "Plataforma/Backend/AuthBackend.h"
#include "Plataforma/Backend/CanalRealtime.h"
#include "Plataforma/Backend/ClienteBackend.h"
#include "Plataforma/Backend/ConsultaTabla.h"
#include "Plataforma/Backend/FilasBackend.h"
#include "Plataforma/Backend/RealtimeBackend.h"
#include "Plataforma/Registro.h"
#include "Plataforma/Toolkit/Temporizador.h"

#include <QLoggingCategory>

#include <algorithm>
#include <chrono>

using namespace Qt::StringLiterals;

Q_LOGGING_CATEGORY(lcAlarmasVelmora, "AlarmasVelmora")

namespace AlarmasVelmoraServicioInterno {

using Json = nlohmann::ordered_json;

// The embedded tables arrive under these names, and AlarmaVelmora::desdeFila() looks them up by
// the same keys. A name that differs there gives empty lists and no error.
const QString seleccion =
    u"*, alarmas_velmora_destinatarios(usuario_id), alarmas_velmora_exclusiones(usuario_id), "
    u"alarmas_velmora_estado(*)"_s;

Json listaTextos(const QStringList& lista)
{
    // Created as an array so that an empty list travels as [] and not as null.
    Json j = Json::array();
    for (const QString& t : lista)
        j.push_back(t.toStdString());
    return j;
}

} // namespace AlarmasVelmoraServicioInterno

AlarmasVelmoraServicio& AlarmasVelmoraServicio::instancia()
{
    static AlarmasVelmoraServicio* servicio = new AlarmasVelmoraServicio; // vive lo que el proceso
    return *servicio;
}

AlarmasVelmoraServicio::AlarmasVelmoraServicio(ClienteBackend* cliente, QObject* padre)
    : QObject(padre), _clienteFijo(cliente)
{}

// Takes the channel out of the backend directly, because a destructor can't wait for
// _pararEscucha().
AlarmasVelmoraServicio::~AlarmasVelmoraServicio()
{
    if (_canal) {
        if (auto* c = cliente())
            c->realtime()->quitarCanal(_canal);
    }
}

// Without a fixed client the shared one is looked up at each call and may be null, so callers
// check the result.
ClienteBackend* AlarmasVelmoraServicio::cliente() const
{
    return _clienteFijo ? _clienteFijo.data() : ClienteBackend::instancia();
}

std::optional<QString> AlarmasVelmoraServicio::usuarioConSesion() const
{
    auto* c = cliente();
    if (!c || !c->auth()->sesionActual())
        return std::nullopt;
    return c->auth()->sesionActual()->usuarioId();
}

bool AlarmasVelmoraServicio::escuchando() const
{
    return _canal && _canal->estado() == CanalRealtime::Estado::Suscrito;
}

// True only during the wait before a reload, not while the load itself is running.
bool AlarmasVelmoraServicio::recargaPendiente() const
{
    return _temporizador && _temporizador->activo();
}

// Calling it again with the same user returns at once, even if the first load hasn't finished.
// With another user, detener() clears everything of the previous one first.
QCoro::Task<> AlarmasVelmoraServicio::iniciar(QString usuarioId)
{
    if (_usuario == usuarioId)
        co_return;
    QPointer<AlarmasVelmoraServicio> vivo(this);
    co_await detener();
    if (!vivo)
        co_return;
    // Taken after detener(), which moves the counter too: from 4 it goes to 5 there and to 6 here.
    // If a later start or stop moves it on during the load, this call ends without opening a
    // channel.
    const quint64 generacion = ++_generacionUsuario;
    // Has to be set before recargar(), which does nothing without a user.
    _usuario = std::move(usuarioId);
    co_await recargar();
    if (!vivo || generacion != _generacionUsuario)
        co_return;
    _escuchar();
}

QCoro::Task<> AlarmasVelmoraServicio::detener()
{
    // Moved before anything else: the first counter makes a pending iniciar() give up, the second
    // discards the answers of loads already under way, which would otherwise refill the list after
    // it is cleared.
    ++_generacionUsuario;
    ++_generacionCarga;
    if (_temporizador)
        _temporizador->detener();
    QPointer<AlarmasVelmoraServicio> vivo(this);
    co_await _pararEscucha();
    if (!vivo)
        co_return;
    _usuario.reset();
    _alarmas.clear();
    _nombres.clear();
    _cargado = false;
    emit reglasCambiadas();
}

QCoro::Task<> AlarmasVelmoraServicio::_pararEscucha()
{
    // The member is emptied first, so a second call finds no channel and returns, and _escuchar()
    // can open a new one.
    QPointer<CanalRealtime> canal = std::exchange(_canal, nullptr);
    if (!canal)
        co_return;
    // Cuts the signals before removal, so a late change doesn't schedule a reload.
    canal->disconnect(this);
    if (auto* c = cliente())
        c->realtime()->quitarCanal(canal);
    co_return;
}

// Does nothing if a channel is already open, so there is one at most. The tables and the handler
// are set up before suscribir(), so that changes find someone listening from the start.
void AlarmasVelmoraServicio::_escuchar()
{
    ClienteBackend* backend = cliente();
    if (!backend || !_usuario || _canal)
        return;
    _canal = backend->realtime()->canal(u"alarmas-velmora-"_s + *_usuario);
    for (const QString& tabla :
         {u"alarmas_velmora"_s, u"alarmas_velmora_estado"_s, u"alarmas_velmora_exclusiones"_s})
        _canal->enCambios(u"*"_s, tabla);
    connect(_canal, &CanalRealtime::cambio, this, [this] { _programarRecarga(); });
    _canal->suscribir();
}

// Each change restarts the wait, so a burst ends in a single reload: with changes at 0 and at half
// the wait, the load starts one and a half waits after the first. The timer is created on first
// use and belongs to the service.
void AlarmasVelmoraServicio::_programarRecarga()
{
    if (!_usuario)
        return;
    if (!_temporizador) {
        _temporizador = new Temporizador(this);
        _temporizador->setUnaVez(true);
        connect(_temporizador, &Temporizador::disparado, this, [this] { recargar(); });
    }
    _temporizador->detener();
    _temporizador->iniciar(std::chrono::milliseconds(esperaRecargaMs));
}

// The latest call wins. If loads 7 and 8 overlap, the answer of 7 is dropped whichever arrives
// first, and that call returns without emitting `recargada`. When the latest fails, the previous
// list stays.
QCoro::Task<> AlarmasVelmoraServicio::recargar()
{
    using namespace AlarmasVelmoraServicioInterno;
    QPointer<ClienteBackend> backend = cliente();
    if (!_usuario || !backend)
        co_return;
    QPointer<AlarmasVelmoraServicio> vivo(this);
    const quint64 generacion = ++_generacionCarga;
    const auto respuesta = co_await backend->desde(u"alarmas_velmora"_s)
                               .select(seleccion)
                               .ordenar(u"creada_en"_s, false)
                               .ejecutar();
    // `vivo` has to be tested first: the counter is a member and can't be read once the service is
    // gone.
    if (!vivo || generacion != _generacionCarga)
        co_return;
    // Shared by success and failure, so whoever waits for the signals is also told when a load
    // fails; `_cargado` means that a load ended, not that it brought rules.
    const auto terminar = [this] {
        _cargado = true;
        emit reglasCambiadas();
        emit recargada();
    };
    if (!respuesta || !respuesta->datos.is_array()) {
        Registro::depurar(lcAlarmasVelmora, u"No se pudieron cargar: "_s +
                                                (respuesta ? u"respuesta no válida"_s
                                                           : FilasBackend::textoError(respuesta.error())));
        terminar();
        co_return;
    }
    QList<AlarmaVelmora> lista;
    for (const Json& fila : respuesta->datos) {
        auto alarma = AlarmaVelmora::desdeFila(fila);
        if (!alarma) {
            // Una fila mala no se lleva las demás.
            Registro::depurar(lcAlarmasVelmora, u"Regla no válida, se salta: "_s + alarma.error());
            continue;
        }
        lista << std::move(alarma).valor();
    }
    QList<qint64> faltan;
    // Gathers each unknown installation once, from the rule, its list and its states. Names
    // already in `_nombres` are not asked for again until detener() empties it.
    const auto anotar = [&](qint64 id) {
        if (!_nombres.contains(id) && !faltan.contains(id))
            faltan << id;
    };
    for (const AlarmaVelmora& a : lista) {
        anotar(a.instalacion_id);
        for (const qint64 id : a.instalaciones_ids.value_or(QList<qint64>()))
            anotar(id);
        for (const EstadoAlarmaVelmora& e : a.estados)
            anotar(e.instalacion_id);
    }
    if (!faltan.isEmpty()) {
        std::vector<ValorFiltro> ids;
        for (const qint64 id : faltan)
            ids.emplace_back(id);
        const auto nombres =
            co_await backend->desde(u"instalaciones"_s).select(u"id, nombre"_s).en(u"id"_s, ids).ejecutar();
        // The second wait needs the same check, as the service may have been stopped or reloaded
        // meanwhile.
        if (!vivo || generacion != _generacionCarga)
            co_return;
        // Without the names the rules just read are not published either: `_alarmas` keeps what it
        // had.
        if (!nombres || !nombres->datos.is_array()) {
            Registro::depurar(lcAlarmasVelmora, u"No se pudieron cargar: "_s +
                                                    (nombres ? u"respuesta no válida"_s
                                                             : FilasBackend::textoError(nombres.error())));
            terminar();
            co_return;
        }
        // A row without a name is stored as empty, so its id counts as known. An id the backend
        // doesn't return stays out and is asked for in the next load.
        for (const Json& fila : nombres->datos)
            if (const auto id = FilasBackend::entero64(fila.value("id", Json())))
                _nombres.insert(*id, FilasBackend::textoDe(fila, "nombre").value_or(QString()));
    }
    _alarmas = ordenar(std::move(lista));
    terminar();
}

// Fired rules go first, the most recent on top; the rest compare as equal and the stable sort
// keeps them as they came. With A and C quiet, B fired at 10:00 and D at 11:00, the order A B C D
// becomes D B A C.
QList<AlarmaVelmora> AlarmasVelmoraServicio::ordenar(QList<AlarmaVelmora> alarmas)
{
    std::stable_sort(alarmas.begin(), alarmas.end(), [](const AlarmaVelmora& x, const AlarmaVelmora& y) {
        const bool dx = x.disparada();
        const bool dy = y.disparada();
        if (dx != dy)
            return dx;
        if (!dx)
            return false;
        // Both are fired at this point, so each has at least one date and the dereference is
        // valid.
        return *x.disparadaEn() > *y.disparadaEn();
    });
    return alarmas;
}

// Gives one notice per fired equipment, so a rule with two fired states appears twice; paused
// rules give none. disparados() orders within a rule only, hence the sort over the whole list.
QList<AvisoAlarmaVelmora> AlarmasVelmoraServicio::avisos() const
{
    QList<AvisoAlarmaVelmora> lista;
    for (const AlarmaVelmora& a : _alarmas) {
        if (!a.activa)
            continue;
        for (const EstadoAlarmaVelmora& e : a.disparados())
            lista.append({a, e});
    }
    std::stable_sort(lista.begin(), lista.end(),
                     [](const AvisoAlarmaVelmora& x, const AvisoAlarmaVelmora& y) {
                         return *x.estado.disparada_en > *y.estado.disparada_en;
                     });
    return lista;
}

QCoro::Task<Resultado<qint64, QString>> AlarmasVelmoraServicio::guardar(nlohmann::ordered_json datos,
                                                                        QStringList destinatarios,
                                                                        QStringList exclusiones,
                                                                        std::optional<qint64> id)
{
    using namespace AlarmasVelmoraServicioInterno;
    QPointer<ClienteBackend> backend = cliente();
    if (!backend)
        co_return u"sin conexión con el backend"_s;
    QPointer<AlarmasVelmoraServicio> vivo(this);
    Json parametros = Json::object();
    parametros["p_datos"] = std::move(datos);
    parametros["p_destinatarios"] = listaTextos(destinatarios);
    parametros["p_exclusiones"] = listaTextos(exclusiones);
    // Without an id the parameter is sent as an explicit null.
    parametros["p_id"] = id ? Json(*id) : Json();
    const auto respuesta = co_await backend->rpc(u"guardar_alarma_velmora"_s, std::move(parametros));
    if (!respuesta)
        co_return FilasBackend::textoError(respuesta.error());
    // An answer that isn't a whole number is returned as an error, and in that case the list is
    // not reloaded.
    const auto nuevo = FilasBackend::entero64(respuesta->datos);
    if (!nuevo)
        co_return u"respuesta no válida de guardar_alarma_velmora"_s;
    // Waits for the reload before returning. If the reload fails the result is still the id,
    // because the write was done; if the service is gone it is skipped, and what follows uses only
    // local values.
    if (vivo)
        co_await recargar();
    co_return *nuevo;
}

// The rule is taken by value: the coroutine keeps its own copy while it waits, even if the
// caller's list is replaced. The filter on `id` confines the deletion to that rule.
QCoro::Task<Resultado<Nada, QString>> AlarmasVelmoraServicio::borrar(AlarmaVelmora alarma)
{
    QPointer<ClienteBackend> backend = cliente();
    if (!backend)
        co_return u"sin conexión con el backend"_s;
    QPointer<AlarmasVelmoraServicio> vivo(this);
    const auto r = co_await backend->desde(u"alarmas_velmora"_s).borrar().eq(u"id"_s, alarma.id).ejecutar();
    if (!r)
        co_return FilasBackend::textoError(r.error());
    if (vivo)
        co_await recargar();
    co_return Nada{};
}

QCoro::Task<Resultado<Nada, QString>> AlarmasVelmoraServicio::cambiarActiva(AlarmaVelmora alarma, bool activa)
{
    QPointer<ClienteBackend> backend = cliente();
    if (!backend)
        co_return u"sin conexión con el backend"_s;
    QPointer<AlarmasVelmoraServicio> vivo(this);
    nlohmann::ordered_json cambios = nlohmann::ordered_json::object();
    // Only this column is sent, so an outdated copy of the rule can't overwrite its other fields.
    cambios["activa"] = activa;
    const auto r =
        co_await backend->desde(u"alarmas_velmora"_s).actualizar(cambios).eq(u"id"_s, alarma.id).ejecutar();
    if (!r)
        co_return FilasBackend::textoError(r.error());
    if (vivo)
        co_await recargar();
    co_return Nada{};
}

// Adds the signed-in user to the exclusions and leaves the rule itself as it is. The user comes
// from the current session and not from `_usuario`, so it fails without a session even if the
// service was started.
QCoro::Task<Resultado<Nada, QString>> AlarmasVelmoraServicio::dejarDeRecibir(AlarmaVelmora alarma)
{
    QPointer<ClienteBackend> backend = cliente();
    const std::optional<QString> yo = usuarioConSesion();
    if (!backend || !yo)
        co_return u"no hay sesión"_s;
    QPointer<AlarmasVelmoraServicio> vivo(this);
    nlohmann::ordered_json fila = nlohmann::ordered_json::object();
    fila["alarma_id"] = alarma.id;
    fila["usuario_id"] = yo->toStdString();
    const auto r = co_await backend->desde(u"alarmas_velmora_exclusiones"_s).insertar(fila).ejecutar();
    if (!r)
        co_return FilasBackend::textoError(r.error());
    if (vivo)
        co_await recargar();
    co_return Nada{};
}
