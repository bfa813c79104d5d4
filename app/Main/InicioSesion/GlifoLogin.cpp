/*
 * Paints one icon glyph over an optional shape and can act as a small button. setFondo and
 * setPulsable change the state that paintEvent and mouseReleaseEvent read, while the glyph drawing
 * itself is left to IconosLogin::pintar.
 */
#include "GlifoLogin.h"

#include "IconosLogin.h"

#include <QMouseEvent>
#include <QPainter>

GlifoLogin::GlifoLogin(char16_t codigo, double tamanoPx, QColor color, QSize tamano, QWidget* padre)
    : QWidget(padre), _codigo(codigo), _tamano(tamanoPx), _color(std::move(color))
{
    setFixedSize(tamano);
    // Until setPulsable(true), mouse events pass through to the widget beneath.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void GlifoLogin::setFondo(QColor fondo, QColor contorno, double anchoContorno, double radio)
{
    _fondo = std::move(fondo);
    _contorno = std::move(contorno);
    _anchoContorno = anchoContorno;
    _radio = radio;
    update();
}

void GlifoLogin::setPulsable(bool pulsable)
{
    _pulsable = pulsable;
    setAttribute(Qt::WA_TransparentForMouseEvents, !pulsable);
    setCursor(pulsable ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void GlifoLogin::paintEvent(QPaintEvent*)
{
    QPainter pintor(this);
    pintor.setRenderHint(QPainter::Antialiasing);
    // The pen is centred on the outline, so the box shrinks by half its width on each side to keep
    // the stroke inside: a 2 px outline on a 24 px widget gives a 22 px box.
    const QRectF caja = QRectF(rect()).adjusted(_anchoContorno / 2, _anchoContorno / 2, -_anchoContorno / 2,
                                                -_anchoContorno / 2);
    if (_fondo.isValid() || _contorno.isValid()) {
        pintor.setBrush(_fondo.isValid() ? QBrush(_fondo) : Qt::NoBrush);
        pintor.setPen(_contorno.isValid() && _anchoContorno > 0 ? QPen(_contorno, _anchoContorno)
                                                                : Qt::NoPen);
        if (_radio < 0)
            pintor.drawEllipse(caja);
        else
            pintor.drawRoundedRect(caja, _radio, _radio);
    }
    IconosLogin::pintar(pintor, rect(), _codigo, _tamano, _color);
}

void GlifoLogin::mouseReleaseEvent(QMouseEvent* evento)
{
    if (_pulsable && evento->button() == Qt::LeftButton && rect().contains(evento->position().toPoint()))
        emit pulsado();
}
