/*
 * Holds the request and address lists and runs each action as a coroutine: it calls the repository
 * and, on success, reloads the affected list, which emits cambiado() so that the screen reads the
 * new state. Failures are logged; a failed approval also returns an error text, while the other
 * failed calls return no outcome. The object may be destroyed during a repository call, so each
 * coroutine that makes one takes a QPointer to itself first and tests it before touching a member
 * again.
 */
#include "SolicitudesController.h"

#include "ReglasUsuarios.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcSolicitudes, "SolicitudesPendientes")

using namespace Qt::StringLiterals;

namespace SolicitudesControllerInterno {

void registrar(const QString& linea)
{
    qCDebug(lcSolicitudes).noquote() << linea;
}

} // namespace SolicitudesControllerInterno

// The repository is not owned: the QPointer turns null if it is destroyed, so it is tested before
// each call.
SolicitudesController::SolicitudesController(UsuariosRepositorio* repositorio, QObject* padre)
    : QObject(padre), _repositorio(repositorio)
{}

QCoro::Task<> SolicitudesController::cargarDatos()
{
    // Both tasks are started before either is awaited, since a QCoro task runs as soon as it is
    // called. Awaiting each call in place would make the second read wait for the first.
    auto solicitudes = cargarSolicitudes();
    auto emails = cargarEmails();
    co_await std::move(solicitudes);
    co_await std::move(emails);
}

QCoro::Task<> SolicitudesController::cargarSolicitudes()
{
    using namespace SolicitudesControllerInterno;
    QPointer<SolicitudesController> vivo(this);
    if (!_repositorio)
        co_return;
    const auto r = co_await _repositorio->cargarSolicitudes();
    if (!vivo)
        co_return;
    if (r.ok()) {
        _solicitudes = r.valor();
        _cargadas = true;
        _errorCarga.reset();
    } else {
        // Once a list has been read, a later failure leaves it in place and is only logged.
        registrar(u"❌ ERROR AL CARGAR SOLICITUDES: "_s + UsuariosRepositorio::descripcion(r.error()));
        // Sin ninguna lista aún, la pantalla dice que no pudo cargar en lugar de seguir esperando.
        if (!_cargadas)
            _errorCarga =
                u"No se pudieron cargar las solicitudes: "_s + UsuariosRepositorio::descripcion(r.error());
    }
    // Cleared on failure too, or the screen would stay on the loading view instead of showing the
    // error.
    _cargando = false;
    emit cambiado();
}

QCoro::Task<> SolicitudesController::cargarEmails()
{
    using namespace SolicitudesControllerInterno;
    QPointer<SolicitudesController> vivo(this);
    if (!_repositorio)
        co_return;
    const auto r = co_await _repositorio->cargarEmails();
    if (!vivo)
        co_return;
    // The previous addresses stay and nothing is emitted, so the screen does not change.
    if (!r.ok()) {
        registrar(u"❌ ERROR AL CARGAR EMAILS: "_s + UsuariosRepositorio::descripcion(r.error()));
        co_return;
    }
    _emails = r.valor();
    emit cambiado();
}

QCoro::Task<std::optional<SolicitudesController::Desenlace>>
SolicitudesController::agregarEmail(QString texto)
{
    using namespace SolicitudesControllerInterno;
    QPointer<SolicitudesController> vivo(this);
    const QString email = texto.trimmed();
    if (!ReglasUsuarios::emailValido(email))
        co_return Desenlace{u"Introduce un email válido"_s, true};
    // The comparison is with the addresses last loaded, so one added elsewhere since then is not
    // noticed here.
    for (const Fila& f : _emails)
        if (ReglasUsuarios::texto(f, "email").compare(email, Qt::CaseInsensitive) == 0)
            co_return Desenlace{u"Ese email ya está en la lista"_s, true};
    if (!_repositorio)
        co_return std::nullopt;
    const auto r = co_await _repositorio->agregarEmail(email);
    if (!vivo)
        co_return std::nullopt;
    if (!r.ok()) {
        registrar(u"❌ ERROR AL AÑADIR EMAIL: "_s + UsuariosRepositorio::descripcion(r.error()));
        co_return std::nullopt;
    }
    // Awaited before the outcome is returned, so the list is refreshed before the message appears.
    // If the reload fails, that is only logged and the addition is still reported.
    co_await cargarEmails();
    co_return Desenlace{u"Email añadido correctamente"_s, false};
}

QCoro::Task<std::optional<SolicitudesController::Desenlace>> SolicitudesController::eliminarEmail(QString id)
{
    using namespace SolicitudesControllerInterno;
    QPointer<SolicitudesController> vivo(this);
    if (!_repositorio)
        co_return std::nullopt;
    const auto r = co_await _repositorio->eliminarEmail(id);
    if (!vivo)
        co_return std::nullopt;
    if (!r.ok()) {
        registrar(u"❌ ERROR AL ELIMINAR EMAIL: "_s + UsuariosRepositorio::descripcion(r.error()));
        co_return std::nullopt;
    }
    co_await cargarEmails();
    co_return Desenlace{u"Email eliminado"_s, false};
}

QCoro::Task<std::optional<SolicitudesController::Desenlace>> SolicitudesController::rechazar(QString id)
{
    using namespace SolicitudesControllerInterno;
    QPointer<SolicitudesController> vivo(this);
    if (!_repositorio)
        co_return std::nullopt;
    const auto r = co_await _repositorio->rechazarSolicitud(id);
    if (!vivo)
        co_return std::nullopt;
    if (!r.ok()) {
        registrar(u"❌ ERROR AL ELIMINAR SOLICITUD: "_s + UsuariosRepositorio::descripcion(r.error()));
        co_return std::nullopt;
    }
    co_await cargarSolicitudes();
    co_return Desenlace{u"Solicitud eliminada"_s, false};
}

QCoro::Task<std::optional<SolicitudesController::Desenlace>> SolicitudesController::aprobar(Fila solicitud)
{
    using namespace SolicitudesControllerInterno;
    QPointer<SolicitudesController> vivo(this);
    if (!_repositorio)
        co_return std::nullopt;
    // Announced before the repository call, so the loading view covers the cards and their buttons
    // while the approval runs.
    _cargando = true;
    emit cambiado();
    const auto r = co_await _repositorio->aprobarSolicitud(std::move(solicitud));
    if (!vivo)
        co_return std::nullopt;
    std::optional<Desenlace> resultado;
    if (r.ok()) {
        co_await cargarSolicitudes();
        if (!vivo)
            co_return std::nullopt;
        resultado = Desenlace{u"Usuario aprobado correctamente"_s, false};
    } else {
        registrar(u"❌ ERROR AL APROBAR USUARIO: "_s + UsuariosRepositorio::descripcion(r.error()));
        resultado = Desenlace{u"Error al aprobar: "_s + UsuariosRepositorio::descripcion(r.error()), true};
    }
    // On failure no reload has run, so loading ends here and the earlier list comes back along
    // with the error text.
    _cargando = false;
    emit cambiado();
    co_return resultado;
}
