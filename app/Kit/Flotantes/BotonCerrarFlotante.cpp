/*
 * Paints a round close button whose hover look comes from two animations, one mixing the colours
 * and one turning the icon. Entering runs both forward and leaving runs both back. Each change
 * requests a repaint, and paintEvent reads the values of that moment.
 */
#include "BotonCerrarFlotante.h"

#include "Kit/Pintores/IconoMaterial.h"
#include "Kit/Tokens.h"
#include "Plataforma/Toolkit/Animacion.h"
#include "TokensFlotante.h"

#include <QMouseEvent>
#include <QPainter>

using namespace Qt::StringLiterals;

BotonCerrarFlotante::BotonCerrarFlotante(std::function<void()> onCerrar, QWidget* padre)
    : QWidget(padre), _onCerrar(std::move(onCerrar)),
      _relleno(new Animacion(std::chrono::milliseconds(180), this)),
      _giro(new Animacion(std::chrono::milliseconds(260), this))
{
    // Círculo de 36 con 4 de margen a la izquierda y 6 a la derecha.
    setFixedSize(46, 36);
    setCursor(Qt::PointingHandCursor);
    setToolTip(u"Cerrar"_s);
    setAttribute(Qt::WA_Hover);
    _giro->setCurva(Curva::salidaCubica());
    for (Animacion* a : {_relleno, _giro})
        connect(a, &Animacion::cambiado, this, qOverload<>(&QWidget::update));
}

void BotonCerrarFlotante::enterEvent(QEnterEvent*)
{
    _encima = true;
    _relleno->adelante();
    _giro->adelante();
}

void BotonCerrarFlotante::leaveEvent(QEvent*)
{
    _encima = false;
    _relleno->atras();
    _giro->atras();
}

void BotonCerrarFlotante::mouseReleaseEvent(QMouseEvent* evento)
{
    // Tests the circle's bounding square, x from 4 to 40, so a release on the side margins or
    // after dragging off the button does nothing. The callback may be empty, hence the last check.
    if (evento->button() == Qt::LeftButton && QRectF(4, 0, 36, 36).contains(evento->position()) && _onCerrar)
        _onCerrar();
}

void BotonCerrarFlotante::paintEvent(QPaintEvent*)
{
    using namespace Tokens;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double v = _relleno->valorCurvado();
    const QRectF circulo(4, 0, 36, 36);
    p.setPen(Qt::NoPen);
    p.setBrush(mezclar(TokensFlotante::fondoCerrar, conAlfa(rojoMarca, 0.10).rgba(), v));
    p.drawEllipse(circulo);
    p.save();
    // Moves the origin to the circle's centre, (22, 18), and back again, so the icon turns in
    // place instead of swinging around the widget's corner. A curved value of 0.5 gives 45
    // degrees.
    p.translate(circulo.center());
    p.rotate(90 * _giro->valorCurvado());
    p.translate(-circulo.center());
    Iconos::cerrar.pintar(p, circulo, 19, mezclar(TokensFlotante::iconoCerrar, rojoMarca, v));
    p.restore();
}
