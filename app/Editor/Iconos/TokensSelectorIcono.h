#pragma once

#include "Kit/Tokens.h"

// El selector de iconos del editor: sus tarjetas, títulos de grupo y la vista de estados del pie; lo demás
// (barra, campo, fichas, teclas) es del menú de insertar.
namespace TokensSelectorIcono {
inline constexpr QRgb acento = Tokens::rojoMarca;
inline constexpr QRgb panel = Tokens::blanco;
inline constexpr QRgb sombraPanel = Tokens::textoSecundario;
inline constexpr QRgb velo = Tokens::sombraElevada;
inline constexpr QRgb texto = Tokens::textoPanel;
inline constexpr QRgb pista = Tokens::textoVacio;   // títulos de grupo, el vacío
inline constexpr QRgb tenue = Tokens::textoLeyenda; // «elegir»
inline constexpr QRgb sinResultados = Tokens::grisDeshabilitado;
inline constexpr QRgb lineaTitulo = Tokens::lineaTitulo;
inline constexpr QRgb lateral = Tokens::fondoLateral;
inline constexpr QRgb lineaLateral = Tokens::lineaLateral;
inline constexpr QRgb pie = Tokens::fondoPie;
inline constexpr QRgb lineaPie = Tokens::lineaSuave;
inline constexpr QRgb tarjeta = Tokens::blanco;
inline constexpr QRgb bordeTarjeta = Tokens::bordeTarjetaCatalogo;
inline constexpr QRgb sombraTarjeta = Tokens::veloEncima;
inline constexpr QRgb fondoVista = Tokens::fondoVistaCatalogo;
inline constexpr QRgb cuentaEstados = Tokens::textoSubtitulo; // «3 estados»
inline constexpr QRgb fondoEstados = Tokens::fondoGestor;
inline constexpr QRgb bordeChip = Tokens::bordeChip;
inline constexpr QRgb textoChip = Tokens::iconoElemento;
inline constexpr double alfaTarjetaLuz = 0.04;
inline constexpr double alfaBordeLuz = 0.55;
inline constexpr double alfaBordeActual = 0.35;
inline constexpr double alfaSombraLuz = 0.14;
inline constexpr double alfaVistaLuz = 0.06;
inline constexpr double alfaChip = 0.10;
inline constexpr double alfaBordeChip = 0.45;
} // namespace TokensSelectorIcono
