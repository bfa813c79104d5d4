#pragma once

// Los glifos de la biblioteca de diagnósticos, de su editor de fichas y de su probador, y cómo pintarlos.

#include "app_export.h"

#include "Kit/Pintores/IconoMaterial.h"

#include <QColor>
#include <QRectF>

class QPainter;

namespace BibliotecaDiagnosticos {

namespace IconosBiblioteca {
inline constexpr IconoMaterial libro{0xea19};
inline constexpr IconoMaterial chip{0xe322};
inline constexpr IconoMaterial guardar{0xe161};
inline constexpr IconoMaterial mano{0xe913};
inline constexpr IconoMaterial regla{0xf1c2};
inline constexpr IconoMaterial info{0xe88f};
inline constexpr IconoMaterial matraz{0xea4b};
inline constexpr IconoMaterial rayo{0xea0b};
inline constexpr IconoMaterial gauge{0xe9e4};
inline constexpr IconoMaterial intercambiar{0xe8d4};
inline constexpr IconoMaterial ajuste{0xe429};
inline constexpr IconoMaterial historia{0xe889};
inline constexpr IconoMaterial subir{0xe5d8};
inline constexpr IconoMaterial lupa{0xe8b6};
inline constexpr IconoMaterial lupaTachada{0xea76};
inline constexpr IconoMaterial nubeTachada{0xe2c1};
} // namespace IconosBiblioteca

// Pinta un glifo de la fuente de iconos aunque esté fuera del plano básico (el de `critico`).
APP_EXPORT void pintarGlifo(QPainter& p, const QRectF& caja, char32_t codigo, double px, const QColor& color);

} // namespace BibliotecaDiagnosticos
