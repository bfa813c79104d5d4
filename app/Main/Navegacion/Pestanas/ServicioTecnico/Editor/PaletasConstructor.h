#pragma once

#include <QtGlobal>

#include <array>

// Los colores que el constructor ofrece para guardar en un formulario (valores ARGB que van al documento).
namespace PaletasConstructor {
// Las doce cabeceras de sección; los seis primeros son los fondos de un bloque informativo.
inline constexpr std::array<quint32, 12> cabeceras = {0xFFFFF3CCu, 0xFFEAF7FFu, 0xFFEAF8EFu, 0xFFFFE9E9u,
                                                      0xFFF0EDFFu, 0xFFF4F4F4u, 0xFFFFE0B2u, 0xFFE8F5E9u,
                                                      0xFFFCE4ECu, 0xFFE3F2FDu, 0xFFF3E5F5u, 0xFFECEFF1u};
inline constexpr int fondosBloque = 6;
// Los ocho colores del PDF (cabecera y títulos de sección).
inline constexpr std::array<quint32, 8> pdf = {0xFFBE2918u, 0xFF1565C0u, 0xFF2E7D32u, 0xFF6A1B9Au,
                                               0xFFE65100u, 0xFF212121u, 0xFF37474Fu, 0xFF880E4Fu};
} // namespace PaletasConstructor
