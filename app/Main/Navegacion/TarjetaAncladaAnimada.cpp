/*
 * Wraps a widget and drives its opacity, vertical offset and scale from one animation. The entry
 * starts in the constructor; setCerrando(true) runs the same animation backwards, and its end
 * fires the callback once the value is back at zero.
 */
#include "TarjetaAncladaAnimada.h"

#include "Kit/Efectos/EfectoShell.h"

#include "Plataforma/Toolkit/Animacion.h"

#include <QPointer>

TarjetaAncladaAnimada::TarjetaAncladaAnimada(QWidget* contenido, bool cerrando,
                                             std::function<void()> alTerminar, QWidget* padre)
    : QWidget(padre), _contenido(contenido), _cerrando(false), _alTerminar(std::move(alTerminar)),
      _ctrl(new Animacion(std::chrono::milliseconds(420), this)), _efecto(new EfectoShell(this))
{
    _ctrl->setDuracionInversa(std::chrono::milliseconds(260));
    _ctrl->setCurva(Curva::salidaAtras());
    _ctrl->setCurvaInversa(Curva::entradaCubica());
    if (_contenido) {
        // Qt hides a widget when its parent changes, hence the show(). From here on the wrapper
        // deletes the content with itself.
        _contenido->setParent(this);
        _contenido->show();
    }
    setGraphicsEffect(_efecto);
    connect(_ctrl, &Animacion::cambiado, this, &TarjetaAncladaAnimada::aplicar);
    connect(_ctrl, &Animacion::terminada, this, [this] {
        // The end of the entry also arrives here, so both the closing flag and a zero value are
        // required.
        if (_cerrando && _ctrl->valor() <= 0 && _alTerminar) {
            QPointer<TarjetaAncladaAnimada> vivo(this);
            _alTerminar();
        }
    });
    // Sets the hidden starting pose before the animation runs, so the card never shows at full
    // size first.
    aplicar();
    _ctrl->adelante();
    setCerrando(cerrando);
}

QSize TarjetaAncladaAnimada::sizeHint() const
{
    return _contenido ? _contenido->sizeHint() : QSize();
}

void TarjetaAncladaAnimada::setCerrando(bool cerrando)
{
    // One way only: repeated calls do nothing, and passing false does not reopen the card.
    if (cerrando && !_cerrando) {
        _cerrando = true;
        _ctrl->atras();
    }
}

void TarjetaAncladaAnimada::aplicar()
{
    const double v = _ctrl->valorCurvado();
    const double acotado = qBound(0.0, v, 1.0);
    _efecto->setOpacidad(acotado);
    _efecto->setDesplazamiento(QPointF(0, (1 - acotado) * 22));
    // Scale takes the raw curve value so the overshoot shows: v = 1.1 gives 1.04, while opacity
    // and offset stay clamped at 1 and 0. At v = 0.5 they are 0.8, 0.5 and 11 px.
    _efecto->setEscala(0.6 + 0.4 * v, QPointF(0.5, 1.0));
}

void TarjetaAncladaAnimada::resizeEvent(QResizeEvent*)
{
    if (_contenido)
        _contenido->setGeometry(rect());
}
