#pragma once

#include "app_export.h"

#include <QByteArray>
#include <QMetaType>
#include <QString>

#include <optional>

class ClienteModbusRtu;

// La identificación de un esclavo (Read Device Identification, función 43 con MEI 14): los objetos 0x00,
// 0x01, 0x02, 0x04, 0x05 y 0x06; cada uno ausente si la respuesta no lo traía.
struct ModbusDeviceIdInfo
{
    std::optional<QString> vendorName;
    std::optional<QString> productCode;
    std::optional<QString> majorMinorRevision;
    std::optional<QString> productName;
    std::optional<QString> modelName;
    std::optional<QString> userApplicationName;

    bool operator==(const ModbusDeviceIdInfo&) const = default;
};
Q_DECLARE_METATYPE(ModbusDeviceIdInfo)

namespace Modbus {

// La petición: unidad, 0x2B, 0x0E, 0x01 (básica), 0x00 (objeto 0) y su CRC.
APP_EXPORT QByteArray _tramaLeerIdentificacion(int unidad);
// La respuesta de `unidad`, comprobada byte a byte: ninguna si es corta, de otra unidad, una excepción, de
// otra función o con el CRC mal, o si no trae ningún objeto entero.
APP_EXPORT std::optional<ModbusDeviceIdInfo> analizarIdentificacion(int unidad, const QByteArray& respuesta);
// El intercambio entero sobre el adaptador del cliente (abierto), fuera de su cerrojo; nunca falla con un
// error, solo sin identificación.
APP_EXPORT std::optional<ModbusDeviceIdInfo> _leerIdentificacionDispositivo(ClienteModbusRtu& cliente,
                                                                            int unidad, int timeoutMs);

} // namespace Modbus
