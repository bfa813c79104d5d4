/*
 * Draws each particle as a filled circle at a place computed only from its own data, t and the
 * canvas size, so no position is carried from one frame to the next.
 */
#include "ParticlesPainter.h"

#include <QPainter>

#include <cmath>
#include <numbers>

ParticlesPainter::ParticlesPainter(ListaParticulas particulas, qreal t, QColor color)
    : _particulas(std::move(particulas)), _t(t), _color(std::move(color))
{}

QPointF ParticlesPainter::posicion(const Particula& p, qreal t, const QSizeF& tamano)
{
    // A y of 0.9 with speed 0.3 at t = 1 gives 1.2 and wraps to 0.2; fmod keeps the sign, so a
    // negative result needs the added 1.
    qreal y = std::fmod(p.y + p.velocidad * t, 1.0);
    if (y < 0)
        y += 1.0;
    const qreal x =
        std::clamp(p.x + std::sin(2.0 * std::numbers::pi * p.frecuencia * t + p.fase) * p.amplitud, 0.0, 1.0);
    return {x * tamano.width(), y * tamano.height()};
}

void ParticlesPainter::pintar(QPainter& pintor, const QSizeF& tamano) const
{
    if (!_particulas)
        return;
    pintor.save();
    pintor.setRenderHint(QPainter::Antialiasing);
    pintor.setPen(Qt::NoPen);
    for (const Particula& p : *_particulas) {
        QColor color = _color;
        color.setAlphaF(static_cast<float>(p.opacidad));
        pintor.setBrush(color);
        pintor.drawEllipse(posicion(p, _t, tamano), p.radio, p.radio);
    }
    pintor.restore();
}

bool ParticlesPainter::debeRepintar(const ParticlesPainter& anterior) const
{
    // The lists are compared by pointer: another list with equal particles still counts as a
    // change.
    return anterior._t != _t || anterior._particulas != _particulas;
}
