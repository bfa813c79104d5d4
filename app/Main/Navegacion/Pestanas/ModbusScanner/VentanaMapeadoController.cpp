/*
 * Drives the Modbus mapping of one slave on the interface thread, starting bus jobs and folding
 * their messages into one map of values by type and address. Sweeps, the live reading and the
 * library check all end in ponerValor, which decides whether the row list changes shape or only
 * some of its values. A running job is tracked by flags that are raised before it starts and
 * lowered when its end arrives, so stopping is a request and not an immediate change. Writes and
 * the Excel exchange are coroutines, which check that the controller still exists after each wait
 * before touching its state. dispose marks the controller as discarded first, and later callbacks
 * then return without changing anything.
 */
#include "VentanaMapeadoController.h"

#include "GraficaMapeadoController.h"
#include "MapeadoExcel.h"
#include "MarcasRegistrosModbus.h"

#include "Bus/CanalesBus.h"
#include "Bus/DiagnosticoModbus.h"
#include "Bus/EscrituraUnica.h"
#include "Bus/LecturaEnVivo.h"
#include "Bus/RegistroPuertosBus.h"
#include "Bus/SweepRegistros.h"
#include "Bus/TrabajadorBus.h"
#include "Bus/TrabajoBus.h"

#include "Plataforma/Cajas/AlmacenCajas.h"
#include "Plataforma/Toolkit/EsperaSenal.h"
#include "Plataforma/Toolkit/Reloj.h"

#include <QCoroFuture>
#include <QFile>
#include <QStringBuilder>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>

using namespace Qt::StringLiterals;
using namespace std::chrono;

namespace VentanaMapeadoControllerInterno {

// Surrounding spaces are accepted, so " 12 " gives 12, while empty text, "0x10" or a number too
// large for int gives no value instead of 0.
std::optional<int> entero(const QString& texto)
{
    bool ok = false;
    const int n = texto.trimmed().toInt(&ok, 10);
    return ok ? std::optional<int>(n) : std::nullopt;
}

QString textoBool(bool valor)
{
    return valor ? u"true"_s : u"false"_s;
}

} // namespace VentanaMapeadoControllerInterno

void EsperaEscrituraMapeado::resolver(bool ok, bool rechazada, bool noEscribible)
{
    // The deadline, the bus answer and the end of the live reading can all arrive here for the
    // same write. The first one fixes the flags, and later calls neither change them nor emit the
    // signal again.
    if (_resuelta)
        return;
    _resuelta = true;
    _ok = ok;
    _rechazada = rechazada;
    _noEscribible = noEscribible;
    // The flags are set before the signal because the coroutine waiting on it reads them when it
    // resumes.
    emit hecha();
}

// Prepares both bus jobs without starting either, then fills the initial state. In library mode
// the check begins before the constructor returns.
VentanaMapeadoController::VentanaMapeadoController(ParametrosVentanaMapeado parametros, QSizeF tamanoArea,
                                                   ControladorGraficaDe controladorGraficaDe, QObject* padre)
    : Notificador(padre), _parametros(std::move(parametros)), _tamanoArea(tamanoArea),
      _controladorGraficaDe(std::move(controladorGraficaDe)),
      _prefijoClaves(QString::number(_parametros.esclavo) % u"_"_s)
{
    const QString errorConexion = u"No se pudo abrir el puerto "_s + _parametros.puerto;

    TrabajoBus::Descripcion sweep;
    sweep.nombre = u"dialogo barrido"_s;
    // Sorts each sweep message for the job: progress is forwarded to progresoSweep, a failed
    // connection is set apart, and whatever is not recognised counts as the end of the job.
    sweep.clasificar = [](const QVariant& m) {
        if (esMensaje<SweepProgreso>(m) || esMensaje<SweepRegistro>(m) || esMensaje<SweepTipoNoSoportado>(m))
            return TrabajoBus::Clase::progreso;
        if (esMensaje<SweepConexionFallida>(m))
            return TrabajoBus::Clase::conexionFallida;
        return TrabajoBus::Clase::final;
    };
    // Passed as a function and not as text, so that the message names the position known when it
    // is asked for.
    sweep.textoVigilante = [this] { return textoVigilante(); };
    sweep.errorConexion = errorConexion;
    _sweep = new TrabajoBus(std::move(sweep), this);
    connect(_sweep, &TrabajoBus::progreso, this, &VentanaMapeadoController::progresoSweep);
    connect(_sweep, &TrabajoBus::terminado, this,
            [this](const QString& e, const QVariant&) { finTrabajo(e); });

    TrabajoBus::Descripcion vivo;
    vivo.nombre = u"dialogo vivo"_s;
    // Same scheme as the sweep, except that write results count as progress too, because a live
    // reading goes on after answering a write.
    vivo.clasificar = [](const QVariant& m) {
        if (esMensaje<VivoValor>(m) || esMensaje<VivoEscrituraResultado>(m))
            return TrabajoBus::Clase::progreso;
        if (esMensaje<VivoConexionFallida>(m))
            return TrabajoBus::Clase::conexionFallida;
        return TrabajoBus::Clase::final;
    };
    vivo.textoVigilante = [this] { return textoVigilante(); };
    vivo.errorConexion = errorConexion;
    _vivo = new TrabajoBus(std::move(vivo), this);
    connect(_vivo, &TrabajoBus::progreso, this, &VentanaMapeadoController::progresoVivo);
    // Orders queued before the job can take them are sent when this signal arrives;
    // enviarEscriturasVivo can be called repeatedly because it removes what it has sent.
    connect(_vivo, &TrabajoBus::ordenesRecibidas, this, &VentanaMapeadoController::enviarEscriturasVivo);
    connect(_vivo, &TrabajoBus::terminado, this,
            [this](const QString& e, const QVariant&) { finTrabajo(e); });

    // Al abrirse: la posición, los puntos de la librería sin valor, las cajas y la comprobación.
    _posicion = acotar(_parametros.posicion, _tamanoArea);
    // Comes before the check below, which takes its list of addresses from the keys of _valores.
    sembrarValoresDesdeLibreria();
    cargarInterpretaciones();
    // Must follow cargarInterpretaciones, which replaces the whole map. In this order the
    // library's interpretation wins over a stored one for the same address.
    sembrarInterpretacionesDesdeLibreria();
    cargarNoEscribibles();
    if (esModoLibreria())
        verificarLibreria();
}

