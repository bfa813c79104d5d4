/*
 * Holds the state of the scanner: the serial settings, two bus jobs (scan and autodetection) and
 * the lists of floating windows for mappings, libraries and charts. Each job gets a request,
 * reports through a progress slot and an end slot, and finishes in its own finalizing method,
 * which clears the running flag and notifies. A successful autodetection stores the speed and
 * parity found and launches a scan. Windows close in two steps, first marked as closing and later
 * removed, and the order of each list is the stacking order, with the top one last. After
 * dispose() no job starts and no window opens.
 */
#include "ModbusScannerController.h"

#include "Main/Navegacion/Pestanas/ModbusScanner/Bus/AutodeteccionModbus.h"
#include "Main/Navegacion/Pestanas/ModbusScanner/Bus/DiagnosticoModbus.h"
#include "Main/Navegacion/Pestanas/ModbusScanner/Bus/EscaneoModbus.h"
#include "Main/Navegacion/Pestanas/ModbusScanner/Bus/TrabajoBus.h"

#include <QStringBuilder>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace ModbusScannerControllerInterno {

// Spaces around the number are accepted; empty text, other characters or a value that does not fit
// in an int give nothing.
std::optional<int> entero(const QString& texto)
{
    bool ok = false;
    const int valor = texto.trimmed().toInt(&ok, 10);
    return ok ? std::optional<int>(valor) : std::nullopt;
}

} // namespace ModbusScannerControllerInterno

// Only the start is compared with 1 and only the end with 247; requiring the end not to be below
// the start keeps both inside 1-247. "5", "5", "50" is a valid range of one address, while "10",
// "5", "50" gives nothing.
std::optional<RangoEscaneo> Modbus::leerRangoEscaneo(const QString& desde, const QString& hasta,
                                                     const QString& timeout)
{
    using ModbusScannerControllerInterno::entero;
    const auto d = entero(desde);
    const auto h = entero(hasta);
    const auto t = entero(timeout);
    if (!d || !h || !t || *d < 1 || *h > 247 || *h < *d || *t < 50)
        return std::nullopt;
    return RangoEscaneo{*d, *h, *t};
}

ModbusScannerController::ModbusScannerController(QObject* padre) : Notificador(padre)
{
    TrabajoBus::Descripcion escaneo;
    escaneo.nombre = u"escaneo"_s;
    // Any message not recognised here counts as the end of the job, so a new kind of progress
    // message has to be added to this classifier or it will finish the scan.
    escaneo.clasificar = [](const QVariant& m) {
        if (esMensaje<EscaneoProbando>(m) || esMensaje<EscaneoResultado>(m))
            return TrabajoBus::Clase::progreso;
        if (esMensaje<EscaneoConexionFallida>(m))
            return TrabajoBus::Clase::conexionFallida;
        return TrabajoBus::Clase::final;
    };
    // The address is read when the text is requested, not when the job is described, so it names
    // the last one announced: stuck at 17, the text suggests restarting from 18.
    escaneo.textoVigilante = [this] {
        const QString n = QString::number(_direccionActual);
        return QString(u"El puerto dejó de responder en la dirección "_s % n %
                       u". Escaneo detenido para no bloquear la aplicación — revisa el cableado/driver, o "
                       u"reinicia el escaneo desde la dirección "_s %
                       QString::number(_direccionActual + 1) % u"."_s);
    };
    _escaneo = new TrabajoBus(std::move(escaneo), this);
    connect(_escaneo, &TrabajoBus::progreso, this, &ModbusScannerController::progresoEscaneo);
    connect(_escaneo, &TrabajoBus::terminado, this, &ModbusScannerController::finEscaneo);

    TrabajoBus::Descripcion autodeteccion;
    autodeteccion.nombre = u"autodeteccion"_s;
    // Autodetection has no separate class for a failed connection: whatever is not progress ends
    // it and is sorted out in finAutodeteccion().
    autodeteccion.clasificar = [](const QVariant& m) {
        return esMensaje<AutodeteccionProbando>(m) ? TrabajoBus::Clase::progreso : TrabajoBus::Clase::final;
    };
    autodeteccion.textoVigilante = [this] {
        return QString(u"El puerto dejó de responder durante la autodetección (dirección "_s %
                       QString::number(_direccionAuto) %
                       u"). Se ha detenido para no bloquear la aplicación."_s);
    };
    _autodeteccion = new TrabajoBus(std::move(autodeteccion), this);
    connect(_autodeteccion, &TrabajoBus::progreso, this, &ModbusScannerController::progresoAutodeteccion);
    connect(_autodeteccion, &TrabajoBus::terminado, this, &ModbusScannerController::finAutodeteccion);

    actualizarPuertos();
}

