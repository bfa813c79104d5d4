#pragma once

#include "Kit/Tokens.h"

// Reasignar equipos: el diálogo, la píldora de la barra y el aviso del panel.
namespace TokensReasignar {
inline constexpr QRgb verde = Tokens::verde600;
inline constexpr QRgb naranja = Tokens::ambarE09B1B;
inline constexpr QRgb ambar = Tokens::ambar9A6200;       // texto de la píldora
inline constexpr QRgb ambarOscuro = Tokens::ambar6B4A00; // texto del aviso del panel
inline constexpr QRgb avisoBien = Tokens::verde800;
inline constexpr QRgb avisoPendientes = Tokens::ambarB26A00;
inline constexpr QRgb gris = Tokens::textoSecundarioOpaco;
inline constexpr QRgb texto = Tokens::gris30;
inline constexpr QRgb flecha = Tokens::grisBD;
inline constexpr QRgb fondoFila = Tokens::grisFrioF7F7F8;
inline constexpr QRgb bordeFila = Tokens::grisE6;
inline constexpr QRgb pistaBarra = Tokens::pista;
inline constexpr QRgb sinDestino = Tokens::azul6E86A8;
inline constexpr QRgb error = Tokens::rojoMarca; // "No se pudo leer ese diagrama"
} // namespace TokensReasignar
