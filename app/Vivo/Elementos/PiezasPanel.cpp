/*
 * Draws the pieces that the element panels share: elided text, icons, a turning wheel and a
 * centred notice. The functions keep no state; positions and sizes come from the caller.
 * textoLineas paints through texto, and aviso places its icon through icono. texto and aviso leave
 * their font and pen set in the painter, while rueda restores it.
 */
#include "PiezasPanel.h"

#include "Plataforma/Fuentes/Fuentes.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>

#include <cmath>

namespace PiezasPanel {

QFont fuente(double tamano, int peso)
{
    // Sizes below 1 are raised to 1, so a tiny design size never asks for a font of zero or
    // negative size.
    return Fuentes::fuente(QString::fromUtf16(Fuentes::familiaRoboto), std::max(1.0, tamano),
                           static_cast<QFont::Weight>(peso));
}

QColor conOpacidad(QColor color, double opacidad)
{
    // The opacity multiplies the alpha that the colour already has: alpha 0.5 at opacity 0.5 gives
    // 0.25.
    color.setAlphaF(static_cast<float>(std::clamp(color.alphaF() * opacidad, 0.0, 1.0)));
    return color;
}

void texto(QPainter& p, const QRectF& rect, const QString& t, const QFont& f, const QColor& color,
           Qt::Alignment alineacion)
{
    if (rect.width() <= 0)
        return;
    p.setFont(f);
    p.setPen(color);
    const QString corto = QFontMetricsF(f).elidedText(t, Qt::ElideRight, rect.width());
    p.drawText(rect, static_cast<int>(alineacion | Qt::TextSingleLine), corto);
}

void textoLineas(QPainter& p, const QRectF& rect, const QString& t, const QFont& f, const QColor& color,
                 int lineas)
{
    if (rect.width() <= 0)
        return;
    QTextLayout disposicion(t, f);
    disposicion.beginLayout();
    QStringList trozos;
    for (int i = 0; i < lineas; ++i) {
        QTextLine linea = disposicion.createLine();
        if (!linea.isValid())
            break;
        linea.setLineWidth(rect.width());
        // The last line takes all the text that is left, not just what fits, so that texto finds
        // it too long and ends it with an ellipsis. With two lines allowed and text for four, the
        // second piece holds lines two to four.
        trozos.append(t.mid(linea.textStart(), i == lineas - 1 ? -1 : linea.textLength()));
    }
    disposicion.endLayout();
    const double alto = QFontMetricsF(f).height();
    double y = rect.top() + std::max(0.0, (rect.height() - alto * static_cast<double>(trozos.size())) / 2);
    for (const QString& trozo : trozos) {
        texto(p, QRectF(rect.left(), y, rect.width(), alto), trozo.trimmed(), f, color);
        y += alto;
    }
}

double anchoTexto(const QString& t, const QFont& f)
{
    return QFontMetricsF(f).horizontalAdvance(t);
}

void icono(QPainter& p, IconoMaterial i, const QPointF& centro, double tamano, const QColor& color)
{
    i.pintar(p, QRectF(centro.x() - tamano / 2, centro.y() - tamano / 2, tamano, tamano), tamano, color);
}

void rueda(QPainter& p, const QRectF& rect, double trazo, const QColor& color, qint64 ms)
{
    p.save();
    QPen pen(color, trazo);
    pen.setCapStyle(Qt::RoundCap);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    const QRectF r = rect.adjusted(trazo / 2, trazo / 2, -trazo / 2, -trazo / 2);
    // One turn a second: at 250 ms the start is 90 degrees. Qt counts arc angles in sixteenths of
    // a degree, positive anticlockwise, so the minus sign below makes the wheel turn clockwise.
    const int inicio = static_cast<int>((ms % 1000) * 360 / 1000);
    p.drawArc(r, -inicio * 16, 270 * 16);
    p.restore();
}

void aviso(QPainter& p, const QRectF& rect, IconoMaterial i, const QString& t, const QFont& f,
           const QColor& color, double s)
{
    const double lado = 2.2 * s;
    const double altoTexto = QFontMetricsF(f).height() * 2;
    const double alto = lado + 0.4 * s + altoTexto;
    const double y = rect.top() + std::max(0.0, (rect.height() - alto) / 2);
    icono(p, i, QPointF(rect.center().x(), y + lado / 2), lado, color);
    p.setFont(f);
    p.setPen(color);
    p.drawText(QRectF(rect.left() + 0.5 * s, y + lado + 0.4 * s, rect.width() - s, altoTexto),
               Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, t);
}

} // namespace PiezasPanel
