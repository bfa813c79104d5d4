/*
 * Holds the current session and keeps it in step with the authentication service and the session
 * store. Requests go out through the client, jsonDe turns replies into JSON or an error, and
 * aplicar installs a session, starts or stops the timer, updates the store and announces the
 * change. The timer and restaurar both rely on refrescarSesion, which runs one refresh at a time
 * and shares its result with callers that arrive meanwhile. The object can be destroyed during a
 * wait, so the methods check a QPointer before touching members again.
 */
#include "AuthBackend.h"

#include "ClienteBackend.h"
#include "LecturaJson.h"
#include "Plataforma/Toolkit/EsperaSenal.h"
#include "Plataforma/Toolkit/Reloj.h"
#include "Plataforma/Toolkit/Temporizador.h"

#include <QPointer>

using namespace Qt::StringLiterals;

namespace AuthBackendInterno {

// The margin spans three ticks of 30 s, which leaves room to retry. If a session expires at second
// 1000, a tick at 905 sees 95 s left and does nothing, the one at 935 sees 65 and refreshes, and
// those at 965 and 995 can try again.
constexpr qint64 margenRefrescoS = 90;
constexpr std::chrono::milliseconds intervaloTic{30000};

PeticionBackend peticionAuth(const QByteArray& metodo, const QString& ruta)
{
    PeticionBackend p;
    p.metodo = metodo;
    p.ruta = u"/auth/v1/"_s + ruta;
    p.ponerCabecera("Content-Type", "application/json");
    p.ponerCabecera("X-Supabase-Api-Version", "2024-01-01");
    return p;
}

// Status 0 means that no HTTP reply arrived, so it is tested before the 2xx range and reported as
// a network error. A successful reply whose body does not parse is also an error, and it keeps its
// 2xx estado.
ResultadoBackend<nlohmann::ordered_json> jsonDe(const RespuestaHttpBackend& r)
{
    if (r.estado == 0)
        return ErrorBackend::deRed(r.errorRed);
    if (r.estado < 200 || r.estado >= 300)
        return ErrorBackend::desdeRespuesta(r.estado, r.cuerpo);
    auto j = LecturaJson::leerEntrada(r.cuerpo.constData(), static_cast<std::size_t>(r.cuerpo.size()));
    if (j.is_discarded()) {
        ErrorBackend e;
        e.estado = r.estado;
        e.mensaje = u"Respuesta no válida del servicio de autenticación"_s;
        return e;
    }
    return j;
}

} // namespace AuthBackendInterno

// The client is also the QObject parent, so this object is destroyed with it and _cliente needs no
// check of its own while vivo holds.
AuthBackend::AuthBackend(ClienteBackend* cliente)
    : QObject(cliente), _cliente(cliente), _tic(new Temporizador(this))
{
    _tic->setIntervalo(AuthBackendInterno::intervaloTic);
    connect(_tic, &Temporizador::disparado, this, &AuthBackend::alTic);
}

AuthBackend::~AuthBackend() = default;

qint64 AuthBackend::ahoraS() const
{
    return Reloj::actual().ahora().toSecsSinceEpoch();
}

nlohmann::ordered_json AuthBackend::usuarioActual() const
{
    return _sesion ? _sesion->usuario : nlohmann::ordered_json(nullptr);
}

