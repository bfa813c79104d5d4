/*
 * Both public functions make one walk over the screen's elements, looking at entry or exit
 * animations, and keep the longest total of delay plus duration.
 */
#include "DuracionesPantalla.h"

#include "Diagrama/Escena/AnimacionesElemento.h"

#include <algorithm>

namespace DuracionesPantallaInterno {

std::chrono::milliseconds mayor(const PantallaDiagrama& pantalla, bool entrada)
{
    qint64 ms = 0;
    for (const auto& e : pantalla.elementos()) {
        const ElementoDiagrama* propio = e.get();
        if (e->contenedor() && e->hueco())
            propio = deSuContenedor(*e, pantalla);
        // With no element left to ask, this one adds nothing to the maximum.
        if (!propio)
            continue;
        const auto& animacion = entrada ? propio->animEntrada() : propio->animSalida();
        // The sum counts, not the longest delay: 200 + 500 ms beats 300 + 300 ms and gives 700.
        if (animacion)
            ms = std::max<qint64>(ms, animacion->retrasoMs() + duracionMs(animacion->velocidad()));
    }
    return std::chrono::milliseconds(ms);
}

} // namespace DuracionesPantallaInterno

std::chrono::milliseconds duracionEntrada(const PantallaDiagrama& pantalla)
{
    return DuracionesPantallaInterno::mayor(pantalla, true);
}

std::chrono::milliseconds duracionSalida(const PantallaDiagrama& pantalla)
{
    return DuracionesPantallaInterno::mayor(pantalla, false);
}