ModbusScannerController::~ModbusScannerController()
{
    // If dispose() was already called explicitly, this second call returns at once.
    dispose();
}

void ModbusScannerController::error(const QString& texto) const
{
    // Without a callback the message is dropped, which is also what happens after dispose()
    // empties both callbacks.
    if (_mostrarError)
        _mostrarError(texto);
}

void ModbusScannerController::info(const QString& texto) const
{
    if (_mostrarInfo)
        _mostrarInfo(texto);
}

void ModbusScannerController::actualizarPuertos()
{
    _puertos = puertosSerie();
    // A selected port that is no longer present is dropped and the first of the list takes its
    // place; one that is still present is kept. With COM3 selected and only COM1 and COM4 found,
    // COM1 becomes the selection. With an empty list nothing stays selected.
    if (_puertoSeleccionado && !_puertos.contains(*_puertoSeleccionado))
        _puertoSeleccionado.reset();
    if (!_puertoSeleccionado && !_puertos.isEmpty())
        _puertoSeleccionado = _puertos.first();
    notificar();
}

QString ModbusScannerController::descripcionPuerto(const QString& puerto) const
{
    QString descripcion;
    // The description is only decoration, so a failure while looking it up counts as having none
    // and the bare port name is returned.
    try {
        descripcion = descripcionPuertoSerie(puerto);
    } catch (...) {
        descripcion.clear();
    }
    if (descripcion.isEmpty())
        return puerto;
    return puerto % u" — "_s % descripcion;
}

void ModbusScannerController::seleccionarPuerto(std::optional<QString> puerto)
{
    _puertoSeleccionado = std::move(puerto);
    notificar();
}

void ModbusScannerController::seleccionarBaudRate(std::optional<int> baudRate)
{
    // Unlike the port, the speed cannot be left unselected, so an empty choice keeps the current
    // one.
    if (!baudRate)
        return;
    _baudRate = *baudRate;
    notificar();
}

void ModbusScannerController::seleccionarParidad(std::optional<Paridad> paridad)
{
    if (!paridad)
        return;
    _paridad = *paridad;
    notificar();
}

// Shows the reason itself when something is wrong, so callers just return. A range coming back
// also guarantees that a port is selected, and both start methods rely on that to dereference it.
std::optional<RangoEscaneo> ModbusScannerController::validar()
{
    if (!_puertoSeleccionado) {
        error(u"Selecciona un puerto COM"_s);
        return std::nullopt;
    }
    auto rango = Modbus::leerRangoEscaneo(_desdeCtrl, _hastaCtrl, _timeoutCtrl);
    if (!rango)
        error(u"Revisa el rango de direcciones (1-247) y el timeout (mínimo 50 ms)"_s);
    return rango;
}

