/*
 * Gives the panel's carousel section its five colours, as compile-time aliases of the shared
 * `Tokens` palette.
 */
#pragma once

#include "Kit/Tokens.h"

namespace TokensCarruselPanel {
inline constexpr QRgb acento = Tokens::rojoMarca;
inline constexpr QRgb texto = Tokens::textoPanel;
inline constexpr QRgb gris = Tokens::textoInactivo;
inline constexpr QRgb fondoFila = Tokens::fondoFila;
inline constexpr QRgb fondoMiniatura = Tokens::blanco;
} // namespace TokensCarruselPanel
