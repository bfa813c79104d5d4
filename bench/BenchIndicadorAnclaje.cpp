// Un fotograma del indicador de anclaje a cercanía 1 en su caja mayor (220 × 420): el pintor propio, que
// copia sprites desenfocados una vez por tamaño, frente al mismo dibujo con cada forma desenfocada en cada
// fotograma por QGraphicsBlurEffect (las dos cintas, las 18 cabezas, la franja del borde y su brillo).

#include "Main/Navegacion/Pestanas/ModbusScanner/IndicadorAnclajeMenu.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QGraphicsBlurEffect>
#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QLinearGradient>
#include <QPainter>

#include <cmath>
#include <numbers>

namespace BenchIndicadorAnclaje {

namespace F = FlujoAnclaje;

// Times one frame of the same indicator, at closeness 1, drawn in two ways into a 220 × 420 image
// over white. Propio calls PintorFlujo, which lives across frames; the reference rebuilds every
// shape in each frame and passes the soft ones through desenfocadaPorQt. Both take particles,
// colour and geometry from FlujoAnclaje and advance t by the same step, so they go through the
// same animation. The reference composes on a transparent layer first, because its final fade must
// not touch the white background.
const QSize caja(F::ancho, F::altoMaximo);

// El paso de tiempo entre fotogramas: 60 por segundo sobre el ciclo de 3,4 s.
constexpr double pasoT = 1.0 / (60 * 3.4);

void Propio(benchmark::State& estado)
{
    const auto particulas = F::generarParticulasFlujo();
    // Declared outside the loop so that the sprites it keeps serve the following frames; inside,
    // every frame would pay for the blurring again.
    F::PintorFlujo pintor;
    QImage destino(caja, QImage::Format_ARGB32_Premultiplied);
    double t = 0;
    for (auto _ : estado) {
        destino.fill(Qt::white);
        QPainter p(&destino);
        pintor.pintar(p, caja, {t, 1.0, F::colorDe(1.0), std::nullopt}, particulas);
        p.end();
        t += pasoT;
        benchmark::DoNotOptimize(destino.constBits());
    }
}

// La forma `forma` (de origen `origen`) desenfocada por Qt y pintada en `p`.
void desenfocadaPorQt(QPainter& p, const QImage& forma, QPointF donde, double sigma)
{
    // The scene owns the item and the item owns the effect, so both go away with this local scene
    // and nothing is deleted by hand.
    QGraphicsScene escena;
    auto* item = escena.addPixmap(QPixmap::fromImage(forma));
    auto* desenfoque = new QGraphicsBlurEffect;
    // The radius is three sigmas: 27 px for sigma 9, 4.2 for 1.4, 30 for 10 and 66 for 22. Only
    // the rectangle of `forma` is rendered, so callers must leave at least that much empty margin
    // around the shape or its halo is cut off.
    desenfoque->setBlurRadius(3 * sigma);
    item->setGraphicsEffect(desenfoque);
    escena.render(&p, QRectF(donde, QSizeF(forma.size())), QRectF(QPointF(), QSizeF(forma.size())));
}

// A new QImage holds undefined pixels, so it is cleared. The 1 × 1 minimum avoids a null image,
// which cannot be painted on.
QImage vacia(QSizeF tamano)
{
    QImage i(tamano.toSize().expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
    i.fill(Qt::transparent);
    return i;
}

void ReferenciaQGraphicsBlurEffect(benchmark::State& estado)
{
    const auto particulas = F::generarParticulasFlujo();
    QImage destino(caja, QImage::Format_ARGB32_Premultiplied);
    QImage capa(caja, QImage::Format_ARGB32_Premultiplied);
    const double w = caja.width();
    const double h = caja.height();
    const double p = 1.0;
    const QColor color = F::colorDe(p);
    double t = 0;
    for (auto _ : estado) {
        // The layer is reused between frames, and without clearing it the translucent shapes would
        // pile up.
        capa.fill(Qt::transparent);
        {
            QPainter c(&capa);
            c.setRenderHint(QPainter::Antialiasing);
            QLinearGradient lavado(0, 0, w, 0);
            QColor a = color;
            a.setAlphaF(0.16f);
            lavado.setColorAt(0, a);
            lavado.setColorAt(1, Qt::transparent);
            c.fillRect(QRectF(0, 0, w, h), lavado);
            // Cada cinta, dibujada y desenfocada (sigma 9) en el fotograma.
            for (const F::Cinta& cinta : F::cintas(t, p, w)) {
                // 30 px of margin on each side makes a 280 × 480 image, enough for the 27 px
                // radius. The translation lets the ribbon keep its box coordinates, and drawing
                // the result at (-30, -30) cancels it.
                QImage forma = vacia(QSizeF(w + 60, h + 60));
                {
                    QPainter f(&forma);
                    f.setRenderHint(QPainter::Antialiasing);
                    f.translate(30, 30);
                    QLinearGradient g(cinta.centro - cinta.amplitud - cinta.anchura, 0,
                                      cinta.centro + cinta.amplitud + cinta.anchura, 0);
                    QColor medio = color;
                    medio.setAlphaF(float(cinta.alfa));
                    g.setColorAt(0, Qt::transparent);
                    g.setColorAt(0.5, medio);
                    g.setColorAt(1, Qt::transparent);
                    f.setPen(Qt::NoPen);
                    f.setBrush(g);
                    // The ribbon runs 8 px past the top and bottom, so its cut ends fall outside
                    // the box.
                    f.drawPath(F::caminoCinta(cinta, h, -8, h + 8));
                }
                desenfocadaPorQt(c, forma, QPointF(-30, -30), 9);
            }
            for (const F::ParticulaFlujo& particula : particulas) {
                // No stroke means the particle is not visible at this moment.
                const auto trazo = F::trazoParticula(particula, t, p, QSizeF(caja));
                if (!trazo)
                    continue;
                // The 0.01 keeps the gradient from having zero length when head and tail share the
                // same x.
                QLinearGradient estela(std::min(trazo->cola.x(), trazo->cabeza.x()), 0,
                                       std::max(trazo->cola.x(), trazo->cabeza.x()) + 0.01, 0);
                QColor fuerte = color;
                fuerte.setAlphaF(float(0.65 * trazo->opacidad));
                estela.setColorAt(0, Qt::transparent);
                estela.setColorAt(1, fuerte);
                c.setPen(QPen(QBrush(estela), 0.9 * particula.tamano, Qt::SolidLine, Qt::RoundCap));
                c.drawLine(trazo->cola, trazo->cabeza);
                const double m = 8;
                QImage disco = vacia(QSizeF(2 * (particula.tamano + m), 2 * (particula.tamano + m)));
                {
                    QPainter f(&disco);
                    f.setRenderHint(QPainter::Antialiasing);
                    QColor cabeza = color;
                    cabeza.setAlphaF(float(trazo->opacidad));
                    f.setPen(Qt::NoPen);
                    f.setBrush(cabeza);
                    f.drawEllipse(QPointF(particula.tamano + m, particula.tamano + m), particula.tamano,
                                  particula.tamano);
                }
                // The disc centre is at (tamano + m, tamano + m) in its image, and subtracting
                // that puts it on the head. With tamano 2 the centre is (10, 10), so a head at
                // (100, 50) places the image at (90, 40).
                desenfocadaPorQt(c, disco,
                                 trazo->cabeza - QPointF(particula.tamano + m, particula.tamano + m), 1.4);
            }
            // La franja (sigma 10) y el brillo (sigma 22).
            {
                const double ancho = 16 + 12 * p;
                QImage franja = vacia(QSizeF(ancho + 64, h + 64));
                QPainter f(&franja);
                QLinearGradient g(32, 0, 32 + ancho, 0);
                QColor medio = color;
                medio.setAlphaF(0.55f);
                g.setColorAt(0, Qt::transparent);
                g.setColorAt(0.5, medio);
                g.setColorAt(1, Qt::transparent);
                f.fillRect(QRectF(32, 32, ancho, h), g);
                f.end();
                // At p = 1 the strip is 28 px wide and its image lands at x = 6 - 14 - 32 = -40.
                // After the 32 px margin it covers -8 to 20, centred on x = 6.
                desenfocadaPorQt(c, franja, QPointF(6 - ancho / 2 - 32, -32), 10);
            }
            {
                const double r = 26 + 12 * p;
                const double m = 70;
                QImage brillo = vacia(QSizeF(2 * (r + m), 2 * (r + m)));
                QPainter f(&brillo);
                f.setRenderHint(QPainter::Antialiasing);
                QColor tenue = color;
                tenue.setAlphaF(0.3f);
                f.setPen(Qt::NoPen);
                f.setBrush(tenue);
                f.drawEllipse(QPointF(r + m, r + m), r, r);
                f.end();
                // The fractional part of 0.4·t moves the glow down the box and starts again at the
                // top: t = 1 gives y = 168, and t = 2.5 is back at 0.
                desenfocadaPorQt(c, brillo,
                                 QPointF(6, h * (0.4 * t - std::floor(0.4 * t))) - QPointF(r + m, r + m), 22);
            }
            // DestinationIn multiplies what is already on the layer by the alpha of this gradient,
            // so it has to come after all the shapes. The drawing is invisible at the top edge,
            // reaches full strength at 0.34 · 420 ≈ 143 px and is unchanged below.
            c.setCompositionMode(QPainter::CompositionMode_DestinationIn);
            QLinearGradient arriba(0, 0, 0, h);
            arriba.setColorAt(0, QColor(0, 0, 0, 0));
            arriba.setColorAt(0.34, QColor(0, 0, 0, 255));
            arriba.setColorAt(1, QColor(0, 0, 0, 255));
            c.fillRect(QRectF(0, 0, w, h), arriba);
        }
        destino.fill(Qt::white);
        QPainter d(&destino);
        d.drawImage(0, 0, capa);
        d.end();
        t += pasoT;
        benchmark::DoNotOptimize(destino.constBits());
    }
}

} // namespace BenchIndicadorAnclaje

BENCHMARK(BenchIndicadorAnclaje::Propio)->Unit(benchmark::kMillisecond);
BENCHMARK(BenchIndicadorAnclaje::ReferenciaQGraphicsBlurEffect)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    // Qt picks the platform when QApplication is constructed, so the variable is set before it.
    // The application must exist before the benchmarks because they use pixmaps and graphics
    // scenes.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
