#pragma once

#include "app_export.h"

#include "Dravium/SeveridadAlarma.h"

#include <QColor>

// Color de una severidad en las vistas de alarmas y en el mapa.
APP_EXPORT QColor colorSeveridad(SeveridadAlarma severidad);
