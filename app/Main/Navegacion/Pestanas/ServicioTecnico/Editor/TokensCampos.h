#pragma once

#include "Kit/Tokens.h"

// La pestaña de campos del constructor: el acento rojo, el azul del receptor, el color de cada tipo de campo,
// el relleno de las entradas y los grises de las tarjetas.
namespace TokensCampos {
inline constexpr QRgb acento = Tokens::rojoMarca;
inline constexpr QRgb receptor = Tokens::azulInformacion;
inline constexpr QRgb blanco = Tokens::blanco;
inline constexpr QRgb negro = Tokens::negro;
inline constexpr QRgb fondoEntrada = Tokens::superficieSuave;
inline constexpr QRgb borde = Tokens::bordeClaro;
inline constexpr QRgb bordeControl = Tokens::bordeControl;
inline constexpr QRgb titulo = Tokens::textoCasiNegro;
inline constexpr QRgb texto = Tokens::textoGrisCalido;
inline constexpr QRgb tenue = Tokens::textoTenue;
inline constexpr QRgb leyenda = Tokens::textoLeyenda;
inline constexpr QRgb fondoVacio = Tokens::fondoApagado;
inline constexpr QRgb sombra = Tokens::sombraMedia;
// Los diez tipos, en el orden del menú.
inline constexpr QRgb tipoTexto = Tokens::azulInformacion;
inline constexpr QRgb tipoDescripcion = Tokens::cianTipo;
inline constexpr QRgb tipoFecha = Tokens::indigoTipo;
inline constexpr QRgb tipoHora = Tokens::ambarTipo;
inline constexpr QRgb tipoSwitch = Tokens::rosaTipo;
inline constexpr QRgb tipoArchivo = Tokens::muestraIconoVerde;
inline constexpr QRgb tipoTelefono = Tokens::muestraIconoRojo;
inline constexpr QRgb tipoDesplegable = Tokens::marronTipo;
inline constexpr QRgb tipoBloque = Tokens::oroTipo;
inline constexpr QRgb tipoFirma = Tokens::muestraIconoVioleta;
} // namespace TokensCampos
