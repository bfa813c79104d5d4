/*
 * Runs one sign-in attempt at a time as a coroutine and publishes its state through cambiado().
 * entrar() checks the fields, asks the repository step by step and ends in one Desenlace, either
 * through terminar() or, on success, filled in at its end. Each attempt takes a new _generacion,
 * and after each wait the coroutine compares it before touching members. State is written before
 * the signal, because listeners read it back from the getters.
 */
#include "InicioSesionController.h"

#include "CredentialsStorage.h"
#include "Plataforma/Backend/FilasBackend.h"

using namespace Qt::StringLiterals;

namespace InicioSesionControllerInterno {

const QString mensajeIncorrectos = u"Correo o contraseña incorrectos"_s;
const QString mensajePendiente = u"Tu cuenta está pendiente de confirmación. Revisa tu correo."_s;
const QString prefijoInesperado = u"Error inesperado: "_s;

} // namespace InicioSesionControllerInterno

InicioSesionController::InicioSesionController(InicioSesionRepositorio* repositorio, QObject* padre)
    : QObject(padre), _repositorio(repositorio ? repositorio : new InicioSesionRepositorio(nullptr, this))
{}

InicioSesionController::~InicioSesionController() = default;

bool InicioSesionController::hayBackend() const
{
    return _repositorio && _repositorio->disponible();
}

void InicioSesionController::terminar(Desenlace::Tipo tipo, QString mensaje)
{
    // Stamps the current generation, so callers must have checked that their attempt still owns
    // it.
    Desenlace desenlace;
    desenlace.intento = _generacion;
    desenlace.tipo = tipo;
    desenlace.mensaje = std::move(mensaje);
    _desenlace = std::move(desenlace);
    _ocupado = false;
    emit cambiado();
}

QCoro::Task<> InicioSesionController::entrar(QString correo, QString contrasena)
{
    namespace Textos = InicioSesionControllerInterno;
    // Recomputed on every call, so a field that is now filled loses its old error even when
    // another attempt is running.
    _errorCorreo = correo.isEmpty() ? u"Ingresa tu correo"_s : QString();
    _errorContrasena = contrasena.isEmpty() ? u"Ingresa tu contraseña"_s : QString();
    if (_ocupado || !_errorCorreo.isEmpty() || !_errorContrasena.isEmpty()) {
        emit cambiado();
        co_return;
    }
    const int intento = ++_generacion;
    _ocupado = true;
    _desenlace.reset();
    emit cambiado();
    QPointer<InicioSesionController> vivo(this);
    const QString email = correo.trimmed();
    const QString password = contrasena.trimmed();
    if (!hayBackend()) {
        terminar(Desenlace::Tipo::Error, Textos::prefijoInesperado + u"el backend no está inicializado"_s);
        co_return;
    }

    const auto registrado = co_await _repositorio->emailYaRegistrado(email);
    // vivo goes first: comparing _generacion reads a member, which must not happen once the
    // controller is gone.
    if (!vivo || intento != _generacion)
        co_return;
    if (!registrado.ok() || !hayBackend()) {
        terminar(Desenlace::Tipo::Error,
                 Textos::prefijoInesperado + (registrado.ok() ? u"sin backend"_s : registrado.error()));
        co_return;
    }

    // An unregistered address never reaches iniciarSesion; this branch can only end as pending or
    // as an error.
    if (!registrado.valor()) {
        const auto pendiente = co_await _repositorio->peticionPendienteConPassword(email, password);
        if (!vivo || intento != _generacion)
            co_return;
        if (!pendiente.ok())
            terminar(Desenlace::Tipo::Error, Textos::prefijoInesperado + pendiente.error());
        else if (pendiente.valor())
            terminar(Desenlace::Tipo::Pendiente, Textos::mensajePendiente);
        else
            terminar(Desenlace::Tipo::Error, Textos::mensajeIncorrectos);
        co_return;
    }

    const auto sesion = co_await _repositorio->iniciarSesion(email, password);
    if (!vivo || intento != _generacion)
        co_return;
    if (!sesion.ok()) {
        if (sesion.error().credencialesInvalidas()) {
            // Started but not awaited, so noting the failure does not delay the message.
            if (_repositorio)
                _repositorio->anotarIntentoFallido(email);
            terminar(Desenlace::Tipo::Error, Textos::mensajeIncorrectos);
        } else {
            terminar(Desenlace::Tipo::Error,
                     Textos::prefijoInesperado + FilasBackend::textoError(sesion.error()));
        }
        co_return;
    }
    if (!sesion.valor()) {
        terminar(Desenlace::Tipo::Error, Textos::mensajeIncorrectos);
        co_return;
    }

    if (_repositorio)
        _repositorio->abrirRegistroAccesos();

    // A profile that cannot be read does not undo the sign-in: name and image just stay without
    // value.
    PerfilCuenta perfil;
    if (hayBackend()) {
        const auto leido = co_await _repositorio->perfil(email);
        if (!vivo || intento != _generacion)
            co_return;
        if (leido.ok())
            perfil = leido.valor();
    }

    const bool guardada = co_await CredentialsStorage::isSaved(email, password);
    if (!vivo || intento != _generacion)
        co_return;
    // Ya guardada: se refresca en segundo plano para que el nombre y la foto sigan al perfil.
    if (guardada)
        CredentialsStorage::saveAccount(email, password, perfil.nombre, perfil.imagen);
    // Built here instead of in terminar() because it carries the account and profile; perfil is
    // moved only now, after saveAccount has used it.
    Desenlace dentro;
    dentro.intento = intento;
    dentro.tipo = Desenlace::Tipo::Dentro;
    dentro.email = email;
    dentro.password = password;
    dentro.perfil = std::move(perfil);
    dentro.ofrecerGuardar = !guardada;
    _desenlace = std::move(dentro);
    _ocupado = false;
    // Quien atiende el aviso puede retirar la pantalla y con ella el controlador: nada después.
    emit cambiado();
}
