#pragma once

#include "Kit/Tokens.h"

// Pestañas de alarmas y de actividad, histórico de alarmas, detalle de una alarma y selector de rango.
namespace TokensAlarmasActividad {
inline constexpr QRgb casiNegro = Tokens::textoCasiNegro;   // títulos y valores destacados
inline constexpr QRgb textoFila = Tokens::grisCalido444440; // frases de la actividad
inline constexpr QRgb textoCelda = Tokens::tintaGris;
inline constexpr QRgb lineaFila = Tokens::grisF2;
inline constexpr QRgb fondoIcono = Tokens::rellenoCalido;
inline constexpr QRgb violetaTipo = Tokens::violeta7B5CE0; // etiqueta del tipo de alarma
inline constexpr QRgb resuelta = Tokens::verdeCorrecto;
inline constexpr QRgb diaDeshabilitado = Tokens::grisCC;
inline constexpr QRgb fondoCancelar = Tokens::rellenoSuave;
inline constexpr QRgb fondoDeshabilitado = Tokens::grisEE;
inline constexpr QRgb textoDeshabilitado = Tokens::textoVacio;
inline constexpr QRgb sombraLejana = Tokens::negroAl7;
inline constexpr QRgb sombraCercana = Tokens::sombraCorta;
inline constexpr QRgb sombraCristal = Tokens::sombraMedia; // negro al 12 %
} // namespace TokensAlarmasActividad
