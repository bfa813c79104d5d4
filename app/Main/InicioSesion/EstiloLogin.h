#pragma once

#include <QColor>

// Colores y medidas de las piezas de inicio de sesión.
namespace EstiloLogin {

inline constexpr QRgb rojoMarca = 0xFFBE2918;
inline constexpr QRgb naranjaFoco = 0xFFD37955; // borde de un campo con el foco
inline constexpr QRgb grisBorde = 0xFFDADADA;   // borde de un campo en reposo
inline constexpr QRgb grisOscuro = 0xFF1A1A1A;  // texto principal de las filas
inline constexpr QRgb fondoFila = 0xFFF7F5F4;   // fila de cuenta en reposo
inline constexpr QRgb verdeGuardado = 0xFF2E7D32;
inline constexpr QRgb fondoCaja = 0x64F7F7F7; // cajas translúcidas de la pantalla
inline constexpr QRgb azulEnlace = 0xFF1E63D6;

// Mensajes cortos de la pantalla de inicio de sesión.
inline constexpr QRgb mensajeError = 0xFFD32F2F;
inline constexpr QRgb mensajePendiente = 0xFFF57C00;
inline constexpr QRgb mensajeExito = 0xFF4CAF50;
inline constexpr QRgb mensajeExitoOscuro = 0xFF388E3C;

inline QColor conAlfa(QRgb color, double alfa)
{
    QColor c = QColor::fromRgba(color);
    c.setAlphaF(static_cast<float>(alfa));
    return c;
}

} // namespace EstiloLogin
