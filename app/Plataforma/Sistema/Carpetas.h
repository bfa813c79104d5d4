#pragma once

#include "app_export.h"

#include <QString>

// Carpetas del usuario y de la aplicación (XDG en Linux). Se crean si no existen.
namespace Carpetas {

// Documentos del usuario: $XDG_DOCUMENTS_DIR, o lo que diga user-dirs.dirs, o ~/Documents.
APP_EXPORT QString documentos();
// Temporales: $TMPDIR o /tmp.
APP_EXPORT QString temporal();
// Datos locales de la aplicación: $XDG_DATA_HOME/Velmora (~/.local/share/Velmora).
APP_EXPORT QString datosAplicacion();

} // namespace Carpetas
