// El color del selector: HSV y ARGB en los dos sentidos en los bordes del tono, la rueda pintada y la
// pulsación que elige un color (las dos en el mismo convenio), las barras más allá de sus extremos, el
// damero, el tachado y la lista de recientes.

#include "NombreCaso.h"

#include "Editor/Color/ColorHsv.h"
#include "Editor/Color/ControlesColor.h"
#include "Editor/Color/PintoresColor.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <cmath>
#include <string>

using namespace PintoresColor;

namespace ColorTest {

struct CasoHsv
{
    std::string nombre;
    QRgb argb;
    HsvA hsv;
};

class Conversion : public testing::TestWithParam<CasoHsv>
{
};

TEST_P(Conversion, IdaYVuelta)
{
    const auto& c = GetParam();
    const HsvA h = hsvDeArgb(c.argb);
    EXPECT_NEAR(h.tono, c.hsv.tono, 1e-9);
    EXPECT_NEAR(h.saturacion, c.hsv.saturacion, 1e-9);
    EXPECT_NEAR(h.valor, c.hsv.valor, 1e-9);
    EXPECT_NEAR(h.alfa, c.hsv.alfa, 1e-9);
    EXPECT_EQ(argbDeHsv(c.hsv), c.argb);
}

INSTANTIATE_TEST_SUITE_P(
    Color, Conversion,
    testing::Values(
        CasoHsv{"rojo", 0xFFFF0000, {0, 1, 1, 1}}, CasoHsv{"amarillo", 0xFFFFFF00, {60, 1, 1, 1}},
        CasoHsv{"verde", 0xFF00FF00, {120, 1, 1, 1}}, CasoHsv{"cian", 0xFF00FFFF, {180, 1, 1, 1}},
        CasoHsv{"azul", 0xFF0000FF, {240, 1, 1, 1}}, CasoHsv{"magenta", 0xFFFF00FF, {300, 1, 1, 1}},
        // Justo antes de cerrar la vuelta: rojo con una pizca de azul.
        CasoHsv{"casiRojo", 0xFFFF0001, {360 - 60.0 / 255, 1, 1, 1}},
        CasoHsv{"blanco", 0xFFFFFFFF, {0, 0, 1, 1}}, CasoHsv{"negro", 0xFF000000, {0, 0, 0, 1}},
        CasoHsv{"grisTranslucido", 0x80808080, {0, 0, 128 / 255.0, 128 / 255.0}},
        CasoHsv{"acentoAlCuarenta",
                0x66BE2918,
                {(0x29 - 0x18) * 60.0 / (0xBE - 0x18), (0xBE - 0x18) / 190.0, 190 / 255.0, 0x66 / 255.0}}),
    NombreCaso());

TEST(Color, ElTono360EsElRojoYCadaCanalSeRedondea)
{
    EXPECT_EQ(argbDeHsv({360, 1, 1, 1}), 0xFFFF0000u);
    // 0,5 × 255 = 127,5 → 128.
    EXPECT_EQ(argbDeHsv({0, 0, 0.5, 0.5}), 0x80808080u);
    // Todo color de 8 bits vuelve a sí mismo.
    for (QRgb c : {0xFF123456u, 0x01FEDCBAu, 0xFF7F7F80u, 0x00000001u})
        EXPECT_EQ(argbDeHsv(hsvDeArgb(c)), c) << std::hex << c;
}

TEST(Color, HexSinAlfaYMismoRgbSinAlfa)
{
    EXPECT_EQ(hexColor(0x80012AbF), QStringLiteral("012ABF"));
    EXPECT_EQ(hexColor(std::nullopt), QString());
    EXPECT_TRUE(mismoRgb(0xFFBE2918, 0x33BE2918));
    EXPECT_FALSE(mismoRgb(0xFFBE2918, 0xFFBE2919));
}

// --- La rueda ---

struct CasoPulsacion
{
    std::string nombre;
    QPointF punto;
    double tono;
    double saturacion;
};

class PulsacionRueda : public testing::TestWithParam<CasoPulsacion>
{
};

TEST_P(PulsacionRueda, EligeTonoYSaturacionSinTocarValorNiAlfa)
{
    const auto& c = GetParam();
    const HsvA actual{200, 0.3, 0.6, 0.4};
    const HsvA h = enRueda(c.punto, 220, actual);
    EXPECT_NEAR(h.tono, c.tono, 1e-9);
    EXPECT_NEAR(h.saturacion, c.saturacion, 1e-9);
    EXPECT_EQ(h.valor, actual.valor);
    EXPECT_EQ(h.alfa, actual.alfa);
}

INSTANTIATE_TEST_SUITE_P(
    Rueda, PulsacionRueda,
    testing::Values(CasoPulsacion{"centro", {110, 110}, 0, 0}, CasoPulsacion{"derecha", {220, 110}, 0, 1},
                    CasoPulsacion{"abajo", {110, 220}, 90, 1}, CasoPulsacion{"izquierda", {0, 110}, 180, 1},
                    CasoPulsacion{"arriba", {110, 0}, 270, 1},
                    CasoPulsacion{"mitadDerecha", {165, 110}, 0, 0.5},
                    // Un arrastre que sale de la rueda sigue dando su ángulo con saturación 1.
                    CasoPulsacion{"fueraAbajoDerecha", {400, 400}, 45, 1},
                    CasoPulsacion{"fueraArriba", {110, -300}, 270, 1},
                    CasoPulsacion{"fueraIzquierdaArriba", {-50, -50}, 225, 1}),
    NombreCaso());

TEST(Rueda, ElPomoEsLoInversoDeLaPulsacion)
{
    for (double tono = 0; tono < 360; tono += 37)
        for (double s : {0.25, 0.8, 1.0}) {
            const HsvA h{tono, s, 0.7, 1};
            const HsvA vuelta = enRueda(centroPomo(h, 220), 220, h);
            EXPECT_NEAR(vuelta.tono, tono, 1e-6);
            EXPECT_NEAR(vuelta.saturacion, s, 1e-9);
        }
}

// La rueda pintada muestra en cada punto el color que elige una pulsación allí.
TEST(Rueda, LoPintadoEsLoQueEligeLaPulsacion)
{
    for (double valor : {1.0, 0.5}) {
        QImage imagen(220, 220, QImage::Format_ARGB32_Premultiplied);
        imagen.fill(Qt::transparent);
        {
            QPainter p(&imagen);
            pintarRueda(p, QRectF(0, 0, 220, 220), valor);
        }
        for (double angulo = 0; angulo < 360; angulo += 45)
            for (double fraccion : {0.5, 0.9}) {
                const double rad = angulo * M_PI / 180;
                const QPointF punto(110 + std::cos(rad) * fraccion * 110,
                                    110 + std::sin(rad) * fraccion * 110);
                const QRgb esperado = argbDeHsv(enRueda(punto, 220, {0, 0, valor, 1}));
                const QRgb pintado = imagen.pixel(punto.toPoint());
                SCOPED_TRACE(testing::Message()
                             << "ángulo " << angulo << " fracción " << fraccion << " valor " << valor);
                // El degradado radial del blanco es lineal en color, no en saturación HSV: se comparan el
                // tono dominante y el brillo con tolerancia.
                const HsvA a = hsvDeArgb(esperado);
                const HsvA b = hsvDeArgb(pintado);
                double dif = std::abs(a.tono - b.tono);
                dif = std::min(dif, 360 - dif);
                EXPECT_LT(dif, 12);
                EXPECT_NEAR(a.valor, b.valor, 0.05);
            }
    }
}

// --- Las barras ---

struct CasoBarra
{
    std::string nombre;
    double x;
    double valor;
};

class PulsacionBarra : public testing::TestWithParam<CasoBarra>
{
};

TEST_P(PulsacionBarra, CentroDelPomoSigueAlPunteroYSeSujetaAlosExtremos)
{
    const auto& c = GetParam();
    EXPECT_NEAR(enBarra(c.x, 222), c.valor, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Barra, PulsacionBarra,
                         testing::Values(CasoBarra{"muyALaIzquierda", -40, 0}, CasoBarra{"enElBorde", 0, 0},
                                         CasoBarra{"medioPomo", 11, 0}, CasoBarra{"mitad", 111, 0.5},
                                         CasoBarra{"finalMenosMedioPomo", 211, 1},
                                         CasoBarra{"enElFinal", 222, 1}, CasoBarra{"muyALaDerecha", 900, 1}),
                         NombreCaso());

TEST(Barra, ElPomoQuedaDondeSeEligio)
{
    for (double v : {0.0, 0.3, 1.0})
        EXPECT_NEAR(enBarra(izquierdaPomo(v, 222) + diametroPomo / 2, 222), v, 1e-9);
    EXPECT_EQ(izquierdaPomo(1.7, 222), 200);
    EXPECT_EQ(izquierdaPomo(-1, 222), 0);
}

// --- Damero, tachado y relleno ---

TEST(Pintores, DameroGrisArribaALaIzquierdaYAlterno)
{
    QImage imagen(30, 30, QImage::Format_ARGB32);
    QPainter p(&imagen);
    pintarDamero(p, QRectF(0, 0, 30, 30), 6);
    p.end();
    EXPECT_EQ(imagen.pixel(2, 2), 0xFFDDDDDDu);
    EXPECT_EQ(imagen.pixel(8, 2), 0xFFFFFFFFu);
    EXPECT_EQ(imagen.pixel(2, 8), 0xFFFFFFFFu);
    EXPECT_EQ(imagen.pixel(8, 8), 0xFFDDDDDDu);
}

TEST(Pintores, RellenoTranslucidoDejaVerElDameroYSinColorEsLaDiagonalRoja)
{
    QImage imagen(28, 28, QImage::Format_ARGB32);
    {
        QPainter p(&imagen);
        pintarRelleno(p, QRectF(0, 0, 28, 28), 0x661E88E5); // al 40 %
    }
    EXPECT_NE(imagen.pixel(2, 2), imagen.pixel(8, 2)); // se ve el damero
    {
        QPainter p(&imagen);
        pintarRelleno(p, QRectF(0, 0, 28, 28), std::nullopt);
    }
    EXPECT_EQ(imagen.pixel(3, 3), 0xFFFFFFFFu);
    const QColor diagonal = imagen.pixelColor(14, 14);
    EXPECT_GT(diagonal.red(), 150);
    EXPECT_LT(diagonal.green(), 150);
    {
        QPainter p(&imagen);
        pintarRelleno(p, QRectF(0, 0, 28, 28), 0xFF1E88E5);
    }
    EXPECT_EQ(imagen.pixel(2, 2), 0xFF1E88E5u);
    EXPECT_EQ(imagen.pixel(8, 2), 0xFF1E88E5u);
}

// La muestra entera (su forma redondeada con el relleno dentro) a escala 1 y 2: el damero de casillas de
// 6 lógicos se ve tras el color translúcido y el sin color es la diagonal roja sobre blanco.
TEST(Pintores, CuadroTranslucidoYSinColorALaEscalaDelDispositivo)
{
    for (double escala : {1.0, 2.0}) {
        SCOPED_TRACE(escala);
        QImage imagen(QSize(28, 28) * escala, QImage::Format_ARGB32_Premultiplied);
        imagen.setDevicePixelRatio(escala);
        imagen.fill(Qt::white);
        {
            QPainter p(&imagen);
            ControlesColor::pintarCuadro(p, QRectF(0, 0, 28, 28), 0x661E88E5, 0, 0);
        }
        const auto en = [&](int x, int y) { return imagen.pixel(qRound(x * escala), qRound(y * escala)); };
        // En la segunda fila de casillas de 6 lógicos: blanco, gris, blanco, gris.
        EXPECT_NE(en(4, 10), en(8, 10));
        EXPECT_EQ(en(4, 10), en(16, 10));
        EXPECT_EQ(en(8, 10), en(20, 10));
        {
            QPainter p(&imagen);
            ControlesColor::pintarCuadro(p, QRectF(0, 0, 28, 28), std::nullopt, 0, 0);
        }
        EXPECT_EQ(en(8, 8), 0xFFFFFFFFu);
        const QColor diagonal = QColor::fromRgb(en(14, 14));
        EXPECT_GT(diagonal.red(), 150);
        EXPECT_LT(diagonal.green(), 150);
    }
}

// --- Recientes ---

class Recientes : public testing::Test
{
protected:
    void SetUp() override { RecientesColor::vaciar(); }
    void TearDown() override { RecientesColor::vaciar(); }
};

TEST_F(Recientes, ElUltimoPrimeroSinRepetirConAlfaDistintoYHastaDiez)
{
    RecientesColor::apuntar(0xFF112233);
    RecientesColor::apuntar(0xFF445566);
    RecientesColor::apuntar(0xFF112233); // otra vez: sube al frente, una sola vez
    EXPECT_EQ(RecientesColor::lista(), (QList<QRgb>{0xFF112233, 0xFF445566}));
    RecientesColor::apuntar(0x4D112233); // solo cambia el alfa: es otro
    EXPECT_EQ(RecientesColor::lista(), (QList<QRgb>{0x4D112233, 0xFF112233, 0xFF445566}));
    RecientesColor::vaciar();
    for (QRgb i = 1; i <= 11; ++i)
        RecientesColor::apuntar(0xFF000000 + i);
    const auto l = RecientesColor::lista();
    ASSERT_EQ(l.size(), 10);
    EXPECT_EQ(l.front(), 0xFF00000Bu);
    EXPECT_EQ(l.back(), 0xFF000002u); // el primero salió
}

} // namespace ColorTest
