#pragma once

#include "app_export.h"

#include <QColor>
#include <QImage>
#include <QRectF>

class QPainter;

// Sombras y resplandores desenfocados de una forma redondeada (un rectángulo con esquinas o un disco):
// la forma llena de su color y desenfocada (gaussiano aproximado) se hornea una vez por tamaño, radio de
// esquina, desenfoque, color y escala del dispositivo en una caché compartida; cada fotograma solo la
// dibuja. El desenfoque de radio r tiene la desviación 0.57735·r + 0.5, como las sombras de caja.
namespace SombraHorneada {

APP_EXPORT double sigma(double difuminado);
// Lo que la sombra sobresale de la forma por cada lado, en unidades.
APP_EXPORT double margen(double difuminado);
// La forma de `tamano` con esquinas de `radio` a `escala` píxeles por unidad, con `margen(difuminado)`
// unidades alrededor.
APP_EXPORT QImage imagen(QSizeF tamano, double radio, double difuminado, QColor color, double escala);
// Pinta la sombra de `forma` (coordenadas del pintor) horneada a la escala de su dispositivo.
APP_EXPORT void pintar(QPainter& pintor, const QRectF& forma, double radio, double difuminado, QColor color);
// Sombra de una superficie elevada `elevacion` unidades (como las de material): una clave desplazada
// hacia abajo y una ambiental alrededor, del color dado. `escalaForma` la dibuja crecida o encogida
// alrededor del centro de `forma` sin hornear otra (una superficie que entra escalándose).
APP_EXPORT void pintarElevacion(QPainter& pintor, const QRectF& forma, double radio, double elevacion,
                                QColor color, double escalaForma = 1.0);
// Cuántas se han horneado (una por clave nueva).
APP_EXPORT int horneadas();

} // namespace SombraHorneada