VentanaMapeadoController::~VentanaMapeadoController()
{
    // Runs while the members still exist; if the window was already disposed of, the call does
    // nothing.
    dispose();
}

QPointF VentanaMapeadoController::acotar(QPointF posicion, QSizeF area)
{
    // The largest allowed offset is never below 0, which keeps the clamp bounds in order. With an
    // area of 1000 x 600 the limits are 440 and 0, so a position of (500, 50) becomes (440, 0).
    const double maxX = std::max(0.0, area.width() - anchoVentana);
    const double maxY = std::max(0.0, area.height() - altoVentana);
    return {std::clamp(posicion.x(), 0.0, maxX), std::clamp(posicion.y(), 0.0, maxY)};
}

void VentanaMapeadoController::alternarTipo(int tipo)
{
    // The selection stays fixed while a sweep or a live reading runs.
    if (ocupado() || _desechado)
        return;
    if (_tiposSeleccionados.count(tipo) > 0)
        _tiposSeleccionados.erase(tipo);
    else
        _tiposSeleccionados.insert(tipo);
    cambiarForma();
    notificar();
}

// Builds the rows from scratch on each call and leaves the cache of lineas() alone, which lets it
// stay const.
std::vector<FilaResultado> VentanaMapeadoController::filas() const
{
    return Modbus::construirFilas(entradaFilas());
}

const std::vector<FilaResultado>& VentanaMapeadoController::lineas()
{
    // The version tells the cache whether the shape has changed, and the list names the addresses
    // whose value alone has changed. The list is emptied afterwards so that the next call starts
    // with new changes only.
    _lineas.actualizar(entradaFilas(), _versionLineas, _valoresCambiados);
    _valoresCambiados.clear();
    return _lineas.lineas();
}

// Entry point for values read or written after the initial seeding. Writing to _valores directly
// would leave the cached rows unaware of the change.
void VentanaMapeadoController::ponerValor(DireccionModbus par, const ValorModbus& valor)
{
    // The second result is true only when the address was not in the map. A known address is
    // queued instead, and it may be queued more than once between two calls to lineas().
    const auto [it, nueva] = _valores.insert_or_assign(par, valor);
    if (nueva)
        cambiarForma();
    else
        _valoresCambiados.push_back(par);
}

EntradaFilas VentanaMapeadoController::entradaFilas() const
{
    // Most of the input is pointers to members of this controller, so it is meant for immediate
    // use and not for keeping. A null pointer stands for no comparison or no library.
    EntradaFilas e;
    e.valores = &_valores;
    e.tiposSeleccionados = _tiposSeleccionados;
    e.tiposNoSoportados = &_tiposNoSoportados;
    e.interpretaciones = &_interpretaciones;
    e.comparacion = _comparacion ? &*_comparacion : nullptr;
    e.libreria = _parametros.libreria ? &*_parametros.libreria : nullptr;
    e.desplazamiento = _parametros.desplazamiento;
    return e;
}

// --- Apertura ---

void VentanaMapeadoController::sembrarValoresDesdeLibreria()
{
    if (!_parametros.libreria)
        return;
    // The map key is the register plus the offset: register 5 with offset 100 is stored as 105.
    // emplace keeps an existing entry, so several points on one register share a single row.
    for (const LibraryPoint& p : _parametros.libreria->puntos)
        _valores.emplace(DireccionModbus{p.tipoLectura, _parametros.desplazamiento + p.registro},
                         ValorModbus{});
}

