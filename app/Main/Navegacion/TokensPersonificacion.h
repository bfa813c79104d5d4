/*
 * Maps the banner's colours onto shared Kit tokens, so pointing one at another token changes the
 * banner without touching the rest.
 */
#pragma once

#include "Kit/Tokens.h"

// Banner de personificación.
namespace TokensPersonificacion {
inline constexpr QRgb fondoAvatar = Tokens::naranjaClaro;
inline constexpr QRgb fondoTarjeta = Tokens::fondoTarjetaFlotante;
inline constexpr QRgb tinteClaro = Tokens::fondoAvisoAmbar;
inline constexpr QRgb sombra = Tokens::sombraNaranja;
inline constexpr QRgb textoCorreo = Tokens::textoAvisoTenue;
} // namespace TokensPersonificacion
