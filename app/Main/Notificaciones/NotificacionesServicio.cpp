/*
 * Keeps the user's unread notices in step with the backend and shows new ones on the desktop.
 * iniciar drops the earlier channel, loads the list, subscribes to inserts and prepares the
 * notifier; detener undoes the session. The list is replaced only through _publicar, which also
 * keeps the unread count. Coroutines that touch the state after a wait first check that the object
 * lives and that _generacion, raised by iniciar and detener, is the same, so a late reply cannot
 * land in another session. Marking and deleting take the notice off the list first, and devolver
 * puts it back if the backend refuses.
 */
#include "NotificacionesServicio.h"

#include "PresentacionAviso.h"

#include "Plataforma/Backend/CanalRealtime.h"
#include "Plataforma/Backend/ClienteBackend.h"
#include "Plataforma/Backend/ConsultaTabla.h"
#include "Plataforma/Backend/FilasBackend.h"
#include "Plataforma/Backend/LecturaJson.h"
#include "Plataforma/Backend/RealtimeBackend.h"
#include "Plataforma/Registro.h"
#include "Plataforma/Sistema/NotificadorEscritorio.h"
#include "Plataforma/Toolkit/Temporizador.h"
#include "Plataforma/Ventana/GestorVentana.h"

#include <QLoggingCategory>

#include <algorithm>
#include <array>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

Q_LOGGING_CATEGORY(lcAvisos, "Avisos")

namespace NotificacionesServicioInterno {

using Json = nlohmann::ordered_json;

// Limits the load only: live arrivals can take the list past 100.
constexpr int maximoCargados = 100;
// Esperas antes de volver a suscribirse tras perder el canal: crecen hasta la última y se quedan en ella.
constexpr std::array esperasCanal{1s, 2s, 5s, 10s, 30s};

QString ahoraUtc()
{
    return QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs);
}

// Los avisos de `lista` salvo el de ese id.
QList<Aviso> sin(const QList<Aviso>& lista, qint64 id)
{
    QList<Aviso> resto;
    for (const Aviso& a : lista)
        if (a.id != id)
            resto.append(a);
    return resto;
}

} // namespace NotificacionesServicioInterno

NotificacionesServicio& NotificacionesServicio::instancia()
{
    // Never deleted, so its destructor does not run when the process ends.
    static NotificacionesServicio* servicio = new NotificacionesServicio; // vive lo que el proceso
    return *servicio;
}

NotificacionesServicio::NotificacionesServicio(ClienteBackend* cliente, NotificadorEscritorio* notificador,
                                               QObject* padre)
    : QObject(padre), _clienteFijo(cliente), _notificador(notificador)
{
    // A notifier passed in is connected here; without one, _iniciarLocales creates and connects
    // it. Connecting the same one in both places would open the link twice per click.
    if (_notificador)
        conectarNotificador();
}

void NotificacionesServicio::conectarNotificador()
{
    // Pulsar una notificación (su cuerpo o su botón) abre su instalación y trae la ventana delante.
    connect(_notificador, &NotificadorEscritorio::activada, this, [this](const QString& carga) {
        _abrirDesdeCarga(carga);
        if (auto* ventana = GestorVentana::principal())
            ventana->enfocar();
    });
}

NotificacionesServicio::~NotificacionesServicio()
{
    if (_canal) {
        if (auto* c = cliente())
            c->realtime()->quitarCanal(_canal);
    }
}

// The fixed client wins; otherwise the application's is looked up on each call and not stored. It
// can be null, so callers check it.
ClienteBackend* NotificacionesServicio::cliente() const
{
    return _clienteFijo ? _clienteFijo.data() : ClienteBackend::instancia();
}

// Setting the handler does not open a link that was kept waiting; consumirPendiente does, and has
// to be called afterwards.
void NotificacionesServicio::setAbrirInstalacion(AbrirInstalacion manejador)
{
    _alAbrirEnlace = std::move(manejador);
}