void ModbusScannerController::iniciarEscaneo()
{
    // Checked before validar(), so a start that is refused here shows no message.
    if (ocupado() || _desechado)
        return;
    const auto rango = validar();
    if (!rango)
        return;
    // The results and counters of the previous scan are cleared before the worker starts, so that
    // its first messages land on fresh state.
    _escaneando = true;
    _cancelarSolicitado = false;
    _errorConexion.reset();
    _dispositivos.clear();
    _direccionActual = rango->desde;
    _direccionesProbadas = 0;
    // Both ends are probed, hence the + 1: 1 to 247 gives 247 addresses and 5 to 5 gives one.
    _totalDirecciones = rango->hasta - rango->desde + 1;
    _timeoutEscaneo = rango->timeoutMs;
    // Copied because the selection can change while the scan runs; the message about a port that
    // could not be opened must name the one that was used.
    _puertoEscaneo = *_puertoSeleccionado;
    notificar();
    Modbus::_logDiag(u"controller: spawn escaneo worker=escaneo puerto="_s % _puertoEscaneo % u" baud="_s %
                     QString::number(_baudRate) % u" paridad="_s % Modbus::_nombreParidad(_paridad) %
                     u" timeout="_s % QString::number(rango->timeoutMs));
    // The first field, the reply channel, stays empty here and is filled in by the lambda below
    // once the job supplies its emitter.
    PeticionEscaneo peticion{{},           _puertoEscaneo, _baudRate, _paridad, rango->timeoutMs,
                             rango->desde, rango->hasta};
    // The lambda captures a local by reference, so it may only be called while iniciar() is
    // running. It fills in a copy and leaves the original request untouched.
    _escaneo->iniciar<PeticionEscaneo>(rango->timeoutMs, &Modbus::_ejecutarEscaneoModbus,
                                       [&peticion](EmisorRespuesta emisor) {
                                           PeticionEscaneo p = peticion;
                                           p.puertoRespuesta = std::move(emisor);
                                           return p;
                                       });
}

void ModbusScannerController::progresoEscaneo(const QVariant& mensaje)
{
    if (esMensaje<EscaneoProbando>(mensaje)) {
        _direccionActual = mensaje.value<EscaneoProbando>().direccion;
        notificar();
        return;
    }
    if (esMensaje<EscaneoResultado>(mensaje)) {
        const auto r = mensaje.value<EscaneoResultado>();
        // Every result counts as a probed address, including those nobody answered; only the
        // others are added as devices.
        ++_direccionesProbadas;
        if (!Modbus::nadieContesto(r.codigo))
            _dispositivos.push_back(
                ModbusDispositivo{r.direccion, r.codigo, r.tiempo, r.funciones, r.identificacion});
        notificar();
    }
}

void ModbusScannerController::finEscaneo(const QString& textoError, const QVariant& mensajeFinal)
{
    Modbus::_logDiag(u"controller: recibido mensaje final escaneo (worker=escaneo) error="_s % textoError);
    if (esMensaje<EscaneoConexionFallida>(mensajeFinal)) {
        Modbus::_logDiag(u"controller: recibido _EscaneoConexionFallida (worker=escaneo)"_s);
        // For a failed connection the text received is only logged; the message shown is built
        // here with the port of this scan.
        _finalizarEscaneo(u"No se pudo abrir el puerto "_s % _puertoEscaneo);
        return;
    }
    // An empty text means that the scan ended without error, and it is turned into no value
    // because _finalizarEscaneo() decides by presence, not by content.
    _finalizarEscaneo(textoError.isEmpty() ? std::nullopt : std::optional<QString>(textoError));
}

void ModbusScannerController::_finalizarEscaneo(std::optional<QString> errorConexion)
{
    Modbus::_logDiag(u"controller: _finalizarEscaneo() worker=escaneo dispositivos="_s %
                     QString::number(_dispositivos.size()));
    // El trabajo ya soltó su trabajador y sus temporizadores; aquí solo queda, si hiciera falta, acabarlo.
    if (_escaneo)
        _escaneo->finalizar();
    // Makes the rest run once per scan: a second call finds the flag already cleared and neither
    // notifies nor shows the summary again.
    if (!_escaneando)
        return;
    _escaneando = false;
    if (errorConexion)
        _errorConexion = errorConexion;
    // Notified before the summary is shown, so listeners already see the scan as finished. With an
    // error there is no summary, but the devices found so far stay in the list.
    notificar();
    if (errorConexion)
        return;
    info((_cancelarSolicitado ? u"Escaneo detenido — "_s : u"Escaneo completado — "_s) %
         QString::number(_dispositivos.size()) % u" dispositivo(s) encontrado(s)"_s);
}

