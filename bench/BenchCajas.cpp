// Coste de `poner` en una caja pequeña y en una grande (debe ser el mismo: el diario solo añade) y,
// como referencia, el de reescribir la caja entera en cada escritura.

#include "Plataforma/Cajas/AlmacenCajas.h"

#include <QCoreApplication>
#include <QSaveFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;

namespace BenchCajas {

QCoreApplication& aplicacion()
{
    static int argc = 0;
    static QCoreApplication app(argc, nullptr);
    return app;
}

nlohmann::ordered_json punto(qint64 i)
{
    return {{"t", 1736935200000 + i * 60000}, {"v", 21.5 + static_cast<double>(i % 10) / 10.0}};
}

} // namespace BenchCajas

static void PonerEnCaja(benchmark::State& estado)
{
    BenchCajas::aplicacion();
    QTemporaryDir carpeta;
    AlmacenCajas almacen(carpeta.path());
    Caja* caja = almacen.abrir(u"graficas_historico"_s).valor();
    for (qint64 i = 0; i < estado.range(0); ++i)
        (void)caja->poner(u"serie_%1"_s.arg(i), BenchCajas::punto(i));
    qint64 i = 0;
    for (auto _ : estado)
        (void)caja->agregar(BenchCajas::punto(i++));
}
BENCHMARK(PonerEnCaja)->Arg(100)->Arg(100000)->Unit(benchmark::kMicrosecond);

// Referencia: lo que costaría si cada escritura reescribiera la caja entera de forma atómica.
static void ReescribirCajaEntera(benchmark::State& estado)
{
    BenchCajas::aplicacion();
    QTemporaryDir carpeta;
    nlohmann::ordered_json todo = nlohmann::ordered_json::object();
    for (qint64 i = 0; i < estado.range(0); ++i)
        todo["serie_" + std::to_string(i)] = BenchCajas::punto(i);
    qint64 i = 0;
    for (auto _ : estado) {
        todo[std::to_string(i)] = BenchCajas::punto(i);
        ++i;
        QSaveFile f(carpeta.filePath(u"caja.json"_s));
        (void)f.open(QIODevice::WriteOnly);
        const std::string texto = todo.dump();
        f.write(texto.data(), static_cast<qint64>(texto.size()));
        (void)f.commit();
    }
}
BENCHMARK(ReescribirCajaEntera)->Arg(100)->Arg(100000)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
