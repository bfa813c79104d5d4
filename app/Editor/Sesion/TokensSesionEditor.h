#pragma once

#include "Kit/Tokens.h"

// La sesión del editor de diagramas: la nota de publicación, el historial de versiones, la pregunta de
// pisar otra publicación y la de salir, y la presencia de otros editores.
namespace TokensSesionEditor {
inline constexpr QRgb acento = Tokens::rojoMarca;
inline constexpr QRgb exito = Tokens::verdeGuardado;     // "Actual", publicado
inline constexpr QRgb fondoActual = Tokens::fondoActual; // tras "Actual"
inline constexpr QRgb bordeVersion = Tokens::pista;      // una versión sin elegir
inline constexpr QRgb gris = Tokens::textoInactivo;      // autor, recuentos, vacíos
inline constexpr QRgb texto = Tokens::textoPanel;
inline constexpr QRgb botonVerla = Tokens::tintaOscura;
inline constexpr QRgb bordeVerla = Tokens::bordeControl;
inline constexpr QRgb cajaMiniatura = Tokens::fondoCampo;
inline constexpr QRgb presencia = Tokens::naranjaProfundo; // avisos y avatares de otros editores
inline constexpr QRgb mismoUsuario = Tokens::textoLeyenda; // avatar de otra ventana propia
inline constexpr QRgb fondoPresencia = Tokens::ambarSuave;
inline constexpr QRgb bordePresencia = Tokens::bordePresencia;
inline constexpr QRgb barreraVista = Tokens::textoPrincipal; // tras la vista entera de una versión
} // namespace TokensSesionEditor
