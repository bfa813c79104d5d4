#pragma once

#include "Kit/Tokens.h"

// Medios del panel de propiedades y del diálogo de recorte: la vista previa, las miniaturas, las fichas
// de retoque, las tarjetas de las reglas de imagen y el área del recorte.
namespace TokensMediosPanel {
inline constexpr QRgb acento = Tokens::rojoMarca;
inline constexpr QRgb fondoVacio = Tokens::fondoEncimaClaro; // vista previa sin medio
inline constexpr QRgb fondoMiniatura = Tokens::fondoPista;   // miniatura de una regla
inline constexpr QRgb textoVacio = Tokens::textoInactivo;
inline constexpr QRgb gris = Tokens::textoInactivo;
inline constexpr QRgb texto = Tokens::textoPanel;
inline constexpr QRgb blanco = Tokens::blanco;
inline constexpr QRgb iconoReposo = Tokens::textoMedio;        // ficha de retoque en reposo
inline constexpr QRgb bordeReposo = Tokens::bordeControl;      // ... su borde
inline constexpr QRgb bordeEncima = Tokens::grisDeshabilitado; // ... con el puntero encima
inline constexpr QRgb bordeTarjeta =
    Tokens::bordeTarjetaOpaco; // tarjeta de regla y fila de la imagen principal
inline constexpr QRgb cajaFuente = Tokens::fondoCampo;
inline constexpr QRgb botonGris = Tokens::textoSecundarioOpaco; // "Quitar recorte"
inline constexpr double alfaFichaActiva = 0.10;
inline constexpr double alfaTarjetaActiva = 0.05;
// El diálogo de recorte.
inline constexpr QRgb fondoRecorte = Tokens::fondoMuestraOscuro;
inline constexpr QRgb sombraFuera = Tokens::sombraFuera; // fuera del marco
inline constexpr QRgb marco = Tokens::blanco;
inline constexpr double alfaRejillaArrastre = 0.60;
inline constexpr double alfaRejilla = 0.30;
inline constexpr QRgb fichaElegida = Tokens::rojoMarcaSuave;
inline constexpr QRgb bordeFicha = Tokens::bordeControl;
} // namespace TokensMediosPanel