void VentanaMapeadoController::sembrarInterpretacionesDesdeLibreria()
{
    if (!_parametros.libreria || _desechado)
        return;
    // Collected apart first, so for points that share an address the last one in the library
    // decides.
    std::map<DireccionModbus, Interpretacion> sembradas;
    for (const LibraryPoint& p : _parametros.libreria->puntos) {
        // Only types 3 and 4 receive an interpretation; types 1 and 2 hold booleans in this
        // window.
        if (p.tipoLectura == 3 || p.tipoLectura == 4)
            sembradas[{p.tipoLectura, _parametros.desplazamiento + p.registro}] = Modbus::interpretacionDe(p);
    }
    // Overwrites what came from the box, but only in memory: nothing is saved here.
    for (auto& [par, i] : sembradas)
        _interpretaciones[par] = std::move(i);
}

void VentanaMapeadoController::cargarInterpretaciones()
{
    auto caja = AlmacenCajas::instancia().abrir(Modbus::cajaInterpretaciones);
    // Without the box the window still works: the pointer stays null, and guardarInterpretacion
    // then keeps its changes in memory only.
    if (!caja) {
        Modbus::_logDiag(u"dialogo: la caja de interpretaciones no se abrió: "_s + caja.error().mensaje);
        return;
    }
    _cajaInterpretaciones = caja.valor();
    // Replaces the whole map, with an empty one if loading yields nothing.
    _interpretaciones = Modbus::cargarInterpretaciones(*caja.valor(), _parametros.esclavo)
                            .value_or(std::map<DireccionModbus, Interpretacion>{});
}

void VentanaMapeadoController::cargarNoEscribibles()
{
    auto caja = AlmacenCajas::instancia().abrir(Modbus::cajaNoEscribibles);
    // As with the interpretations, a box that does not open leaves the pointer null, and new marks
    // last as long as the window.
    if (!caja) {
        Modbus::_logDiag(u"dialogo: la caja de no escribibles no se abrió: "_s + caja.error().mensaje);
        return;
    }
    _cajaNoEscribibles = caja.valor();
    _noEscribibles = Modbus::cargarNoEscribibles(*caja.valor(), _parametros.esclavo);
}

// --- Barrido y lectura en vivo ---

QString VentanaMapeadoController::textoVigilante() const
{
    // Built from the last type and address noted by iniciar or progresoSweep.
    return u"El puerto dejó de responder en "_s % Modbus::_nombreTipo(_tipoActual) % u" #"_s %
           QString::number(_direccionActual) % u"."_s;
}

// Validates the form, clears the previous result and starts the sweep. A rejected form leaves the
// earlier values untouched, because the clearing comes after both checks.
void VentanaMapeadoController::iniciar()
{
    using VentanaMapeadoControllerInterno::entero;
    if (ocupado() || _desechado)
        return;
    const auto inicio = entero(_inicioCtrl);
    const auto fin = entero(_finCtrl);
    if (_tiposSeleccionados.empty()) {
        _error = u"Selecciona al menos un tipo"_s;
        notificar();
        return;
    }
    // Text that is not a number is rejected together with a negative start, an end below the start
    // or an end above 65535. Equal limits are valid and read a single address.
    if (!inicio || !fin || *inicio < 0 || *fin < *inicio || *fin > 65535) {
        _error = u"Revisa la dirección inicial y final (0-65535, final ≥ inicial)"_s;
        notificar();
        return;
    }
    _escaneando = true;
    _error.reset();
    // Seeded library points and values from earlier readings go too, so the list will show only
    // what this sweep finds.
    _valores.clear();
    _tiposNoSoportados.clear();
    cambiarForma();
    // Gives the watchdog text a valid position before the first progress message arrives. The set
    // is ordered and was checked as not empty, so begin() is the lowest selected type.
    _direccionActual = *inicio;
    _tipoActual = *_tiposSeleccionados.begin();
    Modbus::_logDiag(u"dialogo: iniciar barrido esclavo="_s % QString::number(_parametros.esclavo) %
                     u" rango="_s % QString::number(*inicio) % u"-"_s % QString::number(*fin));
    // The lambda captures the local limits by reference, so it has to run before this method
    // returns.
    const bool arrancado = _sweep->iniciar<PeticionSweep>(
        _parametros.timeoutMs, &Modbus::_ejecutarSweepRegistros, [&](EmisorRespuesta emisor) {
            PeticionSweep p;
            p.puertoRespuesta = std::move(emisor);
            p.puerto = _parametros.puerto;
            p.baudRate = _parametros.baudRate;
            p.paridad = _parametros.paridad;
            p.timeoutMs = _parametros.timeoutMs;
            p.unitId = _parametros.esclavo;
            p.tipos = _tiposSeleccionados;
            p.inicio = *inicio;
            // Both ends are included: 0 to 65535 gives 65536 addresses, and 10 to 10 gives 1.
            p.cantidad = *fin - *inicio + 1;
            return p;
        });
    // Un trabajo anterior aún en su gracia: no se arranca otro sobre el puerto.
    if (!arrancado)
        _escaneando = false;
    notificar();
}

