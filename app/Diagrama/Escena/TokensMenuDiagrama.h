#pragma once

#include "Kit/Tokens.h"

// Menú de opciones de un control del diagrama.
namespace TokensMenuDiagrama {
inline constexpr QRgb borde = Tokens::bordeClaro;
inline constexpr QRgb sombra = Tokens::negroAl13Mas;
inline constexpr QRgb titulo = Tokens::gris9A;
inline constexpr QRgb acento = Tokens::rojoMarca;
inline constexpr QRgb textoOpcion = Tokens::gris2A;
inline constexpr QRgb encima = Tokens::fondoEncima;
} // namespace TokensMenuDiagrama
