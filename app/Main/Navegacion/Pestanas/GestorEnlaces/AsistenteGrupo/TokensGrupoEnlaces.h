#pragma once

#include "Kit/Tokens.h"

// Paneles flotantes y rejilla reordenable.
namespace TokensGrupoEnlaces {
inline constexpr QRgb fondoMiniatura = Tokens::rojoMarcaFondo; // cuadro de un enlace sin imagen
inline constexpr QRgb fondoChip = Tokens::rellenoSuave;
inline constexpr QRgb fondoPanel = Tokens::fondoPanelClaro;
inline constexpr QRgb fondoFilaCerrada = Tokens::fondoFilaCerrada;
} // namespace TokensGrupoEnlaces
