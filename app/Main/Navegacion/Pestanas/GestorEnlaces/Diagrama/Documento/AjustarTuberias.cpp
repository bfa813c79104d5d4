/*
 * Recomputes every pipe of a screen in list order: anchored ends, route, crossings and frame. Two
 * working stores carry results forward, the new element list and the routes by index, so a pipe
 * can lean on those already done before it. The input screen is left as it is and is returned
 * unchanged if no pipe differs.
 */
#include "AjustarTuberias.h"

#include "ElementoTuberia.h"

#include <QHash>

#include <cmath>
#include <numbers>

// NOTA: versión mínima del trazado, hasta que el subsistema de tuberías la sustituya: engancha los
// extremos anclados a los marcos actuales, traza la ruta con codos en ángulo recto (sin esquivar
// obstáculos), busca los cruces con las tuberías anteriores no unidas a ella y ajusta el marco a la
// ruta.
namespace AjustarTuberiasInterno {

// A traced route: `indices[i]` is the position in `puntos` of the i-th original point, as added
// corners shift them.
struct Ruta
{
    QList<QPointF> puntos;
    QList<int> indices;
};

// Each diagonal step gets one corner, horizontal first. Orthogonal (0,0), (10,5) gives (0,0),
// (10,0), (10,5) with indices 0 and 2.
Ruta trazar(const QList<QPointF>& puntos, bool ortogonal)
{
    Ruta r;
    r.puntos.reserve(puntos.size() * 2);
    r.indices.reserve(puntos.size());
    for (qsizetype i = 0; i < puntos.size(); ++i) {
        if (i > 0 && ortogonal) {
            const QPointF& a = puntos[i - 1];
            const QPointF& b = puntos[i];
            // Points already aligned on an axis need no corner.
            if (a.x() != b.x() && a.y() != b.y())
                r.puntos.append(QPointF(b.x(), a.y()));
        }
        r.indices.append(static_cast<int>(r.puntos.size()));
        r.puntos.append(puntos[i]);
    }
    return r;
}

// Punto a la fracción `t` (0 a 1) de la longitud de una polilínea.
QPointF puntoALo(const QList<QPointF>& ruta, double t)
{
    if (ruta.isEmpty())
        return {};
    double total = 0.0;
    for (qsizetype i = 1; i < ruta.size(); ++i)
        total += std::hypot(ruta[i].x() - ruta[i - 1].x(), ruta[i].y() - ruta[i - 1].y());
    // Walks the route spending this length. On (0,0), (10,0), (10,5) with t = 0.8, 12 of 15
    // remain; the first segment takes 10 and the result is (10,2).
    double falta = std::clamp(t, 0.0, 1.0) * total;
    for (qsizetype i = 1; i < ruta.size(); ++i) {
        const double tramo = std::hypot(ruta[i].x() - ruta[i - 1].x(), ruta[i].y() - ruta[i - 1].y());
        // Repeated points give segments of length zero, which must not reach the division.
        if (falta <= tramo && tramo > 0)
            return ruta[i - 1] + (ruta[i] - ruta[i - 1]) * (falta / tramo);
        falta -= tramo;
    }
    // Reached when the points all coincide, or if rounding leaves a remainder.
    return ruta.last();
}

// Punto del anclaje sobre el marco del elemento, girado alrededor de su centro.
QPointF puntoEnMarco(const Marco& m, double fx, double fy)
{
    const double cx = m.x() + m.ancho() / 2.0;
    const double cy = m.y() + m.alto() / 2.0;
    // Fractions run from the frame's corner, so 0.5, 0.5 is the centre. A 100 × 40 frame at the
    // origin turned 90 degrees puts anchor 1, 0.5 at (50,70).
    const double dx = (fx - 0.5) * m.ancho();
    const double dy = (fy - 0.5) * m.alto();
    const double a = m.rotacion() * std::numbers::pi / 180.0;
    return QPointF(cx + dx * std::cos(a) - dy * std::sin(a), cy + dx * std::sin(a) + dy * std::cos(a));
}

// Solves p1 + r·t = q1 + s·u. For (0,0)-(10,0) and (5,-5)-(5,5), d = 100, t = u = 0.5 and the
// crossing is (5,0).
std::optional<QPointF> cruce(const QPointF& p1, const QPointF& p2, const QPointF& q1, const QPointF& q2)
{
    const QPointF r = p2 - p1;
    const QPointF s = q2 - q1;
    const double d = r.x() * s.y() - r.y() * s.x();
    // Parallel or zero-length segments, overlapping ones included, count as not crossing.
    if (std::abs(d) < 1e-9)
        return std::nullopt;
    const QPointF qp = q1 - p1;
    const double t = (qp.x() * s.y() - qp.y() * s.x()) / d;
    const double u = (qp.x() * r.y() - qp.y() * r.x()) / d;
    // Sin los extremos: dos tramos que se tocan en una punta no se cruzan.
    if (t <= 1e-6 || t >= 1 - 1e-6 || u <= 1e-6 || u >= 1 - 1e-6)
        return std::nullopt;
    return p1 + r * t;
}

// Joined if either one is anchored to the other, at either end; the order of the arguments doesn't
// matter.
bool unidas(const ElementoTuberia& a, const ElementoTuberia& b)
{
    const auto apunta = [](const ElementoTuberia& t, const QString& id) {
        return (t.inicio() && t.inicio()->elemento() == id) || (t.fin() && t.fin()->elemento() == id);
    };
    return apunta(a, b.id()) || apunta(b, a.id());
}

} // namespace AjustarTuberiasInterno

