/*
 * Draws an underlined text that acts as a link and emits `pulsado` on a left click. `sizeHint` and
 * `paintEvent` both take the font from `fuente`, so the measured size matches what is drawn.
 */
#include "EnlaceLogin.h"

#include "Plataforma/Fuentes/Fuentes.h"

#include <QMouseEvent>
#include <QPainter>

EnlaceLogin::EnlaceLogin(QString texto, QColor color, double tamanoPx, int peso, QWidget* padre)
    : QWidget(padre)
    , _texto(std::move(texto))
    , _color(std::move(color))
    , _tamano(tamanoPx)
    , _peso(peso)
{
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(_texto);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QFont EnlaceLogin::fuente() const
{
    QFont f = Fuentes::fuente(QString::fromUtf16(Fuentes::familiaRoboto), _tamano, static_cast<QFont::Weight>(_peso));
    f.setUnderline(true);
    return f;
}

QSize EnlaceLogin::sizeHint() const
{
    const QFontMetrics m(fuente());
    // Leaves 2 px on each side of the centred text.
    return QSize(m.horizontalAdvance(_texto) + 4, m.height() + 4);
}

void EnlaceLogin::paintEvent(QPaintEvent*)
{
    QPainter pintor(this);
    pintor.setRenderHint(QPainter::TextAntialiasing);
    pintor.setFont(fuente());
    pintor.setPen(_color);
    pintor.drawText(rect(), Qt::AlignCenter, _texto);
}

void EnlaceLogin::mouseReleaseEvent(QMouseEvent* evento)
{
    // Releasing outside the widget does not count, so dragging away cancels the click.
    if (evento->button() == Qt::LeftButton && rect().contains(evento->position().toPoint()))
        emit pulsado();
}
