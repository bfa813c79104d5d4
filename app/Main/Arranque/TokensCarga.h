#pragma once

#include "Kit/Tokens.h"

// Pantalla de carga y logo que late.
namespace TokensCarga {
inline constexpr QRgb fondo = Tokens::fondoFilaFria;
inline constexpr QRgb particulas = Tokens::particulasCarga;
} // namespace TokensCarga
