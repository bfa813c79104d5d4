#pragma once

#include "Kit/Tokens.h"

// La página del editor: su fondo, las columnas del cuerpo con sus bordes, las pestañas de la columna
// izquierda, el tirador de su ancho, el aviso del borrador y la línea de subida.
namespace TokensPaginaEditor {
inline constexpr QRgb acento = Tokens::rojoMarca;
inline constexpr QRgb fondo = Tokens::fondoEditorPagina;
inline constexpr QRgb columna = Tokens::blanco;
inline constexpr QRgb bordeColumna = Tokens::lineaSeparadora;
inline constexpr QRgb pistaPestanas = Tokens::pista;
inline constexpr QRgb pulgar = Tokens::blanco;
inline constexpr QRgb sombraPulgar = Tokens::sombraMenuContextual;
inline constexpr QRgb pestanaApagada = Tokens::textoInactivo;
inline constexpr QRgb iconoError = Tokens::grisApagado;
inline constexpr QRgb textoError = Tokens::textoPanel;
inline constexpr QRgb fondoAviso = Tokens::fondoAvisoAmbar;
inline constexpr QRgb iconoAviso = Tokens::naranjaProfundo;
inline constexpr QRgb textoAviso = Tokens::textoAvisoAmbar;
inline constexpr QRgb botonCerrarAviso = Tokens::textoAvisoTenue;
inline constexpr QRgb exito = Tokens::verdeGuardado;
inline constexpr QRgb error = Tokens::rojoMarca;
inline constexpr double alfaTiradorArrastrando = 0.90;
inline constexpr double alfaTirador = 0.50;
} // namespace TokensPaginaEditor
