#pragma once

#include "app_export.h"

#include <QLoggingCategory>
#include <QString>

// Una línea por suceso en la categoría del componente (Q_LOGGING_CATEGORY con el nombre de su clase); el
// patrón de mensajes de main.cpp la imprime como "[Componente] linea". La línea nunca lleva tokens,
// contraseñas ni claves. Las corrutinas registran a través de estas funciones: las macros de registro de
// Qt no caben en su marco.
namespace Registro {

using Componente = QMessageLogger::CategoryFunction;

APP_EXPORT void depurar(Componente componente, const QString& linea);
APP_EXPORT void avisar(Componente componente, const QString& linea);

} // namespace Registro
