#pragma once

#include "Kit/Tokens.h"

// Diálogo de actualización.
namespace TokensActualizacion {
inline constexpr QRgb fondoAdmin = Tokens::fondoAdministrador; // panel lila de las notas de administradores
inline constexpr QRgb bordeAdmin = Tokens::bordeAdministrador;
inline constexpr QRgb puntoAdmin = Tokens::puntoAdministrador;
inline constexpr QRgb pistaProgreso = Tokens::bordeControl;
} // namespace TokensActualizacion
