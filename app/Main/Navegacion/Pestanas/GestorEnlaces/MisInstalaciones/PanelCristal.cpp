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

void PanelCristal::_actualizarFondo()
{
    const double dpr = devicePixelRatioF();
    QImage debajo;
    QRect visible;
    if (_detras && _detras->isVisible()) {
        // Lo de debajo en la caja, con margen para los bordes del desenfoque; solo lo que cae dentro de
        // lo de debajo: fuera, el desenfoque repite el borde en vez de mezclar un color supuesto.
        constexpr double sigma = 18;
        const QRect caja0(_detras->mapFrom(window(), mapTo(window(), QPoint(0, 0))), size());
        const int margen = static_cast<int>(2 * sigma);
        visible = caja0.adjusted(-margen, -margen, margen, margen).intersected(_detras->rect());
        if (!visible.isEmpty()) {
            debajo = QImage((QSizeF(visible.size()) * dpr).toSize(), QImage::Format_ARGB32_Premultiplied);
            debajo.setDevicePixelRatio(dpr);
            debajo.fill(Qt::transparent);
            QPainter q(&debajo);
            _detras->render(&q, QPoint(), QRegion(visible), QWidget::DrawChildren);
            q.end();
            // Lo que no pinta nadie es el fondo de la página.
            QImage base(debajo.size(), QImage::Format_ARGB32_Premultiplied);
            base.setDevicePixelRatio(dpr);
            base.fill(QColor::fromRgba(Tokens::fondoPagina));
            QPainter b(&base);
            b.drawImage(QPoint(), debajo);
            b.end();
            debajo = base;
        }
        // Solo se desenfoca de nuevo si lo de debajo (o dónde cae el panel) ha cambiado: un parpadeo del
        // cursor del campo repinta el panel sin que cambie nada detrás.
        if (debajo != _debajo || caja0 != _cajaDebajo) {
            _debajo = debajo;
            _cajaDebajo = caja0;
            const FondoModal::Recorte r =
                FondoModal::recortar(debajo, caja0.translated(-visible.topLeft()), sigma);
            _fondo = r.imagen;
            _zonaFondo = r.zona;
            _compuesto = QImage();
        }
    } else if (!_fondo.isNull() || !_debajo.isNull()) {
        _fondo = QImage();
        _debajo = QImage();
        _compuesto = QImage();
    }
    const QSize tamano = (QSizeF(size()) * dpr).toSize();
    if (_fondo.isNull() || (!_compuesto.isNull() && _compuesto.size() == tamano))
        return;
    // Fondo y velo de color se mezclan con 16 bits por canal y se redondean una sola vez: en 8 bits el
    // degradado tenue sobre el gris deja manchas de un nivel que suben y bajan.
    QImage c(tamano, QImage::Format_RGBA64_Premultiplied);
    c.setDevicePixelRatio(dpr);
    c.fill(QColor::fromRgba(Tokens::fondoPagina));
    QPainter q(&c);
    q.setRenderHint(QPainter::SmoothPixmapTransform);
    q.drawImage(_zonaFondo, _fondo);
    q.fillRect(rect(), _degradado());
    q.end();
    _compuesto = c.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

QLinearGradient PanelCristal::_degradado() const
{
    const QRectF caja = _caja();
    QLinearGradient g(caja.topLeft(), caja.bottomRight());
    g.setColorAt(0, Tokens::conAlfa(Tokens::TarjetaEnlace::panelCristal, 0.72 * _opacidad));
    g.setColorAt(1, Tokens::conAlfa(Tokens::TarjetaEnlace::panelCristal, 0.5 * _opacidad));
    return g;
}

QRectF PanelCristal::_caja() const
{
    return QRectF(rect()).adjusted(0.5, 0.5, -0.5, -2.5);
}

void PanelCristal::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath forma;
    forma.addRoundedRect(_caja(), 12, 12);
    p.fillPath(forma.translated(0, 2), Tokens::conAlfa(Tokens::negro, 0.06));
    _actualizarFondo();
    if (_compuesto.isNull()) {
        p.fillPath(forma, Tokens::conAlfa(Tokens::blanco, 0.55));
        p.fillPath(forma, _degradado());
    } else {
        p.save();
        p.setClipPath(forma);
        p.drawImage(QPoint(), _compuesto);
        p.restore();
    }
    p.setPen(QPen(Tokens::conAlfa(Tokens::blanco, 0.6), 1));
    p.drawPath(forma);
}
