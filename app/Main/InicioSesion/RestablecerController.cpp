/*
 * Carries a password reset through its three steps: send a code, check it, set the new password.
 * The step is not stored but worked out from two flags, and going back a step means lowering one
 * of them. Each request validates its input, raises its busy flag, waits for the repository, and
 * then updates the state and emits cambiado(). A generation counter discards replies that arrive
 * after the address was changed, and a QPointer covers the controller being destroyed during a
 * wait.
 */
#include "RestablecerController.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace RestablecerControllerInterno {

bool correoValido(const QString& correo)
{
    static const QRegularExpression regla(u"^[^@\\s]+@[^@\\s]+\\.[^@\\s]+$"_s);
    return regla.match(correo).hasMatch();
}

// Estado HTTP de una llamada a una función del borde: 0 si no hubo respuesta 2xx.
int estadoDe(const ResultadoBackend<int>& r)
{
    return r.ok() ? r.valor() : 0;
}

} // namespace RestablecerControllerInterno

RestablecerController::RestablecerController(InicioSesionRepositorio* repositorio, QObject* padre)
    : QObject(padre), _repositorio(repositorio ? repositorio : new InicioSesionRepositorio(nullptr, this))
{}

RestablecerController::~RestablecerController() = default;

RestablecerController::Paso RestablecerController::paso() const
{
    // The verified flag wins over the sent one. Lowering only the first, as corregirCodigo() does,
    // therefore returns to the code step.
    if (_codigoVerificado)
        return Paso::contrasena;
    return _codigoEnviado ? Paso::codigo : Paso::correo;
}

void RestablecerController::setError(std::optional<QString> error)
{
    _error = std::move(error);
    emit cambiado();
}

// Does not emit: the caller does it once the rest of the state is ready. The growing number tells
// two notices with the same text apart.
void RestablecerController::avisar(Aviso::Tipo tipo, QString texto)
{
    _aviso = Aviso{++_avisos, tipo, std::move(texto)};
}

void RestablecerController::cambiarCorreo()
{
    // Makes obsolete any sending or check still waiting. If one began with generation 3, this
    // leaves 4 and its reply no longer moves the step.
    ++_generacion;
    _codigoEnviado = false;
    setError(std::nullopt);
}

void RestablecerController::corregirCodigo()
{
    _codigoVerificado = false;
    setError(std::nullopt);
}

void RestablecerController::borrarError()
{
    // Called on each text change, so it stays silent when there is nothing to clear.
    if (_error)
        setError(std::nullopt);
}

QCoro::Task<> RestablecerController::enviarCodigo(QString correo)
{
    const QString email = correo.trimmed();
    if (email.isEmpty() || !RestablecerControllerInterno::correoValido(email)) {
        setError(u"Introduce un correo electrónico válido"_s);
        co_return;
    }
    // Raised before setError(), whose signal is what makes listeners read the busy state.
    _enviando = true;
    setError(std::nullopt);
    QPointer<RestablecerController> vivo(this);
    const int generacion = _generacion;
    // Begins as a network failure, so a missing repository follows the same path as a failed call.
    ResultadoBackend<int> r(ErrorBackend::deRed(u"sin backend"_s));
    if (_repositorio)
        r = co_await _repositorio->enviarCodigo(email);
    if (!vivo)
        co_return;
    // Con el correo cambiado entretanto, el código enviado ya no es el de este paso.
    if (generacion == _generacion) {
        if (r.ok()) {
            _codigoEnviado = true;
            avisar(Aviso::Tipo::CodigoEnviado,
                   u"Si existe una cuenta con ese correo, te hemos enviado un código."_s);
        } else {
            _error = u"No se pudo enviar el código. Inténtalo de nuevo."_s;
        }
    }
    // Outside the generation check: a discarded reply also has to end the busy state.
    _enviando = false;
    emit cambiado();
}

QCoro::Task<> RestablecerController::verificarCodigo(QString correo, QString codigo)
{
    const QString email = correo.trimmed();
    codigo = codigo.trimmed();
    if (email.isEmpty()) {
        setError(u"Introduce tu correo electrónico"_s);
        co_return;
    }
    // Un código con un blanco en un extremo se queda en cinco: no pasa.
    if (codigo.size() != 6) {
        setError(u"El código debe tener exactamente 6 dígitos"_s);
        co_return;
    }
    _verificando = true;
    setError(std::nullopt);
    QPointer<RestablecerController> vivo(this);
    const int generacion = _generacion;
    ResultadoBackend<int> r(ErrorBackend::deRed(u"sin backend"_s));
    if (_repositorio)
        r = co_await _repositorio->comprobarCodigo(email, codigo);
    if (!vivo)
        co_return;
    if (generacion == _generacion) {
        // Only a 200 verifies the code; another success status, such as 204, counts as a wrong
        // code, just like a failed call.
        if (RestablecerControllerInterno::estadoDe(r) == 200)
            _codigoVerificado = true;
        else
            _error = u"Correo o código incorrecto"_s;
    }
    _verificando = false;
    emit cambiado();
}

// La contraseña nueva se recorta como la del inicio de sesión: con blancos alrededor no se podría
// usar nunca para entrar.
QCoro::Task<> RestablecerController::cambiarContrasena(QString correo, QString codigo, QString nueva,
                                                       QString confirmacion)
{
    nueva = nueva.trimmed();
    confirmacion = confirmacion.trimmed();
    if (nueva.isEmpty() || confirmacion.isEmpty()) {
        setError(u"Introduce y confirma la nueva contraseña"_s);
        co_return;
    }
    // Compared after trimming, so "abc123 " and "abc123" match.
    if (nueva != confirmacion) {
        setError(u"Las contraseñas no coinciden"_s);
        co_return;
    }
    if (nueva.size() < 6) {
        setError(u"La contraseña debe tener al menos 6 caracteres"_s);
        co_return;
    }
    _cambiando = true;
    setError(std::nullopt);
    QPointer<RestablecerController> vivo(this);
    ResultadoBackend<int> r(ErrorBackend::deRed(u"sin backend"_s));
    if (_repositorio)
        r = co_await _repositorio->cambiarPassword(correo.trimmed(), codigo.trimmed(), nueva);
    if (!vivo)
        co_return;
    // Lowered before the final signal, so whoever handles it finds the controller idle.
    _cambiando = false;
    if (RestablecerControllerInterno::estadoDe(r) == 200)
        avisar(Aviso::Tipo::ContrasenaCambiada,
               u"Contraseña cambiada correctamente. Ya puedes iniciar sesión."_s);
    else
        _error = u"No se pudo cambiar la contraseña"_s;
    // Quien atiende el aviso puede cerrar la caja y con ella el controlador: nada después.
    emit cambiado();
}
