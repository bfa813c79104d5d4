#pragma once

#include "app_export.h"

#include <QStringList>
#include <QUrl>

class QWebEngineProfile;

// El esquema "velmora:" de las páginas que genera la aplicación: sirve, solo para leer y solo por una lista
// de rutas permitidas, las bibliotecas de JavaScript que viajan con la aplicación (data/assets/web), así
// que una página no baja nada de fuera. Se registra al cargar la biblioteca, antes de crear la aplicación.
namespace EsquemaWeb {

inline constexpr char nombre[] = "velmora";
inline constexpr char host[] = "web";

// "velmora://web/": el origen de las páginas generadas y la raíz de sus bibliotecas.
APP_EXPORT QUrl base();
// Las rutas (relativas a la raíz) que el esquema sirve; cualquier otra responde que no existe.
APP_EXPORT const QStringList& rutasPermitidas();
// El tipo MIME de una ruta permitida por su extensión.
APP_EXPORT QByteArray tipoMime(const QString& ruta);
// Instala el manejador en el perfil de las vistas web (lo hace PerfilWeb::perfil()).
void instalar(QWebEngineProfile* perfil);

} // namespace EsquemaWeb
