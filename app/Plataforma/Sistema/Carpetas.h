#pragma once

#include "app_export.h"

#include <QString>

#include <optional>

// Carpetas del usuario y de la aplicación (XDG en Linux). Se crean si no existen.
namespace Carpetas {

// Documentos del usuario: $XDG_DOCUMENTS_DIR, o lo que diga user-dirs.dirs, o ~/Documents.
APP_EXPORT QString documentos();
// La misma carpeta, sin crearla (para mirar si hay algo en ella).
APP_EXPORT QString rutaDocumentos();
// Imágenes del usuario: $XDG_PICTURES_DIR, o lo que diga user-dirs.dirs, o ~/Pictures. No se crea.
APP_EXPORT QString imagenes();
// Temporales: $TMPDIR o /tmp.
APP_EXPORT QString temporal();
// Datos locales de la aplicación: $XDG_DATA_HOME/Velmora (~/.local/share/Velmora).
APP_EXPORT QString datosAplicacion();
// Carpeta propia de la caché del usuario: $XDG_CACHE_HOME/Velmora/<nombre>, creadas solo para él (0700)
// las que falten. Nada si una de las dos no es una carpeta suya (otro usuario, un enlace simbólico) o si
// otros pueden escribir en ella: lo que allí se lee no sería de fiar.
APP_EXPORT std::optional<QString> cachePropia(const QString& nombre);

} // namespace Carpetas