// Only obtains the session and does not install it: each caller passes it to aplicar with the
// event that fits its case.
QCoro::Task<ResultadoBackend<SesionBackend>> AuthBackend::pedirSesion(QString tipoConcesion,
                                                                      nlohmann::ordered_json cuerpo)
{
    using namespace AuthBackendInterno;
    QPointer<AuthBackend> vivo(this);
    auto p = peticionAuth("POST", u"token"_s);
    p.consulta.emplace_back(u"grant_type"_s, tipoConcesion);
    p.cuerpo = QByteArray::fromStdString(cuerpo.dump());
    // Las peticiones de auth llevan la clave pública como portador.
    p.ponerCabecera("Authorization", "Bearer " + _cliente->claveAnon().toUtf8());
    auto r = co_await _cliente->enviar(std::move(p), false);
    if (!vivo)
        co_return ErrorBackend::deRed(u"cliente destruido"_s);
    auto j = jsonDe(r);
    if (!j)
        co_return j.error();
    auto sesion = SesionBackend::desdeJson(j.valor(), ahoraS());
    if (!sesion) {
        ErrorBackend e;
        e.estado = r.estado;
        e.mensaje = u"El servicio no devolvió una sesión"_s;
        co_return e;
    }
    co_return *sesion;
}

// _sesion changes before the first wait, so other code sees the new state while the store is still
// working. The signal comes after the store has answered, whatever the answer was. An empty
// session stops the timer and deletes the stored text.
QCoro::Task<> AuthBackend::aplicar(std::optional<SesionBackend> sesion, EventoAuth evento)
{
    QPointer<AuthBackend> vivo(this);
    _sesion = sesion;
    if (_sesion && _cliente->opciones().refrescoAutomatico)
        _tic->iniciar();
    else
        _tic->detener();
    if (auto almacen = _cliente->opciones().almacen) {
        if (sesion)
            co_await almacen->guardar(QString::fromStdString(sesion->aJson().dump()));
        else
            co_await almacen->borrar();
    }
    if (vivo)
        emit cambioSesion(evento);
}

QCoro::Task<ResultadoBackend<SesionBackend>> AuthBackend::iniciarSesionConContrasena(QString email,
                                                                                     QString contrasena)
{
    QPointer<AuthBackend> vivo(this);
    nlohmann::ordered_json cuerpo;
    cuerpo["email"] = email.toStdString();
    cuerpo["password"] = contrasena.toStdString();
    // The nested braces build an object with a single null member, not an array.
    cuerpo["gotrue_meta_security"] = {{"captcha_token", nullptr}};
    auto r = co_await pedirSesion(u"password"_s, std::move(cuerpo));
    if (!vivo || !r)
        co_return r;
    co_await aplicar(r.valor(), EventoAuth::SesionIniciada);
    co_return r;
}

QCoro::Task<ResultadoBackend<Nada>> AuthBackend::cerrarSesion(AlcanceCierre alcance)
{
    using namespace AuthBackendInterno;
    QPointer<AuthBackend> vivo(this);
    // Without a session there is nothing to close, so it succeeds without sending a request.
    if (!_sesion)
        co_return Nada{};
    auto p = peticionAuth("POST", u"logout"_s);
    p.consulta.emplace_back(u"scope"_s, alcance == AlcanceCierre::Global  ? u"global"_s
                                        : alcance == AlcanceCierre::Local ? u"local"_s
                                                                          : u"others"_s);
    p.ponerCabecera("Authorization", "Bearer " + _sesion->tokenAcceso.toUtf8());
    auto r = co_await _cliente->enviar(std::move(p), false);
    if (!vivo)
        co_return Nada{};
    // La sesión local se descarta aunque el servicio no conteste o la dé por terminada.
    if (alcance != AlcanceCierre::Otras)
        co_await aplicar(std::nullopt, EventoAuth::SesionCerrada);
    // Only a missing reply or a 5xx is reported. A 401 returns success, while a 503 returns an
    // error even though, except for Otras, the local session is already gone by then. From here on
    // only locals are used, so vivo is not checked again.
    if (r.estado == 0)
        co_return ErrorBackend::deRed(r.errorRed);
    if (r.estado >= 500)
        co_return ErrorBackend::desdeRespuesta(r.estado, r.cuerpo);
    co_return Nada{};
}

