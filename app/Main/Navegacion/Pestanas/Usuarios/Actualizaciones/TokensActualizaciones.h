#pragma once

#include "Kit/Tokens.h"

// Publicación de versiones: tarjetas de canal, panel de canales por usuario e historial.
namespace TokensActualizaciones {
inline constexpr QRgb acento = Tokens::rojoMarca;
inline constexpr QRgb tarjeta = Tokens::blanco;
inline constexpr QRgb bordeTarjeta = Tokens::bordeClaro;
inline constexpr QRgb fondoPagina = Tokens::fondoPagina;
inline constexpr QRgb fondoCampo = Tokens::fondoCampo;
inline constexpr QRgb leyenda = Tokens::textoLeyenda;
inline constexpr QRgb titulo = Tokens::textoCasiNegro;
inline constexpr QRgb blanco = Tokens::blanco;
inline constexpr QRgb error = Tokens::rojoError;
inline constexpr QRgb exito = Tokens::verdeAviso;
// Franja de los títulos de columna del historial y fila bajo el puntero.
inline constexpr QRgb franjaCabecera = Tokens::fondoFila;
inline constexpr QRgb filaEncima = Tokens::fondoFilaRosada;
// Un texto vacío ("—") de una celda.
inline constexpr QRgb vacio = Tokens::grisApagado;
} // namespace TokensActualizaciones
