#pragma once

#include "app_export.h"

#include <QString>

#include <optional>

// Texto del número de toda presentación de valores: con `decimales` (0 a 20), exactamente esos
// decimales; sin ellos, como mucho dos y sin ceros al final. El separador decimal es siempre el punto.
APP_EXPORT QString formatearNumero(double valor, std::optional<int> decimales = std::nullopt);
