#pragma once

#include "Kit/Tokens.h"

// La pestaña del formulario del constructor: el rojo de marca y el azul de los formularios de dos partes en
// chips y opciones, los chips apagados del resumen y la página en miniatura del PDF.
namespace TokensFormulario {
inline constexpr QRgb acento = Tokens::rojoMarca;
inline constexpr QRgb colaborativo = Tokens::azulInformacion;
inline constexpr QRgb blanco = Tokens::blanco;
inline constexpr QRgb negro = Tokens::negro;
inline constexpr QRgb borde = Tokens::bordeClaro;
inline constexpr QRgb bordeControl = Tokens::bordeControl;
inline constexpr QRgb titulo = Tokens::textoCasiNegro;
inline constexpr QRgb texto = Tokens::textoGrisCalido;
inline constexpr QRgb tenue = Tokens::textoTenue;
inline constexpr QRgb leyenda = Tokens::textoLeyenda;
inline constexpr QRgb fondoEntrada = Tokens::superficieSuave;
inline constexpr QRgb chipApagado = Tokens::fondoChipApagado;
inline constexpr QRgb textoChipApagado = Tokens::textoChipApagado;
inline constexpr QRgb fondoNeutro = Tokens::fondoApagado;
inline constexpr QRgb sombra = Tokens::sombraMedia;
inline constexpr QRgb anillo = Tokens::grisCarbon;
inline constexpr QRgb borrar = Tokens::rojoError;
inline constexpr QRgb aviso = Tokens::naranjaAviso;
} // namespace TokensFormulario
