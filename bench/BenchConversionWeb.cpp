// La conversión en página web frente a sus referencias, con la calidad "equilibrada":
//   - el mismo .3dm de 100 000 triángulos por la página (ConversionWeb) y por el programa conversor
//     (ConversorNativo3D): meta, el programa al menos 3 veces más rápido;
//   - un GLB de 100 000 triángulos preparado por la página (leer, soldar, simplificar, podar, comprimir)
//     frente a los mismos pasos de glTF-Transform en Node (tests/editor/conversor3d/modelos_web.mjs
//     preparar, el suelo; cuenta el arranque de Node): meta, la página a lo sumo 1,5 veces el suelo.
// Bajo Xvfb (DISPLAY), con el conversor instalado (scripts/instalar-conversor3d):
//   build/bench/bench_conversion_web --benchmark_repetitions=3 --benchmark_report_aggregates_only=true

#include "Editor/Conversor3D/ConversionWeb.h"
#include "Plataforma/Activos.h"
#include "Plataforma/Conversor3D/ConversorNativo3D.h"
#include "Plataforma/Sistema/Procesos.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QWidget>

#include <QCoroTask>

#include <chrono>
#include <optional>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using namespace Conversor3D;

namespace BenchConversionWeb {

// Times four Google Benchmark cases over two generated models that stay on disk between runs.
// modelo() makes an input through node() only when it is missing, so the cases of a pair work on
// the same file. Each iteration does one whole conversion under its own QElapsedTimer and leaves
// the output size in "bytes". The page cases go through porLaPagina(), which builds and closes a
// window each time; the program case drives ConversionNativa itself, and the floor calls node()
// again. A failed conversion ends its case with an error.
const QString carpeta = QStringLiteral(VELMORA_DIR_BUILD "/bench/conversion_web");
const QString guion = QStringLiteral(VELMORA_RAIZ_FUENTES "/tests/editor/conversor3d/modelos_web.mjs");

// Blocks in a local event loop until the task ends, then moves its result out. The task goes in as
// a parameter of the lambda, not as a capture, so it lives in the coroutine frame after the
// temporary closure is gone. The pointer to valor stays good because waitFor() does not return
// before the coroutine ends. The optional spares T a default constructor.
template <typename T> T esperar(QCoro::Task<T> tarea)
{
    std::optional<T> valor;
    QCoro::waitFor([](QCoro::Task<T> t, std::optional<T>* v) -> QCoro::Task<> {
        v->emplace(co_await std::move(t));
    }(std::move(tarea), &valor));
    return std::move(*valor);
}

// True only if Node ends within 600000 ms (ten minutes) with code 0; failing to start also gives
// false. The variables are added to a copy of the system environment, so the rest of it still
// reaches the script.
bool node(const QStringList& argumentos)
{
    QProcess p;
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    e.insert(u"NODE_PATH"_s, QStringLiteral(VELMORA_RAIZ_FUENTES "/.devstack/node-3d/node_modules"));
    e.insert(u"VELMORA_WEB"_s, Activos::ruta(u"web"_s));
    p.setProcessEnvironment(e);
    p.start(u"node"_s, QStringList{guion} + argumentos);
    return p.waitForFinished(600000) && p.exitCode() == 0;
}

QString modelo(const QString& nombre, const QStringList& argumentos)
{
    QDir().mkpath(carpeta);
    const QString ruta = carpeta + u"/"_s + nombre;
    // An existing file is reused whatever the arguments say: asking for 200000 triangles under the
    // same name would still give the old model. Change the name or delete the file when the
    // arguments change. If Node fails, the path comes back empty.
    if (!QFileInfo::exists(ruta) && !node(argumentos + QStringList{ruta}))
        return {};
    return ruta;
}

// Una conversión por la página, dentro de una ventana visible como en el diálogo; da los bytes o nada.
std::optional<QByteArray> porLaPagina(const QString& entrada, bool es3dm)
{
    // Declared before trabajo so that it is destroyed after it: the view of the task becomes a
    // child of this window.
    QWidget ventana;
    ventana.resize(40, 40);
    ventana.show();
    ConversionWeb trabajo([](FaseConversion) {}, CalidadConversion::equilibrada, es3dm, 0, entrada);
    QCoro::waitFor(trabajo.iniciar());
    // Asked for only after iniciar() has finished; with no view, the conversion goes on without
    // this step.
    if (QWidget* v = trabajo.vista()) {
        v->setParent(&ventana);
        v->setGeometry(0, 0, 2, 2);
        v->show();
    }
    const ResultadoConversion r = esperar(trabajo.resultado());
    // Closed before looking at the result, so a failed conversion goes through cerrar() too.
    QCoro::waitFor(trabajo.cerrar());
    if (!r.ok())
        return std::nullopt;
    return r.valor();
}

void Rhino3dmPagina(benchmark::State& estado)
{
    const QString entrada = modelo(u"grande.3dm"_s, {u"rhino"_s, u"100000"_s});
    for (auto _ : estado) {
        QElapsedTimer t;
        t.start();
        const auto r = porLaPagina(entrada, true);
        // Seconds, from nanoseconds: 2500000000 ns gives 2.5, reported as 2500 ms. Opening and
        // closing the window count too.
        estado.SetIterationTime(double(t.nsecsElapsed()) / 1e9);
        if (!r) {
            estado.SkipWithError("la página no convirtió el .3dm");
            return;
        }
        estado.counters["bytes"] = double(r->size());
    }
}

void Rhino3dmPrograma(benchmark::State& estado)
{
    const QString entrada = modelo(u"grande.3dm"_s, {u"rhino"_s, u"100000"_s});
    const std::optional<QString> programa = rutaConversorNativo();
    if (!programa) {
        estado.SkipWithError("sin el conversor instalado (scripts/instalar-conversor3d)");
        return;
    }
    for (auto _ : estado) {
        QElapsedTimer t;
        t.start();
        // A new converter for each iteration, owned by trabajo; creating, starting and closing it
        // all fall inside the measured time. The callbacks do nothing, so no progress display
        // weighs on the figure.
        ConversionNativa trabajo(std::make_unique<ConversorNativo3D>(
            *programa, entrada, CalidadConversion::equilibrada, QSet<int>{}, [](FaseConversion) {},
            [](double) {}));
        QCoro::waitFor(trabajo.iniciar());
        const ResultadoConversion r = esperar(trabajo.resultado());
        QCoro::waitFor(trabajo.cerrar());
        estado.SetIterationTime(double(t.nsecsElapsed()) / 1e9);
        if (!r.ok()) {
            estado.SkipWithError("el programa no convirtió el .3dm");
            return;
        }
        estado.counters["bytes"] = double(r.valor().size());
    }
}

void GlbPagina(benchmark::State& estado)
{
    const QString entrada = modelo(u"grande.glb"_s, {u"piezas"_s, u"100000"_s});
    for (auto _ : estado) {
        QElapsedTimer t;
        t.start();
        const auto r = porLaPagina(entrada, false);
        estado.SetIterationTime(double(t.nsecsElapsed()) / 1e9);
        if (!r) {
            estado.SkipWithError("la página no preparó el GLB");
            return;
        }
        estado.counters["bytes"] = double(r->size());
    }
}

void GlbSueloNode(benchmark::State& estado)
{
    const QString entrada = modelo(u"grande.glb"_s, {u"piezas"_s, u"100000"_s});
    const QString salida = carpeta + u"/suelo.glb"_s;
    // Both limits come from the same functions and quality as the application, so the script gets
    // no figures of its own. As text, a fractional value keeps six significant digits: 0.1234567
    // would travel as 0.123457.
    const QString ratio = QString::number(ratioCalidad(CalidadConversion::equilibrada));
    const QString error = QString::number(errorCalidad(CalidadConversion::equilibrada));
    for (auto _ : estado) {
        QElapsedTimer t;
        t.start();
        const bool bien = node({u"preparar"_s, entrada, salida, ratio, error});
        estado.SetIterationTime(double(t.nsecsElapsed()) / 1e9);
        if (!bien) {
            estado.SkipWithError("Node no preparó el GLB");
            return;
        }
        // Read with the clock already stopped; each iteration writes to the same path, so this is
        // the size of the latest output.
        estado.counters["bytes"] = double(QFileInfo(salida).size());
    }
}

// Manual time makes the report use SetIterationTime(). The CPU time of this process would miss the
// work done in other processes.
BENCHMARK(Rhino3dmPagina)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(Rhino3dmPrograma)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(GlbPagina)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(GlbSueloNode)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace BenchConversionWeb

int main(int argc, char** argv)
{
    // These variables go before QApplication and the first page, because Qt WebEngine reads them
    // from the environment when it starts.
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--no-sandbox");
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    if (!qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb");
    // QApplication takes its own options out of argv first, and the benchmark library then reads
    // what is left. The widgets of the page cases need this object alive during the whole run.
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