void ModbusScannerController::detenerEscaneo()
{
    Modbus::_logDiag(u"controller: detenerEscaneo() llamado worker=escaneo escaneando="_s %
                     (_escaneando ? u"true"_s : u"false"_s));
    if (!_escaneando)
        return;
    // Set before asking the job to stop, so that the end of the scan finds it and says stopped
    // instead of completed. _escaneando stays true until _finalizarEscaneo() runs.
    _cancelarSolicitado = true;
    notificar();
    _escaneo->detener();
}

void ModbusScannerController::iniciarAutodeteccion()
{
    if (ocupado() || _desechado)
        return;
    const auto rango = validar();
    if (!rango)
        return;
    _autodetectando = true;
    _cancelarAutoSolicitado = false;
    // Both stay at zero until the first progress message brings the combination number and the
    // total.
    _comboActual = 0;
    _totalCombos = 0;
    _baudProbando.reset();
    _paridadProbando.reset();
    _direccionAuto = rango->desde;
    _timeoutAuto = rango->timeoutMs;
    notificar();
    Modbus::_logDiag(u"controller: spawn autodeteccion worker=autodeteccion puerto="_s %
                     *_puertoSeleccionado % u" timeout="_s % QString::number(rango->timeoutMs));
    // Carries no speed or parity, since those are what the worker has to find; the address range
    // and timeout are the same ones a scan would use.
    PeticionAutodeteccion peticion{{}, *_puertoSeleccionado, rango->timeoutMs, rango->desde, rango->hasta};
    _autodeteccion->iniciar<PeticionAutodeteccion>(rango->timeoutMs, &Modbus::_ejecutarAutodeteccion,
                                                   [&peticion](EmisorRespuesta emisor) {
                                                       PeticionAutodeteccion p = peticion;
                                                       p.puertoRespuesta = std::move(emisor);
                                                       return p;
                                                   });
}

void ModbusScannerController::progresoAutodeteccion(const QVariant& mensaje)
{
    // The type is not checked because the classifier given in the constructor lets only
    // AutodeteccionProbando through as progress.
    const auto p = mensaje.value<AutodeteccionProbando>();
    _comboActual = p.combo;
    _totalCombos = p.total;
    _baudProbando = p.baudRate;
    _paridadProbando = p.paridad;
    _direccionAuto = p.direccion;
    notificar();
}

void ModbusScannerController::finAutodeteccion(const QString& textoError, const QVariant& mensajeFinal)
{
    Modbus::_logDiag(u"controller: recibido mensaje final autodeteccion (worker=autodeteccion) error="_s %
                     textoError);
    if (esMensaje<AutodeteccionEncontrado>(mensajeFinal)) {
        const auto encontrado = mensajeFinal.value<AutodeteccionEncontrado>();
        // The job is finished first because iniciarEscaneo(), further down, does nothing while
        // ocupado() holds. The speed and parity must also be stored before that call, which copies
        // them into its request. The port and range are validated again there, with whatever the
        // fields hold at that moment.
        _finalizarAutodeteccion();
        _baudRate = encontrado.baudRate;
        _paridad = encontrado.paridad;
        notificar();
        info(u"Detectado a "_s % QString::number(encontrado.baudRate) % u" bps, paridad "_s %
             Modbus::_nombreParidad(encontrado.paridad) % u" — relanzando escaneo…"_s);
        iniciarEscaneo();
        return;
    }
    if (esMensaje<AutodeteccionSinResultado>(mensajeFinal)) {
        // A search that the user stopped also ends without a result, and in that case no error is
        // shown.
        const bool pedidaPorElUsuario = _cancelarAutoSolicitado;
        _finalizarAutodeteccion();
        if (!pedidaPorElUsuario)
            error(u"No se detectó ningún dispositivo en las combinaciones habituales de baudrate/paridad. "
                  u"Revisa cableado y dirección."_s);
        return;
    }
    _finalizarAutodeteccion();
    // El vigilante: el texto se muestra y no se guarda.
    if (!textoError.isEmpty())
        error(textoError);
}

