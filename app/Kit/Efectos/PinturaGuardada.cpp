/*
 * Keeps one pixmap per widget size and pixel ratio, which the caller's function fills on the first
 * paint or after invalidar(), and copies just the requested zone.
 */
#include "PinturaGuardada.h"

#include <QPainter>
#include <QWidget>

void PinturaGuardada::pintar(QPainter& p, const QWidget& widget, const QRect& zona,
                             const std::function<void(QPainter&)>& dibujar)
{
    const qreal dpr = widget.devicePixelRatioF();
    const QSize tam = (QSizeF(widget.size()) * dpr).toSize();
    if (tam.isEmpty())
        return;
    if (_imagen.size() != tam || _imagen.devicePixelRatio() != dpr) {
        _imagen = QPixmap(tam);
        _imagen.setDevicePixelRatio(dpr);
        _imagen.fill(Qt::transparent);
        QPainter q(&_imagen);
        dibujar(q);
    }
    const QRect r = zona.intersected(widget.rect());
    if (r.isEmpty())
        return;
    // The source is in pixmap pixels: at ratio 2, a zone at (10, 5) reads from (20, 10).
    p.drawPixmap(QRectF(r), _imagen, QRectF(QPointF(r.topLeft()) * dpr, QSizeF(r.size()) * dpr));
}
