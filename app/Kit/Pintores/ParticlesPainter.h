#pragma once

#include "app_export.h"

#include <QColor>
#include <QPointF>
#include <QSizeF>

#include <memory>
#include <vector>

class QPainter;

// Una partícula del fondo de la pantalla de carga. Posiciones y amplitud en fracciones del lienzo.
struct Particula
{
    qreal x;          // posición horizontal de base
    qreal y;          // altura de salida
    qreal velocidad;  // alturas recorridas por ciclo
    qreal amplitud;   // vaivén lateral
    qreal frecuencia; // vaivenes por ciclo
    qreal fase;       // radianes
    qreal radio;      // píxeles lógicos
    qreal opacidad;   // 0 a 1
};

using ListaParticulas = std::shared_ptr<const std::vector<Particula>>;

// Partículas que bajan por el lienzo, vuelven a entrar por arriba y se mecen de lado.
class APP_EXPORT ParticlesPainter
{
public:
    // `t`: el valor de la animación de partículas (0 a 1).
    ParticlesPainter(ListaParticulas particulas, qreal t, QColor color);

    // Centro de una partícula en el instante t sobre un lienzo de `tamano`.
    static QPointF posicion(const Particula& p, qreal t, const QSizeF& tamano);

    void pintar(QPainter& pintor, const QSizeF& tamano) const;
    bool debeRepintar(const ParticlesPainter& anterior) const;

private:
    ListaParticulas _particulas;
    qreal _t;
    QColor _color;
};
