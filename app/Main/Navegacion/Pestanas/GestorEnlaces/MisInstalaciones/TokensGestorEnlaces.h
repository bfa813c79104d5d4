#pragma once

#include "Kit/Tokens.h"

// Gestor de enlaces ("Mis Instalaciones"): mensajes, tarjetas y píldoras de valores de portada.
namespace TokensGestorEnlaces {
inline constexpr QRgb fijado = Tokens::verdeExito;
inline constexpr QRgb grisOscuro = Tokens::tintaOscura; // gris 800
inline constexpr QRgb rojoError = Tokens::rojo700;      // rojo 700
inline constexpr QRgb alarma = Tokens::rojoAviso;
inline constexpr QRgb fondo = Tokens::fondoGestor;
inline constexpr QRgb tarjeta = Tokens::blanco;
inline constexpr QRgb tarjetaDeshabilitada = Tokens::grisFrioE9E9EC;
inline constexpr QRgb tituloTarjeta = Tokens::textoCasiNegro;
inline constexpr QRgb textoTarjeta = Tokens::grisCalido6B6B66;
inline constexpr QRgb grupoTarjeta = Tokens::grisCalidoFBEFEE;
inline constexpr QRgb bordeTarjeta = Tokens::grisFrioE4E4E8;
inline constexpr QRgb textoVacio = Tokens::textoSecundarioOpaco;
inline constexpr QRgb pestanaInactiva = Tokens::textoInactivo;
inline constexpr QRgb iconoSinDato = Tokens::iconoDeshabilitado;
inline constexpr QRgb textoSinDato = Tokens::textoVacio;
inline constexpr QRgb textoValor = Tokens::textoCasiNegro;
inline constexpr QRgb nombreValor = Tokens::grisCalido8A8A84;
inline constexpr QRgb pistaDialogo = Tokens::textoTenue;
inline constexpr QRgb celdaSeleccionada = Tokens::rojoMarcaAl8; // rojo de marca al 8 %
inline constexpr QRgb celdaEncima = Tokens::fondoEncima;
inline constexpr QRgb celda = Tokens::grisF9;
inline constexpr QRgb bordeCelda = Tokens::pista;
inline constexpr QRgb iconoCelda = Tokens::iconoAccion;
inline constexpr QRgb etiquetaCelda = Tokens::textoMedio;
} // namespace TokensGestorEnlaces
