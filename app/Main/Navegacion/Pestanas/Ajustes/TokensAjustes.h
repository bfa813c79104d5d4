#pragma once

#include "Kit/Tokens.h"

// Pestaña de ajustes de la cuenta.
namespace TokensAjustes {
inline constexpr QRgb rojoOscuro = Tokens::rojoOscuro;       // capa de cerrar sesión
inline constexpr QRgb rojoMuyOscuro = Tokens::rojoMuyOscuro; // capa de eliminar cuenta, debajo
inline constexpr QRgb inicioFranja =
    Tokens::rojoFranjaInicio; // el degradado de la tarjeta acaba en rojo marca
inline constexpr QRgb fondoEditar = Tokens::rellenoSuave;
} // namespace TokensAjustes
