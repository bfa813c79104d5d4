#include "IdentificacionModbus.h"

#include "ClienteModbusRtu.h"
#include "TramaModbus.h"

#include <map>

QByteArray Modbus::_tramaLeerIdentificacion(int unidad)
{
    QByteArray t;
    t.append(static_cast<char>(unidad));
    t.append(static_cast<char>(0x2B));
    t.append(static_cast<char>(0x0E));
    t.append(static_cast<char>(0x01));
    t.append(static_cast<char>(0x00));
    return conCrc(t);
}

std::optional<ModbusDeviceIdInfo> Modbus::analizarIdentificacion(int unidad, const QByteArray& respuesta)
{
    const auto byte = [&](qsizetype i) { return static_cast<quint8>(respuesta[i]); };
    if (respuesta.size() < 10 || byte(0) != unidad || (byte(1) & 0x80U) != 0 || byte(1) != 0x2B ||
        byte(2) != 0x0E || !_crcValida(respuesta))
        return std::nullopt;
    const int numero = byte(7);
    const qsizetype fin = respuesta.size() - 2;
    std::map<int, QString> objetos;
    qsizetype i = 8;
    for (int leidos = 0; leidos < numero; ++leidos) {
        if (i + 2 > fin)
            break;
        const int id = byte(i);
        const int longitud = byte(i + 1);
        if (i + 2 + longitud > fin)
            break;
        objetos[id] = QString::fromLatin1(respuesta.constData() + i + 2, longitud);
        i += 2 + longitud;
    }
    if (objetos.empty())
        return std::nullopt;
    const auto objeto = [&](int id) -> std::optional<QString> {
        const auto it = objetos.find(id);
        return it == objetos.end() ? std::nullopt : std::optional<QString>(it->second);
    };
    return ModbusDeviceIdInfo{objeto(0x00), objeto(0x01), objeto(0x02),
                              objeto(0x04), objeto(0x05), objeto(0x06)};
}

std::optional<ModbusDeviceIdInfo> Modbus::_leerIdentificacionDispositivo(ClienteModbusRtu& cliente,
                                                                         int unidad, int timeoutMs)
{
    try {
        PuertoModbus& puerto = cliente.puerto();
        cliente.guardarSilencio();
        const QByteArray trama = _tramaLeerIdentificacion(unidad);
        puerto.flush();
        const EscrituraPuerto escrito = puerto.write(trama, timeoutMs);
        if (escrito.error || escrito.escritos < trama.size())
            return std::nullopt;
        // Espera el tiempo entero salvo que lleguen 256 bytes: la respuesta no dice antes cuánto mide.
        const LecturaPuerto leido = puerto.read(256, timeoutMs);
        if (leido.error)
            return std::nullopt;
        return analizarIdentificacion(unidad, leido.bytes);
    } catch (...) {
        return std::nullopt;
    }
}
