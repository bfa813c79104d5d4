/*
 * Draws a glyph of the icon font centred in a rectangle and restores the painter's state
 * afterwards.
 */
#include "IconosLogin.h"

#include "Plataforma/Fuentes/Fuentes.h"

#include <QFontMetricsF>
#include <QPainter>

namespace IconosLogin {

void pintar(QPainter& pintor, const QRectF& rect, char16_t codigo, double tamanoPx, const QColor& color)
{
    // Registration comes first because the font is requested by its family name just below.
    Fuentes::registrar();
    const QFont fuente = Fuentes::fuente(QString::fromUtf16(Fuentes::familiaIconos), tamanoPx);
    const QString glifo{QChar(codigo)};
    const QFontMetricsF metricas(fuente);
    pintor.save();
    pintor.setRenderHint(QPainter::Antialiasing);
    pintor.setRenderHint(QPainter::TextAntialiasing);
    pintor.setFont(fuente);
    pintor.setPen(color);
    // El cuadrado del glifo (avance × avance) centrado en `rect`.
    const double avance = metricas.horizontalAdvance(glifo);
    // drawText takes the baseline, not the top: with ascent 20 and descent 4 it lies 8 px below
    // the centre.
    const QPointF base(rect.center().x() - avance / 2.0,
                       rect.center().y() + (metricas.ascent() - metricas.descent()) / 2.0);
    pintor.drawText(base, glifo);
    pintor.restore();
}

} // namespace IconosLogin
