/*
 * Searches for the speed and parity of a port by probing the requested address range with each
 * pair until a unit returns a valid frame. Each pair gets its own adapter and client, disconnected
 * before the next pair opens the same port. The command emitter goes out first, then a progress
 * message before each probe, and last the result. Cancellation sets a flag that the loops look at
 * between probes and between pairs.
 */
#include "AutodeteccionModbus.h"

#include "AdaptadoresBus.h"
#include "ClienteModbusRtu.h"
#include "DiagnosticoModbus.h"
#include "EscaneoModbus.h"
#include "TrabajadorBus.h"
#include "TramaModbus.h"

#include <exception>
#include <optional>

using namespace Qt::StringLiterals;

std::vector<std::pair<int, Paridad>> Modbus::combinacionesAutodeteccion()
{
    std::vector<std::pair<int, Paridad>> combinaciones;
    // This is also the search order, and the first pair that answers wins. With 8 speeds and 3
    // parities, index 4 is 19200 with even parity.
    for (const int baudios : {9600, 19200, 38400, 1200, 2400, 4800, 57600, 115200}) {
        for (const Paridad paridad : {Paridad::ninguna, Paridad::par, Paridad::impar})
            combinaciones.emplace_back(baudios, paridad);
    }
    return combinaciones;
}

bool Modbus::respuestaValidaDeUnidad(CodigoRespuestaModbus codigo, ClienteModbusRtu& cliente, int unidad,
                                     int timeoutMs)
{
    // Una respuesta normal ya tiene su unidad y su CRC comprobados por el cliente.
    if (codigo == CodigoRespuestaModbus::exito)
        return true;
    // The header belongs to the client's last request, so this must run before another one is
    // sent. Bytes 01 83 02 pass for unit 1, because 0x83 has its high bit set; 01 03 02 do not.
    const QByteArray& cabecera = cliente.cabeceraUltimaRespuesta();
    if (cabecera.size() < 3 || static_cast<quint8>(cabecera[0]) != unidad ||
        (static_cast<quint8>(cabecera[1]) & 0x80U) == 0)
        return false;
    // Una excepción: sus dos bytes de CRC siguen en el puerto.
    const LecturaPuerto cola = cliente.puerto().read(2, timeoutMs);
    // The CRC covers the whole exception frame, so the 3 header bytes are joined to the 2 read
    // here.
    return !cola.error && _crcValida(cabecera + cola.bytes);
}

void Modbus::_ejecutarAutodeteccion(const PeticionAutodeteccion& p)
{
    _logDiag(u"autodeteccion INICIO puerto="_s % p.puerto % u" timeout="_s % QString::number(p.timeoutMs) %
             u" rango="_s % QString::number(p.desde) % u"-"_s % QString::number(p.hasta));
    bool cancelarRecibido = false;
    // Orders arrive as queued events on this thread, so the handler and the loops share a plain
    // bool without a lock.
    CanalComandos comandos([&cancelarRecibido] {
        _logDiag(u"autodeteccion cancelar recibido"_s);
        cancelarRecibido = true;
    });
    // Sent before the first probe so that the owner can cancel from the start.
    p.puertoRespuesta.enviarRegistro(comandos.emisor());
    const auto cancelado = [&cancelarRecibido] {
        return cancelarRecibido || TrabajadorBus::abandonadoActual();
    };

    const auto combinaciones = combinacionesAutodeteccion();
    const int total = int(combinaciones.size());
    std::optional<std::pair<int, Paridad>> encontrado;
    try {
        for (int i = 0; i < total && !encontrado && !cancelado(); ++i) {
            const auto [baudios, paridad] = combinaciones[std::size_t(i)];
            const int combo = i + 1;
            _logDiag(u"autodeteccion combo "_s % QString::number(combo) % u"/"_s % QString::number(total) %
                     u" baud="_s % QString::number(baudios) % u" paridad="_s % _nombreParidad(paridad));
            // Declared before the client, which keeps a reference to it and so must be destroyed
            // first.
            const std::unique_ptr<PollingSerialPort> adaptador = crearAdaptador(p.puerto, baudios, paridad);
            ClienteModbusRtu cliente(*adaptador, p.timeoutMs);
            bool conectado = false;
            try {
                conectado = cliente.conectar();
            } catch (const std::exception& e) {
                // An exception while opening counts as a failed connection and costs only this
                // pair; one thrown while probing ends the whole search.
                _logDiag(u"autodeteccion EXCEPCIÓN en connect(): "_s % QString::fromUtf8(e.what()));
            }
            if (!conectado) {
                _logDiag(u"autodeteccion combo "_s % QString::number(combo) %
                         u": no se pudo abrir el puerto, siguiente combinación"_s);
                continue;
            }
            try {
                for (int a = p.desde; a <= p.hasta && !cancelado(); ++a) {
                    p.puertoRespuesta.enviarRegistro(
                        AutodeteccionProbando{combo, total, baudios, paridad, a});
                    const CodigoRespuestaModbus codigo = enviarSonda(cliente, a);
                    if (nadieContesto(codigo))
                        continue;
                    // An exception response also counts as a find: a unit that rejects the probe
                    // has still proved the speed and parity. Wrong unit, function or checksum
                    // codes end up discarded here.
                    if (!respuestaValidaDeUnidad(codigo, cliente, a, p.timeoutMs)) {
                        _logDiag(u"autodeteccion trama no válida descartada: baud="_s %
                                 QString::number(baudios) % u" paridad="_s % _nombreParidad(paridad) %
                                 u" direccion="_s % QString::number(a) % u" codigo="_s %
                                 nombreCodigo(codigo));
                        continue;
                    }
                    _logDiag(u"autodeteccion ENCONTRADO: baud="_s % QString::number(baudios) %
                             u" paridad="_s % _nombreParidad(paridad) % u" direccion="_s %
                             QString::number(a) % u" codigo="_s % nombreCodigo(codigo));
                    // The break leaves only the address loop; the outer loop stops because this
                    // value is now set. The address itself is logged but is not part of the
                    // result.
                    encontrado = std::pair{baudios, paridad};
                    break;
                }
            } catch (...) {
                cliente.desconectar();
                throw;
            }
            cliente.desconectar();
        }
    } catch (...) {
        comandos.cerrar();
        throw;
    }
    // Closed before the final message, so an order sent in reply to it is refused.
    comandos.cerrar();
    _logDiag(u"autodeteccion FIN: "_s % (encontrado ? u"encontrado"_s : u"sin resultado"_s) %
             u" cancelado="_s % (cancelado() ? u"true"_s : u"false"_s));
    // A find takes precedence over a cancellation that arrived at the same time.
    if (encontrado)
        p.puertoRespuesta.enviarRegistro(AutodeteccionEncontrado{encontrado->first, encontrado->second});
    else
        p.puertoRespuesta.enviarRegistro(AutodeteccionSinResultado{});
}
