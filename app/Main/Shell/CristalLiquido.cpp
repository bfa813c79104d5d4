/*
 * Paints a glass panel over a blurred copy of whatever its parent shows behind it. Showing,
 * moving, resizing or painting the panel queues a capture; the capture grabs the parent, blurs the
 * result and repaints if the backdrop changed. That comparison is what ends the cycle of painting
 * and capturing. A flag shared by all panels keeps them from drawing themselves during a grab. The
 * drawing itself is static, so pintar() can also render a panel without a widget.
 */
#include "CristalLiquido.h"

#include "Tokens.h"

#include "Plataforma/Toolkit/Desenfoque.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace CristalLiquidoInterno {

// Mientras un panel captura lo que tiene detrás no se pinta a sí mismo (ni otro panel).
bool capturandoFondo = false;

} // namespace CristalLiquidoInterno

CristalLiquido::CristalLiquido(QWidget* hijo, double radio, QMargins relleno, double sigma, QWidget* padre)
    : QWidget(padre), _hijo(hijo), _radio(radio), _relleno(relleno), _sigma(sigma)
{
    // Reparenting gives the panel ownership of the child, which Qt deletes along with it.
    if (_hijo)
        _hijo->setParent(this);
}

void CristalLiquido::setTamanoMinimo(QSize tamano)
{
    _minimo = tamano;
    // Tells the enclosing layout to ask for sizeHint() again, as the limits feed into it.
    updateGeometry();
}

void CristalLiquido::setTamanoMaximo(QSize tamano)
{
    _maximo = tamano;
    updateGeometry();
}

double CristalLiquido::margenSombra(double radio)
{
    // Downward shift plus three blur sigmas, beyond which a Gaussian is practically nil: 4.6 times
    // the radius, so 92 for a radius of 20.
    return 0.4 * radio + 3 * 1.4 * radio;
}

QSize CristalLiquido::sizeHint() const
{
    // The maximum is applied last and wins over the minimum. A 100x40 child with margins of 10
    // gives 120x60; a 150x50 minimum raises it to 150x60.
    const QSize dentro = _hijo ? _hijo->sizeHint() : QSize();
    return (dentro + QSize(_relleno.left() + _relleno.right(), _relleno.top() + _relleno.bottom()))
        .expandedTo(_minimo)
        .boundedTo(_maximo);
}

QSize CristalLiquido::minimumSizeHint() const
{
    // Equal to the preferred size, so layouts don't squeeze the panel below it.
    return sizeHint();
}

void CristalLiquido::resizeEvent(QResizeEvent* evento)
{
    QWidget::resizeEvent(evento);
    if (_hijo)
        _hijo->setGeometry(rect().marginsRemoved(_relleno));
}

bool CristalLiquido::event(QEvent* evento)
{
    switch (evento->type()) {
    case QEvent::Show:
    case QEvent::Move:
    case QEvent::Resize:
        _pedirCaptura();
        break;
    default:
        break;
    }
    return QWidget::event(evento);
}

void CristalLiquido::_pedirCaptura()
{
    // Requests made while one is queued are merged, so a Move followed by a Resize costs one grab.
    if (_capturaPedida || _sigma <= 0)
        return;
    _capturaPedida = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Lowered before capturing, so a request raised during the capture is queued rather
            // than lost.
            _capturaPedida = false;
            capturarFondo();
        },
        Qt::QueuedConnection);
}

void CristalLiquido::capturarFondo()
{
    QWidget* padre = parentWidget();
    // Checked when the queued call runs, because the panel may have been hidden or reparented
    // since the request.
    if (!padre || _sigma <= 0 || !isVisible())
        return;
    // Lo que pinta el padre (y sus otros hijos) bajo el panel, sin el panel.
    CristalLiquidoInterno::capturandoFondo = true;
    // grab() paints the parent and its children synchronously, this panel included; the flag makes
    // paintEvent() return at once. geometry() is already in parent coordinates.
    const QImage detras = padre->grab(geometry()).toImage();
    CristalLiquidoInterno::capturandoFondo = false;
    // An unchanged backdrop stops here; calling update() regardless would paint, request another
    // capture and repeat forever.
    if (detras == _detras)
        return;
    _detras = detras;
    _desenfocado = Desenfoque::aplicar(detras, _sigma);
    update();
}

