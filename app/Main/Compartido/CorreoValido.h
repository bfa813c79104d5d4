#pragma once

#include "app_export.h"

#include <QString>

// Una dirección de correo tal como se acepta en los avisos: sin blancos a los lados, algo sin blancos ni
// arrobas, una arroba, algo, un punto y algo, sin nada más.
APP_EXPORT bool esCorreoValido(const QString& texto);
