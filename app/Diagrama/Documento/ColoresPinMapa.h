#pragma once

#include "ColorDocumentoPorDefecto.h"

#include <QRgb>

#include <array>

// Los colores que se ofrecen a una chincheta sin icono, en su orden; el primero es el de las nuevas.
inline constexpr std::array<QRgb, 6> coloresPinMapa = {
    colorDocumentoPorDefecto, 0xFF1E6FD9, 0xFF2E9E5B, 0xFFF29A0C, 0xFF7B4FD1, 0xFF424242};
