/*
 * Keeps one link's installation card up to date: the first demand, each timer tick and an explicit
 * refresh all go through the same coroutine, which lets a single read run at a time. Widgets reach
 * the shared object by climbing their parents to the container that holds it.
 */
#include "PlanificacionEnlace.h"

#include "Plataforma/Registro.h"
#include "Plataforma/Toolkit/Temporizador.h"

#include <QLoggingCategory>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

Q_LOGGING_CATEGORY(lcPlanificacionEnlace, "Vencimiento")

PlanificacionEnlace::PlanificacionEnlace(qint64 enlaceId, LectorInstalacion leer, QObject* padre)
    : QObject(padre), _enlaceId(enlaceId), _leer(std::move(leer)), _temporizador(new Temporizador(this))
{
    // The returned task is dropped, yet a QCoro task starts eagerly, so the read runs without
    // anyone awaiting it.
    connect(_temporizador, &Temporizador::disparado, this, [this] { _cargar(); });
}

PlanificacionEnlace::~PlanificacionEnlace() = default;

void PlanificacionEnlace::asegurar()
{
    if (_asegurado || _liberado)
        return;
    // Set before the read because, without a reader, cambiado is emitted synchronously and a slot
    // may call asegurar again.
    _asegurado = true;
    _cargar();
    _temporizador->iniciar(periodo);
}

QCoro::Task<> PlanificacionEnlace::refrescar()
{
    if (!_asegurado)
        co_return;
    co_await _cargar();
}

void PlanificacionEnlace::dispose()
{
    _liberado = true;
    _temporizador->detener();
}

QCoro::Task<> PlanificacionEnlace::_cargar()
{
    if (_cargando || _liberado)
        co_return;
    if (!_leer) {
        _fallo = true;
        emit cambiado();
        co_return;
    }
    // Kept in the coroutine frame, so it can be tested after the wait without touching members of
    // a destroyed object.
    QPointer<PlanificacionEnlace> vivo(this);
    _cargando = true;
    const qint64 enlace = _enlaceId;
    auto leido = co_await _leer(enlace);
    if (!vivo)
        co_return;
    if (_liberado) {
        _cargando = false;
        co_return;
    }
    if (!leido.ok()) {
        Registro::depurar(lcPlanificacionEnlace,
                          u"No se pudo leer la instalación: "_s + leido.error().mensaje);
        // The previous card stays, so fallo() may be true while tarjeta() still holds data.
        _fallo = true;
    } else if (leido.valor()) {
        _tarjeta = *leido.valor();
        _fallo = false;
    } else {
        _fallo = true;
    }
    // Cleared before the signal, so a slot that calls refrescar can start a new read.
    _cargando = false;
    emit cambiado();
}

PlanificacionDiagrama::PlanificacionDiagrama(PlanificacionEnlace* planificacion, QWidget* padre)
    : QWidget(padre), _planificacion(planificacion)
{
    auto* capa = new QVBoxLayout(this);
    capa->setContentsMargins(0, 0, 0, 0);
}

PlanificacionEnlace* PlanificacionDiagrama::de(const QWidget* widget)
{
    for (const QWidget* w = widget; w; w = w->parentWidget())
        if (const auto* p = qobject_cast<const PlanificacionDiagrama*>(w))
            return p->planificacion();
    return nullptr;
}
