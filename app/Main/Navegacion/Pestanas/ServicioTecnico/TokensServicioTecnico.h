#pragma once

#include "Kit/Tokens.h"

// Pestaña de servicio técnico: la rueda de formularios, la lista con su búsqueda, la cabecera del formulario,
// el chip colaborativo (azul de los formularios de dos partes) y la insignia de pendientes (ámbar).
namespace TokensServicioTecnico {
inline constexpr QRgb acento = Tokens::rojoMarca;
inline constexpr QRgb acentoSuave = Tokens::rojoMarcaSuave;
inline constexpr QRgb fondoPagina = Tokens::fondoPagina;
inline constexpr QRgb fondoTarjeta = Tokens::blanco;
inline constexpr QRgb bordeTarjeta = Tokens::bordeClaro;
inline constexpr QRgb sombraTarjeta = Tokens::sombraCorta;
inline constexpr QRgb titulo = Tokens::textoCasiNegro;
inline constexpr QRgb resumen = Tokens::textoGrisCalido;
inline constexpr QRgb textoRueda = Tokens::textoTenue;
inline constexpr QRgb bandaRueda = Tokens::rojoMarcaSuave;
inline constexpr QRgb pista = Tokens::textoLeyenda;
inline constexpr QRgb iconoVacio = Tokens::iconoVacio;
inline constexpr QRgb textoVacio = Tokens::textoSecundarioOpaco;
inline constexpr QRgb fondoEncima = Tokens::fondoEncimaClaro;
inline constexpr QRgb fondoBusqueda = Tokens::fondoCampo;
inline constexpr QRgb bordeBusqueda = Tokens::bordeControl;
inline constexpr QRgb contador = Tokens::rojoMarca;
inline constexpr QRgb contadorFondo = Tokens::rojoMarcaSuave;
inline constexpr QRgb colaborativo = Tokens::azulInformacion;
inline constexpr QRgb insignia = Tokens::ambar;
inline constexpr QRgb textoInsignia = Tokens::blanco;
inline constexpr QRgb iconoBlanco = Tokens::blanco;
inline constexpr QRgb esqueletoClaro = Tokens::fondoApagado;
inline constexpr QRgb esqueletoOscuro = Tokens::bordeControl;
inline constexpr QRgb fondoCapa = Tokens::fondoPagina;
inline constexpr QRgb sombraCapa = Tokens::sombraMedia;
inline constexpr QRgb error = Tokens::rojoError;
// El formulario que se rellena: campos, firma, receptor y archivos.
inline constexpr QRgb negro = Tokens::negro;
inline constexpr QRgb blanco = Tokens::blanco;
inline constexpr QRgb fondoCampo = Tokens::superficieSuave;
inline constexpr QRgb textoCampo = Tokens::textoSecundarioOpaco;
inline constexpr QRgb bordeErrorCampo = Tokens::rojoAviso;
inline constexpr QRgb trazoFirma = Tokens::textoFuerte;
inline constexpr QRgb pistaFirma = Tokens::textoLeyenda;
inline constexpr QRgb firmaGuardada = Tokens::verdeAviso;
inline constexpr QRgb interruptorApagado = Tokens::textoLeyenda; // al 40 %
inline constexpr QRgb fondoFila = Tokens::fondoApagado;
inline constexpr QRgb fondoReceptor = Tokens::fondoCambio;
inline constexpr QRgb receptorOscuro = Tokens::azulGrupo;
inline constexpr QRgb avisoArchivo = Tokens::naranjaAviso;
inline constexpr QRgb contornoBloque = Tokens::grisCarbon;
inline constexpr QRgb marca = Tokens::rojoMarca;  // el aviso del borrador
inline constexpr QRgb exito = Tokens::verdeAviso; // formulario enviado
inline constexpr QRgb fallo = Tokens::rojoError;  // envío que no salió
} // namespace TokensServicioTecnico
