#include "ModbusScannerController.h"

#include "Main/Navegacion/Pestanas/ModbusScanner/Bus/AutodeteccionModbus.h"
#include "Main/Navegacion/Pestanas/ModbusScanner/Bus/DiagnosticoModbus.h"
#include "Main/Navegacion/Pestanas/ModbusScanner/Bus/EscaneoModbus.h"
#include "Main/Navegacion/Pestanas/ModbusScanner/Bus/TrabajoBus.h"

using namespace Qt::StringLiterals;

namespace ModbusScannerControllerInterno {

std::optional<int> entero(const QString& texto)
{
    bool ok = false;
    const int valor = texto.trimmed().toInt(&ok, 10);
    return ok ? std::optional<int>(valor) : std::nullopt;
}

} // namespace ModbusScannerControllerInterno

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
    escaneo.clasificar = [](const QVariant& m) {
        if (esMensaje<EscaneoProbando>(m) || esMensaje<EscaneoResultado>(m))
            return TrabajoBus::Clase::progreso;
        if (esMensaje<EscaneoConexionFallida>(m))
            return TrabajoBus::Clase::conexionFallida;
        return TrabajoBus::Clase::final;
    };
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
    dispose();
}

void ModbusScannerController::error(const QString& texto) const
{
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
    if (_puertoSeleccionado && !_puertos.contains(*_puertoSeleccionado))
        _puertoSeleccionado.reset();
    if (!_puertoSeleccionado && !_puertos.isEmpty())
        _puertoSeleccionado = _puertos.first();
    notificar();
}

QString ModbusScannerController::descripcionPuerto(const QString& puerto) const
{
    QString descripcion;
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
    if (ocupado() || _desechado)
        return;
    const auto rango = validar();
    if (!rango)
        return;
    _escaneando = true;
    _cancelarSolicitado = false;
    _errorConexion.reset();
    _dispositivos.clear();
    _direccionActual = rango->desde;
    _direccionesProbadas = 0;
    _totalDirecciones = rango->hasta - rango->desde + 1;
    _timeoutEscaneo = rango->timeoutMs;
    _puertoEscaneo = *_puertoSeleccionado;
    notificar();
    Modbus::_logDiag(u"controller: spawn escaneo worker=escaneo puerto="_s % _puertoEscaneo % u" baud="_s %
                     QString::number(_baudRate) % u" paridad="_s % Modbus::_nombreParidad(_paridad) %
                     u" timeout="_s % QString::number(rango->timeoutMs));
    PeticionEscaneo peticion{{},           _puertoEscaneo, _baudRate, _paridad, rango->timeoutMs,
                             rango->desde, rango->hasta};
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
        _finalizarEscaneo(u"No se pudo abrir el puerto "_s % _puertoEscaneo);
        return;
    }
    _finalizarEscaneo(textoError.isEmpty() ? std::nullopt : std::optional<QString>(textoError));
}

void ModbusScannerController::_finalizarEscaneo(std::optional<QString> errorConexion)
{
    Modbus::_logDiag(u"controller: _finalizarEscaneo() worker=escaneo dispositivos="_s %
                     QString::number(_dispositivos.size()));
    // El trabajo ya soltó su trabajador y sus temporizadores; aquí solo queda, si hiciera falta, acabarlo.
    if (_escaneo)
        _escaneo->finalizar();
    if (!_escaneando)
        return;
    _escaneando = false;
    if (errorConexion)
        _errorConexion = errorConexion;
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
    _comboActual = 0;
    _totalCombos = 0;
    _baudProbando.reset();
    _paridadProbando.reset();
    _direccionAuto = rango->desde;
    _timeoutAuto = rango->timeoutMs;
    notificar();
    Modbus::_logDiag(u"controller: spawn autodeteccion worker=autodeteccion puerto="_s %
                     *_puertoSeleccionado % u" timeout="_s % QString::number(rango->timeoutMs));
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
    _cancelarAutoSolicitado = true;
    notificar();
    _autodeteccion->detener();
}

bool ModbusScannerController::tieneVentanaGrafica(int idGrafica) const
{
    for (const auto& [id, grafica] : _ventanasGrafica) {
        if (id == idGrafica)
            return true;
    }
    return false;
}

void ModbusScannerController::abrirVentanaGrafica(int idGrafica, GraficaMapeadoController* grafica)
{
    if (!grafica || tieneVentanaGrafica(idGrafica))
        return;
    grafica->setParent(this);
    _ventanasGrafica.emplace_back(idGrafica, grafica);
    notificar();
}

GraficaMapeadoController* ModbusScannerController::soltarVentanaGrafica(int idGrafica)
{
    for (auto it = _ventanasGrafica.begin(); it != _ventanasGrafica.end(); ++it) {
        if (it->first == idGrafica) {
            GraficaMapeadoController* grafica = it->second;
            _ventanasGrafica.erase(it);
            grafica->setParent(nullptr);
            notificar();
            return grafica;
        }
    }
    return nullptr;
}

void ModbusScannerController::dispose()
{
    if (_desechado)
        return;
    _desechado = true;
    Modbus::_logDiag(u"controller: dispose() worker=escaneo escaneando="_s %
                     (_escaneando ? u"true"_s : u"false"_s) % u" autodetectando="_s %
                     (_autodetectando ? u"true"_s : u"false"_s));
    _mostrarError = {};
    _mostrarInfo = {};
    for (auto& [id, grafica] : _ventanasGrafica)
        grafica->dispose();
    // Los vigilantes y las gracias se cancelan en cada trabajo; al que ya tiene canal de órdenes se le pide
    // "cancelar" y se le suelta pasada su gracia.
    if (_escaneo)
        _escaneo->desechar();
    if (_autodeteccion)
        _autodeteccion->desechar();
    disconnect(this, &Notificador::cambiado, nullptr, nullptr);
}
