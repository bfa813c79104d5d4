/*
 * Draws one line of text as a clickable link and reports a left click through pulsado. Measuring
 * and painting both build their font in fuente(), so the size hint fits the text as drawn.
 */
#include "EnlaceLogin.h"

#include "Plataforma/Fuentes/Fuentes.h"

#include <QMouseEvent>
#include <QPainter>

EnlaceLogin::EnlaceLogin(QString texto, QColor color, double tamanoPx, int peso, QWidget* padre)
    : QWidget(padre), _texto(std::move(texto)), _color(std::move(color)), _tamano(tamanoPx), _peso(peso)
{
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(_texto);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void EnlaceLogin::setSubrayado(bool subrayado)
{
    _subrayado = subrayado;
    // The underline belongs to the font that sizeHint() measures, so the layout is asked again
    // before repainting.
    updateGeometry();
    update();
}

void EnlaceLogin::setActivo(bool activo)
{
    _activo = activo;
    setCursor(activo ? Qt::PointingHandCursor : Qt::ArrowCursor);
    update();
}

QFont EnlaceLogin::fuente() const
{
    QFont f = Fuentes::fuente(QString::fromUtf16(Fuentes::familiaRoboto), _tamano,
                              static_cast<QFont::Weight>(_peso));
    f.setUnderline(_subrayado);
    return f;
}

QSize EnlaceLogin::sizeHint() const
{
    const QFontMetrics m(fuente());
    return QSize(m.horizontalAdvance(_texto) + 4, m.height() + 4);
}

void EnlaceLogin::paintEvent(QPaintEvent*)
{
    QPainter pintor(this);
    pintor.setRenderHint(QPainter::TextAntialiasing);
    pintor.setFont(fuente());
    QColor color = _color;
    // Dimming multiplies the colour's own alpha: 1.0 becomes 0.4 and 0.5 becomes 0.2.
    if (!_activo)
        color.setAlphaF(color.alphaF() * 0.4f);
    pintor.setPen(color);
    pintor.drawText(rect(), Qt::AlignCenter, _texto);
}

void EnlaceLogin::mouseReleaseEvent(QMouseEvent* evento)
{
    // Qt sends the release to the widget that took the press, so letting go outside cancels the
    // click.
    if (_activo && evento->button() == Qt::LeftButton && rect().contains(evento->position().toPoint()))
        emit pulsado();
}
