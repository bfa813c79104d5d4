#pragma once

#include "app_export.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QString>

class QPainter;

// La curva de temperaturas sobre la tira de horas (`_PintorCurva`): un punto por hora en el centro de su
// columna, la más baja 0,3u sobre el fondo y la más alta 1,1u bajo el borde de arriba (con un margen de al
// menos 1 °C, así una serie casi plana no se estira), unidos por Béziers de tangentes planas, el área bajo
// ella, el trazo y los puntos de naranja (caliente) a azul (frío) y la etiqueta de cada valor encima. Solo
// se ve lo que queda a la izquierda de `progreso` × ancho.
namespace PintorCurva {

// Los puntos de la curva en una caja de `tamano` con la unidad u; ninguno con menos de dos valores.
APP_EXPORT QList<QPointF> puntos(const QList<double>& valores, QSizeF tamano, double u);
// La etiqueta de un valor: redondeado, sin cero negativo, con coma y "°".
APP_EXPORT QString etiqueta(double valor);
APP_EXPORT void pintar(QPainter& pintor, const QRectF& caja, const QList<double>& valores, double progreso,
                       double u, const QFont& fuenteEtiquetas, const QColor& colorEtiquetas);

} // namespace PintorCurva
