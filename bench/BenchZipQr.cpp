// El ZIP de un grupo de 500 códigos en PNG frente a la orden `zip` de Debian que empaqueta los mismos 500 PNG
// ya dibujados desde el disco. Dos medidas nuestras: solo empaquetar (los PNG ya hechos, `empaquetarZipQr`) y
// el ZIP entero con el dibujo (`zipDeGrupoQr`). Metas: empaquetar no más lento que `zip`; con el dibujo,
// como mucho el doble de lo que tarda `zip` (a `zip` no se le cuenta dibujar sus PNG).

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include "Main/Navegacion/Pestanas/CodigosQr/ZipGrupoQr.h"

using namespace Qt::StringLiterals;

namespace BenchZipQr {

constexpr int codigos = 500;

struct Grupo
{
    ArbolGruposQr arbol;
    QList<CodigoQr> lista;
    QList<std::pair<QString, QByteArray>> ficheros;
};

// Un grupo con dos subgrupos y 500 códigos repartidos, y sus PNG ya dibujados.
const Grupo& grupo()
{
    static const Grupo g = [] {
        Grupo r;
        GrupoQr raiz;
        raiz.id = 1;
        raiz.nombre = u"Feria"_s;
        GrupoQr a;
        a.id = 2;
        a.nombre = u"Pabellón A"_s;
        a.padreId = 1;
        GrupoQr b;
        b.id = 3;
        b.nombre = u"Pabellón B"_s;
        b.padreId = 1;
        r.arbol = ArbolGruposQr({raiz, a, b});
        for (int i = 0; i < codigos; ++i) {
            CodigoQr q;
            q.id = i + 1;
            q.codigo = u"bz"_s + QString::number(100000 + i);
            q.nombre = u"Stand "_s + QString::number(i);
            q.grupoId = 1 + i % 3;
            r.lista << q;
        }
        for (const EntradaZipQr& e : entradasZipQr(r.arbol, 1, false, r.lista))
            r.ficheros.push_back({e.ruta, pngDeQr(e.codigo.enlace(), e.codigo.estilo).valor()});
        return r;
    }();
    return g;
}

void EmpaquetarEnProceso(benchmark::State& estado)
{
    const Grupo& g = grupo();
    for (auto _ : estado) {
        auto zip = empaquetarZipQr(g.ficheros);
        benchmark::DoNotOptimize(zip);
    }
    estado.SetItemsProcessed(estado.iterations() * codigos);
}
BENCHMARK(EmpaquetarEnProceso)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

void ZipConDibujo(benchmark::State& estado)
{
    const Grupo& g = grupo();
    for (auto _ : estado) {
        auto zip = zipDeGrupoQr(g.arbol, 1, false, g.lista);
        benchmark::DoNotOptimize(zip);
    }
    estado.SetItemsProcessed(estado.iterations() * codigos);
}
BENCHMARK(ZipConDibujo)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

void ZipDeLineaDeOrdenes(benchmark::State& estado)
{
    const QString programa = QStandardPaths::findExecutable(u"zip"_s);
    if (programa.isEmpty()) {
        estado.SkipWithError("falta zip (scripts/paquetes.txt)");
        return;
    }
    const Grupo& g = grupo();
    QTemporaryDir dir;
    const QDir raiz(dir.filePath(u"grupo"_s));
    for (const auto& [ruta, bytes] : g.ficheros) {
        const QString destino = raiz.filePath(ruta);
        QDir().mkpath(QFileInfo(destino).absolutePath());
        QFile f(destino);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
    }
    const QString archivo = dir.filePath(u"grupo.zip"_s);
    for (auto _ : estado) {
        QFile::remove(archivo);
        QProcess p;
        p.setWorkingDirectory(raiz.absolutePath());
        p.start(programa, {u"-q"_s, u"-r"_s, archivo, u"."_s});
        p.waitForFinished(-1);
        if (p.exitCode() != 0)
            estado.SkipWithError("zip falló");
    }
    estado.SetItemsProcessed(estado.iterations() * codigos);
}
BENCHMARK(ZipDeLineaDeOrdenes)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

} // namespace BenchZipQr

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
