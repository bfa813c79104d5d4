#pragma once

#include "Kit/Tokens.h"

// Las secciones de una tubería y de un contenedor: los extremos, la escala de colores, la regla de una hoja,
// los pasos del número de huecos, las filas de los huecos y de las hojas y el selector de la posición.
namespace TokensSeccionesPanel {
inline constexpr QRgb acento = Tokens::rojoMarca;
inline constexpr QRgb anclado = Tokens::verdeAnclado; // extremo de tubería enganchado
inline constexpr QRgb suelto = Tokens::textoInactivo; // ... suelto
inline constexpr QRgb gris = Tokens::textoInactivo;
inline constexpr QRgb texto = Tokens::textoPanel;
inline constexpr QRgb blanco = Tokens::blanco;
inline constexpr QRgb sombraMarcador = Tokens::sombraMarcada; // la sombra del marcador de la escala
inline constexpr QRgb fondoRegla = Tokens::fondoLateral;
inline constexpr QRgb fondoPaso = Tokens::fondoPista;
inline constexpr QRgb iconoPasoApagado = Tokens::grisApagado;
inline constexpr QRgb fondoPasoApagado = Tokens::fondoApagado;
inline constexpr QRgb numeroVacio = Tokens::pista; // el círculo del número de un hueco vacío
inline constexpr QRgb bordeHuecoVacio = Tokens::bordeControl;
inline constexpr QRgb fondoHuecoLleno = Tokens::fondoFila;
inline constexpr QRgb bordeHoja = Tokens::bordeTarjetaOpaco;
inline constexpr QRgb fondoPosicion = Tokens::fondoCampo;
inline constexpr double alfaNumeroLleno = 0.12;
inline constexpr double alfaHojaVista = 0.06;
inline constexpr double alfaPosicionElegida = 0.08;
// Las tarjetas de las series, de los estados y de las entradas de una leyenda.
inline constexpr QRgb fondoTarjeta = Tokens::blanco;
inline constexpr QRgb bordeTarjeta = Tokens::bordeTarjetaOpaco;
inline constexpr QRgb peligro = Tokens::rojoMarca; // quitar una serie, un estado, una entrada o un equipo
// Las fichas de los niveles de alarma y las filas de los equipos.
inline constexpr QRgb fondoEquipo = Tokens::fondoFila;
inline constexpr QRgb fondoNivelApagado = Tokens::fondoCampo;
inline constexpr QRgb textoNivel = Tokens::textoPanel;
inline constexpr QRgb textoNivelApagado = Tokens::textoInactivo;
// Las tarjetas de los aspectos del tiempo, del vencimiento y de la conexión, y la línea gris de sus cajas.
inline constexpr QRgb fondoVistaAspecto = Tokens::fondoFila;
inline constexpr QRgb etiquetaAspecto = Tokens::textoPanel;
inline constexpr QRgb descripcionAspecto = Tokens::textoDetalle;
inline constexpr QRgb bordeAspecto = Tokens::bordeMiniatura;
inline constexpr QRgb detalleResumen = Tokens::textoDetalle;
inline constexpr double alfaFondoNivel = 0.12;
inline constexpr double alfaBordeNivel = 0.60;
inline constexpr double alfaPuntoApagado = 0.30;
// Los colores con que empiezan las series y los estados de una gráfica, en su orden, y los dos estados de
// siempre (los guarda el documento).
inline constexpr QRgb serie1 = Tokens::rojoMarca;
inline constexpr QRgb serie2 = Tokens::azulGrisSerie;
inline constexpr QRgb serie3 = Tokens::azulSerie;
inline constexpr QRgb serie4 = Tokens::verdeActivo;
inline constexpr QRgb serie5 = Tokens::amarilloSerie;
inline constexpr QRgb serie6 = Tokens::moradoSerie;
inline constexpr QRgb estadoParado = Tokens::estadoParado;
inline constexpr QRgb estadoEnMarcha = Tokens::verdeActivo;
} // namespace TokensSeccionesPanel
