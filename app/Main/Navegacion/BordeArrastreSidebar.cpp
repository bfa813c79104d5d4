/*
 * Turns horizontal drags and double clicks on a narrow strip into requests to contract or expand
 * the menu. Mouse moves become increments that alArrastrar adds up until they reach the threshold;
 * it then flips the local state and tells the owner through the callback. Hovering and dragging
 * feed aspecto, which animates the thickness of the highlight line.
 */
#include "BordeArrastreSidebar.h"

#include "Kit/Tokens.h"

#include "Plataforma/Toolkit/Animacion.h"

#include <QMouseEvent>
#include <QPainter>

using namespace Qt::StringLiterals;

BordeArrastreSidebar::BordeArrastreSidebar(bool colapsado, std::function<void(bool)> setColapsado,
                                           QWidget* padre)
    : QWidget(padre), _colapsado(colapsado), _setColapsado(std::move(setColapsado)),
      _barra(new Animacion(std::chrono::milliseconds(180), this))
{
    setFixedWidth(10);
    setCursor(Qt::SizeHorCursor);
    setAttribute(Qt::WA_Hover);
    _barra->setCurva(Curva::salidaCubica());
    _barra->setValor(1);
    connect(_barra, &Animacion::cambiado, this, qOverload<>(&QWidget::update));
    actualizarAyuda();
}

// Takes a state decided elsewhere and does not run the callback, so the owner can call it without
// causing a loop.
void BordeArrastreSidebar::setColapsado(bool colapsado)
{
    _colapsado = colapsado;
    actualizarAyuda();
}

void BordeArrastreSidebar::actualizarAyuda()
{
    setToolTip(_colapsado ? u"Arrastra a la derecha para expandir el menú"_s
                          : u"Arrastra a la izquierda para contraer el menú"_s);
}

void BordeArrastreSidebar::alArrastrar(double dx)
{
    // Increments of -20 and -16 add up to -36 and contract the menu. The sum then restarts, so
    // going back takes a full 36 px even within the same drag. The state changes before the
    // callback, which can therefore already read it.
    _suma += dx;
    if (!_colapsado && _suma <= -distancia) {
        _suma = 0;
        _colapsado = true;
        actualizarAyuda();
        if (_setColapsado)
            _setColapsado(true);
    } else if (_colapsado && _suma >= distancia) {
        _suma = 0;
        _colapsado = false;
        actualizarAyuda();
        if (_setColapsado)
            _setColapsado(false);
    }
}

void BordeArrastreSidebar::terminarArrastre()
{
    _arrastrando = false;
    aspecto();
}

void BordeArrastreSidebar::aspecto()
{
    const double destino = (_encima || _arrastrando) ? 3 : 0;
    // Pressing while hovering keeps the same target, so the running animation is not restarted.
    if (destino == _barraHasta)
        return;
    _barraDesde = _barraDesde + (_barraHasta - _barraDesde) * _barra->valorCurvado();
    _barraHasta = destino;
    _barra->adelante(0.0);
    update();
}

void BordeArrastreSidebar::enterEvent(QEnterEvent*)
{
    _encima = true;
    aspecto();
}

void BordeArrastreSidebar::leaveEvent(QEvent*)
{
    _encima = false;
    aspecto();
}

void BordeArrastreSidebar::mousePressEvent(QMouseEvent* evento)
{
    if (evento->button() != Qt::LeftButton)
        return;
    _arrastrando = true;
    _suma = 0;
    // Global coordinates, because local ones would shift if the strip moved along with the menu
    // during the drag.
    _ultimoX = evento->globalPosition().x();
    aspecto();
}

void BordeArrastreSidebar::mouseMoveEvent(QMouseEvent* evento)
{
    if (!_arrastrando)
        return;
    const double x = evento->globalPosition().x();
    alArrastrar(x - _ultimoX);
    _ultimoX = x;
}

void BordeArrastreSidebar::mouseReleaseEvent(QMouseEvent*)
{
    terminarArrastre();
}

void BordeArrastreSidebar::mouseDoubleClickEvent(QMouseEvent*)
{
    // Replaces QWidget's default, which forwards to mousePressEvent, so the second press starts no
    // drag.
    _colapsado = !_colapsado;
    actualizarAyuda();
    if (_setColapsado)
        _setColapsado(_colapsado);
}

void BordeArrastreSidebar::paintEvent(QPaintEvent*)
{
    const double ancho = _barraDesde + (_barraHasta - _barraDesde) * _barra->valorCurvado();
    if (ancho <= 0)
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(Tokens::conAlfa(Tokens::rojoMarca, _arrastrando ? 0.70 : 0.45));
    // A un 40 % del camino del centro al borde izquierdo.
    const double x = width() / 2.0 - 0.4 * width() / 2.0;
    // With a width of 10, x is 3 and the full line covers 1.5 to 4.5.
    p.drawRoundedRect(QRectF(x - ancho / 2, 0, ancho, height()), 2, 2);
}
