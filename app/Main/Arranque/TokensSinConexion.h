#pragma once

#include "Kit/Tokens.h"

// Pantalla sin conexión y sus copias de archivos.
namespace TokensSinConexion {
inline constexpr QRgb fondo = Tokens::fondoSinConexion;
inline constexpr QRgb rojoProfundo = Tokens::rojoProfundo;   // el degradado sin red acaba aquí
inline constexpr QRgb verdeProfundo = Tokens::verdeProfundo; // y el de conexión recuperada, aquí
inline constexpr QRgb ausente = Tokens::textoDetalle;        // copia que ya no está en el dispositivo
} // namespace TokensSinConexion
