/*
 * Draws a row of size buttons with a white thumb that slides from the previous size to the chosen
 * one. Painting and hit testing both start from centroDe(), so what is seen and what responds
 * coincide. Two animations only feed the repaint: one moves the thumb, the other blends the icon
 * colours. A click emits pedido and leaves the choice as it is, so the new size has to come from
 * whoever listens.
 */
#include "SelectorTamano.h"

#include "Kit/Pintores/IconoMaterial.h"
#include "Kit/Tokens.h"
#include "Plataforma/Toolkit/Animacion.h"
#include "Plataforma/Toolkit/Curva.h"
#include "Plataforma/Toolkit/Movimiento.h"
#include "Plataforma/Toolkit/Temporizador.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>

using namespace Qt::StringLiterals;

// desde is the size the thumb starts from. Without it, it equals elegido and there is nothing to
// animate.
SelectorTamano::SelectorTamano(TamanoTarjeta elegido, std::optional<TamanoTarjeta> desde, QWidget* padre)
    : QWidget(padre), _elegido(elegido), _desde(desde.value_or(elegido)),
      _pulgar(new Animacion(std::chrono::milliseconds(320), this)),
      _colores(new Animacion(std::chrono::milliseconds(220), this)), _esperaAyuda(new Temporizador(this))
{
    _esperaAyuda->setUnaVez(true);
    _esperaAyuda->setIntervalo(std::chrono::milliseconds(esperaAyudaMs));
    connect(_esperaAyuda, &Temporizador::disparado, this, [this] {
        if (!_bajoPuntero)
            return;
        _ayudaMostrada = _bajoPuntero;
        const QPointF c = centroDe(*_bajoPuntero);
        QToolTip::showText(mapToGlobal(QPoint(static_cast<int>(c.x()), height() + 4)),
                           textoAyuda(*_bajoPuntero), this);
    });
    setObjectName(u"selectorTamano"_s);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    setFixedSize(sizeHint());
    _pulgar->setCurva(Curva::salidaAtras());
    for (Animacion* a : {_pulgar, _colores})
        connect(a, &Animacion::cambiado, this, qOverload<>(&QWidget::update));
    // Jumps straight to the final state when nothing moves or animations are turned off; at 1 both
    // positions and colours belong entirely to _elegido.
    if (_desde == _elegido || Movimiento::instancia().animacionesDesactivadas()) {
        _pulgar->setValor(1);
        _colores->setValor(1);
    } else {
        _pulgar->adelante(0.0);
        _colores->adelante(0.0);
    }
}

QSize SelectorTamano::sizeHint() const
{
    // margenDerecho is added outside the track: paintEvent() draws the track without it.
    return {static_cast<int>(3 * anchoBoton + 2 * relleno) + margenDerecho,
            static_cast<int>(altoBoton + 2 * relleno)};
}

// Offset of the thumb inside the track. Going from size 0 to size 2 with a curved value of 0.5, it
// is one button's width. The curve may pass 1, which carries the thumb slightly beyond its
// destination before it settles.
double SelectorTamano::posicionPulgar() const
{
    const double desde = int(_desde) * anchoBoton;
    const double hasta = int(_elegido) * anchoBoton;
    return desde + (hasta - desde) * _pulgar->valorCurvado();
}

double SelectorTamano::rojoDe(TamanoTarjeta tamano) const
{
    const double antes = tamano == _desde ? 1 : 0;
    const double ahora = tamano == _elegido ? 1 : 0;
    // The old size goes from 1 to 0 and the new one from 0 to 1; a size that is both, or neither,
    // doesn't change.
    return antes + (ahora - antes) * _colores->valorCurvado();
}

QPointF SelectorTamano::centroDe(TamanoTarjeta tamano) const
{
    return {relleno + (int(tamano) + 0.5) * anchoBoton, relleno + altoBoton / 2};
}

std::optional<TamanoTarjeta> SelectorTamano::_botonEn(QPointF punto) const
{
    for (const TamanoTarjeta& t : TamanoTarjeta::valores()) {
        const QPointF c = centroDe(t);
        if (QRectF(c.x() - anchoBoton / 2, c.y() - altoBoton / 2, anchoBoton, altoBoton).contains(punto))
            return t;
    }
    return std::nullopt;
}

QString SelectorTamano::textoAyuda(TamanoTarjeta tamano)
{
    return u"Tarjetas: "_s + tamano.etiqueta().toLower();
}

void SelectorTamano::_puntero(std::optional<TamanoTarjeta> boton)
{
    // HoverMove arrives with each movement, so staying on the same button must not restart the
    // wait, or the help would appear only with the pointer still.
    if (boton == _bajoPuntero)
        return;
    _bajoPuntero = boton;
    _esperaAyuda->detener();
    if (_ayudaMostrada) {
        _ayudaMostrada.reset();
        QToolTip::hideText();
    }
    if (boton)
        _esperaAyuda->iniciar();
}

bool SelectorTamano::event(QEvent* evento)
{
    switch (evento->type()) {
    case QEvent::ToolTip:
        // La ayuda la lleva la espera propia (400 ms en el reloj del proyecto), no la de Qt.
        return true;
    case QEvent::HoverEnter:
    case QEvent::HoverMove:
        _puntero(_botonEn(static_cast<QHoverEvent*>(evento)->position()));
        break;
    case QEvent::HoverLeave:
    case QEvent::Hide:
        // Leaving or hiding cancels the pending wait and removes the help already on screen.
        _puntero(std::nullopt);
        break;
    default:
        break;
    }
    return QWidget::event(evento);
}

void SelectorTamano::mouseReleaseEvent(QMouseEvent* evento)
{
    if (evento->button() != Qt::LeftButton)
        return;
    // Tested at the release point, so dragging off the buttons before letting go requests nothing.
    if (const auto t = _botonEn(evento->position()))
        emit pedido(*t);
}

void SelectorTamano::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double alto = altoBoton + 2 * relleno;
    const QRectF pista(0, 0, 3 * anchoBoton + 2 * relleno, alto);
    p.setPen(Qt::NoPen);
    p.setBrush(Tokens::conAlfa(Tokens::blanco, 0.16));
    p.drawRoundedRect(pista, alto / 2, alto / 2);
    p.setBrush(Tokens::conAlfa(Tokens::blanco, 1));
    p.drawRoundedRect(QRectF(relleno + posicionPulgar(), relleno, anchoBoton, altoBoton), altoBoton / 2,
                      altoBoton / 2);
    for (const TamanoTarjeta& t : TamanoTarjeta::valores()) {
        const QPointF c = centroDe(t);
        IconoMaterial(t.icono().at(0).unicode())
            .pintar(p, QRectF(c.x() - anchoBoton / 2, c.y() - altoBoton / 2, anchoBoton, altoBoton), 18,
                    Tokens::mezclar(Tokens::blanco, Tokens::rojoMarca, rojoDe(t)));
    }
}
