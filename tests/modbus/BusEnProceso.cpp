/*
 * Provides a serial port whose other end is a simulated Modbus line in the same process. Writes
 * are handed to the line stamped with the fake clock, and reads collect whatever has arrived by
 * the current instant. Time moves forward only inside the two wait methods, so a client that polls
 * also drives the simulation. The failure switches of BusEnProceso are consulted on each
 * operation, so a test can change them between calls. Ports hold a reference to the bus, which
 * must therefore outlive them.
 */
#include "BusEnProceso.h"

#include "RelojFalso.h"

#include <algorithm>
#include <deque>
#include <stdexcept>
#include <thread>

using namespace Qt::StringLiterals;

class PuertoEnProceso final : public PuertoSerie
{
public:
    explicit PuertoEnProceso(BusEnProceso& bus) : _bus(bus) { ++_bus.puertosVivos; }
    ~PuertoEnProceso() override { --_bus.puertosVivos; }
    // Copying is forbidden because a copy would lower puertosVivos on destruction without having
    // raised it.
    PuertoEnProceso(const PuertoEnProceso&) = delete;
    PuertoEnProceso& operator=(const PuertoEnProceso&) = delete;

    bool abrir(int baudios, Paridad paridad) override
    {
        // A failed opening returns before touching the settings or the open flag.
        if (_bus.fallaApertura)
            return false;
        _ajustes.baudios = baudios;
        _ajustes.paridad = paridad == Paridad::par     ? ParidadBus::par
                           : paridad == Paridad::impar ? ParidadBus::impar
                                                       : ParidadBus::ninguna;
        _abierto = true;
        return true;
    }
    void cerrar() override { _abierto = false; }
    bool abierto() const override { return _abierto; }
    int bytesEsperando() override
    {
        recoger();
        return int(_entrada.size());
    }
    int leer(char* destino, int maximo) override
    {
        recoger();
        // With nothing received n is 0, and the call returns at once without waiting.
        const int n = std::min<int>(maximo, int(_entrada.size()));
        std::copy_n(_entrada.constData(), n, destino);
        _entrada.remove(0, n);
        return n;
    }
    int escribir(const char* origen, int longitud) override
    {
        if (_bus.fallaEscritura) {
            _error = u"escritura fallida"_s;
            return -1;
        }
        int n = longitud;
        // The limit covers the whole life of the port and not each write. With a limit of 5, a
        // frame of 8 has 5 bytes accepted, and the remaining 3 get 0.
        if (_bus.aceptaBytes) {
            n = std::min(n, *_bus.aceptaBytes - _aceptados);
            _aceptados += n;
        }
        if (n > 0) {
            const QByteArray bytes(origen, n);
            if (_bus.alEscribir)
                _bus.alEscribir(*_bus._bus, bytes);
            _bus._linea->recibir(bytes, _bus._reloj.monotonoUs(), _ajustes);
            const AjustesLinea& delBus = _bus._bus->ajustes();
            // El ruido llega cuando la trama acabaría de pasar por la línea y su silencio, como una
            // respuesta.
            if (_bus.ruido && (_ajustes.baudios != delBus.baudios || _ajustes.paridad != delBus.paridad)) {
                // For a frame of 8 bytes the noise is due eight character times plus one silence
                // from now, measured at the port's own settings.
                const auto llega = _bus._reloj.monotonoUs() + n * LineaModbus::duracionCaracter(_ajustes) +
                                   LineaModbus::silencioTrama(_ajustes);
                _ruido.emplace_back(llega, _bus.ruido(bytes));
            }
            // Once soltarLinea is set, the same prefix no longer hangs the line.
            if (_bus.colgarCon && bytes.startsWith(*_bus.colgarCon) && !_bus.soltarLinea)
                _bus.colgada = true;
        }
        return n;
    }
    void vaciar() override
    {
        recoger();
        _entrada.clear();
    }
    void esperarLectura(int ms) override { avanzar(ms, true); }
    void esperarEscritura(int ms) override { avanzar(ms, false); }
    QString error() const override { return _error; }

private:
    void recoger()
    {
        // One reading of the clock serves both sources. Noise is queued in order of writing, so
        // the loop can stop at the first piece not yet due.
        const auto ahora = _bus._reloj.monotonoUs();
        _entrada.append(_bus._linea->entregar(ahora));
        while (!_ruido.empty() && _ruido.front().first <= ahora) {
            _entrada.append(_ruido.front().second);
            _ruido.pop_front();
        }
    }
    // El tiempo avanza lo que se espera, o menos si antes llega un carácter (redondeado al milisegundo).
    void avanzar(int ms, bool despiertaConDatos)
    {
        if (_bus.colgada) {
            if (_bus.soltarLinea)
                _bus.colgada = false;
            else
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            return;
        }
        recoger();
        // Data already waiting ends the wait without spending any time.
        if (despiertaConDatos && !_entrada.isEmpty())
            return;
        // A wait of 0 still moves 1 ms, so a polling loop cannot freeze the fake clock. It also
        // guarantees the lower bound of the clamp below is not above the upper one.
        std::chrono::milliseconds paso(std::max(ms, 1));
        if (despiertaConDatos) {
            auto proximo = _bus._linea->proximoInstante();
            if (!_ruido.empty() && (!proximo || _ruido.front().first < *proximo))
                proximo = _ruido.front().first;
            if (proximo) {
                const auto falta = *proximo - _bus._reloj.monotonoUs();
                // Rounds up so that the clock lands on or after the arrival. If 1.2 ms are left of
                // a 10 ms wait the step is 2 ms; if 25 ms are left, it is the full 10.
                const auto hasta = std::chrono::ceil<std::chrono::milliseconds>(falta);
                paso = std::clamp(hasta, std::chrono::milliseconds(1), paso);
            }
        }
        _bus._reloj.avanzar(paso);
        recoger();
    }

    BusEnProceso& _bus;
    AjustesLinea _ajustes;
    bool _abierto = false;
    int _aceptados = 0;
    QByteArray _entrada;
    std::deque<std::pair<std::chrono::microseconds, QByteArray>> _ruido;
    QString _error;
};

BusEnProceso::BusEnProceso(const QByteArray& json, RelojFalso& reloj) : _reloj(reloj)
{
    // Invalid JSON throws with the parser's message, so a mistyped test bus stops the test at
    // construction.
    QString error;
    auto bus = BusModbus::desdeJson(json, &error);
    if (!bus)
        throw std::runtime_error(error.toStdString());
    _bus = std::make_unique<BusModbus>(std::move(*bus));
    // Built from the bus already on the heap, not from the local one, which has just been moved
    // from.
    _linea = std::make_unique<LineaBus>(*_bus);
}

BusEnProceso::~BusEnProceso() = default;

std::unique_ptr<PuertoSerie> BusEnProceso::crearPuerto()
{
    return std::make_unique<PuertoEnProceso>(*this);
}
