#pragma once

#include "Kit/Tokens.h"

// Selector de parámetros del cloud y su fila desplazable.
namespace TokensSelectorParametro {
inline constexpr QRgb acento = Tokens::rojoMarca;
inline constexpr QRgb tarjeta = Tokens::blanco;
inline constexpr QRgb texto = Tokens::textoPanel;
inline constexpr QRgb subtitulo = Tokens::textoInactivo;
inline constexpr QRgb gris = Tokens::textoSecundarioOpaco;      // descripciones, cabeceras de equipo
inline constexpr QRgb grisIcono = Tokens::tintaOscura;          // icono de una fila sin resaltar
inline constexpr QRgb iconoMensaje = Tokens::grisApagado;       // icono grande de un mensaje
inline constexpr QRgb botonApagado = Tokens::grisDeshabilitado; // texto de un botón de texto apagado
inline constexpr QRgb pastilla = Tokens::rellenoSuave;          // filtros y etiquetas sin elegir
inline constexpr QRgb filaEncima = Tokens::fondoFilaEncima;
inline constexpr QRgb borde = Tokens::bordeControl; // casilla sin marcar, flecha en reposo, filas
inline constexpr QRgb separador = Tokens::bordeClaro;
inline constexpr QRgb pie = Tokens::superficieSuave; // la franja del pie
inline constexpr QRgb enLinea = Tokens::verdeCorrecto;
inline constexpr QRgb sinLinea = Tokens::textoLeyenda;
inline constexpr QRgb flechaReposo = Tokens::iconoSecundario;
inline constexpr QRgb sombraFlecha = Tokens::sombraMedia;
inline constexpr QRgb sombraTarjeta = Tokens::sombraCorta;
inline constexpr double alfaResaltado = 0.07; // fila o tarjeta tintada en el acento
inline constexpr double alfaFranja = 0.06;
inline constexpr double alfaAtenuado = 0.40;
inline constexpr double alfaPastillaVacia = 0.45;
} // namespace TokensSelectorParametro
