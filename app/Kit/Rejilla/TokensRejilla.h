#pragma once

#include "Kit/Tokens.h"

namespace TokensRejilla {
inline constexpr QRgb brillo = Tokens::blancoAl35;         // destello que cruza un hueco
inline constexpr QRgb brilloBorde = Tokens::blancoSinAlfa; // sus extremos: blanco sin alfa, no negro
inline constexpr QRgb fondoAviso = Tokens::gris1F;         // con alfa 0.78
inline constexpr QRgb bordeAviso = Tokens::blancoAl8;
} // namespace TokensRejilla
