#pragma once

#include "Kit/Tokens.h"

namespace TokensCarruselPanel {
inline constexpr QRgb acento = Tokens::rojoMarca;
inline constexpr QRgb texto = Tokens::gris30;
inline constexpr QRgb gris = Tokens::textoInactivo;
inline constexpr QRgb fondoFila = Tokens::grisF7;
inline constexpr QRgb fondoMiniatura = Tokens::blanco;
} // namespace TokensCarruselPanel
