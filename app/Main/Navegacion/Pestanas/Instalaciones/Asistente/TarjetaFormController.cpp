#include "TarjetaFormController.h"

#include "Main/Navegacion/Pestanas/Instalaciones/Planificacion/PlanificacionRepositorio.h"

#include "Main/Navegacion/Pestanas/GestorEnlaces/GuardadoInstalaciones/Instalaciones.h"
#include "Plataforma/Backend/ClienteBackend.h"
#include "Vivo/ControlesVisibles/ControlesVisiblesRepositorio.h"

#include <QDebug>

using namespace Qt::StringLiterals;

namespace TarjetaFormControllerInterno {

void registrar(const QString& suceso, const ErrorBackend& error)
{
    qDebug().noquote() << u"[TarjetaForm] "_s + suceso + u": "_s + error.texto();
}

} // namespace TarjetaFormControllerInterno

TarjetaFormController::TarjetaFormController(std::optional<Tarjeta> editar, bool soloLectura,
                                             ClienteBackend* cliente, QObject* padre)
    : QObject(padre), _estado(std::move(editar), soloLectura)
{
    ClienteBackend* c = cliente ? cliente : ClienteBackend::instancia();
    _cliente = c;
    _instalaciones = new Instalaciones(c, this);
    _visibles = new ControlesVisiblesRepositorio(c, this);
}

TarjetaFormController::~TarjetaFormController() = default;

ClienteBackend* TarjetaFormController::cliente() const
{
    return _cliente.data();
}

void TarjetaFormController::cargar()
{
    if (!_estado.soloLectura())
        cargarClientesPrevios();
    if (!_estado.editando()) {
        if (!_estado.soloLectura())
            cargarCarpetas();
        return;
    }
    cargarEnlaces();
    if (_estado.soloLectura())
        return;
    cargarAccesos();
    comprobarControlesVisibles();
}

QCoro::Task<> TarjetaFormController::cargarClientesPrevios()
{
    QPointer<TarjetaFormController> vivo(this);
    PlanificacionRepositorio repositorio(cliente());
    auto r = co_await repositorio.clientesPrevios();
    if (!vivo || !r.ok())
        co_return;
    _clientesPrevios = r.valor();
    emit cambiado();
}

QCoro::Task<> TarjetaFormController::cargarEnlaces()
{
    QPointer<TarjetaFormController> vivo(this);
    const auto id = _estado.editar() ? _estado.editar()->id() : std::nullopt;
    if (!id)
        co_return;
    _estado.cargandoEnlaces = true;
    emit cambiado();
    auto r = co_await _instalaciones->cargarEnlacesInstalacion(*id);
    if (!vivo)
        co_return;
    _estado.cargandoEnlaces = false;
    if (r.ok()) {
        _estado.enlaces = std::move(r).valor();
        _estado.enlacesCargados = true;
    } else {
        TarjetaFormControllerInterno::registrar(u"Error cargando enlaces"_s, r.error());
    }
    emit cambiado();
}

QCoro::Task<> TarjetaFormController::cargarAccesos()
{
    QPointer<TarjetaFormController> vivo(this);
    const auto id = _estado.editar() ? _estado.editar()->id() : std::nullopt;
    if (!id || _estado.cargandoAccesos)
        co_return;
    _estado.cargandoAccesos = true;
    emit cambiado();
    const auto r = co_await _instalaciones->cargarAccesosInstalacion(*id);
    if (!vivo)
        co_return;
    _estado.cargandoAccesos = false;
    if (r.ok())
        _estado.aplicarAccesos(r.valor());
    else
        TarjetaFormControllerInterno::registrar(u"Error cargando accesos"_s, r.error());
    emit cambiado();
}

QCoro::Task<> TarjetaFormController::cargarCarpetas()
{
    QPointer<TarjetaFormController> vivo(this);
    auto r = co_await _instalaciones->cargarCarpetas();
    if (!vivo)
        co_return;
    if (!r.ok()) {
        TarjetaFormControllerInterno::registrar(u"Error cargando carpetas"_s, r.error());
        co_return;
    }
    _estado.todasCarpetas = std::move(r).valor();
    emit cambiado();
}

QCoro::Task<> TarjetaFormController::comprobarControlesVisibles()
{
    QPointer<TarjetaFormController> vivo(this);
    const auto id = _estado.editar() ? _estado.editar()->id() : std::nullopt;
    if (!id)
        co_return;
    const auto r = co_await _visibles->visiblesDe(*id);
    if (!vivo || !r.ok())
        co_return;
    _estado.hayControlesVisibles = !r.valor().isEmpty();
    emit cambiado();
}

QCoro::Task<ResultadoBackend<qint64>> TarjetaFormController::guardar()
{
    QPointer<TarjetaFormController> vivo(this);
    if (_estado.guardando)
        co_return ErrorBackend::deRed(u"ya hay un guardado en curso"_s);
    _estado.guardando = true;
    emit cambiado();
    // Con nombre antes de la espera: GCC 12 destruye dos veces un agregado creado en la expresión de un
    // co_await.
    Instalaciones::Guardado guardado = _estado.guardado();
    auto r = co_await _instalaciones->guardarInstalacion(std::move(guardado));
    if (!vivo)
        co_return r;
    if (!r.ok()) {
        TarjetaFormControllerInterno::registrar(u"Error guardando"_s, r.error());
        _estado.guardando = false;
        emit cambiado();
    }
    co_return r;
}

QCoro::Task<bool> TarjetaFormController::eliminar()
{
    QPointer<TarjetaFormController> vivo(this);
    const auto id = _estado.editar() ? _estado.editar()->id() : std::nullopt;
    if (!id || _estado.guardando)
        co_return false;
    _estado.guardando = true;
    emit cambiado();
    const auto r = co_await _instalaciones->eliminarInstalacion(*id);
    if (!vivo)
        co_return false;
    if (!r.ok()) {
        TarjetaFormControllerInterno::registrar(u"Error eliminando"_s, r.error());
        _estado.guardando = false;
        emit cambiado();
        co_return false;
    }
    co_return true;
}

QCoro::Task<bool> TarjetaFormController::alternarBaja()
{
    QPointer<TarjetaFormController> vivo(this);
    const auto id = _estado.editar() ? _estado.editar()->id() : std::nullopt;
    if (!id || _estado.guardando)
        co_return false;
    const bool baja = !_estado.editar()->baja();
    _estado.guardando = true;
    emit cambiado();
    const auto r = co_await _instalaciones->cambiarBajaInstalacion(*id, baja);
    if (!vivo)
        co_return false;
    if (!r.ok()) {
        TarjetaFormControllerInterno::registrar(u"Error cambiando la baja"_s, r.error());
        _estado.guardando = false;
        emit cambiado();
        co_return false;
    }
    co_return true;
}
