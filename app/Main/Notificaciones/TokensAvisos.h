#pragma once

#include "Kit/Tokens.h"

// Fichas de los avisos del usuario: sus colores por tipo y gravedad, la campana y el centro de avisos.
namespace TokensAvisos {
inline constexpr QRgb resuelto = Tokens::verdeExito;
inline constexpr QRgb destacado = Tokens::rojoMarca;
inline constexpr QRgb neutro = Tokens::grisNeutro;
inline constexpr QRgb textoLinea = Tokens::textoEncabezado;
inline constexpr QRgb textoLineaResto = Tokens::textoTenue;
inline constexpr QRgb blanco = Tokens::blanco;
inline constexpr QRgb sombra = Tokens::negro;
inline constexpr QRgb textoGris = Tokens::textoTenue;
inline constexpr QRgb textoFuerte = Tokens::textoFuerte;
inline constexpr QRgb bordeLeido = Tokens::bordeTarjeta;
inline constexpr QRgb error = Tokens::rojoError;
// Preferencias de avisos.
inline constexpr QRgb fondoPreferencias = Tokens::fondoPagina;
inline constexpr QRgb iconoApagado = Tokens::textoVacio;
inline constexpr QRgb pistaApagada = Tokens::grisDeshabilitado;
inline constexpr QRgb rellenoChip = Tokens::rellenoSuave;
inline constexpr QRgb bordeControl = Tokens::bordeClaro;
inline constexpr QRgb pistaSegmentos = Tokens::rellenoSuave;
} // namespace TokensAvisos
