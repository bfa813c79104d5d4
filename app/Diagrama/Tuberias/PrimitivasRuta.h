#pragma once

#include "app_export.h"

#include <QList>
#include <QPointF>

#include <optional>
#include <utility>

// Funciones puras sobre rutas: listas de puntos en coordenadas de pantalla (y hacia abajo).

// Vector unitario del eje más cercano; un vector nulo da (1, 0).
APP_EXPORT std::optional<QPointF> enEje(const std::optional<QPointF>& vector);
// Sin puntos a menos de 0.5 del anterior ni puntos intermedios de tramos horizontales o verticales.
APP_EXPORT QList<QPointF> sinRepetidos(const QList<QPointF>& puntos);
// Distancia mínima a la polilínea; infinita con menos de dos puntos.
APP_EXPORT double distanciaARuta(QPointF punto, const QList<QPointF>& ruta);
// (fracción del largo 0..1 del punto de la ruta más cercano, distancia a él); con empates, el tramo
// anterior.
APP_EXPORT std::pair<double, double> fraccionEnRuta(const QList<QPointF>& ruta, QPointF punto);
// (punto a esa fracción del largo, dirección unitaria del tramo que lo contiene).
APP_EXPORT std::pair<QPointF, QPointF> puntoEnRuta(const QList<QPointF>& ruta, double fraccion);
