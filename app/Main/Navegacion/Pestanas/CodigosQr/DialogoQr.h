#pragma once

#include "app_export.h"

#include <QString>

#include <optional>

// La dirección web de un código tal como se guarda: recortada, con "https://" delante si no empieza por
// "http://" ni "https://" (en mayúsculas o minúsculas; si ya lo lleva, tal cual). Nada si queda vacía, no se
// lee como dirección o su servidor no tiene un punto (una palabra suelta como "localhost" no vale).
APP_EXPORT std::optional<QString> urlNormalizadaQr(const QString& texto);
