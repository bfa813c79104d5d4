/*
 * Decides when to measure the connection and keeps what was measured: last result, time samples
 * and outage history. Outside sample mode, a timer launches silent checks and another only
 * re-emits `cambiado`, so that listeners recompute what depends on the time. Checks run as
 * coroutines, one current at a time, and each carries the generation it was born with. Whatever
 * makes a check obsolete raises `_generacion`, and the check compares it after each wait before
 * writing anything. Sample mode fills the same fields without using the client.
 */
#include "ConexionDiagramaController.h"

#include "Diagrama/Conexion/DatosMuestraConexion.h"
#include "Diagrama/Conexion/TextosConexion.h"
#include "Dravium/DraviumCliente.h"
#include "Plataforma/Registro.h"
#include "Plataforma/Toolkit/Reloj.h"
#include "Plataforma/Toolkit/Temporizador.h"

#include <QHash>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

Q_LOGGING_CATEGORY(registroConexion, "Conexion")

namespace ConexionDiagramaControllerInterno {

// A uuid made only of spaces counts as no cloud.
bool conCloud(const std::optional<QString>& cloudUuid)
{
    return cloudUuid && !cloudUuid->trimmed().isEmpty();
}

// Las entradas que cambian a quién y cómo se pregunta.
bool otroDestino(const ConexionDiagramaController::Entradas& a, const ConexionDiagramaController::Entradas& b)
{
    return a.elemento->controlUuid() != b.elemento->controlUuid() || a.token != b.token ||
           a.cloudUuid != b.cloudUuid || a.verAlarmas != b.verAlarmas;
}

} // namespace ConexionDiagramaControllerInterno

ConexionDiagramaController::ConexionDiagramaController(Entradas entradas, Dependencias dependencias,
                                                       QObject* padre)
    : QObject(padre), _entradas(std::move(entradas)), _dependencias(std::move(dependencias))
{
    // The factory must be in place before _arrancar, whose first check already asks for the
    // client.
    if (!_dependencias.fabrica)
        _dependencias.fabrica = &ControladorCloud::fabricaPorDefecto;
    if (_entradas.muestra)
        _ponerMuestra();
    else
        _arrancar();
}

ConexionDiagramaController::~ConexionDiagramaController()
{
    // Lo que reanude al cerrarse el cliente ya es de otra generación y no toca nada.
    ++_generacion;
    _parar();
}

void ConexionDiagramaController::_arrancar()
{
    // The first check does not wait for the timer and shows its phase; the periodic ones are
    // silent and leave the phase empty.
    comprobar(false);
    _temporizadorComprobacion = new Temporizador(this);
    connect(_temporizadorComprobacion, &Temporizador::disparado, this, [this] { comprobar(false, true); });
    _temporizadorComprobacion->iniciar(periodoComprobacion);
    _temporizadorRefresco = new Temporizador(this);
    connect(_temporizadorRefresco, &Temporizador::disparado, this, &ConexionDiagramaController::cambiado);
    _temporizadorRefresco->iniciar(periodoRefresco);
}

// Does not touch `_generacion`: callers raise it first, so that a check resumed by closing the
// client finds itself obsolete.
void ConexionDiagramaController::_parar()
{
    delete _temporizadorComprobacion;
    _temporizadorComprobacion = nullptr;
    delete _temporizadorRefresco;
    _temporizadorRefresco = nullptr;
    _cerrarCliente();
    _pulsoDesdeMs.reset();
}

void ConexionDiagramaController::_ponerMuestra()
{
    const DatosMuestraConexion d = DatosMuestraConexion::de(*_entradas.elemento, ahoraConexion());
    _resultado = d.resultado;
    _muestras = d.muestras;
    _historial = d.historial;
    emit cambiado();
}

// Creates the client the first time it is needed and reuses it until _cerrarCliente. As the token
// is read only here, a new token takes effect only after the old client has been closed.
DraviumCliente* ConexionDiagramaController::_clienteActual()
{
    if (!_cliente) {
        _cliente = _dependencias.fabrica(_entradas.token);
        if (_cliente && !_cliente->parent())
            _cliente->setParent(this);
    }
    return _cliente;
}

void ConexionDiagramaController::_cerrarCliente()
{
    // Se olvida antes de cerrarlo: lo que reanude al abortarse ya no lo encuentra.
    DraviumCliente* viejo = _cliente;
    _cliente = nullptr;
    if (viejo) {
        viejo->cerrar();
        // Deletion waits for the event loop, so code still running on the client can return before
        // it disappears.
        viejo->deleteLater();
    }
}

