/*
 * Draws a round map button with a shadow and an icon, and runs its callback on a left press. Two
 * animations drive it: one for the press bounce and one for appearing and leaving. Both only
 * request repaints, and paintEvent derives scale and opacity from their current values.
 */
#include "BotonMapa.h"
#include "MostrarConAparicion.h"

#include "Kit/Tokens.h"
#include "TokensInicio.h"

#include "Plataforma/Toolkit/Animacion.h"
#include "Plataforma/Toolkit/Movimiento.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

using namespace std::chrono_literals;

BotonMapa::BotonMapa(IconoMaterial icono, QColor color, double tamano, std::function<void()> alPulsar,
                     QWidget* padre)
    : QWidget(padre), _icono(icono), _color(color), _tamano(tamano), _alPulsar(std::move(alPulsar)),
      _pulsacion(new Animacion(420ms, this)), _aparicion(new Animacion(450ms, this))
{
    _aparicion->setCurva(Curva::salidaAtras());
    _aparicion->setCurvaInversa(Curva::salidaAtras());
    connect(_aparicion, &Animacion::cambiado, this, qOverload<>(&QWidget::update));
    // The animation also ends after an entrance, so the widget is hidden only if it is meant to be
    // gone by then.
    connect(_aparicion, &Animacion::terminada, this, [this] {
        if (!_mostrado)
            hide();
    });
    // Un margen para la sombra.
    setFixedSize(int(tamano) + 6, int(tamano) + 6);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_TranslucentBackground);
    connect(_pulsacion, &Animacion::cambiado, this, qOverload<>(&QWidget::update));
}

void BotonMapa::setIcono(IconoMaterial icono, QColor color)
{
    _icono = icono;
    _color = color;
    update();
}

void BotonMapa::mostrar(bool visible)
{
    mostrarConAparicion(*this, *_aparicion, _mostrado, visible);
}

double BotonMapa::aparicion() const
{
    return isHidden() ? 0.0 : _aparicion->valor();
}

void BotonMapa::mousePressEvent(QMouseEvent* evento)
{
    if (evento->button() != Qt::LeftButton)
        return;
    // Rewinding first makes a quick second press replay the bounce from the start.
    _pulsacion->setValor(0);
    _pulsacion->adelante();
    if (_alPulsar)
        _alPulsar();
}

void BotonMapa::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // 1 → 0.88 en el primer 35 %, de vuelta a 1 con rebote en el resto.
    const double v = _pulsacion->animando() ? _pulsacion->valor() : 1.0;
    // Both branches meet at 0.88 when v reaches 0.35, so the scale does not jump.
    const double escala = v < 0.35 ? 1 - 0.12 * Curva::salida()(v / 0.35)
                                   : 0.88 + 0.12 * Curva::salidaAtras()((v - 0.35) / 0.65);
    // Al aparecer o irse, la opacidad sigue al progreso y la escala lo rebasa un poco.
    const double aparicion = _aparicion->animando() ? std::max(0.0, _aparicion->valorCurvado()) : 1.0;
    p.setOpacity(std::clamp(_aparicion->animando() ? _aparicion->valor() : 1.0, 0.0, 1.0));
    // With a size of 36 the widget measures 42: the disc spans 2 to 38 vertically and its shadow
    // reaches 40.
    const QPointF c(width() / 2.0, _tamano / 2 + 2);
    p.translate(c);
    p.scale(escala * aparicion, escala * aparicion);
    p.setPen(Qt::NoPen);
    p.setBrush(Tokens::conAlfa(TokensInicio::sombraBoton, 0.5));
    p.drawEllipse(QPointF(0, 2), _tamano / 2, _tamano / 2);
    p.setBrush(QColor::fromRgba(Tokens::blanco));
    p.drawEllipse(QPointF(0, 0), _tamano / 2, _tamano / 2);
    // The icon keeps a 20/36 proportion, so a button of 54 gets an icon of 30.
    _icono.pintar(p, QRectF(-_tamano / 2, -_tamano / 2, _tamano, _tamano), _tamano * 20 / 36, _color);
}
