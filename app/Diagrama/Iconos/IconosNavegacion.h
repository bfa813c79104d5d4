#pragma once

#include "app_export.h"

#include "DefinicionIcono.h"
#include "Forma.h"

// Símbolos de navegación y mando de los botones de los diagramas; cada llamada hace una definición nueva.
namespace IconosNavegacion {

APP_EXPORT PunteroIcono pulsar();
APP_EXPORT PunteroIcono ajustes();
APP_EXPORT PunteroIcono info();
APP_EXPORT PunteroIcono menu();
APP_EXPORT PunteroIcono casa();
// volver (false) o siguiente (true).
APP_EXPORT PunteroIcono flecha(bool adelante);

// Mano con el índice levantado hasta la yema en (42, 20).
APP_EXPORT Forma manoIndice();
// Engranaje de ocho dientes alrededor de (50, 50): 32 puntos.
APP_EXPORT Forma engranaje();

} // namespace IconosNavegacion
