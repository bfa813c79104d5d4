/*
 * Gives each continuous animation its visible label and works out how long one cycle lasts.
 */
#include "AnimacionContinua.h"

#include <cmath>

using namespace Qt::StringLiterals;

QString etiquetaAnimContinua(TipoAnimContinua tipo)
{
    switch (tipo) {
    case TipoAnimContinua::latir:
        return u"Latir"_s;
    case TipoAnimContinua::flotar:
        return u"Flotar"_s;
    case TipoAnimContinua::balancear:
        return u"Balancear"_s;
    case TipoAnimContinua::girar:
        return u"Girar"_s;
    case TipoAnimContinua::temblar:
        return u"Temblar"_s;
    case TipoAnimContinua::respirar:
        return u"Respirar"_s;
    case TipoAnimContinua::brillo:
        return u"Brillo"_s;
    case TipoAnimContinua::resplandor:
        return u"Resplandor"_s;
    case TipoAnimContinua::rebotar:
        return u"Rebotar"_s;
    }
    // Reached only with a value outside the enum.
    return {};
}

int AnimacionContinua::periodoMs() const
{
    double factor = 1.0;
    if (_tipo == TipoAnimContinua::girar)
        factor = 2.5;
    else if (_tipo == TipoAnimContinua::temblar || _tipo == TipoAnimContinua::brillo)
        factor = 1.4;
    // A slow girar takes 3200 x 2.5 = 8000 ms and a fast temblar 900 x 1.4 = 1260 ms; rounding
    // keeps the product from losing a millisecond to truncation.
    return static_cast<int>(std::lround(periodoBaseMs(_velocidad) * factor));
}
