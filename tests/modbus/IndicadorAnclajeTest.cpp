// El indicador de anclaje de la pestaña del escáner, sin ventana: su alto según el área, lo que enseña a
// cercanía 0, 0,59 y 0,6 (la píldora con su rebote y el destello), las partículas que no pasan de 0,02 de
// opacidad, las partículas de la semilla fija y los sprites desenfocados una vez por tamaño.

#include "RelojFalso.h"

#include "Main/Navegacion/Pestanas/ModbusScanner/IndicadorAnclajeMenu.h"

#include <gtest/gtest.h>

#include <QPainter>

using namespace std::chrono;
namespace F = FlujoAnclaje;

namespace IndicadorAnclajeTestInterno {

QImage pintado(QWidget& w)
{
    QImage imagen(w.size(), QImage::Format_ARGB32_Premultiplied);
    imagen.fill(Qt::transparent);
    w.render(&imagen, QPoint(), QRegion(), QWidget::DrawChildren);
    return imagen;
}

int opacos(const QImage& imagen)
{
    int n = 0;
    for (int y = 0; y < imagen.height(); ++y)
        for (int x = 0; x < imagen.width(); ++x)
            n += qAlpha(imagen.pixel(x, y)) > 0 ? 1 : 0;
    return n;
}

// El píxel más rojo o más verde del flujo: dice de qué color va.
QColor dominante(const QImage& imagen)
{
    QColor mejor(0, 0, 0, 0);
    for (int y = 0; y < imagen.height(); y += 2)
        for (int x = 0; x < imagen.width() && x < F::ancho; x += 2) {
            const QColor c = imagen.pixelColor(x, y);
            if (c.alpha() > mejor.alpha())
                mejor = c;
        }
    return mejor;
}

struct CasoAlto
{
    double disponible;
    int alto;
};

class AltoIndicador : public testing::TestWithParam<CasoAlto>
{
};

TEST_P(AltoIndicador, EsUnTercioDelAreaEntreDoscientosVeinteYCuatrocientosVeinte)
{
    RelojFalso reloj;
    EXPECT_EQ(F::altoIndicador(GetParam().disponible), GetParam().alto);
    IndicadorAnclajeMenu indicador;
    indicador.fijar(0.3, false, GetParam().disponible);
    EXPECT_EQ(indicador.height(), GetParam().alto);
}

INSTANTIATE_TEST_SUITE_P(Tabla, AltoIndicador,
                         testing::Values(CasoAlto{300, 220}, CasoAlto{900, 300}, CasoAlto{1500, 420}));

TEST(IndicadorAnclaje, ACercaniaCeroNoSeVeNadaHagaLoQueHagaLaAnimacion)
{
    RelojFalso reloj;
    IndicadorAnclajeMenu indicador;
    indicador.resize(indicador.size());
    indicador.fijar(0, false, 900);
    for (int i = 0; i < 5; ++i) {
        reloj.avanzar(milliseconds(700));
        EXPECT_EQ(opacos(pintado(indicador)), 0);
    }
    EXPECT_EQ(indicador.pintor().particulasDibujadas(), 0);
    // Tras un arrastre que se acaba, tampoco.
    indicador.fijar(0.8, true, 900);
    reloj.avanzar(milliseconds(800));
    EXPECT_GT(opacos(pintado(indicador)), 0);
    indicador.fijar(0, false, 900);
    reloj.avanzar(milliseconds(800));
    EXPECT_EQ(opacos(pintado(indicador)), 0);
}

TEST(IndicadorAnclaje, ACeroCincuentaYNueveFluyeSinPildoraYACeroSeisSaltaConRebote)
{
    RelojFalso reloj;
    IndicadorAnclajeMenu indicador;
    indicador.fijar(0.59, false, 900);
    reloj.avanzar(milliseconds(500));
    const QImage casi = pintado(indicador);
    EXPECT_GT(opacos(casi), 0);
    EXPECT_EQ(indicador.valorPildora(), 0.0);
    EXPECT_FALSE(indicador.valorPing());
    // Mezcla de rojo y verde: ni el uno ni el otro.
    const QColor c = dominante(casi);
    EXPECT_GT(c.red(), 40);
    EXPECT_GT(c.green(), 40);

    indicador.fijar(0.6, true, 900);
    EXPECT_TRUE(indicador.listo());
    double maximo = 0;
    bool destello = false;
    for (int ms = 0; ms < 320; ms += 10) {
        reloj.avanzar(milliseconds(10));
        maximo = std::max(maximo, indicador.valorPildora());
        destello = destello || indicador.valorPing().has_value();
    }
    EXPECT_GT(maximo, 1.0) << "la curva elástica rebasa";
    EXPECT_TRUE(destello);
    reloj.avanzar(milliseconds(400));
    EXPECT_DOUBLE_EQ(indicador.valorPildora(), 1.0);
    EXPECT_FALSE(indicador.valorPing()) << "el destello dura 600 ms";
    // La píldora se ve: más pintado que sin ella.
    EXPECT_GT(opacos(pintado(indicador)), opacos(casi));
    // Lista → no lista: vuelve a 0 con la misma curva.
    indicador.fijar(0.4, false, 900);
    reloj.avanzar(milliseconds(400));
    EXPECT_DOUBLE_EQ(indicador.valorPildora(), 0.0);
}

TEST(IndicadorAnclaje, LaPildoraEnteraQuedaDentroDelAreaAunqueElIndicadorAsomePorFuera)
{
    QWidget area;
    area.resize(800, 900);
    auto* indicador = new IndicadorAnclajeMenu(&area);
    indicador->fijar(0.8, true, 900);
    indicador->move(-30, area.height() - indicador->height());
    const QRectF enArea = indicador->cajaPildora().translated(indicador->pos());
    EXPECT_DOUBLE_EQ(enArea.left(), 14);
    EXPECT_DOUBLE_EQ(enArea.bottom(), area.height() - 14);
    // Sin nada que lo recorte, a 14 px de su propio borde.
    IndicadorAnclajeMenu suelto;
    suelto.fijar(0.8, true, 900);
    EXPECT_DOUBLE_EQ(suelto.cajaPildora().left(), 14);
}

struct CasoParticula
{
    double p;
    bool alguna;
};

class ParticulasTenues : public testing::TestWithParam<CasoParticula>
{
};

TEST_P(ParticulasTenues, LasDeOpacidadHastaCeroCeroDosNoSeDibujan)
{
    const auto particulas = F::generarParticulasFlujo();
    F::PintorFlujo pintor;
    QImage capa(F::ancho, 300, QImage::Format_ARGB32_Premultiplied);
    int dibujadas = 0;
    for (double t = 0; t < 1; t += 0.05) {
        int tenues = 0;
        for (const F::ParticulaFlujo& particula : particulas) {
            const auto trazo = F::trazoParticula(particula, t, GetParam().p, QSizeF(F::ancho, 300));
            if (trazo)
                EXPECT_GT(trazo->opacidad, F::opacidadMinimaParticula);
            else
                ++tenues;
        }
        capa.fill(Qt::transparent);
        QPainter p(&capa);
        pintor.pintar(p, capa.size(), {t, GetParam().p, QColor(Qt::red), std::nullopt}, particulas);
        EXPECT_EQ(pintor.particulasDibujadas(), F::numeroParticulas - tenues);
        dibujadas += pintor.particulasDibujadas();
    }
    EXPECT_EQ(dibujadas > 0, GetParam().alguna);
}

// A 0,02 la opacidad más alta de una partícula es 0,018: solo el lavado, las cintas y el borde.
INSTANTIATE_TEST_SUITE_P(Tabla, ParticulasTenues,
                         testing::Values(CasoParticula{0.02, false}, CasoParticula{0.0222, false},
                                         CasoParticula{0.05, true}, CasoParticula{1.0, true}));

TEST(FlujoAnclaje, LasParticulasSonSiempreLasMismasYCaenEnSusRangos)
{
    const auto a = F::generarParticulasFlujo();
    const auto b = F::generarParticulasFlujo();
    ASSERT_EQ(a.size(), 18u);
    for (std::size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].fase, b[i].fase);
        EXPECT_EQ(a[i].deriva, b[i].deriva);
        EXPECT_GE(a[i].fase, 0.0);
        EXPECT_LT(a[i].fase, 1.0);
        EXPECT_GE(a[i].velocidad, 0.6);
        EXPECT_LT(a[i].velocidad, 1.4);
        EXPECT_GE(a[i].tamano, 1.6);
        EXPECT_LT(a[i].tamano, 4.0);
        EXPECT_GE(a[i].deriva, -23.0);
        EXPECT_LT(a[i].deriva, 23.0);
    }
}

