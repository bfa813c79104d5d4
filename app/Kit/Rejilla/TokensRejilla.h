#pragma once

#include "Kit/Tokens.h"

namespace TokensRejilla {
inline constexpr QRgb brillo = Tokens::brilloCristal;          // destello que cruza un hueco
inline constexpr QRgb brilloBorde = Tokens::brilloDesvanecido; // sus extremos: blanco sin alfa, no negro
inline constexpr QRgb fondoAviso = Tokens::fondoAvisoOscuro;   // con alfa 0.78
inline constexpr QRgb bordeAviso = Tokens::halo;
} // namespace TokensRejilla