// Sorts the change into four cases: to sample, from sample to live, a different target or number
// of days, and anything else. Only the last leaves a running check alone.
void ConexionDiagramaController::nuevasEntradas(Entradas nuevas)
{
    using namespace ConexionDiagramaControllerInterno;
    const Entradas antes = std::exchange(_entradas, std::move(nuevas));
    if (_entradas.muestra) {
        // Live work is stopped only on entering sample mode; later changes within it just rebuild
        // the sample data.
        if (!antes.muestra) {
            ++_generacion;
            _comprobando = false;
            _fase.reset();
            _parar();
        }
        _ponerMuestra();
        return;
    }
    if (antes.muestra) {
        // De vista previa a viva: empieza como si se creara.
        _resultado.reset();
        _muestras.vaciar();
        _historial.reset();
        _historialLeidoEn.reset();
        _arrancar();
        return;
    }
    const bool destino = otroDestino(antes, _entradas);
    const bool dias = antes.elemento->diasHistorial() != _entradas.elemento->diasHistorial();
    // The remaining changes don't affect what is requested, so the stored data still holds and a
    // repaint is enough.
    if (!destino && !dias) {
        emit cambiado();
        return;
    }
    // La comprobación en curso (si la hay) queda atrás: al acabar se descarta, con sus tiempos, y la de las
    // entradas nuevas empieza ya.
    ++_generacion;
    // Without this, comprobar would see a check in progress and return, and the new inputs would
    // wait for the timer.
    _comprobando = false;
    _fase.reset();
    // If only the number of days changed, client, result and samples are still valid; just the
    // history has to be read again.
    if (destino) {
        _cerrarCliente();
        _resultado.reset();
        _muestras.vaciar();
    }
    _historial.reset();
    _historialLeidoEn.reset();
    comprobar(false);
    // Needed because comprobar emits nothing when the new inputs have no cloud, and the cleared
    // data must still reach the view.
    emit cambiado();
}

bool ConexionDiagramaController::sinCloud() const
{
    return !ConexionDiagramaControllerInterno::conCloud(_entradas.cloudUuid) && !_entradas.muestra;
}

// Gives nothing until there is a result, and nothing without a cloud, so callers must handle the
// empty case.
std::optional<ValoracionConexion> ConexionDiagramaController::valorar() const
{
    if (!_resultado || sinCloud())
        return std::nullopt;
    return valorarConexion(_historial, _muestras, *_resultado, _entradas.verAlarmas);
}

void ConexionDiagramaController::comprobar(bool detallada, bool silenciosa)
{
    if (!ConexionDiagramaControllerInterno::conCloud(_entradas.cloudUuid) || _entradas.muestra ||
        _comprobando)
        return;
    // Set before emitting and launching, so that a listener that calls comprobar again is turned
    // away.
    _comprobando = true;
    _fase = silenciosa ? std::nullopt : std::optional<Fase>(Fase::cloud);
    emit cambiado();
    _comprobarTarea(detallada, _generacion);
}

