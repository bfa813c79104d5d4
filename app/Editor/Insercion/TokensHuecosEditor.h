#pragma once

#include "Kit/Tokens.h"

// Los diálogos de los huecos de un contenedor: los botones de paso, la vista previa y las filas de las
// opciones.
namespace TokensHuecosEditor {
inline constexpr QRgb acento = Tokens::rojoMarca;
inline constexpr QRgb gris = Tokens::textoInactivo; // "huecos", la nota y los subtítulos
inline constexpr QRgb numero = Tokens::gris30;
inline constexpr QRgb paso = Tokens::grisFrioF0F0F2; // fondo de un paso que atiende
inline constexpr QRgb pasoApagado = Tokens::grisF5;
inline constexpr QRgb glifoApagado = Tokens::grisBD;
inline constexpr QRgb fondoPrevia = Tokens::grisFrioF4F4F6; // el contenedor de la vista previa
inline constexpr QRgb bordePrevia = Tokens::grisFrioE2E2E6;
inline constexpr QRgb hueco = Tokens::blanco;
inline constexpr QRgb sombraHueco = Tokens::sombraCorta; // negro al 6 %
inline constexpr QRgb fila = Tokens::blanco;
inline constexpr QRgb bordeFila = Tokens::grisE6;
inline constexpr QRgb bordeSegmentos = Tokens::grisFrioD5D5D9;
inline constexpr QRgb textoSegmento = Tokens::gris30;
inline constexpr double alfaFilaEncima = 0.05;
inline constexpr double alfaSegmento = 0.10;
inline constexpr double alfaOnda = 0.16;
} // namespace TokensHuecosEditor
