#pragma once

#include <QPointF>

// Punto del cuadrado 100 x 100 donde se une una tubería; `direccion` apunta hacia fuera del icono.
struct PuertoIcono
{
    QPointF posicion;
    QPointF direccion;
    double ancho = 10;
};
