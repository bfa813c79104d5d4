// Un redibujo de la gráfica en vivo de un esclavo Modbus con seis series de 150 muestras (línea y área con
// degradado, rejilla y etiquetas del eje) en una imagen de 440 × 300, frente a Qt Charts dibujando las mismas
// series al mismo tamaño.

#include "Main/Navegacion/Pestanas/ModbusScanner/GraficaEnVivo.h"
#include "Main/Navegacion/Pestanas/ModbusScanner/GraficaMapeadoController.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QAreaSeries>
#include <QChart>
#include <QChartView>
#include <QGraphicsScene>
#include <QImage>
#include <QLineSeries>
#include <QPainter>
#include <QValueAxis>

#include <cmath>

namespace BenchGraficaModbus {

// Times a full redraw of the same six synthetic series by two painters, each into its own 440 ×
// 300 image. series() makes the data for both: Propia hands it to the widget once and calls pintar
// per iteration, while QtCharts copies it into a chart scene and renders that scene per iteration.
// Data and chart setup stay outside the timed loops. main must choose the platform and create the
// application before any benchmark runs, since both sides use widgets.
const QSize tamano(440, 300);
constexpr int numeroSeries = 6;
constexpr int muestras = 150;

// Sample i carries the same instant twice, as seconds and as a date: i = 5 gives t = 1.0 and
// 10:00:01. Series s swings by 10 around 50 + 20·s, so series 0 stays within 40 and 60 and series
// 5 within 140 and 160.
std::vector<SerieGraficaVivo> series()
{
    std::vector<SerieGraficaVivo> lista;
    const QDateTime hora(QDate(2025, 1, 15), QTime(10, 0));
    for (int s = 0; s < numeroSeries; ++s) {
        auto m = std::make_shared<MuestrasGraficaVivo>();
        for (int i = 0; i < muestras; ++i)
            m->push_back({i * 0.2, 50 + 20 * s + 10 * std::sin(i / 9.0 + s), hora.addMSecs(qint64(i) * 200)});
        lista.push_back({{3, s, 0}, GraficaMapeadoController::colorDePosicion(s), std::nullopt, m});
    }
    return lista;
}

void Propia(benchmark::State& estado)
{
    AreaGraficaEnVivo area;
    // The widget is never shown here, so no layout gives it a size; it is fixed before the
    // painting.
    area.setFixedSize(tamano);
    area.fijar(series());
    QImage imagen(tamano, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : estado) {
        imagen.fill(Qt::white);
        QPainter p(&imagen);
        area.pintar(p);
        p.end();
        benchmark::DoNotOptimize(imagen.constBits());
    }
}

void QtCharts(benchmark::State& estado)
{
    auto* chart = new QChart();
    chart->legend()->hide();
    chart->setMargins(QMargins(0, 0, 0, 0));
    chart->setBackgroundRoundness(0);
    auto* ejeX = new QValueAxis();
    ejeX->setLabelsVisible(false);
    auto* ejeY = new QValueAxis();
    chart->addAxis(ejeX, Qt::AlignBottom);
    chart->addAxis(ejeY, Qt::AlignLeft);
    std::vector<QLineSeries*> lineas;
    double minimo = 1e9;
    double maximo = -1e9;
    for (const SerieGraficaVivo& s : series()) {
        auto* superior = new QLineSeries();
        for (const MuestraGraficaVivo& m : *s.muestras) {
            superior->append(m.t, m.valor);
            minimo = std::min(minimo, m.valor);
            maximo = std::max(maximo, m.valor);
        }
        auto* area = new QAreaSeries(superior);
        QLinearGradient degradado(QPointF(0, 0), QPointF(0, 1));
        // In this mode the coordinates run from 0 to 1 over the painted shape, so each area fades
        // from its own top to its own bottom.
        degradado.setCoordinateMode(QGradient::ObjectBoundingMode);
        QColor arriba = s.color;
        arriba.setAlphaF(0.18f);
        QColor abajo = s.color;
        abajo.setAlphaF(0);
        degradado.setColorAt(0, arriba);
        degradado.setColorAt(1, abajo);
        area->setBrush(degradado);
        area->setPen(QPen(s.color, 2));
        // attachAxis only works once both the series and the axis belong to the chart, hence this
        // order.
        chart->addSeries(area);
        area->attachAxis(ejeX);
        area->attachAxis(ejeY);
        lineas.push_back(superior);
    }
    // The values span nearly 120, so the margin is about 14.4 and the axis runs from about 25.6 to
    // 174.4. The 0.5 floor keeps a flat series from giving an empty range.
    const double margen = std::max(0.12 * (maximo - minimo), 0.5);
    ejeY->setRange(minimo - margen, maximo + margen);
    ejeX->setRange(0, (muestras - 1) * 0.2);
    QChartView vista(chart);
    vista.setRenderHint(QPainter::Antialiasing);
    vista.resize(tamano);
    chart->resize(QSizeF(tamano));
    QImage imagen(tamano, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : estado) {
        // Un cambio de datos fuerza el redibujo completo, como cada muestra nueva.
        for (QLineSeries* l : lineas)
            l->replace(0, l->at(0));
        imagen.fill(Qt::white);
        QPainter p(&imagen);
        p.setRenderHint(QPainter::Antialiasing);
        // Source and target rectangles are equal, so the scene is drawn unscaled.
        vista.scene()->render(&p, QRectF(QPointF(0, 0), QSizeF(tamano)),
                              QRectF(QPointF(0, 0), QSizeF(tamano)));
        p.end();
        benchmark::DoNotOptimize(imagen.constBits());
    }
}

} // namespace BenchGraficaModbus

BENCHMARK(BenchGraficaModbus::Propia)->Unit(benchmark::kMillisecond);
BENCHMARK(BenchGraficaModbus::QtCharts)->Unit(benchmark::kMillisecond);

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