bool NotificacionesServicio::escuchando() const
{
    return _canal && _canal->estado() == CanalRealtime::Estado::Suscrito;
}

void NotificacionesServicio::setEnMarcha(bool enMarcha)
{
    if (_enMarcha == enMarcha)
        return;
    _enMarcha = enMarcha;
    emit enMarchaCambiado();
}

QCoro::Task<> NotificacionesServicio::iniciar(QString usuarioId)
{
    // Starting again with the same user does nothing, so the list and the channel in use are left
    // alone.
    if (_usuarioActual == usuarioId)
        co_return;
    QPointer<NotificacionesServicio> vivo(this);
    co_await _pararEscucha();
    if (!vivo)
        co_return;
    // From here on, replies still on their way for the previous session find another number and
    // are dropped.
    const quint64 generacion = ++_generacion;
    _usuarioActual = std::move(usuarioId);
    _suscritoAlgunaVez = false;
    _perdido = false;
    _reintentos = 0;
    setEnMarcha(true);
    co_await _cargarAvisos();
    if (!vivo || generacion != _generacion)
        co_return;
    _escucharEnVivo();
    co_await _iniciarLocales();
}

QCoro::Task<> NotificacionesServicio::detener()
{
    QPointer<NotificacionesServicio> vivo(this);
    // Raised before anything else, so that a load or a retry in progress sees the session is over.
    ++_generacion;
    co_await _pararEscucha();
    if (!vivo)
        co_return;
    _usuarioActual.reset();
    _vivosDuranteCarga.clear();
    setEnMarcha(false);
    // Empties the list and takes the unread count to zero, telling whoever is watching.
    _publicar({});
}

QCoro::Task<> NotificacionesServicio::_pararEscucha()
{
    // _canal is emptied at once: _escucharEnVivo refuses to open a channel while one is set.
    QPointer<CanalRealtime> canal = std::exchange(_canal, nullptr);
    if (!canal)
        co_return;
    // Disconnected before it is removed; otherwise its closing could reach alCambiarCanal and set
    // off a retry for a channel dropped on purpose.
    canal->disconnect(this);
    if (auto* c = cliente())
        c->realtime()->quitarCanal(canal);
    co_return;
}

QCoro::Task<> NotificacionesServicio::_cargarAvisos()
{
    using namespace NotificacionesServicioInterno;
    QPointer<ClienteBackend> backend = cliente();
    if (!backend || !_usuarioActual)
        co_return;
    QPointer<NotificacionesServicio> vivo(this);
    const quint64 generacion = _generacion;
    _cargando = true;
    // In a reload after a lost connection the channel is already live, so inserts can arrive while
    // the query runs. alInsertar notes their ids here as long as _cargando is true.
    _vivosDuranteCarga.clear();
    // La regla de filas ya deja solo las del usuario; el filtro por usuario no depende de ella.
    const auto respuesta = co_await backend->desde(u"notificaciones"_s)
                               .select()
                               .es(u"leida_at"_s, std::nullopt)
                               .eq(u"usuario_id"_s, *_usuarioActual)
                               .ordenar(u"created_at"_s, false, false)
                               .limite(maximoCargados)
                               .ejecutar();
    if (!vivo || generacion != _generacion)
        co_return;
    _cargando = false;
    // A failed load keeps the list as it was and does not emit cargado.
    if (!respuesta || !respuesta->datos.is_array()) {
        Registro::depurar(lcAvisos, u"No se pudieron cargar: "_s +
                                        (respuesta ? u"respuesta no válida"_s : respuesta.error().texto()));
        co_return;
    }
    QList<Aviso> lista;
    QSet<qint64> cargados;
    for (const Json& fila : respuesta->datos) {
        auto aviso = Aviso::desdeFila(fila);
        if (!aviso) {
            // Una fila mala no se lleva las demás.
            Registro::depurar(lcAvisos, u"Aviso no válido, se salta: "_s + aviso.error());
            continue;
        }
        // The id is read before the notice is moved into the list.
        cargados.insert(aviso->id);
        lista.append(std::move(aviso).valor());
    }
    // Lo que llegó en vivo mientras tanto y la respuesta aún no tenía va delante, como llegó.
    QList<Aviso> vivos;
    // With 12, 11 and 10 in the list, 12 noted as live and a reply of 11 and 10, the result is 12,
    // 11, 10. A notice that is neither in the reply nor noted as live goes away, for example one
    // read on another device.
    for (const Aviso& a : _avisos)
        if (_vivosDuranteCarga.contains(a.id) && !cargados.contains(a.id))
            vivos.append(a);
    _vivosDuranteCarga.clear();
    _publicar(vivos + lista);
    emit cargado();
}

