#pragma once

#include "app_export.h"

#include "Plataforma/Serie/PuertoSerie.h"

#include <QString>

namespace Modbus {

// "[MODBUS-DEBUG " + fecha y hora local ISO 8601 + "] " + texto, a la salida de depuración y a nada más.
APP_EXPORT void _logDiag(const QString& texto);
// "Ninguna", "Impar", "Par".
APP_EXPORT QString _nombreParidad(Paridad paridad);

} // namespace Modbus
