#pragma once

#include "Kit/Tokens.h"

// Kit del asistente (cabecera, riel, tarjetas, barra inferior).
namespace TokensAsistente {
inline constexpr QRgb inicioProgreso = Tokens::rojoE0533F; // el degradado de la cabecera acaba en rojo marca
inline constexpr QRgb pistaProgreso = Tokens::pista;
inline constexpr QRgb fondoRail = Tokens::grisF7;
inline constexpr QRgb conector = Tokens::grisE5;
inline constexpr QRgb bordePendiente = Tokens::grisCC;
inline constexpr QRgb segmentoPendiente = Tokens::negroAl8;
inline constexpr QRgb sombraCabecera = Tokens::negroAl5;
inline constexpr QRgb sombraTarjeta = Tokens::negroAl4;
inline constexpr QRgb bordeTarjeta = Tokens::negroAl5;
inline constexpr QRgb sombraBarra = Tokens::sombraCorta;
inline constexpr QRgb bordeBotonSecundario = Tokens::bordeBoton;
} // namespace TokensAsistente
