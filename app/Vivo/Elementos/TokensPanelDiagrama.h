#pragma once

#include "Kit/Tokens.h"

// Paneles de ajustes y de historial de alarmas de un diagrama.
namespace TokensPanelDiagrama {
inline constexpr QRgb acento = Tokens::rojoMarca;
inline constexpr QRgb pildoraActiva = Tokens::rojoA52314;       // píldora primaria bajo el puntero o abierta
inline constexpr QRgb pistaDeslizador = Tokens::grisFrioC9CED6; // icono de la cabecera de ajustes
inline constexpr QRgb enLinea = Tokens::verde2E9E5B;            // punto de un equipo en línea
inline constexpr QRgb sinLinea = Tokens::grisB0;
inline constexpr QRgb fondoFila = Tokens::grisFrioF7F7F9;
inline constexpr QRgb fondoFilaEncima = Tokens::grisFrioF0F0F2;
inline constexpr QRgb fondoFicha = Tokens::grisFrioF4F4F6; // fichas de severidad y rango sin elegir
inline constexpr QRgb textoFicha = Tokens::textoSecundarioOpaco;
} // namespace TokensPanelDiagrama
