#include "Agrupador.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

namespace AgrupadorInterno {

constexpr std::uint64_t vacia = std::numeric_limits<std::uint64_t>::max();

std::uint64_t dispersar(std::uint64_t clave)
{
    return clave * 0x9E3779B97F4A7C15ull;
}

} // namespace AgrupadorInterno

Agrupador::Agrupador(double radioPx, int zoomMin, int zoomMax)
    : _radioPx(radioPx), _zoomMin(zoomMin), _zoomMax(std::max(zoomMin, zoomMax)),
      _niveles(size_t(_zoomMax - _zoomMin + 2))
{}

double Agrupador::radio(int zoom) const
{
    return _radioPx / Mercator::tamanoMundo(zoom);
}

int Agrupador::nivel(double zoom) const
{
    return std::clamp(int(std::floor(zoom)), _zoomMin, _zoomMax + 1);
}

const std::vector<Agrupador::Nodo>& Agrupador::nodos(int nivel) const
{
    return _niveles[size_t(std::clamp(nivel, _zoomMin, _zoomMax + 1) - _zoomMin)].nodos;
}

void Agrupador::ordenar(Nivel& nivel, double celda) const
{
    nivel.celda = celda;
    nivel.columnas = std::uint64_t(std::floor(1 / celda)) + 2;
    nivel.rejilla.resize(nivel.nodos.size());
    for (size_t i = 0; i < nivel.nodos.size(); ++i) {
        const auto& n = nivel.nodos[i];
        const auto cx = std::uint64_t(std::clamp(n.x, 0.0, 1.0) / celda);
        const auto cy = std::uint64_t(std::clamp(n.y, 0.0, 1.0) / celda);
        nivel.rejilla[i] = {cy * nivel.columnas + cx, int(i)};
    }
    std::sort(nivel.rejilla.begin(), nivel.rejilla.end(),
              [](const Clave& a, const Clave& b) { return a.celda < b.celda; });
    // Cada tramo de una misma celda, en la tabla: una vecindad son nueve búsquedas directas.
    const size_t capacidad = std::bit_ceil(std::max<size_t>(16, nivel.rejilla.size() * 2));
    nivel.celdas.assign(capacidad, {AgrupadorInterno::vacia, 0, 0});
    const std::uint64_t mascara = capacidad - 1;
    for (size_t a = 0; a < nivel.rejilla.size();) {
        size_t b = a + 1;
        while (b < nivel.rejilla.size() && nivel.rejilla[b].celda == nivel.rejilla[a].celda)
            ++b;
        std::uint64_t h = AgrupadorInterno::dispersar(nivel.rejilla[a].celda) & mascara;
        while (nivel.celdas[h].clave != AgrupadorInterno::vacia)
            h = (h + 1) & mascara;
        nivel.celdas[h] = {nivel.rejilla[a].celda, int(a), int(b)};
        a = b;
    }
}

const Agrupador::Celda* Agrupador::buscar(const Nivel& nivel, std::uint64_t clave)
{
    const std::uint64_t mascara = nivel.celdas.size() - 1;
    for (std::uint64_t h = AgrupadorInterno::dispersar(clave) & mascara;; h = (h + 1) & mascara) {
        const Celda& c = nivel.celdas[h];
        if (c.clave == clave)
            return &c;
        if (c.clave == AgrupadorInterno::vacia)
            return nullptr;
    }
}

void Agrupador::fila(const Nivel& nivel, std::int64_t fila, std::int64_t c0, std::int64_t c1,
                     std::vector<int>& salida)
{
    const auto maximo = std::int64_t(nivel.columnas) - 1;
    if (fila < 0 || fila > maximo)
        return;
    c0 = std::max<std::int64_t>(c0, 0);
    c1 = std::min(c1, maximo);
    if (c0 > c1)
        return;
    const auto desde = std::uint64_t(fila) * nivel.columnas + std::uint64_t(c0);
    const auto hasta = std::uint64_t(fila) * nivel.columnas + std::uint64_t(c1);
    auto it = std::lower_bound(nivel.rejilla.begin(), nivel.rejilla.end(), desde,
                               [](const Clave& c, std::uint64_t v) { return c.celda < v; });
    for (; it != nivel.rejilla.end() && it->celda <= hasta; ++it)
        salida.push_back(it->indice);
}

