/*
 * Checks the splash screen first through its static functions, which turn a size into measures and
 * particles and an elapsed time into a frame, and then as a real widget. The widget test advances
 * a simulated clock, so the frame it reads depends on the milliseconds added and not on the
 * machine's speed. It ends by rendering the widget and counting pixels.
 */
#include "Main/Arranque/SplashLoadingScreen.h"

#include "RelojFalso.h"
#include "UtilWidgets.h"

#include "NombreCaso.h"

#include <gtest/gtest.h>

#include <QImage>

using namespace std::chrono_literals;

namespace SplashTest {

// One window size with the measures and particle count expected for it.
struct CasoMedidas
{
    QSize ventana;
    qreal logo, separacion, punto, espacio;
    std::size_t particulas;
};

class MedidasSplash : public testing::TestWithParam<CasoMedidas>
{
};

TEST_P(MedidasSplash, SiguenElLadoCortoConSusLimites)
{
    const auto& c = GetParam();
    const auto m = SplashLoadingScreen::medidasPara(QSizeF(c.ventana));
    EXPECT_DOUBLE_EQ(m.anchoLogo, c.logo);
    EXPECT_DOUBLE_EQ(m.separacion, c.separacion);
    EXPECT_DOUBLE_EQ(m.diametroPunto, c.punto);
    EXPECT_DOUBLE_EQ(m.espacioPunto, c.espacio);
    EXPECT_EQ(SplashLoadingScreen::crearParticulas(QSizeF(c.ventana)).size(), c.particulas);
}

// The 500x400 case falls between the limits: with a short side of 400, the logo's 208 is 0.52 of
// it and the separation's 30 is 0.075. At 300x200 the same factor would give 104, raised to 130;
// at 900x700 it would give 364, cut to 280. The counts match the area divided by 12000, kept
// between 40 and 160: 1200x1100 gives 110.
INSTANTIATE_TEST_SUITE_P(Splash, MedidasSplash,
                         testing::Values(CasoMedidas{{900, 700}, 280, 34, 11, 6, 53}, // 52,5 redondea a 53
                                         CasoMedidas{{300, 200}, 130, 20, 7, 4, 40},
                                         CasoMedidas{{500, 400}, 208, 30, 10.4, 5.6, 40},
                                         CasoMedidas{{2560, 1440}, 280, 34, 11, 6, 160},
                                         CasoMedidas{{1200, 1100}, 280, 34, 11, 6, 110}),
                         NombreCaso());

// Two separate calls must agree exactly, so `x` and `fase` are compared without tolerance. Here
// 1280x720 gives 76.8, rounded to 77. Lower bounds are inclusive and upper bounds exclusive.
TEST(Splash, LasParticulasSonSiempreLasMismasYDentroDeSusRangos)
{
    const auto a = SplashLoadingScreen::crearParticulas(QSizeF(1280, 720));
    const auto b = SplashLoadingScreen::crearParticulas(QSizeF(1280, 720));
    ASSERT_EQ(a.size(), 77u);
    for (std::size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].x, b[i].x);
        EXPECT_EQ(a[i].fase, b[i].fase);
        EXPECT_GE(a[i].x, 0.02);
        EXPECT_LT(a[i].x, 0.98);
        EXPECT_GE(a[i].velocidad, 0.5);
        EXPECT_LT(a[i].velocidad, 1.4);
        EXPECT_GE(a[i].radio, 1.6);
        EXPECT_LT(a[i].radio, 4.6);
        EXPECT_GE(a[i].opacidad, 0.16);
        EXPECT_LT(a[i].opacidad, 0.5);
    }
}

