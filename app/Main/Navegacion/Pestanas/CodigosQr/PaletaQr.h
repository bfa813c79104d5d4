#pragma once

#include <QRgb>
#include <QString>

#include <array>

// Los colores que se ofrecen para los módulos de un código, con su nombre. El elegido se guarda tal cual en
// el estilo del código (su "color"), así que estos valores son datos del registro y no cambian con el tema.
struct ColorPaletaQr
{
    QRgb color;
    const char16_t* nombre;
};

inline constexpr std::array<ColorPaletaQr, 5> paletaQr{{
    {0xFF000000, u"Negro"},
    {0xFFBE2918, u"Rojo Velmora"},
    {0xFF1A1A2E, u"Grafito"},
    {0xFF1F3A5F, u"Azul"},
    {0xFF1F5130, u"Verde"},
}};
