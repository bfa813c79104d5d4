#pragma once

#include "Kit/Tokens.h"

// Kit de diálogos del editor, su desplegable y sus menús emergentes.
namespace TokensKitEditor {
inline constexpr QRgb acento = Tokens::rojoMarca;
inline constexpr QRgb tarjeta = Tokens::blanco;
inline constexpr QRgb titulo = Tokens::textoPanel;       // títulos, textos de menú y opciones
inline constexpr QRgb subtitulo = Tokens::textoInactivo; // subtítulo, etiqueta de campo, flecha cerrada
inline constexpr QRgb botonSecundario = Tokens::textoSecundarioOpaco;
inline constexpr QRgb rellenoCampo = Tokens::fondoCampo; // campos y desplegable cerrado
inline constexpr QRgb barrera = Tokens::barreraLista;
inline constexpr QRgb sombraTarjeta = Tokens::textoSecundario;
inline constexpr QRgb sombraLista = Tokens::barreraLista;   // listas y menús
inline constexpr QRgb bordeEncima = Tokens::bordeSegmentos; // desplegable cerrado bajo el puntero
inline constexpr QRgb iconoCampo = Tokens::iconoSecundario;
inline constexpr QRgb marcador = Tokens::textoLeyenda;
inline constexpr QRgb filaEncima = Tokens::fondoFilaEncima;
inline constexpr QRgb iconoOpcion = Tokens::textoSecundarioOpaco;
inline constexpr double alfaAzulejo = 0.08;        // fondo del icono de la cabecera
inline constexpr double alfaAzulejoPeligro = 0.14; // ... en una pregunta peligrosa
inline constexpr double alfaPrincipalDeshabilitado = 0.40;
inline constexpr double alfaFilaElegida = 0.07;
} // namespace TokensKitEditor
