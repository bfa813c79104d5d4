#pragma once

#include "Main/Navegacion/Pestanas/Archivos/TokensArchivos.h"

#include <array>

// El formulario de una subcarpeta y su selector de iconos: las muestras de color que ofrece (en su orden,
// que es el de las filas de muestras), el brillo de la muestra elegida, el borde de un favorito.
namespace TokensSubcarpetas {
inline constexpr std::array<QRgb, 12> coloresIcono = {
    Tokens::blanco,           Tokens::textoCasiNegro,   Tokens::muestraIconoNaranja,
    Tokens::muestraIconoRojo, Tokens::muestraIconoRosa, Tokens::muestraIconoVioleta,
    Tokens::muestraIconoAzul, Tokens::muestraIconoCian, Tokens::muestraIconoVerde,
    Tokens::muestraIconoLima, Tokens::muestraIconoOcre, Tokens::muestraIconoPiedra};
inline constexpr std::array<QRgb, 12> coloresFondo = {
    Tokens::muestraTeselaCrema,    Tokens::muestraTeselaRojo,
    Tokens::muestraTeselaRosa,     Tokens::muestraTeselaVioleta,
    Tokens::muestraTeselaAzul,     Tokens::muestraTeselaCian,
    Tokens::muestraTeselaVerde,    Tokens::muestraTeselaLima,
    Tokens::muestraTeselaAmarillo, Tokens::blanco,
    Tokens::muestraTeselaPiedra,   Tokens::textoCasiNegro};
inline constexpr QRgb colorIconoPorDefecto = Tokens::muestraIconoNaranja;
inline constexpr QRgb colorFondoPorDefecto = Tokens::muestraTeselaCrema;

inline constexpr QRgb brilloMuestra = Tokens::rojoMarca;
inline constexpr QRgb bordeMuestra = Tokens::grisBordeMedio;
inline constexpr QRgb marcaClara = Tokens::blanco;
inline constexpr QRgb marcaOscura = Tokens::negro;
inline constexpr QRgb bordeFavorito = Tokens::ambar;
inline constexpr QRgb fondoSelector = Tokens::fondoCampo;
inline constexpr QRgb bordeSelector = Tokens::bordeClaro;
inline constexpr QRgb textoSelector = Tokens::textoCasiNegro;
inline constexpr QRgb flechaSelector = Tokens::textoGrisCalido;
inline constexpr QRgb fondoCaja = Tokens::fondoCampo;
inline constexpr QRgb textoVacio = Tokens::textoGrisCalido;
inline constexpr QRgb iconoBusqueda = Tokens::textoLeyenda;
} // namespace TokensSubcarpetas
