#pragma once

#include "Kit/Tokens.h"

// Vista del diagrama de un enlace: fondo de la tarjeta y avisos de estado.
namespace TokensEnlaceDiagrama {
inline constexpr QRgb fondo = Tokens::fondoGestor;
inline constexpr QRgb iconoAviso = Tokens::grisApagado;
inline constexpr QRgb tituloAviso = Tokens::tintaOscura;
inline constexpr QRgb textoAviso = Tokens::textoSecundarioOpaco;
inline constexpr QRgb sombraLejana = Tokens::sombraTenue;
inline constexpr QRgb sombraCercana = Tokens::sombraCorta;
inline constexpr QRgb sinPermiso = Tokens::tintaOscura; // el aviso de un valor que no se puede cambiar
} // namespace TokensEnlaceDiagrama
