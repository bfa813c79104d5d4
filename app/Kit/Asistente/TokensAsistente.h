#pragma once

#include "Kit/Tokens.h"

// Kit del asistente (cabecera, riel, tarjetas, barra inferior).
namespace TokensAsistente {
inline constexpr QRgb inicioProgreso =
    Tokens::inicioProgreso; // el degradado de la cabecera acaba en rojo marca
inline constexpr QRgb pistaProgreso = Tokens::pista;
inline constexpr QRgb fondoRail = Tokens::fondoFila;
inline constexpr QRgb conector = Tokens::lineaConector;
inline constexpr QRgb bordePendiente = Tokens::grisDeshabilitado;
inline constexpr QRgb segmentoPendiente = Tokens::sombraTenue;
inline constexpr QRgb sombraCabecera = Tokens::sombraCabecera;
inline constexpr QRgb sombraTarjeta = Tokens::sombraTarjetaLeve;
inline constexpr QRgb bordeTarjeta = Tokens::sombraCabecera;
inline constexpr QRgb sombraBarra = Tokens::sombraCorta;
inline constexpr QRgb bordeBotonSecundario = Tokens::bordeBoton;
} // namespace TokensAsistente
