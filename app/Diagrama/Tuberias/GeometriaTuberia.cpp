/*
 * Builds what is drawn along a pipe: its route relative to the frame's origin, a path with rounded
 * bends and jumps over crossings, and that path flattened into points with running lengths.
 * GeometriaTuberia::de runs these steps in that order and leaves the result in the pipe's cache.
 * Queries by distance then read only trazado and acumulado, which must keep one length per point.
 * centrosDeTramos works apart from this, on the route without moving it to the frame.
 */
#include "GeometriaTuberia.h"

#include "AjustarTuberias.h"
#include "PrimitivasRuta.h"

#include <QRectF>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace GeometriaTuberiaInterno {

double largo(QPointF a, QPointF b)
{
    return std::hypot(b.x() - a.x(), b.y() - a.y());
}

// Recta de a a b con un semicírculo de radio `salto` en cada cruce que cabe: a más de 1 del anterior y
// del final del tramo.
void recta(QPainterPath& camino, QPointF a, QPointF b, const QList<QPointF>& cruces, double salto)
{
    const double l = largo(a, b);
    // Requiring more than two radii also rules out a zero length before the division by l.
    if (!cruces.isEmpty() && salto > 0 && l > 2 * salto) {
        const QPointF u = (b - a) / l;
        std::vector<double> posiciones;
        // The list holds the crossings of the whole route, so those farther than 0.75 from this
        // stretch are discarded; the rest become distances from a.
        for (const QPointF& c : cruces)
            if (distanciaARuta(c, {a, b}) < 0.75)
                posiciones.push_back((c.x() - a.x()) * u.x() + (c.y() - a.y()) * u.y());
        // The loop below remembers only where the last jump ended, so it needs the positions in
        // ascending order.
        std::sort(posiciones.begin(), posiciones.end());
        // Sentido en pantalla (y hacia abajo); en los ángulos de Qt el positivo es antihorario.
        const bool horario = u.x() > 0.001 || (u.x() >= -0.001 && u.y() < 0);
        // Angle of the point where the arc begins, seen from its centre: the direction -u, with y
        // flipped for Qt. Going right, u = (1, 0) gives 180, and a sweep of -180 passes over the
        // top.
        const double inicio = std::atan2(u.y(), -u.x()) * 180.0 / std::numbers::pi;
        double finSalto = 0;
        for (const double t : posiciones) {
            // With salto 7 and l 100, a first jump fits from t = 8 and none fits beyond 92. After
            // one at 30, which ends at 37, the next needs t of at least 45.
            if (t - salto < finSalto + 1 || t + salto > l - 1)
                continue;
            camino.lineTo(a + u * (t - salto));
            const QPointF centro = a + u * t;
            camino.arcTo(QRectF(centro.x() - salto, centro.y() - salto, 2 * salto, 2 * salto), inicio,
                         horario ? -180.0 : 180.0);
            finSalto = t + salto;
        }
    }
    camino.lineTo(b);
}

} // namespace GeometriaTuberiaInterno

QList<QPointF> centrosDeTramos(const ElementoTuberia& tuberia)
{
    using GeometriaTuberiaInterno::largo;
    const QList<QPointF>& puntos = tuberia.puntos();
    QList<QPointF> r;
    if (puntos.size() < 2)
        return r;
    RutaTrazada trazado;
    // The stored route and its indices are used only as a pair, because the indices are positions
    // in that very route.
    if (tuberia.rutaBruta() && tuberia.indicesRuta())
        trazado = {*tuberia.rutaBruta(), *tuberia.indicesRuta()};
    else
        trazado = trazar(tuberia);
    const QList<QPointF>& ruta = trazado.ruta;
    const QList<int>& indices = trazado.indices;
    for (qsizetype i = 0; i + 1 < puntos.size(); ++i) {
        // The midpoint between the user's two points remains as the handle when the route has no
        // piece for this section.
        QPointF asa = (puntos[i] + puntos[i + 1]) / 2;
        double mejor = -1;
        if (i + 1 < indices.size()) {
            // The limit keeps ruta[j + 1] inside the list even if an index points past its end.
            const qsizetype hasta = std::min<qsizetype>(indices[i + 1], ruta.size() - 1);
            for (qsizetype j = std::max(0, indices[i]); j < hasta; ++j) {
                const double l = largo(ruta[j], ruta[j + 1]);
                if (l > mejor) {
                    asa = (ruta[j] + ruta[j + 1]) / 2;
                    mejor = l;
                }
            }
        }
        r.append(asa);
    }
    return r;
}

