#pragma once

#include "Kit/Tokens.h"

// Gestor de carruseles: el rojo de marca de lo elegido y del botón de añadir, las tarjetas blancas de las
// filas, los grises de las miniaturas y los colores de los mensajes.
namespace TokensGestorCarrusel {
inline constexpr QRgb marca = Tokens::rojoMarca;
inline constexpr QRgb marcaPalida = Tokens::rojoMarcaSuave;
inline constexpr QRgb fondoPagina = Tokens::fondoPagina;
inline constexpr QRgb tarjeta = Tokens::blanco;
inline constexpr QRgb borde = Tokens::bordeClaro;
inline constexpr QRgb bordeOpcion = Tokens::bordeBoton;
inline constexpr QRgb sombra = Tokens::sombraCorta;
inline constexpr QRgb titulo = Tokens::textoCasiNegro;
inline constexpr QRgb subtitulo = Tokens::textoTenue;
inline constexpr QRgb icono = Tokens::textoTenue;
inline constexpr QRgb miniatura = Tokens::fondoCampo;
inline constexpr QRgb divisor = Tokens::lineaSuave;
inline constexpr QRgb blanco = Tokens::blanco;
inline constexpr QRgb insercion = Tokens::rojoMarca;
inline constexpr QRgb error = Tokens::rojoError;
inline constexpr QRgb exito = Tokens::verdeAviso;
} // namespace TokensGestorCarrusel
