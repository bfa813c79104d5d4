/*
 * Wraps a bar button and plays its entrance or exit by driving one graphics effect from one
 * animation. The constructor either settles at the end state at once or starts from the given
 * progress; from then on each change runs aplicar(), until the finish handler drops the effect.
 */
#include "AparicionEscalada.h"

#include "Kit/Efectos/EfectoShell.h"
#include "Plataforma/Toolkit/Animacion.h"
#include "Plataforma/Toolkit/Movimiento.h"

#include <QVBoxLayout>

#include <algorithm>

AparicionEscalada::AparicionEscalada(QWidget* hijo, bool mostrar, std::optional<double> desde, QWidget* padre)
    : QWidget(padre), _hijo(hijo), _mostrar(mostrar),
      _anim(new Animacion(std::chrono::milliseconds(duracionMs), this))
{
    auto* c = new QVBoxLayout(this);
    c->setContentsMargins(0, 0, 0, 0);
    c->addWidget(_hijo);
    _anim->setCurva(Curva::salidaAtras());
    const double destino = mostrar ? 1.0 : 0.0;
    if (!desde || Movimiento::instancia().animacionesDesactivadas() || *desde == destino) {
        _anim->setValor(destino);
        setVisible(mostrar);
        return;
    }
    // Lo que sale ya no se pulsa.
    _hijo->setAttribute(Qt::WA_TransparentForMouseEvents, !mostrar);
    _efecto = new EfectoShell(this);
    _efecto->setMargen(8);
    _hijo->setGraphicsEffect(_efecto);
    _anim->setValor(std::clamp(*desde, 0.0, 1.0));
    connect(_anim, &Animacion::cambiado, this, &AparicionEscalada::aplicar);
    connect(_anim, &Animacion::terminada, this, [this] {
        if (_efecto && _hijo->graphicsEffect() == _efecto)
            _hijo->setGraphicsEffect(nullptr);
        _efecto = nullptr;
        if (!_mostrar)
            hide();
    });
    // The starting value was set before connecting, so the first frame is applied by hand.
    aplicar();
    if (mostrar)
        _anim->adelante();
    else
        _anim->atras();
}

double AparicionEscalada::progreso() const
{
    return _anim->valor();
}

double AparicionEscalada::escala() const
{
    return _anim->valorCurvado();
}

void AparicionEscalada::aplicar()
{
    if (!_efecto)
        return;
    // The curve can overshoot 1, which only the scale may show: 1.05 scales to 1.05 but stays at
    // opacity 1.0.
    _efecto->setOpacidad(std::clamp(escala(), 0.0, 1.0));
    _efecto->setEscala(std::max(0.0, escala()));
}
