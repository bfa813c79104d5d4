#pragma once

#include "Kit/Tokens.h"

// Pestaña de inicio y su mapa de instalaciones.
namespace TokensInicio {
inline constexpr QRgb sombraCaja = Tokens::sombraCaja;      // bajo las cajas de bienvenida y logos
inline constexpr QRgb sombraBarra = Tokens::sombraFlotante; // bajo la barra estrecha
inline constexpr QRgb fondoMapa = Tokens::bordeControl;     // bajo las teselas, y el borde de la caja
inline constexpr QRgb sombraMapa = Tokens::sombraMedia;
inline constexpr QRgb iconoBoton = Tokens::tintaOscura;
inline constexpr QRgb sombraBoton = Tokens::sombraOscura;
inline constexpr QRgb silenciada = Tokens::grisApagado;
inline constexpr QRgb pinVerde = Tokens::verdeActivo;
inline constexpr QRgb pinGris = Tokens::textoLeyenda;
inline constexpr QRgb alarmaDesde = Tokens::degradadoAlarmaDesde;
inline constexpr QRgb alarmaHasta = Tokens::degradadoAlarmaHasta;
inline constexpr QRgb grupo = Tokens::azulGrupo;
inline constexpr QRgb sombraPin = Tokens::sombraCaja;
inline constexpr QRgb fondoEtiqueta = Tokens::fondoEtiquetaFlotante;
inline constexpr QRgb textoSinRespuesta = Tokens::textoSecundarioOpaco;
inline constexpr QRgb sombraGlobo = Tokens::sombraFuerte;
inline constexpr QRgb sombraPico = Tokens::sombraPico;
inline constexpr QRgb veloTarjeta = Tokens::veloPie; // al pie de la tarjeta del globo
inline constexpr QRgb fondoInsignia = Tokens::fondoInsignia;
inline constexpr QRgb textoGlobo = Tokens::textoFuerte;
} // namespace TokensInicio
