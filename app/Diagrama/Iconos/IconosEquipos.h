#pragma once

#include "app_export.h"

#include "CapaIcono.h"
#include "DefinicionIcono.h"
#include "Forma.h"

#include <QList>
#include <QRgb>

#include <optional>

// Máquinas y equipos de tubería del catálogo integrado; cada llamada hace una definición nueva.
namespace IconosEquipos {

APP_EXPORT PunteroIcono bomba();
APP_EXPORT PunteroIcono compresor();
APP_EXPORT PunteroIcono valvula();
APP_EXPORT PunteroIcono valvula3Vias();
APP_EXPORT PunteroIcono caudalimetro();
APP_EXPORT PunteroIcono ventilador();
APP_EXPORT PunteroIcono ventilacion();
APP_EXPORT PunteroIcono bombaCalor();
APP_EXPORT PunteroIcono filtro();

// Un aspa curva que sale del cubo (50, 50) hacia arriba.
APP_EXPORT Forma aspa();
// Rotor de cuatro aspas girado `girado` alrededor de (50, 50); con degradado, este manda sobre el color.
APP_EXPORT PunteroCapa aspas(QRgb color, std::optional<QList<QRgb>> degradado = std::nullopt,
                             double girado = 0, double opacidad = 1);

} // namespace IconosEquipos
