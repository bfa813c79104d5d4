/*
 * Reports usage sessions to the backend: abrir obtains an id and a token, a timer sends them back
 * every 180 s, and cerrar presents them again to end the record. The methods are coroutines that
 * suspend on the backend's rpc, so the shared state can change while one of them waits; abrir and
 * cerrar settle that between them through _cierrePendiente. Failed logins and impersonations are
 * single calls outside that state. A failed call ends in a logged warning, not in an error for the
 * caller.
 */
#include "RegistroAccesos.h"

#include "Plataforma/Backend/AuthBackend.h"
#include "Plataforma/Backend/ClienteBackend.h"
#include "Plataforma/Registro.h"
#include "Plataforma/Toolkit/Temporizador.h"
#include "Plataforma/Ventana/GestorVentana.h"
#include "VersionApp.h"

#include <QCoreApplication>
#include <QCoroTimer>
#include <QLoggingCategory>
#include <QSysInfo>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using Json = nlohmann::ordered_json;

Q_LOGGING_CATEGORY(lcRegistroAccesos, "RegistroAccesos")

namespace RegistroAccesosInterno {

constexpr auto intervaloLatido = 180s;

Json textoONulo(const QString& texto)
{
    // An empty text becomes JSON null, so an unknown host name or version is not sent as an empty
    // string.
    return texto.isEmpty() ? Json(nullptr) : Json(texto.toStdString());
}

// Id y token de la primera fila de la respuesta de registrar_acceso.
std::optional<RegistroAccesos::Sesion> sesionDe(const Json& datos, QString* motivo)
{
    // Two shapes of answer are accepted: [{"id":7,"token":"x"}] gives its first row, and
    // {"id":7,"token":"x"} is itself the row. An empty array, a scalar or null leaves no row to
    // read.
    const Json* fila = nullptr;
    if (datos.is_array() && !datos.empty())
        fila = &datos.front();
    else if (datos.is_object())
        fila = &datos;
    if (!fila || !fila->is_object()) {
        *motivo = u"la respuesta no trae ninguna fila"_s;
        return std::nullopt;
    }
    const auto id = fila->find("id");
    const auto token = fila->find("token");
    // The types are tested before reading because get<> throws on a value of another type. An id
    // sent as the string "7" is rejected here, not converted.
    if (id == fila->end() || !id->is_number() || token == fila->end() || !token->is_string()) {
        *motivo = u"la fila no trae id y token"_s;
        return std::nullopt;
    }
    RegistroAccesos::Sesion s;
    // The parser stores a number written with decimals as floating point, so 42.0 goes through
    // double and ends as 42. Whole numbers are read directly as 64 bits and lose no precision.
    s.id = id->is_number_float() ? static_cast<qint64>(id->get<double>()) : id->get<qint64>();
    s.token = QString::fromStdString(token->get<std::string>());
    return s;
}

} // namespace RegistroAccesosInterno

RegistroAccesos::RegistroAccesos(ClienteBackend* cliente, GestorVentana* ventana, QObject* padre)
    : QObject(padre), _clienteFijo(cliente), _ventanaFija(ventana)
{}

RegistroAccesos::~RegistroAccesos() = default;

RegistroAccesos& RegistroAccesos::instancia()
{
    // Created on first use with qApp as parent, so the application object must already exist for
    // it to own this one. It has no fixed client or window, which makes each call look up the
    // current ones.
    static RegistroAccesos* unica = new RegistroAccesos(nullptr, nullptr, qApp);
    return *unica;
}

ClienteBackend* RegistroAccesos::cliente() const
{
    // _clienteFijo is a QPointer: if the client given to the constructor has been destroyed it
    // reads as null, and the application's client takes its place.
    return _clienteFijo ? _clienteFijo.data() : ClienteBackend::instancia();
}

bool RegistroAccesos::latiendo() const
{
    return _latido && _latido->activo();
}

const Json& RegistroAccesos::datosDispositivo()
{
    if (!_datosDispositivo) {
        Json d = Json::object();
        d["p_plataforma"] = "linux";
        d["p_dispositivo"] = RegistroAccesosInterno::textoONulo(QSysInfo::machineHostName());
        d["p_version"] = RegistroAccesosInterno::textoONulo(VersionApp::version());
        _datosDispositivo = std::move(d);
    }
    return *_datosDispositivo;
}

// Reanuda en el hilo de la interfaz; tras la espera comprueba que el registro sigue vivo.
QCoro::Task<> RegistroAccesos::abrir(QString evento)
{
    // The hook is installed once per instance and before the session check, so the window is
    // listened to even when this call opens nothing. With no window yet, _escuchando stays false
    // and the next abrir tries again.
    if (!_escuchando) {
        GestorVentana* ventana = _ventanaFija ? _ventanaFija.data() : GestorVentana::principal();
        if (ventana) {
            _escuchando = true;
            ventana->alCerrar(this, [this] { return alCerrarVentana(); });
        }
    }
    const QPointer<ClienteBackend> backend = cliente();
    if (_abierto || !backend || !backend->auth()->sesionActual())
        co_return;
    // Raised before the wait, not after the answer, so that a second abrir arriving in between
    // stops at the check above.
    _abierto = true;
    _abriendo = true;
    _cierrePendiente.reset();

    QPointer<RegistroAccesos> vivo(this);
    Json parametros = Json::object();
    parametros["p_evento"] = evento.toStdString();
    parametros.update(datosDispositivo());
    const auto respuesta = co_await backend->rpc(u"registrar_acceso"_s, parametros);
    if (!vivo)
        co_return;
    _abriendo = false;
    QString motivo;
    const auto sesion =
        respuesta ? RegistroAccesosInterno::sesionDe(respuesta->datos, &motivo) : std::nullopt;
    // Un `cerrar` llegó mientras se abría: el registro recién abierto se cierra con su evento, para
    // que no quede abierto en el backend sin latido.
    if (const auto cierre = std::exchange(_cierrePendiente, std::nullopt)) {
        // Without a session the opening itself failed and there is nothing to close. _abierto is
        // not touched here because cerrar already lowered it.
        if (sesion)
            co_await enviarCierre(backend, *sesion, *cierre);
        co_return;
    }
    if (!sesion) {
        // Lowering the flag lets a later abrir try again; otherwise one failure would block the
        // record until the next cerrar.
        _abierto = false;
        Registro::avisar(lcRegistroAccesos, u"No se pudo anotar "_s % evento % u": "_s %
                                                (respuesta ? motivo : respuesta.error().texto()));
        co_return;
    }
    _sesion = sesion;
    // The timer is created only once the session is stored, so its first shot already has an id
    // and a token to send. Deleting a null pointer does nothing.
    delete _latido;
    _latido = new Temporizador(this);
    _latido->setIntervalo(RegistroAccesosInterno::intervaloLatido);
    connect(_latido, &Temporizador::disparado, this, &RegistroAccesos::latir);
    _latido->iniciar();
}

