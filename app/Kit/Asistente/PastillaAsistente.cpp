/*
 * Paints a short text on a rounded, faint background of the same colour and sizes itself to that
 * text.
 */
#include "PastillaAsistente.h"

#include "Kit/Tokens.h"

#include <QFontMetricsF>
#include <QPainter>

PastillaAsistente::PastillaAsistente(QString texto, QColor color, QWidget* padre)
    : QWidget(padre), _texto(std::move(texto)), _color(color)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void PastillaAsistente::setTexto(const QString& texto)
{
    _texto = texto;
    // The size policy is Fixed, so the layout must ask sizeHint again when the text changes.
    updateGeometry();
    update();
}

QSize PastillaAsistente::sizeHint() const
{
    const QFontMetricsF m(Tokens::fuente(10, 700));
    // Leaves 7 px on each side and 2 px above and below: an advance of 30.2 gives 31 + 14 = 45 px.
    return QSize(qCeil(m.horizontalAdvance(_texto)) + 14, qCeil(m.height()) + 4);
}

void PastillaAsistente::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QColor fondo = _color;
    fondo.setAlphaF(_color.alphaF() * 0.10f);
    p.setPen(Qt::NoPen);
    p.setBrush(fondo);
    p.drawRoundedRect(QRectF(rect()), 6, 6);
    p.setPen(_color);
    p.setFont(Tokens::fuente(10, 700));
    p.drawText(rect(), Qt::AlignCenter, _texto);
}
