/*
 * Names the kinds of legend sample and makes edited copies of a legend entry, returned by value.
 */
#include "EntradaLeyenda.h"

#include "AplicarCambio.h"

using namespace Qt::StringLiterals;

QString nombreTipoMuestra(TipoMuestra tipo)
{
    switch (tipo) {
    case TipoMuestra::color:
        return u"Color"_s;
    case TipoMuestra::punto:
        return u"Punto"_s;
    case TipoMuestra::linea:
        return u"Tubería"_s;
    case TipoMuestra::icono:
        return u"Icono"_s;
    case TipoMuestra::escala:
        return u"Escala"_s;
    }
    return {};
}

EntradaLeyenda EntradaLeyenda::copyWith(const Cambios& c) const
{
    EntradaLeyenda r = *this;
    aplicarCambio(r._tipo, c.tipo);
    aplicarCambio(r._texto, c.texto);
    aplicarCambio(r._color, c.color);
    aplicarCambio(r._discontinua, c.discontinua);
    aplicarCambio(r._tuberia, c.tuberia, c.quitarTuberia);
    // The false means an icon is not removed here: an entry can get another icon but cannot go
    // back to none through copyWith, unlike tuberia and variante.
    aplicarCambio(r._icono, c.icono, false);
    aplicarCambio(r._variante, c.variante, c.quitarVariante);
    aplicarCambio(r._colores, c.colores);
    aplicarCambio(r._desde, c.desde);
    aplicarCambio(r._hasta, c.hasta);
    return r;
}
