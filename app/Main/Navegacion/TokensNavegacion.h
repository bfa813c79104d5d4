/*
 * Gives navigation colours names of their own, each an alias of a Kit token, so a change to the
 * shared token carries over here on recompiling and no colour value is repeated.
 */
#pragma once

#include "Kit/Tokens.h"

// Menú lateral y barra inferior móvil.
namespace TokensNavegacion {
inline constexpr QRgb iconoReposo = Tokens::iconoAccion;
inline constexpr QRgb iconoEncima = Tokens::textoEncabezado;
inline constexpr QRgb iconoReposoMovil = Tokens::textoVacio;
inline constexpr QRgb bordeTarjetaTenida = Tokens::fondoControlCristal;
inline constexpr QRgb sombraBarraMovil = Tokens::sombraBarra;
inline constexpr QRgb cristalArriba = Tokens::cristalBarraArriba;
inline constexpr QRgb cristalAbajo = Tokens::cristalBarraAbajo;
} // namespace TokensNavegacion
