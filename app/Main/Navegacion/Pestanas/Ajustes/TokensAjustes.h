#pragma once

#include "Kit/Tokens.h"

// Pestaña de ajustes de la cuenta.
namespace TokensAjustes {
inline constexpr QRgb rojoOscuro = Tokens::rojo8E1B10;    // capa de cerrar sesión
inline constexpr QRgb rojoMuyOscuro = Tokens::rojo5A0F08; // capa de eliminar cuenta, debajo
inline constexpr QRgb inicioFranja = Tokens::rojo6E120A;  // el degradado de la tarjeta acaba en rojo marca
inline constexpr QRgb fondoEditar = Tokens::rellenoSuave;
} // namespace TokensAjustes
