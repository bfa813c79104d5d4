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

// Ordena por `celda` con pasadas de 11 bits (LSD), solo las que hacen falta para la clave mayor.
template <typename C> void ordenarPorBase(std::vector<C>& v)
{
    if (v.size() < 64) {
        std::sort(v.begin(), v.end(), [](const C& a, const C& b) { return a.celda < b.celda; });
        return;
    }
    std::uint64_t mayor = 0;
    for (const C& c : v)
        mayor = std::max(mayor, c.celda);
    std::vector<C> otro(v.size());
    std::vector<std::uint32_t> cuenta(2048);
    for (int desplazamiento = 0; desplazamiento < 64 && (mayor >> desplazamiento) != 0;
         desplazamiento += 11) {
        std::fill(cuenta.begin(), cuenta.end(), 0);
        for (const C& c : v)
            ++cuenta[(c.celda >> desplazamiento) & 2047];
        std::uint32_t suma = 0;
        for (auto& n : cuenta) {
            const std::uint32_t x = n;
            n = suma;
            suma += x;
        }
        for (const C& c : v)
            otro[cuenta[(c.celda >> desplazamiento) & 2047]++] = c;
        v.swap(otro);
    }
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
    AgrupadorInterno::ordenarPorBase(nivel.rejilla);
    // Cada tramo de una misma celda, en orden, y su posición en la tabla de dispersión.
    nivel.celdas.clear();
    for (size_t a = 0; a < nivel.rejilla.size();) {
        size_t b = a + 1;
        while (b < nivel.rejilla.size() && nivel.rejilla[b].celda == nivel.rejilla[a].celda)
            ++b;
        nivel.celdas.push_back({nivel.rejilla[a].celda, int(a), int(b)});
        a = b;
    }
    const size_t capacidad = std::bit_ceil(std::max<size_t>(16, nivel.celdas.size() * 2));
    nivel.tabla.assign(capacidad, -1);
    const std::uint64_t mascara = capacidad - 1;
    for (size_t i = 0; i < nivel.celdas.size(); ++i) {
        std::uint64_t h = AgrupadorInterno::dispersar(nivel.celdas[i].clave) & mascara;
        while (nivel.tabla[h] >= 0)
            h = (h + 1) & mascara;
        nivel.tabla[h] = int(i);
    }
}

int Agrupador::buscar(const Nivel& nivel, std::uint64_t clave)
{
    const std::uint64_t mascara = nivel.tabla.size() - 1;
    for (std::uint64_t h = AgrupadorInterno::dispersar(clave) & mascara;; h = (h + 1) & mascara) {
        const int i = nivel.tabla[h];
        if (i < 0 || nivel.celdas[size_t(i)].clave == clave)
            return i;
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
            const auto absorber = [&](int posicion) {
                const Celda& celda = arriba.celdas[size_t(posicion)];
                for (int k = celda.desde; k < celda.hasta; ++k) {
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
            };
            // Por fila, la celda central y, en la lista ordenada, sus vecinas de la misma fila (las de
            // al lado si existen); sin la central, las dos laterales por separado.
            const int ultima = int(arriba.celdas.size()) - 1;
            for (std::int64_t f = std::max<std::int64_t>(cy - 1, 0); f <= std::min(cy + 1, maximo); ++f) {
                const std::uint64_t centro = std::uint64_t(f) * arriba.columnas + std::uint64_t(cx);
                const int c = buscar(arriba, centro);
                if (c >= 0) {
                    absorber(c);
                    if (cx > 0 && c > 0 && arriba.celdas[size_t(c) - 1].clave == centro - 1)
                        absorber(c - 1);
                    if (cx < maximo && c < ultima && arriba.celdas[size_t(c) + 1].clave == centro + 1)
                        absorber(c + 1);
                    continue;
                }
                if (cx > 0) {
                    if (const int izq = buscar(arriba, centro - 1); izq >= 0)
                        absorber(izq);
                }
                if (cx < maximo) {
                    if (const int der = buscar(arriba, centro + 1); der >= 0)
                        absorber(der);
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
