#pragma once

#include "Kit/Tokens.h"

// Pestaña de controles de una instalación: edición en línea, chips de confirmación y avisos.
namespace TokensControles {
inline constexpr QRgb textoOscuro = Tokens::textoCasiNegro;
inline constexpr QRgb gris = Tokens::textoGrisCalido;   // equipos sin conexión, escrituras pendientes
inline constexpr QRgb ambarTexto = Tokens::ambar8A6D1F; // solo lectura, fuera de rango, sin confirmar
inline constexpr QRgb ambarFondo = Tokens::ambarFFF8E6;
inline constexpr QRgb ambarBorde = Tokens::ambarD9A441;
inline constexpr QRgb verde = Tokens::verdeCorrecto;
inline constexpr QRgb fondoPendiente = Tokens::rellenoCalido;
inline constexpr QRgb fondoApartados = Tokens::grisCalidoF6F5F2;
inline constexpr QRgb fondoCabecera = Tokens::grisCalidoFBFBFA;
inline constexpr QRgb fondoCabeceraEncima = Tokens::grisCalidoF3F2EF;
inline constexpr QRgb linea = Tokens::grisCalidoEEEDEA;
inline constexpr QRgb grisClaro = Tokens::grisCalidoD6D5D0;
inline constexpr QRgb grisDeshabilitado = Tokens::textoVacio;
inline constexpr QRgb valorReposo = Tokens::textoMenu;
inline constexpr QRgb filaResaltada = Tokens::grisCalidoF1F1EF;
} // namespace TokensControles
