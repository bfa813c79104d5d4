/*
 * Paints a small upward triangle whose fill runs past its base while its outline covers just the
 * two slanted sides, so no line cuts the tip off from the panel.
 */
#include "PicoPanel.h"

#include "Diagrama/Graficas/TokensGrafica.h"

#include <QPainter>
#include <QPainterPath>

PicoPanel::PicoPanel(QWidget* padre) : QWidget(padre)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // The height is 7 + 2 = 9 px, room for the fill that ends at 8.5.
    setFixedSize(sizeHint());
}

void PicoPanel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    constexpr double w = ancho;
    constexpr double h = alto;
    QPainterPath relleno(QPointF(0, h + 1.5));
    relleno.lineTo(0, h);
    relleno.lineTo(w / 2, 0);
    relleno.lineTo(w, h);
    relleno.lineTo(w, h + 1.5);
    relleno.closeSubpath();
    p.fillPath(relleno, QColor::fromRgba(TokensGrafica::rellenoPanel));
    QPainterPath borde(QPointF(0, h));
    borde.lineTo(w / 2, 0);
    borde.lineTo(w, h);
    p.strokePath(borde, QPen(QColor::fromRgba(TokensGrafica::bordePanel), 1, Qt::SolidLine, Qt::FlatCap,
                             Qt::RoundJoin));
}
