/*
 * Keeps the live chart series of one Modbus slave and reads by itself the addresses whose values
 * do not arrive from elsewhere. Samples enter through registrarMuestra, called from outside or by
 * procesarValor for values of the own worker, and views take them out through seriesParaGrafica. A
 * change in _direccionesSondeadas is followed by reiniciarPolling, which starts a worker or asks
 * the running one to stop, so that alTerminar launches the next one with the new list. An address
 * added by hand becomes a series only when its first value arrives. Calling dispose() ends this
 * cycle for good.
 */
#include "GraficaMapeadoController.h"

#include "Bus/LecturaEnVivo.h"
#include "Bus/RegistroPuertosBus.h"
#include "Bus/TrabajoBus.h"
#include "TokensGraficaModbus.h"

#include "Plataforma/Toolkit/Reloj.h"
#include "Plataforma/Toolkit/Temporizador.h"

#include <algorithm>
#include <bit>

using namespace Qt::StringLiterals;
using namespace std::chrono;

namespace {

// Lo que lleva sin muestras una serie para que, anclada la gráfica, la lea ella misma.
constexpr qint64 silencioPromocionMs = 3000;

} // namespace

GraficaMapeadoController::GraficaMapeadoController(QString puerto, int baudRate, Paridad paridad,
                                                   int timeoutMs, int esclavo, QObject* padre)
    : QObject(padre), _puerto(std::move(puerto)), _baudRate(baudRate), _paridad(paridad), _esclavo(esclavo),
      _timeoutMs(timeoutMs)
{}

GraficaMapeadoController::~GraficaMapeadoController()
{
    dispose();
}

QColor GraficaMapeadoController::colorDePosicion(int posicion)
{
    // The six colours repeat, so position 7 gets the colour of position 1. The position must not
    // be negative.
    return QColor::fromRgba(TokensGraficaModbus::paleta[posicion % 6]);
}

bool GraficaMapeadoController::esSerie(const ClaveSerieGrafica& clave) const
{
    return std::find(_series.begin(), _series.end(), clave) != _series.end();
}

bool GraficaMapeadoController::parConSerie(const DireccionModbus& par) const
{
    // A register can have several series with different masks, and a single one is enough for the
    // pair to count as charted.
    return std::any_of(_series.begin(), _series.end(), [&](const ClaveSerieGrafica& c) {
        return c.tipo == par.first && c.direccion == par.second;
    });
}

void GraficaMapeadoController::agregarSerie(int tipo, int direccion, int mascara,
                                            std::optional<QString> etiqueta)
{
    const ClaveSerieGrafica clave{tipo, direccion, mascara};
    // A repeated key changes nothing, not even the label of the existing series.
    if (_descartado || esSerie(clave))
        return;
    _series.push_back(clave);
    _muestras[clave] = std::make_shared<MuestrasGraficaVivo>();
    _etiquetas[clave] = std::move(etiqueta);
    // The first series or sample fixes the time origin, which then stays even if every series is
    // removed, so all series share one time axis.
    if (!_inicio)
        _inicio = Reloj::actual().ahora();
    notificar();
}

void GraficaMapeadoController::registrarMuestra(int tipo, int direccion, int mascara, double valor)
{
    const ClaveSerieGrafica clave{tipo, direccion, mascara};
    // A sample whose key is not charted is dropped, for instance one that arrives after
    // quitarSerie.
    if (!esSerie(clave))
        return;
    const QDateTime ahora = Reloj::actual().ahora();
    if (!_inicio)
        _inicio = ahora;
    auto& cola = _muestras[clave];
    if (!cola)
        cola = std::make_shared<MuestrasGraficaVivo>();
    // With the origin at 10:00:00.000, a sample taken at 10:00:02.500 gets t = 2.5.
    cola->push_back(MuestraGraficaVivo{double(_inicio->msecsTo(ahora)) / 1000.0, valor, ahora.toLocalTime()});
    // Sample 151 pushes out the oldest. The deque is shared with the lists already handed out by
    // seriesParaGrafica, so their holders see the change too.
    if (cola->size() > std::size_t(muestrasMaximas))
        cola->pop_front();
    _ultimaMuestra[clave] = ahora;
    notificar();
}

