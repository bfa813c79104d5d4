#pragma once

#include "Kit/Tokens.h"

// Paneles de ajustes y de historial de alarmas de un diagrama.
namespace TokensPanelDiagrama {
inline constexpr QRgb acento = Tokens::rojoMarca;
inline constexpr QRgb pildoraActiva = Tokens::pildoraActiva; // píldora primaria bajo el puntero o abierta
inline constexpr QRgb pistaDeslizador = Tokens::pistaDeslizador; // icono de la cabecera de ajustes
inline constexpr QRgb enLinea = Tokens::verdeAnclado;            // punto de un equipo en línea
inline constexpr QRgb sinLinea = Tokens::iconoTenue;
inline constexpr QRgb fondoFila = Tokens::fondoLateral;
inline constexpr QRgb fondoFilaEncima = Tokens::fondoPista;
inline constexpr QRgb fondoFicha = Tokens::fondoPrevia; // fichas de severidad y rango sin elegir
inline constexpr QRgb textoFicha = Tokens::textoSecundarioOpaco;
} // namespace TokensPanelDiagrama
