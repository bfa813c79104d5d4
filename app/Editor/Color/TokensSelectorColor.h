#pragma once

#include "Kit/Tokens.h"

// Selector de color del editor y su cuentagotas.
namespace TokensSelectorColor {
inline constexpr QRgb acento = Tokens::rojoMarca;
inline constexpr QRgb texto = Tokens::gris30;
inline constexpr QRgb valorBarra = Tokens::textoInactivo; // el porcentaje de una barra, el chip apagado
inline constexpr QRgb seccion = Tokens::textoVacio;       // títulos "PALETA" y "RECIENTES"
inline constexpr QRgb rellenoCampo = Tokens::grisFrioF5F5F7;
inline constexpr QRgb bordeInactivo = Tokens::grisE0; // chip "Sin color" apagado
inline constexpr QRgb fondo = Tokens::blanco;
inline constexpr QRgb casillaDamero = Tokens::grisDD;
inline constexpr QRgb bordeRueda = Tokens::bordeBoton;      // negro al 10 %
inline constexpr QRgb bordePista = Tokens::negroAl8;        // negro al 8 %
inline constexpr QRgb bordeCuadro = Tokens::sombraMedia;    // negro al 12 %
inline constexpr QRgb sombraCuadro = Tokens::sombraElevada; // negro al 18 %
inline constexpr QRgb sombraPomo = Tokens::negroAl35;       // negro al 35 %
inline constexpr QRgb fondoCuentagotas = Tokens::negro;
inline constexpr QRgb aviso = Tokens::negroAl75;            // negro al 75 %, la pista del cuentagotas
inline constexpr QRgb sombraLupa = Tokens::negroAl40;       // negro al 40 %
inline constexpr QRgb fueraImagen = Tokens::gris20;         // la lente fuera de la captura
inline constexpr QRgb marcoCelda = Tokens::negroAl54;       // negro al 54 %
inline constexpr QRgb textoOscuro = Tokens::textoPrincipal; // negro al 87 %
// La paleta del selector: diez grises del blanco al negro y diez tonos.
inline constexpr QRgb paleta[] = {Tokens::blanco,      Tokens::grisF5,       Tokens::grisE0,
                                  Tokens::grisBD,      Tokens::textoLeyenda, Tokens::textoSecundarioOpaco,
                                  Tokens::gris61,      Tokens::tintaOscura,  Tokens::gris21,
                                  Tokens::negro,       Tokens::rojoMarca,    Tokens::rojo600,
                                  Tokens::naranja600,  Tokens::amarillo600,  Tokens::verde600,
                                  Tokens::turquesa600, Tokens::celeste600,   Tokens::azul600,
                                  Tokens::indigo600,   Tokens::morado600};
} // namespace TokensSelectorColor
