/*
 * Places a detail card above or below a weather element and gives its rectangle and the point it
 * grows from.
 */
#include "FichaTiempoColocacion.h"

#include <algorithm>

QRectF ColocacionFicha::rect(double altura) const
{
    const double h = std::min(altura, alturaMaxima);
    return debajo ? QRectF(izquierda, borde, ancho, h) : QRectF(izquierda, borde - h, ancho, h);
}

QPointF ColocacionFicha::ancla() const
{
    return {izquierda + ancho / 2, borde};
}

ColocacionFicha DetalleTiempo::_ficha(QSizeF ventana, const QRectF& aspecto)
{
    const double W = ventana.width();
    const double H = ventana.height();
    ColocacionFicha c;
    c.ancho = std::min(360.0, W - 24);
    // The inner max keeps the upper bound from falling below 12 in a very narrow window, since
    // clamp needs ordered bounds.
    c.izquierda = std::clamp(aspecto.center().x() - c.ancho / 2, 12.0, std::max(12.0, W - c.ancho - 12));
    const double abajo = H - aspecto.bottom() - 12;
    const double arriba = aspecto.top() - 12;
    c.debajo = abajo >= 420 || abajo >= arriba;
    c.alturaMaxima = std::max(160.0, (c.debajo ? abajo : arriba) - 8);
    c.borde = c.debajo ? aspecto.bottom() + 8 : aspecto.top() - 8;
    return c;
}