void NotificacionesServicio::_escucharEnVivo()
{
    ClienteBackend* backend = cliente();
    if (!backend || !_usuarioActual || _canal)
        return;
    _canal = backend->realtime()->canal(u"avisos-"_s + *_usuarioActual);
    _canal->enCambios(u"INSERT"_s, u"notificaciones"_s, u"usuario_id=eq."_s + *_usuarioActual);
    // Both signals are connected before subscribing, so the first change of state is not missed.
    connect(_canal, &CanalRealtime::cambio, this, &NotificacionesServicio::alInsertar);
    connect(_canal, &CanalRealtime::estadoCambiado, this,
            [this](CanalRealtime::Estado estado, const QString& motivo) {
                alCambiarCanal(static_cast<int>(estado), motivo);
            });
    _canal->suscribir();
}

// Decides when to reload and when to subscribe again. The first Suscrito reloads nothing, since
// iniciar has just loaded. After a drop, _perdido stays set until the next Suscrito, which loads
// the list again to recover what was inserted in between.
void NotificacionesServicio::alCambiarCanal(int estadoNumero, const QString& motivo)
{
    const auto estado = static_cast<CanalRealtime::Estado>(estadoNumero);
    switch (estado) {
    case CanalRealtime::Estado::Suscrito:
        _reintentos = 0;
        // The exchange comes first so that _perdido is cleared whatever the second condition says.
        if (std::exchange(_perdido, false) && _suscritoAlgunaVez)
            _cargarAvisos();
        _suscritoAlgunaVez = true;
        break;
    case CanalRealtime::Estado::Uniendose:
        // La conexión se cayó: se une sola al volver, y lo que llegue entretanto se pierde.
        if (_suscritoAlgunaVez)
            _perdido = true;
        break;
    case CanalRealtime::Estado::Error:
        _perdido = _perdido || _suscritoAlgunaVez;
        // Tras un error del canal el cliente ya se une de nuevo; tras un rechazo, nadie lo hace.
        if (motivo != u"channel error"_s)
            reintentarCanal();
        break;
    case CanalRealtime::Estado::Cerrado:
        _perdido = _perdido || _suscritoAlgunaVez;
        reintentarCanal();
        break;
    }
}

void NotificacionesServicio::reintentarCanal()
{
    using namespace NotificacionesServicioInterno;
    // One retry at a time: several errors in a row do not pile up timers or use up the longer
    // waits.
    if (_reintentoProgramado || !_usuarioActual)
        return;
    Registro::depurar(lcAvisos, u"Canal en vivo perdido; se suscribe de nuevo"_s);
    _reintentoProgramado = true;
    // The first retry waits 1 s, the second 2 and the fifth 30; from then on the index stays at 4.
    // A successful subscription sets the count back to 0.
    const auto espera = esperasCanal[std::min<std::size_t>(_reintentos++, esperasCanal.size() - 1)];
    const quint64 generacion = _generacion;
    Temporizador::unaVez(espera, this, [this, generacion] {
        // Cleared before the checks, so that giving up here does not block later retries.
        _reintentoProgramado = false;
        if (generacion != _generacion || !_usuarioActual)
            return;
        // The old channel has to go first, as _escucharEnVivo does nothing while _canal is set.
        // The session is checked again after that step.
        QCoro::connect(_pararEscucha(), this, [this, generacion] {
            if (generacion == _generacion)
                _escucharEnVivo();
        });
    });
}

