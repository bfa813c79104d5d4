#pragma once

#include "app_export.h"

#include "Dravium/ParametroControl.h"

#include <QString>

// Texto de un valor de un parámetro para la actividad: su etiqueta si la tiene; si no, el número
// (coma decimal, sin ",0" en los enteros) seguido de la unidad.
APP_EXPORT QString valorLegible(const ParametroControl& parametro, double valor);
