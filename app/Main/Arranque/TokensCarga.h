#pragma once

#include "Kit/Tokens.h"

// Pantalla de carga y logo que late.
namespace TokensCarga {
inline constexpr QRgb fondo = Tokens::grisFrioF7F7F8;
inline constexpr QRgb particulas = Tokens::grisFrioD7D9DC;
} // namespace TokensCarga
