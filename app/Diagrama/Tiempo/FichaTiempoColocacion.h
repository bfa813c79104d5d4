#pragma once

#include "app_export.h"

#include <QRectF>
#include <QSizeF>

// Dónde se abre la ficha de detalle de un elemento del tiempo pequeño, junto a él: del ancho de la ventana
// (360 como mucho, con 12 de margen), centrada sobre el elemento sin salirse, debajo si caben 420 o hay más
// sitio que encima, y si no encima, a 8 del elemento. Lo que no quepa se desplaza dentro de la ficha.
struct APP_EXPORT ColocacionFicha
{
    double izquierda = 0;
    double ancho = 0;
    bool debajo = true;
    // La altura que puede tomar (la del lado elegido menos 8, 160 como poco).
    double alturaMaxima = 0;
    // Debajo, el borde de arriba de la ficha; encima, el de abajo.
    double borde = 0;

    // El rectángulo de una ficha que quiere `altura` (recortada a la máxima).
    QRectF rect(double altura) const;
    // El punto del que crece al abrirse: el centro de arriba debajo, el de abajo encima.
    QPointF ancla() const;
};

namespace DetalleTiempo {

// La colocación para una ventana de `ventana` y el elemento en `aspecto` (coordenadas de la ventana).
APP_EXPORT ColocacionFicha _ficha(QSizeF ventana, const QRectF& aspecto);

} // namespace DetalleTiempo
