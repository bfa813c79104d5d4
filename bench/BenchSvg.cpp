// El SVG de la pantalla sembrada de 1920 × 1080 (200 tarjetas, 150 iconos, 60 tuberías que fluyen, 300
// etiquetas y 2 gráficas): el generador (lo vectorial como vectores, el texto como texto, lo demás como
// PNG de lo que pintó el visor, a escala 2), frente a la misma pantalla pintada por el camino vectorial de
// la escena sobre QSvgGenerator. Cuenta también los bytes de cada documento.
//
//   QT_QPA_PLATFORM=offscreen build/bench/bench_svg
//
// Con VELMORA_SVG_SALIDA=<carpeta>, antes de medir deja allí pantalla.svg y pantalla.png (la misma pantalla
// por el camino de trama) para mirarlas en un navegador.

#include "MuestraDiagrama.h"
#include "RelojFalso.h"

#include "Diagrama/Escena/EscenaDiagrama.h"
#include "Diagrama/Exportar/GeneradorSvg.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QSvgGenerator>

#include <zlib.h>

#include <QCoroTask>

using namespace Qt::StringLiterals;

namespace BenchSvg {

// La pantalla sembrada en una escena ya pintada entera (lo que el visor deja antes de exportar).
struct Pintada
{
    ValoresMuestra valores;
    Diagrama documento = MuestraDiagrama::documento();
    PantallaDiagrama pantalla = *documento.pantallaInicial();
    ContextoDiagrama contexto;
    std::unique_ptr<EscenaDiagrama> escena;

    Pintada()
    {
        MuestraDiagrama::fijarValores(valores, 0);
        contexto = MuestraDiagrama::contexto(valores);
        escena = std::make_unique<EscenaDiagrama>(pantalla, contexto);
        const QSize tam = pantalla.tamano().toSize();
        escena->fijarVista(tam, QTransform());
        QImage imagen(tam, QImage::Format_ARGB32_Premultiplied);
        QPainter p(&imagen);
        escena->pintarCompleto(p, 0);
    }
};

QCoro::Task<> generar(GeneradorSvg& g, QString* salida)
{
    *salida = co_await g.generar();
}

} // namespace BenchSvg

using namespace BenchSvg;

static void SvgGenerador(benchmark::State& estado)
{
    RelojFalso reloj;
    Pintada v;
    qint64 bytes = 0;
    for (auto _ : estado) {
        GeneradorSvg g(
            v.contexto, v.pantalla, [&v] { return v.escena.get(); }, 2);
        QString svg;
        QCoro::waitFor(generar(g, &svg));
        const QByteArray utf8 = svg.toUtf8();
        bytes = utf8.size();
        benchmark::DoNotOptimize(utf8.data());
    }
    estado.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(SvgGenerador)->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(3);

// El mismo documento con cada nivel de zlib en sus PNG, con su estrategia de siempre o solo con
// repeticiones (rle:1): el tiempo y los bytes con que se eligen los del generador.
static void SvgGeneradorNivelPng(benchmark::State& estado)
{
    RelojFalso reloj;
    Pintada v;
    qint64 bytes = 0;
    for (auto _ : estado) {
        GeneradorSvg g(
            v.contexto, v.pantalla, [&v] { return v.escena.get(); }, 2);
        g.fijarNivelPng(static_cast<int>(estado.range(0)), estado.range(1) ? Z_RLE : Z_DEFAULT_STRATEGY);
        QString svg;
        QCoro::waitFor(generar(g, &svg));
        bytes = svg.toUtf8().size();
    }
    estado.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(SvgGeneradorNivelPng)
    ->ArgNames({"nivel", "rle"})
    ->ArgsProduct({{1, 2, 3, 4, 6, 9}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

static void SvgQSvgGenerator(benchmark::State& estado)
{
    RelojFalso reloj;
    Pintada v;
    qint64 bytes = 0;
    for (auto _ : estado) {
        QByteArray salida;
        QBuffer b(&salida);
        b.open(QIODevice::WriteOnly);
        const QSize tam = v.pantalla.tamano().toSize();
        QSvgGenerator svg;
        svg.setOutputDevice(&b);
        svg.setSize(tam);
        svg.setViewBox(QRect(QPoint(), tam));
        svg.setTitle(v.pantalla.nombre());
        EscenaDiagrama escena(v.pantalla, v.contexto);
        escena.fijarVista(tam, QTransform());
        {
            QPainter p(&svg);
            p.setRenderHint(QPainter::Antialiasing);
            escena.pintarVectorial(p, 0);
        }
        bytes = salida.size();
        benchmark::DoNotOptimize(salida.data());
    }
    estado.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(SvgQSvgGenerator)->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(3);

namespace BenchSvg {

void guardarMuestras(const QString& carpeta)
{
    Pintada v;
    GeneradorSvg g(
        v.contexto, v.pantalla, [&v] { return v.escena.get(); }, 2);
    QString svg;
    QCoro::waitFor(generar(g, &svg));
    QDir().mkpath(carpeta);
    QFile f(carpeta + u"/pantalla.svg"_s);
    if (f.open(QIODevice::WriteOnly))
        f.write(svg.toUtf8());
    QImage png(v.pantalla.tamano().toSize(), QImage::Format_ARGB32_Premultiplied);
    QPainter p(&png);
    v.escena->pintarCompleto(p, 0);
    p.end();
    png.save(carpeta + u"/pantalla.png"_s);
}

} // namespace BenchSvg

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (const QString carpeta = qEnvironmentVariable("VELMORA_SVG_SALIDA"); !carpeta.isEmpty())
        guardarMuestras(carpeta);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
