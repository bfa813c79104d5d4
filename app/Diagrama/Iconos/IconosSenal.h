#pragma once

#include "app_export.h"

#include "DefinicionIcono.h"

// Símbolos de vigilancia, señal, red y documentación del catálogo integrado; cada llamada hace una
// definición nueva.
namespace IconosSenal {

APP_EXPORT PunteroIcono ojo();
APP_EXPORT PunteroIcono wifi();
APP_EXPORT PunteroIcono red();
// Sus dos estados son dibujos distintos (con distintas capas), que se funden entre sí.
APP_EXPORT PunteroIcono manual();

} // namespace IconosSenal
