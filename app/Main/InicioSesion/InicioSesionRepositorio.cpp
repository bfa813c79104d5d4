/*
 * Turns the sign-in, registration and password-reset steps into backend calls and reduces each
 * answer to a small result. Boolean checks go through comprobacion() and reset functions through
 * invocarFuncion(); the remaining backend calls carry the same steps themselves. Those steps are:
 * take the client, fail if there is none, await, check that the repository still exists, then
 * translate the answer. No answer is kept between calls; the only state is which client to use.
 * The two access-log calls just forward to RegistroAccesos.
 */
#include "InicioSesionRepositorio.h"

#include "Main/Arranque/RegistroAccesos.h"
#include "Plataforma/Backend/AuthBackend.h"
#include "Plataforma/Backend/ClienteBackend.h"
#include "Plataforma/Backend/ConsultaTabla.h"
#include "Plataforma/Backend/FilasBackend.h"

using namespace Qt::StringLiterals;

namespace InicioSesionRepositorioInterno {

const QString sinInicializar = u"el backend no está inicializado"_s;
const QString cerrado = u"Repositorio cerrado"_s;

} // namespace InicioSesionRepositorioInterno

// _conClienteFijo records that a client was given, because a null QPointer alone could not tell
// "none given" from "given and since destroyed".
InicioSesionRepositorio::InicioSesionRepositorio(ClienteBackend* cliente, QObject* padre)
    : QObject(padre), _clienteFijo(cliente), _conClienteFijo(cliente != nullptr)
{}

InicioSesionRepositorio::~InicioSesionRepositorio() = default;

ClienteBackend* InicioSesionRepositorio::cliente() const
{
    return _conClienteFijo ? _clienteFijo.data() : ClienteBackend::instancia();
}

bool InicioSesionRepositorio::disponible() const
{
    // Looked up again on each call, so the answer can change during a wait; the controller asks
    // again after waiting.
    return cliente() != nullptr;
}

// Reanuda tras la RPC; si el repositorio ya no existe, da el fallo de cerrado sin tocarlo.
QCoro::Task<Resultado<bool, QString>> InicioSesionRepositorio::comprobacion(QString funcion,
                                                                            nlohmann::ordered_json parametros)
{
    // Both pointers are taken before the wait: yo tells afterwards whether the object survived,
    // and backend is resolved once for this call.
    QPointer<InicioSesionRepositorio> yo(this);
    QPointer<ClienteBackend> backend(cliente());
    if (!backend)
        co_return InicioSesionRepositorioInterno::sinInicializar;
    // funcion lives by value in the coroutine frame, so it is still valid after the wait, when
    // booleanoDe receives it too.
    const auto respuesta = co_await backend->rpc(funcion, std::move(parametros));
    if (!yo)
        co_return InicioSesionRepositorioInterno::cerrado;
    co_return FilasBackend::booleanoDe(respuesta, funcion);
}

QCoro::Task<Resultado<bool, QString>> InicioSesionRepositorio::emailYaRegistrado(QString email)
{
    nlohmann::ordered_json porCorreo = nlohmann::ordered_json::object();
    porCorreo["p_email"] = email.toStdString();
    // No coroutine of its own: the arguments are moved into comprobacion(), whose frame keeps them
    // for the whole call.
    return comprobacion(u"email_ya_registrado"_s, std::move(porCorreo));
}

QCoro::Task<Resultado<bool, QString>> InicioSesionRepositorio::peticionPendienteConPassword(QString email,
                                                                                            QString password)
{
    nlohmann::ordered_json parametros = nlohmann::ordered_json::object();
    parametros["p_email"] = email.toStdString();
    // The password travels as received; guardarPeticion instead stores a hash prepared by its
    // caller.
    parametros["p_password"] = password.toStdString();
    return comprobacion(u"peticion_pendiente_password_valida"_s, std::move(parametros));
}