void VentanaMapeadoController::progresoSweep(const QVariant& m)
{
    if (_desechado)
        return;
    if (esMensaje<SweepTipoNoSoportado>(m)) {
        _tiposNoSoportados.insert(m.value<SweepTipoNoSoportado>().tipo);
        cambiarForma();
    } else if (esMensaje<SweepRegistro>(m)) {
        const auto r = m.value<SweepRegistro>();
        // An address without a value is not added, and the views are not notified for it.
        if (std::holds_alternative<std::monostate>(r.valor))
            return;
        ponerValor({r.tipo, r.direccion}, r.valor);
    } else if (esMensaje<SweepProgreso>(m)) {
        const auto p = m.value<SweepProgreso>();
        _tipoActual = p.tipo;
        _direccionActual = p.direccion;
    }
    notificar();
}

// Works as a switch: the first call starts watching the known addresses and the next one asks for
// the stop. A running sweep blocks the start.
void VentanaMapeadoController::alternarVivo()
{
    if (_desechado)
        return;
    if (_enVivo) {
        // _enVivo stays true after this call until finTrabajo receives the end of the job.
        detener();
        return;
    }
    if (_escaneando)
        return;
    if (_valores.empty()) {
        _error = u"Primero haz una lectura para tener direcciones que vigilar"_s;
        notificar();
        return;
    }
    // A copy of the addresses known now; one added to _valores later is not watched until live
    // mode is started again.
    std::vector<DireccionModbus> direcciones;
    direcciones.reserve(_valores.size());
    for (const auto& [par, valor] : _valores)
        direcciones.push_back(par);
    _enVivo = true;
    _error.reset();
    Modbus::_logDiag(u"dialogo: iniciar vivo direcciones="_s % QString::number(direcciones.size()));
    const bool arrancado = _vivo->iniciar<PeticionVivo>(
        _parametros.timeoutMs, &Modbus::_ejecutarLecturaEnVivo, [&](EmisorRespuesta emisor) {
            PeticionVivo p;
            p.puertoRespuesta = std::move(emisor);
            p.puerto = _parametros.puerto;
            p.baudRate = _parametros.baudRate;
            p.paridad = _parametros.paridad;
            p.timeoutMs = _parametros.timeoutMs;
            p.unitId = _parametros.esclavo;
            p.direcciones = std::move(direcciones);
            // Keeps the reading going round until it is stopped, unlike the library check, which
            // makes a single pass.
            p.soloUnaVez = false;
            return p;
        });
    // Un trabajo anterior aún en su gracia: no se arranca otro sobre el puerto.
    if (!arrancado)
        _enVivo = false;
    notificar();
}

void VentanaMapeadoController::progresoVivo(const QVariant& m)
{
    if (_desechado)
        return;
    if (esMensaje<VivoEscrituraResultado>(m)) {
        const auto r = m.value<VivoEscrituraResultado>();
        // The id links the answer to its write. The pointer may already be null, because a write
        // whose deadline passed deletes its wait but leaves this entry behind.
        const auto it = _escriturasVivo.find(r.id);
        if (it != _escriturasVivo.end()) {
            if (it->second)
                it->second->resolver(r.resultado.ok, r.resultado.rechazada, r.resultado.noEscribible);
            _escriturasVivo.erase(it);
        }
        // No notification here: the coroutine that was waiting stores the value and notifies by
        // itself.
        return;
    }
    if (!esMensaje<VivoValor>(m))
        return;
    const auto v = m.value<VivoValor>();
    // A failed read keeps the last known value in the list and sends no sample to the chart.
    if (std::holds_alternative<std::monostate>(v.valor))
        return;
    ponerValor({v.tipo, v.direccion}, v.valor);
    alimentarGrafica(v.tipo, v.direccion, v.valor);
    notificar();
}

void VentanaMapeadoController::alimentarGrafica(int tipo, int direccion, const ValorModbus& valor)
{
    // Asked for again with each value, because the chart may appear or go away while the reading
    // runs. Without a provider or a chart the value is simply not plotted.
    GraficaMapeadoController* grafica =
        _controladorGraficaDe ? _controladorGraficaDe(_parametros.esclavo) : nullptr;
    if (grafica == nullptr)
        return;
    // Se copian: registrar una muestra avisa a las vistas de la gráfica, que podrían cambiar sus series.
    const std::vector<ClaveSerieGrafica> series = grafica->series();
    // Recording a sample runs code of the views, which could destroy the chart in the middle of
    // the loop.
    QPointer<GraficaMapeadoController> viva(grafica);
    for (const ClaveSerieGrafica& s : series) {
        // Several series can share one address with different masks, and each gets its own number
        // from the same reading.
        if (s.tipo != tipo || s.direccion != direccion)
            continue;
        const auto numero =
            valorGraficable(tipo, direccion, valor, interpretacionParaSerie(tipo, direccion, s.mascara));
        if (numero && viva)
            viva->registrarMuestra(tipo, direccion, s.mascara, *numero);
    }
}

