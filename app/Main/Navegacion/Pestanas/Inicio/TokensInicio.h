#pragma once

#include "Kit/Tokens.h"

// Pestaña de inicio y su mapa de instalaciones.
namespace TokensInicio {
inline constexpr QRgb sombraCaja = Tokens::negroAl30; // negro al 30 % bajo las cajas de bienvenida y logos
inline constexpr QRgb sombraBarra = Tokens::sombraFlotante; // negro al 22 % bajo la barra estrecha
inline constexpr QRgb fondoMapa = Tokens::grisE0;           // bajo las teselas, y el borde de la caja
inline constexpr QRgb sombraMapa = Tokens::sombraMedia;
inline constexpr QRgb iconoBoton = Tokens::tintaOscura;
inline constexpr QRgb sombraBoton = Tokens::negroAl40; // negro al 40 %
inline constexpr QRgb silenciada = Tokens::grisBD;
inline constexpr QRgb pinVerde = Tokens::verde600;
inline constexpr QRgb pinGris = Tokens::textoLeyenda;
inline constexpr QRgb alarmaDesde = Tokens::naranjaIntenso700;
inline constexpr QRgb alarmaHasta = Tokens::naranjaIntenso400;
inline constexpr QRgb grupo = Tokens::azul700;
inline constexpr QRgb sombraPin = Tokens::negroAl30;      // negro al 30 %
inline constexpr QRgb fondoEtiqueta = Tokens::blancoAl85; // blanco al 85 %
inline constexpr QRgb textoSinRespuesta = Tokens::textoSecundarioOpaco;
inline constexpr QRgb sombraGlobo = Tokens::sombraFuerte;
inline constexpr QRgb sombraPico = Tokens::negroAl15;    // negro al 15 %
inline constexpr QRgb veloTarjeta = Tokens::veloPie;     // al pie de la tarjeta del globo
inline constexpr QRgb fondoInsignia = Tokens::negroAl60; // negro al 60 %
inline constexpr QRgb textoGlobo = Tokens::textoFuerte;
} // namespace TokensInicio
