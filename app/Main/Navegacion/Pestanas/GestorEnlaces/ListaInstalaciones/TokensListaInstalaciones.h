/*
 * Gives the list's state colours local names, as compile-time aliases of the shared Kit palette,
 * so palette changes carry over.
 */
#pragma once

#include "Kit/Tokens.h"

namespace TokensListaInstalaciones {
inline constexpr QRgb baja = Tokens::textoVacio;
inline constexpr QRgb verde = Tokens::verdeExito;
inline constexpr QRgb amarillo = Tokens::amarilloAviso;
inline constexpr QRgb azul = Tokens::azulEstado;
inline constexpr QRgb rojo = Tokens::rojoAviso;
inline constexpr QRgb fondoEtiquetaApagada = Tokens::fondoEncimaClaro;
} // namespace TokensListaInstalaciones
