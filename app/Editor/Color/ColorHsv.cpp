/*
 * Converts colours between packed ARGB and hue, saturation, value and alpha, and keeps the list of
 * recently used colours. The conversions hold no state, and both scale the 8-bit channels by 255.
 * The recent list is one static object that its three functions share, so a colour noted by one
 * caller shows up for the others.
 */
#include "ColorHsv.h"

#include <algorithm>
#include <cmath>

HsvA hsvDeArgb(QRgb color)
{
    const double r = qRed(color) / 255.0;
    const double g = qGreen(color) / 255.0;
    const double b = qBlue(color) / 255.0;
    const double maximo = std::max({r, g, b});
    const double minimo = std::min({r, g, b});
    const double delta = maximo - minimo;
    double tono = 0;
    if (delta > 0) {
        if (maximo == r)
            tono = 60 * std::fmod((g - b) / delta, 6.0);
        else if (maximo == g)
            tono = 60 * ((b - r) / delta + 2);
        else
            tono = 60 * ((r - g) / delta + 4);
        // Red is the largest channel but blue exceeds green: pure red with blue 128 gives about
        // -30, which becomes 330.
        if (tono < 0)
            tono += 360;
    }
    const double saturacion = maximo > 0 ? delta / maximo : 0;
    return {tono, saturacion, maximo, qAlpha(color) / 255.0};
}

QRgb argbDeHsv(const HsvA& hsv)
{
    // Wraps out-of-range hues into the circle: -30 becomes 330 and 360 becomes 0, so the sector
    // below stays between 0 and 5.
    const double tono = std::fmod(std::fmod(hsv.tono, 360.0) + 360.0, 360.0);
    const double s = std::clamp(hsv.saturacion, 0.0, 1.0);
    const double v = std::clamp(hsv.valor, 0.0, 1.0);
    const double croma = v * s;
    const double h = tono / 60.0;
    const double x = croma * (1 - std::abs(std::fmod(h, 2.0) - 1));
    double r = 0, g = 0, b = 0;
    switch (static_cast<int>(h) % 6) {
    case 0:
        r = croma, g = x;
        break;
    case 1:
        r = x, g = croma;
        break;
    case 2:
        g = croma, b = x;
        break;
    case 3:
        g = x, b = croma;
        break;
    case 4:
        r = x, b = croma;
        break;
    default:
        r = croma, b = x;
        break;
    }
    const double m = v - croma;
    auto canal = [](double c) { return static_cast<int>(std::lround(std::clamp(c, 0.0, 1.0) * 255)); };
    return qRgba(canal(r + m), canal(g + m), canal(b + m), canal(hsv.alfa));
}

QString hexColor(std::optional<QRgb> color)
{
    if (!color)
        return {};
    // Pads with leading zeros: pure blue is "ff" in base 16 and comes out as "0000FF".
    return QString::number(*color & 0xFFFFFFu, 16).rightJustified(6, u'0').toUpper();
}

bool mismoRgb(QRgb a, QRgb b)
{
    return (a & 0xFFFFFFu) == (b & 0xFFFFFFu);
}

namespace RecientesColor {
namespace {
QList<QRgb>& recientes()
{
    static QList<QRgb> lista;
    return lista;
}
} // namespace

QList<QRgb> lista()
{
    return recientes();
}

void apuntar(QRgb color)
{
    auto& l = recientes();
    // Removing before prepending moves a repeated colour to the front.
    l.removeAll(color);
    l.prepend(color);
    while (l.size() > maximo)
        l.removeLast();
}

void vaciar()
{
    recientes().clear();
}
} // namespace RecientesColor
