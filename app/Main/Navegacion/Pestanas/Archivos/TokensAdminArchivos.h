#pragma once

#include "Kit/Tokens.h"

// Herramientas del administrador del almacén: el buscador sobre todos los archivos, su escaneo de
// integridad y la papelera.
namespace TokensAdminArchivos {
// Los tipos de archivo del desplegable y de las filas: los mismos colores que el navegador de carpetas.
inline constexpr QRgb tipoPdf = Tokens::archivoPdf;
inline constexpr QRgb teselaPdf = Tokens::teselaArchivoPdf;
inline constexpr QRgb tipoImagen = Tokens::archivoImagen;
inline constexpr QRgb teselaImagen = Tokens::teselaArchivoImagen;
inline constexpr QRgb tipoVideo = Tokens::muestraIconoRojo;
inline constexpr QRgb teselaVideo = Tokens::teselaArchivoVideo;
inline constexpr QRgb tipoHtml = Tokens::archivoHtml;
inline constexpr QRgb teselaHtml = Tokens::teselaArchivoHtml;
inline constexpr QRgb tipoTexto = Tokens::archivoTexto;
inline constexpr QRgb teselaTexto = Tokens::muestraTeselaAzul;
inline constexpr QRgb tipoHoja = Tokens::verdePermisoGrupo;
inline constexpr QRgb teselaHoja = Tokens::teselaArchivoHoja;
inline constexpr QRgb tipoComprimido = Tokens::archivoComprimido;
inline constexpr QRgb teselaComprimido = Tokens::teselaArchivoComprimido;
inline constexpr QRgb tipoOtro = Tokens::textoGrisCalido;
inline constexpr QRgb teselaOtro = Tokens::teselaArchivoOtro;

// La barrera de los dos diálogos: negro al 54 %.
inline constexpr QRgb barrera = Tokens::marcoCelda;
inline constexpr QRgb fondoPanel = Tokens::blanco;
inline constexpr QRgb cabecera = Tokens::rojoMarca;
inline constexpr QRgb textoCabecera = Tokens::blanco;
inline constexpr QRgb fondoCerrar = Tokens::halo;
inline constexpr QRgb linea = Tokens::lineaSeparadora;
inline constexpr QRgb nombre = Tokens::textoCasiNegro;
inline constexpr QRgb ruta = Tokens::textoGrisCalido;
inline constexpr QRgb iconoSuave = Tokens::textoLeyenda;
inline constexpr QRgb filaEncima = Tokens::fondoFila;
inline constexpr QRgb veloOcupado = Tokens::sombraMedia;

// Escaneo: problemas en rojo, duplicados en ámbar, lo correcto en verde.
inline constexpr QRgb problema = Tokens::rojoAviso;
inline constexpr QRgb fondoProblema = Tokens::fondoError;
inline constexpr QRgb duplicado = Tokens::archivoComprimido;
inline constexpr QRgb fondoDuplicado = Tokens::teselaArchivoComprimido;
inline constexpr QRgb correcto = Tokens::verdePermisoGrupo;
inline constexpr QRgb pildoraApagada = Tokens::teselaArchivoOtro;
inline constexpr QRgb textoApagado = Tokens::textoGrisCalido;
inline constexpr QRgb aroApagado = Tokens::textoLeyenda;

inline constexpr QRgb botonEscanear = Tokens::rojoMarca;
inline constexpr QRgb botonEscanearEncima = Tokens::rojoOscuro;
inline constexpr QRgb botonApagado = Tokens::grisDeshabilitado;
inline constexpr QRgb botonPapelera = Tokens::fondoFila;
inline constexpr QRgb insignia = Tokens::rojoError;

// Papelera: la cuenta atrás urgente en rojo, la otra en gris; restaurar en verde, eliminar en rojo.
inline constexpr QRgb urgente = Tokens::rojoError;
inline constexpr QRgb fondoUrgente = Tokens::fondoError;
inline constexpr QRgb normal = Tokens::textoGrisCalido;
inline constexpr QRgb fondoNormal = Tokens::teselaArchivoOtro;
inline constexpr QRgb restaurar = Tokens::verdeAviso;
inline constexpr QRgb eliminar = Tokens::rojoError;

// Mensajes: error rojo 700, éxito verde 700, aviso gris.
inline constexpr QRgb error = Tokens::rojoError;
inline constexpr QRgb exito = Tokens::verdeAviso;
inline constexpr QRgb aviso = Tokens::iconoSecundario;
} // namespace TokensAdminArchivos