std::optional<double>
VentanaMapeadoController::valorGraficable(int tipo, int direccion, const ValorModbus& valor,
                                          const std::optional<Interpretacion>& interpretacion) const
{
    // The interpretation passed in has priority; the one stored for the address is used only when
    // none is given.
    std::optional<Interpretacion> usada = interpretacion;
    if (!usada) {
        const auto it = _interpretaciones.find({tipo, direccion});
        if (it != _interpretaciones.end())
            usada = it->second;
    }
    // The value of the following address goes along with this one: for address 40 it looks up 41,
    // and an empty value is passed when that address is not in the map.
    const auto siguiente = _valores.find({tipo, direccion + 1});
    return Modbus::valorGraficable(valor, usada,
                                   siguiente == _valores.end() ? ValorModbus{} : siguiente->second);
}

std::optional<Interpretacion> VentanaMapeadoController::interpretacionParaSerie(int tipo, int direccion,
                                                                                int mascara) const
{
    if (mascara == 0 || !_parametros.libreria)
        return std::nullopt;
    for (const LibraryPoint& p : _parametros.libreria->puntos) {
        // A point without a mask counts as mask 0 and cannot match here, since 0 was ruled out
        // above. With offset 100, a point at register 5 with mask 4 serves the series at address
        // 105 with mask 4; the first match wins.
        if (p.tipoLectura == tipo && p.registro + _parametros.desplazamiento == direccion &&
            p.mascara.value_or(0) == mascara)
            return Modbus::interpretacionDe(p);
    }
    return std::nullopt;
}

// Only requests the stop. The flags are lowered in finTrabajo once the job reports its end, and
// with nothing running the call just writes to the log.
void VentanaMapeadoController::detener()
{
    Modbus::_logDiag(u"dialogo: detener escaneando="_s %
                     VentanaMapeadoControllerInterno::textoBool(_escaneando) % u" enVivo="_s %
                     VentanaMapeadoControllerInterno::textoBool(_enVivo));
    if (_escaneando && _sweep)
        _sweep->detener();
    else if (_enVivo && _vivo)
        _vivo->detener();
}

void VentanaMapeadoController::finTrabajo(const QString& error)
{
    // Done even when the window is already discarded, so that no write keeps waiting for an answer
    // from a job that has ended.
    resolverEscriturasVivo();
    if (_desechado)
        return;
    // Both jobs end here, and as only one of them runs at a time both flags can be lowered without
    // asking which it was.
    _escaneando = false;
    _enVivo = false;
    // A normal end brings an empty text and leaves _error as it was; each job cleared it when it
    // was started.
    if (!error.isEmpty())
        _error = error;
    notificar();
}

// --- Comprobación de la librería ---

void VentanaMapeadoController::verificarLibreria()
{
    std::vector<DireccionModbus> direcciones;
    for (const auto& [par, valor] : _valores)
        direcciones.push_back(par);
    // A library without points has nothing to check, and _verificada stays false.
    if (direcciones.empty())
        return;
    // Con el puerto en manos de otro trabajo de este programa (el barrido de otra ventana), abrirlo fallaría.
    if (RegistroPuertosBus::instancia().ocupado(_parametros.puerto)) {
        _error =
            u"El puerto "_s % _parametros.puerto %
            u" está ocupado por otra lectura: la librería no se ha comprobado. Usa el modo en vivo cuando "
            u"acabe."_s;
        notificar();
        return;
    }
    _verificando = true;
    _verificadas = 0;
    // Taken before the list is moved into the request, which leaves the vector without its
    // contents.
    _totalVerificar = int(direcciones.size());
    auto* canal = new CanalRespuesta(this);
    _respuestasVerificacion = canal;
    connect(canal, &CanalRespuesta::recibido, this, &VentanaMapeadoController::mensajeVerificacion);
    PeticionVivo p;
    p.puertoRespuesta = canal->emisor();
    p.puerto = _parametros.puerto;
    p.baudRate = _parametros.baudRate;
    p.paridad = _parametros.paridad;
    p.timeoutMs = _parametros.timeoutMs;
    p.unitId = _parametros.esclavo;
    p.direcciones = std::move(direcciones);
    // One pass over the addresses, after which the worker's closing message leads to
    // finalizarVerificacionLibreria.
    p.soloUnaVez = true;
    Modbus::_logDiag(u"dialogo: comprobar librería direcciones="_s % QString::number(_totalVerificar));
    _workerVerificacion =
        TrabajadorBus::iniciar(&Modbus::_ejecutarLecturaEnVivo, std::move(p), canal->emisor());
    notificar();
}

