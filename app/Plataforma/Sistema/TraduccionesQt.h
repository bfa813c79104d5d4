#pragma once

#include "app_export.h"

// Los textos propios de Qt (diálogos de archivos, botones estándar, menús de los campos) en español, de las
// traducciones de Qt instaladas en el sistema.
namespace TraduccionesQt {

// Instala en la aplicación las traducciones al español de qtbase. Falso si no están instaladas (los textos
// de Qt salen entonces en inglés). Se llama una vez, con la QApplication creada.
APP_EXPORT bool instalar();

} // namespace TraduccionesQt
