#pragma once

// Los pintores del selector de color (la rueda HSV, el damero tras los colores translúcidos, el tachado
// que significa «sin color» y el relleno de una muestra) y la geometría de la rueda y de las barras: el
// punto de la rueda que elige cada color y el valor de cada x de una barra. Sin widgets, para probarlos
// sin pantalla.

#include "ColorHsv.h"

#include "app_export.h"

#include <QPointF>
#include <QRectF>

#include <optional>

class QPainter;

namespace PintoresColor {

// Diámetro del pomo de la rueda y de las barras.
inline constexpr double diametroPomo = 22;

// La rueda de `valor` en el círculo inscrito en `area`: tonos a su ángulo (0 a la derecha, creciendo en
// el sentido de las agujas del reloj con y hacia abajo), saturación del centro (blanco) al borde, y negro
// encima a 1 − valor.
APP_EXPORT void pintarRueda(QPainter& pintor, const QRectF& area, double valor);
// Blanco con casillas grises de `lado`; la de arriba a la izquierda, gris.
APP_EXPORT void pintarDamero(QPainter& pintor, const QRectF& area, double lado);
// Blanco con una diagonal en el acento de arriba a la derecha a abajo a la izquierda.
APP_EXPORT void pintarTachado(QPainter& pintor, const QRectF& area);
// Sin color, el tachado; translúcido, sobre un damero de 6; opaco, lleno.
APP_EXPORT void pintarRelleno(QPainter& pintor, const QRectF& area, std::optional<QRgb> color);

// El tono y la saturación que elige un punto `p` de una rueda de lado `lado` (coordenadas de la rueda);
// fuera del círculo, saturación 1 a su ángulo. El valor y el alfa de `actual` se quedan.
APP_EXPORT HsvA enRueda(QPointF p, double lado, const HsvA& actual);
// El centro del pomo que muestra `hsv` en una rueda de lado `lado`: lo inverso de `enRueda`.
APP_EXPORT QPointF centroPomo(const HsvA& hsv, double lado);

// El valor de una x de una barra de ancho `ancho`: el centro del pomo sigue al puntero, 0 y 1 a medio
// pomo de los extremos.
APP_EXPORT double enBarra(double x, double ancho);
// El borde izquierdo del pomo de una barra de ancho `ancho` en `valor`.
APP_EXPORT double izquierdaPomo(double valor, double ancho);

} // namespace PintoresColor
