#pragma once

#include "app_export.h"

#include "RegistroIconos.h"

#include <optional>

class IconoAsignado;

// Variante que muestra un icono asignado para un valor vivo (o sin valor); nada sin definición. Vive
// lo que viva su definición en el registro.
APP_EXPORT const VarianteIcono* varianteAsignada(const RegistroIconos& registro, const IconoAsignado& icono,
                                                 std::optional<double> valor);
// Lo mismo con el registro de la aplicación.
APP_EXPORT const VarianteIcono* varianteAsignada(const IconoAsignado& icono, std::optional<double> valor);