QPainterPath caminoTuberia(const QList<QPointF>& puntos, double radio, const QList<QPointF>& cruces,
                           double salto)
{
    using namespace GeometriaTuberiaInterno;
    QPainterPath camino;
    if (puntos.isEmpty())
        return camino;
    camino.moveTo(puntos.first());
    QPointF actual = puntos.first();
    for (qsizetype i = 1; i < puntos.size(); ++i) {
        const QPointF p = puntos[i];
        if (i + 1 < puntos.size() && radio > 0) {
            const QPointF a = puntos[i - 1];
            const QPointF b = puntos[i + 1];
            const double la = largo(a, p);
            const double lb = largo(p, b);
            // Each bend takes at most half of its shorter side, so two bends sharing a side cannot
            // overlap: with radio 8 and sides of 10 and 30, e is 5. Passing the 0.5 test also
            // guarantees that la and lb are not zero.
            const double e = std::min(radio, std::min(la, lb) / 2);
            if (e > 0.5) {
                const QPointF s = p - (p - a) / la * e;
                const QPointF f = p + (b - p) / lb * e;
                recta(camino, actual, s, cruces, salto);
                camino.quadTo(p, f);
                actual = f;
                continue;
            }
        }
        // The last point and corners too tight to round are reached in a straight line.
        recta(camino, actual, p, cruces, salto);
        actual = p;
    }
    return camino;
}

const GeometriaTuberia& GeometriaTuberia::de(const ElementoTuberia& tuberia)
{
    // The returned reference points to the object held by the cache, so it is valid only while the
    // cache keeps it.
    if (const auto& hecha = tuberia.cacheGeometria().valor())
        return *hecha;
    auto g = std::make_shared<GeometriaTuberia>();
    const QPointF origen(tuberia.marco().x(), tuberia.marco().y());
    for (const QPointF& p : rutaTuberia(tuberia))
        g->ruta.append(p - origen);
    QList<QPointF> cruces;
    for (const QPointF& c : tuberia.cruces())
        cruces.append(c - origen);
    // The crossings were shifted by the same origin as the route, since they are compared by
    // distance. A thickness of 4 gives jumps of radius 7.
    g->camino = caminoTuberia(g->ruta, tuberia.radio(), cruces, 0.75 * tuberia.grosor() + 4);
    g->longitud = g->camino.length();
    aplanar(*g);
    tuberia.cacheGeometria().fijar(g);
    return *g;
}

void GeometriaTuberia::aplanar(GeometriaTuberia& g)
{
    using GeometriaTuberiaInterno::largo;
    g.trazado.clear();
    g.acumulado.clear();
    // Only the first subpath is used; caminoTuberia makes a single one, as it calls moveTo once.
    const QList<QPolygonF> partes = g.camino.toSubpathPolygons();
    if (partes.isEmpty())
        return;
    double total = 0;
    for (const QPointF& p : partes.front()) {
        if (!g.trazado.isEmpty()) {
            const double l = largo(g.trazado.back(), p);
            // Dropping coincident points keeps acumulado strictly increasing, so segments have a
            // length to divide by.
            if (l < 1e-9)
                continue;
            total += l;
        }
        g.trazado.append(p);
        g.acumulado.append(total);
    }
}

namespace GeometriaTuberiaInterno {

// Segmento del trazado que contiene la distancia s: el último i con acumulado[i] <= s.
qsizetype segmentoEn(const QList<double>& acumulado, double s)
{
    // With lengths {0, 10, 25}, s = 10 gives segment 1, and s = 25 is brought back to 1, the last
    // segment. At least two entries are needed, which callers check first.
    const auto it = std::upper_bound(acumulado.begin(), acumulado.end(), s);
    const qsizetype i = std::max<qsizetype>(0, (it - acumulado.begin()) - 1);
    return std::min(i, acumulado.size() - 2);
}

QPointF enSegmento(const QPolygonF& trazado, const QList<double>& acumulado, qsizetype i, double s)
{
    const double l = acumulado[i + 1] - acumulado[i];
    const double t = l > 0 ? std::clamp((s - acumulado[i]) / l, 0.0, 1.0) : 0.0;
    return trazado[i] + (trazado[i + 1] - trazado[i]) * t;
}

} // namespace GeometriaTuberiaInterno

std::optional<std::pair<QPointF, QPointF>> GeometriaTuberia::puntoYTangente(double s) const
{
    using namespace GeometriaTuberiaInterno;
    if (trazado.size() < 2 || s < 0 || s > largoTrazado())
        return std::nullopt;
    const qsizetype i = segmentoEn(acumulado, s);
    const QPointF d = trazado[i + 1] - trazado[i];
    const double l = std::hypot(d.x(), d.y());
    if (l <= 0)
        return std::nullopt;
    return std::pair{enSegmento(trazado, acumulado, i, s), d / l};
}

QPolygonF GeometriaTuberia::trozo(double a, double b) const
{
    using namespace GeometriaTuberiaInterno;
    QPolygonF r;
    a = std::max(a, 0.0);
    b = std::min(b, largoTrazado());
    if (trazado.size() < 2 || a >= b)
        return r;
    // With lengths {0, 10, 25}, a = 4 and b = 18 give i = 0 and j = 1: the result is the point at
    // 4, vertex 1 and the point at 18.
    const qsizetype i = segmentoEn(acumulado, a);
    const qsizetype j = segmentoEn(acumulado, b);
    r.append(enSegmento(trazado, acumulado, i, a));
    for (qsizetype k = i + 1; k <= j; ++k)
        r.append(trazado[k]);
    r.append(enSegmento(trazado, acumulado, j, b));
    return r;
}
