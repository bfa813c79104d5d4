#pragma once

#include "Kit/Tokens.h"

// Menú de opciones de un control del diagrama.
namespace TokensMenuDiagrama {
inline constexpr QRgb borde = Tokens::bordeClaro;
inline constexpr QRgb sombra = Tokens::sombraMenuContextual;
inline constexpr QRgb titulo = Tokens::textoSubtitulo;
inline constexpr QRgb acento = Tokens::rojoMarca;
inline constexpr QRgb textoOpcion = Tokens::textoOpcion;
inline constexpr QRgb encima = Tokens::fondoEncima;
} // namespace TokensMenuDiagrama
