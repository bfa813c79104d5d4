#pragma once

#include "Kit/Tokens.h"

// Pestañas de detalle de una instalación (controles, alarmas, actividad): chips, etiquetas,
// tarjetas de mensaje y el aviso del cloud.
namespace TokensDetalle {
inline constexpr QRgb acento = Tokens::rojoMarca;
inline constexpr QRgb grisTexto = Tokens::textoGrisCalido; // también equipos sin conexión
inline constexpr QRgb rellenoGris = Tokens::rellenoSuave;
inline constexpr QRgb bordeTarjeta = Tokens::bordeClaro;
inline constexpr QRgb cabeceraColumna = Tokens::textoApagado;
} // namespace TokensDetalle