void VentanaMapeadoController::mensajeVerificacion(const QVariant& m)
{
    // The command channel that a live reading offers is ignored, since this single pass sends no
    // orders.
    if (_desechado || esMensaje<EmisorComandos>(m))
        return;
    if (esMensaje<VivoValor>(m)) {
        const auto v = m.value<VivoValor>();
        // Unlike in live mode, an empty value is stored and counted too, so _verificadas measures
        // progress over all the addresses and not just those that answered.
        ponerValor({v.tipo, v.direccion}, v.valor);
        ++_verificadas;
        notificar();
        return;
    }
    if (esMensaje<VivoConexionFallida>(m)) {
        finalizarVerificacionLibreria(u"No se pudo abrir el puerto "_s + _parametros.puerto);
        return;
    }
    // Whatever is neither a value nor a connection failure is taken as the end of the pass.
    finalizarVerificacionLibreria(std::nullopt);
}

// Releases the channel and the worker in both outcomes. With an error the seeded points stay in
// the list without a value; without one, those that did not answer are removed.
void VentanaMapeadoController::finalizarVerificacionLibreria(std::optional<QString> error)
{
    if (_respuestasVerificacion) {
        _respuestasVerificacion->cerrar();
        _respuestasVerificacion->deleteLater();
    }
    _respuestasVerificacion = nullptr;
    if (_workerVerificacion)
        _workerVerificacion->abandonar();
    _workerVerificacion = nullptr;
    if (_desechado)
        return;
    _verificando = false;
    if (error) {
        _error = *error;
        notificar();
        return;
    }
    // If 10 points were seeded and 7 hold a value, _encontradas is 7 and the 3 empty ones are
    // erased below.
    _encontradas = int(std::count_if(_valores.begin(), _valores.end(), [](const auto& e) {
        return !std::holds_alternative<std::monostate>(e.second);
    }));
    _verificada = true;
    std::erase_if(_valores, [](const auto& e) { return std::holds_alternative<std::monostate>(e.second); });
    cambiarForma();
    Modbus::_logDiag(u"dialogo: librería comprobada, encontradas="_s % QString::number(_encontradas));
    notificar();
    // The erase has to come first, because alternarVivo watches whatever addresses remain in
    // _valores.
    if (!_valores.empty())
        alternarVivo();
}

// --- Escrituras, interpretaciones y marcas ---

QCoro::Task<bool> VentanaMapeadoController::escribirValor(int tipo, int direccion, ValorEscritura valor)
{
    if (_desechado)
        co_return false;
    // The controller can be destroyed while the coroutine is suspended, so this pointer is
    // consulted before any member is used again.
    QPointer<VentanaMapeadoController> vivo(this);
    QPointer<EsperaEscrituraMapeado> espera = new EsperaEscrituraMapeado(this);
    QPointer<TrabajadorBus> trabajador;
    // With a line timeout of 1000 ms the deadline is 3500 ms. All flags go in as false, so silence
    // is never taken as proof that the address cannot be written.
    Reloj::actual().programar(milliseconds(_parametros.timeoutMs + margenEscrituraMs), espera, [espera] {
        if (espera)
            espera->resolver(false, false, false);
    });
    if (_enVivo && _vivo) {
        // La lectura en vivo tiene el puerto: la escritura va a ella como orden.
        const int id = ++_siguienteEscritura;
        // The wait is registered before the order is sent, so the answer finds it whenever it
        // comes. The order is queued in its own map because the live job may not accept orders
        // yet.
        _escriturasVivo[id] = espera;
        _ordenesSinEnviar[id] = QVariant::fromValue(OrdenEscrituraVivo{id, tipo, direccion, valor});
        enviarEscriturasVivo();
    } else {
        // The channel is a child of the wait and is destroyed with it.
        auto* canal = new CanalRespuesta(espera);
        connect(canal, &CanalRespuesta::recibido, espera, [espera](const QVariant& m) {
            if (!espera)
                return;
            if (esMensaje<EscrituraResultado>(m)) {
                const auto r = m.value<EscrituraResultado>();
                espera->resolver(r.ok, r.rechazada, r.noEscribible);
            } else {
                espera->resolver(false, false, false);
            }
        });
        PeticionEscritura p;
        p.puertoRespuesta = canal->emisor();
        p.puerto = _parametros.puerto;
        p.baudRate = _parametros.baudRate;
        p.paridad = _parametros.paridad;
        p.timeoutMs = _parametros.timeoutMs;
        p.unitId = _parametros.esclavo;
        p.tipo = tipo;
        p.direccion = direccion;
        p.valor = valor;
        trabajador = TrabajadorBus::iniciar(&Modbus::_ejecutarEscrituraUnica, std::move(p), canal->emisor());
    }
    // If the outcome is already in, the signal has been emitted and waiting for it now would find
    // nothing to wake the coroutine.
    if (espera && !espera->resuelta())
        co_await esperarSenal(espera.data(), &EsperaEscrituraMapeado::hecha);
    const bool ok = espera && espera->ok();
    // The mark needs an explicit rejection that also says the address is not writable; a timeout
    // or any other failure does not leave one.
    const bool marcar = espera && !ok && espera->rechazada() && espera->noEscribible();
    // Set only on the route with its own worker; a live write leaves the reading running.
    if (trabajador)
        trabajador->abandonar();
    if (espera)
        espera->deleteLater();
    // The pointer is tested first because _desechado is a member and cannot be read once the
    // object is gone. The outcome is still returned to the caller.
    if (!vivo || _desechado)
        co_return ok;
    if (ok) {
        // Types 1 and 2 store a boolean whichever alternative was given: an integer 0 becomes
        // false and 5 becomes true.
        if (tipo == 1 || tipo == 2) {
            const bool encendida =
                std::holds_alternative<bool>(valor) ? std::get<bool>(valor) : std::get<qint64>(valor) != 0;
            ponerValor({tipo, direccion}, encendida);
        } else {
            // Registers store an int, so a boolean true is kept as 1. The list shows the written
            // value at once, without waiting for a reading to confirm it.
            ponerValor({tipo, direccion}, std::holds_alternative<qint64>(valor) ? int(std::get<qint64>(valor))
                                                                                : int(std::get<bool>(valor)));
        }
        notificar();
    } else if (marcar) {
        marcarNoEscribible(tipo, direccion);
    }
    co_return ok;
}

