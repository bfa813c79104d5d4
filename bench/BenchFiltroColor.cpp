// Filtro de color de los medios del diagrama sobre un fotograma de 1920 × 1080: la matriz compuesta
// (saturación, contraste, brillo e inversión) aplicada línea a línea, frente a la referencia de un bucle
// píxel a píxel con QImage::pixel y setPixel y la misma matriz.

#include "Diagrama/Escena/FiltroColorImagen.h"

#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <random>

namespace BenchFiltroColor {

QImage fotograma()
{
    QImage imagen(1920, 1080, QImage::Format_ARGB32);
    std::mt19937 azar(20251217);
    for (int y = 0; y < imagen.height(); ++y) {
        auto* linea = reinterpret_cast<QRgb*>(imagen.scanLine(y));
        for (int x = 0; x < imagen.width(); ++x)
            linea[x] = 0xFF000000u | (azar() & 0xFFFFFFu);
    }
    return imagen;
}

MatrizColor matriz()
{
    const auto efectos = EfectosImagen::desdeJson(nlohmann::ordered_json::parse(
        R"({"saturacion":0.6,"contraste":1.3,"brillo":0.08,"invertirColores":true})"));
    return *filtroColorImagen(efectos);
}

void Filtro(benchmark::State& estado)
{
    QImage imagen = fotograma();
    const MatrizColor m = matriz();
    for (auto _ : estado) {
        FiltroColor::aplicar(imagen, m);
        benchmark::DoNotOptimize(imagen.constBits());
    }
}

// La referencia: cada píxel por pixel() y setPixel(), con la misma cuenta en coma flotante.
void PixelAPixel(benchmark::State& estado)
{
    QImage imagen = fotograma();
    const MatrizColor m = matriz();
    const auto canal = [&](int fila, double r, double g, double b, double a) {
        const double v = m[fila * 5] * r + m[fila * 5 + 1] * g + m[fila * 5 + 2] * b + m[fila * 5 + 3] * a +
                         m[fila * 5 + 4];
        return static_cast<int>(std::clamp(v + 0.5, 0.0, 255.0));
    };
    for (auto _ : estado) {
        for (int y = 0; y < imagen.height(); ++y)
            for (int x = 0; x < imagen.width(); ++x) {
                const QRgb p = imagen.pixel(x, y);
                const double r = qRed(p), g = qGreen(p), b = qBlue(p), a = qAlpha(p);
                imagen.setPixel(
                    x, y, qRgba(canal(0, r, g, b, a), canal(1, r, g, b, a), canal(2, r, g, b, a), qAlpha(p)));
            }
        benchmark::DoNotOptimize(imagen.constBits());
    }
}

BENCHMARK(Filtro)->Unit(benchmark::kMillisecond);
BENCHMARK(PixelAPixel)->Unit(benchmark::kMillisecond);

} // namespace BenchFiltroColor

BENCHMARK_MAIN();
