// La insignia del candado: cerrado un disco blanco con el candado, abierto nada, y el fundido lineal de
// 300 ms entre los dos (también si cambia a medio fundido).

#include "Diagrama/Escena/CandadoBoton.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

TEST(CandadoBoton, FundeLinealEn300msYElPrimerValorNoFunde)
{
    CandadoBoton c;
    c.fijar(true, 0);
    EXPECT_EQ(c.visibilidad(0), 1);
    EXPECT_FALSE(c.fundiendo(0));
    c.fijar(false, 1000);
    EXPECT_TRUE(c.fundiendo(1100));
    EXPECT_NEAR(c.visibilidad(1150), 0.5, 1e-12);
    EXPECT_EQ(c.visibilidad(1300), 0);
    EXPECT_FALSE(c.fundiendo(1300));
    // A medio camino de vuelta: desde lo que se veía.
    c.fijar(true, 1300);
    c.fijar(false, 1450);
    EXPECT_NEAR(c.visibilidad(1450), 0.5, 1e-12);
    EXPECT_NEAR(c.visibilidad(1600), 0.25, 1e-12);
}

TEST(CandadoBoton, CerradoPintaElDiscoYAbiertoNada)
{
    const auto pintar = [](bool cerrado) {
        QImage imagen(80, 80, QImage::Format_ARGB32_Premultiplied);
        imagen.fill(Qt::transparent);
        CandadoBoton c;
        c.fijar(cerrado, 0);
        QPainter p(&imagen);
        c.pintar(p, QRectF(20, 20, 40, 40), 0);
        return imagen;
    };
    const QImage cerrado = pintar(true);
    // El borde del disco es blanco y el centro del candado oscuro.
    EXPECT_EQ(cerrado.pixelColor(40, 23).rgba(), 0xFFFFFFFFu);
    EXPECT_LT(cerrado.pixelColor(35, 46).lightness(), 100);
    const QImage abierto = pintar(false);
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 80; ++x)
            ASSERT_EQ(qAlpha(abierto.pixel(x, y)), 0);
}
