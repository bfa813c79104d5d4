#include "PanelCristal.h"

#include "Main/Shell/Tokens.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>

PanelCristal::PanelCristal(QWidget* contenido, QMargins relleno, double opacidad, QWidget* padre)
    : QWidget(padre), _contenido(contenido), _opacidad(opacidad)
{
    auto* caja = new QHBoxLayout(this);
    caja->setContentsMargins(relleno);
    caja->addWidget(contenido);
}

void PanelCristal::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF caja = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -2.5);
    QPainterPath forma;
    forma.addRoundedRect(caja, 12, 12);
    p.fillPath(forma.translated(0, 2), Tokens::conAlfa(Tokens::negro, 0.06));
    QLinearGradient g(caja.topLeft(), caja.bottomRight());
    g.setColorAt(0, Tokens::conAlfa(Tokens::TarjetaEnlace::panelCristal, 0.72 * _opacidad));
    g.setColorAt(1, Tokens::conAlfa(Tokens::TarjetaEnlace::panelCristal, 0.5 * _opacidad));
    // Sin el fondo desenfocado, un velo blanco debajo para que el texto se lea sobre las tarjetas.
    p.fillPath(forma, Tokens::conAlfa(Tokens::blanco, 0.55));
    p.fillPath(forma, g);
    p.setPen(QPen(Tokens::conAlfa(Tokens::blanco, 0.6), 1));
    p.drawPath(forma);
}
