#pragma once

#include "Kit/Tokens.h"

// Panel de propiedades del editor: títulos de bloque plegables y el kit de campos de sus filas.
namespace TokensPropiedades {
inline constexpr QRgb acento = Tokens::rojoMarca;
inline constexpr QRgb titulo = Tokens::textoInactivo;    // título de bloque en reposo, textos secundarios
inline constexpr QRgb tituloEncima = Tokens::textoPanel; // ... bajo el puntero; etiquetas de fila
inline constexpr QRgb fondoTituloEncima = Tokens::fondoTituloEncima;
inline constexpr QRgb etiqueta = Tokens::textoPanel;
inline constexpr QRgb secundario = Tokens::textoInactivo;
inline constexpr QRgb icono = Tokens::iconoAccion; // acción e icono de alternar en reposo
inline constexpr QRgb iconoMini = Tokens::textoSecundarioOpaco;
inline constexpr QRgb rellenoCampo = Tokens::fondoCampo;
inline constexpr QRgb fondoAyuda = Tokens::fondoCampo;
inline constexpr QRgb pista = Tokens::fondoPista; // pista del segmentado, valor editable bajo el puntero
inline constexpr QRgb pistaDeslizador = Tokens::lineaSeparadora; // parte sin llenar
inline constexpr QRgb subrayado = Tokens::subrayado;             // el punteado del valor editable en reposo
inline constexpr QRgb bordeContorno = Tokens::bordeControl;
inline constexpr QRgb pulgar = Tokens::blanco;
inline constexpr QRgb sombraPulgar = Tokens::sombraMedia;
inline constexpr QRgb pistaApagada = Tokens::bordeControl; // interruptor apagado
inline constexpr QRgb pulgarApagado = Tokens::textoLeyenda;
inline constexpr double alfaElegido = 0.10;    // fondo de un alternar elegido
inline constexpr double alfaHueco = 0.05;      // caja de un elemento en un hueco
inline constexpr double alfaBordeHueco = 0.25; // ... su borde
inline constexpr double alfaHalo = 0.12;       // halo del pulgar del deslizador
// Los azulejos del selector de figura: el no elegido, en gris sobre un fondo claro; el elegido, en el acento.
inline constexpr QRgb iconoFigura = Tokens::textoInactivo;
inline constexpr QRgb bordeFigura = Tokens::bordeTarjetaOpaco;
inline constexpr QRgb fondoFigura = Tokens::fondoFila;
inline constexpr double alfaFiguraElegida = 0.08;
// Botón de contorno ("Pasar a flecha de línea").
inline constexpr QRgb bordeBotonContorno = Tokens::bordeControl;
// Los nombres de las fuentes en el desplegable, cada uno en su letra.
inline constexpr QRgb textoFuente = Tokens::tintaOscura;
// Las tarjetas de la vista de un valor.
inline constexpr QRgb pictogramaVista = Tokens::textoSubtitulo;
inline constexpr QRgb etiquetaVista = Tokens::textoEtiqueta;
inline constexpr QRgb fondoVistaEncima = Tokens::fondoEncimaClaro;
inline constexpr QRgb bordeVista = Tokens::bordeTarjetaOpaco;
inline constexpr double alfaVistaElegida = 0.06;
inline constexpr double alfaTituloPictograma = 0.35;
inline constexpr double alfaValorPictograma = 0.90;
} // namespace TokensPropiedades
