#pragma once

#include "Kit/Tokens.h"

// Panel de pantallas del editor (tarjetas con miniatura, velo de soltar, destello de llegada) y sus
// selectores de pantallas, de diagrama y de equipo.
namespace TokensPantallasEditor {
inline constexpr QRgb acento = Tokens::rojoMarca;
inline constexpr QRgb tarjeta = Tokens::blanco;
inline constexpr QRgb tarjetaEncima = Tokens::fondoEncimaClaro;
inline constexpr QRgb borde = Tokens::bordeTarjetaOpaco;
inline constexpr QRgb bordeEncima = Tokens::grisApagado; // tarjeta sin marcar bajo el puntero
inline constexpr QRgb texto = Tokens::textoPanel;
inline constexpr QRgb secundario = Tokens::textoSecundarioOpaco; // iconos, subtítulos, mensajes de vacío
inline constexpr QRgb mensaje = Tokens::textoMedio;              // cuerpo de una confirmación
inline constexpr QRgb fondoMiniatura = Tokens::fondoMiniatura;   // tras una pantalla que no es 16:9
inline constexpr QRgb sobreAcento = Tokens::blanco;              // texto e iconos sobre el acento
inline constexpr QRgb sombraLevantada = Tokens::sombraElevada;   // tarjeta que se arrastra
inline constexpr QRgb conectado = Tokens::verdeActivo;
inline constexpr QRgb sinConexion = Tokens::grisApagado;
inline constexpr double alfaDestino = 0.10; // fondo de la tarjeta destino
inline constexpr double alfaActual = 0.07;  // ... de la pantalla actual
inline constexpr double alfaMarcada = 0.05; // tarjeta marcada, fila bajo el puntero
inline constexpr double alfaVeloArriba = 0.62;
inline constexpr double alfaVeloAbajo = 0.86;
inline constexpr double alfaSombraDisco = 0.40;
} // namespace TokensPantallasEditor
