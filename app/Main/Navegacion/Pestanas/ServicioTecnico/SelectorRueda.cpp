/*
 * Draws a vertical wheel of texts that is moved by dragging, tapping, the mouse wheel or code, and
 * that settles with one element in the centre. The whole position is one offset in pixels,
 * `_desplazamiento`: element i is centred when it equals i * altoElemento. Every movement,
 * animated or not, ends in setDesplazamiento, which mirrors the offset in the hidden scroll bar,
 * repaints and emits `elegido` when the nearest element changes. Input handlers work out a target
 * index and hand it to animarA.
 */
#include "SelectorRueda.h"

#include "TokensServicioTecnico.h"

#include "Plataforma/Toolkit/Animacion.h"
#include "Plataforma/Toolkit/Curva.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

#include <cmath>

using namespace Qt::StringLiterals;

SelectorRueda::SelectorRueda(QWidget* padre)
    : QAbstractScrollArea(padre), _animacion(new Animacion(std::chrono::milliseconds(260), this))
{
    setObjectName(u"selectorRueda"_s);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFixedHeight(altoRueda);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFocusPolicy(Qt::WheelFocus);
    viewport()->setAutoFillBackground(false);
    viewport()->setCursor(Qt::OpenHandCursor);
    _animacion->setCurva(Curva::salidaCubica());
    // The animation only supplies a progress; the offset is interpolated between the two ends that
    // animarA stored before starting it.
    connect(_animacion, &Animacion::cambiado, this,
            [this](double) { setDesplazamiento(_desde + (_hasta - _desde) * _animacion->valorCurvado()); });
}

QSize SelectorRueda::sizeHint() const
{
    return {320, altoRueda};
}

QSize SelectorRueda::minimumSizeHint() const
{
    return {120, altoRueda};
}

void SelectorRueda::setElementos(QStringList elementos)
{
    _elementos = std::move(elementos);
    // A running animation aims at an offset of the old list, so it stops before the limits change.
    _animacion->detener();
    verticalScrollBar()->setRange(0, std::max(0, static_cast<int>(_elementos.size()) - 1) * altoElemento);
    // Clamped before the offset is, so that shortening the list does not emit `elegido`: from
    // element 8 to a list of 3, both this index and the new nearest one are 2. Whoever changes the
    // list has to read actual() afterwards.
    _ultimoElegido = std::clamp(_ultimoElegido, 0, std::max(0, static_cast<int>(_elementos.size()) - 1));
    setDesplazamiento(limitar(_desplazamiento));
    viewport()->update();
}

int SelectorRueda::actual() const
{
    // An empty list also answers 0, the same as its first element would, so callers that index
    // with this must check for emptiness themselves.
    if (_elementos.isEmpty())
        return 0;
    return std::clamp(static_cast<int>(std::lround(_desplazamiento / altoElemento)), 0,
                      static_cast<int>(_elementos.size()) - 1);
}

bool SelectorRueda::encajada() const
{
    // Offsets are doubles, so resting on an element is judged within a hundredth of a pixel.
    return !_arrastrando && !_animacion->animando() &&
           std::abs(_desplazamiento - actual() * altoElemento) < 0.01;
}

double SelectorRueda::limitar(double d) const
{
    const double maximo = std::max(0, static_cast<int>(_elementos.size()) - 1) * altoElemento;
    return std::clamp(d, 0.0, maximo);
}

void SelectorRueda::irA(int indice)
{
    _animacion->detener();
    _destinoRueda = indice;
    setDesplazamiento(limitar(double(indice) * altoElemento));
}

void SelectorRueda::animarA(int indice, std::chrono::milliseconds duracion)
{
    _destinoRueda = indice;
    // Starting from the present offset lets a new target take over halfway through a movement
    // without a jump.
    _desde = _desplazamiento;
    _hasta = limitar(double(indice) * altoElemento);
    // With no distance to cover, irA stops whatever was running and sets the exact offset instead
    // of animating in place.
    if (std::abs(_hasta - _desde) < 0.01) {
        irA(indice);
        return;
    }
    _animacion->setDuracion(duracion);
    _animacion->adelante(0.0);
}

void SelectorRueda::setDesplazamiento(double d)
{
    _desplazamiento = d;
    {
        // Without the blocker the bar would announce its new value and the scroll area would react
        // to it; here the bar only follows the offset.
        const QSignalBlocker b(verticalScrollBar());
        verticalScrollBar()->setValue(static_cast<int>(std::lround(d)));
    }
    viewport()->update();
    const int ahora = actual();
    if (ahora != _ultimoElegido && !_elementos.isEmpty()) {
        // Stored before emitting, so a slot that moves the wheel again does not get the same index
        // twice. The signal also fires for elements passed during a drag or an animation;
        // encajada() tells whether the wheel has come to rest.
        _ultimoElegido = ahora;
        emit elegido(ahora);
    }
}

void SelectorRueda::scrollContentsBy(int, int)
{
    // La barra no se ve: quien mueve la rueda es `setDesplazamiento`.
}

void SelectorRueda::encajar()
{
    animarA(actual(), std::chrono::milliseconds(200));
}

