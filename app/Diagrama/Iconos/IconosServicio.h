#pragma once

#include "app_export.h"

#include "DefinicionIcono.h"

// Símbolos de servicio del catálogo integrado: candado, gráfica y técnico; cada llamada hace una
// definición nueva.
namespace IconosServicio {

APP_EXPORT PunteroIcono candado();
APP_EXPORT PunteroIcono grafica();
APP_EXPORT PunteroIcono tecnico();

} // namespace IconosServicio
