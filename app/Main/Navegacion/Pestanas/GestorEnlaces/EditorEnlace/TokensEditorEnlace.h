#pragma once

#include "Kit/Tokens.h"

// Editor de una tarjeta de enlace: fondo del diálogo, campos, interruptor de modo, recortador y avisos.
namespace TokensEditorEnlace {
inline constexpr QRgb acento = Tokens::rojoMarca;
inline constexpr QRgb acentoSuave = Tokens::rojoMarcaSuave;
inline constexpr QRgb fondo = Tokens::fondoPanelClaro;
inline constexpr QRgb campo = Tokens::blanco;
inline constexpr QRgb bordeCampo = Tokens::bordeClaro;
inline constexpr QRgb pistaInterruptor = Tokens::pista;
inline constexpr QRgb aviso = Tokens::naranjaAviso;
inline constexpr QRgb error = Tokens::rojoMarca;
inline constexpr QRgb sobreOscuro = Tokens::blanco; // texto e iconos sobre el velo oscuro
inline constexpr QRgb fondoRecortador = Tokens::tintaOscura;
inline constexpr QRgb negro = Tokens::negro;
inline constexpr double veloBotones = 0.6; // los botones redondos y la pastilla sobre la imagen
inline constexpr double veloFuera = 0.55;  // fuera del marco del recortador
inline constexpr double filoMarco = 0.86;  // el filo blanco del marco
inline constexpr double acentoDeshabilitado = 0.6;
inline constexpr double bordeConIcono = 0.35;
} // namespace TokensEditorEnlace
