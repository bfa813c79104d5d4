/*
 * Holds the forecast for one weather element and decides when to read it again. The constructor
 * either fixes a sample forecast or starts a timer and a first reading; the timer and a change of
 * place both go through _cargar into the coroutine _cargarTarea. _generacion ties each reading to
 * the place it was asked for, so a late answer for an earlier place is dropped.
 */
#include "TiempoDiagramaController.h"

#include "Diagrama/Tiempo/MuestraTiempo.h"
#include "Plataforma/Toolkit/Reloj.h"
#include "Plataforma/Toolkit/Temporizador.h"

#include <QPointer>

using namespace Qt::StringLiterals;

TiempoDiagramaController::TiempoDiagramaController(Entradas entradas, QObject* padre)
    : QObject(padre), _entradas(std::move(entradas))
{
    // A sample returns before the timer exists, which is why the destructor checks the pointer.
    if (_entradas.muestra) {
        _prevision = previsionDeMuestra(Reloj::actual().ahora());
        return;
    }
    _temporizador = new Temporizador(this);
    _temporizador->setIntervalo(periodoLectura);
    connect(_temporizador, &Temporizador::disparado, this, &TiempoDiagramaController::_cargar);
    _cargar();
    _temporizador->iniciar();
}

TiempoDiagramaController::~TiempoDiagramaController()
{
    ++_generacion;
    if (_temporizador)
        _temporizador->detener();
}

void TiempoDiagramaController::nuevasEntradas(Entradas entradas)
{
    const bool otroLugar = !_entradas.muestra && _entradas.elemento && entradas.elemento &&
                           (_entradas.elemento->lat() != entradas.elemento->lat() ||
                            _entradas.elemento->lng() != entradas.elemento->lng());
    // The mode chosen at construction is kept: a sample has no timer, so it could not turn live
    // here.
    entradas.muestra = _entradas.muestra;
    _entradas = std::move(entradas);
    if (otroLugar) {
        _prevision.reset();
        // Raised before _cargar, so the new reading carries the new number and one still waiting
        // no longer matches.
        ++_generacion;
        _cargar();
    }
    emit cambiado();
}

void TiempoDiagramaController::_cargar()
{
    if (_entradas.muestra || !_entradas.elemento)
        return;
    _cargarTarea(_entradas.elemento->lat(), _entradas.elemento->lng(), _generacion);
}

QCoro::Task<> TiempoDiagramaController::_cargarTarea(double lat, double lng, int generacion)
{
    QPointer<TiempoDiagramaController> vivo(this);
    if (!_servicio)
        _servicio.emplace();
    ++_lecturas;
    // El servicio no guarda nada propio: una copia sigue valiendo aunque el elemento se vaya.
    ServicioTiempo servicio = *_servicio;
    auto resultado = co_await servicio.obtener(lat, lng);
    // vivo goes first: once the controller is destroyed, _generacion cannot be read.
    if (!vivo || generacion != _generacion)
        co_return;
    // A reading without a result keeps the forecast already shown, so _error becomes true just
    // when there is nothing to show.
    if (resultado)
        _prevision = std::move(resultado);
    _error = !_prevision;
    emit cambiado();
}

QList<AvisoTiempo> TiempoDiagramaController::avisos() const
{
    if (!_prevision || !_entradas.elemento || !_entradas.elemento->mostrarAvisos())
        return {};
    return avisosTiempo(*_prevision);
}

std::optional<double> TiempoDiagramaController::valorInterior() const
{
    const auto& interior = _entradas.elemento ? _entradas.elemento->interior() : std::nullopt;
    if (!interior)
        return std::nullopt;
    if (_entradas.muestra)
        return -18.2;
    return _entradas.valorDe ? _entradas.valorDe(*interior) : std::nullopt;
}

std::optional<QString> TiempoDiagramaController::textoInterior() const
{
    const auto& interior = _entradas.elemento ? _entradas.elemento->interior() : std::nullopt;
    if (!interior)
        return std::nullopt;
    if (_entradas.muestra)
        return u"-18,2 °C"_s;
    return _entradas.textoDe ? _entradas.textoDe(*interior, 1) : std::nullopt;
}

bool TiempoDiagramaController::fichaPermitida() const
{
    return _entradas.interactivo && _entradas.elemento && _entradas.elemento->detalleAlPulsar();
}
