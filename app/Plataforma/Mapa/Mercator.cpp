/*
 * Converts between degrees and the pixel plane of a zoom level, and derives map views from that.
 * proyectar and desproyectar are inverses within the latitude limit and share the scale given by
 * tamanoMundo; centroAlrededor and ajustar do their arithmetic on projected points and convert
 * back at the end. Nothing here keeps state.
 */
#include "Mercator.h"

#include <algorithm>
#include <cmath>
#include <numbers>

std::optional<LimitesGeo> LimitesGeo::de(const std::vector<PosicionGeo>& posiciones)
{
    if (posiciones.empty())
        return std::nullopt;
    // Starts from a real position: the default zeros would stretch the box to latitude and
    // longitude 0.
    LimitesGeo l{posiciones.front().latitud, posiciones.front().longitud, posiciones.front().latitud,
                 posiciones.front().longitud};
    for (const auto& p : posiciones) {
        l.sur = std::min(l.sur, p.latitud);
        l.norte = std::max(l.norte, p.latitud);
        l.oeste = std::min(l.oeste, p.longitud);
        l.este = std::max(l.este, p.longitud);
    }
    return l;
}

double Mercator::tamanoMundo(double zoom)
{
    return ladoTesela * std::exp2(zoom);
}

QPointF Mercator::proyectar(const PosicionGeo& posicion, double zoom)
{
    const double s = tamanoMundo(zoom);
    // The clamp also keeps the sine away from ±1, where the logarithm below would be infinite.
    const double phi = std::clamp(posicion.latitud, -latitudMaxima, latitudMaxima) * std::numbers::pi / 180;
    const double x = (posicion.longitud + 180) / 360 * s;
    // ln(tan φ + sec φ) = ln((1 + sin φ) / (1 - sin φ)) / 2: un seno en lugar de tangente y coseno.
    const double seno = std::sin(phi);
    // On the equator the logarithm is 0 and y is half the world, 128 at zoom 0; the northern limit
    // gives y = 0.
    const double y = (0.5 - std::log((1 + seno) / (1 - seno)) / (4 * std::numbers::pi)) * s;
    return {x, y};
}

PosicionGeo Mercator::desproyectar(const QPointF& punto, double zoom)
{
    const double s = tamanoMundo(zoom);
    const double longitud = punto.x() / s * 360 - 180;
    const double latitud = std::atan(std::sinh(std::numbers::pi - 2 * std::numbers::pi * punto.y() / s)) *
                           180 / std::numbers::pi;
    return {latitud, longitud};
}

PosicionGeo Mercator::centroAlrededor(const PosicionGeo& centro, double zoom0, double zoom1,
                                      const QPointF& desplazamiento)
{
    // From zoom 3 to 4 with the pointer 100 px to the right, the factor is 0.5 and the centre
    // moves 50 px. The remaining 50 px become 100 at zoom 4, so the point stays put.
    const QPointF d = desplazamiento * (1 - 1 / std::exp2(zoom1 - zoom0));
    return desproyectar(proyectar(centro, zoom0) + d, zoom0);
}

VistaGeo Mercator::ajustar(const LimitesGeo& limites, const QSizeF& caja, double relleno, double zoomMin,
                           double zoomMax)
{
    const QPointF noroeste = proyectar({limites.norte, limites.oeste}, 0);
    const QPointF sureste = proyectar({limites.sur, limites.este}, 0);
    const double ancho = std::max(0.0, caja.width() - 2 * relleno);
    const double alto = std::max(0.0, caja.height() - 2 * relleno);
    const double dx = sureste.x() - noroeste.x();
    const double dy = sureste.y() - noroeste.y();
    // An axis with no extent, or with no room left after the padding, sets no limit, so a single
    // position gets zoomMax.
    double zoom = zoomMax;
    // Extents are measured at zoom 0: 64 px into 512 px gives log2(8) = 3. The smaller zoom of the
    // two axes wins, so both fit.
    if (dx > 0 && ancho > 0)
        zoom = std::min(zoom, std::log2(ancho / dx));
    if (dy > 0 && alto > 0)
        zoom = std::min(zoom, std::log2(alto / dy));
    zoom = std::clamp(zoom, zoomMin, zoomMax);
    // The midpoint is taken in the plane, not in degrees: between latitudes 0 and 60 the centre
    // falls near 35.3, not 30.
    const QPointF medio = (noroeste + sureste) / 2;
    return {desproyectar(medio, 0), zoom};
}
