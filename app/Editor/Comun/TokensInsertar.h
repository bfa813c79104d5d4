#pragma once

#include "Kit/Tokens.h"

// Botón y menú de insertar del editor: el panel, sus tarjetas, la barra de secciones y el pie.
namespace TokensInsertar {
inline constexpr QRgb acento = Tokens::rojoMarca;
inline constexpr QRgb panel = Tokens::blanco;
inline constexpr QRgb sombraPanel = Tokens::textoSecundario;
inline constexpr QRgb velo = Tokens::sombraElevada; // sobre la ventana desenfocada
inline constexpr QRgb texto = Tokens::textoPanel;
inline constexpr QRgb textoFuerte = Tokens::textoDestacado; // título de la barra y sección actual
inline constexpr QRgb textoItem = Tokens::textoElemento;
inline constexpr QRgb iconoItem = Tokens::iconoElemento;
inline constexpr QRgb secundario = Tokens::textoInactivo; // descripción del pie, botón de cerrar
inline constexpr QRgb tenue = Tokens::textoLeyenda; // lupa, «atajo», «insertar», «cambiar de sección»
inline constexpr QRgb pista = Tokens::textoVacio;   // pista del campo, cuentas, títulos de sección
inline constexpr QRgb sinResultados = Tokens::grisDeshabilitado;
inline constexpr QRgb campo = Tokens::fondoCampo;
inline constexpr QRgb lateral = Tokens::fondoLateral;
inline constexpr QRgb lineaLateral = Tokens::lineaLateral;
inline constexpr QRgb sombraItem = Tokens::sombraTenue;
inline constexpr QRgb pie = Tokens::fondoPie;
inline constexpr QRgb lineaPie = Tokens::lineaSuave;
inline constexpr QRgb tarjeta = Tokens::blanco;
inline constexpr QRgb bordeTarjeta = Tokens::bordeTarjetaCatalogo;
inline constexpr QRgb sombraTarjeta = Tokens::veloEncima;
inline constexpr QRgb fondoVista = Tokens::fondoVistaCatalogo; // caja de la ilustración en reposo
inline constexpr QRgb tecla = Tokens::blanco;
inline constexpr QRgb bordeTecla = Tokens::grisBordeMedio;
inline constexpr QRgb textoTecla = Tokens::textoSecundarioOpaco;
inline constexpr QRgb bordeFicha = Tokens::grisBordeMedio;
inline constexpr double alfaEncima = 0.14;     // botón bajo el puntero
inline constexpr double alfaReposo = 0.08;     // botón cerrado
inline constexpr double alfaTarjetaLuz = 0.04; // relleno de la tarjeta resaltada
inline constexpr double alfaBordeLuz = 0.55;   // su borde
inline constexpr double alfaSombraLuz = 0.14;  // su sombra
inline constexpr double alfaVistaLuz = 0.07;   // su caja de ilustración
inline constexpr double alfaFichaElegida = 0.12;
inline constexpr QRgb subtituloLateral = Tokens::textoSubtitulo; // la línea bajo el título de la barra
} // namespace TokensInsertar
