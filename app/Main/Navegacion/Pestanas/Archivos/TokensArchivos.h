/*
 * Names the colours of the files tab by the role they play, from the path strip and root folder
 * cards to the menu, the form and the messages. Each name is a compile-time alias of a constant in
 * Kit/Tokens.h, so there is no state and no order of use. Choose the alias by role even where two
 * share a value, because that lets one of them change later without touching the other.
 */
#pragma once

#include "Kit/Tokens.h"

// Pestaña de archivos: la tira de la ruta, las tarjetas de las carpetas raíz, su menú, el formulario de una
// carpeta raíz y los colores de sus mensajes (error rojo 700, éxito verde 700).
namespace TokensArchivos {
inline constexpr QRgb fondoTira = Tokens::blanco;
inline constexpr QRgb lineaTira = Tokens::lineaSeparadora;
inline constexpr QRgb textoRuta = Tokens::textoGrisCalido;
inline constexpr QRgb fondoBoton = Tokens::fondoCampo;
inline constexpr QRgb fondoBotonEncima = Tokens::filaResaltada;
inline constexpr QRgb iconoBoton = Tokens::iconoSecundario;

// The card colours use the same tokens as their namesakes in TokensCarpeta, but through separate
// aliases: changing one here leaves the subfolder cards as they were.
inline constexpr QRgb fondoTarjeta = Tokens::blanco;
inline constexpr QRgb fondoTarjetaEncima = Tokens::fondoEncimaClaro;
inline constexpr QRgb bordeTarjeta = Tokens::bordeClaro;
inline constexpr QRgb sombraTarjeta = Tokens::sombraTenue;
inline constexpr QRgb sombraTarjetaEncima = Tokens::sombraMedia;
inline constexpr QRgb acento = Tokens::rojoMarca;
inline constexpr QRgb titulo = Tokens::textoCasiNegro;
inline constexpr QRgb subtitulo = Tokens::textoGrisCalido;
inline constexpr QRgb chevron = Tokens::textoLeyenda;
inline constexpr QRgb iconoTesela = Tokens::blanco;
inline constexpr QRgb fondoPortada = Tokens::fondoFila;
// Teselas sin portada, por posición en la lista (módulo 5).
inline constexpr QRgb teselaNaranja = Tokens::muestraNaranja;
// With modulo 5, positions 2 and 7 both leave remainder 2 and share a tile colour. These are five
// loose constants and not an array, so adding a sixth also means changing the code that chooses by
// position.
inline constexpr QRgb teselaAzul = Tokens::azulSerie;
inline constexpr QRgb teselaVioleta = Tokens::moradoSerie;
inline constexpr QRgb teselaVerde = Tokens::verdeActivo;
inline constexpr QRgb teselaRoja = Tokens::rojoVivo;

inline constexpr QRgb iconoVacio = Tokens::textoLeyenda;
inline constexpr QRgb textoVacio = Tokens::textoGrisCalido;

inline constexpr QRgb fondoMenu = Tokens::blanco;
inline constexpr QRgb sombraMenu = Tokens::sombraMenuContextual;
inline constexpr QRgb textoMenu = Tokens::textoCasiNegro;
inline constexpr QRgb iconoMenu = Tokens::iconoSecundario;
// Same token as fondoBoton and campo, so a new value for fondoCampo reaches the menu tiles, the
// strip buttons and the form fields at once.
inline constexpr QRgb teselaMenu = Tokens::fondoCampo;
inline constexpr QRgb teselaMenuEncima = Tokens::lineaSeparadora;
inline constexpr QRgb filaMenuEncima = Tokens::fondoFila;
inline constexpr QRgb peligro = Tokens::rojoError;
inline constexpr QRgb lineaMenu = Tokens::lineaSeparadora;

inline constexpr QRgb fondoFormulario = Tokens::blanco;
inline constexpr QRgb cabeceraFormulario = Tokens::rojoMarca;
inline constexpr QRgb textoCabecera = Tokens::blanco;
inline constexpr QRgb fondoCerrar = Tokens::halo;
inline constexpr QRgb etiqueta = Tokens::textoGrisCalido;
inline constexpr QRgb campo = Tokens::fondoCampo;
inline constexpr QRgb bordeCampo = Tokens::bordeClaro;
inline constexpr QRgb marcoImagen = Tokens::fondoFila;
inline constexpr QRgb fichaCambiar = Tokens::fondoCapaOscura;
inline constexpr QRgb apagado = Tokens::grisDeshabilitado;
inline constexpr QRgb pista = Tokens::pistaDeslizador;

inline constexpr QRgb error = Tokens::rojoError;
inline constexpr QRgb exito = Tokens::verdeAviso;
} // namespace TokensArchivos
