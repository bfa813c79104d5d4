/*
 * Gives the link manager's colours names of their own, each a compile-time alias of a shared token
 * from Kit/Tokens.h. No literal colour appears here, so a change to a base token reaches the
 * aliases that point to it, while recolouring a single use means pointing its alias at another
 * token.
 */
#pragma once

#include "Kit/Tokens.h"

// Gestor de enlaces ("Mis Instalaciones"): mensajes, tarjetas y píldoras de valores de portada.
namespace TokensGestorEnlaces {
inline constexpr QRgb fijado = Tokens::verdeExito;
inline constexpr QRgb grisOscuro = Tokens::tintaOscura;
inline constexpr QRgb rojoError = Tokens::rojoError; // rojo 700
inline constexpr QRgb alarma = Tokens::rojoAviso;
inline constexpr QRgb fondo = Tokens::fondoGestor;
inline constexpr QRgb tarjeta = Tokens::blanco;
inline constexpr QRgb tarjetaDeshabilitada = Tokens::fondoDeshabilitado;
inline constexpr QRgb tituloTarjeta = Tokens::textoCasiNegro;
inline constexpr QRgb textoTarjeta = Tokens::textoTarjetaCalido;
inline constexpr QRgb grupoTarjeta = Tokens::fondoGrupoTarjeta;
inline constexpr QRgb bordeTarjeta = Tokens::bordeChip;
inline constexpr QRgb textoVacio = Tokens::textoSecundarioOpaco;
inline constexpr QRgb pestanaInactiva = Tokens::textoInactivo;
inline constexpr QRgb iconoSinDato = Tokens::iconoDeshabilitado;
inline constexpr QRgb textoSinDato = Tokens::textoVacio;
// Shares its base token with tituloTarjeta, so editing that token moves both.
inline constexpr QRgb textoValor = Tokens::textoCasiNegro;
inline constexpr QRgb nombreValor = Tokens::textoNombreValor;
inline constexpr QRgb pistaDialogo = Tokens::textoTenue;
// The Tokens:: qualifier is required: unqualified, the name would refer to the constant being
// declared.
inline constexpr QRgb celdaSeleccionada = Tokens::celdaSeleccionada;
inline constexpr QRgb celdaEncima = Tokens::fondoEncima;
inline constexpr QRgb celda = Tokens::fondoCelda;
inline constexpr QRgb bordeCelda = Tokens::pista;
inline constexpr QRgb iconoCelda = Tokens::iconoAccion;
inline constexpr QRgb etiquetaCelda = Tokens::textoMedio;
} // namespace TokensGestorEnlaces
