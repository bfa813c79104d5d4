#pragma once

#include "Kit/Efectos/EstiloCristal.h"

#include "app_export.h"

#include <QMargins>

class CristalLiquido;
class QWidget;

// El cristal escarchado de los paneles de la barra de la rejilla: esquinas 12, degradado del gris cálido
// al 72 % × opacidad (arriba a la izquierda) al 50 % × opacidad (abajo a la derecha), tramado, y borde
// blanco al 60 %, sobre lo que hay detrás desenfocado con sigma 18; sin nada detrás, sobre un velo
// blanco. Ni banda de brillo ni sombra propia: la suya, que sale de su caja, la pinta `SombrasCristal`
// debajo de la barra, en los 2 de abajo que deja la forma.
namespace CristalBarra {

APP_EXPORT EstiloCristal estilo(double opacidad);
// Un panel de la barra con `contenido` dentro, colocado con su relleno por una disposición; sin nada
// detrás hasta que se le dé con `setDetras`.
APP_EXPORT CristalLiquido* panel(QWidget* contenido, QMargins relleno, double opacidad, QWidget* barra);

} // namespace CristalBarra
