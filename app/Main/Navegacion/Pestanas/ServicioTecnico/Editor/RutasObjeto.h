#pragma once

#include "app_export.h"

#include <QString>

// Los tramos de las rutas de objetos del cubo de los formularios (adjuntos, firmas y logos).
namespace RutasObjeto {
// Un tramo hecho de [a-z0-9_-]: los ids que ya son así quedan igual; cualquier otro se pasa a minúsculas,
// cada carácter fuera del conjunto se cambia por "-" y se añade "-" y ocho cifras hexadecimales del SHA-1 del
// id original, de modo que dos ids distintos no dan el mismo tramo. Vacío da "-".
APP_EXPORT QString tramo(const QString& id);
// "." y la extensión en minúsculas sin lo que no es a-z ni 0-9; nada si queda vacía.
APP_EXPORT QString extension(const QString& extension);
} // namespace RutasObjeto
