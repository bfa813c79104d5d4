/*
 * Draws a dashed rounded outline by cutting the path into dashes itself instead of using a pen
 * pattern. pintar takes the closed path from contorno, tramos turns its length and the phase into
 * intervals, and each interval is retraced as a short polyline along the path. A new phase moves
 * the dashes and counts as a change in debeRepintar.
 */
#include "BordeDiscontinuoPainter.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace BordeDiscontinuoInterno {

constexpr qreal trazo = 10.0;
constexpr qreal paso = 17.0;    // trazo + hueco de 7
constexpr qreal muestreo = 1.0; // px entre puntos al recorrer el contorno

} // namespace BordeDiscontinuoInterno

BordeDiscontinuoPainter::BordeDiscontinuoPainter(QColor color, qreal radio, qreal fase)
    : _color(std::move(color)), _radio(radio), _fase(fase)
{}

QList<QPair<qreal, qreal>> BordeDiscontinuoPainter::tramos(qreal longitud, qreal fase)
{
    using namespace BordeDiscontinuoInterno;
    QList<QPair<qreal, qreal>> resultado;
    // Primer trazo que puede asomar: el que empieza en fase − 10 o el primero después de él.
    qreal s = fase - trazo;
    // A very negative phase advances by whole steps, which keeps the pattern aligned: phase -30
    // gives s = -40, two steps of 17 bring it to -6, and the first dash shows as [0, 4).
    if (s < -trazo)
        s += std::ceil((-trazo - s) / paso) * paso;
    for (; s < longitud; s += paso) {
        const qreal desde = std::max<qreal>(s, 0.0);
        const qreal hasta = std::min(s + trazo, longitud);
        // Drops dashes clipped to nothing: with phase 0 and length 30, s = -10 leaves an empty
        // piece, then come [7, 17) and [24, 30).
        if (hasta > desde)
            resultado.append({desde, hasta});
    }
    return resultado;
}

QPainterPath BordeDiscontinuoPainter::contorno(const QSizeF& tamano) const
{
    QPainterPath camino;
    camino.addRoundedRect(QRectF(QPointF(0, 0), tamano).adjusted(1, 1, -1, -1), _radio, _radio);
    return camino;
}

void BordeDiscontinuoPainter::pintar(QPainter& pintor, const QSizeF& tamano) const
{
    const QPainterPath camino = contorno(tamano);
    const qreal longitud = camino.length();
    if (longitud <= 0)
        return;
    pintor.save();
    pintor.setRenderHint(QPainter::Antialiasing);
    pintor.setBrush(Qt::NoBrush);
    pintor.setPen(QPen(_color, 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    for (const auto& [desde, hasta] : tramos(longitud, _fase)) {
        QPainterPath tramo;
        tramo.moveTo(camino.pointAtPercent(camino.percentAtLength(desde)));
        for (qreal l = desde + BordeDiscontinuoInterno::muestreo; l < hasta;
             l += BordeDiscontinuoInterno::muestreo)
            tramo.lineTo(camino.pointAtPercent(camino.percentAtLength(l)));
        // The sampling loop stops short of hasta, so the exact end is added here and the dash
        // keeps its full length.
        tramo.lineTo(camino.pointAtPercent(camino.percentAtLength(hasta)));
        pintor.drawPath(tramo);
    }
    pintor.restore();
}

bool BordeDiscontinuoPainter::debeRepintar(const BordeDiscontinuoPainter& anterior) const
{
    return anterior._color != _color || anterior._fase != _fase;
}
