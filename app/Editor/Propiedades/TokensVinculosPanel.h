#pragma once

#include "Kit/Tokens.h"

// Los vínculos de un SVG, el carrusel y la tarjeta en el panel: las reglas que se ponen a un vínculo nuevo o
// añadido, las filas de imágenes, los estilos en miniatura y la paleta del acento de una tarjeta.
namespace TokensVinculosPanel {
inline constexpr QRgb acento = Tokens::rojoMarca;
inline constexpr QRgb texto = Tokens::textoPanel;
inline constexpr QRgb gris = Tokens::textoInactivo;
inline constexpr QRgb fondoTarjeta = Tokens::fondoLateral;
inline constexpr QRgb bordeTarjeta = Tokens::bordeTarjetaOpaco;
inline constexpr double alfaReglaCumplida = 0.06;
inline constexpr double alfaBordeReglaCumplida = 0.60;
// Las dos reglas de un vínculo nuevo de color: 0 en gris y 1 en verde; la de cambiar a color sin reglas.
inline constexpr QRgb reglaApagado = Tokens::textoLeyenda;
inline constexpr QRgb reglaEncendido = Tokens::verdeActivo;
inline constexpr QRgb reglaPrimera = Tokens::rojoMarca;
// Los colores de las reglas añadidas, por el número de reglas que ya hay (módulo 6).
inline constexpr QRgb paletaReglas[] = {Tokens::rojoMarca,   Tokens::azulGrisSerie, Tokens::azulSerie,
                                        Tokens::verdeActivo, Tokens::amarilloSerie, Tokens::moradoSerie};
// Una pieza nueva de un modelo 3D: su regla (igual a 1) en rojo y su escala de 0 a 60 del azul al rojo.
inline constexpr QRgb reglaPieza3D = Tokens::rojoMarca;
inline constexpr QRgb escalaPieza3D[] = {Tokens::escalaFrio, Tokens::escalaTemplado, Tokens::escalaCalido,
                                         Tokens::rojoVivo};
} // namespace TokensVinculosPanel
