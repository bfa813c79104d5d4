#pragma once

#include "Kit/Tokens.h"

// Fases de los plazos de garantía y mantenimiento (elemento de vencimiento).
namespace TokensVencimiento {
inline constexpr QRgb vigente = Tokens::verde2E9D57;
inline constexpr QRgb porVencer = Tokens::ambarE08A00;
inline constexpr QRgb vencido = Tokens::rojo700;
inline constexpr QRgb sinFechas = Tokens::grisFrio9AA0A8; // pendiente o sin contrato
} // namespace TokensVencimiento