void NotificacionesServicio::alInsertar(const nlohmann::ordered_json& cambio)
{
    const auto it = cambio.find("new");
    if (it == cambio.end())
        return;
    auto aviso = Aviso::desdeFila(*it);
    if (!aviso) {
        Registro::depurar(lcAvisos, u"Aviso en vivo no válido: "_s + aviso.error());
        return;
    }
    // El canal ya filtra por usuario; una fila de otro no entra aunque llegara.
    if (FilasBackend::textoDe(*it, "usuario_id") != _usuarioActual)
        return;
    // A row that is already in the list is dropped here, which also avoids a second desktop
    // notification for it.
    if (std::any_of(_avisos.cbegin(), _avisos.cend(), [&](const Aviso& a) { return a.id == aviso->id; }))
        return;
    if (_cargando)
        _vivosDuranteCarga.insert(aviso->id);
    // Goes to the front without comparing dates: an insert is taken as the newest.
    QList<Aviso> lista{aviso.valor()};
    lista += _avisos;
    _publicar(std::move(lista));
    _pintar(aviso->datos);
}

void NotificacionesServicio::_publicar(QList<Aviso> lista)
{
    // Counted before the list is moved away. avisosCambiado goes out on every call,
    // noLeidosCambiado only when the number differs.
    const int noLeidos = static_cast<int>(
        std::count_if(lista.cbegin(), lista.cend(), [](const Aviso& a) { return !a.leido(); }));
    _avisos = std::move(lista);
    emit avisosCambiado();
    if (noLeidos != _noLeidos) {
        _noLeidos = noLeidos;
        emit noLeidosCambiado();
    }
}

// Undoes a removal the backend did not accept. A notice that a reload has meanwhile brought back
// is skipped, and the rest return as unread.
void NotificacionesServicio::devolver(const QList<Aviso>& avisos)
{
    QList<Aviso> lista = _avisos;
    for (Aviso a : avisos) {
        if (std::any_of(lista.cbegin(), lista.cend(), [&](const Aviso& b) { return b.id == a.id; }))
            continue;
        a.leidoEn.reset();
        // A su sitio por fecha: la lista va de lo más nuevo a lo más viejo.
        const auto sitio =
            std::find_if(lista.begin(), lista.end(), [&](const Aviso& b) { return b.creadoEn < a.creadoEn; });
        lista.insert(sitio, a);
    }
    _publicar(std::move(lista));
}

QCoro::Task<> NotificacionesServicio::_pintar(DatosAviso datos)
{
    // Nothing is shown until _iniciarLocales has had an answer from the notifier. After the wait
    // below only the result is used, not the service, so there is no check that it still lives.
    if (!_localesListos || !_notificador)
        co_return;
    QPointer<NotificadorEscritorio> notificador = _notificador;
    const auto r = co_await PresentacionAviso::pintarAviso(notificador, std::move(datos));
    if (!r)
        Registro::depurar(lcAvisos, u"No se pudo mostrar la notificación: "_s + r.error());
}

QCoro::Task<> NotificacionesServicio::_iniciarLocales()
{
    // Done once and kept through detener, so a change of user reuses the notifier. If the
    // capabilities fail, the next iniciar asks again with the same notifier, without connecting it
    // twice.
    if (_localesListos)
        co_return;
    if (!_notificador) {
        _notificador = new NotificadorEscritorio(QDBusConnection::sessionBus(), this);
        conectarNotificador();
    }
    QPointer<NotificacionesServicio> vivo(this);
    const auto capacidades = co_await _notificador->capacidades();
    if (!vivo)
        co_return;
    if (!capacidades) {
        Registro::depurar(lcAvisos, u"Notificaciones locales no disponibles: "_s + capacidades.error());
        co_return;
    }
    _localesListos = true;
}

