// Guardar una firma: capturar la capa de dibujo de un panel de 1000 de ancho con 2000 puntos de trazo (pintar
// los trazos a doble tamaño sobre transparente) y codificarla como PNG, frente a codificar con QImageWriter
// una imagen del mismo tamaño ya pintada. Objetivo: guardar cuesta como mucho 1,3 veces codificar solo.

#include "Main/Navegacion/Pestanas/ServicioTecnico/CampoFirma.h"

#include <QGuiApplication>

#include <benchmark/benchmark.h>

#include <cmath>

namespace BenchFirmaInterno {

// La capa de un panel de 1000 × 180 (dentro de su contorno de un píxel).
const QSize capa(998, 178);

// Una firma de 2000 puntos en 8 trazos: una onda que avanza por el panel, como la escribe una mano.
QList<TrazoFirma> firma()
{
    QList<TrazoFirma> trazos;
    for (int t = 0; t < 8; ++t) {
        TrazoFirma trazo;
        for (int i = 0; i < 250; ++i) {
            const double x = 40 + t * 115 + i * 0.42;
            const double y = 89 + 48 * std::sin(i * 0.11 + t) * std::cos(i * 0.037);
            trazo.append(QPointF(x, y));
        }
        trazos << trazo;
    }
    return trazos;
}

} // namespace BenchFirmaInterno

static void CapturarYCodificarFirma(benchmark::State& estado)
{
    using namespace BenchFirmaInterno;
    const auto trazos = firma();
    for (auto _ : estado) {
        QByteArray png = CampoFirma::codificarPng(CampoFirma::capturar(trazos, capa));
        benchmark::DoNotOptimize(png);
    }
}
BENCHMARK(CapturarYCodificarFirma)->Unit(benchmark::kMillisecond);

static void SoloCodificarImagenPintada(benchmark::State& estado)
{
    using namespace BenchFirmaInterno;
    const QImage pintada = CampoFirma::capturar(firma(), capa);
    for (auto _ : estado) {
        QByteArray png = CampoFirma::codificarPng(pintada);
        benchmark::DoNotOptimize(png);
    }
}
BENCHMARK(SoloCodificarImagenPintada)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
