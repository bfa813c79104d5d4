/*
 * Keeps the simulated line's clock: recibir gathers the master's bytes into a frame, cerrarSiToca
 * closes it after enough silence and queues the bus's reply, and entregar hands over the
 * characters whose time has come. Nothing moves by itself; time advances only through the `ahora`
 * the caller passes, and proximoInstante tells it when to call next. Both recibir and entregar
 * close an overdue frame first, so a late call doesn't merge two frames.
 */
#include "LineaBus.h"

#include <algorithm>

bool LineaBus::coincide(const AjustesLinea& maestro) const
{
    const AjustesLinea& bus = _bus.ajustes();
    if (maestro.baudios != bus.baudios || maestro.bitsParada != bus.bitsParada)
        return false;
    if (maestro.paridad == bus.paridad)
        return true;
    const auto sinPar = [](ParidadBus p) { return p == ParidadBus::par ? ParidadBus::ninguna : p; };
    return _parIgualANinguna && sinPar(maestro.paridad) == sinPar(bus.paridad);
}

void LineaBus::cerrarSiToca(Us ahora)
{
    if (_trama.isEmpty() || ahora < _finUltimo + LineaModbus::silencioTrama(_ajustesTrama))
        return;
    const Us cierre = _finUltimo + LineaModbus::silencioTrama(_ajustesTrama);
    QByteArray trama = std::move(_trama);
    _trama.clear();
    _vistas.push_back({trama, _inicioTrama, _finUltimo});
    if (_vistas.size() > 64)
        _vistas.pop_front();
    if (!coincide(_ajustesTrama))
        return;
    const auto respuesta = _bus.atender(trama);
    if (!respuesta)
        return;
    const Us caracter = LineaModbus::duracionCaracter(_bus.ajustes());
    // A reply waits for earlier characters still queued: with the close at 5000 us, the last
    // queued character at 9000 and a delay of 2000, its first character arrives one character time
    // after 11000.
    Us t = std::max(cierre, _salida.empty() ? Us(0) : _salida.back().llega) + respuesta->retardo;
    for (const char c : respuesta->trama) {
        t += caracter;
        _salida.push_back({c, t});
    }
}

void LineaBus::recibir(const QByteArray& bytes, Us ahora, const AjustesLinea& maestro)
{
    cerrarSiToca(ahora);
    const Us caracter = LineaModbus::duracionCaracter(maestro);
    for (const char c : bytes) {
        const Us empieza = std::max(ahora, _finUltimo);
        if (_trama.isEmpty()) {
            _inicioTrama = empieza;
            _ajustesTrama = maestro;
        }
        _trama.append(c);
        _finUltimo = empieza + caracter;
    }
}

QByteArray LineaBus::entregar(Us ahora)
{
    cerrarSiToca(ahora);
    QByteArray llegan;
    while (!_salida.empty() && _salida.front().llega <= ahora) {
        llegan.append(_salida.front().byte);
        _salida.pop_front();
    }
    return llegan;
}

std::optional<LineaBus::Us> LineaBus::proximoInstante() const
{
    std::optional<Us> proximo;
    if (!_trama.isEmpty())
        proximo = _finUltimo + LineaModbus::silencioTrama(_ajustesTrama);
    if (!_salida.empty() && (!proximo || _salida.front().llega < *proximo))
        proximo = _salida.front().llega;
    return proximo;
}