std::vector<SerieGraficaVivo> GraficaMapeadoController::seriesParaGrafica() const
{
    // One shared empty deque covers a series without samples, so the pointer given to the views is
    // never null.
    static const auto vacia = std::make_shared<const MuestrasGraficaVivo>();
    std::vector<SerieGraficaVivo> lista;
    lista.reserve(_series.size());
    for (std::size_t i = 0; i < _series.size(); ++i) {
        const ClaveSerieGrafica& clave = _series[i];
        const auto m = _muestras.find(clave);
        const auto e = _etiquetas.find(clave);
        // The colour comes from the position in _series, so removing a series moves the later ones
        // to the colour of their new position.
        lista.push_back(SerieGraficaVivo{
            clave, colorDePosicion(int(i)), e == _etiquetas.end() ? std::nullopt : e->second,
            m == _muestras.end() || !m->second ? vacia
                                               : std::shared_ptr<const MuestrasGraficaVivo>(m->second)});
    }
    return lista;
}

std::optional<QColor> GraficaMapeadoController::colorDe(const ClaveSerieGrafica& clave) const
{
    const auto it = std::find(_series.begin(), _series.end(), clave);
    if (it == _series.end())
        return std::nullopt;
    return colorDePosicion(int(it - _series.begin()));
}

void GraficaMapeadoController::agregarDireccionManual(int tipo, int direccion)
{
    if (_descartado)
        return;
    const DireccionModbus par{tipo, direccion};
    // The pair is refused both when it is charted and when it is still waiting for its first
    // value.
    if (parConSerie(par) || _direccionesSondeadas.contains(par)) {
        _error = u"La dirección "_s + QString::number(direccion) + u" ya está en la gráfica"_s;
        notificar();
        return;
    }
    _error.reset();
    // Only the latest address is held as pending. An earlier one that has not answered yet is
    // still polled.
    _direccionPendiente = par;
    _direccionesSondeadas.insert(par);
    _fallos[par] = 0;
    notificar();
    reiniciarPolling();
}

void GraficaMapeadoController::olvidarPar(const DireccionModbus& par)
{
    // Only clears the state. The caller has to call reiniciarPolling afterwards for the worker to
    // stop reading the pair.
    _direccionesSondeadas.erase(par);
    _fallos.erase(par);
    if (_direccionPendiente == par)
        _direccionPendiente.reset();
}

void GraficaMapeadoController::quitarSerie(int tipo, int direccion, int mascara)
{
    const ClaveSerieGrafica clave{tipo, direccion, mascara};
    const auto it = std::find(_series.begin(), _series.end(), clave);
    if (it == _series.end())
        return;
    _series.erase(it);
    _muestras.erase(clave);
    _etiquetas.erase(clave);
    _ultimaMuestra.erase(clave);
    const DireccionModbus par{tipo, direccion};
    // The pair is read once for all its masks, so polling ends only with its last series. With
    // masks 1 and 2 on one register, removing mask 1 leaves the reading as it is. The check needs
    // the series already erased from _series.
    if (!parConSerie(par) && _direccionesSondeadas.contains(par)) {
        olvidarPar(par);
        reiniciarPolling();
    }
    notificar();
}

void GraficaMapeadoController::procesarValor(const VivoValor& vivo)
{
    const DireccionModbus par{vivo.tipo, vivo.direccion};
    // A worker that has been asked to stop can still deliver values of a pair that was removed
    // meanwhile; these must not bring the series back.
    if (!_direccionesSondeadas.contains(par))
        return;
    std::vector<ClaveSerieGrafica> dePar;
    for (const ClaveSerieGrafica& c : _series) {
        if (c.tipo == vivo.tipo && c.direccion == vivo.direccion)
            dePar.push_back(c);
    }
    const bool conValor = !std::holds_alternative<std::monostate>(vivo.valor);
    if (conValor) {
        // A good reading resets the count, so only failures in a row can remove an address.
        _fallos[par] = 0;
        if (dePar.empty()) {
            agregarSerie(vivo.tipo, vivo.direccion);
            if (_direccionPendiente == par)
                _direccionPendiente.reset();
            // dePar was collected before the series existed. Without this entry the first value
            // would create the series but not be recorded.
            dePar.push_back(ClaveSerieGrafica{vivo.tipo, vivo.direccion, 0});
        }
        for (const ClaveSerieGrafica& c : dePar) {
            double valor = 0;
            if (const bool* bit = std::get_if<bool>(&vivo.valor))
                valor = *bit ? 1 : 0;
            else {
                const int crudo = std::get<int>(vivo.valor);
                // The masked bits are moved down to bit 0. With raw value 0x0A50 and mask 0x00F0,
                // the result is 0x50 >> 4 = 5. Mask 0 skips this, as it would leave no bits.
                valor = c.mascara != 0 ? double((crudo & c.mascara) >> std::countr_zero(unsigned(c.mascara)))
                                       : double(crudo);
            }
            registrarMuestra(c.tipo, c.direccion, c.mascara, valor);
        }
        return;
    }
    // Una dirección ya en la gráfica no se quita nunca por no contestar.
    if (!dePar.empty())
        return;
    // Two failures in a row are tolerated; the third one removes the address and restarts the
    // reading without it.
    if (++_fallos[par] < fallosMaximos)
        return;
    olvidarPar(par);
    _error = u"La dirección "_s + QString::number(vivo.direccion) + u" no respondió"_s;
    notificar();
    reiniciarPolling();
}

