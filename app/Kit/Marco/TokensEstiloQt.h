#pragma once

#include "Kit/Tokens.h"

namespace TokensEstiloQt {
inline constexpr QRgb acento = Tokens::rojoMarca;
inline constexpr QRgb fondoBoton = Tokens::blanco;
inline constexpr QRgb bordeBoton = Tokens::bordeControlNativo;
inline constexpr QRgb bordeBotonEncima = Tokens::textoSecundario;
inline constexpr QRgb veloBotonEncima = Tokens::veloEncima;
inline constexpr QRgb veloBotonPulsado = Tokens::sombraLateral;
inline constexpr QRgb bordeCasilla = Tokens::textoLeyenda;
inline constexpr QRgb bordeCasillaEncima = Tokens::textoMedio;
inline constexpr QRgb marcaCasilla = Tokens::blanco;
inline constexpr QRgb asaBarra = Tokens::sombraProfunda;
inline constexpr QRgb asaBarraEncima = Tokens::textoSecundario;
inline constexpr QRgb asaBarraPulsada = Tokens::textoCuerpo;
inline constexpr QRgb pistaBarraEncima = Tokens::veloEncima;
inline constexpr QRgb fondoFlechaPestanas = Tokens::blanco;
inline constexpr QRgb flechaPestanas = Tokens::textoMenu;
inline constexpr QRgb flechaPestanasApagada = Tokens::iconoDeshabilitado;
inline constexpr double opacidadApagado = 0.45;
// Botones de contorno con icono ("Exportar" en gris, el de editar en la marca).
inline constexpr QRgb contornoGris = Tokens::textoMedio;
inline constexpr QRgb bordeContornoGris = Tokens::bordeControlNativo;
inline constexpr QRgb contornoMarca = Tokens::rojoMarca;
inline constexpr double veloContorno = 0.06; // alfa del velo del color del texto, con el puntero

inline constexpr int radioBoton = 10;
inline constexpr int ladoCasilla = 18;
inline constexpr int radioCasilla = 4;
inline constexpr int separacionCasilla = 8;
inline constexpr int anchoBarra = 10; // barra de desplazamiento: su grosor
inline constexpr int asaReposo = 4;   // grosor del asa
inline constexpr int asaEncima = 8;   // ... con el puntero encima o arrastrándola
inline constexpr int asaMinima = 32;  // largo mínimo del asa
inline constexpr int anchoBotonPestanas = 28;
} // namespace TokensEstiloQt
