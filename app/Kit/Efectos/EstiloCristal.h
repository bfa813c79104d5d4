#pragma once

#include "app_export.h"

#include <QColor>
#include <QMarginsF>

// El aspecto de un panel de cristal (`CristalLiquido`): forma, desenfoque de lo de detrás, velo, borde y
// lo que pinta además. El de siempre es `liquido`; una pantalla que quiere otro cristal lo rellena con sus
// tokens.
struct APP_EXPORT EstiloCristal
{
    // Radio de las esquinas y sigma del desenfoque de lo de detrás (0: sin desenfoque ni captura).
    double radio = 12;
    double sigma = 10;
    // Lo que queda entre el panel y su forma (sitio para una sombra que pinta otro).
    QMarginsF margenForma;
    // Velo sobre lo de detrás: de `veloInicio` arriba (arriba a la izquierda si es diagonal) a `veloFin`.
    QColor veloInicio;
    QColor veloFin;
    bool veloDiagonal = false;
    // Bajo el velo mientras no hay nada detrás desenfocado (transparente: nada).
    QColor sinFondo;
    QColor borde;
    double anchoBorde = 1;
    // Sombra exterior propia (negro al 12 % desplazada 0,4·r y desenfocada 1,4·r) y banda de brillo.
    bool sombraPropia = true;
    bool bandaBrillo = true;
    // Lo de detrás y el velo se mezclan en 16 bits por canal y se traman por filas al bajar a 8: para
    // velos tan suaves que en 8 bits dejan manchas de un nivel.
    bool tramado = false;

    // El cristal líquido: degradado vertical de blanco al 55 % a blanco al 28 %, borde blanco al 70 % de
    // ancho max(1, 0,1·r), banda de brillo y sombra propia.
    static EstiloCristal liquido(double radio, double sigma);
};
