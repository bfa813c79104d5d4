#pragma once

#include "app_export.h"

#include "TipoIcono.h"

#include <QColor>
#include <QPainterPath>
#include <QPointF>
#include <QSizeF>

class QPainter;

// Dibujos de los iconos de parámetro: funciones puras de la fase t del bucle (0..1) o, en el relé con
// estado, de la posición del interruptor. Se dibuja en una caja de 24 × 24 unidades (origen arriba a
// la izquierda, y hacia abajo) que `pintar` escala al tamaño pedido. Los ángulos van en radianes desde
// +x hacia +y (positivos en el sentido de las agujas del reloj en pantalla).
namespace PintorIconoParametro {

// Guarda el pintor, escala la caja de 24 × 24 a `tamano`, dibuja el tipo en la fase `t` con `color`
// (su opacidad multiplica todas las del dibujo) y restaura el pintor.
APP_EXPORT void pintar(QPainter& pintor, const QSizeF& tamano, TipoIcono tipo, double t, const QColor& color);

// Posición del mando del relé cuando da vueltas sin estado conocido.
APP_EXPORT double posicionReleEnBucle(double t);
// El trozo de cada contorno entre las longitudes desde·L y hasta·L (L, la de ese contorno), medido
// sobre el contorno aplanado; con `hasta` > 1 da la vuelta por el principio.
APP_EXPORT QPainterPath trozo(const QPainterPath& trayecto, double desde, double hasta);
// Longitud de cada contorno aplanado, en el orden del trayecto.
APP_EXPORT QList<double> longitudesContornos(const QPainterPath& trayecto);

// Puntos con que los dibujos se comprueban (unidades de la caja).
APP_EXPORT QPointF pasadorCompresor(double t);
APP_EXPORT double pistonCompresor(double t); // y del pasador del pistón
APP_EXPORT QPointF plumaEstadoEquipo(double t);
APP_EXPORT double anchoVolanteValvula(double t);

} // namespace PintorIconoParametro
