#pragma once

#include "Kit/Tokens.h"

// Banner de personificación.
namespace TokensPersonificacion {
inline constexpr QRgb fondoAvatar = Tokens::naranja100;
inline constexpr QRgb fondoTarjeta = Tokens::blancoAl92;
inline constexpr QRgb tinteClaro = Tokens::ambar50;
inline constexpr QRgb sombra = Tokens::naranjaProfundoAl11; // naranja profundo al 11 %
inline constexpr QRgb textoCorreo = Tokens::marron400;
} // namespace TokensPersonificacion