PantallaDiagrama ajustarTuberias(const PantallaDiagrama& pantalla)
{
    using namespace AjustarTuberiasInterno;
    const QList<PunteroElemento>& elementos = pantalla.elementos();
    QList<qsizetype> tuberias;
    for (qsizetype i = 0; i < elementos.size(); ++i)
        if (elementos[i]->clase() == TipoElemento::tuberia)
            tuberias.append(i);
    if (tuberias.isEmpty())
        return pantalla;

    QHash<QString, qsizetype> porId;
    porId.reserve(elementos.size());
    // Goes backwards because `insert` replaces: with a repeated id, the first element in the list
    // wins.
    for (qsizetype i = elementos.size() - 1; i >= 0; --i)
        porId.insert(elementos[i]->id(), i);

    // Starts as a copy and receives the adjusted pipes, while `t` below keeps pointing into the
    // original list.
    QList<PunteroElemento> nuevos = elementos;
    QHash<qsizetype, QList<QPointF>> rutas;
    bool cambiada = false;
    for (const qsizetype i : tuberias) {
        const auto& t = static_cast<const ElementoTuberia&>(*elementos[i]);
        QList<QPointF> puntos = t.puntos();
        std::optional<AnclajeTuberia> extremos[2] = {t.inicio(), t.fin()};
        for (int lado = 0; lado < 2; ++lado) {
            auto& anclaje = extremos[lado];
            if (!anclaje)
                continue;
            const auto it = porId.constFind(anclaje->elemento());
            // An anchor to an absent element or to the pipe itself is dropped; the end stays at
            // its stored point.
            if (it == porId.constEnd() || *it == i) {
                anclaje.reset();
                continue;
            }
            const PunteroElemento& destino = nuevos[*it];
            QPointF p;
            if (destino->clase() == TipoElemento::tuberia && anclaje->aLo()) {
                // A pipe further down the list has no route yet, so its stored points stand in for
                // it.
                const auto r = rutas.constFind(*it);
                p = puntoALo(r != rutas.constEnd() ? *r
                                                   : static_cast<const ElementoTuberia&>(*destino).puntos(),
                             *anclaje->aLo());
            } else {
                // Also used for a pipe anchored by fractions of its frame and not by a position
                // along it.
                p = puntoEnMarco(destino->marco(), anclaje->fx(), anclaje->fy());
            }
            (lado == 0 ? puntos.first() : puntos.last()) = p;
        }
        const AjustarTuberiasInterno::Ruta ruta = trazar(puntos, t.ortogonal());
        // Stored even if the pipe turns out unchanged, because later pipes look it up for anchors
        // and crossings.
        rutas.insert(i, ruta.puntos);
        QList<QPointF> cruces;
        if (t.saltos() && !t.esFlecha()) {
            for (const qsizetype j : tuberias) {
                // Indices ascend, so this stops at the pipe itself. Only earlier pipes are
                // compared, and each crossing is recorded on the later pipe alone, not on both.
                if (j == i)
                    break;
                const auto& otra = static_cast<const ElementoTuberia&>(*nuevos[j]);
                if (unidas(t, otra))
                    continue;
                const QList<QPointF>& ro = rutas[j];
                for (qsizetype a = 1; a < ruta.puntos.size(); ++a)
                    for (qsizetype b = 1; b < ro.size(); ++b)
                        if (const auto p = cruce(ruta.puntos[a - 1], ruta.puntos[a], ro[b - 1], ro[b]))
                            cruces.append(*p);
            }
        }
        double izquierda = ruta.puntos.first().x(), derecha = izquierda;
        double arriba = ruta.puntos.first().y(), abajo = arriba;
        for (const QPointF& p : ruta.puntos) {
            izquierda = std::min(izquierda, p.x());
            derecha = std::max(derecha, p.x());
            arriba = std::min(arriba, p.y());
            abajo = std::max(abajo, p.y());
        }
        // Margen: medio grosor y algo de aire, más el salto de los cruces y el alto del rótulo.
        double margen = t.grosor() / 2.0 + 4.0;
        if (!cruces.isEmpty())
            margen += t.grosor() / 2.0;
        if (!t.etiqueta().trimmed().isEmpty())
            margen += t.tamanoEtiqueta();
        // The margin goes on all four sides: thickness 6 with crossings and no label gives 3 + 4 +
        // 3 = 10, and a route from (0,0) to (100,50) gets the frame (-10, -10, 120, 70).
        const Marco marco(izquierda - margen, arriba - margen, derecha - izquierda + 2 * margen,
                          abajo - arriba + 2 * margen, 0.0);
        // Everything derived is compared before `puntos` and `cruces` are moved away; an identical
        // pipe keeps its pointer.
        if (marco == t.marco() && puntos == t.puntos() && extremos[0] == t.inicio() &&
            extremos[1] == t.fin() && t.rutaBruta() == ruta.puntos && t.indicesRuta() == ruta.indices &&
            cruces == t.cruces())
            continue;
        ElementoTuberia::Cambios c{.comunes = {.marco = marco}, .puntos = std::move(puntos)};
        c.inicio = extremos[0];
        c.fin = extremos[1];
        // Raised when an end has no anchor, including one dropped above.
        c.quitarInicio = !extremos[0];
        c.quitarFin = !extremos[1];
        c.rutaBruta = ruta.puntos;
        c.indicesRuta = ruta.indices;
        c.cruces = std::move(cruces);
        nuevos[i] = t.copyWith(c);
        cambiada = true;
    }
    if (!cambiada)
        return pantalla;
    return pantalla.copyWith({.elementos = std::move(nuevos)});
}