void CristalLiquido::paintEvent(QPaintEvent*)
{
    if (CristalLiquidoInterno::capturandoFondo)
        return;
    QPainter p(this);
    // Uses the stored blur, so a repaint doesn't blur the backdrop again.
    pintarDesenfocado(p, QRectF(rect()), _radio, _desenfocado);
    // Lo de detrás puede haber cambiado (por eso se repinta): se mira después, fuera de la pintura.
    _pedirCaptura();
}

void CristalLiquido::pintar(QPainter& pintor, const QRectF& caja, double radio, double sigma,
                            const QImage& fondo)
{
    pintarDesenfocado(pintor, caja, radio,
                      !fondo.isNull() && sigma > 0 ? Desenfoque::aplicar(fondo, sigma) : QImage());
}

void CristalLiquido::pintarDesenfocado(QPainter& pintor, const QRectF& caja, double radio,
                                       const QImage& fondoDesenfocado)
{
    pintor.save();
    pintor.setRenderHint(QPainter::Antialiasing);
    QPainterPath forma;
    forma.addRoundedRect(caja, radio, radio);

    // Sombra: la forma en negro al 12 %, desenfocada en una imagen aparte.
    const double margen = margenSombra(radio);
    // Room for the shadow on every side, rounded up: a 200x100 box with radius 20 needs 384x284.
    const QSize lado(static_cast<int>(std::ceil(caja.width() + 2 * margen)),
                     static_cast<int>(std::ceil(caja.height() + 2 * margen)));
    if (lado.width() > 0 && lado.height() > 0) {
        QImage sombra(lado, QImage::Format_ARGB32_Premultiplied);
        sombra.fill(Qt::transparent);
        {
            QPainter ps(&sombra);
            ps.setRenderHint(QPainter::Antialiasing);
            // Moves the box from the caller's coordinates to the margin inside the image, plus the
            // shadow's drop; with radius 20 its corner lands at (92, 100).
            ps.translate(margen - caja.left(), margen - caja.top() + 0.4 * radio);
            ps.fillPath(forma, Tokens::conAlfa(Tokens::negro, 0.12));
        }
        sombra = Desenfoque::aplicar(sombra, 1.4 * radio);
        // La sombra solo se ve fuera del cristal (el cristal deja ver su fondo, no la sombra).
        QPainterPath fuera;
        fuera.addRect(QRectF(caja.left() - margen, caja.top() - margen, lado.width(), lado.height()));
        pintor.save();
        pintor.setClipPath(fuera.subtracted(forma));
        pintor.drawImage(QPointF(caja.left() - margen, caja.top() - margen), sombra);
        pintor.restore();
    }

    // Intersecting keeps any clip the caller had set while the backdrop and gradients are drawn.
    pintor.setClipPath(forma, Qt::IntersectClip);
    // Null before the first capture or when sigma is 0; the panel is then just the white gradients
    // and border.
    if (!fondoDesenfocado.isNull())
        pintor.drawImage(caja, fondoDesenfocado);
    QLinearGradient relleno(caja.topLeft(), caja.bottomLeft());
    relleno.setColorAt(0, Tokens::conAlfa(Tokens::blanco, 0.55));
    relleno.setColorAt(1, Tokens::conAlfa(Tokens::blanco, 0.28));
    pintor.fillPath(forma, relleno);

    // For a 200x100 box at the origin with radius 20 the band starts at (10, 2.4) and measures
    // 180x13.2. The max() avoids a negative width when the box is narrower than its radius.
    const QRectF banda(caja.left() + 0.5 * radio, caja.top() + 0.12 * radio,
                       std::max(0.0, caja.width() - radio), 0.66 * radio);
    QLinearGradient brillo(banda.topLeft(), banda.bottomLeft());
    brillo.setColorAt(0, Tokens::conAlfa(Tokens::blanco, 0.7));
    brillo.setColorAt(1, Tokens::conAlfa(Tokens::blanco, 0.0));
    pintor.fillRect(banda, brillo);

    // The stroke is centred on the outline, so the clip to the shape would cut away its outer
    // half.
    pintor.setClipping(false);
    const double ancho = std::max(1.0, 0.1 * radio);
    pintor.strokePath(forma, QPen(Tokens::conAlfa(Tokens::blanco, 0.7), ancho));
    pintor.restore();
}
