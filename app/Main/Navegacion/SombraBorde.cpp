#include "SombraBorde.h"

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
    degradado.setColorAt(0, QColor(0, 0, 0, 23));
    degradado.setColorAt(0.45, QColor(0, 0, 0, 6));
    degradado.setColorAt(1, QColor(0, 0, 0, 0));
    p.fillRect(rect(), degradado);
}
