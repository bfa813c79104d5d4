#include "EstiloCaja.h"

EstiloCaja EstiloCaja::copyWith(const Cambios& c) const
{
    EstiloCaja r = *this;
    if (c.quitarRelleno)
        r._relleno.reset();
    else if (c.relleno)
        r._relleno = c.relleno;
    r._bordeColor = c.bordeColor.value_or(_bordeColor);
    r._bordeAncho = c.bordeAncho.value_or(_bordeAncho);
    r._radio = c.radio.value_or(_radio);
    r._sombra = c.sombra.value_or(_sombra);
    r._opacidad = c.opacidad.value_or(_opacidad);
    r._padding = c.padding.value_or(_padding);
    return r;
}