void ModbusScannerController::_finalizarAutodeteccion()
{
    Modbus::_logDiag(u"controller: _finalizarAutodeteccion() worker=autodeteccion combo="_s %
                     QString::number(_comboActual));
    if (_autodeteccion)
        _autodeteccion->finalizar();
    // Same guard as in the scan: a repeated call does not notify again.
    if (!_autodetectando)
        return;
    _autodetectando = false;
    notificar();
}

void ModbusScannerController::detenerAutodeteccion()
{
    Modbus::_logDiag(u"controller: detenerAutodeteccion() llamado worker=autodeteccion autodetectando="_s %
                     (_autodetectando ? u"true"_s : u"false"_s));
    if (!_autodetectando)
        return;
    // Recorded before the stop request, because finAutodeteccion() uses it to tell a cancelled
    // search from one that found nothing.
    _cancelarAutoSolicitado = true;
    notificar();
    _autodeteccion->detener();
}

// --- Registro de las ventanas flotantes ---

namespace ModbusScannerControllerInterno {

// Lleva al final (arriba) el elemento que cumple `es`; devuelve si cambió el orden.
template <typename T, typename F> bool alFinal(std::vector<T>& lista, F es)
{
    // The rotation keeps the relative order of the rest: raising A in [A, B, C] gives [B, C, A].
    // An element that is missing or already last changes nothing and returns false, which lets
    // callers skip the notification.
    auto it = std::find_if(lista.begin(), lista.end(), es);
    if (it == lista.end() || std::next(it) == lista.end())
        return false;
    std::rotate(it, std::next(it), lista.end());
    return true;
}

const QString mensajeTimeoutVentanas = QStringLiteral("Revisa el timeout (mínimo 50 ms)");

} // namespace ModbusScannerControllerInterno

// Identity of a library window in the list and in the set of closing ones: the same library on two
// slaves gives two windows. The offset, speed and parity are not part of it, so asking again with
// other values raises the open window without changing it.
QString ModbusScannerController::claveVentanaLibreria(const ParametrosVentanaMapeado& parametros)
{
    return (parametros.libreria ? parametros.libreria->clave : QString()) % u"_"_s %
           QString::number(parametros.esclavo);
}

QPointF ModbusScannerController::posicionCascada(int abiertas)
{
    // Each window is shifted 26 from the previous one and the cascade starts over every ten: 0
    // open gives 20, 9 gives 254 and 10 gives 20 again.
    const double d = 20 + 26 * (abiertas % 10);
    return {d, d};
}

// Windows need only the timeout, so an invalid address range does not prevent opening them. 50 is
// accepted, 49 is not.
std::optional<int> ModbusScannerController::timeoutVentanas() const
{
    const auto t = ModbusScannerControllerInterno::entero(_timeoutCtrl);
    if (!t || *t < 50)
        return std::nullopt;
    return t;
}

bool ModbusScannerController::esGraficaDelRegistro(const GraficaMapeadoController* grafica) const
{
    // The map is keyed by slave, so finding a controller by its pointer means going through the
    // values.
    return std::any_of(_controladoresGrafica.begin(), _controladoresGrafica.end(),
                       [grafica](const auto& par) { return par.second == grafica; });
}

