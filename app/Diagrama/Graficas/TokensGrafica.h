#pragma once

#include "Kit/Tokens.h"

// Gráfica del histórico de un parámetro y sus piezas (franja, burbujas, punto tocado).
namespace TokensGrafica {
inline constexpr QRgb linea = Tokens::rojoMarca;
inline constexpr QRgb rejilla = Tokens::grisEE;
inline constexpr QRgb ejes = Tokens::textoLeyenda;
inline constexpr QRgb pista = Tokens::pista;
inline constexpr QRgb titulo = Tokens::gris22;
inline constexpr QRgb subtitulo = Tokens::textoApagado;
inline constexpr QRgb valorActual = Tokens::textoMenu;
inline constexpr QRgb filaRango = Tokens::grisEF;
inline constexpr QRgb etiquetaRango = Tokens::textoVacio;
inline constexpr QRgb burbujaOscura = Tokens::azul1A1A2E; // también el valor dentro de la burbuja de cristal
inline constexpr QRgb textoBurbuja = Tokens::grisFrio6B6F7A;
inline constexpr QRgb rellenoPanel = Tokens::grisCalidoF9F9F7; // panel de edición en línea de los controles
inline constexpr QRgb bordePanel = Tokens::grisCalidoE2E1DC;
} // namespace TokensGrafica
