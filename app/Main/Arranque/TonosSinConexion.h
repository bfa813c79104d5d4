#pragma once

#include "Kit/Marco/TokensMensaje.h"
#include "Kit/Tokens.h"
#include "Main/Navegacion/Pestanas/GestorEnlaces/MisInstalaciones/TokensGestorEnlaces.h"
#include "TokensLogin.h"
#include "TokensSinConexion.h"

#include <QColor>

// Tonos de la pantalla sin conexión, sobre las fichas del shell.
namespace TonosSinConexion {

inline constexpr QRgb fondo = TokensSinConexion::fondo;
inline constexpr QRgb rojoProfundo = TokensSinConexion::rojoProfundo;
inline constexpr QRgb verde = TokensMensaje::exito; // conexión recuperada, copia eliminada
inline constexpr QRgb verdeProfundo = TokensSinConexion::verdeProfundo;
inline constexpr QRgb ausente = TokensSinConexion::ausente;
inline constexpr QRgb bordeChip = TokensLogin::bordeReposo;
inline constexpr QRgb tarjeta = Tokens::blanco;
inline constexpr QRgb bordeTarjeta = TokensGestorEnlaces::bordeTarjeta;
inline constexpr QRgb tituloTarjeta = TokensGestorEnlaces::tituloTarjeta;
inline constexpr QRgb textoEtiqueta = TokensGestorEnlaces::textoTarjeta;
inline const QRgb velo = Tokens::conAlfa(Tokens::negro, 0.18).rgba();           // mientras se abre un archivo
inline const QRgb barreraDialogo = Tokens::conAlfa(Tokens::negro, 0.38).rgba(); // tras el diálogo de borrar
inline const QRgb fondoVisor = Tokens::conAlfa(Tokens::negro, 0.94).rgba();     // tras el visor de imágenes

} // namespace TonosSinConexion
