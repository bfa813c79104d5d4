#pragma once

#include "Kit/Tokens.h"

// Diálogo de actualización.
namespace TokensActualizacion {
inline constexpr QRgb fondoAdmin = Tokens::grisFrioF3F0FA; // panel lila de las notas de administradores
inline constexpr QRgb bordeAdmin = Tokens::violetaDCD3F0;
inline constexpr QRgb puntoAdmin = Tokens::violeta400;
inline constexpr QRgb pistaProgreso = Tokens::grisE0;
} // namespace TokensActualizacion
