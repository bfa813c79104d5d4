// Cuentas del acercamiento con la rueda: pasos, límites, el punto bajo el puntero y la traslación sujeta.

#include "Vivo/Visor/ZoomVisor.h"

#include <gtest/gtest.h>

#include <cmath>

namespace ZoomVisorTestInterno {

const QSizeF visor(800, 600);

TEST(ZoomVisorTest, UnaMuescaArribaAcercaAlrededorDelPuntero)
{
    const QPointF puntero(200, 150);
    const auto t = ZoomVisor::tras(QTransform(), -100, puntero, visor);
    ASSERT_TRUE(t);
    EXPECT_NEAR(ZoomVisor::escalaDe(*t), std::exp(0.5), 1e-9);
    // El punto bajo el puntero se queda donde estaba.
    const QPointF bajo = t->map(puntero);
    EXPECT_NEAR(bajo.x(), puntero.x(), 1e-9);
    EXPECT_NEAR(bajo.y(), puntero.y(), 1e-9);
    // Y abajo de nuevo vuelve a la identidad.
    const auto vuelta = ZoomVisor::tras(*t, 100, puntero, visor);
    ASSERT_TRUE(vuelta);
    EXPECT_TRUE(vuelta->isIdentity());
}

TEST(ZoomVisorTest, NoBajaDeUnoNiPasaDeCinco)
{
    EXPECT_FALSE(ZoomVisor::tras(QTransform(), 100, QPointF(10, 10), visor));
    QTransform t;
    for (int i = 0; i < 20; ++i)
        if (const auto n = ZoomVisor::tras(t, -100, QPointF(400, 300), visor))
            t = *n;
    EXPECT_DOUBLE_EQ(ZoomVisor::escalaDe(t), 5.0);
    EXPECT_FALSE(ZoomVisor::tras(t, -100, QPointF(400, 300), visor));
}

struct CasoBorde
{
    const char* nombre;
    QPointF puntero;
};

class BordesZoomTest : public ::testing::TestWithParam<CasoBorde>
{
};

// A escala 2 en un visor de 800 la traslación x queda en [−800, 0]: los bordes nunca entran.
TEST_P(BordesZoomTest, LaTraslacionQuedaDentro)
{
    const auto uno = ZoomVisor::tras(QTransform(), -200 * std::log(2.0), GetParam().puntero, visor);
    ASSERT_TRUE(uno);
    EXPECT_NEAR(ZoomVisor::escalaDe(*uno), 2.0, 1e-9);
    EXPECT_GE(uno->dx(), -800 - 1e-9);
    EXPECT_LE(uno->dx(), 0 + 1e-9);
    EXPECT_GE(uno->dy(), -600 - 1e-9);
    EXPECT_LE(uno->dy(), 0 + 1e-9);
    // Un paso más fuera del borde desplaza, pero sigue sujeto.
    const auto dos = ZoomVisor::tras(*uno, -50, GetParam().puntero + QPointF(900, 900), visor);
    ASSERT_TRUE(dos);
    const double e = ZoomVisor::escalaDe(*dos);
    EXPECT_GE(dos->dx(), 800 * (1 - e) - 1e-9);
    EXPECT_GE(dos->dy(), 600 * (1 - e) - 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Casos, BordesZoomTest,
                         ::testing::Values(CasoBorde{"esquinaSuperiorIzquierda", QPointF(0, 0)},
                                           CasoBorde{"centro", QPointF(400, 300)},
                                           CasoBorde{"fueraPorLaDerecha", QPointF(1200, 900)},
                                           CasoBorde{"fueraPorLaIzquierda", QPointF(-400, -300)}),
                         [](const auto& info) { return std::string(info.param.nombre); });

} // namespace ZoomVisorTestInterno

namespace ZoomVisorTestInterno {

TEST(ZoomVisorTest, ArrastrarMueveLaPantallaSinQueEntrenLosBordes)
{
    const QTransform doble = QTransform::fromScale(2, 2) * QTransform::fromTranslate(-400, -300);
    const QTransform movida = ZoomVisor::desplazar(doble, QPointF(100, -50), visor);
    EXPECT_DOUBLE_EQ(movida.dx(), -300);
    EXPECT_DOUBLE_EQ(movida.dy(), -350);
    EXPECT_DOUBLE_EQ(ZoomVisor::escalaDe(movida), 2.0);
    const QTransform tope = ZoomVisor::desplazar(doble, QPointF(1000, -1000), visor);
    EXPECT_DOUBLE_EQ(tope.dx(), 0);
    EXPECT_DOUBLE_EQ(tope.dy(), -600);
}

} // namespace ZoomVisorTestInterno
