#pragma once

#include <QRgb>

// Lo que toma una tubería o una flecha de línea que crea el editor (al dibujarla, al unir dos elementos o
// al cambiar una forma de flecha); lo demás, los valores de `ElementoTuberia`.
struct EstiloTuberiaNueva
{
    bool ortogonal;
    bool esquivar;
    double grosor;
    double radio;
    QRgb color;
    bool saltos;
};

inline constexpr EstiloTuberiaNueva tuberiaNueva{true, true, 14, 18, 0xFF8A94A3, true};
inline constexpr EstiloTuberiaNueva flechaNueva{false, false, 4, 12, 0xFF3A3F4A, false};
