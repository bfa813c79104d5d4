#pragma once

#include "Kit/Tokens.h"

// Editor de la visibilidad de datos de un usuario: el verde de una restricción activa, los grises de lo
// que no restringe, la caja blanca de las tres filas y el aviso naranja.
namespace TokensVisibilidadDatos {
inline constexpr QRgb activo = Tokens::muestraIconoVerde;
inline constexpr QRgb pistaApagada = Tokens::bordeSegmentos;
inline constexpr QRgb pulgar = Tokens::blanco;
inline constexpr QRgb tituloActivo = Tokens::burbujaOscura;
inline constexpr QRgb tituloInactivo = Tokens::textoTenue;
inline constexpr QRgb subtitulo = Tokens::textoTenue;
inline constexpr QRgb chipApagado = Tokens::rellenoSuave;
inline constexpr QRgb textoChipApagado = Tokens::textoTenue;
inline constexpr QRgb textoChipActivo = Tokens::blanco;
inline constexpr QRgb caja = Tokens::blanco;
inline constexpr QRgb bordeCaja = Tokens::bordeClaro;
inline constexpr QRgb sombraCaja = Tokens::sombraCorta;
inline constexpr QRgb divisor = Tokens::lineaSuave;
inline constexpr QRgb fondoDetalles = Tokens::fondoCampo;
inline constexpr QRgb marca = Tokens::rojoMarca;
inline constexpr QRgb cabecera = Tokens::textoFuerte;
inline constexpr QRgb aviso = Tokens::naranjaAviso;
inline constexpr QRgb campo = Tokens::blanco;
} // namespace TokensVisibilidadDatos
