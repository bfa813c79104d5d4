// Geometría de los huecos de un contenedor: celdas de rejilla, columnas automáticas, uniones,
// anillos y donuts, pestañas, hojas de cada hueco y huecos bajo un punto; unir y separar huecos.

#include "../documento/UtilDiagrama.h"
#include "Diagrama/Documento/ElementoContenedor.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>

namespace GeometriaHuecosPrueba {

std::shared_ptr<const ElementoContenedor> contenedor(const std::string& claves)
{
    return std::static_pointer_cast<const ElementoContenedor>(
        ElementoDiagrama::desdeJson(UtilDiagrama::json(R"({"id":"k","tipo":"contenedor",)" + claves + "}")));
}

// Rejilla de 3 x 3 en 600 x 600 sin margen ni separación: celdas de 200.
std::shared_ptr<const ElementoContenedor> rejilla3x3(const std::string& uniones = "[]")
{
    return contenedor(
        R"("marco":{"x":0,"y":0,"ancho":600,"alto":600},"huecos":9,"columnas":3,"separacion":0,"margen":0,"uniones":)" +
        uniones);
}

Rectangulo r(double izquierda, double arriba, double derecha, double abajo)
{
    return {izquierda, arriba, derecha, abajo};
}

struct CasoRejilla
{
    std::string nombre;
    Rectangulo area;
    int huecos;
    std::optional<int> columnas;
    double separacion;
    double margen;
    QList<Rectangulo> celdas;
};

class Rejilla : public ::testing::TestWithParam<CasoRejilla>
{
};

TEST_P(Rejilla, Celdas)
{
    const auto& c = GetParam();
    EXPECT_EQ(rectsHuecos(c.area, c.huecos, c.columnas, c.separacion, c.margen), c.celdas);
}

INSTANTIATE_TEST_SUITE_P(
    Casos, Rejilla,
    ::testing::Values(
        // Ancho interior 300: 86.67 se redondea a 87; la última fila estira dos celdas de 140.
        CasoRejilla{"CincoEnTresColumnas",
                    r(0, 0, 348, 248),
                    5,
                    3,
                    20,
                    24,
                    {r(24, 24, 111, 114), r(131, 24, 218, 114), r(237, 24, 324, 114), r(24, 134, 164, 224),
                     r(184, 134, 324, 224)}},
        // Interior 452 x 152: gana 2 columnas (puntuación 0.40 frente a 0.46 de 3).
        CasoRejilla{"CuatroAutomaticasSonDosColumnas",
                    r(0, 0, 500, 200),
                    4,
                    std::nullopt,
                    20,
                    24,
                    {r(24, 24, 240, 90), r(260, 24, 476, 90), r(24, 110, 240, 176), r(260, 110, 476, 176)}},
        CasoRejilla{"MargenReducidoATercio", r(0, 0, 60, 60), 1, std::nullopt, 20, 24, {r(20, 20, 40, 40)}},
        CasoRejilla{
            "ColumnasCeroEsUna", r(0, 0, 100, 100), 2, 0, 0, 0, {r(0, 0, 100, 50), r(0, 50, 100, 100)}},
        CasoRejilla{"ColumnasDeMasSonLasDeHuecos",
                    r(0, 0, 400, 100),
                    4,
                    9,
                    0,
                    0,
                    {r(0, 0, 100, 100), r(100, 0, 200, 100), r(200, 0, 300, 100), r(300, 0, 400, 100)}},
        CasoRejilla{"HuecosAcotados", r(0, 0, 100, 100), 0, 1, 0, 0, {r(0, 0, 100, 100)}}),
    [](const auto& info) { return info.param.nombre; });

TEST(GeometriaHuecos, MejoresColumnas)
{
    EXPECT_EQ(mejoresColumnas(4, 452, 152, 20), 2);
    // Un área alta pone los cuatro en columna.
    EXPECT_EQ(mejoresColumnas(4, 452, 1200, 20), 1);
    // Sin ninguna candidata con celdas positivas, una columna.
    EXPECT_EQ(mejoresColumnas(3, 10, -5, 20), 1);
    // Con n huecos en fila muy ancha, todos en una fila sin vacías.
    EXPECT_EQ(mejoresColumnas(12, 12 * 220, 100, 0), 12);
}

// Las columnas recordadas son las de sus argumentos: otro alto, otra separación u otro número de huecos
// no dan las de una llamada anterior, tampoco tras desplazar lo recordado con muchas distintas.
TEST(GeometriaHuecos, MejoresColumnasRecordadasSonLasDeSusArgumentos)
{
    for (int vuelta = 0; vuelta < 3; ++vuelta) {
        EXPECT_EQ(mejoresColumnas(4, 452, 152, 20), 2);
        EXPECT_EQ(mejoresColumnas(4, 452, 1200, 20), 1);
        EXPECT_EQ(mejoresColumnas(12, 12 * 220, 100, 0), 12);
        EXPECT_EQ(mejoresColumnas(11, 12 * 220, 100, 0), 11);
        EXPECT_EQ(mejoresColumnas(20, 1152, 556, 0), 4);
        EXPECT_EQ(mejoresColumnas(20, 1152, 556, 20), 5);
        const int esperadas[] = {1, 2, 3, 4, 5, 4, 4, 5, 6, 6, 6, 6, 7, 7, 8, 8, 9, 8, 8, 8};
        for (int n = 1; n <= 20; ++n)
            EXPECT_EQ(mejoresColumnas(n, 2000, 300, 0), esperadas[n - 1]) << n;
    }
}

// El redondeo de las celdas es std::round bit a bit: mitades lejos del cero, el signo del cero, lo que
// ya es entero, NaN e infinitos.
TEST(GeometriaHuecos, RedondeadoEsElDeLaBibliotecaMatematica)
{
    const double casos[] = {0.0,
                            -0.0,
                            0.3,
                            -0.3,
                            0.5,
                            -0.5,
                            1.5,
                            2.5,
                            -2.5,
                            86.66666666666667,
                            -86.5,
                            0.49999999999999994,
                            -0.49999999999999994,
                            4503599627370495.5,
                            -4503599627370495.5,
                            4503599627370496.0,
                            9007199254740993.0,
                            1e300,
                            -1e300,
                            std::numeric_limits<double>::denorm_min(),
                            std::numeric_limits<double>::infinity(),
                            -std::numeric_limits<double>::infinity()};
    for (const double v : casos)
        EXPECT_EQ(std::bit_cast<std::uint64_t>(redondeado(v)), std::bit_cast<std::uint64_t>(std::round(v)))
            << v;
    EXPECT_TRUE(std::isnan(redondeado(std::numeric_limits<double>::quiet_NaN())));
}

TEST(GeometriaHuecos, UnionesEnRejilla)
{
    const auto k = rejilla3x3("[[0,4],[4,8],[5,2],[2,2],[-1,3],[7,9]]");
    const QList<Rectangulo> rects = k->rects();
    ASSERT_EQ(rects.size(), 9);
    for (const int i : {0, 1, 3, 4})
        EXPECT_EQ(rects[i], r(0, 0, 400, 400)) << i;
    EXPECT_EQ(rects[8], r(400, 400, 600, 600));
    EXPECT_EQ(k->celdasDe(0), 4);
    EXPECT_EQ(k->celdasDe(1), 1);
    EXPECT_EQ(k->absorbidoPor(1), 0);
    EXPECT_EQ(k->absorbidoPor(4), 0);
    EXPECT_EQ(k->absorbidoPor(0), std::nullopt);
    EXPECT_EQ(k->absorbidoPor(8), std::nullopt);
    EXPECT_EQ(rejilla3x3()->absorbidoPor(1), std::nullopt);
    const CeldasUnidas u = unirCeldas(rejilla3x3()->celdasHoja(0), {{5, 2}, {2, 2}});
    EXPECT_TRUE(u.absorcion.isEmpty());
}

TEST(GeometriaHuecos, HojaDeHuecoEInicio)
{
    const auto k = contenedor(R"("huecos":4,"hojas":[{"huecos":2},{"huecos":3}])");
    EXPECT_EQ(k->hojaDeHueco(3), 0);
    EXPECT_EQ(k->hojaDeHueco(4), 1);
    EXPECT_EQ(k->hojaDeHueco(5), 1);
    EXPECT_EQ(k->hojaDeHueco(6), 2);
    EXPECT_EQ(k->hojaDeHueco(20), 2);
    EXPECT_EQ(k->hojaDeHueco(-3), 0);
    EXPECT_EQ(k->inicioHoja(2), 6);
    EXPECT_EQ(k->inicioHoja(5), 9);
    EXPECT_EQ(k->rects().size(), 9);
}

TEST(GeometriaHuecos, HojasVisibles)
{
    const auto k = contenedor(
        R"("visibleSiHoja":{"fuente":{"calculadoId":"a"},"operador":"mayor","valor":5},"hojas":[{"visibleSi":{"fuente":{"calculadoId":"b"}}},{}])");
    EXPECT_EQ(k->hojasVisibles(), QList<int>({2}));
    const auto valores = [](const ReferenciaParametro& ref) -> std::optional<double> {
        return ref.calculadoId() == QStringLiteral("a") ? std::optional<double>(6) : std::nullopt;
    };
    EXPECT_EQ(k->hojasVisibles(valores), QList<int>({0, 2}));
    const auto todas = contenedor(
        R"("visibleSiHoja":{"fuente":{"calculadoId":"a"}},"hojas":[{"visibleSi":{"fuente":{"calculadoId":"b"}}}])");
    EXPECT_EQ(todas->hojasVisibles(), QList<int>({0}));
}

TEST(GeometriaHuecos, Pestanas)
{
    const auto sin = contenedor(R"("marco":{"x":10,"y":20,"ancho":432,"alto":300})");
    EXPECT_EQ(sin->tiraPestanas(), Rectangulo{});
    EXPECT_EQ(sin->areaHuecos(), r(10, 20, 442, 320));
    EXPECT_TRUE(sin->rectsPestanasPara(3).isEmpty());

    const auto abajo = contenedor(R"("marco":{"x":0,"y":0,"ancho":432,"alto":300},"hojas":[{}])");
    // m = 16, i = 9.6, grosor 22 x 2.3 = 50.6.
    EXPECT_DOUBLE_EQ(abajo->grosorPestanas(), 50.6);
    const Rectangulo tira = abajo->tiraPestanas();
    EXPECT_DOUBLE_EQ(tira.izquierda, 16);
    EXPECT_DOUBLE_EQ(tira.derecha, 416);
    EXPECT_DOUBLE_EQ(tira.abajo, 290.4);
    EXPECT_DOUBLE_EQ(tira.arriba, 290.4 - 50.6);
    EXPECT_EQ(abajo->areaHuecos(), r(0, 0, 432, tira.arriba));
    EXPECT_TRUE(abajo->rectsPestanasPara(0).isEmpty());
    const QList<Rectangulo> diez = abajo->rectsPestanasPara(10);
    ASSERT_EQ(diez.size(), 10);
    EXPECT_DOUBLE_EQ(diez[0].ancho(), 34.6);
    EXPECT_DOUBLE_EQ(diez[9].izquierda, 16 + 9 * 40.6);
    // Pocas pestañas: 7.5 veces el tamaño.
    EXPECT_DOUBLE_EQ(abajo->rectsPestanasPara(1).first().ancho(), 165);

    const auto izquierda = contenedor(
        R"("marco":{"x":0,"y":0,"ancho":400,"alto":300},"margen":10,"posicionPestanas":"izquierda","hojas":[{}])");
    // m = 10, i = 6, grosor 22 x 8 = 176; alto de pestaña 22 x 2.4.
    EXPECT_EQ(izquierda->tiraPestanas(), r(6, 10, 182, 290));
    EXPECT_EQ(izquierda->areaHuecos(), r(182, 0, 400, 300));
    EXPECT_DOUBLE_EQ(izquierda->rectsPestanasPara(2)[1].arriba, 10 + 22 * 2.4 + 6);
}

TEST(GeometriaHuecos, AnilloDeUnHuecoEsCentral)
{
    const GeometriaAnillo g = geometriaAnillo(r(0, 0, 60, 60), false, false, 1, 1, 0.45, 24, 20);
    // Margen reducido a 60 / 6 = 10: R = 20.
    EXPECT_TRUE(g.conCentro);
    EXPECT_EQ(g.enAnillo, 0);
    EXPECT_DOUBLE_EQ(g.ladoCentro, 25);
    EXPECT_DOUBLE_EQ(g.radioExterior, 30);
    EXPECT_EQ(rectsAnillo(g), QList<Rectangulo>({r(17.5, 17.5, 42.5, 42.5)}));
    const auto k = contenedor(R"("forma":"circulo","huecos":1)");
    EXPECT_EQ(k->anguloHueco(0), std::nullopt);
}

TEST(GeometriaHuecos, AnilloDeSeis)
{
    // R = 276; lado (552 x 0.5 - 20) / 1.71 = 149.71; radio 276 - 0.71 x lado = 169.71.
    const GeometriaAnillo g = geometriaAnillo(r(0, 0, 600, 600), false, false, 6, 1, 0.45, 24, 20);
    EXPECT_NEAR(g.lado, 256.0 / 1.71, 1e-9);
    EXPECT_NEAR(g.radio, 276 - 0.71 * 256.0 / 1.71, 1e-9);
    const QList<Rectangulo> rects = rectsAnillo(g);
    ASSERT_EQ(rects.size(), 6);
    EXPECT_EQ(rects[0], r(225, 55, 375, 205));
    EXPECT_EQ(rects[1], r(372, 140, 522, 290));
    // El factor de tamaño solo escala los huecos del anillo.
    EXPECT_NEAR(geometriaAnillo(r(0, 0, 600, 600), false, false, 6, 9, 0.45, 24, 20).lado, 4 * 256.0 / 1.71,
                1e-9);
}

TEST(GeometriaHuecos, AnilloConHuecoCentral)
{
    const auto k = contenedor(
        R"("marco":{"x":0,"y":0,"ancho":600,"alto":600},"forma":"circulo","huecos":6,"huecoCentral":true)");
    const GeometriaAnillo g = k->geometriaHoja(0);
    EXPECT_TRUE(g.conCentro);
    EXPECT_EQ(g.enAnillo, 5);
    EXPECT_LE(g.lado, 0.36 * 276 + 1e-9);
    EXPECT_NEAR(g.ladoCentro, (g.radio - 0.71 * g.lado - 20) * 1.41, 1e-9);
    EXPECT_EQ(k->rects()[0].centro(), QPointF(300, 300));
    EXPECT_EQ(k->anguloHueco(0), std::nullopt);
    EXPECT_DOUBLE_EQ(*k->anguloHueco(1), -std::numbers::pi / 2);
    EXPECT_DOUBLE_EQ(*k->anguloHueco(2), -std::numbers::pi / 2 + 2 * std::numbers::pi / 5);
    EXPECT_EQ(k->anguloHueco(6), std::nullopt);
    EXPECT_EQ(rejilla3x3()->anguloHueco(1), std::nullopt);
}

TEST(GeometriaHuecos, DonutNuncaTieneCentro)
{
    const auto k = contenedor(
        R"("marco":{"x":0,"y":0,"ancho":600,"alto":600},"forma":"donut","huecos":6,"huecoCentral":true,"grosorDonut":0.5)");
    const GeometriaAnillo g = k->geometriaHoja(0);
    EXPECT_FALSE(g.conCentro);
    EXPECT_EQ(g.enAnillo, 6);
    // R = 276, agujero 138: radio 207, lado 0.92 x 138; el agujero pintado, 138 - 12.
    EXPECT_DOUBLE_EQ(g.radio, 207);
    EXPECT_DOUBLE_EQ(g.lado, 0.92 * 138);
    EXPECT_DOUBLE_EQ(g.radioInterior, 126);
    EXPECT_EQ(k->rects().size(), 6);
}

TEST(GeometriaHuecos, CeldaBajoUnPuntoRepartePorLaMitadDelHueco)
{
    // Dos celdas de 90 con 20 de separación: 0..90 y 110..200.
    const auto k = contenedor(
        R"("marco":{"x":0,"y":0,"ancho":200,"alto":90},"huecos":2,"columnas":2,"margen":0,"hojas":[{"huecos":2,"columnas":2}])");
    const double abajo = k->areaHuecos().abajo;
    EXPECT_EQ(k->celdaEn(0, QPointF(99.9, 1)), 0);
    EXPECT_EQ(k->celdaEn(0, QPointF(100, 1)), 1);
    EXPECT_EQ(k->celdaEn(1, QPointF(150, 1)), 3);
    EXPECT_EQ(k->celdaEn(0, QPointF(-10.5, 1)), std::nullopt);
    EXPECT_EQ(k->celdaEn(0, QPointF(5, abajo + 10)), std::nullopt);
}

// Uniones y separaciones.

TEST(UnirHuecos, ParejasDeUnaRejillaDeDosPorDos)
{
    const auto k =
        contenedor(R"("marco":{"x":0,"y":0,"ancho":420,"alto":420},"huecos":4,"columnas":2,"margen":0)");
    const QList<UnionPosible> esperadas{{0, 1, true, QPointF(210, 100)},
                                        {0, 2, false, QPointF(100, 210)},
                                        {1, 3, false, QPointF(320, 210)},
                                        {2, 3, true, QPointF(210, 320)}};
    EXPECT_EQ(k->unionesPosibles(0), esperadas);
    const auto unidos = k->conHuecosUnidos(0, 1);
    EXPECT_EQ(unidos->uniones(), QList<UnionHuecos>({{0, 1}}));
    EXPECT_EQ(unidos->unionesPosibles(0), QList<UnionPosible>({{2, 3, true, QPointF(210, 320)}}));
    EXPECT_TRUE(contenedor(R"("forma":"circulo")")->unionesPosibles(0).isEmpty());
}

struct CasoUnion
{
    std::string nombre;
    std::string uniones;
    int a, b;
    QList<UnionHuecos> resultado;
};

class UnirEnRejilla : public ::testing::TestWithParam<CasoUnion>
{
};

TEST_P(UnirEnRejilla, NuevaLista)
{
    const auto& c = GetParam();
    EXPECT_EQ(rejilla3x3(c.uniones)->conHuecosUnidos(c.a, c.b)->uniones(), c.resultado);
}

INSTANTIATE_TEST_SUITE_P(Casos, UnirEnRejilla,
                         ::testing::Values(CasoUnion{"DiagonalEsBloque", "[]", 1, 3, {{0, 4}}},
                                           CasoUnion{"CreceHastaRectangulo", "[[1,5]]", 3, 4, {{0, 5}}},
                                           CasoUnion{"AbsorbeUnionInterior", "[[0,4]]", 0, 8, {{0, 8}}},
                                           CasoUnion{"ConservaLasDeFuera", "[[6,7]]", 0, 1, {{6, 7}, {0, 1}}},
                                           CasoUnion{"FueraDeRangoNoCambia", "[[6,7]]", 0, 12, {{6, 7}}}),
                         [](const auto& info) { return info.param.nombre; });

TEST(UnirHuecos, HojasDistintasOAnilloNoCambian)
{
    const auto k = contenedor(R"("huecos":4,"hojas":[{"huecos":4}])");
    EXPECT_TRUE(k->conHuecosUnidos(3, 4)->uniones().isEmpty());
    EXPECT_EQ(k->conHuecosUnidos(3, 4)->hojas(), k->hojas());
    EXPECT_EQ(k->previaUnion(3, 4), std::nullopt);
    const auto anillo = contenedor(R"("forma":"circulo","huecos":4)");
    EXPECT_EQ(anillo->conHuecosUnidos(0, 1)->hojas(), anillo->hojas());
    EXPECT_EQ(anillo->previaUnion(0, 1), std::nullopt);
}

TEST(UnirHuecos, ColumnasAutomaticasSeFijan)
{
    const auto k = contenedor(R"("marco":{"x":0,"y":0,"ancho":500,"alto":200},"huecos":4)");
    const auto unidos = k->conHuecosUnidos(0, 1);
    EXPECT_EQ(unidos->columnas(), 2);
    EXPECT_EQ(unidos->uniones(), QList<UnionHuecos>({{0, 1}}));
    // Un marco alto elegiría otras columnas, pero ya están fijadas.
    const auto alto =
        std::static_pointer_cast<const ElementoContenedor>(unidos->conMarco(Marco(0, 0, 200, 900)));
    EXPECT_EQ(alto->celdasHoja(0).size(), 4);
    EXPECT_EQ(alto->celdasHoja(0)[1].arriba, alto->celdasHoja(0)[0].arriba);
}

TEST(UnirHuecos, SepararYPrevia)
{
    const auto k = rejilla3x3("[[0,4]]");
    EXPECT_TRUE(k->conHuecoSeparado(4)->uniones().isEmpty());
    EXPECT_EQ(k->conHuecoSeparado(8)->uniones(), QList<UnionHuecos>({{0, 4}}));
    EXPECT_EQ(rejilla3x3()->previaUnion(1, 3), r(0, 0, 400, 400));
    EXPECT_EQ(rejilla3x3()->previaUnion(3, 1), r(0, 0, 400, 400));
}

} // namespace GeometriaHuecosPrueba
