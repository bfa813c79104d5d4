#pragma once

#include "Kit/Tokens.h"

// Escrituras en un equipo desde un diagrama: mensajes y diálogos.
namespace TokensEscritura {
inline constexpr QRgb exito = Tokens::verdeCorrecto;
inline constexpr QRgb pendiente = Tokens::naranjaAviso;     // enviada, esperando al equipo
inline constexpr QRgb noAplicada = Tokens::naranjaProfundo; // el equipo no la aplicó
inline constexpr QRgb textoPlano = Tokens::tintaOscura;     // pastilla "Ahora"
inline constexpr QRgb fondoPlano = Tokens::veloEncima;
inline constexpr QRgb cristal = Tokens::cristalEscritura;
} // namespace TokensEscritura
