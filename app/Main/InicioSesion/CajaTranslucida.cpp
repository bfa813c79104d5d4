#include "CajaTranslucida.h"

#include "Main/Arranque/TokensLogin.h"

#include <QPainter>

CajaTranslucida::CajaTranslucida(QWidget* padre) : QWidget(padre)
{
    setAttribute(Qt::WA_NoSystemBackground);
}

void CajaTranslucida::paintEvent(QPaintEvent*)
{
    QPainter pintor(this);
    pintor.setRenderHint(QPainter::Antialiasing);
    pintor.setPen(QPen(QColor::fromRgba(TokensLogin::bordeCaja), 3.0));
    pintor.setBrush(QColor::fromRgba(TokensLogin::fondoCaja));
    pintor.drawRoundedRect(QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5), 16, 16);
}
