// Coste de programar y cancelar una acción en el reloj real (lo paga cada temporizador).

#include "Plataforma/Toolkit/Reloj.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

static void ProgramarYCancelar(benchmark::State& estado)
{
    int argc = 0;
    static QCoreApplication aplicacion(argc, nullptr);
    QObject contexto;
    for (auto _ : estado) {
        const auto id = Reloj::real().programar(std::chrono::seconds(60), &contexto, [] {});
        Reloj::real().cancelar(id);
    }
    QCoreApplication::processEvents();
}
BENCHMARK(ProgramarYCancelar);

BENCHMARK_MAIN();
