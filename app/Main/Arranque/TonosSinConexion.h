#pragma once

#include "Kit/Tokens.h"

#include <QColor>

// Tonos de la pantalla sin conexión, sobre las fichas del shell.
namespace TonosSinConexion {

inline constexpr QRgb fondo = Tokens::SinConexion::fondo;
inline constexpr QRgb rojoProfundo = Tokens::SinConexion::rojoProfundo;
inline constexpr QRgb verde = Tokens::Mensaje::exito; // conexión recuperada, copia eliminada
inline constexpr QRgb verdeProfundo = Tokens::SinConexion::verdeProfundo;
inline constexpr QRgb ausente = Tokens::SinConexion::ausente;
inline constexpr QRgb bordeChip = Tokens::Login::bordeReposo;
inline constexpr QRgb tarjeta = Tokens::blanco;
inline constexpr QRgb bordeTarjeta = Tokens::GestorEnlaces::bordeTarjeta;
inline constexpr QRgb tituloTarjeta = Tokens::GestorEnlaces::tituloTarjeta;
inline constexpr QRgb textoEtiqueta = Tokens::GestorEnlaces::textoTarjeta;
inline const QRgb velo = Tokens::conAlfa(Tokens::negro, 0.18).rgba();           // mientras se abre un archivo
inline const QRgb barreraDialogo = Tokens::conAlfa(Tokens::negro, 0.38).rgba(); // tras el diálogo de borrar
inline const QRgb fondoVisor = Tokens::conAlfa(Tokens::negro, 0.94).rgba();     // tras el visor de imágenes

} // namespace TonosSinConexion
