// Coste de registrar un valor en el histórico local según lo que ya guarda la clave: 10.000 frente a
// 100.000 puntos. La meta es que la razón entre ambos quede por debajo de 2.

#include "Dravium/HistoricoLocalRepositorio.h"

#include "Plataforma/Cajas/AlmacenCajas.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace BenchHistoricoLocalInterno {

void registrarConPuntos(benchmark::State& estado)
{
    int argc = 0;
    static QCoreApplication aplicacion(argc, nullptr);
    QTemporaryDir carpeta;
    auto almacen = std::make_unique<AlmacenCajas>(carpeta.path());
    Caja* caja = almacen->abrir(HistoricoLocalRepositorio::nombreCaja).valor();
    const ClaveHistorico clave{12, QStringLiteral("c0a80001-0001-4000-8000-000000000101"), 305};
    // Puntos recientes (nada que podar), uno cada 20 s hasta ahora.
    const qint64 ahora = QDateTime::currentMSecsSinceEpoch();
    const auto n = estado.range(0);
    nlohmann::ordered_json lista = nlohmann::ordered_json::array();
    for (qint64 i = n; i > 0; --i)
        lista.push_back({{"t", ahora - i * 20000}, {"v", 21.5}});
    (void)caja->poner(clave.texto(), std::move(lista));

    HistoricoLocalRepositorio repositorio(almacen.get());
    double valor = 0;
    for (auto _ : estado) {
        auto r = QCoro::waitFor(repositorio.registrar(clave, valor));
        benchmark::DoNotOptimize(r);
        valor += 0.1;
    }
    estado.SetLabel(std::to_string(n) + " puntos");
}

} // namespace BenchHistoricoLocalInterno

BENCHMARK(BenchHistoricoLocalInterno::registrarConPuntos)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
