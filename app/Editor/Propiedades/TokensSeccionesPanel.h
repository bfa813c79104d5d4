#pragma once

#include "Kit/Tokens.h"

// Las secciones de una tubería y de un contenedor: los extremos, la escala de colores, la regla de una hoja,
// los pasos del número de huecos, las filas de los huecos y de las hojas y el selector de la posición.
namespace TokensSeccionesPanel {
inline constexpr QRgb acento = Tokens::rojoMarca;
inline constexpr QRgb anclado = Tokens::verde2E9E5B;  // extremo de tubería enganchado
inline constexpr QRgb suelto = Tokens::textoInactivo; // ... suelto
inline constexpr QRgb gris = Tokens::textoInactivo;
inline constexpr QRgb texto = Tokens::gris30;
inline constexpr QRgb blanco = Tokens::blanco;
inline constexpr QRgb sombraMarcador = Tokens::negroAl35; // la sombra del marcador de la escala
inline constexpr QRgb fondoRegla = Tokens::grisFrioF7F7F9;
inline constexpr QRgb fondoPaso = Tokens::grisFrioF0F0F2;
inline constexpr QRgb iconoPasoApagado = Tokens::grisBD;
inline constexpr QRgb fondoPasoApagado = Tokens::grisF5;
inline constexpr QRgb numeroVacio = Tokens::pista; // el círculo del número de un hueco vacío
inline constexpr QRgb bordeHuecoVacio = Tokens::grisE0;
inline constexpr QRgb fondoHuecoLleno = Tokens::grisF7;
inline constexpr QRgb bordeHoja = Tokens::grisE6;
inline constexpr QRgb fondoPosicion = Tokens::grisFrioF5F5F7;
inline constexpr double alfaNumeroLleno = 0.12;
inline constexpr double alfaHojaVista = 0.06;
inline constexpr double alfaPosicionElegida = 0.08;
// Las tarjetas de las series, de los estados y de las entradas de una leyenda.
inline constexpr QRgb fondoTarjeta = Tokens::blanco;
inline constexpr QRgb bordeTarjeta = Tokens::grisE6;
inline constexpr QRgb peligro = Tokens::rojoMarca; // quitar una serie, un estado, una entrada o un equipo
// Las fichas de los niveles de alarma y las filas de los equipos.
inline constexpr QRgb fondoEquipo = Tokens::grisF7;
inline constexpr QRgb fondoNivelApagado = Tokens::grisFrioF5F5F7;
inline constexpr QRgb textoNivel = Tokens::gris30;
inline constexpr QRgb textoNivelApagado = Tokens::textoInactivo;
// Las tarjetas de los aspectos del tiempo, del vencimiento y de la conexión, y la línea gris de sus cajas.
inline constexpr QRgb fondoVistaAspecto = Tokens::grisF7;
inline constexpr QRgb etiquetaAspecto = Tokens::gris30;
inline constexpr QRgb descripcionAspecto = Tokens::grisFrio8A8F98;
inline constexpr QRgb bordeAspecto = Tokens::grisFrioE2E4E8;
inline constexpr QRgb detalleResumen = Tokens::grisFrio8A8F98;
inline constexpr double alfaFondoNivel = 0.12;
inline constexpr double alfaBordeNivel = 0.60;
inline constexpr double alfaPuntoApagado = 0.30;
// Los colores con que empiezan las series y los estados de una gráfica, en su orden, y los dos estados de
// siempre (los guarda el documento).
inline constexpr QRgb serie1 = Tokens::rojoMarca;
inline constexpr QRgb serie2 = Tokens::azulGris800;
inline constexpr QRgb serie3 = Tokens::azul600;
inline constexpr QRgb serie4 = Tokens::verde600;
inline constexpr QRgb serie5 = Tokens::amarillo800;
inline constexpr QRgb serie6 = Tokens::morado600;
inline constexpr QRgb estadoParado = Tokens::azul9AA4AE;
inline constexpr QRgb estadoEnMarcha = Tokens::verde600;
} // namespace TokensSeccionesPanel
