#pragma once

#include "Kit/Tokens.h"

// Botón y menú de insertar del editor: el panel, sus tarjetas, la barra de secciones y el pie.
namespace TokensInsertar {
inline constexpr QRgb acento = Tokens::rojoMarca;
inline constexpr QRgb panel = Tokens::blanco;
inline constexpr QRgb sombraPanel = Tokens::textoSecundario;
inline constexpr QRgb velo = Tokens::sombraElevada; // negro al 18 % sobre la ventana desenfocada
inline constexpr QRgb texto = Tokens::gris30;
inline constexpr QRgb textoFuerte = Tokens::gris26; // título de la barra y sección actual
inline constexpr QRgb textoItem = Tokens::gris50;
inline constexpr QRgb iconoItem = Tokens::gris7A;
inline constexpr QRgb secundario = Tokens::textoInactivo; // descripción del pie, botón de cerrar
inline constexpr QRgb tenue = Tokens::textoLeyenda; // lupa, «atajo», «insertar», «cambiar de sección»
inline constexpr QRgb pista = Tokens::textoVacio;   // pista del campo, cuentas, títulos de sección
inline constexpr QRgb sinResultados = Tokens::grisCC;
inline constexpr QRgb campo = Tokens::grisFrioF5F5F7;
inline constexpr QRgb lateral = Tokens::grisFrioF7F7F9;
inline constexpr QRgb lineaLateral = Tokens::grisFrioEDEDF0;
inline constexpr QRgb sombraItem = Tokens::negroAl8;
inline constexpr QRgb pie = Tokens::grisFrioFAFAFB;
inline constexpr QRgb lineaPie = Tokens::grisEE;
inline constexpr QRgb tarjeta = Tokens::blanco;
inline constexpr QRgb bordeTarjeta = Tokens::grisFrioEBEBEF;
inline constexpr QRgb sombraTarjeta = Tokens::veloEncima;  // negro al 4 %
inline constexpr QRgb fondoVista = Tokens::grisFrioF6F7F9; // caja de la ilustración en reposo
inline constexpr QRgb tecla = Tokens::blanco;
inline constexpr QRgb bordeTecla = Tokens::grisDD;
inline constexpr QRgb textoTecla = Tokens::textoSecundarioOpaco;
inline constexpr QRgb bordeFicha = Tokens::grisDD;
inline constexpr double alfaEncima = 0.14;     // botón bajo el puntero
inline constexpr double alfaReposo = 0.08;     // botón cerrado
inline constexpr double alfaTarjetaLuz = 0.04; // relleno de la tarjeta resaltada
inline constexpr double alfaBordeLuz = 0.55;   // su borde
inline constexpr double alfaSombraLuz = 0.14;  // su sombra
inline constexpr double alfaVistaLuz = 0.07;   // su caja de ilustración
inline constexpr double alfaFichaElegida = 0.12;
inline constexpr QRgb subtituloLateral = Tokens::gris9A; // la línea bajo el título de la barra
} // namespace TokensInsertar
