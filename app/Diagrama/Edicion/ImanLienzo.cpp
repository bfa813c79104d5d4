/*
 * Works out how far a dragged or resized box jumps to line up with something near it. Each axis is
 * solved alone: the nearest edge or centre of the screen or of another box wins if it lies within
 * the threshold, and an axis without such a match can fall back to the grid step. The matched
 * coordinates then become guide segments measured against the box as it ends up, so the shift has
 * to be settled first.
 */
#include "Diagrama/Edicion/ImanLienzo.h"

#include <array>
#include <cmath>

namespace ImanLienzoInterno {

using Lineas = std::array<double, 3>;

// Izquierda, centro, derecha.
Lineas xs(const QRectF& r)
{
    return {r.left(), r.left() + r.width() / 2, r.right()};
}

// Arriba, medio, abajo.
Lineas ys(const QRectF& r)
{
    return {r.top(), r.top() + r.height() / 2, r.bottom()};
}

// `diferencia` is the signed shift to add to the box's own line; `candidato` is the coordinate it
// lands on, kept so that the guide is drawn there.
struct Pareja
{
    double diferencia;
    double candidato;
};

// La línea más cercana dentro del umbral. Ante un empate gana el valor propio anterior y luego el
// candidato anterior (la pantalla antes que las otras cajas).
template <typename Propios>
std::optional<Pareja> mejor(const Propios& propios, const QList<QRectF>& candidatas, bool enX, double umbral)
{
    std::optional<Pareja> elegido;
    double mejorAbs = 0;
    for (const double propio : propios) {
        for (const QRectF& c : candidatas) {
            for (const double v : enX ? xs(c) : ys(c)) {
                const double d = v - propio;
                const double a = std::abs(d);
                if (a <= umbral && (!elegido || a < mejorAbs)) {
                    elegido = Pareja{d, v};
                    mejorAbs = a;
                }
            }
        }
    }
    return elegido;
}

// round(valor / paso) × paso − valor, con las mitades lejos del cero.
double aCuadricula(double valor, double paso)
{
    // With step 8, 13 gives round(1.625) × 8 − 13 = 3, and 12 gives 2 × 8 − 12 = 4. It divides by
    // `paso`, so callers check that it is above zero.
    return std::round(valor / paso) * paso - valor;
}

bool tocaLinea(const Lineas& lineas, double posicion)
{
    // Half a unit of slack, because coordinates reached by sums and halves seldom match exactly.
    for (const double v : lineas)
        if (std::abs(v - posicion) < 0.5)
            return true;
    return false;
}

QList<GuiaLienzo> guiasDe(const QRectF& caja, const QList<QRectF>& candidatas, std::optional<double> x,
                          std::optional<double> y)
{
    QList<GuiaLienzo> r;
    if (x) {
        // The guide starts as long as the box's own side and stretches to the far ends of each
        // candidate lying on the same line.
        double desde = caja.top(), hasta = caja.bottom();
        for (const QRectF& c : candidatas)
            if (tocaLinea(xs(c), *x)) {
                desde = std::min(desde, c.top());
                hasta = std::max(hasta, c.bottom());
            }
        r.append({true, *x, desde, hasta});
    }
    if (y) {
        double desde = caja.left(), hasta = caja.right();
        for (const QRectF& c : candidatas)
            if (tocaLinea(ys(c), *y)) {
                desde = std::min(desde, c.left());
                hasta = std::max(hasta, c.right());
            }
        r.append({false, *y, desde, hasta});
    }
    return r;
}

QList<QRectF> candidatasDe(const QRectF& pantalla, const QList<QRectF>& otras)
{
    QList<QRectF> r;
    r.reserve(otras.size() + 1);
    // The screen goes first because `mejor` settles ties by order.
    r.append(pantalla);
    r.append(otras);
    return r;
}

} // namespace ImanLienzoInterno

size_t qHash(const GuiaLienzo& guia, size_t semilla) noexcept
{
    return qHashMulti(semilla, guia.vertical, guia.posicion, guia.desde, guia.hasta);
}

const ResultadoIman& ResultadoIman::ninguno()
{
    static const ResultadoIman cero;
    return cero;
}

ResultadoIman imanMover(const QRectF& caja, std::optional<double> paso, bool guias, const QRectF& pantalla,
                        const QList<QRectF>& otras, double umbral)
{
    using namespace ImanLienzoInterno;
    const QList<QRectF> candidatas = candidatasDe(pantalla, otras);
    double dx = 0, dy = 0;
    std::optional<double> x, y;
    if (guias) {
        if (const auto m = mejor(xs(caja), candidatas, true, umbral)) {
            dx = m->diferencia;
            x = m->candidato;
        }
        if (const auto m = mejor(ys(caja), candidatas, false, umbral)) {
            dy = m->diferencia;
            y = m->candidato;
        }
    }
    if (paso && *paso > 0) {
        // The grid moves just the axes that found no guide, and it aligns the left and top edges,
        // not the centre or the far ones.
        if (!x)
            dx = aCuadricula(caja.left(), *paso);
        if (!y)
            dy = aCuadricula(caja.top(), *paso);
    }
    if (!x && !y) {
        if (dx == 0 && dy == 0)
            return ResultadoIman::ninguno();
        return {QPointF(dx, dy), {}};
    }
    // Guides are measured on the shifted box: a left edge at 97 pulled to 100 moves by 3, and its
    // top and bottom shift with dy too.
    return {QPointF(dx, dy), guiasDe(caja.translated(dx, dy), candidatas, x, y)};
}

std::pair<QRectF, QList<GuiaLienzo>> imanRedimensionar(int signoX, int signoY, const QRectF& caja,
                                                       std::optional<double> paso, bool guias,
                                                       const QRectF& pantalla, double umbral,
                                                       const QList<QRectF>& otras)
{
    using namespace ImanLienzoInterno;
    const QList<QRectF> candidatas = candidatasDe(pantalla, otras);
    double izquierda = caja.left(), arriba = caja.top(), derecha = caja.right(), abajo = caja.bottom();
    std::optional<double> x, y;
    // Here a single edge seeks its line, so the centre and the opposite edge do not attract. A
    // guide wins over the grid.
    const auto pegar = [&](double& borde, bool enX, std::optional<double>& encontrado) {
        std::optional<Pareja> m;
        if (guias)
            m = mejor(std::array<double, 1>{borde}, candidatas, enX, umbral);
        if (m) {
            borde += m->diferencia;
            encontrado = m->candidato;
        } else if (paso && *paso > 0) {
            borde += aCuadricula(borde, *paso);
        }
    };
    if (signoX != 0)
        pegar(signoX < 0 ? izquierda : derecha, true, x);
    if (signoY != 0)
        pegar(signoY < 0 ? arriba : abajo, false, y);
    const QRectF resultado(QPointF(izquierda, arriba), QPointF(derecha, abajo));
    // An edge dragged past the opposite one gives a negative width or height, which also ends
    // here.
    if (resultado.width() < ImanLienzo::ladoMinimo || resultado.height() < ImanLienzo::ladoMinimo)
        return {caja, {}};
    return {resultado, guiasDe(resultado, candidatas, x, y)};
}