// Reads the link id out of the notification's JSON: {"enlace_id": 42} opens 42. A missing or null
// id opens nothing, and text that is not an object, or an id that is not a number, is ignored.
void NotificacionesServicio::_abrirDesdeCarga(const std::optional<QString>& carga)
{
    using namespace NotificacionesServicioInterno;
    if (!carga)
        return;
    const std::string texto = carga->toStdString();
    const Json j = LecturaJson::leerEntrada(texto.data(), texto.size());
    if (j.is_discarded() || !j.is_object())
        return;
    const auto it = j.find("enlace_id");
    if (it == j.end() || it->is_null()) {
        abrir(std::nullopt);
        return;
    }
    if (!it->is_number())
        return;
    if (const auto id = FilasBackend::entero64(*it))
        abrir(*id);
}

void NotificacionesServicio::abrir(std::optional<qint64> idEnlace)
{
    if (!idEnlace)
        return;
    // With no handler yet, the id is kept for consumirPendiente. There is one slot, so a later
    // link replaces an earlier one.
    if (!_alAbrirEnlace) {
        _enlacePendiente = idEnlace;
        return;
    }
    _alAbrirEnlace(*idEnlace);
}

void NotificacionesServicio::consumirPendiente()
{
    // Emptied before opening, so the link opens once; if there is still no handler, abrir stores
    // it again.
    const auto id = std::exchange(_enlacePendiente, std::nullopt);
    if (id)
        abrir(id);
}

// Takes the notice by value, because the caller's may disappear while the backend answers. The
// result says whether the change was saved.
QCoro::Task<bool> NotificacionesServicio::marcarLeido(Aviso aviso)
{
    using namespace NotificacionesServicioInterno;
    if (aviso.leido())
        co_return true;
    aviso.leidoEn = QDateTime::currentDateTime();
    _publicar(sin(_avisos, aviso.id));
    QPointer<ClienteBackend> backend = cliente();
    if (!backend || !_usuarioActual)
        co_return false;
    QPointer<NotificacionesServicio> vivo(this);
    const quint64 generacion = _generacion;
    Json cambios = Json::object();
    cambios["leida_at"] = ahoraUtc().toStdString();
    const auto r = co_await backend->desde(u"notificaciones"_s)
                       .actualizar(cambios)
                       .eq(u"id"_s, aviso.id)
                       .eq(u"usuario_id"_s, *_usuarioActual)
                       .ejecutar();
    // In another session the list belongs to someone else: the result is still reported, but
    // nothing is put back or touched.
    if (!vivo || generacion != _generacion)
        co_return r.ok();
    if (!r) {
        Registro::depurar(lcAvisos, u"No se pudo marcar como leído: "_s + r.error().texto());
        devolver({aviso});
        co_return false;
    }
    co_return true;
}

QCoro::Task<bool> NotificacionesServicio::marcarTodosLeidos()
{
    using namespace NotificacionesServicioInterno;
    QList<Aviso> sinLeer;
    for (const Aviso& a : _avisos)
        if (!a.leido())
            sinLeer.append(a);
    if (sinLeer.isEmpty())
        co_return true;
    // One instant for all the notices, the same one sent to the backend in UTC.
    const QDateTime ahora = QDateTime::currentDateTime();
    for (Aviso& a : sinLeer)
        a.leidoEn = ahora;
    _publicar({});
    QPointer<ClienteBackend> backend = cliente();
    if (!backend || !_usuarioActual)
        co_return false;
    QPointer<NotificacionesServicio> vivo(this);
    const quint64 generacion = _generacion;
    Json cambios = Json::object();
    cambios["leida_at"] = ahora.toUTC().toString(Qt::ISODateWithMs).toStdString();
    // Filters by unread and not by id, so it also covers unread rows beyond the 100 loaded, and
    // those already read keep their date.
    const auto r = co_await backend->desde(u"notificaciones"_s)
                       .actualizar(cambios)
                       .es(u"leida_at"_s, std::nullopt)
                       .eq(u"usuario_id"_s, *_usuarioActual)
                       .ejecutar();
    if (!vivo || generacion != _generacion)
        co_return r.ok();
    if (!r) {
        Registro::depurar(lcAvisos, u"No se pudieron marcar como leídos: "_s + r.error().texto());
        devolver(sinLeer);
        co_return false;
    }
    co_return true;
}

