#pragma once

#include "app_export.h"

#include <QImage>

// Desenfoque gaussiano aproximado (tres pasadas de caja) de una imagen.
namespace Desenfoque {

// Devuelve `imagen` desenfocada con la desviación `sigma` en píxeles de la imagen (0: sin cambios).
APP_EXPORT QImage aplicar(const QImage& imagen, double sigma);

} // namespace Desenfoque
