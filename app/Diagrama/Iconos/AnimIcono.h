#pragma once

#include "app_export.h"

#include <QPointF>
#include <QString>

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

// Lo que las animaciones de una capa hacen en un fotograma, desde la identidad: desplazamiento, giro
// (grados), escala, factor de opacidad y avance de los guiones a lo largo del contorno.
struct EfectoIcono
{
    double dx = 0;
    double dy = 0;
    double giro = 0;
    double sx = 1;
    double sy = 1;
    double opacidad = 1;
    double avance = 0;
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

    // Cambia el efecto según el tipo en la fase `f` (en [0, 1)) con el peso `w`.
    APP_EXPORT void aplicar(EfectoIcono& efecto, double f, double w = 1) const;
    // Mezcla de dos animaciones del mismo tipo en la fracción t: el tipo de b, los números
    // interpolados y `desvanecer` de b desde la mitad.
    APP_EXPORT static AnimIcono mezcla(const AnimIcono& a, const AnimIcono& b, double t);
    // ¿Mueve, gira o escala la capa? (`parpadear` y `fluir` no).
    bool transforma() const { return tipo != TipoAnimIcono::parpadear && tipo != TipoAnimIcono::fluir; }
    // Nombre del tipo en el JSON ("girar", "girarPausado"...).
    APP_EXPORT static QString nombreTipo(TipoAnimIcono tipo);
};
