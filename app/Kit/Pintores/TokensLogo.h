#pragma once

#include "Kit/Tokens.h"

namespace TokensLogo {
inline constexpr QRgb sombraLejana = Tokens::sombraProfunda;
inline constexpr QRgb sombraCercana = Tokens::sombraLateral;
inline constexpr QRgb brillo = Tokens::brilloLogo;
inline constexpr QRgb aro = Tokens::aroLogo;
inline constexpr QRgb fondoBorde = Tokens::fondoPanelClaro; // el disco, del blanco del centro a este gris
} // namespace TokensLogo
