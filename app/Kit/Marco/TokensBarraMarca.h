#pragma once

#include "Kit/Tokens.h"

// Barra de título de marca.
namespace TokensBarraMarca {
inline constexpr QRgb sombra = Tokens::sombraBarraMarca;
inline constexpr QRgb halo = Tokens::halo; // disco tras un botón
inline constexpr QRgb haloPulsado = Tokens::haloPulsado;

// Títulos de la barra de marca, en píxeles.
inline constexpr int tamanoFlecha = 20;
inline constexpr int tituloCompacto = 22;
inline constexpr int tituloCompactoConFlecha = 18;
inline constexpr int titulo = 20;
inline constexpr int subtituloCompacto = 11;
inline constexpr int subtitulo = 12;
inline constexpr qreal opacidadSubtitulo = 0.72;

inline constexpr int alto = 56;
inline constexpr int altoFranja = 2;
inline constexpr int elevacionPorDefecto = 3;
inline constexpr int elevacionDesplazado = 6;
} // namespace TokensBarraMarca
