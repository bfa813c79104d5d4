/*
 * Draws the logo's radar rings for one animation value. pintar asks anillos for the radius and
 * opacity of the visible rings and draws them around the centre of the area, so no ring is kept
 * between frames.
 */
#include "RippleRadarPainter.h"

#include <QEasingCurve>
#include <QPainter>

#include <cmath>

RippleRadarPainter::RippleRadarPainter(qreal valor, QColor color, qreal tamanoLogo)
    : _valor(valor), _color(std::move(color)), _tamanoLogo(tamanoLogo)
{}

QList<RippleRadarPainter::Anillo> RippleRadarPainter::anillos() const
{
    static const QEasingCurve curva(QEasingCurve::OutCubic);
    QList<Anillo> resultado;
    // The same cycle runs three times, roughly a third apart. With valor 0.5 and a 100 px logo,
    // phase 0 gives t 0.5, e 0.875, radius 74.06 and opacity 0.275.
    for (const qreal fase : {0.0, 0.33, 0.66}) {
        const qreal t = std::fmod(_valor + fase, 1.0);
        const qreal e = curva.valueForProgress(t);
        const qreal opacidad = std::clamp(1.0 - t, 0.0, 1.0) * 0.55;
        if (opacidad <= 0.01)
            continue;
        resultado.append(Anillo{_tamanoLogo / 2.0 * (1.0 + 0.55 * e), opacidad});
    }
    return resultado;
}

void RippleRadarPainter::pintar(QPainter& pintor, const QSizeF& tamano) const
{
    const QPointF centro(tamano.width() / 2.0, tamano.height() / 2.0);
    pintor.save();
    pintor.setRenderHint(QPainter::Antialiasing);
    pintor.setBrush(Qt::NoBrush);
    for (const Anillo& anillo : anillos()) {
        QColor color = _color;
        color.setAlphaF(static_cast<float>(_color.alphaF() * anillo.opacidad));
        pintor.setPen(QPen(color, 1.5));
        pintor.drawEllipse(centro, anillo.radio, anillo.radio);
    }
    pintor.restore();
}

bool RippleRadarPainter::debeRepintar(const RippleRadarPainter& anterior) const
{
    return anterior._color != _color || anterior._tamanoLogo != _tamanoLogo;
}
