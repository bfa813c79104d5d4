// El menú de insertar del editor sobre una ventana de 1280 × 720 con las 33 herramientas de la página del
// editor: cuánto tarda en verse (de `abrir` al primer fotograma pintado en la ventana, con su fondo
// desenfocado y todas las tarjetas) y lo que cuesta cada fotograma de su entrada (los 260 ms del panel y
// los 548 ms de la última tarjeta, en fotogramas de 16 ms del reloj del proyecto), mediana y p99 en ms;
// y lo que cuestan las definiciones de las ilustraciones de sus tarjetas.
//
//   QT_QPA_PLATFORM=offscreen build/bench/bench_menu_insertar

#include "HerramientasEditorPrueba.h"
#include "RelojFalso.h"

#include "Diagrama/Iconos/IlustracionesInsertar.h"
#include "Editor/Insertar/BotonInsertar.h"
#include "Plataforma/Fuentes/Fuentes.h"
#include "Plataforma/Toolkit/Navegador.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

using namespace std::chrono_literals;

namespace BenchMenuInsertar {

struct Pagina
{
    std::optional<RelojFalso> reloj;
    std::unique_ptr<Navegador> ventana;
    BotonInsertar* boton;

    explicit Pagina(bool relojFalso = true)
    {
        if (relojFalso)
            reloj.emplace();
        ventana = std::make_unique<Navegador>();
        Fuentes::registrar();
        auto* pagina = new QWidget;
        boton = new BotonInsertar(HerramientasEditorPrueba::lista(), false, pagina);
        boton->setGeometry(QRect(QPoint(16, 11), boton->sizeHint()));
        ventana->empujar(pagina);
        ventana->resize(1280, 720);
        ventana->show();
        for (int i = 0; i < 10; ++i)
            pasar(16ms);
    }

    void pasar(std::chrono::milliseconds ms)
    {
        if (reloj) {
            reloj->saltar(ms);
        } else {
            QElapsedTimer t;
            t.start();
            while (t.elapsed() < ms.count())
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        }
        QCoreApplication::processEvents();
    }

    void cerrar()
    {
        boton->cerrar();
        for (int i = 0; i < 20; ++i)
            pasar(16ms);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
};

Pagina& pagina()
{
    static Pagina p;
    return p;
}

double percentil(std::vector<double> v, double p)
{
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<std::size_t>(p * static_cast<double>(v.size())))];
}

// Con el reloj real, como lo ve una persona: lo que `abrir` para la interfaz (la primera vez del proceso
// aparte, con la tabla de ilustraciones, los glifos y las fuentes por hacer), cuándo se pinta el primer
// fotograma y los huecos entre los fotogramas pintados de la ventana durante los 600 ms siguientes.
class Fotogramas final : public QObject
{
public:
    std::vector<qint64> ns;
    qint64 ultimo = 0;
    QElapsedTimer reloj;
    bool eventFilter(QObject* objeto, QEvent* evento) override
    {
        // Un fotograma: lo que se pinta junto (los widgets de una pasada, a menos de 4 ms unos de otros).
        if (evento->type() == QEvent::Paint && objeto->isWidgetType()) {
            const qint64 t = reloj.nsecsElapsed();
            if (ns.empty() || t - ultimo > 4'000'000)
                ns.push_back(t);
            ultimo = t;
        }
        return false;
    }
};

void AperturaConRelojReal(benchmark::State& estado)
{
    std::vector<double> huecos;
    double parada = 0;
    double primero = 0;
    int n = 0;
    {
        Pagina p(false);
        Fotogramas f;
        for (auto _ : estado) {
            f.ns.clear();
            f.reloj.start();
            qApp->installEventFilter(&f);
            p.boton->abrir();
            const double ms = static_cast<double>(f.reloj.nsecsElapsed()) / 1e6;
            f.ns.clear(); // lo que pinta `abrir` dentro (la captura de lo de detrás) no se ve
            if (n == 0)
                estado.counters["primera_abrir_ms"] = ms;
            else
                parada += ms;
            while (f.reloj.elapsed() < 600)
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
            qApp->removeEventFilter(&f);
            if (!f.ns.empty() && n > 0)
                primero += static_cast<double>(f.ns.front()) / 1e6;
            for (std::size_t i = 1; i < f.ns.size(); ++i)
                huecos.push_back(static_cast<double>(f.ns[i] - f.ns[i - 1]) / 1e6);
            if (qEnvironmentVariableIsSet("VELMORA_BENCH_HUECOS")) {
                for (std::size_t i = 0; i < f.ns.size(); ++i)
                    fprintf(stderr, "%.1f ", static_cast<double>(f.ns[i]) / 1e6);
                fprintf(stderr, "\n");
            }
            ++n;
            estado.PauseTiming();
            p.cerrar();
            estado.ResumeTiming();
        }
    }
    estado.counters["abrir_ms"] = parada / (n - 1);
    estado.counters["primer_fotograma_ms"] = primero / (n - 1);
    estado.counters["hueco_mediana_ms"] = huecos.empty() ? 0 : percentil(huecos, 0.5);
    estado.counters["hueco_max_ms"] = huecos.empty() ? 0 : percentil(huecos, 1.0);
}
BENCHMARK(AperturaConRelojReal)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(4);

void AbrirHastaPrimerFotograma(benchmark::State& estado)
{
    Pagina& p = pagina();
    for (auto _ : estado) {
        p.boton->abrir();
        p.ventana->repaint();
        estado.PauseTiming();
        p.cerrar();
        estado.ResumeTiming();
    }
}
BENCHMARK(AbrirHastaPrimerFotograma)->Unit(benchmark::kMillisecond)->UseRealTime();

void FotogramasDeEntrada(benchmark::State& estado)
{
    Pagina& p = pagina();
    std::vector<double> ms;
    for (auto _ : estado) {
        p.boton->abrir();
        p.ventana->repaint();
        for (int i = 0; i < 36; ++i) {
            QElapsedTimer t;
            t.start();
            p.reloj->saltar(16ms);
            ms.push_back(static_cast<double>(t.nsecsElapsed()) / 1e6);
        }
        estado.PauseTiming();
        p.cerrar();
        estado.ResumeTiming();
    }
    estado.counters["mediana_ms"] = percentil(ms, 0.5);
    estado.counters["p99_ms"] = percentil(ms, 0.99);
}
BENCHMARK(FotogramasDeEntrada)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

// Lo que cuesta la definición de la ilustración de cada herramienta, que la tarjeta pide al pintarse
// por primera vez (los dos estados, hechos de nuevo en cada llamada): las 33 de la página, una vez cada una.
void DefinicionesDeLasTarjetas(benchmark::State& estado)
{
    const QList<HerramientaInsertar> herramientas = HerramientasEditorPrueba::lista();
    for (auto _ : estado)
        for (const HerramientaInsertar& h : herramientas)
            benchmark::DoNotOptimize(ilustracionInsertar(h.ilustracion));
}
BENCHMARK(DefinicionesDeLasTarjetas)->Unit(benchmark::kMicrosecond);

} // namespace BenchMenuInsertar

int main(int argc, char** argv)
{
    QApplication aplicacion(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
