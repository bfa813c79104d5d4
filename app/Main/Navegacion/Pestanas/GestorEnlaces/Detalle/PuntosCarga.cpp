/*
 * Draws three pulsing dots from one shared animation: a change in its value repaints the widget,
 * and painting turns that value into the opacity and height of a dot. Showing the widget starts
 * the cycle and hiding it stops it, so a hidden indicator asks for no repaints.
 */
#include "PuntosCarga.h"

#include "Kit/Tokens.h"
#include "Plataforma/Toolkit/Animacion.h"
#include "TokensDetalle.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

PuntosCarga::PuntosCarga(QWidget* padre) : QWidget(padre), _anim(new Animacion(periodo, this))
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(_anim, &Animacion::cambiado, this, [this] { update(); });
}

double PuntosCarga::pulso(double valor, int i)
{
    static const Curva curva = Curva::entradaSalida();
    // The wrap keeps the phase below 1, and the triangle rises and falls within a turn: value 0.9
    // for dot 2 gives 1.2, phase 0.2 and 0.4 before the curve.
    const double fase = std::fmod(valor + 0.15 * i, 1.0);
    const double p = fase < 0.5 ? 2 * fase : 2 * (1 - fase);
    return curva(std::clamp(p, 0.0, 1.0));
}

double PuntosCarga::valor() const
{
    return _anim->valor();
}

QSize PuntosCarga::sizeHint() const
{
    return {static_cast<int>(3 * (diametro + 2 * hueco)), 16};
}

void PuntosCarga::showEvent(QShowEvent* evento)
{
    QWidget::showEvent(evento);
    _anim->repetir(false);
}

void PuntosCarga::hideEvent(QHideEvent* evento)
{
    QWidget::hideEvent(evento);
    _anim->detener();
}

void PuntosCarga::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    // Same 30 px as the size hint, centred if the widget is wider.
    const double ancho = 3 * (diametro + 2 * hueco);
    const double x0 = (width() - ancho) / 2;
    const double yCentro = height() / 2.0;
    for (int i = 0; i < 3; ++i) {
        const double pico = pulso(_anim->valor(), i);
        p.setBrush(Tokens::conAlfa(TokensDetalle::acento, 0.35 + 0.65 * pico));
        const double cx = x0 + hueco + diametro / 2 + i * (diametro + 2 * hueco);
        p.drawEllipse(QPointF(cx, yCentro - 3 * pico), diametro / 2, diametro / 2);
    }
}