std::set<DireccionModbus> GraficaMapeadoController::direccionesDeSeries() const
{
    std::set<DireccionModbus> pares;
    for (const ClaveSerieGrafica& c : _series)
        pares.insert({c.tipo, c.direccion});
    return pares;
}

void GraficaMapeadoController::adoptarSeriesExistentes()
{
    if (_descartado)
        return;
    _adoptada = true;
    delete _temporizadorAdopcion;
    _temporizadorAdopcion = new Temporizador(this);
    _temporizadorAdopcion->setIntervalo(seconds(2));
    connect(_temporizadorAdopcion, &Temporizador::disparado, this,
            &GraficaMapeadoController::promoverSeriesEnSilencio);
    _temporizadorAdopcion->iniciar();
    // The first check runs now instead of after 2 s, so series that never had a sample are taken
    // over at once.
    promoverSeriesEnSilencio();
}

bool GraficaMapeadoController::sondeando() const
{
    return _temporizadorAdopcion && _temporizadorAdopcion->activo();
}

void GraficaMapeadoController::promoverSeriesEnSilencio()
{
    if (_descartado)
        return;
    const QDateTime ahora = Reloj::actual().ahora();
    std::vector<DireccionModbus> elegidos;
    for (const DireccionModbus& par : direccionesDeSeries()) {
        if (_direccionesSondeadas.contains(par))
            continue;
        // The pair is silent only if all its series are. One mask with a recent sample shows that
        // another reader still covers the register.
        const bool callada = std::all_of(_series.begin(), _series.end(), [&](const ClaveSerieGrafica& c) {
            if (c.tipo != par.first || c.direccion != par.second)
                return true;
            const auto it = _ultimaMuestra.find(c);
            // A series without samples counts as silent. Otherwise a gap of 3000 ms is still
            // accepted and 3001 ms is not.
            return it == _ultimaMuestra.end() || it->second.msecsTo(ahora) > silencioPromocionMs;
        });
        if (callada)
            elegidos.push_back(par);
    }
    if (elegidos.empty())
        return;
    // All silent pairs go in together, so one restart is enough for them.
    _direccionesSondeadas.insert(elegidos.begin(), elegidos.end());
    reiniciarPolling();
}

bool GraficaMapeadoController::conTrabajador() const
{
    return _trabajo && _trabajo->enMarcha();
}

void GraficaMapeadoController::cancelarEsperas()
{
    if (_reintento != 0) {
        Reloj::actual().cancelar(_reintento);
        _reintento = 0;
    }
    if (_esperaPuerto != 0) {
        Reloj::actual().cancelar(_esperaPuerto);
        _esperaPuerto = 0;
    }
}

void GraficaMapeadoController::reiniciarPolling()
{
    if (_descartado)
        return;
    if (!conTrabajador()) {
        if (!_direccionesSondeadas.empty())
            lanzarWorker();
        return;
    }
    // The flag makes alTerminar launch again when the stopped worker ends. Several changes during
    // the stop lead to a single relaunch with the final list.
    _relanzar = true;
    // Un trabajador que aún arranca no tiene a quién pedirle "cancelar": se le pide en cuanto envíe su canal
    // de órdenes (alOrdenes). Abandonarlo aquí dejaría dos trabajadores a la vez sobre el puerto.
    if (_trabajo->tieneCanalComandos())
        _trabajo->detener();
}

