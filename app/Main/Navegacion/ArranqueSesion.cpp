/*
 * Runs the session start as a chain of coroutines: repair of a pending impersonation, access log,
 * reading of rights, then the update check. iniciar() drives the chain and sets _terminado, which
 * esperar() turns into something others can await. entregarAvisos() is separate and needs a user
 * id already loaded in the rights controller. Coroutines that touch this object after a wait check
 * a QPointer first, because the screen can be destroyed meanwhile.
 */
#include "ArranqueSesion.h"

#include "DerechosController.h"
#include "PersonificacionController.h"
#include "PersonificacionRepositorio.h"

#include "Main/Arranque/EnlacesApp.h"
#include "Main/Arranque/Entorno.h"
#include "Main/Arranque/RegistroAccesos.h"
#include "Main/Arranque/UpdateManager.h"
#include "Main/Notificaciones/AlarmasVelmoraServicio.h"
#include "Main/Notificaciones/NotificacionesServicio.h"
#include "Main/Notificaciones/VentanaAvisosVelmora.h"

#include "Plataforma/Toolkit/EsperaSenal.h"
#include "Plataforma/Toolkit/Temporizador.h"

#include <QPointer>
#include <QWidget>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace ArranqueSesionInterno {

// Piezas del arranque que usa la sesión: registro de accesos, enlaces profundos y entorno.
QCoro::Task<> abrirRegistro(QString evento)
{
    co_await RegistroAccesos::instancia().abrir(std::move(evento));
}
void setManejadorEnlaces(EnlacesApp::Manejador manejador)
{
    EnlacesApp::instancia().setAbrirInstalacion(std::move(manejador));
}
bool actualizacionesHabilitadas()
{
    // If the setting cannot be read, updates count as disabled.
    return Entorno::actualizacionesHabilitadas().valorO(false);
}

} // namespace ArranqueSesionInterno

ArranqueSesion::ArranqueSesion(PersonificacionController* personificacion, DerechosController* derechos,
                               QWidget* pantalla)
    : QObject(pantalla), _personificacion(personificacion), _derechos(derechos), _pantalla(pantalla)
{}

ArranqueSesion::~ArranqueSesion()
{
    // Both services are shared instances that outlast this object, so handlers left in place could
    // still be called once the screen is gone.
    ArranqueSesionInterno::setManejadorEnlaces({});
    NotificacionesServicio::instancia().setAbrirInstalacion({});
}

QCoro::Task<> ArranqueSesion::esperar()
{
    // The flag covers callers that arrive late: the signal is sent once per start, and waiting for
    // it afterwards would not end.
    if (!_terminado)
        co_await esperarSenal(this, &ArranqueSesion::inicioTerminado);
}

void ArranqueSesion::arrancar()
{
    iniciar();
    // Tras el primer fotograma y el arranque de la sesión: la comprobación de actualizaciones.
    Temporizador::unaVez(0ms, this, [this] { comprobarActualizaciones(); });
}

// Reanuda tras cada espera solo si sigue vivo.
QCoro::Task<> ArranqueSesion::iniciar()
{
    QPointer<ArranqueSesion> vivo(this);
    const std::optional<QString> finPersonificacion = co_await _personificacion->repararAlArrancar();
    if (!vivo)
        co_return;
    // Not awaited, so a slow access log does not hold back the reading of rights.
    registrarApertura(finPersonificacion);
    std::optional<QString> usuario = _personificacion->repositorio()->usuarioActual();
    co_await _derechos->cargar(std::move(usuario));
    if (!vivo)
        co_return;
    // Set before the signal, so that anything reacting to it already sees the start as finished.
    _terminado = true;
    emit inicioTerminado();
}

// Sin esperar a nadie: el fin de una personificación pendiente y luego la apertura del registro; la
// apertura se anota aunque la sesión se vaya entretanto.
QCoro::Task<> ArranqueSesion::registrarApertura(std::optional<QString> finPersonificacion)
{
    // No liveness check is needed: members are used only before the first suspension, and the text
    // is held by value in the coroutine.
    if (finPersonificacion)
        co_await _personificacion->anotarFin(*finPersonificacion);
    co_await ArranqueSesionInterno::abrirRegistro(u"apertura_app"_s);
}

QCoro::Task<> ArranqueSesion::comprobarActualizaciones()
{
    QPointer<ArranqueSesion> vivo(this);
    co_await esperar();
    if (!vivo)
        co_return;
    if (!ArranqueSesionInterno::actualizacionesHabilitadas())
        co_return;
    // Read only after esperar(), since the channel and the administrator flag come from the loaded
    // rights; an empty channel becomes "estable".
    const auto& derechos = _derechos->derechos();
    auto* actualizador = new UpdateManager(
        derechos.canalActualizacion.isEmpty() ? u"estable"_s : derechos.canalActualizacion, _pantalla);
    co_await actualizador->checkForUpdate(_pantalla, derechos.esAdmin());
}

void ArranqueSesion::entregarAvisos(AbrirInstalacion abrirEnlace, AbrirInstalacion abrirInstalacion)
{
    // With no user the method leaves without touching the handlers, so any set earlier remain.
    const auto& usuario = _derechos->usuarioId();
    if (!usuario)
        return;
    NotificacionesServicio::instancia().setAbrirInstalacion(std::move(abrirEnlace));
    ArranqueSesionInterno::setManejadorEnlaces(std::move(abrirInstalacion));
    // Must follow the handlers, because a pending notice is handed out as soon as the service has
    // started. The call is not awaited, so the lines below run without waiting for it.
    consumirAvisoPendiente(*usuario);
    AlarmasVelmoraServicio::instancia().iniciar(*usuario);
    VentanaAvisosVelmora::instancia().cargar();
}

QCoro::Task<> ArranqueSesion::consumirAvisoPendiente(QString usuario)
{
    QPointer<ArranqueSesion> vivo(this);
    co_await NotificacionesServicio::instancia().iniciar(std::move(usuario));
    if (vivo)
        NotificacionesServicio::instancia().consumirPendiente();
}