// Reanuda en el hilo de la interfaz. Tras cada espera sigue solo si el estado vive y su generación es la de
// esta comprobación; si no, acaba sin tocar nada (ni los tiempos): la comprobación vigente es otra.
QCoro::Task<> ConexionDiagramaController::_comprobarTarea(bool detallada, int generacion)
{
    using namespace ComprobacionConexion;
    QPointer<ConexionDiagramaController> vivo(this);
    // `vivo` is tested first: after a wait the object may be gone, and then its generation cannot
    // be read.
    const auto vigente = [&vivo, generacion] { return vivo && vivo->_vigente(generacion); };
    // Copied before the first wait, so the whole check uses the same target even if `_entradas` is
    // replaced meanwhile.
    const std::optional<QString> cloudUuid = _entradas.cloudUuid;
    const std::optional<QString> controlUuid = _entradas.elemento->controlUuid();
    const bool verAlarmas = _entradas.verAlarmas;
    const Cronometro cronometro = _dependencias.cronometro;
    try {
        const QPointer<DraviumCliente> cliente = _clienteActual();
        ResultadoConexion r =
            co_await comprobarConexion(cliente, cloudUuid, controlUuid, verAlarmas, cronometro);
        if (!vigente())
            co_return;
        // Solo cuenta como perdida una petición que no llegó o que el cloud no supo servir.
        if (r.cloud == EstadoTramo::fallo) {
            if (r.motivo == MotivoErrorDravium::sinConexion || r.motivo == MotivoErrorDravium::errorServidor)
                _muestras.anadirCloud(std::nullopt);
        } else {
            _muestras.anadirCloud(r.tiempoCloud);
        }
        // With the first reading already noted, a detailed check can add up to five cloud samples:
        // one plus `lecturasCloud`.
        if (detallada && r.cloud != EstadoTramo::fallo) {
            const auto tiempos = co_await medirCloud(cliente, cloudUuid, cronometro);
            if (!vigente())
                co_return;
            for (const auto& t : tiempos)
                _muestras.anadirCloud(t);
        }
        if (detallada) {
            if (std::any_of(r.equipos.begin(), r.equipos.end(),
                            [](const EquipoConexion& e) { return e.conectado; })) {
                // Publishes the result without tests first, so the devices are visible while their
                // readings run.
                _resultado = r;
                _fase = Fase::equipo;
                emit cambiado();
                // Readings arrive while this coroutine is suspended, so the callback makes its own
                // check of life and generation.
                AlLeer alLeer = [vivo, generacion](const QString& uuid,
                                                   std::optional<std::chrono::microseconds> t) {
                    if (vivo && vivo->_vigente(generacion))
                        vivo->_muestras.anadirEquipo(uuid, t);
                };
                // A single chosen device is read three times, which gives a real median; a whole
                // installation gets one reading per device.
                r = co_await probarEquipos(std::move(alLeer), r, cliente, cloudUuid, controlUuid ? 3 : 1,
                                           cronometro);
                if (!vigente())
                    co_return;
            }
        } else {
            // A plain check runs no device tests, so those from the previous result are carried
            // over instead of vanishing.
            r = conservarPruebas(std::move(r), _resultado);
        }
        if (verAlarmas && r.cloud != EstadoTramo::fallo && !r.equipos.isEmpty()) {
            const QDateTime ahora = ahoraConexion();
            const bool viejo =
                !_historialLeidoEn ||
                _historialLeidoEn->msecsTo(ahora) >
                    std::chrono::duration_cast<std::chrono::milliseconds>(edadHistorial).count();
            // A detailed check rereads the history regardless of age; the others only if it was
            // not read yet or is older than `edadHistorial`.
            if (detallada || viejo) {
                auto h = co_await leerHistorialCortes(cliente, cloudUuid, _entradas.elemento->diasHistorial(),
                                                      r.equipos);
                if (!vigente())
                    co_return;
                // A failed read keeps the old history and its old time, so an expired history is
                // requested again at the next check.
                if (h) {
                    _historial = std::move(h);
                    _historialLeidoEn = ahoraConexion();
                }
            }
        }
        _resultado = std::move(r);
        // A cloud that does not answer is a normal result and also ends here; `_fallo` is for
        // exceptions.
        _fallo = false;
        emit cambiado();
    } catch (const std::exception& e) {
        Registro::depurar(registroConexion, u"No se pudo comprobar: "_s + QString::fromLocal8Bit(e.what()));
        // Flags failure only when there is nothing to show; an earlier result stays in view.
        if (vigente())
            _fallo = !_resultado;
    }
    if (!vigente())
        co_return;
    // Reached after success and after an exception alike. If it were skipped, `_comprobando` would
    // block later checks.
    _comprobando = false;
    _fase.reset();
    emit cambiado();
}

ResultadoConexion
ConexionDiagramaController::conservarPruebas(ResultadoConexion nuevo,
                                             const std::optional<ResultadoConexion>& anterior)
{
    if (!anterior || !anterior->conPruebas)
        return nuevo;
    QHash<QString, PruebaEquipo> pruebas;
    for (const EquipoConexion& e : anterior->equipos)
        if (e.prueba)
            pruebas.insert(e.uuid, *e.prueba);
    if (pruebas.isEmpty())
        return nuevo;
    QList<EquipoConexion> equipos;
    equipos.reserve(nuevo.equipos.size());
    for (const EquipoConexion& e : nuevo.equipos) {
        const auto p = pruebas.constFind(e.uuid);
        // Only devices connected now recover their test. If A and B had tests and B is now
        // offline, A keeps its own and B appears without one.
        equipos.append(e.conectado && p != pruebas.constEnd() ? e.conPrueba(*p) : e);
    }
    return nuevo.conEquipos(std::move(equipos));
}

void ConexionDiagramaController::ajustarPulso(bool encendido)
{
    // The wish is noted before the early return, because a step already pending reads the latest
    // value. If on and then off are asked before it runs, the step finds nothing to change and
    // emits nothing.
    _pulsoDeseado = encendido;
    if (encendido == pulsoEnMarcha() || _pasoPulsoPendiente)
        return;
    _pasoPulsoPendiente = true;
    // Tras el fotograma en curso; el temporizador se va con el estado.
    Temporizador::unaVez(std::chrono::milliseconds(0), this, [this] {
        _pasoPulsoPendiente = false;
        if (_pulsoDeseado && !_pulsoDesdeMs)
            _pulsoDesdeMs = Reloj::actual().monotonoMs().count();
        else if (!_pulsoDeseado && _pulsoDesdeMs)
            _pulsoDesdeMs.reset();
        else
            return;
        emit cambiado();
    });
}

double ConexionDiagramaController::pulso(qint64 ahoraMs) const
{
    if (!_pulsoDesdeMs)
        return 0;
    const qint64 duracion = duracionPulso.count();
    // A frame time earlier than the start counts as zero, which keeps the phase from going
    // negative. With a duration of 2000 ms, 4500 ms elapsed leave 500, a phase of 0.25; the value
    // stays below 1.
    const qint64 pasado = std::max<qint64>(0, ahoraMs - *_pulsoDesdeMs);
    return static_cast<double>(pasado % duracion) / static_cast<double>(duracion);
}
