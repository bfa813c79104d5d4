#pragma once

#include "app_export.h"

#include <QString>

#include <QCoroTask>

// Portapapeles del sistema, solo texto plano.
namespace Portapapeles {

// Pone `texto` en el portapapeles; falso si no hay portapapeles. Reanuda en el hilo de la interfaz.
APP_EXPORT QCoro::Task<bool> escribirTexto(QString texto);
APP_EXPORT QString leerTexto();

} // namespace Portapapeles
