#pragma once

#include "Kit/Tokens.h"

// Fichas de los avisos del usuario: sus colores por tipo y gravedad, la campana y el centro de avisos.
namespace TokensAvisos {
inline constexpr QRgb resuelto = Tokens::verdeExito;
inline constexpr QRgb destacado = Tokens::rojoMarca;
inline constexpr QRgb neutro = Tokens::grisNeutro;
inline constexpr QRgb textoLinea = Tokens::textoEncabezado;
inline constexpr QRgb textoLineaResto = Tokens::textoTenue;
inline constexpr QRgb blanco = Tokens::blanco;
inline constexpr QRgb sombra = Tokens::negro;
inline constexpr QRgb textoGris = Tokens::textoTenue;
inline constexpr QRgb textoFuerte = Tokens::textoFuerte;
inline constexpr QRgb bordeLeido = Tokens::bordeTarjeta;
inline constexpr QRgb error = Tokens::rojoError;
// Preferencias de avisos.
inline constexpr QRgb fondoPreferencias = Tokens::fondoPagina;
inline constexpr QRgb iconoApagado = Tokens::textoVacio;
inline constexpr QRgb pistaApagada = Tokens::grisDeshabilitado;
inline constexpr QRgb rellenoChip = Tokens::rellenoSuave;
inline constexpr QRgb bordeControl = Tokens::bordeClaro;
inline constexpr QRgb pistaSegmentos = Tokens::rellenoSuave;
// Avisos de las alarmas del producto (filas y pastilla del número).
inline constexpr QRgb rojoAlarmaVelmora = Tokens::rojoMarca;
inline constexpr QRgb tituloAvisoVelmora = Tokens::textoFuerte;
inline constexpr QRgb secundarioAvisoVelmora = Tokens::textoTenue;
// El panel del pie del menú y la ventana flotante de avisos.
inline constexpr QRgb fondoPieEncima = Tokens::veloEncima;
inline constexpr QRgb chevronPie = Tokens::textoTenue;
inline constexpr QRgb rayaPanel = Tokens::lineaSuave;
inline constexpr QRgb bordePanel = Tokens::bordeTarjeta;
inline constexpr QRgb fondoPanel = Tokens::fondoFilaFria;
inline constexpr QRgb bordeCristalVentana = Tokens::bordeCristal;
inline constexpr QRgb marcaEsquina = Tokens::negro;
} // namespace TokensAvisos
