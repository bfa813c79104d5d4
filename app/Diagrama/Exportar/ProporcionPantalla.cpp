#include "ProporcionPantalla.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace ProporcionPantalla {

std::optional<QString> de(QSizeF tamano)
{
    if (tamano.width() <= 0 || tamano.height() <= 0)
        return std::nullopt;
    struct Proporcion
    {
        double ancho;
        double alto;
        const char16_t* texto;
    };
    static constexpr Proporcion proporciones[] = {{16, 9, u"16:9"}, {16, 10, u"16:10"}, {4, 3, u"4:3"},
                                                  {21, 9, u"21:9"}, {1, 1, u"1:1"},     {3, 4, u"3:4"},
                                                  {9, 16, u"9:16"}};
    const double razon = tamano.width() / tamano.height();
    for (const Proporcion& p : proporciones)
        if (std::abs(razon - p.ancho / p.alto) < 0.004)
            return QString::fromUtf16(p.texto);
    return std::nullopt;
}

} // namespace ProporcionPantalla
