#pragma once

#include "Kit/Tokens.h"

// Los diálogos de los huecos de un contenedor: los botones de paso, la vista previa y las filas de las
// opciones.
namespace TokensHuecosEditor {
inline constexpr QRgb acento = Tokens::rojoMarca;
inline constexpr QRgb gris = Tokens::textoInactivo; // "huecos", la nota y los subtítulos
inline constexpr QRgb numero = Tokens::textoPanel;
inline constexpr QRgb paso = Tokens::fondoPista; // fondo de un paso que atiende
inline constexpr QRgb pasoApagado = Tokens::fondoApagado;
inline constexpr QRgb glifoApagado = Tokens::grisApagado;
inline constexpr QRgb fondoPrevia = Tokens::fondoPrevia; // el contenedor de la vista previa
inline constexpr QRgb bordePrevia = Tokens::bordePrevia;
inline constexpr QRgb hueco = Tokens::blanco;
inline constexpr QRgb sombraHueco = Tokens::sombraCorta;
inline constexpr QRgb fila = Tokens::blanco;
inline constexpr QRgb bordeFila = Tokens::bordeTarjetaOpaco;
inline constexpr QRgb bordeSegmentos = Tokens::bordeSegmentos;
inline constexpr QRgb textoSegmento = Tokens::textoPanel;
inline constexpr double alfaFilaEncima = 0.05;
inline constexpr double alfaSegmento = 0.10;
inline constexpr double alfaOnda = 0.16;
} // namespace TokensHuecosEditor
