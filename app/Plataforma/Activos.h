#pragma once

#include "app_export.h"

#include <QString>

// Activos de la aplicación: ficheros bajo data/assets, junto a la biblioteca cargada.
namespace Activos {

// Carpeta "data" donde está la biblioteca de la aplicación.
APP_EXPORT QString carpetaDatos();

// Ruta absoluta de un activo, p. ej. ruta(u"entorno/entorno.json"_s).
APP_EXPORT QString ruta(const QString& relativa);

} // namespace Activos