GraficaMapeadoController* ModbusScannerController::controladorGraficaDe(int esclavo) const
{
    const auto it = _controladoresGrafica.find(esclavo);
    return it == _controladoresGrafica.end() ? nullptr : it->second;
}

void ModbusScannerController::abrirMapeado(int esclavo)
{
    using namespace ModbusScannerControllerInterno;
    if (_desechado || !_puertoSeleccionado)
        return;
    const auto timeout = timeoutVentanas();
    if (!timeout) {
        error(mensajeTimeoutVentanas);
        return;
    }
    const auto esDelEsclavo = [esclavo](const ParametrosVentanaMapeado& p) { return p.esclavo == esclavo; };
    if (std::any_of(_ventanasMapeado.begin(), _ventanasMapeado.end(), esDelEsclavo)) {
        // Asking again for a window that is closing cancels the close: its entry is still in the
        // list and only the mark has to go.
        const bool cambia = _cerrandoMapeado.erase(esclavo) > 0;
        // alFinal() has to stay on the left of the ||: with the operands swapped, a cancelled
        // close would skip the call and the window would not be raised.
        if (alFinal(_ventanasMapeado, esDelEsclavo) || cambia)
            notificar();
        return;
    }
    ParametrosVentanaMapeado p;
    p.esclavo = esclavo;
    // The window gets its own copy of the serial settings, so later changes in the selectors do
    // not reach it.
    p.puerto = *_puertoSeleccionado;
    p.baudRate = _baudRate;
    p.paridad = _paridad;
    p.timeoutMs = *timeout;
    p.posicion = posicionCascada(int(_ventanasMapeado.size()));
    _ventanasMapeado.push_back(std::move(p));
    notificar();
}

void ModbusScannerController::cerrarMapeado(int esclavo)
{
    // Only marks the window; the entry stays in the list until eliminarMapeadoCerrado() removes
    // it. Closing twice notifies once.
    if (_cerrandoMapeado.insert(esclavo).second)
        notificar();
}

void ModbusScannerController::eliminarMapeadoCerrado(int esclavo)
{
    std::erase_if(_ventanasMapeado,
                  [esclavo](const ParametrosVentanaMapeado& p) { return p.esclavo == esclavo; });
    // The mark goes together with the entry; if it stayed, the next window for this slave would be
    // born already closing.
    _cerrandoMapeado.erase(esclavo);
    notificar();
}

void ModbusScannerController::traerAlFrenteMapeado(int esclavo)
{
    if (ModbusScannerControllerInterno::alFinal(
            _ventanasMapeado, [esclavo](const ParametrosVentanaMapeado& p) { return p.esclavo == esclavo; }))
        notificar();
}

