#pragma once

#include "Kit/Tokens.h"

// Pestaña de simuladores: tarjetas, miniaturas sin imagen, cabeceras y el error de sus mensajes (rojo 700).
namespace TokensSimuladores {
inline constexpr QRgb fondoTarjeta = Tokens::blanco;
inline constexpr QRgb bordeTarjeta = Tokens::bordeClaro;
inline constexpr QRgb bordeEncima = Tokens::bordeSoltar; // tarjeta bajo el puntero
inline constexpr QRgb sombraTarjeta = Tokens::sombraMedia;
inline constexpr QRgb fondoMiniatura = Tokens::rellenoCalido;
inline constexpr QRgb dibujoMiniatura = Tokens::textoLeyenda;
inline constexpr QRgb titulo = Tokens::textoCasiNegro;
inline constexpr QRgb texto = Tokens::textoGrisCalido;
inline constexpr QRgb cabecera = Tokens::textoSecundarioOpaco;
inline constexpr QRgb acento = Tokens::rojoMarca;
inline constexpr QRgb archivoElegido = Tokens::verdeCorrecto;
inline constexpr QRgb fondoError = Tokens::rojoError;
inline constexpr QRgb fondoChip = Tokens::rellenoSuave;
} // namespace TokensSimuladores
