#pragma once

#include "Kit/Tokens.h"

// Severidades de alarma (estilos de las alarmas de una instalación).
namespace TokensAlarmas {
inline constexpr QRgb critica = Tokens::rojoMarca;
inline constexpr QRgb alta = Tokens::severidadAlta;
inline constexpr QRgb media = Tokens::severidadMedia;
inline constexpr QRgb baja = Tokens::verdeCorrecto;
inline constexpr QRgb ninguna = Tokens::severidadNinguna;
} // namespace TokensAlarmas
