/*
 * Turns a run of temperatures into a smooth filled curve with a dot and a label per value. puntos
 * computes coordinates from the box's own origin, and pintar moves the painter there, so points
 * and gradients share one system. Index i of the points belongs to index i of the values, which is
 * how a dot finds its label.
 */
#include "PintorCurva.h"

#include "TextosTiempo.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace PintorCurvaInterno {

constexpr QRgb naranja = 0xFFFF9F43;
constexpr QRgb azul = 0xFF4A90E2;

QColor conAlfa(QRgb rgb, double alfa)
{
    QColor c = QColor::fromRgba(rgb);
    c.setAlphaF(float(alfa));
    return c;
}

} // namespace PintorCurvaInterno

QList<QPointF> PintorCurva::puntos(const QList<double>& valores, QSizeF tamano, double u)
{
    QList<QPointF> salida;
    const qsizetype n = valores.size();
    if (n < 2)
        return salida;
    const auto [menor, mayor] = std::minmax_element(valores.begin(), valores.end());
    const double lo = *menor;
    const double margen = std::max(1.0, *mayor - lo);
    const double w = tamano.width(), h = tamano.height();
    salida.reserve(n);
    for (qsizetype i = 0; i < n; ++i) {
        const double x = w / double(n) * (double(i) + 0.5);
        // With u = 10 and h = 40 the lowest value lands at y = 37 and the highest at 40 - 3 - (40
        // - 3 - 11) = 11, provided they differ by at least 1.
        const double y = h - 0.3 * u - ((valores[i] - lo) / margen) * (h - 0.3 * u - 1.1 * u);
        salida.append(QPointF(x, y));
    }
    return salida;
}

QString PintorCurva::etiqueta(double valor)
{
    return gradosTexto(valor) + u"°"_s;
}

void PintorCurva::pintar(QPainter& p, const QRectF& caja, const QList<double>& valores, double progreso,
                         double u, const QFont& fuente, const QColor& colorEtiquetas)
{
    using namespace PintorCurvaInterno;
    const QList<QPointF> pts = puntos(valores, caja.size(), u);
    if (pts.isEmpty() || progreso <= 0)
        return;
    const double w = caja.width(), h = caja.height();
    p.save();
    p.translate(caja.topLeft());
    // The right edge of the clip falls at progreso × w, since the u added to the width cancels the
    // start at -u. It reaches 2u above and below the box to leave room for the labels.
    p.setClipRect(QRectF(-u, -2 * u, std::clamp(progreso, 0.0, 1.0) * w + u, h + 4 * u));
    p.setRenderHint(QPainter::Antialiasing);

    QPainterPath curva(pts.first());
    for (qsizetype i = 1; i < pts.size(); ++i) {
        const QPointF& a = pts[i - 1];
        const QPointF& b = pts[i];
        const double xm = (a.x() + b.x()) / 2;
        // Both control points sit at the middle x, each at the height of its own end, so a segment
        // never goes above or below its two values.
        curva.cubicTo(QPointF(xm, a.y()), QPointF(xm, b.y()), b);
    }
    QPainterPath area = curva;
    area.lineTo(pts.last().x(), h);
    area.lineTo(pts.first().x(), h);
    area.closeSubpath();
    QLinearGradient relleno(QPointF(0, 1.1 * u), QPointF(0, h + 1.1 * u));
    relleno.setColorAt(0, conAlfa(naranja, 0.22));
    relleno.setColorAt(1, conAlfa(azul, 0.02));
    p.fillPath(area, relleno);

    QLinearGradient calorFrio(QPointF(0, 1.1 * u), QPointF(0, h - 0.3 * u));
    calorFrio.setColorAt(0, QColor::fromRgba(naranja));
    calorFrio.setColorAt(1, QColor::fromRgba(azul));
    QPen trazo(QBrush(calorFrio), u / 8);
    trazo.setCapStyle(Qt::RoundCap);
    trazo.setJoinStyle(Qt::RoundJoin);
    p.setPen(trazo);
    p.setBrush(Qt::NoBrush);
    p.drawPath(curva);

    p.setFont(fuente);
    const QFontMetricsF m(fuente);
    for (qsizetype i = 0; i < pts.size(); ++i) {
        const QPointF& c = pts[i];
        p.setPen(Qt::NoPen);
        // The gradient uses the same coordinates as the curve, so a dot takes the colour the
        // stroke has at that height.
        p.setBrush(calorFrio);
        p.drawEllipse(c, u / 5.5, u / 5.5);
        p.setBrush(Qt::white);
        p.drawEllipse(c, u / 10, u / 10);
        const QString texto = etiqueta(valores[i]);
        const double ancho = m.horizontalAdvance(texto);
        p.setPen(colorEtiquetas);
        p.drawText(QPointF(c.x() - ancho / 2, c.y() - 0.3 * u - m.descent()), texto);
    }
    p.restore();
}
