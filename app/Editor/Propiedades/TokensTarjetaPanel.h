#pragma once

#include "Kit/Tokens.h"

namespace TokensTarjetaPanel {
inline constexpr QRgb acento = Tokens::rojoMarca;
inline constexpr QRgb texto = Tokens::gris30;
inline constexpr QRgb gris = Tokens::textoInactivo;
inline constexpr QRgb fondoFila = Tokens::grisF7;
inline constexpr QRgb fondoMiniaturaArriba = Tokens::grisFrioF3F5F9;
inline constexpr QRgb fondoMiniaturaAbajo = Tokens::grisFrioE6EBF3;
inline constexpr QRgb bordeMiniatura = Tokens::grisFrioE2E4E8;
inline constexpr QRgb blanco = Tokens::blanco;
inline constexpr QRgb sombraMuestra = Tokens::sombraMedia; // negro al 12 %
inline constexpr double alfaSombraElegida = 0.60;
inline constexpr QRgb anilloOtroColor = Tokens::gris30;
} // namespace TokensTarjetaPanel
