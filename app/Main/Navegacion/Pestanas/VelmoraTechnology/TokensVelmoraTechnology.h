#pragma once

#include "Kit/Tokens.h"

// Pestaña de reglas de alarma del producto y su editor: el rojo de marca para lo elegido y lo disparado, los
// grises de etiquetas, marcadores y notas, y el fondo teñido de los avisos y de la caja de la regla por
// modelo.
namespace TokensVelmoraTechnology {
inline constexpr QRgb acento = Tokens::rojoMarca;
inline constexpr QRgb fondoTenido = Tokens::rojoMarcaSuave; // avisos y caja de la regla por modelo
inline constexpr QRgb tituloSeccion = Tokens::textoSecundarioOpaco;
inline constexpr QRgb etiqueta = Tokens::textoSecundarioOpaco;
inline constexpr QRgb valor = Tokens::textoCasiNegro;
inline constexpr QRgb marcador = Tokens::textoLeyenda; // el texto de una fila sin elegir
inline constexpr QRgb nota = Tokens::textoSecundarioOpaco;
inline constexpr QRgb icono = Tokens::textoSecundarioOpaco;
inline constexpr QRgb chevron = Tokens::textoSecundarioOpaco;
inline constexpr QRgb chevronApagado = Tokens::grisApagado;
inline constexpr QRgb fondoFila = Tokens::fondoFila;
inline constexpr QRgb fondoFilaEncima = Tokens::fondoEncima;
inline constexpr QRgb bordePastilla = Tokens::bordeControl;
inline constexpr QRgb fondoPastilla = Tokens::blanco;
inline constexpr QRgb textoPastilla = Tokens::textoMedio;
inline constexpr QRgb bordeCasilla = Tokens::grisApagado;
inline constexpr QRgb marcaCasilla = Tokens::blanco;
inline constexpr QRgb fondoLista = Tokens::superficieSuave;
inline constexpr QRgb bordeLista = Tokens::bordeClaro;
// La pestaña: rojo lo que avisa, verde lo que vigila, gris lo que está en pausa.
inline constexpr QRgb avisando = Tokens::rojoMarca;
inline constexpr QRgb vigilando = Tokens::verdeCorrecto;
inline constexpr QRgb pausada = Tokens::textoApagado;
inline constexpr QRgb iconoVigilando = Tokens::textoInactivo;
inline constexpr QRgb iconoPausada = Tokens::grisApagado;
inline constexpr QRgb fondoIcono = Tokens::fondoApagado;
inline constexpr QRgb tituloActiva = Tokens::textoFuerte;
inline constexpr QRgb tituloPausada = Tokens::textoApagado;
inline constexpr QRgb fondoChip = Tokens::rellenoSuave;
inline constexpr QRgb textoChip = Tokens::tintaOscura;
inline constexpr QRgb fondoTarjeta = Tokens::blanco;
inline constexpr QRgb bordeTarjeta = Tokens::bordeTarjeta;
inline constexpr QRgb bordeSuave = Tokens::bordeTarjeta;
inline constexpr QRgb divisor = Tokens::lineaSuave;
inline constexpr QRgb sombra = Tokens::negro;
inline constexpr QRgb acentoPulsado = Tokens::rojoMarcaFondo;
inline constexpr QRgb sobreAcento = Tokens::blanco;
inline constexpr QRgb error = Tokens::rojoError;
} // namespace TokensVelmoraTechnology