void GraficaMapeadoController::lanzarWorker()
{
    // Drops any retry or port wait still scheduled, so that two timers cannot each try to start a
    // worker.
    cancelarEsperas();
    if (_descartado || _direccionesSondeadas.empty() || conTrabajador())
        return;
    // Con el puerto en manos de otro trabajo de este programa (la lectura en vivo de una ventana de mapeado),
    // abrirlo solo fallaría una y otra vez: las muestras llegan de ese trabajo, y la gráfica vuelve a leer
    // por sí misma cuando lo suelta.
    if (RegistroPuertosBus::instancia().ocupado(_puerto)) {
        _esperaPuerto = Reloj::actual().programar(milliseconds(esperaPuertoOcupadoMs), this, [this] {
            // Cleared first because this wait has already fired, so cancelarEsperas has nothing to
            // cancel and esperandoPuerto is right if no new wait follows.
            _esperaPuerto = 0;
            lanzarWorker();
        });
        return;
    }
    if (!_trabajo) {
        TrabajoBus::Descripcion descripcion;
        descripcion.nombre = u"gráfica"_s;
        // Any message that is neither a value nor a failed connection ends the job.
        descripcion.clasificar = [](const QVariant& m) {
            if (esMensaje<VivoValor>(m))
                return TrabajoBus::Clase::progreso;
            if (esMensaje<VivoConexionFallida>(m))
                return TrabajoBus::Clase::conexionFallida;
            return TrabajoBus::Clase::final;
        };
        descripcion.textoVigilante = [] {
            return u"El puerto dejó de responder al leer direcciones añadidas a mano."_s;
        };
        descripcion.errorConexion = u"No se pudo abrir el puerto "_s + _puerto;
        _trabajo = new TrabajoBus(std::move(descripcion), this);
        connect(_trabajo, &TrabajoBus::progreso, this, [this](const QVariant& m) {
            if (esMensaje<VivoValor>(m))
                procesarValor(m.value<VivoValor>());
        });
        connect(_trabajo, &TrabajoBus::ordenesRecibidas, this, &GraficaMapeadoController::alOrdenes);
        connect(_trabajo, &TrabajoBus::terminado, this,
                [this](const QString& error, const QVariant&) { alTerminar(error); });
    }
    // A copy of the set as it is now. Later changes to the set do not reach this run, which is why
    // they need a relaunch.
    const std::vector<DireccionModbus> direcciones(_direccionesSondeadas.begin(),
                                                   _direccionesSondeadas.end());
    _trabajo->iniciar<PeticionVivo>(_timeoutMs, &Modbus::_ejecutarLecturaEnVivo, [&](EmisorRespuesta emisor) {
        PeticionVivo p;
        p.puertoRespuesta = std::move(emisor);
        p.puerto = _puerto;
        p.baudRate = _baudRate;
        p.paridad = _paridad;
        p.timeoutMs = _timeoutMs;
        p.unitId = _esclavo;
        p.direcciones = direcciones;
        p.soloUnaVez = false;
        return p;
    });
}

void GraficaMapeadoController::alOrdenes()
{
    // Un reinicio pedido mientras arrancaba.
    if (_relanzar && _trabajo && !_trabajo->cancelacionPedida())
        _trabajo->detener();
}

void GraficaMapeadoController::alTerminar(const QString& error)
{
    if (!error.isEmpty()) {
        _error = error;
        notificar();
    }
    // Checked after notificar, because a receiver of cambiado may call dispose() during the
    // signal.
    if (_descartado)
        return;
    // A requested relaunch goes ahead at once, even after an error, and skips the retry delay.
    if (_relanzar) {
        _relanzar = false;
        if (!_direccionesSondeadas.empty())
            lanzarWorker();
        return;
    }
    // An end without error and without a requested relaunch is final; only an error is retried,
    // after 2500 ms.
    if (error.isEmpty() || _direccionesSondeadas.empty())
        return;
    if (_reintento != 0)
        Reloj::actual().cancelar(_reintento);
    _reintento = Reloj::actual().programar(milliseconds(reintentoTrasErrorMs), this, [this] {
        _reintento = 0;
        if (!_descartado && !_direccionesSondeadas.empty())
            reiniciarPolling();
    });
}

void GraficaMapeadoController::dispose()
{
    // The destructor calls this too, so a second call has to do nothing.
    if (_descartado)
        return;
    // Set before anything is stopped, so that a callback fired during the shutdown finds the flag
    // and starts no new reading.
    _descartado = true;
    _relanzar = false;
    if (_temporizadorAdopcion) {
        _temporizadorAdopcion->detener();
        delete _temporizadorAdopcion;
    }
    cancelarEsperas();
    if (_trabajo)
        _trabajo->desechar();
    disconnect(this, &GraficaMapeadoController::cambiado, nullptr, nullptr);
}
