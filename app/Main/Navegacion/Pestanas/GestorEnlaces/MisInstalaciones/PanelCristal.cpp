#include "PanelCristal.h"

#include "Main/Shell/Tokens.h"
#include "Plataforma/Toolkit/FondoModal.h"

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

void PanelCristal::setDetras(QWidget* detras)
{
    _detras = detras;
    update();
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
    _fondo = QImage();
    if (_detras && _detras->isVisible()) {
        // Lo de debajo en la caja (con margen para los bordes del desenfoque), sobre el fondo de la página.
        constexpr double sigma = 18;
        const QRect caja0(_detras->mapFrom(window(), mapTo(window(), QPoint(0, 0))), size());
        const int margen = static_cast<int>(2 * sigma);
        // La zona entera aunque salga de lo de debajo: lo que sobra es fondo de página, y el desenfoque
        // no ve bordes cortados.
        const QRect zona = caja0.adjusted(-margen, -margen, margen, margen);
        const QRect visible = zona.intersected(_detras->rect());
        if (!visible.isEmpty()) {
            const double dpr = devicePixelRatioF();
            QImage debajo((QSizeF(zona.size()) * dpr).toSize(), QImage::Format_ARGB32_Premultiplied);
            debajo.setDevicePixelRatio(dpr);
            debajo.fill(QColor::fromRgba(Tokens::fondoPagina));
            {
                QPainter q(&debajo);
                _detras->render(&q, visible.topLeft() - zona.topLeft(), QRegion(visible),
                                QWidget::DrawChildren);
            }
            const FondoModal::Recorte r =
                FondoModal::recortar(debajo, caja0.translated(-zona.topLeft()), sigma);
            _fondo = r.imagen;
            if (!_fondo.isNull()) {
                p.save();
                p.setClipPath(forma);
                p.drawImage(r.zona, _fondo);
                p.restore();
            }
        }
    }
    if (_fondo.isNull())
        p.fillPath(forma, Tokens::conAlfa(Tokens::blanco, 0.55));
    p.fillPath(forma, g);
    p.setPen(QPen(Tokens::conAlfa(Tokens::blanco, 0.6), 1));
    p.drawPath(forma);
}
