#pragma once

#include "app_export.h"

#include "DefinicionIcono.h"
#include "Forma.h"

// Símbolos de estado y mando del catálogo integrado; cada llamada hace una definición nueva.
namespace IconosEstado {

APP_EXPORT PunteroIcono alarma();
APP_EXPORT PunteroIcono encendido();
APP_EXPORT PunteroIcono etiqueta();
APP_EXPORT PunteroIcono reset();
APP_EXPORT PunteroIcono modo();
APP_EXPORT PunteroIcono calor();
APP_EXPORT PunteroIcono frio();
APP_EXPORT PunteroIcono modoAuto();

// El triángulo de aviso con las tres esquinas redondeadas, nuevo en cada llamada.
APP_EXPORT Forma triangulo();

} // namespace IconosEstado
