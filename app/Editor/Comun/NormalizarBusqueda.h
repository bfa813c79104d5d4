#pragma once

#include "app_export.h"

#include <QString>
#include <QStringView>

// La regla única con la que comparan textos los buscadores del editor (el menú de insertar, el selector
// de iconos, los de parámetros y diagramas): minúsculas de Unicode completas y después sin diacríticos.
// Las marcas combinantes U+0300 a U+036F se quitan; las letras latinas con diacrítico, las letras en
// círculo o de ancho completo y las ligaduras se cambian por su letra o letras base (la descomposición
// de compatibilidad, más una tabla para las que no se descomponen: ø, æ, œ, ß, đ, ł, þ...). Lo demás
// queda igual. "Básicos" da "basicos".
namespace BusquedaEditor {
APP_EXPORT QString _normalizar(QStringView texto);
} // namespace BusquedaEditor
