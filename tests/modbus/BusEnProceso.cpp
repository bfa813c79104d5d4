#include "BusEnProceso.h"

#include "RelojFalso.h"

#include <algorithm>
#include <stdexcept>

using namespace Qt::StringLiterals;

class PuertoEnProceso final : public PuertoSerie
{
public:
    explicit PuertoEnProceso(BusEnProceso& bus) : _bus(bus) {}

    bool abrir(int baudios, Paridad paridad) override
    {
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
        if (_bus.aceptaBytes) {
            n = std::min(n, *_bus.aceptaBytes - _aceptados);
            _aceptados += n;
        }
        if (n > 0)
            _bus._linea->recibir(QByteArray(origen, n), _bus._reloj.monotonoUs(), _ajustes);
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
    void recoger() { _entrada.append(_bus._linea->entregar(_bus._reloj.monotonoUs())); }
    // El tiempo avanza lo que se espera, o menos si antes llega un carácter (redondeado al milisegundo).
    void avanzar(int ms, bool despiertaConDatos)
    {
        recoger();
        if (despiertaConDatos && !_entrada.isEmpty())
            return;
        std::chrono::milliseconds paso(std::max(ms, 1));
        if (despiertaConDatos) {
            if (const auto proximo = _bus._linea->proximoInstante()) {
                const auto falta = *proximo - _bus._reloj.monotonoUs();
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
    QString _error;
};

BusEnProceso::BusEnProceso(const QByteArray& json, RelojFalso& reloj) : _reloj(reloj)
{
    QString error;
    auto bus = BusModbus::desdeJson(json, &error);
    if (!bus)
        throw std::runtime_error(error.toStdString());
    _bus = std::make_unique<BusModbus>(std::move(*bus));
    _linea = std::make_unique<LineaBus>(*_bus);
}

BusEnProceso::~BusEnProceso() = default;

std::unique_ptr<PuertoSerie> BusEnProceso::crearPuerto()
{
    return std::make_unique<PuertoEnProceso>(*this);
}
