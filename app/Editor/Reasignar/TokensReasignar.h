#pragma once

#include "Kit/Tokens.h"

// Reasignar equipos: el diálogo, la píldora de la barra y el aviso del panel.
namespace TokensReasignar {
inline constexpr QRgb verde = Tokens::verdeActivo;
inline constexpr QRgb naranja = Tokens::marcaPendiente;
inline constexpr QRgb ambar = Tokens::ambarProfundo;     // texto de la píldora
inline constexpr QRgb ambarOscuro = Tokens::ambarOscuro; // texto del aviso del panel
inline constexpr QRgb avisoBien = Tokens::verdeGuardado;
inline constexpr QRgb avisoPendientes = Tokens::avisoPendientes;
inline constexpr QRgb gris = Tokens::textoSecundarioOpaco;
inline constexpr QRgb texto = Tokens::textoPanel;
inline constexpr QRgb flecha = Tokens::grisApagado;
inline constexpr QRgb fondoFila = Tokens::fondoFilaFria;
inline constexpr QRgb bordeFila = Tokens::bordeTarjetaOpaco;
inline constexpr QRgb pistaBarra = Tokens::pista;
inline constexpr QRgb sinDestino = Tokens::azulSinDestino;
inline constexpr QRgb error = Tokens::rojoMarca; // "No se pudo leer ese diagrama"
} // namespace TokensReasignar
