#pragma once

#include "Tokens.h"

namespace Tokens {

// Los diálogos que preparan un modelo 3D: el área del modelo, las filas de la lista y sus botones.
namespace Modelo3DEditor {
inline constexpr QRgb fondoModelo = fondoGestor; // gris claro bajo el modelo
inline constexpr QRgb acento = rojoMarca;
inline constexpr QRgb acentoSuave = rojoMarcaSuave; // la fila elegida
inline constexpr QRgb texto = KitEditor::titulo;
inline constexpr QRgb gris = textoSecundarioOpaco;
inline constexpr QRgb asa = textoLeyenda;
inline constexpr QRgb fondoFila = Reasignar::fondoFila;
inline constexpr QRgb bordeFila = SeccionIcono::borde;
inline constexpr QRgb borrar = Mensaje::error;
inline constexpr QRgb blanco = Tokens::blanco;
} // namespace Modelo3DEditor

} // namespace Tokens
