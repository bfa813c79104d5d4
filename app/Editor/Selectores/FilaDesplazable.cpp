/*
 * Shows a row of widgets that scrolls sideways, with a fade and a round arrow on each side where
 * content remains. The wheel and the arrows set a target through `_irA`, whose animation moves the
 * hidden scroll bar, while dragging moves the bar directly. Whatever the cause, the bar's signals
 * lead to `_alMedir`, which decides which fades and arrows appear. The mouse is watched with an
 * event filter on the viewport, the row and its pieces, since the pieces receive the events first.
 */
#include "FilaDesplazable.h"

#include "Kit/Efectos/SombraHorneada.h"
#include "Kit/Pintores/IconoMaterial.h"
#include "Kit/Tokens.h"
#include "Plataforma/Toolkit/Animacion.h"
#include "TokensSelectorParametro.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

using namespace std::chrono_literals;
using namespace Qt::StringLiterals;
namespace TSP = TokensSelectorParametro;

namespace SelectorParametros {

namespace {

// Pixels the pointer must travel before a press becomes a drag; below that the press still counts
// as a click on the piece.
constexpr int distanciaArrastreFila = 4;
constexpr auto duracionDesvanecidoFila = 180ms;

// El desvanecido de cada borde, encima de las piezas: el fondo, opaco en el borde y sin nada a f del
// ancho (f = 28 px, hasta un 30 %), en la medida en que queda algo por ver hacia ese lado.
class VeloFila final : public QWidget
{
public:
    explicit VeloFila(FilaDesplazable* fila, QColor fondo) : QWidget(fila), _fila(fila), _fondo(fondo)
    {
        // The veil covers the whole row, so without this the pieces underneath would get no
        // clicks.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_TranslucentBackground);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const double l = _fila->desvanecidoIzquierda();
        const double r = _fila->desvanecidoDerecha();
        if (l <= 0 && r <= 0)
            return;
        // At least 1, because the next line divides by it. At 400 px wide each fade takes 28 / 400
        // = 0.07; at 80 px it would be 0.35 and is cut to 0.3, so the two fades never meet.
        const double w = std::max(1, width());
        const double f = std::min(FilaDesplazable::anchoDesvanecido / w, 0.3);
        QLinearGradient g(0, 0, w, 0);
        QColor c = _fondo;
        c.setAlphaF(static_cast<float>(l));
        g.setColorAt(0, c);
        c.setAlphaF(0);
        g.setColorAt(f, c);
        g.setColorAt(1 - f, c);
        c.setAlphaF(static_cast<float>(r));
        g.setColorAt(1, c);
        QPainter p(this);
        p.fillRect(rect(), g);
    }

private:
    FilaDesplazable* _fila;
    QColor _fondo;
};

} // namespace

// ─── Flecha ─────────────────────────────────────────────────────────────────────────────────────

Flecha::Flecha(bool izquierda, QWidget* padre)
    : QWidget(padre), _izquierda(izquierda), _aparecer(new Animacion(180ms, this)),
      _escala(new Animacion(220ms, this)), _borde(new Animacion(140ms, this))
{
    // Leaves 6 px on each side of the circle; `_colocarFlechas` subtracts that margin when placing
    // it.
    setFixedSize(lado + 12, lado + 12); // la sombra cabe alrededor
    setCursor(Qt::PointingHandCursor);
    // It starts invisible, so it must not take clicks meant for the piece below.
    setAttribute(Qt::WA_TransparentForMouseEvents, true);
    _escala->setCurva(Curva::salidaAtras());
    _escala->setCurvaInversa(Curva::entradaAtras());
    for (Animacion* a : {_aparecer, _escala, _borde})
        connect(a, &Animacion::cambiado, this, qOverload<>(&QWidget::update));
}

void Flecha::mostrar(bool visible)
{
    // `_alMedir` may call this when just the other side changed; without the check the animations
    // would be started again.
    if (visible == _mostrada)
        return;
    _mostrada = visible;
    // The widget is not hidden, so that it can fade out; it merely stops receiving the mouse as
    // soon as it begins to leave.
    setAttribute(Qt::WA_TransparentForMouseEvents, !visible);
    if (visible) {
        _aparecer->adelante();
        _escala->adelante();
    } else {
        _aparecer->atras();
        _escala->atras();
        // The hover is undone by hand, without relying on a leave event once the mouse passes
        // through.
        _encima = false;
        _borde->atras();
    }
}

double Flecha::opacidad() const
{
    return _aparecer->valorCurvado();
}

void Flecha::enterEvent(QEnterEvent*)
{
    _encima = true;
    _borde->adelante();
}

void Flecha::leaveEvent(QEvent*)
{
    _encima = false;
    _borde->atras();
}

void Flecha::mousePressEvent(QMouseEvent* evento)
{
    // Accepting the press keeps it from passing to the parent and makes this widget receive the
    // release.
    evento->accept();
}

void Flecha::mouseReleaseEvent(QMouseEvent* evento)
{
    // Releasing outside the arrow cancels the click, and so does the arrow having begun to leave
    // in the meantime.
    if (_mostrada && rect().contains(evento->position().toPoint()))
        emit pulsada();
}

void Flecha::paintEvent(QPaintEvent*)
{
    const double o = _aparecer->valorCurvado();
    if (o <= 0.001)
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setOpacity(o);
    // The scale goes from 0.7 to 1 with the curve: at 0.5 it is 0.85. The origin is moved to the
    // centre first, so the arrow grows from its middle.
    const double escala = 0.7 + 0.3 * _escala->valorCurvado();
    const QPointF centro = QRectF(rect()).center();
    p.translate(centro);
    p.scale(escala, escala);
    const QRectF circulo(-lado / 2.0, -lado / 2.0, lado, lado);
    SombraHorneada::pintar(p, circulo.translated(0, 1), lado / 2.0, 6, QColor::fromRgba(TSP::sombraFlecha));
    const double b = _borde->valorCurvado();
    p.setPen(QPen(Tokens::mezclar(TSP::borde, TSP::acento, b), 1));
    p.setBrush(QColor::fromRgba(Tokens::blanco));
    // The 1 px pen is drawn centred on the path; insetting by half a pixel keeps the border inside
    // the circle.
    p.drawEllipse(circulo.adjusted(0.5, 0.5, -0.5, -0.5));
    const IconoMaterial icono = _izquierda ? Iconos::chevronAtras : Iconos::chevronDerecha;
    icono.pintar(p, circulo, 18, Tokens::mezclar(TSP::flechaReposo, TSP::acento, b));
}

// ─── FilaDesplazable ────────────────────────────────────────────────────────────────────────────

FilaDesplazable::FilaDesplazable(QList<QWidget*> piezas, QMargins relleno, QColor fondo, QWidget* padre)
    : QWidget(padre), _area(new QScrollArea(this)), _fila(new QWidget), _fondo(fondo),
      _izquierda(new Flecha(true, this)), _derecha(new Flecha(false, this)),
      _animIzquierda(new Animacion(duracionDesvanecidoFila, this)),
      _animDerecha(new Animacion(duracionDesvanecidoFila, this)), _ir(new Animacion(duracionIr, this))
{
    _velo = new VeloFila(this, fondo);
    _area->setFrameShape(QFrame::NoFrame);
    _area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The row stretches to the viewport when its pieces are narrower, which leaves the bar's
    // maximum at 0 and nothing to scroll.
    _area->setWidgetResizable(true);
    // El fondo de la fila es el de quien la contiene (el estilo de la aplicación pinta las áreas de gris).
    _area->setStyleSheet(
        u"QScrollArea, QScrollArea > QWidget, QScrollArea > QWidget > QWidget { background: %1; }"_s.arg(
            fondo.name(QColor::HexArgb)));
    auto* capa = new QHBoxLayout(_fila);
    capa->setContentsMargins(relleno);
    capa->setSpacing(8);
    for (QWidget* w : piezas) {
        capa->addWidget(w);
        // Each piece is watched separately so that a drag or a wheel turn that begins on it also
        // moves the row.
        _vigilar(w);
    }
    capa->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // `_fila` was created without a parent; the scroll area takes ownership of it here.
    _area->setWidget(_fila);
    _area->viewport()->installEventFilter(this);
    _vigilar(_fila);
    QScrollBar* barra = _area->horizontalScrollBar();
    connect(barra, &QScrollBar::valueChanged, this, [this] { _alMedir(); });
    // The range changes when the pieces or the width do, even if the position stays put, and that
    // may also reveal or hide an arrow.
    connect(barra, &QScrollBar::rangeChanged, this, [this] { _alMedir(); });
    connect(_izquierda, &Flecha::pulsada, this, [this] { _pagina(-1); });
    connect(_derecha, &Flecha::pulsada, this, [this] { _pagina(1); });
    _ir->setCurva(Curva::salidaCubica());
    connect(_ir, &Animacion::cambiado, this, [this] {
        // Position between start and target: from 100 to 300, a curve value of 0.5 gives 200.
        _area->horizontalScrollBar()->setValue(
            static_cast<int>(std::lround(_desde + (_hasta - _desde) * _ir->valorCurvado())));
    });
    connect(_ir, &Animacion::estadoCambiado, this, [this](Animacion::Estado e) {
        // While it is running the target is still needed. Once stopped it is cleared, so the next
        // wheel turn starts from the real position.
        if (e == Animacion::Estado::Adelante || e == Animacion::Estado::Atras)
            return;
        if (_destino && *_destino == _hasta)
            _destino.reset();
    });
    for (Animacion* a : {_animIzquierda, _animDerecha})
        connect(a, &Animacion::cambiado, _velo, qOverload<>(&QWidget::update));
    // The order matters: the veil above the pieces and the arrows above the veil. The arrows were
    // created before it and would otherwise be covered.
    _velo->raise();
    _izquierda->raise();
    _derecha->raise();
}

FilaDesplazable::~FilaDesplazable() = default;

void FilaDesplazable::_vigilar(QWidget* w)
{
    w->installEventFilter(this);
}

double FilaDesplazable::desplazamiento() const
{
    return _area->horizontalScrollBar()->value();
}

double FilaDesplazable::maximo() const
{
    return _area->horizontalScrollBar()->maximum();
}

double FilaDesplazable::desvanecidoIzquierda() const
{
    return _animIzquierda->valor();
}

double FilaDesplazable::desvanecidoDerecha() const
{
    return _animDerecha->valor();
}

QSize FilaDesplazable::sizeHint() const
{
    // The width is nominal, since the content scrolls; the height does come from the pieces.
    return {200, _fila->sizeHint().height()};
}

QSize FilaDesplazable::minimumSizeHint() const
{
    return {Flecha::lado * 2, _fila->minimumSizeHint().height()};
}

void FilaDesplazable::_alMedir()
{
    const double x = desplazamiento();
    // One pixel of slack at each end. With a maximum of 300, position 1 shows no left arrow, 298
    // shows the right one and 299 no longer does. With a maximum of 0 both stay hidden.
    const bool izquierda = x > 1;
    const bool derecha = x < maximo() - 1;
    if (izquierda == _masIzquierda && derecha == _masDerecha)
        return;
    _masIzquierda = izquierda;
    _masDerecha = derecha;
    izquierda ? _animIzquierda->adelante() : _animIzquierda->atras();
    derecha ? _animDerecha->adelante() : _animDerecha->atras();
    _izquierda->mostrar(izquierda);
    _derecha->mostrar(derecha);
    update();
}

void FilaDesplazable::_irA(double x, std::chrono::milliseconds duracion)
{
    // La animación anterior se para antes de apuntar el destino nuevo: al pararse quita el suyo, no este.
    _ir->detener();
    // Clamped to the range, so that wheel turns against an end do not pile up a target beyond it
    // that would have to be undone later.
    const double destino = std::clamp(x, 0.0, maximo());
    _destino = destino;
    _desde = desplazamiento();
    _hasta = destino;
    _ir->setDuracion(duracion);
    // Restarts from 0, which corresponds to the current position just stored in `_desde`.
    _ir->adelante(0.0);
}

void FilaDesplazable::_pagina(int direccion)
{
    // A page is 70 % of the visible width: with 400 px it moves 280 and leaves 120 of what was
    // already on view.
    _irA(desplazamiento() + direccion * 0.7 * _area->viewport()->width(), duracionPagina);
}

bool FilaDesplazable::_rueda(QPoint delta)
{
    // If everything fits, the wheel is not used and the event goes on, so a container can scroll
    // with it.
    if (maximo() <= 0)
        return false;
    // The axis with the larger movement decides, so a vertical wheel also scrolls the row; on a
    // tie the vertical one is taken. Successive turns add up on the pending target: from 100, two
    // turns of -120 lead to 340 even if the first has not finished.
    const int cantidad = std::abs(delta.x()) > std::abs(delta.y()) ? delta.x() : delta.y();
    if (cantidad == 0)
        return false;
    // Rueda hacia abajo (negativa) avanza hacia la derecha, como un desplazamiento de contenido.
    _irA(_destino.value_or(desplazamiento()) - cantidad);
    return true;
}

bool FilaDesplazable::eventFilter(QObject* objeto, QEvent* evento)
{
    switch (evento->type()) {
    case QEvent::Wheel: {
        auto* rueda = static_cast<QWheelEvent*>(evento);
        // Pixel deltas are preferred when the device supplies them; otherwise the wheel angle is
        // used as a distance.
        if (_rueda(rueda->pixelDelta().isNull() ? rueda->angleDelta() : rueda->pixelDelta())) {
            rueda->accept();
            return true;
        }
        return objeto == _area->viewport() ? false : QWidget::eventFilter(objeto, evento);
    }
    case QEvent::MouseButtonPress: {
        auto* e = static_cast<QMouseEvent*>(evento);
        if (e->button() == Qt::LeftButton) {
            // Global coordinates, because the pieces move under the pointer while dragging and
            // their local ones would shift with them. The press is not consumed, so the piece
            // still receives it.
            _pulsado = e->globalPosition().toPoint();
            _desplazamientoAlPulsar = desplazamiento();
            _arrastrando = false;
        }
        break;
    }
    case QEvent::MouseMove: {
        auto* e = static_cast<QMouseEvent*>(evento);
        if (_pulsado && (e->buttons() & Qt::LeftButton)) {
            const int dx = e->globalPosition().toPoint().x() - _pulsado->x();
            if (!_arrastrando && std::abs(dx) >= distanciaArrastreFila && maximo() > 0)
                _arrastrando = true;
            if (_arrastrando) {
                // The hand takes over from any animation under way; dropping the target too keeps
                // the next wheel turn from starting at the old one.
                _ir->detener();
                _destino.reset();
                // Measured from the offset at the press, not from the previous step: pressed at
                // 100 and moved 30 px to the left, `dx` is -30 and the row goes to 130.
                _area->horizontalScrollBar()->setValue(static_cast<int>(_desplazamientoAlPulsar - dx));
                return true;
            }
        }
        break;
    }
    case QEvent::MouseButtonRelease: {
        const bool arrastrado = _arrastrando;
        // The press is forgotten before deciding, so neither exit leaves a drag half open.
        _pulsado.reset();
        _arrastrando = false;
        if (arrastrado)
            return true; // un arrastre no es un toque
        break;
    }
    default:
        break;
    }
    return QWidget::eventFilter(objeto, evento);
}

void FilaDesplazable::resizeEvent(QResizeEvent*)
{
    // There is no layout at this level: area, veil and arrows are placed by hand. Measuring comes
    // last, when the area already has its new width and the maximum may have changed.
    _area->setGeometry(rect());
    _velo->setGeometry(rect());
    _colocarFlechas();
    _alMedir();
}

void FilaDesplazable::_colocarFlechas()
{
    // Half the extra width, 6 px. Subtracting it puts the visible circle, not the widget, 2 px
    // from the edge: the left widget sits at x = -4.
    const int margen = (_izquierda->width() - Flecha::lado) / 2;
    const int y = (height() - _izquierda->height()) / 2;
    _izquierda->move(2 - margen, y);
    _derecha->move(width() - 2 - Flecha::lado - margen, y);
}

} // namespace SelectorParametros
