#pragma once

#include "Kit/Tokens.h"

// La página del editor: su fondo, las columnas del cuerpo con sus bordes, las pestañas de la columna
// izquierda, el tirador de su ancho, el aviso del borrador y la línea de subida.
namespace TokensPaginaEditor {
inline constexpr QRgb acento = Tokens::rojoMarca;
inline constexpr QRgb fondo = Tokens::grisFrioE7E7EA;
inline constexpr QRgb columna = Tokens::blanco;
inline constexpr QRgb bordeColumna = Tokens::grisE3;
inline constexpr QRgb pistaPestanas = Tokens::pista;
inline constexpr QRgb pulgar = Tokens::blanco;
inline constexpr QRgb sombraPulgar = Tokens::negroAl13Mas;
inline constexpr QRgb pestanaApagada = Tokens::textoInactivo;
inline constexpr QRgb iconoError = Tokens::grisBD;
inline constexpr QRgb textoError = Tokens::gris30;
inline constexpr QRgb fondoAviso = Tokens::ambar50;
inline constexpr QRgb iconoAviso = Tokens::naranjaProfundo;
inline constexpr QRgb textoAviso = Tokens::marron600;
inline constexpr QRgb botonCerrarAviso = Tokens::marron400;
inline constexpr QRgb exito = Tokens::verde800;
inline constexpr QRgb error = Tokens::rojoMarca;
inline constexpr double alfaTiradorArrastrando = 0.90;
inline constexpr double alfaTirador = 0.50;
} // namespace TokensPaginaEditor
