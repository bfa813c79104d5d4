/*
 * Places a pipe end on an element's frame and tells which way the pipe leaves it. Positions are
 * fractions of the frame, so they still hold when the rectangle moves or changes size. alPuerto
 * looks for a near fixed port and falls back to alBorde, which projects the point onto the nearest
 * side. Equality and hash use the same seven fields and must change together.
 */
#include "AnclajeTuberia.h"

#include <algorithm>
#include <cmath>

namespace AnclajeTuberiaInterno {

// In fractions, not units: with 0.001, an fx of 0.9995 still counts as the right side.
constexpr double bordeLado = 0.001;
constexpr double distanciaPuerto = 26.0;
constexpr double atraccionCentro = 0.15;

// Exact coordinates, in line with qHash: a tolerant match could make two equal anchors hash
// differently.
bool mismoOpcional(const std::optional<QPointF>& a, const std::optional<QPointF>& b)
{
    if (a.has_value() != b.has_value())
        return false;
    return !a || (a->x() == b->x() && a->y() == b->y());
}

} // namespace AnclajeTuberiaInterno

std::optional<QPointF> AnclajeTuberia::direccionLado() const
{
    using namespace AnclajeTuberiaInterno;
    if (_fx <= bordeLado)
        return QPointF(-1, 0);
    if (_fx >= 1 - bordeLado)
        return QPointF(1, 0);
    if (_fy <= bordeLado)
        return QPointF(0, -1);
    if (_fy >= 1 - bordeLado)
        return QPointF(0, 1);
    return std::nullopt;
}

std::optional<QPointF> AnclajeTuberia::direccionSalida() const
{
    return _salida ? _salida : direccionLado();
}

bool AnclajeTuberia::vertical() const
{
    using namespace AnclajeTuberiaInterno;
    // An exit of (0.6, -0.8) is vertical; one of (0.9, 0.4) is not.
    if (_salida)
        return std::abs(_salida->y()) > 0.5;
    // Corners are left out because direccionLado treats them as left or right.
    return (_fy <= bordeLado || _fy >= 1 - bordeLado) && _fx > bordeLado && _fx < 1 - bordeLado;
}

QPointF AnclajeTuberia::en(const QRectF& rect) const
{
    return QPointF(rect.left() + rect.width() * _fx, rect.top() + rect.height() * _fy);
}

QList<QPointF> AnclajeTuberia::puertos()
{
    return {{0.25, 0}, {0.5, 0}, {0.75, 0}, {1, 0.25}, {1, 0.5}, {1, 0.75},
            {0.75, 1}, {0.5, 1}, {0.25, 1}, {0, 0.25}, {0, 0.5}, {0, 0.75}};
}

QList<QPointF> AnclajeTuberia::puntosPuertos(const QRectF& rect)
{
    QList<QPointF> r;
    r.reserve(12);
    for (const QPointF& f : puertos())
        r.append(QPointF(rect.left() + rect.width() * f.x(), rect.top() + rect.height() * f.y()));
    return r;
}

AnclajeTuberia AnclajeTuberia::alPuerto(const QString& elemento, const QRectF& rect, QPointF punto)
{
    const QList<QPointF> fracciones = puertos();
    const QList<QPointF> puntos = puntosPuertos(rect);
    std::optional<qsizetype> mejor;
    double mejorDistancia = AnclajeTuberiaInterno::distanciaPuerto;
    for (qsizetype i = 0; i < puntos.size(); ++i) {
        const double d = std::hypot(puntos[i].x() - punto.x(), puntos[i].y() - punto.y());
        // Strictly less: a port at exactly 26 units is ignored, and on a tie the first one in the
        // list stays.
        if (d < mejorDistancia) {
            mejorDistancia = d;
            mejor = i;
        }
    }
    if (!mejor)
        return alBorde(elemento, rect, punto);
    return AnclajeTuberia(elemento, fracciones[*mejor].x(), fracciones[*mejor].y());
}

AnclajeTuberia AnclajeTuberia::alBorde(const QString& elemento, const QRectF& rect, QPointF punto)
{
    using namespace AnclajeTuberiaInterno;
    // min and max order the limits, since std::clamp needs a low limit no greater than the high
    // one and a QRectF may have negative size.
    const double x =
        std::clamp(punto.x(), std::min(rect.left(), rect.right()), std::max(rect.left(), rect.right()));
    const double y =
        std::clamp(punto.y(), std::min(rect.top(), rect.bottom()), std::max(rect.top(), rect.bottom()));
    const double izquierda = x - rect.left();
    const double derecha = rect.right() - x;
    const double arriba = y - rect.top();
    const double abajo = rect.bottom() - y;
    const double minimo = std::min({izquierda, derecha, arriba, abajo});
    // Without width or height there is nothing to divide by, so the centre is used.
    double fx = rect.width() != 0 ? (x - rect.left()) / rect.width() : 0.5;
    double fy = rect.height() != 0 ? (y - rect.top()) / rect.height() : 0.5;
    // minimo is a copy of one of the four distances, so comparing with == is exact; ties go to
    // left, right, top and bottom, in that order.
    if (izquierda == minimo)
        fx = 0;
    else if (derecha == minimo)
        fx = 1;
    else if (arriba == minimo)
        fy = 0;
    else
        fy = 1;
    // On a 100 x 100 frame at the origin, (3, 40) gives fx = 0 and fy = 0.4; that is 0.1 from the
    // centre, so fy becomes 0.5.
    if ((fx == 0 || fx == 1) && std::abs(fy - 0.5) < atraccionCentro)
        fy = 0.5;
    if ((fy == 0 || fy == 1) && std::abs(fx - 0.5) < atraccionCentro)
        fx = 0.5;
    return AnclajeTuberia(elemento, fx, fy);
}

bool AnclajeTuberia::operator==(const AnclajeTuberia& otro) const
{
    return _elemento == otro._elemento && _fx == otro._fx && _fy == otro._fy && _aLo == otro._aLo &&
           _puerto == otro._puerto && AnclajeTuberiaInterno::mismoOpcional(_salida, otro._salida) &&
           _conBrida == otro._conBrida;
}

size_t qHash(const AnclajeTuberia& a, size_t semilla)
{
    // + 0.0 lleva -0 a 0: son iguales y deben dar el mismo hash.
    QtPrivate::QHashCombine combinar;
    semilla = combinar(semilla, a.elemento());
    semilla = combinar(semilla, a.fx() + 0.0);
    semilla = combinar(semilla, a.fy() + 0.0);
    // Presence is mixed in on its own, so an absent value and 0.0 don't feed the same data.
    semilla = combinar(semilla, a.aLo().has_value());
    semilla = combinar(semilla, a.aLo().value_or(0.0) + 0.0);
    semilla = combinar(semilla, a.puerto().has_value());
    semilla = combinar(semilla, a.puerto().value_or(0));
    semilla = combinar(semilla, a.salida().has_value());
    semilla = combinar(semilla, a.salida() ? a.salida()->x() + 0.0 : 0.0);
    semilla = combinar(semilla, a.salida() ? a.salida()->y() + 0.0 : 0.0);
    return combinar(semilla, a.conBrida());
}
