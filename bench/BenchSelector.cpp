// El selector de parámetros con un catálogo de 40 equipos × 150 parámetros en memoria: por cada tecla de
// una búsqueda grabada, las filas, las cuentas (por filtro y por equipo) y la lista a la vista (poner al
// día la lista y pintar lo que se ve), frente a la misma búsqueda con un QSortFilterProxyModel sobre un
// QStandardItemModel de las filas (expresión regular sin distinguir mayúsculas) leyendo su recuento.
// Cada iteración es una tecla; la grabación se repite en orden.

#include "Editor/Selectores/EstadoSelectorParametro.h"
#include "Editor/Selectores/ListaParametrosSelector.h"
#include "Plataforma/Toolkit/Movimiento.h"
#include "Plataforma/Toolkit/Reloj.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>

#include <memory>

using namespace Qt::StringLiterals;
using namespace SelectorParametros;

namespace BenchSelectorInterno {

constexpr int equipos = 40;
constexpr int porEquipo = 150;

const QStringList grabacion = [] {
    // "temperatura camara 1" tecla a tecla, borrado hasta "temp" y "consigna".
    QStringList r;
    const QString a = u"Temperatura cámara 1"_s;
    for (qsizetype i = 1; i <= a.size(); ++i)
        r << a.left(i);
    for (qsizetype i = a.size() - 1; i >= 4; --i)
        r << a.left(i);
    const QString b = u"consigna"_s;
    for (qsizetype i = 1; i <= b.size(); ++i)
        r << b.left(i);
    return r;
}();

std::shared_ptr<Catalogo> catalogo()
{
    static const QStringList nombres{
        u"Temperatura cámara"_s, u"Consigna"_s,  u"Desescarche"_s, u"Diferencial"_s,
        u"Alarma alta"_s,        u"Compresor"_s, u"Ventilador"_s,  u"Válvula de expansión"_s};
    static const QList<CategoriaParametro> categorias{
        CategoriaParametro::entradaAnalogica, CategoriaParametro::consigna,
        CategoriaParametro::comando,          CategoriaParametro::configuracion,
        CategoriaParametro::alarma,           CategoriaParametro::estado,
        CategoriaParametro::salidaDigital,    CategoriaParametro::entradaAnalogica};
    auto c = std::make_shared<Catalogo>();
    c->creado = Reloj::actual().ahora();
    for (int e = 0; e < equipos; ++e) {
        ControlDravium control;
        control.uuid = u"equipo-"_s + QString::number(e);
        control.nombre = u"Equipo "_s + QString::number(e);
        c->controles << control;
        QList<ParametroControl> lista;
        for (int p = 0; p < porEquipo; ++p) {
            ParametroControl par;
            par.id = p + 1;
            par.nombre = nombres[p % nombres.size()] + u' ' + QString::number(p / nombres.size() + 1);
            par.descripcion = u"Sonda de la sala "_s + QString::number(e % 7);
            par.categoria = categorias[p % categorias.size()];
            lista << par;
        }
        c->guardarParametros(control.uuid, lista);
    }
    return c;
}

} // namespace BenchSelectorInterno

// Estado del selector, su lista de 560 × 360 y el pintado de lo que se ve en una imagen.
static void BM_SelectorPorTecla(benchmark::State& estado)
{
    using namespace BenchSelectorInterno;
    EstadoSelectorParametro selector(OpcionesSelector{});
    selector.mostrarCatalogo(catalogo());
    ListaParametrosSelector lista(&selector);
    lista.resize(560, 360);
    QImage imagen(lista.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    qsizetype i = 0;
    qint64 filas = 0;
    for (auto _ : estado) {
        selector.cambiarBusqueda(grabacion[i % grabacion.size()]);
        const Recuento& r = selector.recuento();
        filas += r.numeroFilas() + r.porFiltro[0] + r.porEquipo.size();
        lista.refrescar();
        imagen.fill(Qt::white);
        lista.viewport()->render(&imagen);
        benchmark::DoNotOptimize(imagen.constBits());
        ++i;
    }
    estado.counters["filas"] =
        benchmark::Counter(static_cast<double>(filas), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_SelectorPorTecla)->Unit(benchmark::kMillisecond);

// Solo las filas y las cuentas (sin poner al día ni pintar la lista): cuánto de la tecla es el recuento.
static void BM_RecuentoPorTecla(benchmark::State& estado)
{
    using namespace BenchSelectorInterno;
    EstadoSelectorParametro selector(OpcionesSelector{});
    selector.mostrarCatalogo(catalogo());
    qsizetype i = 0;
    for (auto _ : estado) {
        selector.cambiarBusqueda(grabacion[i % grabacion.size()]);
        benchmark::DoNotOptimize(selector.recuento().numeroFilas());
        ++i;
    }
}
BENCHMARK(BM_RecuentoPorTecla)->Unit(benchmark::kMillisecond);

// La referencia: la misma búsqueda con un proxy de filtro sobre un modelo de filas (nombre, un blanco y
// descripción), sin distinguir mayúsculas, y su recuento.
static void BM_ProxyPorTecla(benchmark::State& estado)
{
    using namespace BenchSelectorInterno;
    const auto c = catalogo();
    QStandardItemModel modelo;
    for (const ControlDravium& control : c->controles)
        for (const ParametroControl& p : c->parametros.value(control.uuid).valor())
            modelo.appendRow(new QStandardItem(p.nombre + u' ' + p.descripcion));
    QSortFilterProxyModel proxy;
    proxy.setSourceModel(&modelo);
    qsizetype i = 0;
    qint64 filas = 0;
    for (auto _ : estado) {
        proxy.setFilterRegularExpression(
            QRegularExpression(QRegularExpression::escape(grabacion[i % grabacion.size()].trimmed()),
                               QRegularExpression::CaseInsensitiveOption));
        filas += proxy.rowCount();
        ++i;
    }
    estado.counters["filas"] =
        benchmark::Counter(static_cast<double>(filas), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ProxyPorTecla)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Movimiento::instancia().forzar(true); // un fotograma quieto: lo que se mide es la tecla
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
