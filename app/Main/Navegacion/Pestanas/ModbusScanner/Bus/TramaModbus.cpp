#include "TramaModbus.h"

quint16 Modbus::crc16(const char* datos, qsizetype longitud)
{
    quint16 crc = 0xFFFF;
    for (qsizetype i = 0; i < longitud; ++i) {
        crc ^= static_cast<quint8>(datos[i]);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1U) ? static_cast<quint16>((crc >> 1U) ^ 0xA001U) : static_cast<quint16>(crc >> 1U);
    }
    return crc;
}

QByteArray Modbus::conCrc(QByteArray datos)
{
    const quint16 crc = crc16(datos);
    datos.append(static_cast<char>(crc & 0xFFU));
    datos.append(static_cast<char>(crc >> 8U));
    return datos;
}

bool Modbus::_crcValida(const QByteArray& trama)
{
    if (trama.size() < 3)
        return false;
    const quint16 crc = crc16(trama.constData(), trama.size() - 2);
    return static_cast<quint8>(trama[trama.size() - 2]) == (crc & 0xFFU) &&
           static_cast<quint8>(trama[trama.size() - 1]) == (crc >> 8U);
}

int Modbus::bitsCaracter(Paridad paridad)
{
    return paridad == Paridad::ninguna ? 10 : 11;
}

std::chrono::microseconds Modbus::duracionCaracter(int baudios, Paridad paridad)
{
    if (baudios <= 0)
        return std::chrono::microseconds(0);
    const qint64 bits = bitsCaracter(paridad);
    return std::chrono::microseconds((bits * 1000000 + baudios - 1) / baudios);
}

std::chrono::microseconds Modbus::silencioEntreTramas(int baudios, Paridad paridad)
{
    if (baudios > 19200)
        return std::chrono::microseconds(1750);
    if (baudios <= 0)
        return std::chrono::microseconds(0);
    const qint64 bits = bitsCaracter(paridad);
    const qint64 dosBaudios = qint64(2) * baudios;
    // 3,5 caracteres, redondeado hacia arriba.
    return std::chrono::microseconds((bits * 7 * 1000000 + dosBaudios - 1) / dosBaudios);
}
