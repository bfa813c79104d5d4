// Un fotograma de la ventana flotante de avisos movida sobre una pantalla de 1920 × 1080: capturar lo de
// debajo a un octavo, desenfocarlo y pintar la ventana, frente a la referencia de desenfocar la misma captura
// entera con QGraphicsBlurEffect del mismo radio y pintar con ella la ventana.

#include "Kit/Efectos/CristalLiquido.h"
#include "Main/Notificaciones/AlarmasVelmoraServicio.h"
#include "Main/Notificaciones/CapaVentanaAvisosVelmora.h"
#include "Main/Notificaciones/VentanaAvisosVelmora.h"
#include "Plataforma/Cajas/AlmacenCajas.h"
#include "Plataforma/Fuentes/Fuentes.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QGraphicsBlurEffect>
#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QTemporaryDir>

#include <QCoro/QCoroTask>

#include <memory>

namespace BenchVentanaAvisos {

// Lo de debajo: un contenido con degradados y textos que cambian de un sitio a otro.
class Contenido : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        QLinearGradient g(0, 0, width(), height());
        g.setColorAt(0, QColor(240, 240, 240));
        g.setColorAt(1, QColor(190, 41, 24));
        p.fillRect(rect(), g);
        p.setPen(Qt::black);
        // At 1920 × 1080 this gives 27 rows of 8 labels, 216 in all, each with its own x and y, so
        // the text differs from place to place.
        for (int y = 0; y < height(); y += 40)
            for (int x = 0; x < width(); x += 240)
                p.drawText(x + 8, y + 24, QStringLiteral("Cámara %1·%2").arg(x).arg(y));
    }
};

// Members are destroyed in reverse order: pantalla goes first with its child widgets, while
// servicio, ventana and almacen still exist, and dir removes its folder last.
struct Escenario
{
    QTemporaryDir dir;
    std::unique_ptr<AlmacenCajas> almacen;
    std::unique_ptr<VentanaAvisosVelmora> ventana;
    std::unique_ptr<AlarmasVelmoraServicio> servicio;
    std::unique_ptr<QWidget> pantalla;
    CapaVentanaAvisosVelmora* capa = nullptr;

    Escenario()
    {
        almacen = std::make_unique<AlmacenCajas>(dir.path());
        ventana = std::make_unique<VentanaAvisosVelmora>(almacen.get());
        // Blocks until the coroutine ends, so loading is over before the layer receives the
        // window.
        QCoro::waitFor(ventana->cargar());
        servicio = std::make_unique<AlarmasVelmoraServicio>();
        pantalla = std::make_unique<QWidget>();
        pantalla->resize(1920, 1080);
        auto* contenido = new Contenido(pantalla.get());
        contenido->setGeometry(pantalla->rect());
        capa = new CapaVentanaAvisosVelmora({}, {}, pantalla.get(), servicio.get(), ventana.get());
        capa->setGeometry(pantalla->rect());
        pantalla->show();
        ventana->colocar({600, 300}, {340, 440});
        // The point is passed in global coordinates; inside the layer it lies 70 to the right of
        // and 24 below the corner given to colocar.
        ventana->sacar(QPointF(capa->mapToGlobal(QPoint(670, 324))));
        ventana->finArrastreDesdeMenu();
        // Delivers the events queued by the set-up here, so they don't fall inside a timed loop.
        QCoreApplication::processEvents();
    }
};

// The library may call this several times with growing iteration counts; each call builds its own
// Escenario before the loop, outside the measured time.
void Nuestro(benchmark::State& estado)
{
    Escenario e;
    auto* v = e.capa->ventanaFlotante();
    QImage destino(v->size(), QImage::Format_ARGB32_Premultiplied);
    int paso = 0;
    for (auto _ : estado) {
        // paso 0 gives -3 and paso 1 gives 3, so the offsets cancel out every two iterations.
        v->mover(QPointF((paso++ % 2) ? 3 : -3, 0));
        v->capturarFondo();
        // render() paints over what the image already holds, so without this translucent parts
        // would build up from frame to frame.
        destino.fill(Qt::transparent);
        v->render(&destino);
        benchmark::DoNotOptimize(destino.constBits());
    }
}

void QGraphicsBlurEffectMismaCaptura(benchmark::State& estado)
{
    Escenario e;
    auto* v = e.capa->ventanaFlotante();
    // Contenido has no Q_OBJECT, so the search matches by QWidget's meta-object; first() relies on
    // Escenario creating the content before the layer.
    QWidget* contenido = e.pantalla->findChildren<Contenido*>().first();
    int paso = 0;
    for (auto _ : estado) {
        v->mover(QPointF((paso++ % 2) ? 3 : -3, 0));
        // La misma captura, entera, y desenfocada por Qt.
        QImage captura(e.pantalla->size(), QImage::Format_ARGB32_Premultiplied);
        captura.fill(Qt::white);
        {
            QPainter p(&captura);
            // Rendering contenido instead of pantalla keeps the floating window out of its own
            // background.
            contenido->render(&p, QPoint(), QRegion(), QWidget::DrawWindowBackground | QWidget::DrawChildren);
        }
        // Rebuilt in each iteration so that no blurred result carries over. The scene owns the
        // item and the item owns the effect, so both go with it.
        QGraphicsScene escena;
        auto* item = escena.addPixmap(QPixmap::fromImage(captura));
        auto* desenfoque = new QGraphicsBlurEffect;
        desenfoque->setBlurRadius(24);
        item->setGraphicsEffect(desenfoque);
        const QRectF r = v->rectangulo();
        QImage destino(r.size().toSize(), QImage::Format_ARGB32_Premultiplied);
        destino.fill(Qt::transparent);
        QImage debajo(r.size().toSize(), QImage::Format_ARGB32_Premultiplied);
        {
            QPainter p(&debajo);
            // The effect runs here, when the item is drawn. Source and target have the same size,
            // so the part under the window is copied without scaling.
            escena.render(&p, QRectF(QPointF(), r.size()), r);
        }
        {
            QPainter p(&destino);
            CristalLiquido::pintarDesenfocado(p, QRectF(QPointF(), r.size()), 24, debajo);
        }
        benchmark::DoNotOptimize(destino.constBits());
    }
}

} // namespace BenchVentanaAvisos

BENCHMARK(BenchVentanaAvisos::Nuestro)->Unit(benchmark::kMillisecond);
BENCHMARK(BenchVentanaAvisos::QGraphicsBlurEffectMismaCaptura)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    // Must come before QApplication, which picks its platform plugin on construction.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Fuentes::registrar();
    // Removes the flags it recognises from argv, so whatever is left counts as an error below.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
