// La gráfica del histórico de un parámetro con 20.000 puntos (con huecos) redibujada entera en una
// imagen de 600 × 140, frente a Qt Charts dibujando la misma serie (línea y área con degradado) al
// mismo tamaño; y el coste de añadir un punto en vivo.

#include "Main/Navegacion/Pestanas/GestorEnlaces/Controles/Grafica/TrazadoGrafica.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QAreaSeries>
#include <QChart>
#include <QChartView>
#include <QDateTimeAxis>
#include <QGraphicsScene>
#include <QImage>
#include <QLineSeries>
#include <QPainter>
#include <QTimeZone>
#include <QValueAxis>

#include <cmath>
#include <memory>

namespace BenchGrafica {

constexpr int puntos = 20000;
const QSize tamano(600, 140);
const QColor linea(190, 41, 24);

// Una lectura por minuto con una onda y un hueco de una hora cada 2.000 lecturas.
QList<PuntoGrafica> serie(int n)
{
    QList<PuntoGrafica> r;
    r.reserve(n);
    QDateTime t(QDate(2025, 1, 1), QTime(0, 0), QTimeZone::utc());
    for (int i = 0; i < n; ++i) {
        t = t.addSecs(i % 2000 == 1999 ? 3600 : 60);
        r.append({t, 20 + 5 * std::sin(i / 150.0) + 0.3 * std::sin(i * 1.7)});
    }
    return r;
}

void Propia(benchmark::State& estado)
{
    TrazadoGrafica trazado;
    trazado.fijar(serie(puntos));
    QImage imagen(tamano, QImage::Format_ARGB32_Premultiplied);
    const QRectF area(38, 0, tamano.width() - 38, tamano.height() - 22);
    for (auto _ : estado) {
        imagen.fill(Qt::white);
        QPainter p(&imagen);
        const auto vista = trazado.vista(0, 1);
        trazado.pintar(p, area, vista, linea);
        p.end();
        benchmark::DoNotOptimize(imagen.constBits());
    }
}

void QtCharts(benchmark::State& estado)
{
    const auto datos = serie(puntos);
    auto* superior = new QLineSeries();
    for (const auto& d : datos)
        superior->append(static_cast<double>(d.fecha.toMSecsSinceEpoch()), d.valor);
    auto* chart = new QChart();
    auto* area = new QAreaSeries(superior);
    QLinearGradient degradado(QPointF(0, 0), QPointF(0, 1));
    degradado.setCoordinateMode(QGradient::ObjectBoundingMode);
    QColor arriba = linea;
    arriba.setAlphaF(0.16f);
    QColor abajo = linea;
    abajo.setAlphaF(0);
    degradado.setColorAt(0, arriba);
    degradado.setColorAt(1, abajo);
    area->setBrush(degradado);
    area->setPen(QPen(linea, 2));
    chart->addSeries(area);
    chart->legend()->hide();
    chart->setMargins(QMargins(0, 0, 0, 0));
    chart->setBackgroundRoundness(0);
    auto* ejeX = new QDateTimeAxis();
    ejeX->setFormat(QStringLiteral("HH:mm"));
    ejeX->setTickCount(4);
    auto* ejeY = new QValueAxis();
    chart->addAxis(ejeX, Qt::AlignBottom);
    chart->addAxis(ejeY, Qt::AlignLeft);
    area->attachAxis(ejeX);
    area->attachAxis(ejeY);
    QChartView vista(chart);
    vista.setRenderHint(QPainter::Antialiasing);
    vista.resize(tamano);
    chart->resize(QSizeF(tamano));
    QImage imagen(tamano, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : estado) {
        // Un cambio de datos fuerza el redibujo completo, como al elegir otra ventana.
        superior->replace(0, superior->at(0));
        imagen.fill(Qt::white);
        QPainter p(&imagen);
        p.setRenderHint(QPainter::Antialiasing);
        vista.scene()->render(&p, QRectF(QPointF(0, 0), QSizeF(tamano)),
                              QRectF(QPointF(0, 0), QSizeF(tamano)));
        p.end();
        benchmark::DoNotOptimize(imagen.constBits());
    }
}

// Añadir puntos en vivo a una serie que ya tiene `range(0)`: el coste por punto no crece con ella.
void AnadirPunto(benchmark::State& estado)
{
    TrazadoGrafica trazado;
    auto datos = serie(static_cast<int>(estado.range(0)));
    trazado.fijar(datos);
    QDateTime t = datos.back().fecha;
    for (auto _ : estado) {
        t = t.addSecs(60);
        trazado.anadir({t, 21});
    }
    estado.SetItemsProcessed(estado.iterations());
}

} // namespace BenchGrafica

BENCHMARK(BenchGrafica::Propia)->Unit(benchmark::kMillisecond);
BENCHMARK(BenchGrafica::QtCharts)->Unit(benchmark::kMillisecond);
BENCHMARK(BenchGrafica::AnadirPunto)->Arg(1000)->Arg(20000)->Arg(200000)->Unit(benchmark::kNanosecond);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
