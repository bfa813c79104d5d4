/*
 * Turns box sizes, wheel deltas and point sets into map views, pixel offsets and outlines. Nothing
 * here keeps state: a result depends on the arguments and the header's constants alone, so calls
 * can come in any order. Pixel offsets start from a centre and y grows downwards. ajusteGlobo()
 * takes its scale from escalaMarcadores(), so it has to be given the same box the markers were
 * scaled for.
 */
#include "NavegacionMapa.h"

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

VistaGeo NavegacionMapa::vistaInicial(const std::optional<LimitesGeo>& limites, const QSizeF& caja)
{
    if (limites)
        return Mercator::ajustar(*limites, caja, rellenoAjuste, zoomMin, zoomMaxAjuste);
    // A box 345 px high gives t = 0.5 and so zoom 5.25; up to 140 px it stays at 4.5 and from 550
    // px at 6.
    const double t = std::clamp((caja.height() - 140) / 410, 0.0, 1.0);
    return {centroPorDefecto, 4.5 + 1.5 * t};
}

std::optional<VistaGeo> NavegacionMapa::pasoRueda(const VistaGeo& base, double dy,
                                                  const QPointF& desplazamiento)
{
    // A positive dy zooms out: 100 takes 0.6 off. At a limit the clamp returns the base zoom
    // itself, so the exact comparison below holds.
    const double z1 = std::clamp(base.zoom - dy * factorRueda, zoomMin, zoomMax);
    if (z1 == base.zoom)
        return std::nullopt;
    return VistaGeo{Mercator::centroAlrededor(base.centro, base.zoom, z1, desplazamiento), z1};
}

double NavegacionMapa::escalaMarcadores(const QSizeF& caja)
{
    return std::clamp(std::min(caja.width(), caja.height()) / 480, 0.55, 1.0);
}

QPointF NavegacionMapa::ajusteGlobo(const QPointF& relativo, const QSizeF& caja)
{
    const double e = escalaMarcadores(caja);
    const double w = caja.width();
    const double h = caja.height();
    const double x = relativo.x() + w / 2;
    double m = 0;
    // In a 480 × 480 box (e = 1), a pin 200 px right of centre has x = 440 and its right edge at
    // 515, past 456, so m = -59. The left edge is tested first and wins if neither fits.
    if (x - 75 * e < margenGlobo)
        m = margenGlobo - (x - 75 * e);
    else if (x + 75 * e > w - margenGlobo)
        m = (w - margenGlobo) - (x + 75 * e);
    const double yb = relativo.y() + h / 2 - 44 * e;
    const double yt = yb - 82 * e;
    double o = 0;
    if (yt < margenGlobo)
        o = margenGlobo - yt;
    else if (yb > h - margenGlobo)
        o = (h - margenGlobo) - yb;
    return {m, o};
}

QString NavegacionMapa::textoContador(int total)
{
    if (total == 1)
        return u"1 instalación"_s;
    return QString::number(total) + u" instalaciones"_s;
}

std::vector<QPointF> NavegacionMapa::posicionesAbanico(int total)
{
    std::vector<QPointF> v;
    if (total <= 0)
        return v;
    v.reserve(size_t(total));
    if (total <= 8) {
        // Desde arriba, en el sentido de las agujas.
        for (int i = 0; i < total; ++i) {
            const double a = -M_PI / 2 + 2 * M_PI * i / total;
            v.emplace_back(radioAbanico * std::cos(a), radioAbanico * std::sin(a));
        }
        return v;
    }
    // Espiral de Arquímedes r = 40 + b·θ, con b tal que cada vuelta quede `pasoEspiral` más afuera, y cada
    // chincheta a un arco de `pasoEspiral` de la anterior.
    const double b = pasoEspiral / (2 * M_PI);
    double angulo = 0;
    for (int i = 0; i < total; ++i) {
        const double r = radioAbanico + b * angulo;
        v.emplace_back(r * std::cos(angulo - M_PI / 2), r * std::sin(angulo - M_PI / 2));
        // Arc is radius times angle: at r = 40 the next pin turns 28 / 40 = 0.7 rad, and less
        // further out.
        angulo += pasoEspiral / r;
    }
    return v;
}

std::vector<QPointF> NavegacionMapa::envolvente(std::vector<QPointF> puntos)
{
    std::sort(puntos.begin(), puntos.end(), [](const QPointF& a, const QPointF& b) {
        return a.x() < b.x() || (a.x() == b.x() && a.y() < b.y());
    });
    puntos.erase(std::unique(puntos.begin(), puntos.end()), puntos.end());
    if (puntos.size() < 3)
        return puntos;
    const auto giro = [](const QPointF& o, const QPointF& a, const QPointF& b) {
        return (a.x() - o.x()) * (b.y() - o.y()) - (a.y() - o.y()) * (b.x() - o.x());
    };
    // Cadena monótona: la parte de abajo y luego la de arriba.
    std::vector<QPointF> h(puntos.size() * 2);
    size_t k = 0;
    for (const QPointF& p : puntos) {
        // A zero turn also drops the middle point, which is what removes aligned ones.
        while (k >= 2 && giro(h[k - 2], h[k - 1], p) <= 0)
            --k;
        h[k++] = p;
    }
    // Floor for the second chain, so that it can't pop the end of the first.
    const size_t abajo = k + 1;
    for (size_t i = puntos.size() - 1; i-- > 0;) {
        while (k >= abajo && giro(h[k - 2], h[k - 1], puntos[i]) <= 0)
            --k;
        h[k++] = puntos[i];
    }
    // The second chain ends on the starting point, so the last entry is a repeat.
    h.resize(k - 1);
    return h;
}
