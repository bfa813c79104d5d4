#pragma once

#include "Kit/Tokens.h"

// Sección de reglas (estados) del panel de propiedades: tarjetas, fichas de efectos y deslizadores.
namespace TokensEstadosPanel {
inline constexpr QRgb acento = Tokens::rojoMarca;
inline constexpr QRgb texto = Tokens::textoPanel;
inline constexpr QRgb numero = Tokens::textoInactivo; // "1.  SI" y "ENTONCES"
inline constexpr QRgb fondoFicha = Tokens::fondoCampo;
inline constexpr QRgb iconoFicha = Tokens::textoSecundarioOpaco;
inline constexpr QRgb textoFicha = Tokens::iconoSecundario;
inline constexpr QRgb fondoTarjeta = Tokens::blanco;
inline constexpr QRgb bordeTarjeta = Tokens::bordeTarjetaOpaco;
inline constexpr double alfaFichaActiva = 0.10;
inline constexpr double alfaBordeFicha = 0.50;
inline constexpr double alfaCumple = 0.05; // fondo de la tarjeta de un estado que se cumple
// Los colores con que empieza un efecto al encenderlo (los guarda el documento).
inline constexpr QRgb colorTextoInicial = Tokens::rojoMarca;
inline constexpr QRgb rellenoInicial = Tokens::fondoRojoClaro;
inline constexpr QRgb bordeInicial = Tokens::rojoMarca;
} // namespace TokensEstadosPanel
