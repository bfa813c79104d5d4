// Codificar y dibujar un código QR a PNG dentro del proceso (`pngDeQr`: matriz de libqrencode, dibujo con
// QPainter, PNG de 1200 píxeles) frente a la orden `qrencode` de Debian que escribe el mismo texto como PNG
// (un proceso por código, como lo haría quien la llamara). Los dos con 500 textos distintos (ninguno sale
// de la caché de matrices). Meta: al menos 20 veces más rápido por código.

#include <QCoreApplication>
#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include "Main/Navegacion/Pestanas/CodigosQr/EstiloQr.h"

using namespace Qt::StringLiterals;

namespace BenchCodigosQr {

constexpr int textos = 500;

QString texto(int serie, int i)
{
    return u"https://qr.velmora.test/"_s + QString::number(serie) + u'x' + QString::number(i);
}

void PngEnProceso(benchmark::State& estado)
{
    int serie = 0;
    for (auto _ : estado) {
        ++serie;
        for (int i = 0; i < textos; ++i) {
            auto png = pngDeQr(texto(serie, i), EstiloQr());
            benchmark::DoNotOptimize(png);
        }
    }
    estado.SetItemsProcessed(estado.iterations() * textos);
}
BENCHMARK(PngEnProceso)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

void PngConQrencode(benchmark::State& estado)
{
    const QString programa = QStandardPaths::findExecutable(u"qrencode"_s);
    if (programa.isEmpty()) {
        estado.SkipWithError("falta qrencode (scripts/paquetes.txt)");
        return;
    }
    QTemporaryDir dir;
    int serie = 1000;
    for (auto _ : estado) {
        ++serie;
        for (int i = 0; i < textos; ++i) {
            QProcess p;
            // Nivel M, modo byte, 4 módulos de margen y 41 píxeles por módulo (unos 1200 de ancho).
            p.start(programa, {u"-8"_s, u"-l"_s, u"M"_s, u"-s"_s, u"41"_s, u"-t"_s, u"PNG"_s, u"-o"_s,
                               dir.filePath(u"qr.png"_s), texto(serie, i)});
            p.waitForFinished(-1);
        }
    }
    estado.SetItemsProcessed(estado.iterations() * textos);
}
BENCHMARK(PngConQrencode)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

} // namespace BenchCodigosQr

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
