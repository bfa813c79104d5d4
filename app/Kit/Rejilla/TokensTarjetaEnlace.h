#pragma once

#include "Kit/Tokens.h"

// Tarjeta de enlace o de grupo de la rejilla del gestor y su filtro de ubicación.
namespace TokensTarjetaEnlace {
inline constexpr QRgb acentoGrupo = Tokens::turquesa3D7A70;
inline constexpr QRgb barraGrupo = Tokens::turquesa57998D;
inline constexpr QRgb rojoAcento = Tokens::rojoMarca;
inline constexpr QRgb rojoClaro = Tokens::rojoAviso;
inline constexpr QRgb rojoFondoDesde = Tokens::rojoMarcaFondo;
inline constexpr QRgb rojoFondoHasta = Tokens::rojo8B1E12;
inline constexpr QRgb grisAcento = Tokens::grisCalido9A9590;
inline constexpr QRgb grisClaro = Tokens::grisCalidoC2BDB8;
inline constexpr QRgb grisFondoDesde = Tokens::grisCalidoA9A49F;
inline constexpr QRgb grisFondoHasta = Tokens::grisCalido6F6B67;
inline constexpr QRgb verdeAcento = Tokens::verde3E8E2A;
inline constexpr QRgb verdeClaro = Tokens::verde6DB04F;
inline constexpr QRgb verdeFondoHasta = Tokens::verde24611A;
inline constexpr QRgb titulo = Tokens::textoCasiNegro;
inline constexpr QRgb descripcion = Tokens::textoGrisCalido;
inline constexpr QRgb alarma = Tokens::rojoAviso;
inline constexpr QRgb botonEditar = Tokens::grisCalidoEDEBEB;
inline constexpr QRgb panelCristal = Tokens::grisCalidoDCDBD7;
inline constexpr QRgb mapaReposo = Tokens::grisCalidoEDECEA;
inline constexpr QRgb bordeMapa = Tokens::grisCalidoC7C5C1;
} // namespace TokensTarjetaEnlace
