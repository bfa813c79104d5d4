#pragma once

#include "Kit/Tokens.h"

// Visor de un diagrama: capas de aviso, el archivo abierto desde un botón, los botones de la vista 3D
// y del mapa, el candado de un elemento y la insignia de confirmación de una escritura.
namespace TokensVisorDiagrama {
inline constexpr QRgb fondoCapa = Tokens::fondoCapaOscura; // aviso o error sobre todo el diagrama
inline constexpr QRgb acento = Tokens::rojoMarca;          // rueda de apertura y puntos de carga de un valor
inline constexpr QRgb fondoArchivo = Tokens::fondoGestor;
inline constexpr QRgb veloArchivo = Tokens::sombraOscura; // bajo la ventana de un archivo abierto
inline constexpr QRgb sombraVentanaLejana = Tokens::sombraAsa;
inline constexpr QRgb sombraVentanaCercana = Tokens::sombraLateral;
inline constexpr QRgb barreraApertura = Tokens::sombraMarcada; // tras la tarjeta de apertura
inline constexpr QRgb textoAbriendo = Tokens::textoInactivo;
inline constexpr QRgb textoTarjeta = Tokens::textoTarjetaFrio;
inline constexpr QRgb sombraTarjeta = Tokens::sombraFuerte;
inline constexpr QRgb fondoImagen = Tokens::fondoImagenOscuro; // visor de una imagen abierta
inline constexpr QRgb barraImagen = Tokens::veloPie;
inline constexpr QRgb fondoMarcador = Tokens::sombraTenue; // modelo 3D sin cargar
inline constexpr QRgb dibujoMarcador = Tokens::sombraBotonMapa;
inline constexpr QRgb fondoBoton3D = Tokens::fondoTarjetaFlotante;
inline constexpr QRgb textoBoton3D = Tokens::textoPanel;
inline constexpr QRgb sombraBoton3D = Tokens::sombraElevada;
inline constexpr QRgb sombraBotonMapa = Tokens::sombraBotonMapa;
inline constexpr QRgb bordeBotonMapa = Tokens::bordeBoton;
inline constexpr QRgb iconoBotonMapa = Tokens::tintaOscura;
inline constexpr QRgb mapaAntesDeMedir = Tokens::fondoMapaSinMedir;
inline constexpr QRgb candado = Tokens::grisPizarra;
inline constexpr QRgb confirmacionPendiente = Tokens::confirmacionPendiente;
inline constexpr QRgb confirmada = Tokens::verdeCorrecto;
inline constexpr QRgb noAplicada = Tokens::naranjaProfundo;
inline constexpr QRgb sinConfirmar = Tokens::textoSecundarioOpaco;
inline constexpr QRgb fondoRecorrido =
    Tokens::fondoRecorrido; // bajo la página del recorrido sin vista orbital
} // namespace TokensVisorDiagrama
