#pragma once

#include "Kit/Tokens.h"

#include <chrono>

// El panel de las librerías del escáner: alias de los tokens base.
namespace TokensLibrerias {

inline constexpr QRgb marca = Tokens::rojoMarca;     // error, selección y zona con algo encima
inline constexpr QRgb exito = Tokens::verdeGuardado; // mensaje de importación
inline constexpr QRgb fondo = Tokens::blanco;        // la tarjeta del panel
inline constexpr QRgb borde = Tokens::bordeClaro;    // la tarjeta y la zona en reposo
inline constexpr QRgb fondoZona = Tokens::superficieSuave;
inline constexpr QRgb fondoZonaEncima = Tokens::celdaSeleccionada; // la marca, muy tenue
inline constexpr QRgb titulo = Tokens::textoFuerte;
inline constexpr QRgb texto = Tokens::textoCuerpo;
inline constexpr QRgb secundario = Tokens::textoSecundarioOpaco;
inline constexpr QRgb icono = Tokens::iconoAccion;

inline constexpr int radio = 14;
inline constexpr int radioZona = 12;
inline constexpr int radioTarjeta = 10;
inline constexpr int relleno = 16;
inline constexpr int separacionHistorial = 6;
inline constexpr int altoMaximoHistorial = 160;
inline constexpr double bordeZonaReposo = 1.0;
inline constexpr double bordeZonaEncima = 1.6;
inline constexpr std::chrono::milliseconds arrastre{160};
inline constexpr std::chrono::milliseconds formulario{220};

} // namespace TokensLibrerias
