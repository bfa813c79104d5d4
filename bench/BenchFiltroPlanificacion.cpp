// El filtro de la planificación sobre 5 000 instalaciones en una pulsación: la búsqueda con una marca y
// texto libre sobre las entradas indexadas al cargar (nombre y cliente doblados una vez) frente a un filtro
// ingenuo que, por cada instalación y cada pulsación, analiza las marcas con sus expresiones y dobla las
// tildes del nombre y del cliente.

#include "Main/Navegacion/Pestanas/Instalaciones/Planificacion/FiltrosPlanificacion.h"
#include "Plataforma/Toolkit/Reloj.h"

#include <QCoreApplication>
#include <QRegularExpression>

#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;

namespace BenchFiltroPlanificacion {

// Both benchmarks filter this many cards, so their times can be compared directly.
constexpr int numInstalaciones = 5000;
// Combines a mark with accented free text, so a query exercises both mark parsing and folding. If
// the mark selects linked cards, the naive filter keeps 800: 834 indices are multiples of 6 (the
// "Cámara" name), less the 34 that are also multiples of 50 and so retired.
const QString busqueda = u"enlace:si cámara"_s;

QCoreApplication& aplicacion()
{
    // Static because QCoreApplication keeps a reference to argc and uses argv for as long as it
    // exists.
    static int argc = 1;
    static char nombre[] = "bench_filtro_planificacion";
    static char* argv[] = {nombre, nullptr};
    static QCoreApplication app(argc, argv);
    return app;
}

struct Datos
{
    QList<Tarjeta> tarjetas;
    // Holds card ids, not list positions: index 0 is stored as id 1.
    QSet<qint64> conEnlace;
};

// Built on the first call and then shared by reference, so both filters see identical cards.
const Datos& datos()
{
    static const Datos d = [] {
        Datos r;
        const QStringList nombres = {u"Cámara frigorífica"_s, u"Supermercado"_s, u"Obrador"_s, u"Almacén"_s,
                                     u"Hotel Playa"_s,        u"Logística"_s};
        const QStringList clientes = {u"Frutas Peña"_s, u"Alimentación Centro"_s, u"Hoteles Mediterráneo"_s};
        const QDateTime base(QDate(2024, 1, 1), QTime(0, 0), Qt::UTC);
        for (int i = 0; i < numInstalaciones; ++i) {
            Tarjeta::Campos c;
            c.id = i + 1;
            c.nombre = nombres[i % nombres.size()] + u" nº "_s + QString::number(i);
            // Three clients against six names means a name always comes with the same client:
            // indices 0, 6 and 12 all pair "Cámara frigorífica" with "Frutas Peña".
            c.cliente = clientes[i % clientes.size()];
            c.puestaenmarcha = base.addDays(-(i % 900));
            c.renovacion = base.addDays(-(i % 500));
            c.activaciondravium = c.puestaenmarcha;
            c.baja = i % 50 == 0;
            if (i % 3 == 0) {
                c.latitud = 40.0;
                c.longitud = -3.7;
            }
            r.tarjetas.append(Tarjeta(c));
            if (i % 2 == 0)
                r.conEnlace.insert(i + 1);
        }
        return r;
    }();
    return d;
}

// Lo ingenuo: todo por cada instalación, sin nada preparado.
QList<Tarjeta> filtroIngenuo(const QList<Tarjeta>& tarjetas, const QSet<qint64>& conEnlace,
                             const QString& texto)
{
    QList<Tarjeta> mostradas;
    for (const Tarjeta& t : tarjetas) {
        // Parsed inside the loop although the result doesn't depend on the card; that repeated
        // work is part of the cost being measured.
        const auto b = FiltrosPlanificacion::_parsearFiltrosBusqueda(texto);
        if (t.baja())
            continue;
        // An unset mark filters nothing, while a false one keeps only unlinked cards. A card
        // without an id counts as unlinked.
        if (b.enlace && *b.enlace != (t.id() && conEnlace.contains(*t.id())))
            continue;
        if (b.ubicacion && *b.ubicacion != (t.latitud() && t.longitud()))
            continue;
        const QString libre = FiltrosPlanificacion::normalizar(b.texto);
        // Empty free text lets the card through. The client is folded only when the name doesn't
        // match.
        if (!libre.isEmpty() && !FiltrosPlanificacion::normalizar(t.nombre()).contains(libre) &&
            !(t.cliente() && FiltrosPlanificacion::normalizar(*t.cliente()).contains(libre)))
            continue;
        mostradas.append(t);
    }
    return mostradas;
}

void FiltroIndexado(benchmark::State& estado)
{
    aplicacion();
    // Indexing happens before the timed loop, so only the per-keystroke work is measured.
    const auto entradas = FiltrosPlanificacion::indexar(datos().tarjetas, datos().conEnlace);
    qsizetype n = 0;
    for (auto _ : estado) {
        const auto r = FiltrosPlanificacion::_aplicarFiltros(entradas, u"Todos"_s, busqueda);
        n = r.size();
        benchmark::DoNotOptimize(r.constData());
    }
    // Reporting the number of matches lets the two filters be checked against each other.
    estado.counters["mostradas"] = static_cast<double>(n);
}
BENCHMARK(FiltroIndexado)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void FiltroIngenuo(benchmark::State& estado)
{
    aplicacion();
    qsizetype n = 0;
    for (auto _ : estado) {
        const auto r = filtroIngenuo(datos().tarjetas, datos().conEnlace, busqueda);
        n = r.size();
        benchmark::DoNotOptimize(r.constData());
    }
    estado.counters["mostradas"] = static_cast<double>(n);
}
BENCHMARK(FiltroIngenuo)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace BenchFiltroPlanificacion

BENCHMARK_MAIN();