void VentanaMapeadoController::enviarEscriturasVivo()
{
    // Orders leave in ascending id, which is the order they were requested in. If 3 is accepted
    // and 4 is not, 4 and the following ones stay queued for the next call.
    for (auto it = _ordenesSinEnviar.begin(); it != _ordenesSinEnviar.end();) {
        if (!_vivo || !_vivo->enviarOrden(it->second))
            return;
        it = _ordenesSinEnviar.erase(it);
    }
}

void VentanaMapeadoController::resolverEscriturasVivo()
{
    // La lectura acabó sin contestarlas: no se sabe si se escribieron.
    auto pendientes = std::move(_escriturasVivo);
    _escriturasVivo.clear();
    // Orders not yet sent are dropped here; otherwise the next live reading would write values
    // whose callers were already told false.
    _ordenesSinEnviar.clear();
    for (auto& [id, espera] : pendientes) {
        if (espera)
            espera->resolver(false, false, false);
    }
}

void VentanaMapeadoController::guardarInterpretacion(int tipo, int direccion,
                                                     const Interpretacion& interpretacion)
{
    if (_desechado)
        return;
    _interpretaciones[{tipo, direccion}] = interpretacion;
    // The interpretation is part of the input of the rows, so the cached list must be rebuilt.
    cambiarForma();
    // The result of saving is discarded: the new interpretation applies in this window whether or
    // not it reached the box.
    if (_cajaInterpretaciones)
        (void)Modbus::guardarInterpretacion(*_cajaInterpretaciones, _parametros.esclavo, {tipo, direccion},
                                            interpretacion);
    notificar();
}

void VentanaMapeadoController::marcarNoEscribible(int tipo, int direccion)
{
    if (_desechado)
        return;
    // The version does not change, because the marks are not part of the input of the rows.
    // Marking an address twice leaves a single entry.
    _noEscribibles.insert({tipo, direccion});
    if (_cajaNoEscribibles)
        (void)Modbus::marcarNoEscribible(*_cajaNoEscribibles, _parametros.esclavo, {tipo, direccion});
    notificar();
}

// --- Excel ---

QCoro::Task<> VentanaMapeadoController::exportarAExcel()
{
    if (_exportando || _desechado)
        co_return;
    QPointer<VentanaMapeadoController> vivo(this);
    // A snapshot of the rows: readings that arrive during the export do not alter the book.
    const std::vector<FilaResultado> lineas = filas();
    if (std::none_of(lineas.begin(), lineas.end(),
                     [](const FilaResultado& f) { return f.tipoFila == TipoFila::dato; })) {
        emit mensaje(u"No hay datos que exportar todavía"_s, false);
        co_return;
    }
    _exportando = true;
    notificar();
    // The book rows are prepared here on the interface thread because they read members; the
    // background task receives only its own copy and never touches the controller.
    std::vector<FilaMapaExcel> filasLibro = Modbus::filasParaExcel(lineas, _valores, _interpretaciones);
    auto trabajo = QtConcurrent::run(
        [filasLibro = std::move(filasLibro)] { return Modbus::_generarBytesExcel(filasLibro); });
    const std::optional<QByteArray> bytes = co_await std::move(trabajo);
    // Checked after each wait. If the controller is gone, the coroutine leaves without resetting a
    // flag that no longer exists.
    if (!vivo)
        co_return;
    if (!bytes) {
        emit mensaje(u"No se pudo generar el archivo Excel"_s, false);
    } else if (_dialogos.guardar) {
        const QString sugerido = u"mapeado_esclavo_"_s % QString::number(_parametros.esclavo) % u".xlsx"_s;
        const std::optional<QString> elegida = co_await _dialogos.guardar(sugerido);
        if (!vivo)
            co_return;
        // Cancelling the dialog ends the export without a message.
        if (elegida && !elegida->isEmpty()) {
            const QString ruta = Modbus::rutaConExtensionXlsx(*elegida);
            QFile archivo(ruta);
            // The flush is part of the test because QFile buffers its writes, and a full disk
            // might otherwise show up only after success had been announced. Opening truncates an
            // existing file.
            if (!archivo.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
                archivo.write(*bytes) != bytes->size() || !archivo.flush())
                emit mensaje(u"Error al exportar: "_s + archivo.errorString(), false);
            else
                emit mensaje(u"Exportado: "_s + ruta, true);
        }
    }
    // Errors, cancellation and success all meet here, so a new export can be started afterwards.
    _exportando = false;
    notificar();
}

