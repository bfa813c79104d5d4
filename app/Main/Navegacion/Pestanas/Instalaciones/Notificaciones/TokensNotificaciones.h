#pragma once

#include "Kit/Tokens.h"

// Avisos de cambio de cobertura y diálogo del resumen de planificación por correo.
namespace TokensNotificaciones {
inline constexpr QRgb marca = Tokens::rojoMarca;
inline constexpr QRgb fondo = Tokens::fondoPagina;
inline constexpr QRgb blanco = Tokens::blanco;
inline constexpr QRgb barrera = Tokens::negro; // al 54 %
inline constexpr QRgb sombraDialogo = Tokens::sombraElevada;

// Colores de la cobertura (claves "Verde", "Amarillo", "Azul", "Rojo") y de cualquier otra clave.
inline constexpr QRgb verde = Tokens::verdeExito;
inline constexpr QRgb verdePalido = Tokens::fondoExito;
inline constexpr QRgb amarillo = Tokens::amarilloAviso;
inline constexpr QRgb amarilloPalido = Tokens::ambarSuave;
inline constexpr QRgb azul = Tokens::azulEstado;
inline constexpr QRgb azulPalido = Tokens::fondoCambio;
inline constexpr QRgb rojo = Tokens::rojoAviso;
inline constexpr QRgb rojoPalido = Tokens::fondoError;
inline constexpr QRgb otro = Tokens::textoVacio;
inline constexpr QRgb otroPalido = Tokens::fondoPagina;

// Filas de un cambio: la cobertura activa ahora y la que acabó.
inline constexpr QRgb coberturaActiva = Tokens::verdeExito;
inline constexpr QRgb coberturaAcabada = Tokens::rojoAviso;

inline constexpr QRgb textoFuerte = Tokens::textoFuerte;
inline constexpr QRgb textoGris = Tokens::textoTenue;
inline constexpr QRgb etiquetaFila = Tokens::textoMedio;
inline constexpr QRgb cajaEstados = Tokens::superficieSuave;
inline constexpr QRgb cajaDestinatario = Tokens::rellenoSuave;
inline constexpr QRgb campanaFondo = Tokens::rojoMarcaSuave;
inline constexpr QRgb correoFondo = Tokens::rojoMarcaSuave;
inline constexpr QRgb borde = Tokens::bordeClaro;
inline constexpr QRgb divisor = Tokens::bordeTarjeta;
inline constexpr QRgb iconoVacio = Tokens::iconoVacio;
inline constexpr QRgb quitar = Tokens::iconoTenue;

// Mensajes cortos: errores en rojo, éxito en verde y lo parcial en naranja.
inline constexpr QRgb mensajeError = Tokens::rojoError;
inline constexpr QRgb mensajeExito = Tokens::verdeExito;
inline constexpr QRgb mensajeParcial = Tokens::naranjaAviso;
} // namespace TokensNotificaciones