QCoro::Task<Resultado<bool, QString>> InicioSesionRepositorio::existePeticionPendiente(QString email)
{
    nlohmann::ordered_json porCorreo = nlohmann::ordered_json::object();
    porCorreo["p_email"] = email.toStdString();
    // Asks by address alone, so the answer says nothing about the password.
    return comprobacion(u"existe_peticion_pendiente"_s, std::move(porCorreo));
}

QCoro::Task<ResultadoBackend<std::optional<QString>>> InicioSesionRepositorio::iniciarSesion(QString email,
                                                                                             QString password)
{
    QPointer<InicioSesionRepositorio> yo(this);
    QPointer<ClienteBackend> backend(cliente());
    // Local failures use the same ErrorBackend type as a failed request, so callers have a single
    // error path.
    if (!backend)
        co_return ErrorBackend::deRed(InicioSesionRepositorioInterno::sinInicializar);
    const auto sesion = co_await backend->auth()->iniciarSesionConContrasena(email, password);
    if (!yo)
        co_return ErrorBackend::deRed(InicioSesionRepositorioInterno::cerrado);
    // Passed on unchanged, because the controller asks it credencialesInvalidas() to tell a wrong
    // password from other failures.
    if (!sesion.ok())
        co_return sesion.error();
    // Accepted but without a usable user: an empty optional, not an error, which entrar() reports
    // as wrong credentials. The null test comes first so that usuarioId() is asked only when
    // usuario is not null.
    if (sesion.valor().usuario.is_null() || sesion.valor().usuarioId().isEmpty())
        co_return std::optional<QString>();
    co_return std::optional<QString>(sesion.valor().usuarioId());
}

QCoro::Task<ResultadoBackend<PerfilCuenta>> InicioSesionRepositorio::perfil(QString email)
{
    QPointer<InicioSesionRepositorio> yo(this);
    QPointer<ClienteBackend> backend(cliente());
    if (!backend)
        co_return ErrorBackend::deRed(InicioSesionRepositorioInterno::sinInicializar);
    // Reads just the two columns of PerfilCuenta and at most one row, filtered by the address as
    // given.
    const auto fila = co_await backend->desde(u"usuarios"_s)
                          .select(u"nombre, imagen"_s)
                          .eq(u"email"_s, email)
                          .limite(1)
                          .quizaUnico()
                          .ejecutar();
    if (!yo)
        co_return ErrorBackend::deRed(InicioSesionRepositorioInterno::cerrado);
    if (!fila.ok())
        co_return fila.error();
    PerfilCuenta perfil;
    // Each field is read separately, so a row with a name and no image still gives the name.
    perfil.nombre = FilasBackend::textoDe(fila.valor().datos, "nombre");
    perfil.imagen = FilasBackend::textoDe(fila.valor().datos, "imagen");
    co_return perfil;
}

QCoro::Task<ResultadoBackend<Nada>> InicioSesionRepositorio::guardarPeticion(PeticionRegistro peticion)
{
    QPointer<InicioSesionRepositorio> yo(this);
    QPointer<ClienteBackend> backend(cliente());
    if (!backend)
        co_return ErrorBackend::deRed(InicioSesionRepositorioInterno::sinInicializar);
    nlohmann::ordered_json fila = nlohmann::ordered_json::object();
    fila["nombre"] = peticion.nombre.toStdString();
    fila["email"] = peticion.email.toStdString();
    fila["empresa"] = peticion.empresa.toStdString();
    fila["password"] = peticion.hashPassword.toStdString();
    // Fixed state: each request stored here starts as pending, with no way for the caller to
    // choose another.
    fila["estado"] = "pendiente";
    fila["fecha_solicitud"] = peticion.fechaSolicitud.toStdString();
    const auto insertado = co_await backend->desde(u"usuarios_peticion"_s).insertar(fila).ejecutar();
    if (!yo)
        co_return ErrorBackend::deRed(InicioSesionRepositorioInterno::cerrado);
    // The inserted row is not handed back: callers learn only whether it worked.
    if (!insertado.ok())
        co_return insertado.error();
    co_return Nada{};
}

