#pragma once

#include "Kit/Tokens.h"

// Gráfica del histórico de un parámetro y sus piezas (franja, burbujas, punto tocado).
namespace TokensGrafica {
inline constexpr QRgb linea = Tokens::rojoMarca;
inline constexpr QRgb rejilla = Tokens::lineaSuave;
inline constexpr QRgb ejes = Tokens::textoLeyenda;
inline constexpr QRgb pista = Tokens::pista;
inline constexpr QRgb titulo = Tokens::textoTitulo;
inline constexpr QRgb subtitulo = Tokens::textoApagado;
inline constexpr QRgb valorActual = Tokens::textoMenu;
inline constexpr QRgb filaRango = Tokens::fondoBanda;
inline constexpr QRgb etiquetaRango = Tokens::textoVacio;
inline constexpr QRgb burbujaOscura =
    Tokens::burbujaOscura; // también el valor dentro de la burbuja de cristal
inline constexpr QRgb textoBurbuja = Tokens::textoBurbuja;
inline constexpr QRgb rellenoPanel = Tokens::rellenoPanelCalido; // panel de edición en línea de los controles
inline constexpr QRgb bordePanel = Tokens::bordePanelCalido;
} // namespace TokensGrafica
