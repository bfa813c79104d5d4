/*
 * Runs the periodic check behind a diagnostic element and keeps its last outcome for the view to
 * read. nuevasEntradas() decides what a change of inputs means: switch to sample data, start the
 * timer and a first pass, just announce a change, or retire the running pass by raising
 * _generacion. The coroutine compares that number after its wait, so a late answer for old inputs
 * changes nothing. The client is created on demand for the current token and dropped with the
 * destination, while the repository is kept.
 */
#include "DiagnosticoDiagramaController.h"

#include "ComprobacionDiagnostico.h"

#include "Diagrama/Diagnostico/MuestraDiagnostico.h"
#include "Dravium/DraviumCliente.h"
#include "Plataforma/Backend/ClienteBackend.h"
#include "Plataforma/Registro.h"
#include "Plataforma/Toolkit/Reloj.h"
#include "Plataforma/Toolkit/Temporizador.h"

using namespace Qt::StringLiterals;

namespace DiagnosticoDiagramaControllerInterno {

// A new elemento object with the same controlUuid, token, cloudUuid and verAlarmas is still the
// same destination, so the running pass and its client go on.
bool otroDestino(const DiagnosticoDiagramaController::Entradas& a,
                 const DiagnosticoDiagramaController::Entradas& b)
{
    return a.elemento->controlUuid() != b.elemento->controlUuid() || a.token != b.token ||
           a.cloudUuid != b.cloudUuid || a.verAlarmas != b.verAlarmas;
}

} // namespace DiagnosticoDiagramaControllerInterno

DiagnosticoDiagramaController::DiagnosticoDiagramaController(Entradas entradas, Dependencias dependencias,
                                                             QObject* padre)
    : QObject(padre), _entradas(std::move(entradas)), _dependencias(std::move(dependencias))
{
    if (!_dependencias.fabrica)
        _dependencias.fabrica = &ControladorCloud::fabricaPorDefecto;
    if (_entradas.muestra)
        _resultado = muestraDiagnostico(*_entradas.elemento, Reloj::actual().ahora());
    else
        _arrancar();
}

DiagnosticoDiagramaController::~DiagnosticoDiagramaController()
{
    // Lo que reanude al cerrarse el cliente ya es de otra generación y no toca nada.
    ++_generacion;
    _parar();
}

bool DiagnosticoDiagramaController::conCloud() const
{
    // A cloudUuid made only of spaces counts as none, and cargar() then starts nothing.
    return _entradas.cloudUuid && !_entradas.cloudUuid->trimmed().isEmpty();
}

void DiagnosticoDiagramaController::_arrancar()
{
    // Called directly so that the first pass does not wait for the timer.
    cargar();
    _temporizador = new Temporizador(this);
    connect(_temporizador, &Temporizador::disparado, this, &DiagnosticoDiagramaController::cargar);
    _temporizador->iniciar(periodo);
}

void DiagnosticoDiagramaController::_parar()
{
    // Nulling the pointer lets _parar() run twice, as when the destructor follows a switch to
    // sample data.
    delete _temporizador;
    _temporizador = nullptr;
    _cerrarCliente();
}

DraviumCliente* DiagnosticoDiagramaController::_clienteActual()
{
    if (!_cliente) {
        _cliente = _dependencias.fabrica(_entradas.token);
        // A client that the factory already gave a parent keeps it, but _cerrarCliente() deletes
        // either kind, so the factory must hand over one that may be deleted.
        if (_cliente && !_cliente->parent())
            _cliente->setParent(this);
    }
    return _cliente;
}

void DiagnosticoDiagramaController::_cerrarCliente()
{
    // Se olvida antes de cerrarlo: lo que reanude al abortarse ya no lo encuentra.
    DraviumCliente* viejo = _cliente;
    _cliente = nullptr;
    if (viejo) {
        viejo->cerrar();
        // Deletion waits for the event loop, so code of the client that is still on the stack
        // keeps its object.
        viejo->deleteLater();
    }
}

DiagnosticosRepositorio* DiagnosticoDiagramaController::_repositorio()
{
    if (!_repo)
        _repo = new DiagnosticosRepositorio(_dependencias.backend, this);
    return _repo;
}

void DiagnosticoDiagramaController::nuevasEntradas(Entradas nuevas)
{
    using namespace DiagnosticoDiagramaControllerInterno;
    const Entradas antes = std::exchange(_entradas, std::move(nuevas));
    if (_entradas.muestra) {
        if (!antes.muestra) {
            ++_generacion;
            // The retired pass returns without touching _cargando; left at true, it would make
            // cargar() refuse later passes.
            _cargando = false;
            _parar();
        }
        _resultado = muestraDiagnostico(*_entradas.elemento, Reloj::actual().ahora());
        emit cambiado();
        return;
    }
    if (antes.muestra) {
        // Sample results must not pass for real ones, so the live state starts empty.
        _resultado.reset();
        _error = false;
        _arrancar();
        emit cambiado();
        return;
    }
    if (!otroDestino(antes, _entradas)) {
        emit cambiado();
        return;
    }
    // La pasada en curso (si la hay) queda atrás con su cliente; la de las entradas nuevas empieza ya. Lo
    // que se veía sigue hasta que llegue lo nuevo.
    ++_generacion;
    _cargando = false;
    _cerrarCliente();
    cargar();
    emit cambiado();
}

void DiagnosticoDiagramaController::cargar()
{
    if (!conCloud() || _entradas.muestra || _cargando)
        return;
    _cargando = true;
    ++_pasadas;
    // Announced before the task starts, so listeners see cargando() true even if the task ends
    // without suspending.
    emit cambiado();
    _cargarTarea(_generacion);
}

// Reanuda en el hilo de la interfaz; tras la espera sigue solo si el estado vive y la generación es la de
// esta pasada.
QCoro::Task<> DiagnosticoDiagramaController::_cargarTarea(int generacion)
{
    using namespace ComprobacionDiagnostico;
    QPointer<DiagnosticoDiagramaController> vivo(this);
    // These inputs are copied before the wait because _entradas may be replaced while the task is
    // suspended.
    const QString cloudUuid = _entradas.cloudUuid.value_or(QString());
    const std::optional<QString> controlUuid = _entradas.elemento->controlUuid();
    const bool verAlarmas = _entradas.verAlarmas;
    std::optional<ResultadoDiagnostico> resultado;
    try {
        auto tarea =
            comprobarDiagnosticos(_clienteActual(), cloudUuid, controlUuid, _repositorio(), verAlarmas);
        ResultadoPasada r = co_await std::move(tarea);
        if (r.ok())
            resultado = std::move(r).valor();
        else
            Registro::depurar(registroDiagnostico, u"No se pudo comprobar: "_s + r.error());
    } catch (const std::exception& e) {
        Registro::depurar(registroDiagnostico,
                          u"No se pudo comprobar: "_s + QString::fromLocal8Bit(e.what()));
    }
    // vivo is tested first, since _generacion cannot be read once the object is gone.
    if (!vivo || generacion != vivo->_generacion)
        co_return;
    _cargando = false;
    if (resultado) {
        _resultado = std::move(resultado);
        _error = false;
    } else if (!_resultado) {
        _error = true;
    }
    emit cambiado();
}
