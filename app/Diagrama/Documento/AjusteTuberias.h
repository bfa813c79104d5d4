#pragma once

#include "app_export.h"

#include "PantallaDiagrama.h"

// El trazado de tuberías vive en Diagrama/Tuberias, que depende del documento; el lector lo llama por
// este enganche, que Tuberias fija al cargarse la biblioteca (antes de cualquier lectura).
using AjustePantalla = PantallaDiagrama (*)(const PantallaDiagrama&);
APP_EXPORT void fijarAjusteTuberias(AjustePantalla ajuste);
// La pantalla con sus tuberías ajustadas; sin ajuste fijado, la misma.
PantallaDiagrama ajustarTuberiasAlLeer(const PantallaDiagrama& pantalla);
