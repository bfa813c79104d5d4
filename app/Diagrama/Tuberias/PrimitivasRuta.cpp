/*
 * Measures and simplifies polylines without keeping any state. Projecting a point onto each
 * segment serves both the distance to a route and the fraction along it, while puntoEnRuta goes
 * the opposite way, from fraction to point. Routes too short to measure get fixed answers instead
 * of errors.
 */
#include "PrimitivasRuta.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace PrimitivasRutaInterno {

constexpr double cerca = 0.5;

double largo(QPointF a, QPointF b)
{
    return std::hypot(b.x() - a.x(), b.y() - a.y());
}

// (t 0..1 del punto más cercano del tramo a-b, distancia a él).
std::pair<double, double> proyeccion(QPointF a, QPointF b, QPointF p)
{
    const double dx = b.x() - a.x();
    const double dy = b.y() - a.y();
    const double dd = dx * dx + dy * dy;
    // Clamping t makes points beyond an end measure to that end: from (0, 0) to (10, 0), the point
    // (13, 4) gives t = 1 and distance 5. A segment without length counts as its point a.
    const double t = dd == 0 ? 0.0 : std::clamp(((p.x() - a.x()) * dx + (p.y() - a.y()) * dy) / dd, 0.0, 1.0);
    return {t, std::hypot(p.x() - (a.x() + t * dx), p.y() - (a.y() + t * dy))};
}

} // namespace PrimitivasRutaInterno

std::optional<QPointF> enEje(const std::optional<QPointF>& v)
{
    if (!v)
        return std::nullopt;
    // A tie goes to the horizontal axis, so (3, -3) gives (1, 0).
    if (std::abs(v->x()) >= std::abs(v->y()))
        return QPointF(v->x() >= 0 ? 1 : -1, 0);
    return QPointF(0, v->y() >= 0 ? 1 : -1);
}

QList<QPointF> sinRepetidos(const QList<QPointF>& puntos)
{
    using PrimitivasRutaInterno::cerca;
    QList<QPointF> r;
    r.reserve(puntos.size());
    for (const QPointF& p : puntos) {
        // The comparison is with the last point kept, not the previous one received, so a run of
        // tiny steps is not lost once it adds up to 0.5.
        if (!r.isEmpty() && PrimitivasRutaInterno::largo(r.last(), p) < cerca)
            continue;
        if (r.size() >= 2) {
            const QPointF& a = r[r.size() - 2];
            const QPointF& b = r.last();
            const bool enVertical = std::abs(a.x() - b.x()) < cerca && std::abs(b.x() - p.x()) < cerca;
            const bool enHorizontal = std::abs(a.y() - b.y()) < cerca && std::abs(b.y() - p.y()) < cerca;
            // The new point replaces the middle one: (0, 0), (10, 0), (20, 0) becomes (0, 0), (20,
            // 0). Direction is not examined, so a stretch that doubles back on its axis is merged
            // too.
            if (enVertical || enHorizontal) {
                r.last() = p;
                continue;
            }
        }
        r.append(p);
    }
    return r;
}

double distanciaARuta(QPointF punto, const QList<QPointF>& ruta)
{
    double mejor = std::numeric_limits<double>::infinity();
    for (qsizetype i = 1; i < ruta.size(); ++i)
        mejor = std::min(mejor, PrimitivasRutaInterno::proyeccion(ruta[i - 1], ruta[i], punto).second);
    return mejor;
}

std::pair<double, double> fraccionEnRuta(const QList<QPointF>& ruta, QPointF punto)
{
    using namespace PrimitivasRutaInterno;
    constexpr double infinito = std::numeric_limits<double>::infinity();
    if (ruta.size() < 2)
        return {0.0, infinito};
    double recorrido = 0.0;
    double mejorLargo = 0.0;
    double mejor = infinito;
    for (qsizetype i = 1; i < ruta.size(); ++i) {
        const double tramo = largo(ruta[i - 1], ruta[i]);
        const auto [t, d] = proyeccion(ruta[i - 1], ruta[i], punto);
        if (d < mejor) {
            mejor = d;
            // For the route (0, 0), (10, 0), (10, 10) and the point (12, 5), the second segment
            // wins with t = 0.5: 10 + 5 out of 20 is 0.75, at distance 2.
            mejorLargo = recorrido + t * tramo;
        }
        recorrido += tramo;
    }
    return {recorrido == 0 ? 0.0 : mejorLargo / recorrido, mejor};
}

std::pair<QPointF, QPointF> puntoEnRuta(const QList<QPointF>& ruta, double fraccion)
{
    using PrimitivasRutaInterno::largo;
    if (ruta.isEmpty())
        return {QPointF(0, 0), QPointF(1, 0)};
    if (ruta.size() == 1)
        return {ruta.first(), QPointF(1, 0)};
    double total = 0.0;
    for (qsizetype i = 1; i < ruta.size(); ++i)
        total += largo(ruta[i - 1], ruta[i]);
    double falta = total * std::clamp(fraccion, 0.0, 1.0);
    std::optional<qsizetype> ultimoConLargo;
    for (qsizetype i = 1; i < ruta.size(); ++i) {
        const double tramo = largo(ruta[i - 1], ruta[i]);
        // Segments without length have no direction and would divide by zero.
        if (tramo == 0)
            continue;
        ultimoConLargo = i;
        // On that same route, fraction 0.75 leaves 5 for the second segment and gives (10, 5) with
        // direction (0, 1). A fraction landing exactly on a corner takes the direction of the
        // segment that arrives there.
        if (tramo >= falta || i == ruta.size() - 1) {
            const QPointF u = (ruta[i] - ruta[i - 1]) / tramo;
            return {ruta[i - 1] + u * std::min(falta, tramo), u};
        }
        falta -= tramo;
    }
    // Redondeo: lo que falta supera por poco el último tramo con largo, y el último no tiene largo.
    if (ultimoConLargo) {
        const qsizetype i = *ultimoConLargo;
        return {ruta[i], (ruta[i] - ruta[i - 1]) / largo(ruta[i - 1], ruta[i])};
    }
    // Reached when all the points coincide; the direction is then horizontal by convention.
    return {ruta.last(), QPointF(1, 0)};
}
