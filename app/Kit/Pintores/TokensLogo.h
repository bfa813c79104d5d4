#pragma once

#include "Kit/Tokens.h"

namespace TokensLogo {
inline constexpr QRgb sombraLejana = Tokens::negroAl28;
inline constexpr QRgb sombraCercana = Tokens::sombraLateral;
inline constexpr QRgb brillo = Tokens::blancoAl60;
inline constexpr QRgb aro = Tokens::blancoAl90;
inline constexpr QRgb fondoBorde = Tokens::grisF6; // el disco, del blanco del centro a este gris
} // namespace TokensLogo
