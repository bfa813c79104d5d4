#pragma once

#include "Kit/Tokens.h"

// Pestaña de controles de una instalación: edición en línea, chips de confirmación y avisos.
namespace TokensControles {
inline constexpr QRgb textoOscuro = Tokens::textoCasiNegro;
inline constexpr QRgb gris = Tokens::textoGrisCalido;  // equipos sin conexión, escrituras pendientes
inline constexpr QRgb ambarTexto = Tokens::textoAmbar; // solo lectura, fuera de rango, sin confirmar
inline constexpr QRgb ambarFondo = Tokens::fondoAmbar;
inline constexpr QRgb ambarBorde = Tokens::bordeAmbar;
inline constexpr QRgb verde = Tokens::verdeCorrecto;
inline constexpr QRgb fondoPendiente = Tokens::rellenoCalido;
inline constexpr QRgb fondoApartados = Tokens::fondoApartados;
inline constexpr QRgb fondoCabecera = Tokens::fondoCabecera;
inline constexpr QRgb fondoCabeceraEncima = Tokens::fondoCabeceraEncima;
inline constexpr QRgb linea = Tokens::lineaCalida;
inline constexpr QRgb grisClaro = Tokens::bordeControlCalido;
inline constexpr QRgb grisDeshabilitado = Tokens::textoVacio;
inline constexpr QRgb valorReposo = Tokens::textoMenu;
inline constexpr QRgb filaResaltada = Tokens::filaResaltada;
} // namespace TokensControles
