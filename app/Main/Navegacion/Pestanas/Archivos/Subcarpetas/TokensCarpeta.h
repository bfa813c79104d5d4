/*
 * Gives the parts of the folder view their own colour names, each an alias of a shared constant
 * from Kit/Tokens.h, with no literal colour written here. The values are fixed at compile time, so
 * the header holds no state and can be included from several sources. Editing a shared token
 * recolours every alias that points to it, in this namespace and in others; pointing one alias at
 * another token changes that role alone.
 */
#pragma once

#include "Kit/Tokens.h"

// El navegador de una carpeta: su fondo, la tira de la ruta con sus fichas, los botones, las tarjetas de
// subcarpetas, las filas de archivos con el aspecto de cada tipo, la capa de progreso, el panel sin visor y
// el velo del área donde se sueltan archivos.
namespace TokensCarpeta {
inline constexpr QRgb fondo = Tokens::fondoFilaCalido;
inline constexpr QRgb fondoTira = Tokens::blanco;
inline constexpr QRgb lineaTira = Tokens::lineaSeparadora;
inline constexpr QRgb fichaRuta = Tokens::textoGrisCalido;
inline constexpr QRgb fichaActual = Tokens::textoCasiNegro;
// The token textoLeyenda also feeds chevron, botonOffline, vacio and iconoSinVisor below, so a new
// value for it moves all five together.
inline constexpr QRgb separadorRuta = Tokens::textoLeyenda;
inline constexpr QRgb acento = Tokens::rojoMarca;
inline constexpr QRgb textoAcento = Tokens::blanco;
inline constexpr QRgb bordeBoton = Tokens::bordeClaro;
inline constexpr QRgb textoBoton = Tokens::textoCasiNegro;

inline constexpr QRgb seccion = Tokens::textoGrisCalido;
inline constexpr QRgb insignia = Tokens::lineaSeparadora;
inline constexpr QRgb fondoTarjeta = Tokens::blanco;
inline constexpr QRgb fondoTarjetaEncima = Tokens::fondoEncimaClaro;
inline constexpr QRgb bordeTarjeta = Tokens::bordeClaro;
inline constexpr QRgb sombraTarjeta = Tokens::sombraTenue;
// QRgb keeps its alpha in the top byte, and QColor(QRgb) ignores it. A translucent shadow or veil
// has to go through QColor::fromRgba to stay translucent.
inline constexpr QRgb sombraTarjetaEncima = Tokens::sombraMedia;
inline constexpr QRgb nombre = Tokens::textoCasiNegro;
inline constexpr QRgb chevron = Tokens::textoLeyenda;
inline constexpr QRgb iconoSubcarpeta = Tokens::muestraIconoNaranja;
inline constexpr QRgb teselaSubcarpeta = Tokens::muestraTeselaCrema;
inline constexpr QRgb botonOffline = Tokens::textoLeyenda;
inline constexpr QRgb fondoBotonOffline = Tokens::fondoFila;

// El aspecto de cada tipo de archivo: icono y tesela.
inline constexpr QRgb pdf = Tokens::archivoPdf;
// TokensAdminArchivos repeats these icon and tile pairs by hand. Nothing ties the two lists
// together, so a type pointed at another token here needs the same edit there to keep matching.
inline constexpr QRgb teselaPdf = Tokens::teselaArchivoPdf;
inline constexpr QRgb imagen = Tokens::archivoImagen;
inline constexpr QRgb teselaImagen = Tokens::teselaArchivoImagen;
inline constexpr QRgb video = Tokens::muestraIconoRojo;
inline constexpr QRgb teselaVideo = Tokens::teselaArchivoVideo;
inline constexpr QRgb html = Tokens::archivoHtml;
inline constexpr QRgb teselaHtml = Tokens::teselaArchivoHtml;
inline constexpr QRgb texto = Tokens::archivoTexto;
inline constexpr QRgb teselaTexto = Tokens::muestraTeselaAzul;
// Borrowed from a token that is not specific to files: changing verdePermisoGrupo also changes
// this icon colour.
inline constexpr QRgb hoja = Tokens::verdePermisoGrupo;
inline constexpr QRgb teselaHoja = Tokens::teselaArchivoHoja;
inline constexpr QRgb comprimido = Tokens::archivoComprimido;
inline constexpr QRgb teselaComprimido = Tokens::teselaArchivoComprimido;
inline constexpr QRgb otro = Tokens::textoGrisCalido;
inline constexpr QRgb teselaOtro = Tokens::teselaArchivoOtro;

inline constexpr QRgb vacio = Tokens::textoLeyenda;
inline constexpr QRgb tituloVacio = Tokens::textoCasiNegro;
inline constexpr QRgb textoVacio = Tokens::textoGrisCalido;

inline constexpr QRgb veloProgreso = Tokens::sombraElevada;
inline constexpr QRgb tarjetaProgreso = Tokens::blanco;
inline constexpr QRgb pistaProgreso = Tokens::lineaSeparadora;
inline constexpr QRgb textoProgreso = Tokens::textoCasiNegro;

inline constexpr QRgb fondoSinVisor = Tokens::fondoImagenOscuro;
inline constexpr QRgb textoSinVisor = Tokens::blanco;
inline constexpr QRgb iconoSinVisor = Tokens::textoLeyenda;

inline constexpr QRgb veloSoltarArriba = Tokens::sombraElevada;
inline constexpr QRgb veloSoltarAbajo = Tokens::sombraLateral;
inline constexpr QRgb bordeSoltar = Tokens::bordeSoltarArchivos;
inline constexpr QRgb textoSoltar = Tokens::blanco;

inline constexpr QRgb error = Tokens::rojoError;
inline constexpr QRgb exito = Tokens::verdeAviso;
// The same short name has another colour in TokensAdminArchivos, where aviso is iconoSecundario,
// so keep the namespace visible when both headers are included.
inline constexpr QRgb aviso = Tokens::naranjaAviso;
} // namespace TokensCarpeta
