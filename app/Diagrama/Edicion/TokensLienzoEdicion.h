#pragma once

#include "Kit/Tokens.h"

// Lienzo del editor: selección, guías, marcas y el aviso de lo movido a otra pantalla.
namespace TokensLienzoEdicion {
inline constexpr QRgb acento = Tokens::rojoMarca;
inline constexpr QRgb guia = Tokens::guia;
inline constexpr QRgb bloqueado = Tokens::textoLeyenda; // marco y anillo de un elemento bloqueado
inline constexpr QRgb candado = Tokens::textoSecundarioOpaco;
inline constexpr QRgb rellenoInvisible = Tokens::bordeTarjeta;
inline constexpr QRgb bordeInvisible = Tokens::sombraOscura;
inline constexpr QRgb marcaPendientes = Tokens::marcaPendiente; // referencias a equipos de otra instalación
inline constexpr QRgb marcaAccionRota = Tokens::azulSinDestino;
inline constexpr QRgb sombraHoja = Tokens::sombraElevada;
inline constexpr QRgb sombraHojaDestino = Tokens::bordeSoltar; // con algo que soltar encima
inline constexpr QRgb sombraAsa = Tokens::sombraAsa;
inline constexpr QRgb fondo = Tokens::fondoGestor;
inline constexpr QRgb fondoAviso = Tokens::fondoAvisoFlotante;
inline constexpr QRgb accionAviso = Tokens::rojoAccionAviso;
inline constexpr QRgb textoAviso = Tokens::blanco;
inline constexpr QRgb verdeEnganche =
    Tokens::verdeAnclado; // extremos anclados y lo que un extremo engancharía
inline constexpr QRgb previaTuberia = Tokens::previaTuberia;
inline constexpr QRgb previaFlecha = Tokens::grisPizarra;
inline constexpr QRgb ayudaDibujo = Tokens::ayudaOscura; // la banda del dibujo, al 92 %
inline constexpr QRgb textoArchivos = Tokens::textoPanel;
} // namespace TokensLienzoEdicion
