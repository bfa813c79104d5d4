/*
 * Names the colours of link and group cards by their role, each one an alias of a shared value in
 * Tokens, so that a shade changed there reaches these cards too.
 */
#pragma once

#include "Kit/Tokens.h"

// Tarjeta de enlace o de grupo de la rejilla del gestor y su filtro de ubicación.
namespace TokensTarjetaEnlace {
inline constexpr QRgb acentoGrupo = Tokens::acentoGrupo;
inline constexpr QRgb barraGrupo = Tokens::barraGrupo;
// Also colours the arc of the pull-to-refresh indicator, so a change here shows outside the cards.
inline constexpr QRgb rojoAcento = Tokens::rojoMarca;
inline constexpr QRgb rojoClaro = Tokens::rojoAviso;
inline constexpr QRgb rojoFondoDesde = Tokens::rojoMarcaFondo;
inline constexpr QRgb rojoFondoHasta = Tokens::degradadoRojoHasta;
inline constexpr QRgb grisAcento = Tokens::acentoGris;
inline constexpr QRgb grisClaro = Tokens::grisClaroCalido;
inline constexpr QRgb grisFondoDesde = Tokens::degradadoGrisDesde;
inline constexpr QRgb grisFondoHasta = Tokens::degradadoGrisHasta;
inline constexpr QRgb verdeAcento = Tokens::verdeAcento;
inline constexpr QRgb verdeClaro = Tokens::verdeClaro;
inline constexpr QRgb verdeFondoHasta = Tokens::degradadoVerdeHasta;
inline constexpr QRgb titulo = Tokens::textoCasiNegro;
inline constexpr QRgb descripcion = Tokens::textoGrisCalido;
// Same source as rojoClaro: changing the shared value moves both, so give one its own token if
// they must differ.
inline constexpr QRgb alarma = Tokens::rojoAviso;
inline constexpr QRgb botonEditar = Tokens::fondoBotonEditar;
inline constexpr QRgb panelCristal = Tokens::fondoPanelCristal;
inline constexpr QRgb mapaReposo = Tokens::fondoMapaReposo;
inline constexpr QRgb bordeMapa = Tokens::bordeMapa;
} // namespace TokensTarjetaEnlace
