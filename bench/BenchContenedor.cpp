// Geometría de los huecos de un contenedor de 48 huecos en tres hojas (columnas automáticas y una
// hoja con celdas unidas), por llamada, frente a un bucle que solo coloca 48 rectángulos de rejilla:
// se calcula en cada movimiento del puntero.

#include "Diagrama/Documento/ElementoContenedor.h"

#include <nlohmann/json.hpp>

#include <benchmark/benchmark.h>

#include <cmath>

namespace BenchContenedor {

std::shared_ptr<const ElementoContenedor> contenedor(bool uniones)
{
    const std::string texto =
        std::string(R"({"id":"k","tipo":"contenedor","marco":{"x":40,"y":60,"ancho":1200,"alto":700},)") +
        R"("huecos":20,"hojas":[{"nombre":"B","huecos":16)" +
        (uniones ? R"(,"columnas":4,"uniones":[[0,5],[10,15]])" : "") + R"(},{"nombre":"C","huecos":12}]})";
    return std::static_pointer_cast<const ElementoContenedor>(
        ElementoDiagrama::desdeJson(nlohmann::ordered_json::parse(texto, nullptr, false)));
}

} // namespace BenchContenedor

static void RectsContenedor(benchmark::State& estado)
{
    const auto k = BenchContenedor::contenedor(estado.range(0) != 0);
    for (auto _ : estado) {
        const QList<Rectangulo> r = k->rects();
        benchmark::DoNotOptimize(r.constData());
    }
    estado.SetItemsProcessed(estado.iterations() * 48);
}
BENCHMARK(RectsContenedor)->Arg(0)->Arg(1)->ArgName("uniones");

// Referencia: 48 rectángulos en rejilla de 8 columnas, con redondeo, a una lista reservada.
static void BucleRectangulos(benchmark::State& estado)
{
    double ancho = 1200, alto = 640;
    benchmark::DoNotOptimize(ancho);
    benchmark::DoNotOptimize(alto);
    for (auto _ : estado) {
        QList<Rectangulo> r;
        r.reserve(48);
        const double cw = (ancho - 7 * 20) / 8;
        const double ch = (alto - 5 * 20) / 6;
        for (int k = 0; k < 48; ++k) {
            const double izquierda = std::round((k % 8) * (cw + 20) + 40);
            const int fila = k / 8;
            const double arriba = std::round(fila * (ch + 20) + 60);
            r.append({izquierda, arriba, izquierda + std::round(cw), arriba + std::round(ch)});
        }
        benchmark::DoNotOptimize(r.constData());
    }
    estado.SetItemsProcessed(estado.iterations() * 48);
}
BENCHMARK(BucleRectangulos);

BENCHMARK_MAIN();
