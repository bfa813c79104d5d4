#pragma once

#include "Kit/Tokens.h"

// Selector de color del editor y su cuentagotas.
namespace TokensSelectorColor {
inline constexpr QRgb acento = Tokens::rojoMarca;
inline constexpr QRgb texto = Tokens::textoPanel;
inline constexpr QRgb valorBarra = Tokens::textoInactivo; // el porcentaje de una barra, el chip apagado
inline constexpr QRgb seccion = Tokens::textoVacio;       // títulos "PALETA" y "RECIENTES"
inline constexpr QRgb rellenoCampo = Tokens::fondoCampo;
inline constexpr QRgb bordeInactivo = Tokens::bordeControl; // chip "Sin color" apagado
inline constexpr QRgb fondo = Tokens::blanco;
inline constexpr QRgb casillaDamero = Tokens::grisBordeMedio;
inline constexpr QRgb bordeRueda = Tokens::bordeBoton;
inline constexpr QRgb bordePista = Tokens::sombraTenue;
inline constexpr QRgb bordeCuadro = Tokens::sombraMedia;
inline constexpr QRgb sombraCuadro = Tokens::sombraElevada;
inline constexpr QRgb sombraPomo = Tokens::sombraMarcada;
inline constexpr QRgb fondoCuentagotas = Tokens::negro;
inline constexpr QRgb aviso = Tokens::fondoPistaLente; // la pista del cuentagotas
inline constexpr QRgb sombraLupa = Tokens::sombraOscura;
inline constexpr QRgb fueraImagen = Tokens::fondoFueraCaptura; // la lente fuera de la captura
inline constexpr QRgb marcoCelda = Tokens::marcoCelda;
inline constexpr QRgb textoOscuro = Tokens::textoPrincipal;
// La paleta del selector: diez grises del blanco al negro y diez tonos.
inline constexpr QRgb paleta[] = {
    Tokens::blanco,          Tokens::fondoApagado,    Tokens::bordeControl,
    Tokens::grisApagado,     Tokens::textoLeyenda,    Tokens::textoSecundarioOpaco,
    Tokens::iconoSecundario, Tokens::tintaOscura,     Tokens::grisCarbon,
    Tokens::negro,           Tokens::rojoMarca,       Tokens::rojoVivo,
    Tokens::muestraNaranja,  Tokens::muestraAmarillo, Tokens::verdeActivo,
    Tokens::muestraTurquesa, Tokens::muestraCeleste,  Tokens::azulSerie,
    Tokens::muestraIndigo,   Tokens::moradoSerie};
} // namespace TokensSelectorColor
