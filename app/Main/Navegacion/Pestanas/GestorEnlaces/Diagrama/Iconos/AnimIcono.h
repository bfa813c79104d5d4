#pragma once

#include <QPointF>

// Clases de animación en bucle de una capa; el orden es también el de sus nombres en el JSON.
enum class TipoAnimIcono
{
    girar,
    oscilar,
    mover,
    latir,
    parpadear,
    onda,
    vibrar,
    fluir,
    deslizar,
    estirar,
    girarPausado,
    golpe,
};

// Una animación en bucle de una capa. `periodo` en segundos por ciclo; `retraso` y `pausa` en
// fracciones de ciclo; `pivote` en el cuadrado 100 x 100.
struct AnimIcono
{
    TipoAnimIcono tipo = TipoAnimIcono::girar;
    double periodo = 1;
    double retraso = 0;
    QPointF pivote{50, 50};
    double cantidad = 0;
    double dx = 0;
    double dy = 0;
    bool desvanecer = false;
    double pausa = 0;
};
