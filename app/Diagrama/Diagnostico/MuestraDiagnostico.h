#pragma once

#include "app_export.h"

#include "EvaluacionDiagnostico.h"

#include <QDateTime>

class ElementoDiagnostico;

// Lo que enseña un elemento de diagnóstico de muestra (editor, vistas previas): un equipo (el del elemento o
// «Enfriadora 1»), seis reglas y dos diagnósticos, el primero con una alarma de hace 12 minutos y un cambio
// de configuración de 10 a 15 s. Hecho a partir de `ahora`.
APP_EXPORT ResultadoDiagnostico muestraDiagnostico(const ElementoDiagnostico& elemento,
                                                   const QDateTime& ahora);