TEST(FlujoAnclaje, LosSpritesSeDesenfocanUnaVezPorTamanoNoPorFotograma)
{
    const auto particulas = F::generarParticulasFlujo();
    F::PintorFlujo pintor;
    QImage capa(F::ancho, 420, QImage::Format_ARGB32_Premultiplied);
    const auto fotograma = [&](double t, double p) {
        capa.fill(Qt::transparent);
        QPainter pintorCapa(&capa);
        pintor.pintar(pintorCapa, capa.size(), {t, p, F::colorDe(p), std::nullopt}, particulas);
    };
    for (double t = 0; t < 3; t += 0.02)
        fotograma(t, 1.0);
    const int tras = pintor.spritesDesenfocados();
    // Dos cintas, la franja, el brillo y una cabeza por partícula, como mucho.
    EXPECT_LE(tras, 4 + F::numeroParticulas);
    for (double t = 3; t < 6; t += 0.02)
        fotograma(t, 1.0);
    EXPECT_EQ(pintor.spritesDesenfocados(), tras);
    // Cambiar la cercanía de 0 a 1 a lo largo de un arrastre añade a lo sumo los 13 anchos de la franja y los
    // 13 radios del brillo.
    for (double p = 0.01; p <= 1.0; p += 0.01)
        fotograma(p * 4, p);
    EXPECT_LE(pintor.spritesDesenfocados(), tras + 26);
}

TEST(FlujoAnclaje, ElColorVaDelRojoAlVerde)
{
    EXPECT_EQ(F::colorDe(0).rgba(), 0xFFBE2918u);
    EXPECT_EQ(F::colorDe(1).rgba(), 0xFF2E7D32u);
    EXPECT_EQ(F::colorDe(-1).rgba(), 0xFFBE2918u);
    EXPECT_EQ(F::colorDe(3).rgba(), 0xFF2E7D32u);
}

} // namespace IndicadorAnclajeTestInterno