void SelectorRueda::mousePressEvent(QMouseEvent* evento)
{
    if (evento->button() != Qt::LeftButton || _elementos.isEmpty())
        return QAbstractScrollArea::mousePressEvent(evento);
    _animacion->detener();
    _arrastrando = true;
    _yPulsado = evento->position().y();
    // The drag is measured from this pair of values and not from the last move, so no error builds
    // up. Pressed at y 100 with offset 80, a pointer at y 70 gives 80 - (70 - 100) = 110: dragging
    // up advances through the list.
    _desplazamientoPulsado = _desplazamiento;
    viewport()->setCursor(Qt::ClosedHandCursor);
    evento->accept();
}

void SelectorRueda::mouseMoveEvent(QMouseEvent* evento)
{
    if (!_arrastrando)
        return QAbstractScrollArea::mouseMoveEvent(evento);
    setDesplazamiento(limitar(_desplazamientoPulsado - (evento->position().y() - _yPulsado)));
    evento->accept();
}

void SelectorRueda::mouseReleaseEvent(QMouseEvent* evento)
{
    if (!_arrastrando || evento->button() != Qt::LeftButton)
        return QAbstractScrollArea::mouseReleaseEvent(evento);
    _arrastrando = false;
    viewport()->setCursor(Qt::OpenHandCursor);
    // Un toque sin arrastre sobre otro elemento lo trae al centro.
    if (std::abs(evento->position().y() - _yPulsado) < 4) {
        const double dy = evento->position().y() - viewport()->height() / 2.0;
        // The distance from the centre is rounded to whole elements: with 3 in the centre, a tap
        // 1.2 elements below it picks 4.
        const int tocado = std::clamp(actual() + static_cast<int>(std::lround(dy / altoElemento)), 0,
                                      static_cast<int>(_elementos.size()) - 1);
        animarA(tocado, std::chrono::milliseconds(260));
    } else {
        encajar();
    }
    evento->accept();
}

void SelectorRueda::wheelEvent(QWheelEvent* evento)
{
    if (_elementos.isEmpty())
        return;
    // Un paso de la rueda (120) es un elemento; las ruedas finas suman hasta completar un paso.
    _restoRueda += evento->angleDelta().y();
    const int pasos = _restoRueda / 120;
    if (pasos == 0) {
        evento->accept();
        return;
    }
    // Only whole steps are taken off and the rest keeps its sign: three turns of 50 add up to 150,
    // which moves one element and leaves 30.
    _restoRueda -= pasos * 120;
    // During an animation the steps count from its target, so quick turns add up: a second step
    // while going from 2 to 3 leads to 4, even if 2 is still the nearest. A positive turn lowers
    // the index.
    const int base = _animacion->animando() ? _destinoRueda : actual();
    const int destino = std::clamp(base - pasos, 0, static_cast<int>(_elementos.size()) - 1);
    animarA(destino, std::chrono::milliseconds(200));
    evento->accept();
}

void SelectorRueda::paintEvent(QPaintEvent*)
{
    namespace T = TokensServicioTecnico;
    QPainter p(viewport());
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const double centro = viewport()->height() / 2.0;
    const QRectF banda(8, centro - altoElemento / 2.0, viewport()->width() - 16, altoElemento);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromRgba(T::bandaRueda));
    p.drawRoundedRect(banda, 10, 10);
    // One extra element at each end covers those that show only in part, and the limits keep the
    // indices inside the list.
    const int primero = std::max(0, static_cast<int>((_desplazamiento - centro) / altoElemento) - 1);
    const int ultimo = std::min(static_cast<int>(_elementos.size()) - 1,
                                static_cast<int>((_desplazamiento + centro) / altoElemento) + 1);
    const int elegidoAhora = actual();
    for (int i = primero; i <= ultimo; ++i) {
        const double y = centro + i * altoElemento - _desplazamiento;
        // 1 in the centre and 0 from one element away, so the text grows smoothly as it arrives,
        // while weight and colour switch at once when it becomes the nearest.
        const double cercania = std::max(0.0, 1.0 - std::abs(y - centro) / altoElemento);
        const double escala = 1.0 + (aumentoCentro - 1.0) * cercania;
        const bool esCentro = i == elegidoAhora;
        QFont f = Tokens::fuente(16 * escala, esCentro ? 600 : 400);
        p.setFont(f);
        QColor c = QColor::fromRgba(esCentro ? T::acento : T::textoRueda);
        // Opacity falls with the distance but stops at 0.25: at 0.45 times altoRueda from the
        // centre it is 0.5.
        c.setAlphaF(
            static_cast<float>(std::clamp(1.0 - std::abs(y - centro) / (altoRueda * 0.9), 0.25, 1.0)));
        p.setPen(c);
        const QRectF caja(16, y - altoElemento / 2.0, viewport()->width() - 32, altoElemento);
        // Measured with the already scaled font, so the cut matches the width that is really
        // drawn.
        p.drawText(caja, Qt::AlignCenter,
                   QFontMetrics(f).elidedText(_elementos[i], Qt::ElideRight, static_cast<int>(caja.width())));
    }
}