void Agrupador::indexar(const std::vector<PosicionGeo>& posiciones)
{
    Nivel& hojas = _niveles.back();
    hojas = Nivel{};
    hojas.nodos.reserve(posiciones.size());
    for (size_t i = 0; i < posiciones.size(); ++i) {
        const QPointF p = Mercator::proyectar(posiciones[i], 0) / Mercator::ladoTesela;
        hojas.nodos.push_back({p.x(), p.y(), 1, int(i), 0, 0});
    }
    std::vector<char> visitado;
    for (int z = _zoomMax; z >= _zoomMin; --z) {
        Nivel& arriba = _niveles[size_t(z + 1 - _zoomMin)];
        Nivel& nivel = _niveles[size_t(z - _zoomMin)];
        nivel = Nivel{};
        const double r = radio(z);
        const double r2 = r * r;
        ordenar(arriba, r);
        visitado.assign(arriba.nodos.size(), 0);
        nivel.nodos.reserve(arriba.nodos.size());
        nivel.hijos.reserve(arriba.nodos.size());
        for (size_t i = 0; i < arriba.nodos.size(); ++i) {
            if (visitado[i])
                continue;
            visitado[i] = 1;
            const Nodo& n = arriba.nodos[i];
            const auto cx = std::int64_t(std::clamp(n.x, 0.0, 1.0) / r);
            const auto cy = std::int64_t(std::clamp(n.y, 0.0, 1.0) / r);
            Nodo nuevo = n;
            nuevo.hijosDesde = int(nivel.hijos.size());
            nivel.hijos.push_back(int(i));
            double sx = n.x * n.total;
            double sy = n.y * n.total;
            int total = n.total;
            // Los vecinos de las 3 × 3 celdas alrededor, sin pasar por una lista intermedia.
            const auto maximo = std::int64_t(arriba.columnas) - 1;
            for (std::int64_t f = std::max<std::int64_t>(cy - 1, 0); f <= std::min(cy + 1, maximo); ++f) {
                for (std::int64_t c = std::max<std::int64_t>(cx - 1, 0); c <= std::min(cx + 1, maximo); ++c) {
                    const Celda* celda =
                        buscar(arriba, std::uint64_t(f) * arriba.columnas + std::uint64_t(c));
                    if (!celda)
                        continue;
                    for (int k = celda->desde; k < celda->hasta; ++k) {
                        const auto j = size_t(arriba.rejilla[size_t(k)].indice);
                        if (visitado[j])
                            continue;
                        const Nodo& v = arriba.nodos[j];
                        const double dx = v.x - n.x;
                        const double dy = v.y - n.y;
                        if (dx * dx + dy * dy > r2)
                            continue;
                        visitado[j] = 1;
                        sx += v.x * v.total;
                        sy += v.y * v.total;
                        total += v.total;
                        nivel.hijos.push_back(int(j));
                    }
                }
            }
            nuevo.hijosHasta = int(nivel.hijos.size());
            if (total > n.total) {
                nuevo.x = sx / total;
                nuevo.y = sy / total;
                nuevo.total = total;
                nuevo.id = int(nivel.nodos.size());
            }
            nivel.nodos.push_back(nuevo);
        }
    }
    // La rejilla del nivel más bajo, para consultarlo.
    ordenar(_niveles.front(), radio(_zoomMin - 1));
}

void Agrupador::consultar(const QRectF& mundo, double zoom, std::vector<int>& salida) const
{
    salida.clear();
    const Nivel& n = _niveles[size_t(nivel(zoom) - _zoomMin)];
    if (n.nodos.empty())
        return;
    const auto c0 = std::int64_t(std::floor(mundo.left() / n.celda));
    const auto c1 = std::int64_t(std::floor(mundo.right() / n.celda));
    const auto f0 = std::int64_t(std::floor(mundo.top() / n.celda));
    const auto f1 = std::int64_t(std::floor(mundo.bottom() / n.celda));
    for (std::int64_t f = f0; f <= f1; ++f)
        fila(n, f, c0, c1, salida);
    // Las celdas del borde pueden traer nodos algo fuera.
    std::erase_if(salida, [&](int i) {
        const Nodo& d = n.nodos[size_t(i)];
        return d.x < mundo.left() || d.x > mundo.right() || d.y < mundo.top() || d.y > mundo.bottom();
    });
}

std::vector<int> Agrupador::hojas(int nivelInicial, int indice) const
{
    std::vector<int> resultado;
    std::vector<std::pair<int, int>> pendientes{{std::clamp(nivelInicial, _zoomMin, _zoomMax + 1), indice}};
    while (!pendientes.empty()) {
        const auto [z, i] = pendientes.back();
        pendientes.pop_back();
        const Nivel& n = _niveles[size_t(z - _zoomMin)];
        const Nodo& nodo = n.nodos[size_t(i)];
        if (z == _zoomMax + 1) {
            resultado.push_back(nodo.id);
            continue;
        }
        for (int h = nodo.hijosDesde; h < nodo.hijosHasta; ++h)
            pendientes.emplace_back(z + 1, n.hijos[size_t(h)]);
    }
    std::sort(resultado.begin(), resultado.end());
    return resultado;
}
