/*
 * Builds ready-made transitions: each factory starts from the struct's defaults and changes just
 * the starting values it animates, so an untouched opacity or scale stays at 1.
 */
#include "Transicion.h"

Transicion Transicion::ninguna()
{
    // With a zero duration and no exit duration, animada() returns false.
    return Transicion{};
}

Transicion Transicion::fundido(std::chrono::milliseconds duracion, Curva curva)
{
    Transicion t;
    t.duracion = duracion;
    t.curva = std::move(curva);
    t.opacidadInicial = 0.0;
    return t;
}

Transicion Transicion::fundidoEscala(std::chrono::milliseconds duracion, double escalaInicial, Curva curva)
{
    Transicion t = fundido(duracion, std::move(curva));
    t.escalaInicial = escalaInicial;
    return t;
}

Transicion Transicion::deslizar(std::chrono::milliseconds duracion, QPointF desde, Curva curva)
{
    Transicion t;
    t.duracion = duracion;
    t.curva = std::move(curva);
    t.desplazamientoInicial = desde;
    return t;
}

Transicion Transicion::porDefecto()
{
    return fundidoEscala(std::chrono::milliseconds(300), 0.95, Curva::rapidaSalidaLenta());
}
