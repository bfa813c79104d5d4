#pragma once

#include "app_export.h"

#include <QColor>
#include <QPointF>

class QPainter;
class SeguimientoMarcador;

// Gota brillante que marca el punto tocado de una gráfica. No salta al punto nuevo: quien la usa apunta
// el punto exacto como objetivo del seguidor (`apuntar`, fuera del pintado: Qt pinta cuando quiere) y
// la gota se pinta donde el seguidor está (en el punto si aún no está).
//
//      ( ·  )   ← brillo blanco arriba a la izquierda
//     (  ●   )  ← gota blanca con aro del color de la línea
//    ((      )) ← halo del color de la línea, desenfocado
struct APP_EXPORT PuntoTocadoLiquido
{
    QColor color;
    double radio = 0;
    SeguimientoMarcador* marcador = nullptr;

    // Radio del punto según la aparición (limitada a 0..1,25): 6,5 veces, como mucho 11.
    static double radioPara(double aparicion);

    // Con radio 0 ni apunta ni pinta.
    void apuntar(QPointF centro) const;
    void pintar(QPainter& pintor, QPointF centro) const;

    bool operator==(const PuntoTocadoLiquido& otro) const = default;
};