void ModbusScannerController::abrirLibreria(const ModbusLibrary& libreria, int esclavo, int desplazamiento,
                                            int baudRate, Paridad paridad)
{
    using namespace ModbusScannerControllerInterno;
    if (_desechado)
        return;
    // Filled in just enough to compute the key with the same function used for the open windows;
    // the rest is completed once it is known that a new window is needed.
    ParametrosVentanaMapeado p;
    p.esclavo = esclavo;
    p.libreria = libreria;
    const QString clave = claveVentanaLibreria(p);
    const auto esLaClave = [&clave](const ParametrosVentanaMapeado& v) {
        return claveVentanaLibreria(v) == clave;
    };
    // Looked up before the port and timeout are checked, so a window already open can be raised
    // even if those are no longer valid. abrirMapeado() checks them first.
    if (std::any_of(_ventanasLibreria.begin(), _ventanasLibreria.end(), esLaClave)) {
        const bool cambia = _cerrandoLibreria.erase(clave) > 0;
        if (alFinal(_ventanasLibreria, esLaClave) || cambia)
            notificar();
        return;
    }
    const auto timeout = timeoutVentanas();
    if (!_puertoSeleccionado || !timeout) {
        error(u"Selecciona un puerto y un timeout válido antes de aplicar una librería"_s);
        return;
    }
    // Con el desplazamiento, un punto puede caer fuera del bus (antes de 0 o después de 65535): la ventana no
    // lo lee y el mensaje lo cuenta.
    Modbus::PuntosEnBus enBus = Modbus::puntosEnBus(libreria, desplazamiento);
    // Replaces the points only in the copy held by the window; the library passed in is not
    // modified. The window opens even if some points were left out.
    p.libreria->puntos = std::move(enBus.puntos);
    if (enBus.fuera == 1)
        error(u"1 punto de %1 queda fuera del bus (0-65535) con el desplazamiento %2 y no se lee"_s
                  .arg(libreria.nombreArchivo)
                  .arg(desplazamiento));
    else if (enBus.fuera > 1)
        error(u"%1 puntos de %2 quedan fuera del bus (0-65535) con el desplazamiento %3 y no se leen"_s
                  .arg(enBus.fuera)
                  .arg(libreria.nombreArchivo)
                  .arg(desplazamiento));
    p.puerto = *_puertoSeleccionado;
    // Speed and parity come from the caller, while the port and timeout come from the current
    // selection.
    p.baudRate = baudRate;
    p.paridad = paridad;
    p.timeoutMs = *timeout;
    p.posicion = posicionCascada(int(_ventanasLibreria.size()));
    p.desplazamiento = desplazamiento;
    _ventanasLibreria.push_back(std::move(p));
    notificar();
}

void ModbusScannerController::cerrarLibreria(const QString& clave)
{
    // First step of the close, as in cerrarMapeado(), but identified by the text key instead of
    // the slave.
    if (_cerrandoLibreria.insert(clave).second)
        notificar();
}

void ModbusScannerController::eliminarLibreriaCerrada(const QString& clave)
{
    std::erase_if(_ventanasLibreria,
                  [&clave](const ParametrosVentanaMapeado& p) { return claveVentanaLibreria(p) == clave; });
    _cerrandoLibreria.erase(clave);
    notificar();
}

void ModbusScannerController::traerAlFrenteLibreria(const QString& clave)
{
    if (ModbusScannerControllerInterno::alFinal(
            _ventanasLibreria,
            [&clave](const ParametrosVentanaMapeado& p) { return claveVentanaLibreria(p) == clave; }))
        notificar();
}

// There is at most one chart per slave. Returns true if the series was handed to one, existing or
// new, and false if none could be created.
bool ModbusScannerController::agregarSerieGrafica(int esclavo, int tipo, int direccion, int mascara,
                                                  std::optional<QString> etiqueta, QPointF esquina)
{
    if (_desechado)
        return false;
    // An existing chart goes on with the settings it was created with, so neither the port nor the
    // timeout is checked on this path.
    if (GraficaMapeadoController* grafica = controladorGraficaDe(esclavo)) {
        // También la de una ventana que se cierra o se ancla; la ventana no sube.
        grafica->agregarSerie(tipo, direccion, mascara, std::move(etiqueta));
        return true;
    }
    if (!_puertoSeleccionado)
        return false;
    const auto timeout = timeoutVentanas();
    if (!timeout) {
        error(ModbusScannerControllerInterno::mensajeTimeoutVentanas);
        return false;
    }
    auto* grafica =
        new GraficaMapeadoController(*_puertoSeleccionado, _baudRate, _paridad, *timeout, esclavo, this);
    // The first series is added before the chart is registered and notified, so listeners do not
    // come across an empty one.
    grafica->agregarSerie(tipo, direccion, mascara, std::move(etiqueta));
    _controladoresGrafica[esclavo] = grafica;
    _ventanasGrafica.push_back({esclavo, esquina.toPoint(), false});
    notificar();
    return true;
}

void ModbusScannerController::cerrarGrafica(int esclavo)
{
    if (_cerrandoGrafica.insert(esclavo).second)
        notificar();
}

