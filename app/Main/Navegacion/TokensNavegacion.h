#pragma once

#include "Kit/Tokens.h"

// Menú lateral y barra inferior móvil.
namespace TokensNavegacion {
inline constexpr QRgb iconoReposo = Tokens::iconoAccion;
inline constexpr QRgb iconoEncima = Tokens::textoEncabezado;
inline constexpr QRgb iconoReposoMovil = Tokens::textoVacio;
inline constexpr QRgb bordeTarjetaTenida = Tokens::blancoAl59;
inline constexpr QRgb sombraBarraMovil = Tokens::negroAl12;
inline constexpr QRgb cristalArriba = Tokens::blancoAl94;
inline constexpr QRgb cristalAbajo = Tokens::superficieSuaveAl88;
} // namespace TokensNavegacion
