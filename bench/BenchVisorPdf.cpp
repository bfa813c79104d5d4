// El visor de PDF con un documento generado de 300 páginas, en la misma ventana de 1280 × 800: el tiempo
// hasta la primera página pintada y el de un paso de página, con la columna de páginas propia frente a
// QPdfView de Qt mostrando el mismo documento. Objetivo: la primera página en no más de 1,2 veces lo de
// QPdfView y el paso de página por delante (la vecina ya está dibujada en la caché).

#include "Plataforma/Visores/ColumnaPaginasPdf.h"

#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QPainter>
#include <QPdfDocument>
#include <QPdfPageNavigator>
#include <QPdfPageRenderer>
#include <QPdfView>
#include <QPdfWriter>
#include <QTest>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

using namespace Qt::StringLiterals;

namespace BenchVisorPdf {

constexpr int paginas = 300;
const QSize ventana(1280, 800);

const QByteArray& documento()
{
    static const QByteArray datos = [] {
        QByteArray d;
        QBuffer b(&d);
        b.open(QIODevice::WriteOnly);
        QPdfWriter w(&b);
        w.setResolution(72);
        QPainter p(&w);
        QFont letra(u"Roboto"_s);
        letra.setPixelSize(14);
        p.setFont(letra);
        for (int i = 0; i < paginas; ++i) {
            if (i > 0)
                w.newPage();
            p.drawText(QPointF(60, 80), u"Página %1"_s.arg(i + 1));
            for (int l = 0; l < 40; ++l)
                p.drawText(QPointF(60, 120 + l * 16),
                           u"Línea %1 del manual de la enfriadora, compresor y condensador"_s.arg(l));
            p.drawRect(QRectF(60, 780, 400, 40));
        }
        return d;
    }();
    return datos;
}

// La documento abierto desde memoria, como lo abre el visor.
struct Abierto
{
    QByteArray bytes = documento();
    QBuffer buffer{&bytes};
    QPdfDocument pdf;
    Abierto()
    {
        buffer.open(QIODevice::ReadOnly);
        pdf.load(&buffer);
    }
};

// Espera a que la página de arriba de la vista esté dibujada y la pinta.
void esperarColumna(ColumnaPaginasPdf& c, int indice)
{
    c.viewport()->repaint();
    while (!c.dibujada(indice))
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    c.viewport()->repaint();
}

// QPdfView no dice cuándo ha pintado: se espera a la señal de su dibujante de la página pedida y a su
// pintado.
void esperarVista(QPdfView& v, int pagina)
{
    auto* dibujante = v.findChild<QPdfPageRenderer*>();
    bool hecho = false;
    QMetaObject::Connection c;
    if (dibujante != nullptr)
        c = QObject::connect(dibujante, &QPdfPageRenderer::pageRendered, &v,
                             [&](int p, QSize, const QImage&, QPdfDocumentRenderOptions, quint64) {
                                 if (p == pagina)
                                     hecho = true;
                             });
    v.viewport()->repaint();
    QElapsedTimer t;
    t.start();
    // Con la página ya guardada en la caché de la vista no llega señal: un pintado la enseña.
    while (!hecho && t.elapsed() < 2000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    QObject::disconnect(c);
    v.viewport()->repaint();
}

void PrimeraPaginaPropia(benchmark::State& estado)
{
    for (auto _ : estado) {
        Abierto a;
        ColumnaPaginasPdf c;
        c.resize(ventana);
        c.show();
        if (!QTest::qWaitForWindowExposed(&c))
            std::abort();
        QElapsedTimer t;
        t.start();
        c.setDocumento(&a.pdf);
        esperarColumna(c, 0);
        estado.SetIterationTime(static_cast<double>(t.nsecsElapsed()) / 1e9);
    }
}
BENCHMARK(PrimeraPaginaPropia)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

void PrimeraPaginaQPdfView(benchmark::State& estado)
{
    for (auto _ : estado) {
        Abierto a;
        QPdfView v;
        v.setPageMode(QPdfView::PageMode::MultiPage);
        v.setZoomMode(QPdfView::ZoomMode::FitToWidth);
        v.resize(ventana);
        v.show();
        if (!QTest::qWaitForWindowExposed(&v))
            std::abort();
        QElapsedTimer t;
        t.start();
        v.setDocument(&a.pdf);
        esperarVista(v, 0);
        estado.SetIterationTime(static_cast<double>(t.nsecsElapsed()) / 1e9);
        v.setDocument(nullptr);
        for (QPdfPageRenderer* d : v.findChildren<QPdfPageRenderer*>())
            d->setRenderMode(QPdfPageRenderer::RenderMode::SingleThreaded);
    }
}
BENCHMARK(PrimeraPaginaQPdfView)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

void PasoPaginaPropia(benchmark::State& estado)
{
    Abierto a;
    ColumnaPaginasPdf c;
    c.resize(ventana);
    c.show();
    if (!QTest::qWaitForWindowExposed(&c))
        std::abort();
    c.setDocumento(&a.pdf);
    esperarColumna(c, 0);
    int pagina = 1;
    for (auto _ : estado) {
        if (++pagina > paginas) {
            estado.PauseTiming();
            pagina = 1;
            c.irAPagina(1);
            esperarColumna(c, 0);
            estado.ResumeTiming();
            continue;
        }
        QElapsedTimer t;
        t.start();
        c.irAPagina(pagina);
        esperarColumna(c, pagina - 1);
        estado.SetIterationTime(static_cast<double>(t.nsecsElapsed()) / 1e9);
    }
}
BENCHMARK(PasoPaginaPropia)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(60);

void PasoPaginaQPdfView(benchmark::State& estado)
{
    Abierto a;
    QPdfView v;
    v.setPageMode(QPdfView::PageMode::MultiPage);
    v.setZoomMode(QPdfView::ZoomMode::FitToWidth);
    v.resize(ventana);
    v.show();
    if (!QTest::qWaitForWindowExposed(&v))
        std::abort();
    v.setDocument(&a.pdf);
    esperarVista(v, 0);
    int pagina = 0;
    for (auto _ : estado) {
        ++pagina;
        QElapsedTimer t;
        t.start();
        v.pageNavigator()->jump(pagina, {}, v.pageNavigator()->currentZoom());
        esperarVista(v, pagina);
        estado.SetIterationTime(static_cast<double>(t.nsecsElapsed()) / 1e9);
    }
    v.setDocument(nullptr);
    for (QPdfPageRenderer* d : v.findChildren<QPdfPageRenderer*>())
        d->setRenderMode(QPdfPageRenderer::RenderMode::SingleThreaded);
}
BENCHMARK(PasoPaginaQPdfView)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(60);

} // namespace BenchVisorPdf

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