void ModbusScannerController::traerAlFrenteGrafica(int esclavo)
{
    if (ModbusScannerControllerInterno::alFinal(
            _ventanasGrafica, [esclavo](const ParametrosVentanaGrafica& p) { return p.esclavo == esclavo; }))
        notificar();
}

void ModbusScannerController::anclarGrafica(int esclavo)
{
    // A close already under way is not turned into an anchoring.
    if (_cerrandoGrafica.count(esclavo) > 0)
        return;
    // Anchoring is a close with a second mark: the window goes away as usual, and
    // eliminarGraficaCerrada() sees the mark and hands the controller over instead of destroying
    // it.
    _anclandoGrafica.insert(esclavo);
    _cerrandoGrafica.insert(esclavo);
    notificar();
}

GraficaMapeadoController* ModbusScannerController::eliminarGraficaCerrada(int esclavo)
{
    std::erase_if(_ventanasGrafica,
                  [esclavo](const ParametrosVentanaGrafica& p) { return p.esclavo == esclavo; });
    _cerrandoGrafica.erase(esclavo);
    const bool anclando = _anclandoGrafica.erase(esclavo) > 0;
    GraficaMapeadoController* grafica = nullptr;
    if (auto it = _controladoresGrafica.find(esclavo); it != _controladoresGrafica.end()) {
        grafica = it->second;
        // Taken out of the map before notifying, so listeners no longer find it and a new chart
        // for the slave can be registered.
        _controladoresGrafica.erase(it);
    }
    notificar();
    if (!grafica)
        return nullptr;
    if (anclando) {
        // Without a parent, ownership passes to the caller, and the chart outlives this
        // controller. A null result means there is nothing to take over.
        grafica->setParent(nullptr);
        return grafica;
    }
    // It stops now, but the deletion waits for the event loop, so calls still in progress on the
    // object can return.
    grafica->dispose();
    grafica->deleteLater();
    return nullptr;
}

bool ModbusScannerController::readoptarGrafica(int esclavo, GraficaMapeadoController* grafica)
{
    // On refusal nothing has been touched and the chart still belongs to whoever passed it. A
    // slave that already has a chart is refused because the map holds one per slave.
    if (_desechado || !grafica || _controladoresGrafica.count(esclavo) > 0)
        return false;
    // Reverses the handover made by eliminarGraficaCerrada(): this controller owns the chart again
    // and will destroy it with itself.
    grafica->setParent(this);
    _controladoresGrafica[esclavo] = grafica;
    _ventanasGrafica.push_back({esclavo, posicionCascada(int(_ventanasGrafica.size())).toPoint(), true});
    notificar();
    return true;
}

void ModbusScannerController::dispose()
{
    if (_desechado)
        return;
    // Set before anything else, so that a call arriving during the shutdown returns at once and
    // nothing new is started.
    _desechado = true;
    Modbus::_logDiag(u"controller: dispose() worker=escaneo escaneando="_s %
                     (_escaneando ? u"true"_s : u"false"_s) % u" autodetectando="_s %
                     (_autodetectando ? u"true"_s : u"false"_s));
    // Emptied before the jobs are discarded, so an end that still arrives shows no message.
    _mostrarError = {};
    _mostrarInfo = {};
    // Primero las gráficas de las ventanas flotantes (sus sondeos), luego los trabajos propios.
    for (auto& [esclavo, grafica] : _controladoresGrafica)
        grafica->dispose();
    // Los vigilantes y las gracias se cancelan en cada trabajo; al que ya tiene canal de órdenes se le pide
    // "cancelar" y se le suelta pasada su gracia.
    if (_escaneo)
        _escaneo->desechar();
    if (_autodeteccion)
        _autodeteccion->desechar();
    // Last step: removes every receiver of the change signal, so later notifications from this
    // object reach nobody.
    disconnect(this, &Notificador::cambiado, nullptr, nullptr);
}
