// Las islas de las piezas de un modelo 3D: 50.000 cajas al azar (semilla fija) en un cubo de 200 de lado,
// de tamaños muy distintos, agrupadas por celdas de una rejilla frente a comparar todos los pares.

#include "Plataforma/Conversor3D/Islas3D.h"

#include <benchmark/benchmark.h>

#include <numeric>
#include <random>
#include <vector>

using namespace Conversor3D;

namespace BenchIslas3D {

const QList<std::optional<Caja3>>& cajas()
{
    static const QList<std::optional<Caja3>> lista = [] {
        std::mt19937 azar(20261220);
        std::uniform_real_distribution<double> x(0, 200), lado(0.02, 1.6);
        std::bernoulli_distribution sinCaja(0.01);
        QList<std::optional<Caja3>> v;
        for (int i = 0; i < 50000; ++i) {
            if (sinCaja(azar)) {
                v.append(std::nullopt);
                continue;
            }
            const double a = x(azar), b = x(azar), c = x(azar);
            v.append(Caja3{a, b, c, a + lado(azar), b + lado(azar), c + lado(azar)});
        }
        return v;
    }();
    return lista;
}

void AgruparEnIslas(benchmark::State& estado)
{
    const auto& c = cajas();
    for (auto _ : estado) {
        auto islas = agruparEnIslas(c);
        benchmark::DoNotOptimize(islas);
    }
}
BENCHMARK(AgruparEnIslas)->Unit(benchmark::kMillisecond);

// La referencia: la misma tolerancia, cada par comparado y unido en el mismo bosque; las islas formadas
// sin absorber ni ordenar (eso cuesta igual a los dos).
void TodosLosPares(benchmark::State& estado)
{
    const auto& c = cajas();
    for (auto _ : estado) {
        std::vector<int> validas;
        for (int i = 0; i < c.size(); ++i) {
            if (c[i])
                validas.push_back(i);
        }
        Caja3 escena = *c[validas.front()];
        for (int i : validas)
            escena = escena.unionCon(*c[i]);
        const double t = 0.005 * escena.diagonal();
        std::vector<int> padre(size_t(c.size()));
        std::iota(padre.begin(), padre.end(), 0);
        auto raiz = [&padre](int i) {
            while (padre[size_t(i)] != i) {
                padre[size_t(i)] = padre[size_t(padre[size_t(i)])];
                i = padre[size_t(i)];
            }
            return i;
        };
        for (size_t k = 0; k < validas.size(); ++k) {
            const Caja3& a = *c[validas[k]];
            for (size_t l = k + 1; l < validas.size(); ++l) {
                const Caja3& b = *c[validas[l]];
                if (a.minX <= b.maxX + t && b.minX <= a.maxX + t && a.minY <= b.maxY + t &&
                    b.minY <= a.maxY + t && a.minZ <= b.maxZ + t && b.minZ <= a.maxZ + t) {
                    const int ra = raiz(validas[k]), rb = raiz(validas[l]);
                    if (ra != rb)
                        padre[size_t(ra)] = rb;
                }
            }
        }
        std::vector<int> islas(size_t(c.size()), -1);
        int n = 0;
        for (int i : validas) {
            if (islas[size_t(raiz(i))] < 0)
                islas[size_t(raiz(i))] = n++;
        }
        benchmark::DoNotOptimize(n);
    }
}
BENCHMARK(TodosLosPares)->Unit(benchmark::kMillisecond);

} // namespace BenchIslas3D

BENCHMARK_MAIN();
