#pragma once

#include "Kit/Tokens.h"

namespace TokensListaInstalaciones {
inline constexpr QRgb baja = Tokens::textoVacio;
inline constexpr QRgb verde = Tokens::verdeExito;
inline constexpr QRgb amarillo = Tokens::ambarD4A017;
inline constexpr QRgb azul = Tokens::azul2B7DC8;
inline constexpr QRgb rojo = Tokens::rojoAviso;
inline constexpr QRgb fondoEtiquetaApagada = Tokens::grisF3;
} // namespace TokensListaInstalaciones