QCoro::Task<ResultadoBackend<nlohmann::ordered_json>> AuthBackend::obtenerUsuario()
{
    using namespace AuthBackendInterno;
    QPointer<AuthBackend> vivo(this);
    auto r = co_await _cliente->enviar(peticionAuth("GET", u"user"_s), false);
    if (!vivo)
        co_return ErrorBackend::deRed(u"cliente destruido"_s);
    auto j = jsonDe(r);
    // _sesion is tested after the wait because it may have been closed meanwhile. Only the copy in
    // memory changes here: nothing is stored and no signal is emitted, unlike in
    // actualizarUsuario.
    if (j && _sesion && j.valor().is_object())
        _sesion->usuario = j.valor();
    co_return j;
}

QCoro::Task<ResultadoBackend<nlohmann::ordered_json>>
AuthBackend::actualizarUsuario(nlohmann::ordered_json cambios)
{
    using namespace AuthBackendInterno;
    QPointer<AuthBackend> vivo(this);
    auto p = peticionAuth("PUT", u"user"_s);
    p.cuerpo = QByteArray::fromStdString(cambios.dump());
    auto r = co_await _cliente->enviar(std::move(p), false);
    if (!vivo)
        co_return ErrorBackend::deRed(u"cliente destruido"_s);
    auto j = jsonDe(r);
    if (j && _sesion && j.valor().is_object()) {
        // Starts from the current session so that the tokens survive and only the user changes;
        // aplicar then stores and announces the whole.
        auto sesion = *_sesion;
        sesion.usuario = j.valor();
        co_await aplicar(sesion, EventoAuth::UsuarioActualizado);
    }
    co_return j;
}

QCoro::Task<ResultadoBackend<SesionBackend>> AuthBackend::verificarOtp(QString tokenHash, QString tipo)
{
    using namespace AuthBackendInterno;
    QPointer<AuthBackend> vivo(this);
    auto p = peticionAuth("POST", u"verify"_s);
    p.cuerpo = QByteArray::fromStdString(
        nlohmann::ordered_json{{"type", tipo.toStdString()}, {"token_hash", tokenHash.toStdString()}}.dump());
    p.ponerCabecera("Authorization", "Bearer " + _cliente->claveAnon().toUtf8());
    auto r = co_await _cliente->enviar(std::move(p), false);
    if (!vivo)
        co_return ErrorBackend::deRed(u"cliente destruido"_s);
    auto j = jsonDe(r);
    if (!j)
        co_return j.error();
    auto sesion = SesionBackend::desdeJson(j.valor(), ahoraS());
    if (!sesion) {
        ErrorBackend e;
        e.estado = r.estado;
        e.mensaje = u"El servicio no devolvió una sesión"_s;
        co_return e;
    }
    // The type decides the event: "recovery" announces a password recovery and any other value an
    // ordinary login, although both install the session in the same way.
    co_await aplicar(*sesion,
                     tipo == u"recovery"_s ? EventoAuth::RecuperacionContrasena : EventoAuth::SesionIniciada);
    co_return *sesion;
}

QCoro::Task<ResultadoBackend<SesionBackend>> AuthBackend::refrescarCon(QString tokenRefresco)
{
    nlohmann::ordered_json cuerpo;
    cuerpo["refresh_token"] = tokenRefresco.toStdString();
    co_return co_await pedirSesion(u"refresh_token"_s, std::move(cuerpo));
}

QCoro::Task<ResultadoBackend<SesionBackend>> AuthBackend::establecerSesion(QString tokenRefresco)
{
    QPointer<AuthBackend> vivo(this);
    // An empty token is refused here with a 400 error, without a request and without touching the
    // current session.
    if (tokenRefresco.isEmpty()) {
        ErrorBackend e;
        e.estado = 400;
        e.codigo = u"refresh_token_not_found"_s;
        e.mensaje = u"Invalid Refresh Token: Refresh Token Not Found"_s;
        co_return e;
    }
    auto r = co_await refrescarCon(std::move(tokenRefresco));
    if (!vivo || !r)
        co_return r;
    co_await aplicar(r.valor(), EventoAuth::SesionIniciada);
    co_return r;
}

