/*
 * Turns a drag in pixels into a layer's new position or size, stored as fractions of the band.
 * Both operations change a limited copy and return it, leaving the caller's layer untouched.
 */
#include "ReglasCapas.h"

#include <algorithm>

namespace ReglasCapasInterno {

using ReglasCapas::tamanoMinimo;

bool sinBandaCapa(QSizeF banda)
{
    // Written as a negated comparison so that NaN also counts as no band; the callers divide by
    // these sizes.
    return !(banda.width() > 0) || !(banda.height() > 0);
}

void estirarDerechaCapa(CapaEnlace& c, double dx)
{
    // The left edge stays put: at x 0.5 and width 0.3, a dx of 0.4 stops at width 0.5.
    c.ancho = std::clamp(c.ancho + dx, tamanoMinimo, 1.0 - c.x);
}

void estirarAbajoCapa(CapaEnlace& c, double dy)
{
    c.alto = std::clamp(c.alto + dy, tamanoMinimo, 1.0 - c.y);
}

} // namespace ReglasCapasInterno

namespace ReglasCapas {

using ReglasCapasInterno::estirarAbajoCapa;
using ReglasCapasInterno::estirarDerechaCapa;
using ReglasCapasInterno::sinBandaCapa;

CapaEnlace mover(const CapaEnlace& capa, QPointF delta, QSizeF banda)
{
    if (sinBandaCapa(banda))
        return capa;
    CapaEnlace c = capa.limitada();
    c.x = std::clamp(c.x + delta.x() / banda.width(), 0.0, 1.0 - c.ancho);
    c.y = std::clamp(c.y + delta.y() / banda.height(), 0.0, 1.0 - c.alto);
    return c;
}

CapaEnlace redimensionar(const CapaEnlace& capa, Asa asa, QPointF delta, QSizeF banda)
{
    if (sinBandaCapa(banda))
        return capa;
    CapaEnlace c = capa.limitada();
    const double dx = delta.x() / banda.width();
    const double dy = delta.y() / banda.height();
    switch (asa) {
    case Asa::derecha:
        estirarDerechaCapa(c, dx);
        break;
    case Asa::abajo:
        estirarAbajoCapa(c, dy);
        break;
    case Asa::izquierda: {
        const double x = std::clamp(c.x + dx, 0.0, c.x + c.ancho - tamanoMinimo);
        // The width is adjusted while c.x still holds the old edge. From x 0.2 and width 0.3, a dx
        // of 0.5 gives x 0.44 and width 0.06, with the right edge still at 0.5.
        c.ancho += c.x - x;
        c.x = x;
        break;
    }
    case Asa::arriba: {
        const double y = std::clamp(c.y + dy, 0.0, c.y + c.alto - tamanoMinimo);
        c.alto += c.y - y;
        c.y = y;
        break;
    }
    case Asa::esquina:
        estirarDerechaCapa(c, dx);
        estirarAbajoCapa(c, dy);
        break;
    }
    return c;
}

} // namespace ReglasCapas
