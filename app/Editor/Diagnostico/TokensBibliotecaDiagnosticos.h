#pragma once

#include "Kit/Tokens.h"

// Biblioteca de reglas de diagnóstico: lista de fichas, editor de reglas y probador.
namespace TokensBibliotecaDiagnosticos {
inline constexpr QRgb acento = Tokens::rojoMarca;
inline constexpr QRgb texto = Tokens::textoPanel;
inline constexpr QRgb gris = Tokens::textoSecundarioOpaco; // textos grises, iconos de gauge y pistas
inline constexpr QRgb apagado = Tokens::textoLeyenda;      // título de una regla apagada
inline constexpr QRgb iconoVacio = Tokens::iconoVacio;
inline constexpr QRgb salta = Tokens::rojoError;
inline constexpr QRgb noSalta = Tokens::verdeAnclado;
inline constexpr QRgb guardado = Tokens::verdeGuardado;
inline constexpr QRgb error = Tokens::rojoMarca;
inline constexpr QRgb borde = Tokens::bordeClaro;           // filas y tarjetas cerradas
inline constexpr QRgb filaElegida = Tokens::rojoMarcaSuave; // la ficha abierta en la lista
inline constexpr QRgb fondoCondicion = Tokens::fondoCampo;
inline constexpr QRgb fondoCambio = Tokens::fondoCambio; // caja azul pálido del cambio de configuración
inline constexpr QRgb iconoCambio = Tokens::iconoCambio;
inline constexpr QRgb sombraTarjeta = Tokens::sombraMedia;
inline constexpr QRgb divisor = Tokens::bordeClaro;
inline constexpr double alfaBordeAbierta = 0.60;
inline constexpr double alfaPastilla = 0.10;
} // namespace TokensBibliotecaDiagnosticos
