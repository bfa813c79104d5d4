#pragma once

#include "Kit/Tokens.h"

// Paneles flotantes y rejilla reordenable.
namespace TokensGrupoEnlaces {
inline constexpr QRgb fondoMiniatura = Tokens::rojoMarcaFondo; // cuadro de un enlace sin imagen
inline constexpr QRgb fondoChip = Tokens::rellenoSuave;
inline constexpr QRgb fondoPanel = Tokens::grisF6;
inline constexpr QRgb fondoFilaCerrada = Tokens::grisFB;
} // namespace TokensGrupoEnlaces
