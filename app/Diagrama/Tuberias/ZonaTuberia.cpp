/*
 * Decides whether a pointer position hits a pipe by measuring its distance to the pipe's route in
 * screen units.
 */
#include "ZonaTuberia.h"

#include "AjustarTuberias.h"
#include "PrimitivasRuta.h"

#include <algorithm>

double ZonaTuberia::tolerancia(const ElementoTuberia& tuberia)
{
    // Half the stroke plus 6: a thickness of 4 gives 8, which an arrow raises to 12.
    const double t = tuberia.grosor() / 2 + 6;
    return tuberia.esFlecha() ? std::max(t, 12.0) : t;
}

bool ZonaTuberia::acierta(QPointF posicion, QSizeF caja) const
{
    if (!_tuberia)
        return false;
    const Marco& m = _tuberia->marco();
    // The negated comparison rejects NaN as well as zero, ahead of the divisions below.
    if (!(m.ancho() > 0) || !(m.alto() > 0) || !(caja.width() > 0) || !(caja.height() > 0))
        return false;
    const QPointF enPantalla(m.x() + posicion.x() * m.ancho() / caja.width(),
                             m.y() + posicion.y() * m.alto() / caja.height());
    if (distanciaARuta(enPantalla, rutaTuberia(*_tuberia)) > tolerancia(*_tuberia))
        return false;
    return posicion.x() >= 0 && posicion.x() < caja.width() && posicion.y() >= 0 &&
           posicion.y() < caja.height();
}
