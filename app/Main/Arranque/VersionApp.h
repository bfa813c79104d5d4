#pragma once

#include "app_export.h"

#include <QString>

// Versión de la aplicación tal como se compara, se guarda y se envía: la versión de producto del
// programa hasta su primer "+" ("2.3.7+10" → "2.3.7").
namespace VersionApp {

APP_EXPORT QString versionProducto();
APP_EXPORT QString version();
// La parte de `producto` antes del primer "+".
APP_EXPORT QString recortar(const QString& producto);

} // namespace VersionApp
