#pragma once

#include "app_export.h"

#include <QColor>
#include <QRectF>

class QPainter;

// Iconos de las piezas de inicio de sesión: glifos de la fuente de iconos Material (Round).
namespace IconosLogin {

inline constexpr char16_t candado = 0xe897;
inline constexpr char16_t correo = 0xe158;
inline constexpr char16_t correoAlt = 0xe0be;
inline constexpr char16_t ojo = 0xe8f4;
inline constexpr char16_t ojoTachado = 0xe8f5;
inline constexpr char16_t insignia = 0xea67;
inline constexpr char16_t cerrar = 0xe5cd;
inline constexpr char16_t check = 0xe5ca;
inline constexpr char16_t checkCirculo = 0xe86c;
inline constexpr char16_t candadoReinicio = 0xeade;
inline constexpr char16_t flechaAtras = 0xe5c4;
inline constexpr char16_t error = 0xe000;
inline constexpr char16_t persona = 0xe7fd;
inline constexpr char16_t empresa = 0xe0af;
inline constexpr char16_t relojArena = 0xe88b;
inline constexpr char16_t bloqueado = 0xe14b;
inline constexpr char16_t correoLeido = 0xf18c;

// Pinta el glifo `codigo` de `tamanoPx` centrado en `rect`.
APP_EXPORT void pintar(QPainter& pintor, const QRectF& rect, char16_t codigo, double tamanoPx,
                       const QColor& color);

} // namespace IconosLogin
