#pragma once

#include "Kit/Tokens.h"

// Visor de un diagrama: capas de aviso, el archivo abierto desde un botón, los botones de la vista 3D
// y del mapa, el candado de un elemento y la insignia de confirmación de una escritura.
namespace TokensVisorDiagrama {
inline constexpr QRgb fondoCapa = Tokens::gris10Al90; // aviso o error sobre todo el diagrama
inline constexpr QRgb acento = Tokens::rojoMarca;     // rueda de apertura y puntos de carga de un valor
inline constexpr QRgb fondoArchivo = Tokens::fondoGestor;
inline constexpr QRgb veloArchivo = Tokens::negroAl40; // bajo la ventana de un archivo abierto
inline constexpr QRgb sombraVentanaLejana = Tokens::negroAl20;
inline constexpr QRgb sombraVentanaCercana = Tokens::sombraLateral;
inline constexpr QRgb barreraApertura = Tokens::negroAl35; // tras la tarjeta de apertura
inline constexpr QRgb textoAbriendo = Tokens::textoInactivo;
inline constexpr QRgb textoTarjeta = Tokens::grisFrio1D1D1F;
inline constexpr QRgb sombraTarjeta = Tokens::sombraFuerte;
inline constexpr QRgb fondoImagen = Tokens::grisFrio16171A; // visor de una imagen abierta
inline constexpr QRgb barraImagen = Tokens::veloPie;
inline constexpr QRgb fondoMarcador = Tokens::negroAl8; // modelo 3D sin cargar
inline constexpr QRgb dibujoMarcador = Tokens::negroAl33;
inline constexpr QRgb fondoBoton3D = Tokens::blancoAl92;
inline constexpr QRgb textoBoton3D = Tokens::gris30;
inline constexpr QRgb sombraBoton3D = Tokens::sombraElevada;
inline constexpr QRgb sombraBotonMapa = Tokens::negroAl33;
inline constexpr QRgb bordeBotonMapa = Tokens::bordeBoton;
inline constexpr QRgb iconoBotonMapa = Tokens::tintaOscura;
inline constexpr QRgb mapaAntesDeMedir = Tokens::grisFrioEAEFF3;
inline constexpr QRgb candado = Tokens::grisFrio3A3F4A;
inline constexpr QRgb confirmacionPendiente = Tokens::ambarF2A100;
inline constexpr QRgb confirmada = Tokens::verdeCorrecto;
inline constexpr QRgb noAplicada = Tokens::naranjaProfundo;
inline constexpr QRgb sinConfirmar = Tokens::textoSecundarioOpaco;
inline constexpr QRgb fondoRecorrido =
    Tokens::grisFrioE9ECF0; // bajo la página del recorrido sin vista orbital
} // namespace TokensVisorDiagrama
