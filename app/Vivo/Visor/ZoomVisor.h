#pragma once

#include <QPointF>
#include <QSizeF>
#include <QTransform>

#include <optional>

// Acercamiento del visor con la rueda: una transformación de coordenadas del visor (escala y
// traslación) por encima de la pantalla ya ajustada y centrada.
namespace ZoomVisor {

inline constexpr double escalaMinima = 1.0;
inline constexpr double escalaMaxima = 5.0;
// Unidades de desplazamiento vertical por cada factor e de escala.
inline constexpr double pasoRueda = 200.0;

// La mayor escala de sus ejes.
double escalaDe(const QTransform& transformacion);

// Lo que hace un giro de rueda de `dy` (abajo positivo: aleja) con el puntero en `puntero` en un
// visor de `tamano`: nada cuando la escala no cambia; la identidad al volver a 1; si no, la escala
// alrededor del puntero con la traslación sujeta para que los bordes de la pantalla no entren.
std::optional<QTransform> tras(const QTransform& actual, double dy, QPointF puntero, QSizeF tamano);

// Arrastre de la pantalla acercada: la traslación más `delta`, sujeta igual que al acercar.
QTransform desplazar(const QTransform& actual, QPointF delta, QSizeF tamano);

} // namespace ZoomVisor
