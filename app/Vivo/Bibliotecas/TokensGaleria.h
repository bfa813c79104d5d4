#pragma once

#include "Kit/Tokens.h"

// La galería de modelos 3D: el fondo de las miniaturas y de la vista grande, los bordes de una tarjeta, el
// icono de una sin miniatura y el degradado claro sobre el que se hace una miniatura.
namespace TokensGaleria {
inline constexpr QRgb fondoMiniatura = Tokens::fondoGestor;
inline constexpr QRgb bordeReposo = Tokens::bordeMiniaturaReposo;
inline constexpr QRgb bordeEncima = Tokens::bordeMiniaturaEncima;
inline constexpr QRgb iconoVacio = Tokens::iconoSinImagen;
inline constexpr QRgb iconoCargando = Tokens::iconoCargando;
inline constexpr QRgb fondoTarjetaAbajo = Tokens::degradadoTarjetaAbajo;
inline constexpr QRgb fondoCapturaBorde = Tokens::bordeCaptura;
} // namespace TokensGaleria
