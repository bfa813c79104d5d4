/*
 * Paints a faint full ring and, over it, an arc whose length follows the progress; each object
 * holds the values of one frame, and debeRepintar compares them with those of the previous one.
 */
#include "AnilloProgresoPainter.h"

#include <QPainter>

AnilloProgresoPainter::AnilloProgresoPainter(qreal progreso, QColor color)
    : _progreso(progreso), _color(std::move(color))
{}

void AnilloProgresoPainter::pintar(QPainter& pintor, const QSizeF& tamano) const
{
    // 1.3 is half the 2.6 pen, which keeps the stroke inside the canvas.
    const QRectF caja = QRectF(QPointF(0, 0), tamano).adjusted(1.3, 1.3, -1.3, -1.3);
    pintor.save();
    pintor.setRenderHint(QPainter::Antialiasing);
    pintor.setBrush(Qt::NoBrush);
    QColor pista = _color;
    pista.setAlphaF(static_cast<float>(_color.alphaF() * 0.12));
    pintor.setPen(QPen(pista, 2.6));
    pintor.drawEllipse(caja);
    if (_progreso > 0) {
        pintor.setPen(QPen(_color, 2.6, Qt::SolidLine, Qt::RoundCap));
        // Qt mide los ángulos en 1/16 de grado, en sentido antihorario desde las 3.
        const int barrido = -static_cast<int>(std::min<qreal>(_progreso, 1.0) * 360.0 * 16.0);
        // A progress of 0.25 sweeps -1440 from the top, a quarter turn; above 1 the arc stays at
        // one full turn.
        pintor.drawArc(caja, 90 * 16, barrido);
    }
    pintor.restore();
}

bool AnilloProgresoPainter::debeRepintar(const AnilloProgresoPainter& anterior) const
{
    return anterior._progreso != _progreso || anterior._color != _color;
}
