#pragma once

#include "app_export.h"

#include <QColor>
#include <QRectF>

class QPainter;

// Indicador de progreso circular sin fin: un arco que gira mientras crece y se encoge. El instante lo
// pone quien pinta (su reloj), así un fotograma en t es siempre el mismo.
namespace IndicadorCircular {

// El arco en un instante, en grados en el sentido de las agujas del reloj desde las 3 (y hacia abajo).
struct Arco
{
    double inicio = 0;
    double barrido = 0;
};

// Milisegundos de un crecer y encogerse del arco.
inline constexpr double periodoMs = 1333;

APP_EXPORT Arco arcoEn(double ms);
// Pinta el arco de `ms` con trazo `grosor` dentro de `caja` (el trazo no se sale de ella).
APP_EXPORT void pintar(QPainter& pintor, const QRectF& caja, double grosor, const QColor& color, double ms);
// El arco quieto (sin animaciones): tres cuartos de vuelta desde arriba.
APP_EXPORT void pintarQuieto(QPainter& pintor, const QRectF& caja, double grosor, const QColor& color);

} // namespace IndicadorCircular
