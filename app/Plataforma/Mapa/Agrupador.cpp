#include "Agrupador.h"

#include <algorithm>
#include <cmath>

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
    std::vector<int> vecinos;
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
            vecinos.clear();
            for (std::int64_t f = cy - 1; f <= cy + 1; ++f)
                fila(arriba, f, cx - 1, cx + 1, vecinos);
            Nodo nuevo = n;
            nuevo.hijosDesde = int(nivel.hijos.size());
            nivel.hijos.push_back(int(i));
            double sx = n.x * n.total;
            double sy = n.y * n.total;
            int total = n.total;
            for (int j : vecinos) {
                if (visitado[size_t(j)])
                    continue;
                const Nodo& v = arriba.nodos[size_t(j)];
                const double dx = v.x - n.x;
                const double dy = v.y - n.y;
                if (dx * dx + dy * dy > r2)
                    continue;
                visitado[size_t(j)] = 1;
                sx += v.x * v.total;
                sy += v.y * v.total;
                total += v.total;
                nivel.hijos.push_back(j);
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