QCoro::Task<> VentanaMapeadoController::importarYCompararExcel()
{
    if (_importando || _desechado)
        co_return;
    QPointer<VentanaMapeadoController> vivo(this);
    // Raised before the dialog opens, so a second call while the user is choosing returns at once.
    _importando = true;
    notificar();
    std::optional<QString> ruta;
    if (_dialogos.abrir)
        ruta = co_await _dialogos.abrir();
    if (!vivo)
        co_return;
    if (ruta && !ruta->isEmpty()) {
        QFile archivo(*ruta);
        if (!archivo.open(QIODevice::ReadOnly)) {
            emit mensaje(u"Error al leer el archivo: "_s + archivo.errorString(), false);
        } else {
            QByteArray bytes = archivo.readAll();
            archivo.close();
            // The file is read in full first, and parsing runs on another thread with its own
            // bytes.
            auto trabajo =
                QtConcurrent::run([bytes = std::move(bytes)] { return Modbus::_parsearBytesExcel(bytes); });
            const auto lineas = co_await std::move(trabajo);
            if (!vivo)
                co_return;
            if (!lineas) {
                emit mensaje(u"Error al leer el archivo: "_s + lineas.error().mensaje, false);
            } else if (lineas.valor().empty()) {
                emit mensaje(u"No se encontraron direcciones válidas en ese archivo"_s, false);
            } else {
                // If the book repeats an address, its last line is the one compared.
                std::map<DireccionModbus, QString> mapa;
                for (const LineaLibroMapeado& l : lineas.valor())
                    mapa[{l.tipo, l.direccion}] = l.valorCrudo;
                // The stop is only requested; values can still arrive until the job ends, and they
                // go into the list as usual.
                if (_enVivo)
                    detener();
                const QString nombre = Modbus::nombreArchivoDeRuta(*ruta);
                // Counted before the map is moved into _comparacion, since the message below still
                // needs the number.
                const auto entradas = mapa.size();
                _comparacion = std::move(mapa);
                cambiarForma();
                _archivoComparacion = nombre;
                emit mensaje(u"Comparando con "_s % nombre % u" ("_s % QString::number(entradas) %
                                 u" direcciones)"_s,
                             true);
            }
        }
    }
    _importando = false;
    notificar();
}

// Drops the comparison and its file name together, and the version change makes the rows be
// rebuilt without it. Live mode is not resumed.
void VentanaMapeadoController::quitarComparacion()
{
    _comparacion.reset();
    _archivoComparacion.reset();
    cambiarForma();
    notificar();
}

// --- Cierre ---

void VentanaMapeadoController::dispose()
{
    if (_desechado)
        return;
    Modbus::_logDiag(u"dialogo: dispose() escaneando="_s %
                     VentanaMapeadoControllerInterno::textoBool(_escaneando) % u" enVivo="_s %
                     VentanaMapeadoControllerInterno::textoBool(_enVivo));
    // Set before anything is released, because the steps below can trigger callbacks and these
    // must already find the window discarded.
    _desechado = true;
    if (_respuestasVerificacion) {
        _respuestasVerificacion->cerrar();
        _respuestasVerificacion->deleteLater();
    }
    if (_workerVerificacion)
        _workerVerificacion->abandonar();
    // Un trabajo que sigue en marcha se queda con su gracia aunque la ventana se destruya antes.
    for (TrabajoBus* trabajo : {_sweep.data(), _vivo.data()}) {
        if (trabajo == nullptr)
            continue;
        // Read before desechar, so that it describes the job as it was when the window closed.
        const bool enMarcha = trabajo->enMarcha();
        trabajo->desechar();
        if (!enMarcha)
            continue;
        // Without a parent the job is not destroyed along with this controller. One that was not
        // running keeps its parent and goes with it.
        trabajo->setParent(nullptr);
        // The job is also the context of the timer and deletes itself when its grace period ends,
        // with no need of this controller.
        Reloj::actual().programar(milliseconds(trabajo->margenGracia()), trabajo,
                                  [trabajo] { trabajo->deleteLater(); });
    }
    // Wakes the writes still waiting on the live reading. As _desechado is already true, they
    // return their result without changing the list.
    resolverEscriturasVivo();
}
