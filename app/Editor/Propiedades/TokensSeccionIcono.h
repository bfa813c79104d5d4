#pragma once

#include "Kit/Tokens.h"

// La sección del icono vivo del panel y las filas de un valor: azulejo, fichas de estados, tarjetas de reglas
// y la caja del origen.
namespace TokensSeccionIcono {
inline constexpr QRgb acento = Tokens::rojoMarca;
inline constexpr QRgb caja = Tokens::fondoCampo;         // caja gris de la cabecera y del origen
inline constexpr QRgb borde = Tokens::bordeTarjetaOpaco; // azulejo, fichas, tarjetas y caja de la fuente
inline constexpr QRgb azulejo = Tokens::blanco;
inline constexpr QRgb interrogacion = Tokens::textoLeyenda;
inline constexpr QRgb textoFicha = Tokens::textoElemento;
inline constexpr QRgb gris = Tokens::textoInactivo; // líneas y textos secundarios
inline constexpr QRgb titulo = Tokens::textoPanel;
inline constexpr double alfaFicha = 0.07;   // fondo de una ficha marcada
inline constexpr double alfaTarjeta = 0.05; // fondo de la tarjeta de la regla que decide
inline constexpr double alfaBordeEscritura = 0.40;
} // namespace TokensSeccionIcono
