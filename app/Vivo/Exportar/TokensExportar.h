#pragma once

#include "Kit/Tokens.h"

// Exportar pantallas de un diagrama: su diálogo (tarjetas de formato y de pantalla, fichas, notas), la
// píldora de progreso sobre el visor, su destello y el mensaje de error.
namespace TokensExportar {
inline constexpr QRgb acento = Tokens::rojoMarca;
inline constexpr QRgb error = Tokens::rojo8E2424; // el mensaje corto de un fallo
inline constexpr QRgb etiqueta = Tokens::textoInactivo;
inline constexpr QRgb texto = Tokens::gris30;
inline constexpr QRgb textoGris = Tokens::textoSecundarioOpaco;
inline constexpr QRgb blanco = Tokens::blanco;
inline constexpr QRgb fondoFormato = Tokens::grisF7;
inline constexpr QRgb fondoNota = Tokens::grisF6;
inline constexpr QRgb fondoFicha = Tokens::grisFrioF5F5F7;
inline constexpr QRgb baseMiniatura = Tokens::grisFrioE9EAEE; // también los extremos del brillo de espera
inline constexpr QRgb brilloMiniatura = Tokens::grisFrioF6F6F8;
inline constexpr QRgb fondoPantalla = Tokens::grisFrioF8F8FA;
inline constexpr QRgb fondoPantallaEncima = Tokens::grisFrioF3F3F5;
inline constexpr QRgb bordePantalla = Tokens::grisFrioE8E8EC;
inline constexpr QRgb sombraPantalla = Tokens::sombraCorta; // negro al 6 %
inline constexpr QRgb etiquetaAhora = Tokens::grisFrio202124Al80;
inline constexpr QRgb bordeMarca = Tokens::grisBD;
inline constexpr QRgb sombraMarca = Tokens::negroAl13; // negro al 13 %
// Píldora de progreso.
inline constexpr QRgb pildora = Tokens::grisFrio202124Al93;
inline constexpr QRgb sombraPildora = Tokens::sombraFuerte;
inline constexpr QRgb guardado = Tokens::verde7BD88F;
inline constexpr QRgb grabandoClaro = Tokens::rojoFF4D4D; // el latido va de este al acento
inline constexpr QRgb textoFuentes = Tokens::naranja100;
inline constexpr QRgb iconoFuentes = Tokens::naranja200;
inline constexpr QRgb fondoFuentes = Tokens::naranja300Al20;
inline constexpr double alfaFondoElegido = 0.06;
inline constexpr double alfaBordeElegido = 0.55;
inline constexpr double alfaBordePantalla = 0.70;
inline constexpr double alfaSombraPantalla = 0.12;
inline constexpr double alfaFichaElegida = 0.07;
inline constexpr double alfaAvisoFuentes = 0.05;
inline constexpr double alfaBordeAvisoFuentes = 0.22;
inline constexpr double alfaBotonPildora = 0.10;
inline constexpr double alfaDestello = 0.75;
} // namespace TokensExportar
