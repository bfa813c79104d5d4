/*
 * Animates the opening and closing of a panel and the half turn of its arrow. Desplegado maps an
 * animation value from 0 to 1 onto the maximum height of a body it does not own, held by a guarded
 * pointer. The arrow runs its own animation, so an owner has to tell both about a change of state.
 */
#include "DesplegadoBiblioteca.h"

#include "Kit/Pintores/IconoMaterial.h"
#include "Plataforma/Toolkit/Animacion.h"
#include "Plataforma/Toolkit/Curva.h"
#include "Plataforma/Toolkit/Movimiento.h"
#include "TokensBibliotecaDiagnosticos.h"

#include <QPainter>
#include <QPainterPath>

using namespace Qt::StringLiterals;

namespace BibliotecaDiagnosticos {

// ── Despliegue ──

Desplegado::Desplegado(std::chrono::milliseconds duracion, QObject* padre)
    : QObject(padre), _anim(new Animacion(duracion, this))
{
    _anim->setCurva(Curva::salidaCubica());
    connect(_anim, &Animacion::cambiado, this, [this] { _aplicar(); });
    connect(_anim, &Animacion::terminada, this, [this] { _aplicar(); });
}

void Desplegado::poner(QWidget* cuerpo, bool abierto)
{
    _cuerpo = cuerpo;
    _abierto = abierto;
    // Stops any running animation and jumps to the end state, so a body swapped in during an edit
    // appears at once instead of unfolding again.
    _anim->detener();
    _anim->setValor(abierto ? 1.0 : 0.0);
    _aplicar();
}

void Desplegado::animar(bool abierto)
{
    if (abierto == _abierto)
        return;
    _abierto = abierto;
    if (_cuerpo && abierto) {
        // The height is limited before the body is shown. In the other order it could appear at
        // full height for a moment.
        _cuerpo->setMaximumHeight(0);
        _cuerpo->setVisible(true);
    }
    if (abierto)
        _anim->adelante();
    else
        _anim->atras();
    _aplicar();
}

void Desplegado::_aplicar()
{
    if (!_cuerpo)
        return;
    const double v = std::clamp(_anim->valorCurvado(), 0.0, 1.0);
    // At rest the limit is lifted, so an open body can grow with its content, for example when a
    // text field gains a row. While moving, a body that asks for 300 pixels gets 120 at a value of
    // 0.4.
    if (!_anim->animando()) {
        _cuerpo->setMaximumHeight(QWIDGETSIZE_MAX);
        _cuerpo->setVisible(_abierto);
        return;
    }
    _cuerpo->setVisible(true);
    _cuerpo->setMaximumHeight(qRound(v * _cuerpo->sizeHint().height()));
}

// ─── Flecha de desplegar ────────────────────────────────────────────────────────────────────────

FlechaDesplegar::FlechaDesplegar(double tamano, QRgb color, QWidget* padre)
    : QWidget(padre), _tamano(tamano), _color(color),
      _anim(new Animacion(std::chrono::milliseconds(duracionMs), this))
{
    // Clicks pass through to the header underneath, which does the toggling.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    _anim->setCurva(Curva::salidaCubica());
    _anim->setCurvaInversa(Curva::salidaCubica());
    connect(_anim, &Animacion::cambiado, this, qOverload<>(&QWidget::update));
}

void FlechaDesplegar::fijar(bool abierta)
{
    // Owners call this on every header refresh, so a repeated state must not restart the turn.
    if (_puesta && abierta == _abierta)
        return;
    const bool animar = _puesta && isVisible() && !Movimiento::instancia().animacionesDesactivadas();
    _abierta = abierta;
    _puesta = true;
    if (!animar)
        _anim->setValor(abierta ? 1 : 0);
    else if (abierta)
        _anim->adelante();
    else
        _anim->atras();
    update();
}

double FlechaDesplegar::giro() const
{
    return 180 * _anim->valorCurvado();
}

QSize FlechaDesplegar::sizeHint() const
{
    const int lado = qCeil(_tamano) + 2;
    return {lado, lado};
}

void FlechaDesplegar::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF centro = QRectF(rect()).center();
    p.translate(centro);
    p.rotate(giro());
    p.translate(-centro);
    Iconos::expandir.pintar(p, QRectF(rect()), _tamano, QColor::fromRgba(_color));
}

} // namespace BibliotecaDiagnosticos
