#pragma once

#include "Kit/Tokens.h"

// Fases de los plazos de garantía y mantenimiento (elemento de vencimiento).
namespace TokensVencimiento {
inline constexpr QRgb vigente = Tokens::vigente;
inline constexpr QRgb porVencer = Tokens::porVencer;
inline constexpr QRgb vencido = Tokens::rojoError;
inline constexpr QRgb sinFechas = Tokens::textoSinDatos; // pendiente o sin contrato
} // namespace TokensVencimiento
