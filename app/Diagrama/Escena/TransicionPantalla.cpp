/*
 * Computes how the two screens of a transition look at a given instant. TransicionEnCurso turns
 * clock time into linear progress, bends it with a cubic curve for each screen and passes it to
 * transicionPantalla, which maps it to offset, scale and opacity. Nothing changes between calls,
 * so instants can be queried in any order.
 */
#include "TransicionPantalla.h"

#include "Plataforma/Toolkit/Curva.h"

#include <algorithm>

FotogramaTransicion transicionPantalla(TransicionPantallas tipo, double animacion, bool entrante, bool atras)
{
    const double a = std::clamp(animacion, 0.0, 1.0);
    const double d = atras ? -1.0 : 1.0;
    // La que sale recorre su animación al revés, hacia la posición de partida reflejada.
    const double lado = entrante ? d : -d;
    switch (tipo) {
    case TransicionPantallas::suave:
        return {QPointF(0.06 * lado * (1 - a), 0), 1, a};
    case TransicionPantallas::fundido:
        return {QPointF(), 1, a};
    case TransicionPantallas::deslizar:
        // Going forward with a = 0.25, the entering screen sits at +0.75 of its width and the
        // leaving one at -0.75.
        return {QPointF(lado * (1 - a), 0), 1, 1};
    case TransicionPantallas::deslizarVertical:
        return {QPointF(0, lado * (1 - a)), 1, 1};
    case TransicionPantallas::zoom:
        return {QPointF(), entrante ? 0.9 + 0.1 * a : 1.08 - 0.08 * a, a};
    case TransicionPantallas::ninguna:
        break;
    }
    return {};
}

int duracionTransicion(TransicionPantallas tipo, VelocidadTransicion velocidad)
{
    return tipo == TransicionPantallas::ninguna ? 0 : duracionTransicionMs(velocidad);
}

TransicionEnCurso::TransicionEnCurso(TransicionPantallas tipo, VelocidadTransicion velocidad, bool atras,
                                     qint64 inicioMs)
    : _tipo(tipo), _atras(atras), _inicioMs(inicioMs), _duracionMs(duracionTransicion(tipo, velocidad))
{}

double TransicionEnCurso::progreso(qint64 ahoraMs) const
{
    // Avoids a division by zero: with ninguna the duration is 0, so the transition counts as
    // finished at once.
    if (_duracionMs <= 0)
        return 1;
    return std::clamp(static_cast<double>(ahoraMs - _inicioMs) / _duracionMs, 0.0, 1.0);
}

FotogramaTransicion TransicionEnCurso::entrante(qint64 ahoraMs) const
{
    return transicionPantalla(_tipo, Curva::salidaCubica()(progreso(ahoraMs)), true, _atras);
}

FotogramaTransicion TransicionEnCurso::saliente(qint64 ahoraMs) const
{
    return transicionPantalla(_tipo, Curva::entradaCubica()(1 - progreso(ahoraMs)), false, _atras);
}
