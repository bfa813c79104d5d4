#pragma once

#include "Kit/Tokens.h"

// Pestañas de alarmas y de actividad, histórico de alarmas, detalle de una alarma y selector de rango.
namespace TokensAlarmasActividad {
inline constexpr QRgb casiNegro = Tokens::textoCasiNegro;  // títulos y valores destacados
inline constexpr QRgb textoFila = Tokens::textoFilaCalido; // frases de la actividad
inline constexpr QRgb textoCelda = Tokens::tintaGris;
inline constexpr QRgb lineaFila = Tokens::grisSuave;
inline constexpr QRgb fondoIcono = Tokens::rellenoCalido;
inline constexpr QRgb violetaTipo = Tokens::violetaTipo; // etiqueta del tipo de alarma
inline constexpr QRgb resuelta = Tokens::verdeCorrecto;
inline constexpr QRgb diaDeshabilitado = Tokens::grisDeshabilitado;
inline constexpr QRgb fondoCancelar = Tokens::rellenoSuave;
inline constexpr QRgb fondoDeshabilitado = Tokens::lineaSuave;
inline constexpr QRgb textoDeshabilitado = Tokens::textoVacio;
inline constexpr QRgb sombraLejana = Tokens::sombraLejanaLeve;
inline constexpr QRgb sombraCercana = Tokens::sombraCorta;
inline constexpr QRgb sombraCristal = Tokens::sombraMedia;
} // namespace TokensAlarmasActividad
