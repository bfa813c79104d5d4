#pragma once

#include "app_export.h"

#include "Diagrama/Documento/ElementoTuberia.h"

#include <QList>
#include <QPainterPath>
#include <QPointF>
#include <QPolygonF>

#include <optional>
#include <utility>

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
    // `camino` aplanado (los codos y saltos en tramos rectos) y el largo acumulado hasta cada uno de
    // sus puntos: lo que recorren las marcas del flujo y las flechas sin volver a medir curvas.
    QPolygonF trazado;
    QList<double> acumulado;

    double largoTrazado() const { return acumulado.isEmpty() ? 0.0 : acumulado.back(); }
    // Punto y tangente unitaria a la distancia `s` del principio; nada fuera del trazado o sin él.
    std::optional<std::pair<QPointF, QPointF>> puntoYTangente(double s) const;
    // La polilínea del trazado entre las distancias `a` y `b` (recortadas a él); vacía si no queda nada.
    QPolygonF trozo(double a, double b) const;

    static const GeometriaTuberia& de(const ElementoTuberia& tuberia);
    // La de un camino ya hecho (muestras y pruebas).
    static void aplanar(GeometriaTuberia& geometria);
};
