#pragma once

#include "Kit/Tokens.h"

// Panel de propiedades del editor: títulos de bloque plegables y el kit de campos de sus filas.
namespace TokensPropiedades {
inline constexpr QRgb acento = Tokens::rojoMarca;
inline constexpr QRgb titulo = Tokens::textoInactivo; // título de bloque en reposo, textos secundarios
inline constexpr QRgb tituloEncima = Tokens::gris30;  // ... bajo el puntero; etiquetas de fila
inline constexpr QRgb fondoTituloEncima = Tokens::grisFrioF2F3F5;
inline constexpr QRgb etiqueta = Tokens::gris30;
inline constexpr QRgb secundario = Tokens::textoInactivo;
inline constexpr QRgb icono = Tokens::iconoAccion; // acción e icono de alternar en reposo
inline constexpr QRgb iconoMini = Tokens::textoSecundarioOpaco;
inline constexpr QRgb rellenoCampo = Tokens::grisFrioF5F5F7;
inline constexpr QRgb fondoAyuda = Tokens::grisFrioF5F5F7;
inline constexpr QRgb pista = Tokens::grisFrioF0F0F2; // pista del segmentado, valor editable bajo el puntero
inline constexpr QRgb pistaDeslizador = Tokens::grisE3; // parte sin llenar
inline constexpr QRgb subrayado = Tokens::grisD0;       // el punteado del valor editable en reposo
inline constexpr QRgb bordeContorno = Tokens::grisE0;
inline constexpr QRgb pulgar = Tokens::blanco;
inline constexpr QRgb sombraPulgar = Tokens::sombraMedia;
inline constexpr QRgb pistaApagada = Tokens::grisE0; // interruptor apagado
inline constexpr QRgb pulgarApagado = Tokens::textoLeyenda;
inline constexpr double alfaElegido = 0.10;    // fondo de un alternar elegido
inline constexpr double alfaHueco = 0.05;      // caja de un elemento en un hueco
inline constexpr double alfaBordeHueco = 0.25; // ... su borde
inline constexpr double alfaHalo = 0.12;       // halo del pulgar del deslizador
// Los azulejos del selector de figura: el no elegido, en gris sobre un fondo claro; el elegido, en el acento.
inline constexpr QRgb iconoFigura = Tokens::textoInactivo;
inline constexpr QRgb bordeFigura = Tokens::grisE6;
inline constexpr QRgb fondoFigura = Tokens::grisF7;
inline constexpr double alfaFiguraElegida = 0.08;
// Botón de contorno ("Pasar a flecha de línea").
inline constexpr QRgb bordeBotonContorno = Tokens::grisE0;
// Los nombres de las fuentes en el desplegable, cada uno en su letra.
inline constexpr QRgb textoFuente = Tokens::tintaOscura;
// Las tarjetas de la vista de un valor.
inline constexpr QRgb pictogramaVista = Tokens::gris9A;
inline constexpr QRgb etiquetaVista = Tokens::gris60;
inline constexpr QRgb fondoVistaEncima = Tokens::grisF3;
inline constexpr QRgb bordeVista = Tokens::grisE6;
inline constexpr double alfaVistaElegida = 0.06;
inline constexpr double alfaTituloPictograma = 0.35;
inline constexpr double alfaValorPictograma = 0.90;
} // namespace TokensPropiedades
