// Índice de agrupación del mapa: 5.000 chinchetas repartidas por la península (semilla fija) y una
// consulta de la vista de partida de la pestaña de inicio. Con VELMORA_BENCH_MAPA escribe los puntos y
// la vista en puntos.json para la referencia (bench/mapa/medir.sh).

#include "Plataforma/Mapa/Agrupador.h"
#include "Plataforma/Mapa/Mercator.h"

#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QFile>

#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace BenchAgrupador {

constexpr double zoomVista = 6;
constexpr double anchoVista = 1280;
constexpr double altoVista = 600;
const PosicionGeo centroVista{40.2, -3.7};

// Puntos en núcleos alrededor de ciudades y algunos sueltos, como una cartera real de instalaciones.
const std::vector<PosicionGeo>& puntos()
{
    static const std::vector<PosicionGeo> lista = [] {
        std::mt19937 azar(20251217);
        const std::vector<PosicionGeo> ciudades{{40.42, -3.70}, {41.39, 2.17},  {39.47, -0.38},
                                                {37.39, -5.98}, {43.26, -2.93}, {41.65, -0.89},
                                                {36.72, -4.42}, {42.88, -8.54}};
        std::normal_distribution<double> nucleo(0, 0.35);
        std::uniform_real_distribution<double> lat(36.0, 43.7);
        std::uniform_real_distribution<double> lon(-9.3, 3.3);
        std::uniform_int_distribution<int> ciudad(0, int(ciudades.size()) - 1);
        std::vector<PosicionGeo> v;
        for (int i = 0; i < 5000; ++i) {
            if (i % 5 == 0) {
                v.push_back({lat(azar), lon(azar)});
            } else {
                const auto& c = ciudades[size_t(ciudad(azar))];
                v.push_back({c.latitud + nucleo(azar), c.longitud + nucleo(azar)});
            }
        }
        return v;
    }();
    return lista;
}

QRectF vistaMundo()
{
    const double s = Mercator::tamanoMundo(zoomVista);
    const QPointF c = Mercator::proyectar(centroVista, zoomVista);
    return {(c.x() - anchoVista / 2) / s, (c.y() - altoVista / 2) / s, anchoVista / s, altoVista / s};
}

// Con todas las cifras, para que la referencia agrupe exactamente los mismos puntos.
std::string cifras(double v)
{
    char texto[32];
    std::snprintf(texto, sizeof texto, "%.17g", v);
    return texto;
}

void escribirPuntos()
{
    const QByteArray carpeta = qgetenv("VELMORA_BENCH_MAPA");
    if (carpeta.isEmpty())
        return;
    std::string json = "{\"puntos\": [";
    const auto& v = puntos();
    for (size_t i = 0; i < v.size(); ++i) {
        if (i > 0)
            json += ',';
        json += '[';
        json += cifras(v[i].latitud);
        json += ',';
        json += cifras(v[i].longitud);
        json += ']';
    }
    const QRectF m = vistaMundo();
    const PosicionGeo noroeste = Mercator::desproyectar(m.topLeft() * Mercator::ladoTesela, 0);
    const PosicionGeo sureste = Mercator::desproyectar(m.bottomRight() * Mercator::ladoTesela, 0);
    json += "], \"vista\": {\"oeste\": " + cifras(noroeste.longitud) +
            ", \"sur\": " + cifras(sureste.latitud) + ", \"este\": " + cifras(sureste.longitud) +
            ", \"norte\": " + cifras(noroeste.latitud) + ", \"zoom\": " + cifras(zoomVista) + "}}";
    QFile f(QString::fromLocal8Bit(carpeta) + QStringLiteral("/puntos.json"));
    if (f.open(QIODevice::WriteOnly))
        f.write(QByteArray::fromStdString(json));
}

} // namespace BenchAgrupador

// El mapa de inicio guarda su índice y lo vuelve a indexar cuando cambian las instalaciones; la
// referencia hace lo mismo con una sola instancia de supercluster.
static void BM_Indexar5000(benchmark::State& estado)
{
    const auto& v = BenchAgrupador::puntos();
    Agrupador a(30, 3, 17);
    for (auto _ : estado) {
        a.indexar(v);
        benchmark::DoNotOptimize(a.totalNodos());
    }
}
BENCHMARK(BM_Indexar5000)->Unit(benchmark::kMillisecond);

static void BM_ConsultaVista(benchmark::State& estado)
{
    Agrupador a(30, 3, 17);
    a.indexar(BenchAgrupador::puntos());
    const QRectF vista = BenchAgrupador::vistaMundo();
    std::vector<int> salida;
    for (auto _ : estado) {
        a.consultar(vista, BenchAgrupador::zoomVista, salida);
        benchmark::DoNotOptimize(salida.data());
    }
    estado.counters["nodos"] = double(salida.size());
}
BENCHMARK(BM_ConsultaVista)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    BenchAgrupador::escribirPuntos();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
