/*
 * Translates the kinds and speeds of element animations into visible labels and milliseconds, and
 * decides when a bounce applies. Entry and exit share one enum, so the exit labels override only
 * the kinds whose wording changes and take the rest from the entry labels. The speed tables are
 * separate: one times a single entry or exit, the other a cycle that repeats.
 */
#include "AnimacionElemento.h"

#include <algorithm>

using namespace Qt::StringLiterals;

QString etiquetaEntrada(TipoAnimacion tipo)
{
    switch (tipo) {
    case TipoAnimacion::fundido:
        return u"Fundido"_s;
    case TipoAnimacion::arriba:
        return u"Desde arriba"_s;
    case TipoAnimacion::abajo:
        return u"Desde abajo"_s;
    case TipoAnimacion::izquierda:
        return u"Desde la izquierda"_s;
    case TipoAnimacion::derecha:
        return u"Desde la derecha"_s;
    case TipoAnimacion::zoom:
        return u"Zoom"_s;
    case TipoAnimacion::girar:
        return u"Girar"_s;
    case TipoAnimacion::voltear:
        return u"Voltear"_s;
    case TipoAnimacion::revelar:
        return u"Revelar"_s;
    }
    return {};
}

QString etiquetaSalida(TipoAnimacion tipo)
{
    switch (tipo) {
    case TipoAnimacion::arriba:
        return u"Hacia arriba"_s;
    case TipoAnimacion::abajo:
        return u"Hacia abajo"_s;
    case TipoAnimacion::izquierda:
        return u"Hacia la izquierda"_s;
    case TipoAnimacion::derecha:
        return u"Hacia la derecha"_s;
    case TipoAnimacion::revelar:
        return u"Ocultar barriendo"_s;
    // fundido, zoom, girar and voltear read the same in both directions. Kinds added later also
    // land here and show the entry label until they get a case.
    default:
        return etiquetaEntrada(tipo);
    }
}

bool admiteRebote(TipoAnimacion tipo)
{
    return tipo != TipoAnimacion::fundido && tipo != TipoAnimacion::revelar;
}

QString etiquetaVelocidad(VelocidadAnimacion velocidad)
{
    switch (velocidad) {
    case VelocidadAnimacion::rapida:
        return u"Rápida"_s;
    case VelocidadAnimacion::normal:
        return u"Normal"_s;
    case VelocidadAnimacion::lenta:
        return u"Lenta"_s;
    }
    return {};
}

int duracionMs(VelocidadAnimacion velocidad)
{
    switch (velocidad) {
    case VelocidadAnimacion::rapida:
        return 280;
    case VelocidadAnimacion::normal:
        return 500;
    case VelocidadAnimacion::lenta:
        return 900;
    }
    // Same as normal, for a value outside the enum.
    return 500;
}

int periodoBaseMs(VelocidadAnimacion velocidad)
{
    switch (velocidad) {
    case VelocidadAnimacion::rapida:
        return 900;
    case VelocidadAnimacion::normal:
        return 1800;
    case VelocidadAnimacion::lenta:
        return 3200;
    }
    return 1800;
}

double AnimacionElemento::reboteEfectivo() const
{
    // zoom with 1.7 gives 1.0 and with -0.2 gives 0.0; fundido gives 0.0 whatever is stored.
    return admiteRebote(_tipo) ? std::clamp(_rebote, 0.0, 1.0) : 0.0;
}
