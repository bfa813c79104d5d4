/*
 * Paints a 270-degree arc whose start angle follows a repeating one-second animation, started when
 * the widget is shown and stopped when it is hidden.
 */
#include "IndicadorCarga.h"

#include "Kit/Tokens.h"

#include "Plataforma/Toolkit/Animacion.h"

#include <QPainter>

using namespace std::chrono_literals;

IndicadorCarga::IndicadorCarga(QWidget* padre) : QWidget(padre), _giro(new Animacion(1000ms, this))
{
    connect(_giro, &Animacion::cambiado, this, qOverload<>(&QWidget::update));
}

void IndicadorCarga::showEvent(QShowEvent*)
{
    _giro->repetir(false);
}

void IndicadorCarga::hideEvent(QHideEvent*)
{
    _giro->detener();
}

void IndicadorCarga::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), QColor::fromRgba(Tokens::fondoPagina));
    QPen pluma(QColor::fromRgba(Tokens::rojoMarca), 4);
    pluma.setCapStyle(Qt::RoundCap);
    p.setPen(pluma);
    const QRectF aro(width() / 2.0 - 18, height() / 2.0 - 18, 36, 36);
    // drawArc takes sixteenths of a degree, with positive angles counter-clockwise, so a value of
    // 0.25 starts the arc at -1440, a quarter turn clockwise.
    p.drawArc(aro, qRound(-360 * 16 * _giro->valor()), 270 * 16);
}
