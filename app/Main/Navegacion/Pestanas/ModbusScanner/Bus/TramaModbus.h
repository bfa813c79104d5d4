#pragma once

#include "app_export.h"

#include "Plataforma/Serie/PuertoSerie.h"

#include <QByteArray>

#include <chrono>

// La trama RTU: CRC-16/MODBUS (polinomio 0xA001 reflejado, inicial 0xFFFF, byte bajo primero) y los
// tiempos de la línea.
namespace Modbus {

APP_EXPORT quint16 crc16(const char* datos, qsizetype longitud);
inline quint16 crc16(const QByteArray& datos)
{
    return crc16(datos.constData(), datos.size());
}
// `datos` seguidos de su CRC (byte bajo, byte alto).
APP_EXPORT QByteArray conCrc(QByteArray datos);
// Al menos 3 bytes y los dos últimos son el CRC de los de delante.
APP_EXPORT bool _crcValida(const QByteArray& trama);

// Bits de un carácter en la línea: arranque, 8 de datos, paridad si la hay, 1 de parada.
APP_EXPORT int bitsCaracter(Paridad paridad);
// Lo que tarda un carácter en la línea.
APP_EXPORT std::chrono::microseconds duracionCaracter(int baudios, Paridad paridad);
// El silencio que separa dos tramas: 3,5 caracteres, y 1750 µs por encima de 19200 bit/s.
APP_EXPORT std::chrono::microseconds silencioEntreTramas(int baudios, Paridad paridad);

} // namespace Modbus
