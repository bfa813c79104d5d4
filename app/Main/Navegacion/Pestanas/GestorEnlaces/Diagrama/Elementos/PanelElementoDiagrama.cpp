/*
 * Keeps a panel's content in design units while Qt works in widget pixels: mouse, wheel and
 * tooltip positions are divided by the scale before reaching the virtual hooks, and painting is
 * multiplied by it. NodoPanelElemento decides on each paint how the panel appears. On an
 * interactive, non-vector canvas it becomes a child widget that follows the painter's transform;
 * otherwise its content is drawn straight into the scene.
 */
#include "PanelElementoDiagrama.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>
#include <QWheelEvent>

#include <cmath>

PanelElementoDiagrama::PanelElementoDiagrama(QSizeF tamano, QWidget* padre) : QWidget(padre), _tamano(tamano)
{
    setMouseTracking(true);
    // Rounds up so a fractional size is not cut, with at least 1 pixel per side: 120.2 x 0 gives
    // 121 x 1.
    resize(std::max(1, static_cast<int>(std::ceil(tamano.width()))),
           std::max(1, static_cast<int>(std::ceil(tamano.height()))));
}

void PanelElementoDiagrama::fijarTamanoDiseno(QSizeF tamano)
{
    if (tamano == _tamano)
        return;
    _tamano = tamano;
    update();
}

void PanelElementoDiagrama::fijarEscala(double escala)
{
    // Zero and negative scales are refused because aDiseno divides by this value; tiny differences
    // are dropped to avoid repainting for rounding noise.
    if (escala <= 0 || std::abs(escala - _escala) < 1e-6)
        return;
    _escala = escala;
    // Called once the new scale is stored, so overrides that place child fields through aWidget
    // already get the new pixels.
    alCambiarEscala();
    update();
}

QRectF PanelElementoDiagrama::aWidget(const QRectF& rect) const
{
    return {rect.topLeft() * _escala, rect.size() * _escala};
}

void PanelElementoDiagrama::pulsarEn(QPointF punto)
{
    alPulsar(punto);
}

void PanelElementoDiagrama::soltarEn(QPointF punto)
{
    alSoltar(punto);
}

void PanelElementoDiagrama::paintEvent(QPaintEvent* evento)
{
    Q_UNUSED(evento);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.scale(_escala, _escala);
    pintarEn(p);
}

void PanelElementoDiagrama::mousePressEvent(QMouseEvent* evento)
{
    if (evento->button() == Qt::LeftButton)
        alPulsar(aDiseno(evento->position()));
    evento->accept();
}

void PanelElementoDiagrama::mouseReleaseEvent(QMouseEvent* evento)
{
    if (evento->button() == Qt::LeftButton)
        alSoltar(aDiseno(evento->position()));
    evento->accept();
}

void PanelElementoDiagrama::mouseMoveEvent(QMouseEvent* evento)
{
    const QPointF punto = aDiseno(evento->position());
    alMover(punto);
    setCursor(pulsableEn(punto) ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void PanelElementoDiagrama::leaveEvent(QEvent* evento)
{
    alSalir();
    QWidget::leaveEvent(evento);
}

// A wheel notch is 120 units, so turning one notch towards the user (-120) gives +40 design units,
// which means downwards.
void PanelElementoDiagrama::wheelEvent(QWheelEvent* evento)
{
    // La rueda se queda en el panel aunque no haya nada que desplazar: no acerca el diagrama.
    alRueda(aDiseno(evento->position()), -evento->angleDelta().y() / 120.0 * 40.0);
    evento->accept();
}

bool PanelElementoDiagrama::event(QEvent* evento)
{
    if (evento->type() == QEvent::ToolTip) {
        auto* ayuda = static_cast<QHelpEvent*>(evento);
        if (const auto texto = ayudaEn(aDiseno(ayuda->pos())))
            QToolTip::showText(ayuda->globalPos(), *texto, this);
        else
            QToolTip::hideText();
        return true;
    }
    return QWidget::event(evento);
}

NodoPanelElemento::NodoPanelElemento(QRectF rect, PanelElementoDiagrama* panel, bool interactivo)
    : NodoDiagrama(rect), _panel(panel), _interactivo(interactivo)
{
    capturaRueda = interactivo;
}

NodoPanelElemento::~NodoPanelElemento()
{
    // The canvas, as parent widget, may have destroyed the panel first; the QPointer is then null
    // and the delete does nothing.
    delete _panel.data();
}

void NodoPanelElemento::pintar(QPainter& p, const ContextoPintura& c)
{
    if (!_panel)
        return;
    _panel->fijarTamanoDiseno(_rect.size());
    if (_interactivo && c.anfitrion && !c.vectorial()) {
        if (_panel->parentWidget() != c.anfitrion) {
            _panel->setParent(c.anfitrion);
            _panel->show();
        }
        // Del árbol al lienzo: la transformación del pintor va a píxeles del dispositivo.
        const double dpr = c.anfitrion->devicePixelRatioF();
        const QRectF enDispositivo = p.transform().mapRect(QRectF(QPointF(), _rect.size()));
        // The painter maps to device pixels but widget geometry is in logical ones, hence the
        // division; toAlignedRect grows outwards to whole pixels.
        const QRect geometria =
            QRectF(enDispositivo.topLeft() / dpr, enDispositivo.size() / dpr).toAlignedRect();
        if (_panel->geometry() != geometria)
            _panel->setGeometry(geometria);
        // The root of the determinant is the scale whatever the rotation: 3x on both axes gives 9,
        // root 3, and with a pixel ratio of 1.5 the panel gets 2.
        _panel->fijarEscala(std::sqrt(std::abs(p.transform().determinant())) / dpr);
        return;
    }
    p.save();
    p.setClipRect(QRectF(QPointF(), _rect.size()), Qt::IntersectClip);
    _panel->pintarEn(p);
    p.restore();
}
