#pragma once

#include "Kit/Tokens.h"

// Los diálogos que preparan un modelo 3D: el área del modelo, las filas de la lista y sus botones.
namespace TokensModelo3DEditor {
inline constexpr QRgb fondoModelo = Tokens::fondoGestor; // gris claro bajo el modelo
inline constexpr QRgb acento = Tokens::rojoMarca;
inline constexpr QRgb acentoSuave = Tokens::rojoMarcaSuave; // la fila elegida
inline constexpr QRgb texto = Tokens::textoPanel;
inline constexpr QRgb gris = Tokens::textoSecundarioOpaco;
inline constexpr QRgb asa = Tokens::textoLeyenda;
inline constexpr QRgb fondoFila = Tokens::fondoFilaFria;
inline constexpr QRgb bordeFila = Tokens::bordeTarjetaOpaco;
inline constexpr QRgb borrar = Tokens::rojoError;
inline constexpr QRgb blanco = Tokens::blanco;
} // namespace TokensModelo3DEditor
