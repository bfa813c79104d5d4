// Una pasada de sondeo del controlador de controles sobre 50 equipos de 40 parámetros (simulador del
// cloud en 127.0.0.1) frente a leer solo las mismas respuestas con RapidJSON. Se mide el tiempo de CPU
// del hilo de la interfaz (la pasada pide, espera, lee y funde en el hilo del sondeo); "proporcion" es
// pasada / RapidJSON. Mientras espera, el hilo de la interfaz duerme en su bucle de eventos, como en la
// aplicación.

#include "NubePrueba.h"

#include "Vivo/Controles/ControlesController.h"
#include "Vivo/ControlesVisibles/VisiblesDeDiagrama.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTemporaryDir>
#include <QTimer>

#include <QCoroTask>

#include <benchmark/benchmark.h>
#include <rapidjson/document.h>

#include <time.h>

#include <memory>
#include <vector>

using namespace Qt::StringLiterals;
using Json = nlohmann::ordered_json;

namespace BenchControles {

// 50 × 40 gives 2000 parameters. The simulator file, the visible pairs and the status requests are
// all built from these two constants, so they stay in step.
constexpr int equipos = 50;
constexpr int parametrosPorEquipo = 40;

QCoreApplication& aplicacion()
{
    static int argc = 1;
    static char nombre[] = "bench_controles";
    static char* argv[] = {nombre, nullptr};
    static QCoreApplication app(argc, argv);
    return app;
}

// Counts only the CPU time of the calling thread, so sleeping and work on other threads are left
// out. Only the difference between two calls on the same thread means anything: 2 s and
// 500,000,000 ns read as 2500 ms.
double cpuHiloMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// Processes events until the condition holds and gives up with false after 30 seconds. The
// condition is tested first, so one that is already true returns without processing events.
bool esperarHasta(const std::function<bool()>& condicion)
{
    QElapsedTimer cronometro;
    cronometro.start();
    while (!condicion()) {
        if (cronometro.elapsed() > 30000)
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    }
    return true;
}

// Un dispositivo con 50 equipos de 40 parámetros que derivan: cada pasada cambia valores y avisa.
QString escribirDispositivos(const QString& carpeta)
{
    // Parameter ids run from 1 to 40 and every fourth one is a SET_POINT, so each equipment has 10
    // of those and 30 ANALOG_INPUT. The period grows with the equipment, from 7 for the first to
    // 56 for the last.
    Json controles = Json::array();
    for (int e = 0; e < equipos; ++e) {
        Json parametros = Json::array();
        for (int p = 1; p <= parametrosPorEquipo; ++p)
            parametros.push_back(
                Json{{"id", p},
                     {"name", "Parámetro " + std::to_string(p)},
                     {"system_category", p % 4 == 0 ? "SET_POINT" : "ANALOG_INPUT"},
                     {"display", {{"unit", "°C"}}},
                     {"protocol", {{"minvalue", 0}, {"maxvalue", 100}}},
                     {"simulacion", {{"base", 20 + p}, {"amplitud", 5}, {"periodoS", 7 + e}}}});
        // The "eq-" ids must match the visible pairs and the request paths built in entorno().
        controles.push_back(Json{{"uuid", "eq-" + std::to_string(e)},
                                 {"name", "Equipo " + std::to_string(e)},
                                 {"parametros", std::move(parametros)}});
    }
    const Json raiz{
        {"usuarios", Json::array({Json{{"token", "token-bench"}, {"dispositivos", "*"}}})},
        {"dispositivos", Json::array({Json{{"uuid", "disp-bench"}, {"controles", std::move(controles)}}})}};
    const QString ruta = carpeta + u"/dispositivos.json"_s;
    QFile f(ruta);
    f.open(QIODevice::WriteOnly);
    f.write(QByteArray::fromStdString(raiz.dump()));
    return ruta;
}

// Members are destroyed in reverse order, so the controller goes before the repository it points
// to, and the folder goes last.
struct Entorno
{
    QTemporaryDir carpeta;
    std::unique_ptr<NubePrueba> nube;
    std::unique_ptr<VisiblesDeDiagrama> visibles;
    std::unique_ptr<ControlesController> controlador;
    int avisos = 0;
    // Cuerpos de las respuestas de una pasada: la lista de equipos y el estado de cada uno.
    std::vector<QByteArray> respuestas;
};

// Hands out the owning pointer itself, null until entorno() fills it, so that main can release the
// environment without building it by accident.
std::unique_ptr<Entorno>& elEntorno()
{
    static std::unique_ptr<Entorno> e;
    return e;
}

Entorno& entorno()
{
    auto& e = elEntorno();
    if (e)
        return *e;
    aplicacion();
    e = std::make_unique<Entorno>();
    e->nube = std::make_unique<NubePrueba>(escribirDispositivos(e->carpeta.path()));
    // The base URL depends on the running simulator and has to be set before the controller opens
    // the device.
    DraviumCliente::setUrlBase(e->nube->url());
    QSet<ClaveParametro> pares;
    for (int eq = 0; eq < equipos; ++eq)
        for (int p = 1; p <= parametrosPorEquipo; ++p)
            pares.insert({u"eq-"_s + QString::number(eq), p});
    e->visibles = std::make_unique<VisiblesDeDiagrama>(std::move(pares));
    e->controlador = std::make_unique<ControlesController>(
        ControlesController::Dependencias{.repositorio = e->visibles.get()});
    e->controlador->setToken(u"token-bench"_s);
    // Connected before abrir, so notices during the load count too. The lambda captures the
    // Entorno's own address, which stays valid while the controller exists because the Entorno
    // owns it.
    QObject::connect(e->controlador.get(), &ControladorCloud::cambiado, [ptr = e.get()] { ++ptr->avisos; });
    QCoro::waitFor(e->controlador->abrir(u"disp-bench"_s, 1));

    QNetworkAccessManager http;
    const auto obtener = [&](const QString& ruta) {
        QNetworkRequest peticion(e->nube->url().resolved(QUrl(u"/api/public"_s + ruta)));
        peticion.setRawHeader("x-tarnix-token", "token-bench");
        QNetworkReply* r = http.get(peticion);
        esperarHasta([r] { return r->isFinished(); });
        e->respuestas.push_back(r->readAll());
        r->deleteLater();
    };
    // One equipment list plus 50 status replies make the 51 bodies that rapidJsonMs parses.
    obtener(u"/devices/disp-bench/controls?option=primaryEntity"_s);
    for (int eq = 0; eq < equipos; ++eq)
        obtener(u"/devices/disp-bench/controls/eq-"_s + QString::number(eq) +
                u"/parameters?property=status"_s);
    return *e;
}

// Returns the mean CPU milliseconds for parsing all the bodies once. Adding up the sizes of the
// "data" arrays gives the parsing a result that DoNotOptimize can keep alive.
double rapidJsonMs(const std::vector<QByteArray>& respuestas, int repeticiones)
{
    const double inicio = cpuHiloMs();
    std::size_t elementos = 0;
    for (int i = 0; i < repeticiones; ++i)
        for (const QByteArray& cuerpo : respuestas) {
            // A new Document per body keeps its allocation and release inside the measurement.
            rapidjson::Document d;
            d.Parse(cuerpo.constData(), static_cast<std::size_t>(cuerpo.size()));
            if (d.IsObject() && d.HasMember("data") && d["data"].IsArray())
                elementos += d["data"].Size();
        }
    benchmark::DoNotOptimize(elementos);
    return (cpuHiloMs() - inicio) / repeticiones;
}

} // namespace BenchControles

