#pragma once

#include <QPointF>

#include <deque>

// Velocidad de un puntero al soltarlo, de sus últimas posiciones (los últimos 100 ms): la recta de
// mínimos cuadrados por eje. Nula si llevaba más de 40 ms quieto o si no llega a 50 px/s; como mucho
// 8000 px/s.
class VelocidadPuntero
{
public:
    static constexpr qint64 ventanaMs = 100;
    static constexpr qint64 quietoMs = 40;
    static constexpr double minima = 50;
    static constexpr double maxima = 8000;

    void reiniciar() { _muestras.clear(); }
    void anadir(qint64 ms, QPointF punto);
    // Unidades de `punto` por segundo, al soltar en `ms`.
    QPointF velocidad(qint64 ms) const;

private:
    struct Muestra
    {
        qint64 ms;
        QPointF punto;
    };
    std::deque<Muestra> _muestras;
};
