// El menú de parámetros de un equipo con 600 parámetros de cinco categorías: el primer pintado (crear el
// menú, disponerlo y pintarlo en una imagen) con la lista que construye solo las filas a la vista frente al
// mismo menú con todas sus filas construidas a la vez, y cada tecla de una búsqueda de cinco letras
// ("tempe", tecla a tecla y otra vez desde la primera) con la lista puesta al día y pintada.

#include "Main/Navegacion/Pestanas/Instalaciones/ControlesVisibles/MenuParametrosDialog.h"
#include "Plataforma/Toolkit/Movimiento.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QSet>

using namespace Qt::StringLiterals;

namespace BenchMenuParametrosInterno {

constexpr int numeroParametros = 600;
const QSize tamano(452, 652);

struct Eleccion
{
    QSet<qint64> visibles;
    QSet<qint64> graficados;
};

ArgumentosMenuParametros argumentos(Eleccion& e)
{
    static const QStringList nombres{u"Temperatura"_s, u"Consigna"_s, u"Desescarche"_s, u"Diferencial"_s,
                                     u"Alarma alta"_s};
    static const QList<CategoriaParametro> categorias{
        CategoriaParametro::entradaAnalogica, CategoriaParametro::consigna, CategoriaParametro::comando,
        CategoriaParametro::configuracion, CategoriaParametro::alarma};
    ArgumentosMenuParametros a;
    a.equipo.uuid = u"eq"_s;
    a.equipo.nombre = u"Central frigorífica"_s;
    a.equipo.enLinea = true;
    for (int i = 0; i < numeroParametros; ++i) {
        ParametroControl p;
        p.id = i + 1;
        p.nombre = nombres[i % nombres.size()] + u' ' + QString::number(i / nombres.size() + 1);
        p.descripcion = i % 3 == 0 ? u"Sonda de la sala "_s + QString::number(i % 7) : QString();
        p.categoria = categorias[i % categorias.size()];
        p.valor = i % 4;
        a.parametros.append(p);
        if (i % 2 == 0)
            e.visibles.insert(p.id);
    }
    a.preguntas.esVisible = [&e](qint64 id) { return e.visibles.contains(id); };
    a.preguntas.alternarVisible = [&e](qint64 id) {
        if (!e.visibles.remove(id))
            e.visibles.insert(id);
    };
    a.preguntas.esGraficado = [&e](qint64 id) { return e.graficados.contains(id); };
    a.preguntas.alternarGrafica = [&e](qint64 id) {
        if (!e.graficados.remove(id))
            e.graficados.insert(id);
    };
    return a;
}

void primerPintado(benchmark::State& estado, bool entero)
{
    Eleccion e;
    const ArgumentosMenuParametros a = argumentos(e);
    QImage imagen(tamano, QImage::Format_ARGB32_Premultiplied);
    qint64 construidas = 0;
    for (auto _ : estado) {
        MenuParametrosDialog menu(a);
        if (entero)
            menu.lista()->setConstruirTodas(true);
        menu.resize(tamano);
        imagen.fill(Qt::white);
        menu.render(&imagen);
        construidas += menu.lista()->construidas();
        benchmark::DoNotOptimize(imagen.constBits());
    }
    estado.counters["filas_construidas"] =
        benchmark::Counter(static_cast<double>(construidas), benchmark::Counter::kAvgIterations);
}

} // namespace BenchMenuParametrosInterno

static void MenuPrimerPintadoPerezoso(benchmark::State& estado)
{
    BenchMenuParametrosInterno::primerPintado(estado, false);
}
BENCHMARK(MenuPrimerPintadoPerezoso)->Unit(benchmark::kMillisecond);

static void MenuPrimerPintadoEntero(benchmark::State& estado)
{
    BenchMenuParametrosInterno::primerPintado(estado, true);
}
BENCHMARK(MenuPrimerPintadoEntero)->Unit(benchmark::kMillisecond);

// Una tecla: el texto del campo (que filtra, agrupa y pone al día la lista) y el pintado de la lista.
static void MenuTecla(benchmark::State& estado)
{
    using namespace BenchMenuParametrosInterno;
    Eleccion e;
    MenuParametrosDialog menu(argumentos(e));
    menu.resize(tamano);
    QImage imagen(menu.lista()->viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    const QString busqueda = u"tempe"_s;
    qsizetype i = 0;
    for (auto _ : estado) {
        menu.buscador()->setText(busqueda.left(i % busqueda.size() + 1));
        imagen.fill(Qt::white);
        menu.lista()->viewport()->render(&imagen);
        benchmark::DoNotOptimize(imagen.constBits());
        ++i;
    }
}
BENCHMARK(MenuTecla)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Movimiento::instancia().forzar(true); // un fotograma quieto: se mide construir y pintar
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
