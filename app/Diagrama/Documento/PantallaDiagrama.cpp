/*
 * Builds screens, queries their groups and elements, and computes canvas sizes. Changes go through
 * copyWith, which edits a copy and leaves the original as it was.
 */
#include "PantallaDiagrama.h"

#include "AplicarCambio.h"
#include "IdDiagrama.h"

#include <cmath>

PantallaDiagrama PantallaDiagrama::nueva(const QString& nombre)
{
    PantallaDiagrama p;
    p._id = nuevoIdDiagrama();
    p._nombre = nombre;
    return p;
}

const GrupoElementos* PantallaDiagrama::grupo(const QString& id) const
{
    // Returns a pointer into _grupos, so it must not be kept after the list changes or the screen
    // is destroyed.
    for (const auto& g : _grupos)
        if (g.id() == id)
            return &g;
    return nullptr;
}

QList<PunteroElemento> PantallaDiagrama::fueraDelLienzo() const
{
    // Una comparación con NaN da falso: cuenta como dentro.
    QList<PunteroElemento> fuera;
    for (const auto& e : _elementos) {
        if (e->enContenedor())
            continue;
        const Marco& m = e->marco();
        // Allows half a unit of overflow and ignores rotation. On a canvas 1920 wide, a right edge
        // at 1920.4 is inside and one at 1921 is outside.
        if (m.x() < -0.5 || m.y() < -0.5 || m.x() + m.ancho() > _ancho + 0.5 ||
            m.y() + m.alto() > _alto + 0.5)
            fuera.append(e);
    }
    return fuera;
}

QSizeF PantallaDiagrama::tamanoPara(double ancho, double alto)
{
    // Both arguments must be positive; only their ratio matters.
    const double r = ancho / alto;
    if (r >= 16.0 / 9.0)
        return QSizeF(2.0 * std::round(r * 1080.0 / 2.0), 1080.0);
    // Narrower than 16:9 fixes the width, wider fixes the height, and the other side is rounded to
    // an even number: 4:3 gives 1920 by 1440.
    return QSizeF(1920.0, 2.0 * std::round(1920.0 / r / 2.0));
}

PantallaDiagrama PantallaDiagrama::copyWith(const Cambios& c) const
{
    PantallaDiagrama r = *this;
    aplicarCambio(r._id, c.id);
    aplicarCambio(r._nombre, c.nombre);
    aplicarCambio(r._fondo, c.fondo);
    aplicarCambio(r._elementos, c.elementos);
    aplicarCambio(r._grupos, c.grupos);
    if (c.tamano) {
        r._ancho = c.tamano->width();
        r._alto = c.tamano->height();
    }
    return r;
}
