#pragma once

#include "Kit/Tokens.h"

// Las fichas de la barra del editor, sus botones, el estado del borrador, el botón de publicar y la vista
// previa a pantalla entera: todas nombran una del shell.
namespace TokensBarra {
inline constexpr QRgb fondo = Tokens::blanco;
inline constexpr QRgb icono = Tokens::tintaOscura; // iconos, "Vista previa", menú del lienzo con algo puesto
inline constexpr QRgb iconoTenue = Tokens::textoLeyenda; // menú del lienzo sin guías ni cuadrícula
inline constexpr QRgb iconoApagado = Tokens::iconoDeshabilitado;
inline constexpr QRgb veloEncima = Tokens::veloEncima;
inline constexpr QRgb veloPulsado = Tokens::sombraLateral;
inline constexpr QRgb separador = Tokens::lineaSeparadora; // como los bordes del editor
inline constexpr QRgb antetitulo = Tokens::textoInactivo;  // "Editor de diagrama"
inline constexpr QRgb titulo = Tokens::textoPanel;
inline constexpr QRgb acento = Tokens::rojoMarca;
inline constexpr QRgb publicado = Tokens::verdeGuardado;
inline constexpr QRgb gris = Tokens::textoInactivo;
inline constexpr QRgb principal = Tokens::rojoMarca; // el color principal del tema
inline constexpr QRgb sobrePrincipal = Tokens::blanco;
inline constexpr QRgb fondoVista = Tokens::negro;
inline constexpr QRgb barreraVista = Tokens::textoPrincipal;
inline constexpr QRgb sobreVista = Tokens::blanco;
inline constexpr double alfaBotonVista = 0.20; // blanco translúcido de los botones de la vista previa
inline constexpr double alfaBotonVistaEncima = 0.32;
} // namespace TokensBarra
