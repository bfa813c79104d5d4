#pragma once

#include "app_export.h"

#include "DefinicionIcono.h"
#include "Forma.h"

// Instrumentos, consignas, niveles y consumidores del catálogo integrado; cada llamada hace una
// definición nueva.
namespace IconosMedida {

APP_EXPORT PunteroIcono presion();
APP_EXPORT PunteroIcono temperatura();
APP_EXPORT PunteroIcono consignaTemperatura();
APP_EXPORT PunteroIcono consignaHumedad();
APP_EXPORT PunteroIcono deposito();
APP_EXPORT PunteroIcono humedad();
APP_EXPORT PunteroIcono consumo();
APP_EXPORT PunteroIcono bombilla();
APP_EXPORT PunteroIcono resistencia();

// Ángulo de la esfera del manómetro para una fracción (0 abajo a la izquierda, 1 abajo a la derecha) y el
// giro que lleva una pieza dibujada hacia arriba a apuntar a ella.
APP_EXPORT double anguloEsfera(double fraccion);
APP_EXPORT double giroEsfera(double fraccion);

// Gotita de condensación con la punta en (x, y − 4).
APP_EXPORT Forma gotita(double x, double y);
APP_EXPORT Forma rayo();
APP_EXPORT Forma cristal();
APP_EXPORT Forma serpentin();

} // namespace IconosMedida
