/*
 * Implements the label of the hover effect and the two ways of deriving a new set of image effects
 * from an existing one. Both work on a copy and leave the original as it was.
 */
#include "EfectosImagen.h"

#include "AplicarCambio.h"

using namespace Qt::StringLiterals;

QString etiquetaEfectoAlPasar(EfectoAlPasar efecto)
{
    switch (efecto) {
    case EfectoAlPasar::ninguno:
        return u"Nada"_s;
    case EfectoAlPasar::ampliar:
        return u"Ampliar"_s;
    case EfectoAlPasar::lupa:
        return u"Lupa"_s;
    }
    return {};
}

EfectosImagen EfectosImagen::sinColor() const
{
    EfectosImagen r = *this;
    // These four values must match the member defaults in the class: effects with only brillo =
    // 0.2 then become equal to the neutral ones, and esNeutro() returns true.
    r._invertirColores = false;
    r._brillo = 0.0;
    r._contraste = 1.0;
    r._saturacion = 1.0;
    return r;
}

EfectosImagen EfectosImagen::copyWith(const Cambios& c) const
{
    EfectosImagen r = *this;
    // The crop is the one field that can be absent, so it needs the extra flag.
    aplicarCambio(r._recorte, c.recorte, c.quitarRecorte);
    aplicarCambio(r._voltearHorizontal, c.voltearHorizontal);
    aplicarCambio(r._voltearVertical, c.voltearVertical);
    aplicarCambio(r._invertirColores, c.invertirColores);
    aplicarCambio(r._brillo, c.brillo);
    aplicarCambio(r._contraste, c.contraste);
    aplicarCambio(r._saturacion, c.saturacion);
    aplicarCambio(r._alPasar, c.alPasar);
    aplicarCambio(r._aumento, c.aumento);
    aplicarCambio(r._ampliarAlPulsar, c.ampliarAlPulsar);
    aplicarCambio(r._velocidadVideo, c.velocidadVideo);
    return r;
}