QCoro::Task<bool> NotificacionesServicio::borrar(Aviso aviso)
{
    using namespace NotificacionesServicioInterno;
    // Leaves the list before the backend answers; if the deletion fails, devolver puts it back by
    // date.
    _publicar(sin(_avisos, aviso.id));
    QPointer<ClienteBackend> backend = cliente();
    if (!backend || !_usuarioActual)
        co_return false;
    QPointer<NotificacionesServicio> vivo(this);
    const quint64 generacion = _generacion;
    const auto r = co_await backend->desde(u"notificaciones"_s)
                       .borrar()
                       .eq(u"id"_s, aviso.id)
                       .eq(u"usuario_id"_s, *_usuarioActual)
                       .ejecutar();
    if (!vivo || generacion != _generacion)
        co_return r.ok();
    if (!r) {
        Registro::depurar(lcAvisos, u"No se pudo borrar: "_s + r.error().texto());
        devolver({aviso});
        co_return false;
    }
    co_return true;
}

QString NotificacionesServicio::frasePrueba(qint64 dispositivos, qint64 enviados)
{
    // Checked first, since 0 sent of 0 would otherwise pass for a full delivery. With 1 of 1 the
    // text is "Enviada a tu dispositivo.", with 3 of 3 "Enviada a tus 3 dispositivos." and with 1
    // of 3 "Enviada a 1 de 3 dispositivos."
    if (dispositivos == 0)
        return u"Aviso creado. En el PC llega mientras la app esté abierta; para recibirlos con la app "
               u"cerrada, entra desde el móvil."_s;
    if (enviados == dispositivos)
        return u"Enviada a "_s +
               (dispositivos == 1 ? u"tu dispositivo"_s
                                  : u"tus "_s + QString::number(dispositivos) + u" dispositivos"_s) +
               u"."_s;
    return u"Enviada a "_s + QString::number(enviados) + u" de "_s + QString::number(dispositivos) +
           u" dispositivos."_s;
}

// Returns a sentence ready to show in every case; the cause of a failure goes only to the log.
QCoro::Task<QString> NotificacionesServicio::enviarPrueba()
{
    using namespace NotificacionesServicioInterno;
    const QString fallo = u"No se pudo enviar la prueba."_s;
    QPointer<ClienteBackend> backend = cliente();
    if (!backend) {
        Registro::depurar(lcAvisos, u"Prueba fallida: sin cliente del backend"_s);
        co_return fallo;
    }
    const auto r = co_await backend->invocar(u"notificacion-prueba"_s);
    if (!r) {
        Registro::depurar(lcAvisos, u"Prueba fallida: "_s + r.error().texto());
        co_return fallo;
    }
    const Json& datos = r->json;
    if (!datos.is_object()) {
        Registro::depurar(lcAvisos, u"Prueba fallida: la respuesta no es un objeto"_s);
        co_return fallo;
    }
    // A missing or unreadable count is taken as 0, so a reply without "dispositivos" gives the
    // sentence for no devices and not an error.
    const auto numero = [&](const char* clave) -> qint64 {
        const auto it = datos.find(clave);
        return it == datos.end() ? 0 : FilasBackend::entero64(*it).value_or(0);
    };
    co_return frasePrueba(numero("dispositivos"), numero("enviados"));
}
