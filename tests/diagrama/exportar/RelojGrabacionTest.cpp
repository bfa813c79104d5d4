// El reloj de un vídeo sobre el reloj falso: huecos de 1/30 s, la hora a la que se pinta cada uno, la
// cuenta redondeada hacia arriba al acabar, y la tasa de bits con sus límites.

#include "RelojFalso.h"

#include "Diagrama/Exportar/RelojGrabacion.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;

TEST(RelojGrabacion, HuecosDeUnTreintavoDeSegundo)
{
    using U = RelojGrabacion::Us;
    EXPECT_EQ(RelojGrabacion::hueco(U(0)), 0);
    EXPECT_EQ(RelojGrabacion::hueco(U(33'333)), 0);
    EXPECT_EQ(RelojGrabacion::hueco(U(33'334)), 1);
    EXPECT_EQ(RelojGrabacion::hueco(U(1'000'000)), 30);
    EXPECT_EQ(RelojGrabacion::hueco(U(-5)), 0);
    EXPECT_EQ(RelojGrabacion::huecosEn(U(0)), 0);
    EXPECT_EQ(RelojGrabacion::huecosEn(U(1)), 1);
    EXPECT_EQ(RelojGrabacion::huecosEn(U(10'000'000)), 300);
    EXPECT_EQ(RelojGrabacion::huecosEn(U(10'010'000)), 301);
    for (qint64 c : {0, 1, 2, 29, 30, 31, 299, 300, 12345}) {
        const U inicio = RelojGrabacion::inicioHueco(c);
        EXPECT_EQ(RelojGrabacion::hueco(inicio), c) << c;
        EXPECT_EQ(RelojGrabacion::hueco(inicio - U(1)), std::max<qint64>(c - 1, 0)) << c;
    }
}

TEST(RelojGrabacion, CorreSobreElRelojDelProyecto)
{
    RelojFalso reloj;
    reloj.avanzar(5000ms);
    RelojGrabacion g(&reloj);
    EXPECT_FALSE(g.enMarcha());
    EXPECT_EQ(g.transcurrido(), 0us);
    EXPECT_EQ(g.huecoActual(), 0);
    reloj.avanzar(1000ms);
    EXPECT_EQ(g.transcurrido(), 0us);
    g.iniciar();
    reloj.avanzar(100ms);
    EXPECT_EQ(g.transcurrido(), 100ms);
    EXPECT_EQ(g.huecoActual(), 3);
    // Cada hueco se pinta en el primer milisegundo suyo: 0, 34, 67, 100...
    EXPECT_EQ(g.horaDeHueco(0), 6000);
    EXPECT_EQ(g.horaDeHueco(1), 6034);
    EXPECT_EQ(g.horaDeHueco(2), 6067);
    EXPECT_EQ(g.horaDeHueco(3), 6100);
    EXPECT_EQ(g.horaDeHueco(300), 16000);
    // La hora de un fotograma pintado ahora va al inicio de su hueco, y queda en él.
    for (qint64 ms : {6000, 6001, 6033, 6034, 6066, 6067, 6099, 6100})
        EXPECT_EQ(RelojGrabacion::hueco(std::chrono::milliseconds(g.horaCuantizada(ms) - 6000)),
                  RelojGrabacion::hueco(std::chrono::milliseconds(ms - 6000)))
            << ms;
    EXPECT_EQ(g.horaCuantizada(6050), 6034);
    EXPECT_EQ(g.horaCuantizada(5990), 5990);
    g.detener();
    reloj.avanzar(500ms);
    EXPECT_EQ(g.transcurrido(), 100ms);
    EXPECT_EQ(g.huecoActual(), 0);
    EXPECT_EQ(g.horaCuantizada(7000), 7000);
    g.iniciar();
    reloj.avanzar(50ms);
    EXPECT_EQ(g.transcurrido(), 150ms);
    g.reiniciar();
    EXPECT_FALSE(g.enMarcha());
    EXPECT_EQ(g.transcurrido(), 0us);
}

TEST(RelojGrabacion, TasaDeBitsYLadosPares)
{
    EXPECT_EQ(RelojGrabacion::bitrate(1920, 1080), 9'331'200);
    EXPECT_EQ(RelojGrabacion::bitrate(960, 540), 2'332'800);
    EXPECT_EQ(RelojGrabacion::bitrate(640, 360), 2'000'000);
    EXPECT_EQ(RelojGrabacion::bitrate(4096, 4096), 60'000'000);
    EXPECT_EQ(RelojGrabacion::bitrate(3840, 2160), 37'324'800);
    EXPECT_EQ(RelojGrabacion::par(1365), 1364);
    EXPECT_EQ(RelojGrabacion::par(1080), 1080);
}
