#pragma once

#include "app_export.h"

#include "Main/Navegacion/Pestanas/GestorEnlaces/Diagrama/Documento/ElementoTuberia.h"

#include <QList>
#include <QPainterPath>
#include <QPointF>

// Geometría compartida de lo que se dibuja a lo largo de una ruta.

// Un asa por tramo del usuario: el centro del trozo de ruta más largo de ese tramo.
APP_EXPORT QList<QPointF> centrosDeTramos(const ElementoTuberia& tuberia);
// Trazo abierto por los puntos: codos redondeados con `radio` y, con `salto` > 0, un semicírculo en
// cada cruce (hacia arriba en tramos horizontales, hacia la izquierda en verticales).
APP_EXPORT QPainterPath caminoTuberia(const QList<QPointF>& puntos, double radio,
                                      const QList<QPointF>& cruces = {}, double salto = 0);

// Geometría de dibujo de un objeto tubería, en coordenadas del elemento (pantalla menos el origen de
// su marco). Se calcula en el primer uso y vive con el objeto; un objeto nuevo calcula la suya.
struct APP_EXPORT GeometriaTuberia
{
    QList<QPointF> ruta;
    QPainterPath camino;
    // Largo del único contorno de `camino`.
    double longitud = 0;

    static const GeometriaTuberia& de(const ElementoTuberia& tuberia);
};
