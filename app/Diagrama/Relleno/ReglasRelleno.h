#pragma once

// Las reglas de los rellenos nuevos que crea el editor: el color oscurecido de un degradado recién
// sembrado, el patrón por omisión según la claridad del color de base y los colores de base de cada
// dueño. Son datos del documento (lo que se guarda al crear un degradado o un patrón), no fichas.

#include "Diagrama/Documento/DegradadoRelleno.h"
#include "Diagrama/Documento/PatronRelleno.h"

#include <QRgb>

// Color de base de una forma sin relleno en su caja, y el de un contenedor sin relleno.
inline constexpr QRgb rellenoBaseForma = 0xFFD6E4F0;
inline constexpr QRgb rellenoBaseContenedor = 0xFFF4F4F6;
// El color de un patrón nuevo: casi negro sobre una base clara, blanco sobre una oscura.
inline constexpr QRgb colorPatronSobreClaro = 0xFF1A1A1A;
inline constexpr QRgb colorPatronSobreOscuro = 0xFFFFFFFF;
// Por encima de esta luminancia relativa la base cuenta como clara.
inline constexpr double umbralBaseClara = 0.6;

// En HSL: 0,22 menos de luminosidad (limitada a 0..1), con el mismo tono, saturación y alfa.
QRgb oscurecer(QRgb color);
// Luminancia relativa de un color sRGB (0 negro, 1 blanco), sin su alfa.
double luminanciaRelativa(QRgb color);
// El degradado que siembra un color: lineal, el color y el color oscurecido, 90°, quieto.
DegradadoRelleno degradadoNuevo(QRgb base);
// El patrón de `tipo` que se crea cuando no había ninguno: color según la base, 25 %, tamaño 40,
// velocidad 30, dirección 0.
PatronRelleno patronNuevo(TipoPatron tipo, QRgb base);
