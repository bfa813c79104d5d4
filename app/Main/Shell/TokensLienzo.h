#pragma once

#include "Main/Shell/Tokens.h"

// Los colores de las piezas del lienzo del editor (asas, resaltes, avisos y dibujo de tuberías), aparte
// para que quien no las pinta no dependa de ellos.
namespace Tokens::LienzoEdicion {
inline constexpr QRgb verdeEnganche = 0xFF2E9E5B; // extremos anclados y lo que un extremo engancharía
inline constexpr QRgb previaTuberia = 0xFF8A94A3;
inline constexpr QRgb previaFlecha = 0xFF3A3F4A;
inline constexpr QRgb ayudaDibujo = 0xEB23272E; // al 92 %
inline constexpr QRgb textoArchivos = 0xFF303030;
} // namespace Tokens::LienzoEdicion
