// Primitivas de ruta: eje de una dirección, limpieza de rutas, distancia, fracción y punto en ruta.

#include "Diagrama/Tuberias/PrimitivasRuta.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

struct CasoEje
{
    const char* nombre;
    // Empty means that no direction is required, which is different from a null vector.
    std::optional<QPointF> entrada;
    std::optional<QPointF> salida;
};

class EnEjeTabla : public ::testing::TestWithParam<CasoEje>
{
};

TEST_P(EnEjeTabla, DaElEjeMasCercano)
{
    EXPECT_EQ(enEje(GetParam().entrada), GetParam().salida);
}

// The component with the larger absolute value decides the axis and its sign gives the sense: (-2,
// 5) goes to (0, 1). A tie goes to the horizontal, so (3, -3) gives (1, 0), and the null vector
// also falls there. An empty input stays empty instead of receiving that default.
INSTANTIATE_TEST_SUITE_P(Casos, EnEjeTabla,
                         ::testing::Values(CasoEje{"DiagonalEmpataHorizontal", QPointF(3, -3), QPointF(1, 0)},
                                           CasoEje{"MasVertical", QPointF(-2, 5), QPointF(0, 1)},
                                           CasoEje{"Nulo", QPointF(0, 0), QPointF(1, 0)},
                                           CasoEje{"HaciaArriba", QPointF(0.1, -4), QPointF(0, -1)},
                                           CasoEje{"HaciaIzquierda", QPointF(-4, 1), QPointF(-1, 0)},
                                           CasoEje{"Ninguna", std::nullopt, std::nullopt}),
                         [](const auto& info) { return std::string(info.param.nombre); });

TEST(SinRepetidos, QuitaRepetidosYColineales)
{
    // (0, 10) and (30, 20) go because they lie inside a straight stretch. (60, 20.2) goes as a
    // near repeat of (60, 20): the earlier point stays, so the end of the route can shift
    // slightly.
    EXPECT_EQ(sinRepetidos({{0, 0}, {0, 10}, {0, 20}, {30, 20}, {60, 20}, {60, 20.2}}),
              QList<QPointF>({{0, 0}, {0, 20}, {60, 20}}));
    // Los tramos diagonales conservan sus puntos; el primero siempre queda.
    EXPECT_EQ(sinRepetidos({{0, 0}, {10, 10}, {20, 20}}), QList<QPointF>({{0, 0}, {10, 10}, {20, 20}}));
    // A route can shrink to a single point, which is why the functions tested below must accept
    // one.
    EXPECT_EQ(sinRepetidos({{5, 5}, {5.2, 5.1}}), QList<QPointF>({{5, 5}}));
}

TEST(PuntoEnRuta, CasosDegenerados)
{
    // The pair is the point and the unit direction of its segment. Without any segment that has
    // length, the direction defaults to (1, 0), so no division by zero reaches the caller.
    EXPECT_EQ(puntoEnRuta({}, 0.5), std::make_pair(QPointF(0, 0), QPointF(1, 0)));
    EXPECT_EQ(puntoEnRuta({{3, 4}}, 0.5), std::make_pair(QPointF(3, 4), QPointF(1, 0)));
    EXPECT_EQ(puntoEnRuta({{2, 2}, {2, 2}}, 0.5), std::make_pair(QPointF(2, 2), QPointF(1, 0)));
    const QList<QPointF> ruta{{0, 0}, {10, 0}, {10, 10}};
    // Fractions outside 0..1 are held at the ends, and the direction is that of the first or last
    // segment.
    EXPECT_EQ(puntoEnRuta(ruta, -1), std::make_pair(QPointF(0, 0), QPointF(1, 0)));
    EXPECT_EQ(puntoEnRuta(ruta, 1), std::make_pair(QPointF(10, 10), QPointF(0, 1)));
    EXPECT_EQ(puntoEnRuta(ruta, 7), std::make_pair(QPointF(10, 10), QPointF(0, 1)));
    // The fraction is of the total length: 0.75 of 20 is 15, that is, 5 into the second segment.
    EXPECT_EQ(puntoEnRuta(ruta, 0.75), std::make_pair(QPointF(10, 5), QPointF(0, 1)));
    // La frontera entre tramos es del primero.
    EXPECT_EQ(puntoEnRuta(ruta, 0.5), std::make_pair(QPointF(10, 0), QPointF(1, 0)));
    // Los tramos sin largo se saltan.
    EXPECT_EQ(puntoEnRuta({{0, 0}, {0, 0}, {0, 8}}, 0.5), std::make_pair(QPointF(0, 4), QPointF(0, 1)));
}

TEST(FraccionEnRuta, EmpateEnElTramoAnterior)
{
    // (5, 5) está a 5 de los dos tramos: gana el primero, en x = 5 de 20 de largo.
    const auto [f, d] = fraccionEnRuta({{0, 0}, {10, 0}, {10, 10}}, QPointF(5, 5));
    EXPECT_DOUBLE_EQ(f, 0.25);
    EXPECT_DOUBLE_EQ(d, 5);
    // The nearest point is (10, 7) on the second segment, so the length travelled is 10 + 7 out of
    // 20.
    const auto [f2, d2] = fraccionEnRuta({{0, 0}, {10, 0}, {10, 10}}, QPointF(15, 7));
    EXPECT_DOUBLE_EQ(f2, 17.0 / 20.0);
    EXPECT_DOUBLE_EQ(d2, 5);
    // A route of zero length gives fraction 0, not the undefined 0 / 0.
    EXPECT_EQ(fraccionEnRuta({{3, 3}, {3, 3}}, QPointF(9, 9)).first, 0);
    EXPECT_TRUE(std::isinf(fraccionEnRuta({{3, 3}}, QPointF(3, 3)).second));
}

TEST(DistanciaARuta, MenosDeDosPuntosEsInfinita)
{
    // Infinity makes a route without segments fail any "closer than" comparison without a special
    // case in the caller.
    EXPECT_EQ(distanciaARuta(QPointF(0, 0), {{0, 0}}), std::numeric_limits<double>::infinity());
    EXPECT_EQ(distanciaARuta(QPointF(0, 0), {}), std::numeric_limits<double>::infinity());
    EXPECT_DOUBLE_EQ(distanciaARuta(QPointF(5, 3), {{0, 0}, {10, 0}, {10, 10}}), 3);
    // The projection stops at the end of the segment: the distance goes to (0, 0) and is 5, while
    // the endless line would give 4.
    EXPECT_DOUBLE_EQ(distanciaARuta(QPointF(-3, -4), {{0, 0}, {10, 0}}), 5);
}

} // namespace
