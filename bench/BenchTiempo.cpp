// Un fotograma de doce iconos del cielo animados de 48 px (cada uno con sus nubes, lluvia, nieve, rayo...):
// las capas desenfocadas (sombras de nubes y luna, resplandor del rayo) hechas una vez y compuestas en cada
// fotograma, frente al mismo dibujo con cada desenfoque hecho de nuevo en cada fotograma.

#include "Diagrama/Tiempo/IconoTiempo.h"
#include "Plataforma/Fuentes/Fuentes.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <memory>
#include <vector>

namespace BenchTiempo {

constexpr int lado = 48;
const char* const simbolos[] = {"clearsky_day", "clearsky_night",
                                "fair_day",     "partlycloudy_night",
                                "cloudy",       "fog",
                                "heavyrain",    "lightrainshowers_day",
                                "rain_night",   "heavysleetshowers_day",
                                "lightsnow",    "rainandthunder"};

void fotogramas(benchmark::State& estado, bool sinCaches)
{
    std::vector<std::unique_ptr<IconoTiempo>> iconos;
    for (const char* s : simbolos)
        iconos.push_back(std::make_unique<IconoTiempo>(QString::fromLatin1(s)));
    QImage imagen(QSize(6 * lado, 2 * lado), QImage::Format_ARGB32_Premultiplied);
    imagen.fill(Qt::white);
    QPainter p(&imagen);
    const auto fotograma = [&](qint64 tiempoMs) {
        const double t = IconoTiempo::fase(tiempoMs);
        for (std::size_t i = 0; i < iconos.size(); ++i)
            iconos[i]->pintar(p, QRectF(double(i % 6) * lado, (i < 6 ? 0.0 : 1.0) * lado, lado, lado), t,
                              sinCaches);
    };
    // El primero (el que hace las capas) fuera de la medida.
    fotograma(0);
    qint64 n = 1;
    for (auto _ : estado)
        fotograma(16 * n++);
    p.end();
    int capas = 0;
    for (const auto& i : iconos)
        capas += i->capasHechas();
    estado.counters["capas"] = capas;
}

void DoceIconosGuardados(benchmark::State& estado)
{
    fotogramas(estado, false);
}
void DoceIconosDesenfoqueCadaFotograma(benchmark::State& estado)
{
    fotogramas(estado, true);
}

} // namespace BenchTiempo

BENCHMARK(BenchTiempo::DoceIconosGuardados)->Unit(benchmark::kMicrosecond);
BENCHMARK(BenchTiempo::DoceIconosDesenfoqueCadaFotograma)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Fuentes::registrar();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
