#pragma once

#include "Kit/Tokens.h"

// Diálogo de un valor calculado del editor y el selector del origen de un valor.
namespace TokensCalculado {
inline constexpr QRgb acento = Tokens::rojoMarca;
inline constexpr QRgb texto = Tokens::textoPanel;
inline constexpr QRgb etiqueta = Tokens::textoInactivo;
inline constexpr QRgb gris = Tokens::textoTenue;         // el equipo de una fuente, las notas
inline constexpr QRgb fondoFicha = Tokens::rellenoSuave; // ficha sin elegir
inline constexpr QRgb textoFicha = Tokens::textoMedio;
inline constexpr QRgb fondoFichaElegida = Tokens::rojoMarcaSuave;
inline constexpr QRgb fondoCaja = Tokens::fondoCampo;
inline constexpr QRgb icono = Tokens::iconoSecundario;
inline constexpr QRgb error = Tokens::rojoAviso;
inline constexpr QRgb correcto = Tokens::verdeCorrecto;
inline constexpr QRgb bordeTarjeta = Tokens::bordeTarjetaFria;
inline constexpr double alfaOscurecer = 0.06;     // velo de una ficha bajo el puntero
inline constexpr double alfaTarjetaEncima = 0.05; // velo del acento de una tarjeta bajo el puntero
} // namespace TokensCalculado
