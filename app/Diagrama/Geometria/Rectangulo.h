#pragma once

#include <QPointF>
#include <QRectF>

// Rectángulo del lienzo dado por sus cuatro lados (izquierda, arriba, derecha, abajo), tal como lo
// calculan las operaciones de huecos: así los lados redondeados se comparan sin restas.
struct Rectangulo
{
    double izquierda = 0.0;
    double arriba = 0.0;
    double derecha = 0.0;
    double abajo = 0.0;

    double ancho() const { return derecha - izquierda; }
    double alto() const { return abajo - arriba; }
    QPointF centro() const { return QPointF((izquierda + derecha) / 2.0, (arriba + abajo) / 2.0); }
    QRectF rect() const { return QRectF(izquierda, arriba, derecha - izquierda, abajo - arriba); }

    // Caja que abarca los dos.
    Rectangulo unido(const Rectangulo& otro) const
    {
        return {std::min(izquierda, otro.izquierda), std::min(arriba, otro.arriba),
                std::max(derecha, otro.derecha), std::max(abajo, otro.abajo)};
    }

    bool operator==(const Rectangulo&) const = default;
};
