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
// El fichero de una ruta permitida: las fuentes de data/assets/fuentes, las páginas de la aplicación
// ("qr/…") de data/assets/lib/assets y las bibliotecas de data/assets/web.
APP_EXPORT QString fichero(const QString& ruta);
// El tipo MIME de una ruta permitida por su extensión.
APP_EXPORT QByteArray tipoMime(const QString& ruta);
// Las páginas guardadas (las que suben los usuarios) se sirven desde memoria, cada una con un origen propio,
// "velmora://p" + 32 cifras al azar + "/": una página no puede leer los bytes de otra (ni pedirla, ni meterla
// en un marco), porque el manejador solo la da a la navegación de la aplicación o a su mismo origen.
// `registrarPagina` la deja servida hasta `olvidarPagina` y da su dirección.
APP_EXPORT QUrl registrarPagina(const QByteArray& html);
APP_EXPORT void olvidarPagina(const QUrl& url);
// Si `url` es la de una página guardada registrada ahora.
APP_EXPORT bool esPaginaRegistrada(const QUrl& url);
// Instala el manejador en el perfil de las vistas web (lo hace PerfilWeb::perfil()).
void instalar(QWebEngineProfile* perfil);

} // namespace EsquemaWeb
