/*
 * Spreads boxes over a uniform grid so that a point looks at one cell and a rectangle at the cells
 * it spans. Each cell keeps indices in insertion order, and the stored box decides afterwards,
 * since sharing a cell does not mean touching.
 */
#include "RejillaAciertos.h"

#include <algorithm>
#include <cmath>

RejillaAciertos::RejillaAciertos(QRectF area, double celda) : _area(area), _celda(std::max(1.0, celda))
{
    // At least one column and one row, so celdaDe has a valid range to clamp to even with an empty
    // area.
    _columnas = std::max(1, static_cast<int>(std::ceil(_area.width() / _celda)));
    _filas = std::max(1, static_cast<int>(std::ceil(_area.height() / _celda)));
    _celdas.resize(static_cast<std::size_t>(_columnas) * static_cast<std::size_t>(_filas));
}

std::pair<int, int> RejillaAciertos::celdaDe(QPointF punto) const
{
    const int c = static_cast<int>(std::floor((punto.x() - _area.left()) / _celda));
    const int f = static_cast<int>(std::floor((punto.y() - _area.top()) / _celda));
    // What lies outside the area falls into the edge cells, on insertion and on lookup alike, so
    // it is still found.
    return {std::clamp(c, 0, _columnas - 1), std::clamp(f, 0, _filas - 1)};
}

void RejillaAciertos::anadir(int indice, const QRectF& caja)
{
    if (indice >= static_cast<int>(_cajas.size()))
        _cajas.resize(static_cast<std::size_t>(indice) + 1);
    _cajas[static_cast<std::size_t>(indice)] = caja;
    // A box without width and height is stored but enters no cell; a flat one, such as 40 × 0,
    // does enter.
    if (caja.isEmpty() && caja.width() <= 0 && caja.height() <= 0)
        return;
    const auto [c0, f0] = celdaDe(caja.topLeft());
    const auto [c1, f1] = celdaDe(caja.bottomRight());
    for (int f = f0; f <= f1; ++f)
        for (int c = c0; c <= c1; ++c)
            _celdas[static_cast<std::size_t>(f) * static_cast<std::size_t>(_columnas) +
                    static_cast<std::size_t>(c)]
                .push_back(indice);
}

QList<int> RejillaAciertos::en(QPointF punto) const
{
    QList<int> r;
    const auto [c, f] = celdaDe(punto);
    const auto& lista = _celdas[static_cast<std::size_t>(f) * static_cast<std::size_t>(_columnas) +
                                static_cast<std::size_t>(c)];
    // Walks the insertion order backwards, which gives largest first as long as indices are added
    // in ascending order.
    for (auto it = lista.rbegin(); it != lista.rend(); ++it)
        if (_cajas[static_cast<std::size_t>(*it)].contains(punto))
            r.append(*it);
    return r;
}

QList<int> RejillaAciertos::cortan(const QRectF& rect) const
{
    std::vector<int> r;
    const auto [c0, f0] = celdaDe(rect.topLeft());
    const auto [c1, f1] = celdaDe(rect.bottomRight());
    for (int f = f0; f <= f1; ++f)
        for (int c = c0; c <= c1; ++c)
            for (int i : _celdas[static_cast<std::size_t>(f) * static_cast<std::size_t>(_columnas) +
                                 static_cast<std::size_t>(c)])
                if (_cajas[static_cast<std::size_t>(i)].intersects(rect))
                    r.push_back(i);
    // A box that spans several cells comes out once per cell; unique needs the repeats to be
    // adjacent.
    std::sort(r.begin(), r.end());
    r.erase(std::unique(r.begin(), r.end()), r.end());
    return QList<int>(r.begin(), r.end());
}
