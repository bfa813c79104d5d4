#pragma once

#include "Kit/Tokens.h"

// Las propiedades de la pantalla: las fichas de proporción, el aviso de lo que se sale del lienzo, la muestra
// de la transición y las tarjetas de los valores calculados.
namespace TokensPantallaPropiedades {
inline constexpr QRgb acento = Tokens::rojoMarca;
inline constexpr QRgb figuraFicha = Tokens::trazoMuestra; // el rectángulo de una ficha sin elegir
inline constexpr QRgb textoFicha = Tokens::textoPanel;
inline constexpr QRgb fondoFicha = Tokens::fondoFila;
inline constexpr QRgb fondoFichaEncima = Tokens::rellenoSuave;
inline constexpr double alfaFichaElegida = 0.07;
inline constexpr double alfaBordeFichaElegida = 0.55;
inline constexpr double alfaFiguraElegida = 0.14;
inline constexpr double alfaFigura = 0.06;
inline constexpr QRgb gris = Tokens::textoInactivo; // el tamaño, los dos puntos, la ayuda de la transición
inline constexpr double alfaAviso = 0.06;
inline constexpr double alfaBordeAviso = 0.25;
// La muestra de la transición y sus dos pantallas de ejemplo.
inline constexpr QRgb fondoMuestra = Tokens::fondoMuestraOscuro;
inline constexpr QRgb ejemploClaro = Tokens::blanco;
inline constexpr QRgb ejemploGris = Tokens::muestraGris;
inline constexpr QRgb barraEjemplo = Tokens::tintaOscura;
inline constexpr QRgb bloqueClaro = Tokens::bordeTarjetaOpaco;
inline constexpr QRgb bloqueAzulado = Tokens::bloqueAzulado;
inline constexpr QRgb textoBotonEjemplo = Tokens::blanco;
inline constexpr QRgb discoReproducir = Tokens::negro;
inline constexpr double alfaDiscoReproducir = 0.45;
inline constexpr QRgb trianguloReproducir = Tokens::blanco;
// Las tarjetas de los calculados.
inline constexpr QRgb resultadoCalculado = Tokens::verdeGuardado;
inline constexpr QRgb formulaCalculado = Tokens::textoInactivo;
inline constexpr QRgb fondoCalculado = Tokens::fondoCampo;
inline constexpr QRgb bordeCalculado = Tokens::bordeTarjetaOpaco;
inline constexpr QRgb iconoCalculado = Tokens::iconoSecundario;
inline constexpr QRgb nombreCalculado = Tokens::textoPanel;
} // namespace TokensPantallaPropiedades
