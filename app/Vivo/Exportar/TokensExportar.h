#pragma once

#include "Kit/Tokens.h"

// Exportar pantallas de un diagrama: su diálogo (tarjetas de formato y de pantalla, fichas, notas), la
// píldora de progreso sobre el visor, su destello y el mensaje de error.
namespace TokensExportar {
inline constexpr QRgb acento = Tokens::rojoMarca;
inline constexpr QRgb error = Tokens::textoErrorOscuro; // el mensaje corto de un fallo
inline constexpr QRgb etiqueta = Tokens::textoInactivo;
inline constexpr QRgb texto = Tokens::textoPanel;
inline constexpr QRgb textoGris = Tokens::textoSecundarioOpaco;
inline constexpr QRgb blanco = Tokens::blanco;
inline constexpr QRgb fondoFormato = Tokens::fondoFila;
inline constexpr QRgb fondoNota = Tokens::fondoPanelClaro;
inline constexpr QRgb fondoFicha = Tokens::fondoCampo;
inline constexpr QRgb baseMiniatura = Tokens::baseMiniatura; // también los extremos del brillo de espera
inline constexpr QRgb brilloMiniatura = Tokens::brilloMiniatura;
inline constexpr QRgb fondoPantalla = Tokens::fondoListaPantallas;
inline constexpr QRgb fondoPantallaEncima = Tokens::fondoFilaEncima;
inline constexpr QRgb bordePantalla = Tokens::bordePantalla;
inline constexpr QRgb sombraPantalla = Tokens::sombraCorta;
inline constexpr QRgb etiquetaAhora = Tokens::etiquetaOscura;
inline constexpr QRgb bordeMarca = Tokens::grisApagado;
inline constexpr QRgb sombraMarca = Tokens::sombraMarca;
// Píldora de progreso.
inline constexpr QRgb pildora = Tokens::pildoraOscura;
inline constexpr QRgb sombraPildora = Tokens::sombraFuerte;
inline constexpr QRgb guardado = Tokens::guardadoClaro;
inline constexpr QRgb grabandoClaro = Tokens::grabando; // el latido va de este al acento
inline constexpr QRgb textoFuentes = Tokens::naranjaClaro;
inline constexpr QRgb iconoFuentes = Tokens::naranjaIcono;
inline constexpr QRgb fondoFuentes = Tokens::fondoNaranjaTenue;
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
