#pragma once

#include "Kit/Tokens.h"

// Recibidos y enviados de los formularios: el color de cada estado de un enviado, el de los recibidos, las
// píldoras de las pestañas y los mensajes.
namespace TokensRecividosEnviados {
inline constexpr QRgb estadoError = Tokens::rojoMarca;
inline constexpr QRgb estadoCompletado = Tokens::muestraIconoVerde;
inline constexpr QRgb estadoEspera = Tokens::naranjaAviso;
inline constexpr QRgb recibido = Tokens::rojoMarca;
inline constexpr QRgb pildoraRecibidos = Tokens::naranjaAviso;
inline constexpr QRgb pildoraEnviados = Tokens::rojoMarca;
inline constexpr QRgb mensajeExito = Tokens::muestraIconoVerde;
inline constexpr QRgb mensajeFallo = Tokens::rojoError;
inline constexpr QRgb mensajeBorrado = Tokens::rojoError;
inline constexpr QRgb mensajeEspera = Tokens::naranjaAviso;
inline constexpr QRgb receptor = Tokens::azulInformacion;
inline constexpr QRgb fondoReceptor = Tokens::fondoCambio;
inline constexpr QRgb fondoPagina = Tokens::fondoPagina;
inline constexpr QRgb tarjeta = Tokens::blanco;
inline constexpr QRgb bordeTarjeta = Tokens::bordeClaro;
inline constexpr QRgb titulo = Tokens::textoCasiNegro;
inline constexpr QRgb secundario = Tokens::textoGrisCalido;
inline constexpr QRgb blanco = Tokens::blanco;
inline constexpr QRgb grisMarca = Tokens::textoLeyenda;
} // namespace TokensRecividosEnviados
