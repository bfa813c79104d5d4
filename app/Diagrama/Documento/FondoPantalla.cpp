#include "FondoPantalla.h"

#include "AplicarCambio.h"

using namespace Qt::StringLiterals;

QString etiquetaDegradado(TipoDegradado tipo)
{
    switch (tipo) {
    case TipoDegradado::lineal:
        return u"Lineal"_s;
    case TipoDegradado::radial:
        return u"Radial"_s;
    case TipoDegradado::barrido:
        return u"Barrido"_s;
    }
    return {};
}

QString etiquetaPatron(TipoPatron tipo)
{
    switch (tipo) {
    case TipoPatron::rayas:
        return u"Rayas"_s;
    case TipoPatron::diagonales:
        return u"Diagonales"_s;
    case TipoPatron::puntos:
        return u"Puntos"_s;
    case TipoPatron::cuadricula:
        return u"Cuadrícula"_s;
    case TipoPatron::ondas:
        return u"Ondas"_s;
    case TipoPatron::chevrones:
        return u"Chevrones"_s;
    case TipoPatron::burbujas:
        return u"Burbujas"_s;
    }
    return {};
}

FondoPantalla FondoPantalla::copyWith(const Cambios& c) const
{
    FondoPantalla r = *this;
    aplicarCambio(r._color, c.color);
    aplicarCambio(r._imagenUrl, c.imagenUrl, c.quitarImagen);
    aplicarCambio(r._ajuste, c.ajuste);
    aplicarCambio(r._degradado, c.degradado, c.quitarDegradado);
    aplicarCambio(r._patron, c.patron, c.quitarPatron);
    return r;
}
