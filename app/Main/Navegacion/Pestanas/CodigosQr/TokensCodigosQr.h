#pragma once

#include "Kit/Pintores/IconoMaterial.h"
#include "Kit/Tokens.h"

// Códigos QR: el aviso antes de borrar archivos que usan (caja teñida con su borde, filas con icono, nombre y
// archivo) y el icono de los códigos.
namespace TokensCodigosQr {
inline constexpr QRgb acento = Tokens::rojoMarca;
inline constexpr QRgb textoFuerte = Tokens::textoPanel;
inline constexpr QRgb textoSuave = Tokens::textoSecundarioOpaco;
inline constexpr QRgb divisor = Tokens::lineaSeparadora;
inline constexpr QRgb bordeCaja = Tokens::bordeClaro;
inline constexpr double alfaCaja = 0.05;
inline constexpr IconoMaterial iconoQr{0xef6b};
// El dibujo de los códigos: el fondo, el cuadro del marco y el del logotipo, y el color de un estilo sin
// color.
inline constexpr QRgb fondoQr = Tokens::blanco;
inline constexpr QRgb colorQrPorOmision = Tokens::negro;
// Lo transparente de una imagen de tarjeta que pasa a JPEG.
inline constexpr QRgb fondoJpeg = Tokens::blanco;
} // namespace TokensCodigosQr
