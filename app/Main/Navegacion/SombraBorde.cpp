/*
 * Paints a strip with a vertical three-stop gradient, from the strong shadow token through the
 * soft one at 45% to the transparent one; exchanging the start and end y is all that reverses it.
 */
#include "SombraBorde.h"

#include "Kit/Tokens.h"

#include <QLinearGradient>
#include <QPainter>

SombraBorde::SombraBorde(bool haciaAbajo, QWidget* padre) : QWidget(padre), _haciaAbajo(haciaAbajo)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFixedHeight(10);
}

void SombraBorde::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    QLinearGradient degradado(0, _haciaAbajo ? 0 : height(), 0, _haciaAbajo ? height() : 0);
    degradado.setColorAt(0, QColor::fromRgba(Tokens::sombraBordeFuerte));
    degradado.setColorAt(0.45, QColor::fromRgba(Tokens::sombraBordeSuave));
    degradado.setColorAt(1, QColor::fromRgba(Tokens::transparente));
    p.fillRect(rect(), degradado);
}
