#pragma once

#include "Kit/Tokens.h"

// Severidades de alarma (estilos de las alarmas de una instalación).
namespace TokensAlarmas {
inline constexpr QRgb critica = Tokens::rojoMarca;
inline constexpr QRgb alta = Tokens::naranjaE08A2E;
inline constexpr QRgb media = Tokens::ambarD9B93C;
inline constexpr QRgb baja = Tokens::verdeCorrecto;
inline constexpr QRgb ninguna = Tokens::grisCalido9A9A96;
} // namespace TokensAlarmas