// The first caller performs the refresh, and those that arrive while _refrescando is set wait for
// refrescoTerminado and receive a copy of the same result. This keeps one refresh token from being
// sent twice at once.
QCoro::Task<ResultadoBackend<SesionBackend>> AuthBackend::refrescarSesion()
{
    QPointer<AuthBackend> vivo(this);
    if (_refrescando) {
        co_await esperarSenal(this, &AuthBackend::refrescoTerminado);
        if (!vivo || !_ultimoRefresco)
            co_return ErrorBackend::deRed(u"cliente destruido"_s);
        // Una copia: `co_return` de un objeto con nombre que no es local lo mueve (QCoro lo toma por
        // referencia de reenvío), y el siguiente que esperaba el mismo refresco lo encontraría vacío.
        co_return ResultadoBackend<SesionBackend>(*_ultimoRefresco);
    }
    if (!_sesion) {
        ErrorBackend e;
        e.estado = 400;
        e.codigo = u"session_not_found"_s;
        e.mensaje = u"Sin sesión que refrescar"_s;
        co_return e;
    }
    // Set before the first wait, so a call that arrives during the request joins this refresh.
    _refrescando = true;
    auto r = co_await refrescarCon(_sesion->tokenRefresco);
    if (!vivo)
        co_return r;
    // _refrescando is still set while aplicar emits cambioSesion, so a handler that asks for a
    // refresh joins this one. A retryable error leaves the session as it was for a later tick to
    // try again; any other error closes it.
    if (r)
        co_await aplicar(r.valor(), EventoAuth::TokenRefrescado);
    else if (!r.error().reintentable())
        co_await aplicar(std::nullopt, EventoAuth::SesionCerrada);
    // Checked a second time because aplicar also waits, and a handler of its signal may destroy
    // the object.
    if (!vivo)
        co_return r;
    // The result must be in place before the signal, since waiters read it on waking. The flag is
    // cleared first too, so that a waiter can start a new refresh straight away.
    _ultimoRefresco = r;
    _refrescando = false;
    emit refrescoTerminado();
    co_return r;
}

QCoro::Task<> AuthBackend::restaurar()
{
    QPointer<AuthBackend> vivo(this);
    auto almacen = _cliente->opciones().almacen;
    if (!almacen || _sesion)
        co_return;
    auto texto = co_await almacen->leer();
    if (!vivo || !texto)
        co_return;
    // The bytes are held in a named string because the reader receives only a pointer and a
    // length.
    const std::string utf8 = texto->toStdString();
    const auto j = LecturaJson::leerEntrada(utf8.data(), utf8.size());
    auto sesion = j.is_discarded() ? std::nullopt : SesionBackend::desdeJson(j, ahoraS());
    if (!sesion) {
        // Text that yields no session is deleted, so the next start does not meet it again.
        co_await almacen->borrar();
        co_return;
    }
    // Assigned directly and not through aplicar: the session has just come from the store, so it
    // is not written back, and cambioSesion is not emitted for it.
    _sesion = sesion;
    if (_cliente->opciones().refrescoAutomatico)
        _tic->iniciar();
    // An expired session gives a negative difference and is refreshed as well. The wait lets the
    // caller of restaurar find the session already renewed, or closed if the refresh was rejected
    // for good.
    if (_sesion->caducaEn - ahoraS() < AuthBackendInterno::margenRefrescoS)
        co_await refrescarSesion();
}

void AuthBackend::alTic()
{
    if (!_sesion || _refrescando)
        return;
    // The empty callback discards the result, because refrescarSesion has already applied it.
    // After a retryable failure the next tick comes through here again.
    if (_sesion->caducaEn - ahoraS() < AuthBackendInterno::margenRefrescoS)
        QCoro::connect(refrescarSesion(), this, [](const ResultadoBackend<SesionBackend>&) {});
}
