#pragma once

#include "Kit/Tokens.h"

// Pantalla sin conexión y sus copias de archivos.
namespace TokensSinConexion {
inline constexpr QRgb fondo = Tokens::grisFrioF4F5F7;
inline constexpr QRgb rojoProfundo = Tokens::rojo8C1B0F; // el degradado sin red acaba aquí
inline constexpr QRgb verdeProfundo = Tokens::verde900;  // y el de conexión recuperada, aquí
inline constexpr QRgb ausente = Tokens::grisFrio8A8F98;  // copia que ya no está en el dispositivo
} // namespace TokensSinConexion
