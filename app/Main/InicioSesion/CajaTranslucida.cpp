#include "CajaTranslucida.h"

#include "Kit/Tokens.h"

#include <QPainter>

CajaTranslucida::CajaTranslucida(QWidget* padre) : QWidget(padre)
{
    setAttribute(Qt::WA_NoSystemBackground);
}

void CajaTranslucida::paintEvent(QPaintEvent*)
{
    QPainter pintor(this);
    pintor.setRenderHint(QPainter::Antialiasing);
    pintor.setPen(QPen(QColor::fromRgba(Tokens::Login::bordeCaja), 3.0));
    pintor.setBrush(QColor::fromRgba(Tokens::Login::fondoCaja));
    pintor.drawRoundedRect(QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5), 16, 16);
}