namespace BenchControles {

void PasadaSondeo(benchmark::State& estado)
{
    Entorno& e = entorno();
    if (e.controlador->controles().size() != equipos) {
        estado.SkipWithError("la carga no trajo los 50 equipos");
        return;
    }
    // Measured once, before the timed loop, and averaged over 50 rounds to steady the figure that
    // the ratio divides by.
    const double referencia = rapidJsonMs(e.respuestas, 50);
    double total = 0;
    for (auto _ : estado) {
        // Polling is switched off before the clock starts, so that switching it on again below
        // begins a new pass.
        e.controlador->setSondeoActivo(false);
        const int antes = e.avisos;
        QEventLoop bucle;
        // Queued on purpose: a notice emitted before exec() starts is posted to the loop and still
        // ends it, whereas a direct quit() at that point would be lost.
        const auto aviso = QObject::connect(e.controlador.get(), &ControladorCloud::cambiado, &bucle,
                                            &QEventLoop::quit, Qt::QueuedConnection);
        // With the loop as its context, the timer cannot fire into a later iteration once this
        // loop is destroyed.
        QTimer::singleShot(30000, &bucle, &QEventLoop::quit);
        const double inicio = cpuHiloMs();
        e.controlador->setSondeoActivo(true);
        bucle.exec();
        QObject::disconnect(aviso);
        // exec() returns on a notice or on the timeout alike; only the notice counter tells them
        // apart.
        if (e.avisos <= antes) {
            estado.SkipWithError("la pasada no acabó");
            return;
        }
        const double ms = cpuHiloMs() - inicio;
        total += ms;
        // SetIterationTime expects seconds, so 12 ms is passed as 0.012.
        estado.SetIterationTime(ms / 1e3);
    }
    const double media = total / static_cast<double>(estado.iterations());
    estado.counters["rapidjson_ms"] = referencia;
    // A mean of 6 ms against a reference of 2 ms would give 3.
    estado.counters["proporcion"] = media / referencia;
}

void SoloRapidJson(benchmark::State& estado)
{
    Entorno& e = entorno();
    for (auto _ : estado)
        estado.SetIterationTime(rapidJsonMs(e.respuestas, 1) / 1e3);
}

} // namespace BenchControles

// UseManualTime makes the report use the CPU time passed to SetIterationTime instead of elapsed
// time, which would include the waiting. The count is fixed at 30 passes.
BENCHMARK(BenchControles::PasadaSondeo)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);
BENCHMARK(BenchControles::SoloRapidJson)->UseManualTime()->Unit(benchmark::kMillisecond);

// El entorno se suelta antes de salir, en orden (controlador, luego el simulador), y no en la
// destrucción de estáticos, cuando Qt ya no está.
int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The pointer is null if no benchmark that needs the environment ran, for instance because of
    // a filter. Binding by reference makes the last reset clear the static itself, leaving nothing
    // for static destruction.
    if (auto& e = BenchControles::elEntorno()) {
        e->controlador.reset();
        e->nube.reset();
        e.reset();
    }
    return 0;
}
