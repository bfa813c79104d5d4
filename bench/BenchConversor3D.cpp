// El conversor 3D sobre un modelo de Rhino de 100 000 triángulos, en cada calidad: la conversión entera
// por el cliente de la aplicación (ConversorNativo3D: proceso, líneas, carpeta temporal, lectura del GLB)
// frente al suelo, las mismas bibliotecas llamadas lo justo en un guion de Node
// (bench/conversor3d/suelo.mjs). También el tamaño del GLB frente al de gltfpack con las mismas mallas y el
// mismo ratio (si está instalado: bench/conversor3d/medir lo instala).
//
//   build/bench/bench_conversor3d     (con el conversor instalado: scripts/instalar-conversor3d)

#include "Plataforma/Conversor3D/ConversorNativo3D.h"
#include "Plataforma/Sistema/Procesos.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <QCoroTask>

#include <optional>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace BenchConversor3D {

const QString conversor = QStringLiteral(VELMORA_DIR_BUILD "/data/conversor3d");
const QString carpeta = QStringLiteral(VELMORA_DIR_BUILD "/bench/conversor3d");

Conversor3D::CalidadConversion calidad(const benchmark::State& estado)
{
    return Conversor3D::calidadesConversion()[int(estado.range(0))];
}

template <typename T> T esperar(QCoro::Task<T> tarea)
{
    std::optional<T> valor;
    QCoro::waitFor([](QCoro::Task<T> t, std::optional<T>* v) -> QCoro::Task<> {
        v->emplace(co_await std::move(t));
    }(std::move(tarea), &valor));
    return std::move(*valor);
}

std::optional<QString> correr(const QString& programa, const QStringList& argumentos)
{
    const auto r = esperar(Procesos::ejecutar(programa, argumentos, 600s));
    if (!r.ok())
        return r.error();
    if (r->codigo != 0)
        return programa + u": "_s + QString::fromUtf8(r->errores + r->salida);
    return std::nullopt;
}

// El modelo grande (y su GLB plano, la entrada de gltfpack), hechos una vez.
const QString& modelo()
{
    static const QString ruta = [] {
        QDir().mkpath(carpeta);
        const QString m = carpeta + u"/grande.3dm"_s;
        if (!QFileInfo::exists(m)) {
            if (const auto e =
                    correr(u"node"_s, {QStringLiteral(VELMORA_RAIZ_FUENTES "/tests/conversor3d/fixtures.cjs"),
                                       conversor, carpeta, u"100000"_s}))
                qFatal("%s", qPrintable(*e));
        }
        return m;
    }();
    return ruta;
}

void Conversor(benchmark::State& estado)
{
    const QString& entrada = modelo();
    const auto ruta = Conversor3D::rutaConversorNativo();
    if (!ruta) {
        estado.SkipWithError("falta el conversor: scripts/instalar-conversor3d");
        return;
    }
    qint64 bytes = 0;
    for (auto _ : estado) {
        Conversor3D::ConversorNativo3D c(*ruta, entrada, calidad(estado), {}, {}, {});
        QCoro::waitFor(c.iniciar());
        const auto r = esperar(c.resultado());
        QCoro::waitFor(c.cerrar());
        if (!r.ok()) {
            estado.SkipWithError(qPrintable(r.error().mensaje));
            return;
        }
        bytes = r.valor().size();
    }
    estado.counters["bytes"] = double(bytes);
}

void Suelo(benchmark::State& estado)
{
    const QString& entrada = modelo();
    const QString salida = carpeta + u"/suelo.glb"_s;
    for (auto _ : estado) {
        if (const auto e =
                correr(u"node"_s, {QStringLiteral(VELMORA_RAIZ_FUENTES "/bench/conversor3d/suelo.mjs"),
                                   conversor, entrada, salida, Conversor3D::ratioTexto(calidad(estado))})) {
            estado.SkipWithError(qPrintable(*e));
            return;
        }
    }
    estado.counters["bytes"] = double(QFileInfo(salida).size());
}

void Gltfpack(benchmark::State& estado)
{
    const QString gltfpack = QStandardPaths::findExecutable(u"gltfpack"_s);
    if (gltfpack.isEmpty()) {
        estado.SkipWithError("gltfpack no está instalado (bench/conversor3d/medir lo instala)");
        return;
    }
    const QString plano = carpeta + u"/plano.glb"_s;
    if (!QFileInfo::exists(plano)) {
        if (const auto e =
                correr(u"node"_s, {QStringLiteral(VELMORA_RAIZ_FUENTES "/bench/conversor3d/suelo.mjs"),
                                   conversor, modelo(), plano, u"1"_s, u"--plano"_s})) {
            estado.SkipWithError(qPrintable(*e));
            return;
        }
    }
    const QString salida = carpeta + u"/gltfpack.glb"_s;
    // -cc: la compresión más fuerte de gltfpack (EXT_meshopt_compression); -si: el mismo ratio.
    QStringList argumentos{u"-i"_s, plano, u"-o"_s, salida, u"-cc"_s};
    if (calidad(estado) != Conversor3D::CalidadConversion::alta)
        argumentos << u"-si"_s << Conversor3D::ratioTexto(calidad(estado));
    for (auto _ : estado) {
        if (const auto e = correr(gltfpack, argumentos)) {
            estado.SkipWithError(qPrintable(*e));
            return;
        }
    }
    estado.counters["bytes"] = double(QFileInfo(salida).size());
}

} // namespace BenchConversor3D

// Cada corrida tarda alrededor de un segundo: una iteración, cinco repeticiones y su mediana (medir las
// entrevera al azar: una racha de carga de la máquina no cae entera sobre un solo caso).
BENCHMARK(BenchConversor3D::Conversor)
    ->ArgName("calidad")
    ->DenseRange(0, 2)
    ->Iterations(1)
    ->Repetitions(5)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BenchConversor3D::Suelo)
    ->ArgName("calidad")
    ->DenseRange(0, 2)
    ->Iterations(1)
    ->Repetitions(5)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BenchConversor3D::Gltfpack)
    ->ArgName("calidad")
    ->DenseRange(0, 2)
    ->Iterations(1)
    ->Repetitions(5)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
