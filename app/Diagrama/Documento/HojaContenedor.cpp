#include "HojaContenedor.h"

#include <algorithm>

HojaContenedor HojaContenedor::copyWith(const Cambios& c) const
{
    HojaContenedor r = *this;
    if (c.columnasAuto)
        r._columnas.reset();
    else if (c.columnas)
        r._columnas = c.columnas;
    if (c.huecos)
        r._huecos = std::clamp(*c.huecos, 1, 48);
    if (c.nombre)
        r._nombre = *c.nombre;
    if (c.quitarVisibleSi)
        r._visibleSi.reset();
    else if (c.visibleSi)
        r._visibleSi = c.visibleSi;
    if (c.uniones)
        r._uniones = *c.uniones;
    else if (r._columnas != _columnas)
        r._uniones.clear();
    return r;
}
