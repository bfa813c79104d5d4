/*
 * Runs a registration request as a chain of asynchronous steps: no pending request for the
 * address, no existing account, save the hashed request, ask for the confirmation mail. The first
 * failure is kept in a local result and makes the later steps be skipped, so there is a single
 * exit that builds the outcome. State changes are published with cambiado(), and listeners read
 * errores(), cargando() and desenlace() from there. One request runs at a time, and soltar()
 * decides whether the object dies now or when that request ends.
 */
#include "RegistroController.h"

#include "Plataforma/Backend/FilasBackend.h"
#include "Plataforma/Sistema/HashContrasena.h"
#include "Plataforma/Toolkit/Reloj.h"

using namespace Qt::StringLiterals;

namespace RegistroControllerInterno {

// Fallo de un paso: el texto que sigue a "Error: ".
using Paso = Resultado<Nada, QString>;

// Fecha y hora local ISO 8601 sin zona, al milisegundo.
QString fechaSolicitud()
{
    return Reloj::actual().ahora().toLocalTime().toString(u"yyyy-MM-dd'T'HH:mm:ss.zzz"_s);
}

} // namespace RegistroControllerInterno

RegistroController::RegistroController(InicioSesionRepositorio* repositorio, QObject* padre)
    : QObject(padre), _repositorio(repositorio ? repositorio : new InicioSesionRepositorio(nullptr, this))
{}

RegistroController::~RegistroController() = default;

// The repository is held by a QPointer, so one destroyed elsewhere reads as null and counts as no
// backend.
bool RegistroController::hayBackend() const
{
    return _repositorio && _repositorio->disponible();
}

void RegistroController::soltar()
{
    if (!_cargando) {
        delete this;
        return;
    }
    // Without a parent, the destruction of the former owner no longer reaches this object;
    // registrar() sees _soltado at its end and schedules the deletion.
    setParent(nullptr);
    _soltado = true;
}

QCoro::Task<> RegistroController::registrar(QString nombre, QString correo, QString empresa, QString password)
{
    using RegistroControllerInterno::Paso;
    if (_cargando)
        co_return;
    _errores.nombre = nombre.isEmpty() ? u"Ingresa tu nombre"_s : QString();
    _errores.correo = correo.isEmpty() ? u"Ingresa tu correo"_s : QString();
    _errores.empresa = empresa.isEmpty() ? u"Ingresa tu empresa"_s : QString();
    // Blanks at the ends do not count: " abcde " has 7 characters but only 5 after trimming, so it
    // is rejected.
    _errores.password = password.trimmed().size() < 6 ? u"Mínimo 6 caracteres"_s : QString();
    if (!_errores.nombre.isEmpty() || !_errores.correo.isEmpty() || !_errores.empresa.isEmpty() ||
        !_errores.password.isEmpty()) {
        // The previous outcome stays stored here; its unchanged number tells the listener that it
        // is not a new one.
        emit cambiado();
        co_return;
    }
    const int solicitud = ++_solicitudes;
    _cargando = true;
    // Cleared before the signal so that nobody reads the old outcome as that of the request now
    // starting.
    _desenlace.reset();
    emit cambiado();
    // soltar() keeps a busy controller alive, but a parent that deletes it directly does not;
    // hence the check after each wait, before any member is used.
    QPointer<RegistroController> vivo(this);
    nombre = nombre.trimmed();
    const QString email = correo.trimmed();
    empresa = empresa.trimmed();
    password = password.trimmed();

    // Starts as success and is replaced by the first error.
    Paso paso(Nada{});
    if (!hayBackend()) {
        paso = Paso(u"el backend no está inicializado"_s);
    } else {
        const auto pendiente = co_await _repositorio->existePeticionPendiente(email);
        if (!vivo)
            co_return;
        if (!pendiente.ok())
            paso = Paso(pendiente.error());
        else if (pendiente.valor())
            paso = Paso(u"Ya existe una solicitud pendiente con este correo."_s);
    }
    // The backend is asked again because it may have gone away during the previous wait.
    if (paso.ok() && hayBackend()) {
        const auto registrado = co_await _repositorio->emailYaRegistrado(email);
        if (!vivo)
            co_return;
        if (!registrado.ok())
            paso = Paso(registrado.error());
        else if (registrado.valor())
            paso = Paso(u"Este correo ya está registrado."_s);
    }
    if (paso.ok() && hayBackend()) {
        const auto hash = HashContrasena::bcrypt(password);
        // Only after hashing: from here on this string holds null characters and no later step can
        // use it as the password.
        password.fill(u'\0');
        if (!hash) {
            paso = Paso(u"no se pudo proteger la contraseña"_s);
        } else {
            // Con nombre: GCC 12 destruye dos veces un temporal con llaves dentro de un co_await.
            PeticionRegistro peticion{nombre, email, empresa, *hash,
                                      RegistroControllerInterno::fechaSolicitud()};
            const auto guardada = co_await _repositorio->guardarPeticion(std::move(peticion));
            if (!vivo)
                co_return;
            if (!guardada.ok())
                paso = Paso(FilasBackend::textoError(guardada.error()));
        }
    }
    // Comes after saving, so no confirmation is requested for a row that was not stored.
    if (paso.ok() && hayBackend()) {
        const auto enviado = co_await _repositorio->enviarCorreoConfirmacion(nombre, email, empresa);
        if (!vivo)
            co_return;
        if (!enviado.ok())
            paso = Paso(FilasBackend::textoError(enviado.error()));
    }
    // A backend lost midway makes steps be skipped while the result is still a success; this turns
    // that case into an error instead of announcing a sent request.
    if (paso.ok() && !hayBackend())
        paso = Paso(u"el backend no está disponible"_s);

    Desenlace desenlace;
    desenlace.solicitud = solicitud;
    desenlace.enviada = paso.ok();
    desenlace.mensaje = paso.ok() ? u"Solicitud enviada. Espera a que el administrador valide tu cuenta."_s
                                  : u"Error: "_s + paso.error();
    _desenlace = std::move(desenlace);
    // Lowered before the signal, so listeners see the outcome and the idle state together.
    _cargando = false;
    if (_soltado) {
        // Deferred to the event loop because this member function is still running.
        deleteLater();
        co_return;
    }
    // Quien atiende el aviso puede cerrar la caja y con ella el controlador: nada después.
    emit cambiado();
}
