/*
 * Paints the screen background in its own coordinates: first the flat colour, then, if there is a
 * gradient with at least two colours, the gradient over it, so translucent stops let the flat
 * colour show.
 */
#include "FondoPantallaWidget.h"

#include <QConicalGradient>
#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>

#include <cmath>
#include <numbers>

void FondoPantallaWidget::pintar(QPainter& p, const ContextoPintura& c)
{
    const QRectF caja(QPointF(), _rect.size());
    if (c.limites)
        anotarLimite(LimiteElemento::fondo(), p, c);
    p.fillRect(caja, QColor::fromRgba(_fondo.color()));
    // Two colours are the minimum because the stops below divide by n - 1; three colours land at
    // 0, 0.5 and 1.
    if (!_fondo.degradado() || _fondo.degradado()->colores().size() < 2)
        return;
    const DegradadoRelleno& d = *_fondo.degradado();
    QGradientStops paradas;
    const auto n = d.colores().size();
    for (qsizetype i = 0; i < n; ++i)
        paradas.append(
            {static_cast<double>(i) / static_cast<double>(n - 1), QColor::fromRgba(d.colores()[i])});
    const QPointF centro = caja.center();
    switch (d.tipo()) {
    case TipoDegradado::lineal: {
        // Ángulo en grados, horario desde +x; el segmento cruza la caja entera.
        const double a = d.angulo() * std::numbers::pi / 180;
        const QPointF dir(std::cos(a), std::sin(a));
        // Half the box's extent along the direction: for 200 x 100 it is 100 at 0 degrees and 50
        // at 90, so the end colours fall on the edges.
        const double medio = (std::abs(dir.x()) * caja.width() + std::abs(dir.y()) * caja.height()) / 2;
        QLinearGradient g(centro - dir * medio, centro + dir * medio);
        g.setStops(paradas);
        p.fillRect(caja, g);
        break;
    }
    case TipoDegradado::radial: {
        // Half the diagonal, so the last colour is reached exactly at the corners: 300 x 400 gives
        // 250.
        QRadialGradient g(centro, std::hypot(caja.width(), caja.height()) / 2);
        g.setStops(paradas);
        p.fillRect(caja, g);
        break;
    }
    case TipoDegradado::barrido: {
        // Qt measures this angle counter-clockwise, so the sign is flipped: 90 starts the sweep
        // pointing down.
        QConicalGradient g(centro, -d.angulo());
        g.setStops(paradas);
        p.fillRect(caja, g);
        break;
    }
    }
}