TEST(Splash, AnimacionesDelLogoDelRespiroYDeLosPuntos)
{
    const auto inicio = SplashLoadingScreen::fotogramaEn(0ms);
    EXPECT_DOUBLE_EQ(inicio.escalaLogo, 0.82);
    EXPECT_DOUBLE_EQ(inicio.opacidadLogo, 0.0);
    EXPECT_DOUBLE_EQ(inicio.escalaRespiro, 1.0);

    // El fundido acaba al 70 % (525 ms); la escala rebasa 1 antes de asentarse a los 750 ms.
    EXPECT_DOUBLE_EQ(SplashLoadingScreen::fotogramaEn(525ms).opacidadLogo, 1.0);
    EXPECT_LT(SplashLoadingScreen::fotogramaEn(300ms).opacidadLogo, 1.0);
    // The moment of the peak is not fixed by the test, so the scale is sampled every 10 ms.
    qreal maximo = 0;
    for (int ms = 0; ms <= 750; ms += 10)
        maximo = std::max(maximo, SplashLoadingScreen::fotogramaEn(std::chrono::milliseconds(ms)).escalaLogo);
    EXPECT_GT(maximo, 1.0);
    EXPECT_DOUBLE_EQ(SplashLoadingScreen::fotogramaEn(750ms).escalaLogo, 1.0);
    EXPECT_DOUBLE_EQ(SplashLoadingScreen::fotogramaEn(5000ms).escalaLogo, 1.0);

    // The breathing peaks at 1900 ms and is back at rest at 3800 ms.
    EXPECT_NEAR(SplashLoadingScreen::fotogramaEn(1900ms).escalaRespiro, 1.035, 1e-9);
    EXPECT_NEAR(SplashLoadingScreen::fotogramaEn(3800ms).escalaRespiro, 1.0, 1e-9);
    EXPECT_NEAR(SplashLoadingScreen::fotogramaEn(650ms).valorPuntos, 0.5, 1e-9);
    EXPECT_NEAR(SplashLoadingScreen::fotogramaEn(11000ms).valorParticulas, 0.5, 1e-9);

    // Cada punto culmina un tercio de ciclo después de su vecino de la derecha.
    EXPECT_DOUBLE_EQ(SplashLoadingScreen::nivelPunto(0, 0.5), 1.0);
    EXPECT_NEAR(SplashLoadingScreen::nivelPunto(1, 0.5 - 1.0 / 3), 1.0, 1e-12);
    // Dot 2 would peak at -0.167, so adding one whole cycle brings it to 0.833.
    EXPECT_NEAR(SplashLoadingScreen::nivelPunto(2, 0.5 - 2.0 / 3 + 1), 1.0, 1e-12);
    EXPECT_NEAR(SplashLoadingScreen::nivelPunto(0, 0.0), 0.0, 1e-12);
}

TEST(Splash, CorreConElRelojDelProyectoYHaceLasParticulasUnaVez)
{
    // Created before the splash so that the animation starts on simulated time; until it advances,
    // the logo stays at opacity 0.
    RelojFalso reloj;
    SplashLoadingScreen splash;
    UtilWidgets::mostrar(&splash, QSize(900, 700));
    const ListaParticulas primeras = splash.particulas();
    ASSERT_TRUE(primeras);
    EXPECT_EQ(primeras->size(), 53u);
    EXPECT_DOUBLE_EQ(splash.fotograma().opacidadLogo, 0.0);

    reloj.avanzar(800ms);
    EXPECT_DOUBLE_EQ(splash.fotograma().escalaLogo, 1.0);
    EXPECT_DOUBLE_EQ(splash.fotograma().opacidadLogo, 1.0);

    splash.resize(300, 200);
    QCoreApplication::processEvents();
    // The smaller size would call for 40 particles, yet the handle must still point to the first
    // list: this compares identity, not contents.
    EXPECT_EQ(splash.particulas(), primeras);

    splash.resize(900, 700);
    // 800 + 1100 = 1900 ms, the peak of the breathing, with the entrance long finished.
    reloj.avanzar(1100ms);
    UtilWidgets::guardarCaptura(&splash, QStringLiteral(VELMORA_DIR_BUILD "/captura_splash.png"));
    const QImage imagen = UtilWidgets::capturar(&splash);
    // Fondo claro en la esquina y logo rojo en el centro.
    const QRgb esquina = imagen.pixel(2, 2);
    EXPECT_GE(qRed(esquina), 0xD7 - 2);
    int rojos = 0;
    // Samples every second pixel of the 300x300 square centred in the 900x700 window, 22500 in
    // all; over 500 must be red.
    for (int y = 200; y < 500; y += 2)
        for (int x = 300; x < 600; x += 2)
            rojos += (qRed(imagen.pixel(x, y)) > 150 && qGreen(imagen.pixel(x, y)) < 90) ? 1 : 0;
    EXPECT_GT(rojos, 500);
}

} // namespace SplashTest