QCoro::Task<ResultadoBackend<Nada>>
InicioSesionRepositorio::enviarCorreoConfirmacion(QString nombre, QString email, QString empresa)
{
    QPointer<InicioSesionRepositorio> yo(this);
    QPointer<ClienteBackend> backend(cliente());
    if (!backend)
        co_return ErrorBackend::deRed(InicioSesionRepositorioInterno::sinInicializar);
    nlohmann::ordered_json cuerpo = nlohmann::ordered_json::object();
    cuerpo["nombre"] = nombre.toStdString();
    cuerpo["email"] = email.toStdString();
    cuerpo["empresa"] = empresa.toStdString();
    // Only success or failure is kept; the status that invocarFuncion() would return is dropped
    // here.
    const auto enviado = co_await backend->invocar(u"enviar-email-confirmacion"_s, std::move(cuerpo));
    if (!yo)
        co_return ErrorBackend::deRed(InicioSesionRepositorioInterno::cerrado);
    if (!enviado.ok())
        co_return enviado.error();
    co_return Nada{};
}

// Reanuda tras la función; si el repositorio ya no existe, da el fallo de cerrado sin tocarlo.
QCoro::Task<ResultadoBackend<int>> InicioSesionRepositorio::invocarFuncion(QString nombre,
                                                                           nlohmann::ordered_json cuerpo)
{
    QPointer<InicioSesionRepositorio> yo(this);
    QPointer<ClienteBackend> backend(cliente());
    if (!backend)
        co_return ErrorBackend::deRed(u"sin backend"_s);
    const auto respuesta = co_await backend->invocar(nombre, std::move(cuerpo));
    if (!yo)
        co_return ErrorBackend::deRed(InicioSesionRepositorioInterno::cerrado);
    if (!respuesta.ok())
        co_return respuesta.error();
    // Returning the status lets callers tell one successful answer from another, for example 200
    // from 204.
    co_return respuesta.valor().estado;
}

QCoro::Task<ResultadoBackend<int>> InicioSesionRepositorio::enviarCodigo(QString email)
{
    nlohmann::ordered_json cuerpo = nlohmann::ordered_json::object();
    cuerpo["email"] = email.toStdString();
    return invocarFuncion(u"reset-user-password"_s, std::move(cuerpo));
}

QCoro::Task<ResultadoBackend<int>> InicioSesionRepositorio::comprobarCodigo(QString email, QString codigo)
{
    nlohmann::ordered_json cuerpo = nlohmann::ordered_json::object();
    cuerpo["email"] = email.toStdString();
    cuerpo["code"] = codigo.toStdString();
    return invocarFuncion(u"check-reset-code"_s, std::move(cuerpo));
}

QCoro::Task<ResultadoBackend<int>> InicioSesionRepositorio::cambiarPassword(QString email, QString codigo,
                                                                            QString nueva)
{
    nlohmann::ordered_json cuerpo = nlohmann::ordered_json::object();
    cuerpo["email"] = email.toStdString();
    // The code is sent again next to the new password, so this request does not rely on an earlier
    // comprobarCodigo().
    cuerpo["code"] = codigo.toStdString();
    cuerpo["new_password"] = nueva.toStdString();
    return invocarFuncion(u"verify-reset-code"_s, std::move(cuerpo));
}

QCoro::Task<> InicioSesionRepositorio::anotarIntentoFallido(QString email)
{
    // Touches no member and waits for nothing here, so the returned task does not depend on this
    // repository.
    return RegistroAccesos::instancia().intentoFallido(std::move(email));
}

QCoro::Task<> InicioSesionRepositorio::abrirRegistroAccesos()
{
    return RegistroAccesos::instancia().abrir(u"inicio_sesion"_s);
}
