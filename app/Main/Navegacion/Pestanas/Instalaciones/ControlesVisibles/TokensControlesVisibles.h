#pragma once

#include "Kit/Tokens.h"

// El selector de controles visibles y el menú de parámetros de un equipo.
namespace TokensControlesVisibles {
inline constexpr QRgb acento = Tokens::rojoMarca;
inline constexpr QRgb acentoSuave = Tokens::rojoMarcaSuave; // casilla de un equipo marcado en parte
inline constexpr QRgb tarjeta = Tokens::blanco;
inline constexpr QRgb texto = Tokens::textoPanel;
inline constexpr QRgb gris = Tokens::textoSecundarioOpaco; // nombres bajo la descripción, cabeceras
inline constexpr QRgb grisIcono = Tokens::tintaOscura;
inline constexpr QRgb subtitulo = Tokens::textoSubtitulo; // subtítulos de grupo
inline constexpr QRgb discoIcono = Tokens::rellenoSuave;  // disco del icono, chips y etiqueta sin elegir
inline constexpr QRgb textoChip = Tokens::tintaOscura;
inline constexpr QRgb borde = Tokens::bordeControl; // casilla sin marcar
inline constexpr QRgb graficaApagada = Tokens::grisDeshabilitado;
inline constexpr QRgb graficaReposo = Tokens::textoLeyenda;
inline constexpr QRgb filaEncima = Tokens::fondoEncima;
inline constexpr QRgb separador = Tokens::lineaSuave;
inline constexpr QRgb sombraTarjeta = Tokens::sombraElevada;
inline constexpr QRgb aviso = Tokens::fondoFila; // caja de un aviso
inline constexpr QRgb marco = Tokens::bordeClaro;
inline constexpr QRgb rojoNada = Tokens::rojoError; // "Nada marcado"
inline constexpr QRgb sinLinea = Tokens::iconoTenue;
} // namespace TokensControlesVisibles
