#pragma once

#include "Kit/Tokens.h"

// El constructor de formularios: el rojo de marca en pestañas, píldoras e indicador; el verde y el rojo de
// sus mensajes; las filas de destinatarios (en edición, activas, inactivas) y la hoja de reordenar.
namespace TokensConstructor {
inline constexpr QRgb acento = Tokens::rojoMarca;
inline constexpr QRgb acentoSuave = Tokens::rojoMarcaSuave;
inline constexpr QRgb fondoPagina = Tokens::fondoPagina;
inline constexpr QRgb blanco = Tokens::blanco;
inline constexpr QRgb borde = Tokens::bordeClaro;
inline constexpr QRgb bordeControl = Tokens::bordeControl;
inline constexpr QRgb titulo = Tokens::textoCasiNegro;
inline constexpr QRgb texto = Tokens::textoGrisCalido;
inline constexpr QRgb tenue = Tokens::textoTenue;
inline constexpr QRgb fondoInactivo = Tokens::fondoApagado;
inline constexpr QRgb fondoVacio = Tokens::superficieSuave;
inline constexpr QRgb mensajeOk = Tokens::muestraIconoVerde;
inline constexpr QRgb mensajeError = Tokens::rojoMarca;
inline constexpr QRgb activo = Tokens::verdeGuardado;
inline constexpr QRgb borrar = Tokens::rojoError;
inline constexpr QRgb sombra = Tokens::sombraCorta;
} // namespace TokensConstructor
