#pragma once

#include "Kit/Tokens.h"

// El selector de iconos del editor: sus tarjetas, títulos de grupo y la vista de estados del pie; lo demás
// (barra, campo, fichas, teclas) es del menú de insertar.
namespace TokensSelectorIcono {
inline constexpr QRgb acento = Tokens::rojoMarca;
inline constexpr QRgb panel = Tokens::blanco;
inline constexpr QRgb sombraPanel = Tokens::textoSecundario; // negro al 45 %
inline constexpr QRgb velo = Tokens::sombraElevada;
inline constexpr QRgb texto = Tokens::gris30;
inline constexpr QRgb pista = Tokens::textoVacio;   // títulos de grupo, el vacío
inline constexpr QRgb tenue = Tokens::textoLeyenda; // «elegir»
inline constexpr QRgb sinResultados = Tokens::grisCC;
inline constexpr QRgb lineaTitulo = Tokens::grisFrioEFEFF2;
inline constexpr QRgb lateral = Tokens::grisFrioF7F7F9;
inline constexpr QRgb lineaLateral = Tokens::grisFrioEDEDF0;
inline constexpr QRgb pie = Tokens::grisFrioFAFAFB;
inline constexpr QRgb lineaPie = Tokens::grisEE;
inline constexpr QRgb tarjeta = Tokens::blanco;
inline constexpr QRgb bordeTarjeta = Tokens::grisFrioEBEBEF;
inline constexpr QRgb sombraTarjeta = Tokens::veloEncima;
inline constexpr QRgb fondoVista = Tokens::grisFrioF6F7F9;
inline constexpr QRgb cuentaEstados = Tokens::gris9A; // «3 estados»
inline constexpr QRgb fondoEstados = Tokens::fondoGestor;
inline constexpr QRgb bordeChip = Tokens::grisFrioE4E4E8;
inline constexpr QRgb textoChip = Tokens::gris7A;
inline constexpr double alfaTarjetaLuz = 0.04;
inline constexpr double alfaBordeLuz = 0.55;
inline constexpr double alfaBordeActual = 0.35;
inline constexpr double alfaSombraLuz = 0.14;
inline constexpr double alfaVistaLuz = 0.06;
inline constexpr double alfaChip = 0.10;
inline constexpr double alfaBordeChip = 0.45;
} // namespace TokensSelectorIcono
