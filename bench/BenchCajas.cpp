// Coste de `poner` en una caja de 10 000 entradas y en una de 100 000 (debe ser el mismo: el diario solo
// añade) y, como referencia, el de reescribir la caja entera en cada escritura. Cada caja se llena una
// vez por tamaño, no en cada llamada de calibración de Google Benchmark.

#include "Plataforma/Cajas/AlmacenCajas.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <map>
#include <memory>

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

// Una caja llena con `entradas` series, en su carpeta temporal; vive hasta el final del proceso. Llenarla
// cuesta minutos (cada `poner` llega al disco), así que se llena una vez por máquina en una carpeta
// temporal fija y cada proceso trabaja sobre una copia.
struct CajaLlena
{
    QTemporaryDir carpeta;
    std::unique_ptr<AlmacenCajas> almacen;
    Caja* caja = nullptr;
    qint64 siguiente = 0;
};

QString plantilla(qint64 entradas)
{
    const QString dir = QDir::temp().filePath(u"velmora-bench-cajas/%1"_s.arg(entradas));
    if (QFileInfo::exists(dir + u"/lista"_s))
        return dir;
    QDir(dir).removeRecursively();
    QDir().mkpath(dir);
    {
        AlmacenCajas almacen(dir);
        Caja* caja = almacen.abrir(u"graficas_historico"_s).valor();
        for (qint64 i = 0; i < entradas; ++i)
            (void)caja->poner(u"serie_%1"_s.arg(i), punto(i));
    }
    QFile(dir + u"/lista"_s).open(QIODevice::WriteOnly);
    return dir;
}

CajaLlena& cajaLlena(qint64 entradas)
{
    static std::map<qint64, std::unique_ptr<CajaLlena>> cajas;
    auto& c = cajas[entradas];
    if (!c) {
        c = std::make_unique<CajaLlena>();
        const QDir origen(plantilla(entradas));
        for (const QString& f : origen.entryList(QDir::Files))
            if (f != u"lista"_s && !f.endsWith(u".lock"_s))
                QFile::copy(origen.filePath(f), c->carpeta.filePath(f));
        c->almacen = std::make_unique<AlmacenCajas>(c->carpeta.path());
        c->caja = c->almacen->abrir(u"graficas_historico"_s).valor();
    }
    return *c;
}

// La caja entera en memoria, con `entradas` series, para reescribirla.
nlohmann::ordered_json& todoEnMemoria(qint64 entradas)
{
    static std::map<qint64, nlohmann::ordered_json> todos;
    auto [it, nueva] = todos.try_emplace(entradas, nlohmann::ordered_json::object());
    if (nueva) {
        for (qint64 i = 0; i < entradas; ++i)
            it->second["serie_" + std::to_string(i)] = punto(i);
    }
    return it->second;
}

} // namespace BenchCajas

static void PonerEnCaja(benchmark::State& estado)
{
    BenchCajas::aplicacion();
    auto& c = BenchCajas::cajaLlena(estado.range(0));
    for (auto _ : estado)
        (void)c.caja->agregar(BenchCajas::punto(c.siguiente++));
}
BENCHMARK(PonerEnCaja)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// Referencia: lo que costaría si cada escritura reescribiera la caja entera de forma atómica.
static void ReescribirCajaEntera(benchmark::State& estado)
{
    BenchCajas::aplicacion();
    QTemporaryDir carpeta;
    nlohmann::ordered_json& todo = BenchCajas::todoEnMemoria(estado.range(0));
    // Reescribe siempre la misma entrada: la caja no crece entre llamadas.
    for (auto _ : estado) {
        todo["ultima"] = BenchCajas::punto(0);
        QSaveFile f(carpeta.filePath(u"caja.json"_s));
        (void)f.open(QIODevice::WriteOnly);
        const std::string texto = todo.dump();
        f.write(texto.data(), static_cast<qint64>(texto.size()));
        (void)f.commit();
    }
}
BENCHMARK(ReescribirCajaEntera)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
