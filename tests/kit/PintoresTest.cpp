/*
 * Checks the painters on two levels: the figures they work out from their arguments, such as
 * radii, positions or dash spans, and the pixels they leave on an image. The pintar helper renders
 * a painter without a window on a transparent background, so alpha above 0 means that the painter
 * touched that pixel. contar sums up an image as a number of pixels that meet a condition, often
 * esRojizo. Phase and progress are passed as fixed values, so no clock is involved. The
 * debeRepintar checks compare two painters and settle which changes call for a repaint.
 */
#include "Kit/Pintores/AnilloProgresoPainter.h"
#include "Kit/Pintores/BordeDiscontinuoPainter.h"
#include "Kit/Pintores/ParticlesPainter.h"
#include "Kit/Pintores/PintorArbolGrupo.h"
#include "Kit/Pintores/RippleRadarPainter.h"
#include "Kit/Tokens.h"
#include "Main/Arranque/TokensCarga.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QPainterPath>

namespace PintoresTest {

// Accepts any type with a const pintar method that takes a painter and a size, so the painters
// need no common base for this.
template <typename P> QImage pintar(const P& pintor, QSize tamano)
{
    QImage imagen(tamano, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined contents; without this the alpha checks would read leftovers
    // from memory.
    imagen.fill(Qt::transparent);
    QPainter p(&imagen);
    pintor.pintar(p, QSizeF(tamano));
    return imagen;
}

// Red must exceed green by more than 40. A grey has equal channels, so it never counts however
// opaque it is, and a fully transparent pixel is ruled out first.
bool esRojizo(QRgb c)
{
    return qAlpha(c) > 0 && qRed(c) > qGreen(c) + 40;
}

int contar(const QImage& imagen, const std::function<bool(QRgb)>& condicion)
{
    int n = 0;
    for (int y = 0; y < imagen.height(); ++y)
        for (int x = 0; x < imagen.width(); ++x)
            n += condicion(imagen.pixel(x, y)) ? 1 : 0;
    return n;
}

TEST(RippleRadar, LosAnillosVanDelBordeDelDiscoA1coma55VecesSuRadioYSeApagan)
{
    // Logo de 100: anillos entre 50 y 77,5, opacidad como mucho 0,55, nunca uno casi invisible.
    qreal minimo = 1e9, maximo = 0;
    // Covers the cycle in 1001 phases, both ends included, so the smallest radius can be compared
    // exactly further down.
    for (int i = 0; i <= 1000; ++i) {
        const RippleRadarPainter pintor(i / 1000.0, Qt::white, 100);
        for (const auto& anillo : pintor.anillos()) {
            minimo = std::min(minimo, anillo.radio);
            maximo = std::max(maximo, anillo.radio);
            EXPECT_LE(anillo.opacidad, 0.55 + 1e-9);
            // A ring that would be fainter is left out of the list. With phase 0.335 the third one
            // is at 0.66 + 0.335 = 0.995, and 0.005 × 0.55 = 0.00275 is too little, so two remain.
            EXPECT_GT(anillo.opacidad, 0.01);
            EXPECT_LT(anillo.radio, 77.5 + 1e-9);
        }
    }
    EXPECT_DOUBLE_EQ(minimo, 50.0);
    // Not 77.5 itself: the ring fades as it grows and is dropped just before reaching that radius.
    EXPECT_GT(maximo, 77.0);

    const auto inicio = RippleRadarPainter(0.0, Qt::white, 100).anillos();
    ASSERT_EQ(inicio.size(), 3);
    EXPECT_DOUBLE_EQ(inicio[0].radio, 50.0);
    EXPECT_DOUBLE_EQ(inicio[0].opacidad, 0.55);
    // The third ring starts at 0.66 of its course, so 1 − 0.66 = 0.34 of the initial opacity is
    // left, about 0.187.
    EXPECT_NEAR(inicio[2].opacidad, 0.34 * 0.55, 1e-9);

    // Al final del ciclo el anillo de fase 0,66 casi no se ve y se omite.
    EXPECT_EQ(RippleRadarPainter(0.335, Qt::white, 100).anillos().size(), 2);
}

TEST(RippleRadar, PintaCircunferenciasCentradasEnElLienzoDe1coma6S)
{
    // The canvas is 1.6 × 100 = 160 and its centre (80, 80), so the first ring, of radius 50,
    // crosses x = 130 on the right and y = 30 above.
    const QImage imagen = pintar(RippleRadarPainter(0.0, Qt::white, 100), QSize(160, 160));
    EXPECT_GT(qAlpha(imagen.pixel(130, 80)), 60); // radio 50 a la derecha del centro
    EXPECT_GT(qAlpha(imagen.pixel(80, 30)), 60);  // y arriba
    EXPECT_EQ(qAlpha(imagen.pixel(80, 80)), 0);   // el centro no se rellena
    EXPECT_EQ(qAlpha(imagen.pixel(159, 80)), 0);  // nada más allá de 77,5
    // A different phase alone does not call for a repaint here, while a different colour does.
    EXPECT_FALSE(
        RippleRadarPainter(0.1, Qt::white, 100).debeRepintar(RippleRadarPainter(0.7, Qt::white, 100)));
    EXPECT_TRUE(RippleRadarPainter(0.1, Qt::red, 100).debeRepintar(RippleRadarPainter(0.1, Qt::white, 100)));
}

TEST(Particulas, BajanVuelvenArribaYNoSalenPorLosLados)
{
    const QSizeF lienzo(400, 300);
    // The first two values are fractions of the canvas: 0.5 × 400 = 200 and 0.9 × 300 = 270. The
    // third scales the advance: at 0.4 the particle has gone down 0.2, and 1.1 wraps round to 0.1.
    const Particula p{0.5, 0.9, 0.5, 0.0, 1.0, 0.0, 2.0, 1.0};
    EXPECT_EQ(ParticlesPainter::posicion(p, 0.0, lienzo), QPointF(200, 270));
    EXPECT_NEAR(ParticlesPainter::posicion(p, 0.4, lienzo).y(), 0.1 * 300, 1e-9); // 0,9 + 0,2 → 0,1

    // Vaivén que llevaría fuera: se queda en el borde.
    const Particula derecha{0.99, 0.0, 0.5, 0.035, 1.0, M_PI / 2, 2.0, 1.0};
    // 0.99 + 0.035 would be 1.025 of the width, so x is held at 400. Unlike the vertical position,
    // the horizontal one does not wrap round.
    EXPECT_DOUBLE_EQ(ParticlesPainter::posicion(derecha, 0.0, lienzo).x(), 400.0);
    const Particula izquierda{0.01, 0.0, 0.5, 0.035, 1.0, -M_PI / 2, 2.0, 1.0};
    EXPECT_DOUBLE_EQ(ParticlesPainter::posicion(izquierda, 0.0, lienzo).x(), 0.0);
}

TEST(Particulas, PintaCadaUnaConSuOpacidadYRepintaSoloSiCambianTOLaLista)
{
    auto lista = std::make_shared<const std::vector<Particula>>(std::vector<Particula>{
        {0.25, 0.5, 0.5, 0.0, 1.0, 0.0, 3.0, 0.5}, {0.75, 0.5, 0.5, 0.0, 1.0, 0.0, 3.0, 1.0}});
    const QImage imagen =
        pintar(ParticlesPainter(lista, 0.0, QColor::fromRgba(TokensCarga::particulas)), QSize(100, 100));
    // Opacity 0.5 of 255 is 127.5; the tolerance takes in the rounding. The particle's centre is
    // at 0.25 × 100 and 0.5 × 100.
    EXPECT_NEAR(qAlpha(imagen.pixel(25, 50)), 128, 3);
    EXPECT_EQ(qAlpha(imagen.pixel(75, 50)), 255);
    EXPECT_EQ(qAlpha(imagen.pixel(50, 50)), 0);

    const ParticlesPainter a(lista, 0.1, Qt::gray);
    EXPECT_FALSE(ParticlesPainter(lista, 0.1, Qt::gray).debeRepintar(a));
    EXPECT_TRUE(ParticlesPainter(lista, 0.2, Qt::gray).debeRepintar(a));
    // Equal contents in another object: a repaint is still called for, so it is the pointer that
    // is compared and not the particles. Reusing the same list is what avoids needless repaints.
    auto copia = std::make_shared<const std::vector<Particula>>(*lista);
    EXPECT_TRUE(ParticlesPainter(copia, 0.1, Qt::gray).debeRepintar(a));
}

TEST(ArbolGrupo, SinEntradasOCerradoNoPintaNada)
{
    EXPECT_EQ(contar(pintar(PintorArbolGrupo(1.0, 0, -1, true), QSize(200, 250)),
                     [](QRgb c) { return qAlpha(c) > 0; }),
              0);
    // With three entries and one chosen, an opening of 0 is enough to leave the image empty.
    EXPECT_EQ(contar(pintar(PintorArbolGrupo(0.0, 3, 1, true), QSize(200, 250)),
                     [](QRgb c) { return qAlpha(c) > 0; }),
              0);
}

TEST(ArbolGrupo, SinArbolSoloLaLineaSeparadora)
{
    const QImage imagen = pintar(PintorArbolGrupo(1.0, 3, 1, false), QSize(200, 250));
    EXPECT_GT(qAlpha(imagen.pixel(100, 55)), 0);
    // The strip covers rows 53 to 56. If the whole image has as many painted pixels as the strip,
    // nothing was painted outside it.
    EXPECT_EQ(contar(imagen, [](QRgb c) { return qAlpha(c) > 0; }),
              contar(imagen.copy(0, 53, 200, 4), [](QRgb c) { return qAlpha(c) > 0; }));
}

TEST(ArbolGrupo, ResaltaEnRojoElCaminoALaEntradaElegidaYSoloSiExiste)
{
    const PintorArbolGrupo pintor(1.0, 3, 1, true);
    // The centre of row i is (42 · i + 19) · opening + 57. Fully open, row 0 gives 76 and row 2
    // gives 84 + 19 + 57 = 160; half open, row 1 gives 61 × 0.5 + 57 = 87.5.
    EXPECT_DOUBLE_EQ(pintor.centroFila(0), 76.0);
    EXPECT_DOUBLE_EQ(pintor.centroFila(2), 57.0 + 103.0);
    const QImage elegida = pintar(pintor, QSize(200, 250));
    const int y1 = static_cast<int>(pintor.centroFila(1));
    EXPECT_TRUE(esRojizo(elegida.pixel(36, y1))); // el punto
    EXPECT_TRUE(esRojizo(elegida.pixel(30, 60))); // el tronco hasta ella
    // Row 151 lies between the centres of entry 1 (118) and entry 2 (160): the trunk goes on
    // there, but no longer highlighted.
    EXPECT_FALSE(esRojizo(elegida.pixel(30, static_cast<int>(pintor.centroFila(2)) - 9))); // no más abajo
    EXPECT_GT(qAlpha(elegida.pixel(30, static_cast<int>(pintor.centroFila(2)) - 9)), 0);   // gris sí

    // No choice, the first index past the three entries, and one further away: none of them may
    // leave any red.
    for (int k : {-1, 3, 7})
        EXPECT_EQ(contar(pintar(PintorArbolGrupo(1.0, 3, k, true), QSize(200, 250)), esRojizo), 0) << k;

    // A media apertura las filas están más juntas.
    EXPECT_DOUBLE_EQ(PintorArbolGrupo(0.5, 3, 1, true).centroFila(1), (42.0 + 19.0) * 0.5 + 57.0);
}

TEST(AnilloProgreso, ConCeroSoloLaPistaTenueYConUnoElAnilloCompleto)
{
    const QColor rojo = QColor::fromRgba(Tokens::rojoMarca);
    const QImage cero = pintar(AnilloProgresoPainter(0.0, rojo), QSize(40, 40));
    int maxAlfa = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x)
            maxAlfa = std::max(maxAlfa, qAlpha(cero.pixel(x, y)));
    EXPECT_GT(maxAlfa, 0);
    // 12 % of 255 is 30.6; the limit leaves a little room for rounding.
    EXPECT_LE(maxAlfa, 32); // 12 % de opacidad

    const QImage uno = pintar(AnilloProgresoPainter(1.0, rojo), QSize(40, 40));
    // The four points sit next to the edges at 12, 3, 6 and 9 o'clock, where a gap in the full
    // ring would show.
    for (QPoint p : {QPoint(20, 1), QPoint(38, 20), QPoint(20, 38), QPoint(1, 20)})
        EXPECT_GT(qAlpha(uno.pixel(p)), 200) << p.x() << "," << p.y();

    // Un cuarto: de las 12 a las 3, en el sentido de las agujas del reloj.
    const QImage cuarto = pintar(AnilloProgresoPainter(0.25, rojo), QSize(40, 40));
    // Upper right, in the middle of the painted quarter. The upper left and the bottom, checked
    // next, must keep only the faint track.
    EXPECT_GT(qAlpha(cuarto.pixel(33, 7)), 200);
    EXPECT_LE(qAlpha(cuarto.pixel(7, 7)), 32);
    EXPECT_LE(qAlpha(cuarto.pixel(20, 37)), 32);
}

TEST(BordeDiscontinuo, LosTramosSiguenLaFase)
{
    // Strokes of 10 and gaps of 7 repeat every 17, starting with a gap. The last one begins at 7 +
    // 5 × 17 = 92 and would reach 102, beyond the contour of 100.
    const auto fase0 = BordeDiscontinuoPainter::tramos(100, 0);
    ASSERT_FALSE(fase0.isEmpty());
    EXPECT_EQ(fase0.first(), (QPair<qreal, qreal>(7, 17)));
    EXPECT_EQ(fase0[1], (QPair<qreal, qreal>(24, 34)));
    EXPECT_EQ(fase0.last(), (QPair<qreal, qreal>(92, 100))); // cortado al final del contorno

    // The phase pushes the strokes forward: 7–17 becomes 12–22, and the one before it, from −5 to
    // 5, comes in cut at 0.
    const auto fase5 = BordeDiscontinuoPainter::tramos(100, 5);
    EXPECT_EQ(fase5.first(), (QPair<qreal, qreal>(0, 5)));
    EXPECT_EQ(fase5[1], (QPair<qreal, qreal>(12, 22)));

    // The first stroke moves to 22–32, which leaves room for the whole previous one, 17 earlier:
    // 5–15.
    const auto fase15 = BordeDiscontinuoPainter::tramos(100, 15);
    EXPECT_EQ(fase15.first(), (QPair<qreal, qreal>(5, 15)));
}

TEST(BordeDiscontinuo, PintaLosTrazosSobreElContornoRedondeado)
{
    const BordeDiscontinuoPainter pintor(Qt::black, 20, 0);
    const QSize tamano(120, 80);
    const QImage imagen = pintar(pintor, tamano);
    const QPainterPath contorno = pintor.contorno(QSizeF(tamano));
    // Cada punto a mitad de un tramo está pintado; a mitad de un hueco, no.
    const auto tramos = BordeDiscontinuoPainter::tramos(contorno.length(), 0);
    // Stops one short because the gap is measured up to the next stroke; the last one, perhaps
    // cut, is not checked.
    for (int i = 0; i + 1 < tramos.size(); ++i) {
        // pointAtPercent does not advance evenly with length on curves, so the length is converted
        // with percentAtLength first; otherwise the points would drift at the rounded corners.
        const QPointF enTrazo =
            contorno.pointAtPercent(contorno.percentAtLength((tramos[i].first + tramos[i].second) / 2));
        const QPointF enHueco =
            contorno.pointAtPercent(contorno.percentAtLength((tramos[i].second + tramos[i + 1].first) / 2));
        EXPECT_GT(qAlpha(imagen.pixel(enTrazo.toPoint())), 100) << i;
        EXPECT_LT(qAlpha(imagen.pixel(enHueco.toPoint())), 100) << i;
    }
    // Another radius does not call for a repaint, but another phase does.
    EXPECT_FALSE(BordeDiscontinuoPainter(Qt::black, 10, 0).debeRepintar(pintor));
    EXPECT_TRUE(BordeDiscontinuoPainter(Qt::black, 20, 3).debeRepintar(pintor));
}

} // namespace PintoresTest
