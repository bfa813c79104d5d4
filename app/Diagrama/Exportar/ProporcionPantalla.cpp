/*
 * Matches a screen size to a table of named ratios and, separately, reduces a size to a small
 * whole-number ratio. Both compare quotients within a tolerance, so sizes rounded to whole pixels
 * still match.
 */
#include "ProporcionPantalla.h"

#include <array>
#include <cmath>

using namespace Qt::StringLiterals;

namespace ProporcionPantalla {

std::span<const Proporcion> todas()
{
    // Static, because the returned span only points at the array.
    static const std::array<Proporcion, 7> proporciones = {{
        {u"p16x9"_s, u"16:9"_s, 16, 9, u"La de siempre: pantallas y monitores"_s},
        {u"p16x10"_s, u"16:10"_s, 16, 10, u"Portátiles y algunos monitores"_s},
        {u"p4x3"_s, u"4:3"_s, 4, 3, u"Tabletas y monitores antiguos"_s},
        {u"p21x9"_s, u"21:9"_s, 21, 9, u"Monitores panorámicos"_s},
        {u"p1x1"_s, u"1:1"_s, 1, 1, u"Cuadrada"_s},
        {u"p3x4"_s, u"3:4"_s, 3, 4, u"Tableta en vertical"_s},
        {u"p9x16"_s, u"9:16"_s, 9, 16, u"Móvil en vertical"_s},
    }};
    return proporciones;
}

std::optional<Proporcion> de(QSizeF tamano)
{
    if (tamano.width() <= 0 || tamano.height() <= 0)
        return std::nullopt;
    // 1366 × 768 gives 1.7786, within 0.004 of 16:9 (1.7778).
    const double razon = tamano.width() / tamano.height();
    for (const Proporcion& p : todas())
        if (std::abs(razon - p.ancho / p.alto) < 0.004)
            return p;
    return std::nullopt;
}

QSize razonReducida(QSizeF tamano)
{
    const double w = tamano.width();
    const double h = tamano.height();
    if (w > 0 && h > 0) {
        const double razon = w / h;
        // Denominators go upwards, so the simplest ratio wins: 2100 × 900 stops at i = 3 with 7:3,
        // not 21:9.
        for (int i = 1; i <= 64; ++i) {
            const double a = std::round(razon * i);
            if (a > 0 && std::abs(a / i - razon) < 0.002)
                return QSize(static_cast<int>(a), i);
        }
    }
    // Also reached when a side is zero or negative, which skips the division.
    return QSize(static_cast<int>(std::lround(w)), static_cast<int>(std::lround(h)));
}

} // namespace ProporcionPantalla
