/*
 * Computes a dialog card's size while it moves between two targets. The host asks through tamano,
 * which starts the animation when the target changes; each step posts a layout request so that the
 * host asks again.
 */
#include "TamanoAnimadoDialogo.h"

#include "Plataforma/Toolkit/Animacion.h"
#include "Plataforma/Toolkit/Movimiento.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

#include <cmath>

TamanoAnimadoDialogo::TamanoAnimadoDialogo(QWidget* contenido, std::chrono::milliseconds duracion)
    : QObject(contenido), _contenido(contenido), _anim(new Animacion(duracion, this))
{
    _anim->setCurva(Curva::salidaCubica());
    // At rest the progress is 1, so ahora returns the target itself.
    _anim->setValor(1);
    connect(_anim, &Animacion::cambiado, this, [this] {
        if (_contenido)
            QCoreApplication::postEvent(_contenido, new QEvent(QEvent::LayoutRequest));
    });
}

bool TamanoAnimadoDialogo::animando() const
{
    return _anim->animando();
}

QSize TamanoAnimadoDialogo::ahora() const
{
    if (!_hasta)
        return {};
    const double t = _anim->valorCurvado();
    // From 200 to 300 with t = 0.25 gives 225.
    const auto entre = [t](int a, int b) { return static_cast<int>(std::lround(a + (b - a) * t)); };
    return {entre(_desde->width(), _hasta->width()), entre(_desde->height(), _hasta->height())};
}

QSize TamanoAnimadoDialogo::tamano(QSize objetivo) const
{
    if (!_hasta) {
        _desde = _hasta = objetivo;
        return objetivo;
    }
    if (objetivo != *_hasta) {
        // Sale de donde se ve ahora, aunque fuera camino de otro.
        _desde = ahora();
        // Replaced only after ahora has used the old target to find the starting size.
        _hasta = objetivo;
        const bool animar = _contenido && _contenido->isVisible() &&
                            !Movimiento::instancia().animacionesDesactivadas() && *_desde != objetivo;
        if (animar)
            _anim->adelante(0.0);
        else
            _anim->setValor(1);
    }
    return ahora();
}
