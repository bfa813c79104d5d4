#pragma once

#include "Kit/Tokens.h"

// La pantalla de las plantillas de controles: filas, secciones, cifras y el diálogo de dónde se aplica.
namespace TokensPlantillasControles {
inline constexpr QRgb acento = Tokens::rojoMarca;
inline constexpr QRgb acentoSuave = Tokens::rojoMarcaSuave; // fila destacada, etiqueta que se toca
inline constexpr QRgb fondo = Tokens::fondoPagina;
inline constexpr QRgb tarjeta = Tokens::blanco;
inline constexpr QRgb encima = Tokens::superficieSuave; // fila con el puntero encima
inline constexpr QRgb texto = Tokens::textoPanel;
inline constexpr QRgb gris = Tokens::textoSecundarioOpaco;
inline constexpr QRgb grisIcono = Tokens::iconoSecundario;
inline constexpr QRgb chip = Tokens::rellenoSuave;
inline constexpr QRgb textoChip = Tokens::tintaOscura;
inline constexpr QRgb chipApagado = Tokens::grisSuave;
inline constexpr QRgb textoApagado = Tokens::textoLeyenda;
inline constexpr QRgb separador = Tokens::lineaSuave;
inline constexpr QRgb borde = Tokens::bordeControl;
inline constexpr QRgb sombra = Tokens::sombraElevada;
inline constexpr QRgb disco = Tokens::rellenoSuave; // disco del icono de una fila o de un estado vacío
} // namespace TokensPlantillasControles