void RegistroAccesos::latir()
{
    // The task is started and not awaited. The session travels by value, so a cerrar that empties
    // _sesion meanwhile does not take the token away from a beat in flight.
    if (_sesion)
        enviarLatido(*_sesion);
}

// Los latidos no se esperan entre sí; no tocan el estado.
QCoro::Task<> RegistroAccesos::enviarLatido(Sesion sesion)
{
    ClienteBackend* backend = cliente();
    if (!backend)
        co_return;
    Json parametros = Json::object();
    parametros["p_id"] = sesion.id;
    parametros["p_token"] = sesion.token.toStdString();
    const auto respuesta = co_await backend->rpc(u"latido_acceso"_s, parametros);
    if (!respuesta)
        Registro::avisar(lcRegistroAccesos, u"Latido: "_s % respuesta.error().texto());
}

// Deja el estado cerrado antes de esperar; luego avisa al backend si había registro.
QCoro::Task<> RegistroAccesos::cerrar(QString evento)
{
    // Taking the session out first makes the call repeatable: if a logout is followed by a window
    // close, the second cerrar finds no session and sends nothing.
    const std::optional<Sesion> sesion = std::exchange(_sesion, std::nullopt);
    _abierto = false;
    if (_latido) {
        _latido->detener();
        _latido->deleteLater();
        _latido = nullptr;
    }
    // The opening is still waiting for its id, so there is nothing to send yet. The event is left
    // for abrir to deliver when the answer arrives; another cerrar during that wait replaces it.
    if (!sesion && _abriendo)
        _cierrePendiente = evento;
    ClienteBackend* backend = cliente();
    if (!sesion || !backend)
        co_return;
    co_await enviarCierre(backend, *sesion, evento);
}

// No toca el estado: vale también cuando la instancia ya no existe.
QCoro::Task<> RegistroAccesos::enviarCierre(QPointer<ClienteBackend> backend, Sesion sesion, QString evento)
{
    if (!backend)
        co_return;
    Json parametros = Json::object();
    parametros["p_id"] = sesion.id;
    parametros["p_token"] = sesion.token.toStdString();
    parametros["p_evento"] = evento.toStdString();
    parametros["p_momento"] = nullptr;
    const auto respuesta = co_await backend->rpc(u"cerrar_acceso"_s, parametros);
    if (!respuesta)
        Registro::avisar(lcRegistroAccesos,
                         u"No se pudo anotar "_s % evento % u": "_s % respuesta.error().texto());
}

// Cede antes una vuelta del bucle: el gestor no puede cerrar la ventana desde dentro de la propia
// petición de cierre, y sin registro abierto este trabajo acabaría en el acto. Tras la espera
// comprueba que el registro sigue vivo.
QCoro::Task<> RegistroAccesos::alCerrarVentana()
{
    QPointer<RegistroAccesos> vivo(this);
    co_await QCoro::sleepFor(std::chrono::milliseconds(0));
    // _sesion is looked at after yielding because another cerrar may have run in that turn of the
    // loop.
    if (vivo && _sesion)
        co_await cerrar(u"cierre_app"_s);
}

QCoro::Task<> RegistroAccesos::intentoFallido(QString email)
{
    Json parametros = Json::object();
    parametros["p_email"] = email.toStdString();
    parametros.update(datosDispositivo());
    ClienteBackend* backend = cliente();
    if (!backend)
        co_return;
    const auto respuesta = co_await backend->rpc(u"registrar_intento_fallido"_s, parametros);
    if (!respuesta)
        Registro::avisar(lcRegistroAccesos, u"Intento fallido: "_s % respuesta.error().texto());
}

QCoro::Task<> RegistroAccesos::personificacion(QString usuarioId, bool inicio)
{
    // Start and end reuse registrar_acceso with their own events. The returned id and token are
    // ignored, so the open session and its beat go on unchanged.
    Json parametros = Json::object();
    parametros["p_evento"] = inicio ? "personificacion_inicio" : "personificacion_fin";
    parametros["p_usuario"] = usuarioId.toStdString();
    parametros.update(datosDispositivo());
    ClienteBackend* backend = cliente();
    if (!backend)
        co_return;
    const auto respuesta = co_await backend->rpc(u"registrar_acceso"_s, parametros);
    if (!respuesta)
        Registro::avisar(lcRegistroAccesos, u"Personificación: "_s % respuesta.error().texto());
}
