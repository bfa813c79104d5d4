/*
 * Names the colours and the single opacity for drawing the card section of the panel. Nearly every
 * name is an alias of a shared `Tokens` constant, so a palette change arrives here without edits.
 */
#pragma once

#include "Kit/Tokens.h"

namespace TokensTarjetaPanel {
inline constexpr QRgb acento = Tokens::rojoMarca;
inline constexpr QRgb texto = Tokens::textoPanel;
inline constexpr QRgb gris = Tokens::textoInactivo;
inline constexpr QRgb fondoFila = Tokens::fondoFila;
inline constexpr QRgb fondoMiniaturaArriba = Tokens::degradadoMiniaturaArriba;
inline constexpr QRgb fondoMiniaturaAbajo = Tokens::degradadoMiniaturaAbajo;
inline constexpr QRgb bordeMiniatura = Tokens::bordeMiniatura;
inline constexpr QRgb blanco = Tokens::blanco;
inline constexpr QRgb sombraMuestra = Tokens::sombraMedia;
inline constexpr double alfaSombraElegida = 0.60;
inline constexpr QRgb anilloOtroColor = Tokens::textoPanel;
} // namespace TokensTarjetaPanel
