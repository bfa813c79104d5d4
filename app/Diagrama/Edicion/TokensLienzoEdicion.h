#pragma once

#include "Kit/Tokens.h"

// Lienzo del editor: selección, guías, marcas y el aviso de lo movido a otra pantalla.
namespace TokensLienzoEdicion {
inline constexpr QRgb acento = Tokens::rojoMarca;
inline constexpr QRgb guia = Tokens::rosa500;
inline constexpr QRgb bloqueado = Tokens::textoLeyenda; // marco y anillo de un elemento bloqueado
inline constexpr QRgb candado = Tokens::textoSecundarioOpaco;
inline constexpr QRgb rellenoInvisible = Tokens::bordeTarjeta;
inline constexpr QRgb bordeInvisible = Tokens::negroAl40;
inline constexpr QRgb marcaPendientes = Tokens::ambarE09B1B; // referencias a equipos de otra instalación
inline constexpr QRgb marcaAccionRota = Tokens::azul6E86A8;
inline constexpr QRgb sombraHoja = Tokens::sombraElevada; // negro al 18 %
inline constexpr QRgb sombraHojaDestino =
    Tokens::rojoMarcaAl35;                           // la marca al 35 %, con algo que soltar encima
inline constexpr QRgb sombraAsa = Tokens::negroAl20; // negro al 20 %
inline constexpr QRgb fondo = Tokens::fondoGestor;
inline constexpr QRgb fondoAviso = Tokens::negroAl87;
inline constexpr QRgb accionAviso = Tokens::rojoA100;
inline constexpr QRgb textoAviso = Tokens::blanco;
inline constexpr QRgb verdeEnganche =
    Tokens::verde2E9E5B; // extremos anclados y lo que un extremo engancharía
inline constexpr QRgb previaTuberia = Tokens::azul8A94A3;
inline constexpr QRgb previaFlecha = Tokens::grisFrio3A3F4A;
inline constexpr QRgb ayudaDibujo = Tokens::grisFrio23272EAl92; // la banda del dibujo, al 92 %
inline constexpr QRgb textoArchivos = Tokens::gris30;
} // namespace TokensLienzoEdicion
