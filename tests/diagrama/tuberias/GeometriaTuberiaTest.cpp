// Geometría de la ruta: codos redondeados, saltos en los cruces (elementos del QPainterPath), asas de
// los tramos, la caché por objeto y la zona de acierto.

#include "ApoyoTuberias.h"

#include "Diagrama/Tuberias/GeometriaTuberia.h"
#include "Diagrama/Tuberias/ZonaTuberia.h"

#include <QPainterPath>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Los extremos de los elementos del camino: cada línea y el final de cada curva (una curva ocupa un
// elemento CurveTo y dos de datos).
QList<QPointF> extremos(const QPainterPath& camino)
{
    QList<QPointF> r;
    for (int i = 0; i < camino.elementCount(); ++i) {
        const auto e = camino.elementAt(i);
        const bool finDeCurva = e.type == QPainterPath::CurveToDataElement &&
                                (i + 1 == camino.elementCount() ||
                                 camino.elementAt(i + 1).type != QPainterPath::CurveToDataElement);
        if (finDeCurva || e.type == QPainterPath::MoveToElement || e.type == QPainterPath::LineToElement)
            r.append(QPointF(e.x, e.y));
    }
    return r;
}

int curvas(const QPainterPath& camino)
{
    int n = 0;
    for (int i = 0; i < camino.elementCount(); ++i)
        n += camino.elementAt(i).type == QPainterPath::CurveToElement;
    return n;
}

TEST(CaminoTuberia, CodosRedondeadosSegunLosTramos)
{
    // Tramos de 10 y 100 con radio 18: e = 5.
    const QPainterPath codo = caminoTuberia({{0, 0}, {10, 0}, {10, 100}}, 18);
    EXPECT_EQ(extremos(codo), QList<QPointF>({{0, 0}, {5, 0}, {10, 5}, {10, 100}}));
    EXPECT_EQ(curvas(codo), 1);
    // Tramos de 1: e = 0.5, sin redondear.
    const QPainterPath vivo = caminoTuberia({{0, 0}, {1, 0}, {1, 1}}, 18);
    EXPECT_EQ(extremos(vivo), QList<QPointF>({{0, 0}, {1, 0}, {1, 1}}));
    EXPECT_EQ(curvas(vivo), 0);
    EXPECT_EQ(caminoTuberia({}, 18).elementCount(), 0);
    EXPECT_EQ(curvas(caminoTuberia({{0, 0}, {50, 0}, {50, 50}}, 0)), 0);
}

struct CasoSalto
{
    const char* nombre;
    QList<QPointF> cruces;
    QList<QPointF> extremos; // sin el primero; un salto pasa por su cima
};

class Saltos : public ::testing::TestWithParam<CasoSalto>
{
};

TEST_P(Saltos, SoloLosQueCaben)
{
    const QPainterPath c = caminoTuberia({{0, 0}, {100, 0}}, 0, GetParam().cruces, 5);
    QList<QPointF> esperados{{0, 0}};
    esperados.append(GetParam().extremos);
    const QList<QPointF> vistos = extremos(c);
    ASSERT_EQ(vistos.size(), esperados.size());
    for (qsizetype i = 0; i < vistos.size(); ++i) {
        EXPECT_NEAR(vistos[i].x(), esperados[i].x(), 1e-9) << i;
        EXPECT_NEAR(vistos[i].y(), esperados[i].y(), 1e-9) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Casos, Saltos,
    ::testing::Values(CasoSalto{"LejosDelTramo", {{50, 0.8}}, {{100, 0}}},
                      CasoSalto{"CercaDelTramo", {{50, 0.7}}, {{45, 0}, {50, -5}, {55, 0}, {100, 0}}},
                      CasoSalto{"EmpiezaAntesDeUno", {{5.5, 0}}, {{100, 0}}},
                      CasoSalto{"EmpiezaEnUno", {{6, 0}}, {{1, 0}, {6, -5}, {11, 0}, {100, 0}}},
                      CasoSalto{"AcabaPasadoNoventaYNueve", {{94.5, 0}}, {{100, 0}}},
                      CasoSalto{
                          "DosJuntosDanUno", {{28, 0}, {20, 0}}, {{15, 0}, {20, -5}, {25, 0}, {100, 0}}}),
    [](const auto& info) { return std::string(info.param.nombre); });

TEST(CaminoTuberia, TramoDeDosSaltosNoSalta)
{
    EXPECT_EQ(curvas(caminoTuberia({{0, 0}, {10, 0}}, 0, {{5, 0}}, 5)), 0);
}

// Caja del camino de un tramo de 100 con un salto de radio 5 en medio.
QRectF cajaConSalto(const QList<QPointF>& puntos, QPointF cruce)
{
    return caminoTuberia(puntos, 0, {cruce}, 5).boundingRect();
}

TEST(CaminoTuberia, SaltosHaciaArribaYHaciaLaIzquierda)
{
    for (const auto& puntos : {QList<QPointF>{{0, 0}, {100, 0}}, QList<QPointF>{{100, 0}, {0, 0}}}) {
        const QRectF caja = cajaConSalto(puntos, {50, 0});
        EXPECT_NEAR(caja.top(), -5, 1e-6);
        EXPECT_NEAR(caja.bottom(), 0, 1e-6);
    }
    for (const auto& puntos : {QList<QPointF>{{0, 0}, {0, 100}}, QList<QPointF>{{0, 100}, {0, 0}}}) {
        const QRectF caja = cajaConSalto(puntos, {0, 50});
        EXPECT_NEAR(caja.left(), -5, 1e-6);
        EXPECT_NEAR(caja.right(), 0, 1e-6);
    }
}

TEST(CentrosDeTramos, ElTrozoMasLargoDeCadaTramo)
{
    const auto p =
        ApoyoTuberias::pantalla(R"({"id":"t","tipo":"tuberia","puntos":[[0,0],[100,40],[100,200]]})");
    const auto t = ApoyoTuberias::tuberia(p, u"t"_s);
    // Tramo 0: (0,0) (50,0) (50,40) (100,40): empatan el primero y el último de 50; gana el primero.
    EXPECT_EQ(centrosDeTramos(*t), QList<QPointF>({{25, 0}, {100, 120}}));
    // Sin ruta guardada, la traza sin obstáculos.
    const auto nueva = t->copyWith({.puntos = QList<QPointF>{{0, 0}, {0, 80}}});
    EXPECT_EQ(centrosDeTramos(*nueva), QList<QPointF>({{0, 40}}));
}

TEST(GeometriaTuberia, UnaPorObjetoEnCoordenadasDelElemento)
{
    const auto p = ApoyoTuberias::pantalla(R"({"id":"a","tipo":"tuberia","puntos":[[0,50],[100,50]]},)"
                                           R"({"id":"t","tipo":"tuberia","puntos":[[50,0],[50,100]]})");
    const auto t = ApoyoTuberias::tuberia(p, u"t"_s);
    const GeometriaTuberia& g = GeometriaTuberia::de(*t);
    EXPECT_EQ(&GeometriaTuberia::de(*t), &g);
    const double h = 7 + 8 + 14.5;
    EXPECT_EQ(g.ruta, QList<QPointF>({{h, h}, {h, h + 100}}));
    // El salto de 0.75 x 14 + 4 en el cruce, convertido a coordenadas del elemento.
    EXPECT_EQ(curvas(g.camino), 2);
    EXPECT_GT(g.longitud, 100);
    // Una copia igual es otro objeto con su propia geometría.
    const auto copia = t->copyWith({});
    EXPECT_NE(&GeometriaTuberia::de(*copia), &g);
    const auto movida = t->copyWith({.puntos = QList<QPointF>{{50, 0}, {50, 300}}});
    EXPECT_NE(GeometriaTuberia::de(*movida).ruta, g.ruta);
}

TEST(ZonaTuberia, SoloCercaDeLaLinea)
{
    const auto p = ApoyoTuberias::pantalla(
        R"({"id":"t","tipo":"tuberia","puntos":[[100,100],[300,100]]},)"
        R"({"id":"f","tipo":"tuberia","grosor":4,"estilo":"flecha","puntos":[[0,0],[200,0]]})");
    const auto t = ApoyoTuberias::tuberia(p, u"t"_s);
    EXPECT_DOUBLE_EQ(ZonaTuberia::tolerancia(*t), 13);
    EXPECT_DOUBLE_EQ(ZonaTuberia::tolerancia(*ApoyoTuberias::tuberia(p, u"f"_s)), 12);
    // El marco (85, 85, 230, 30) se pinta en una caja del doble de tamaño.
    const ZonaTuberia zona(t);
    const QSizeF caja(2 * t->marco().ancho(), 2 * t->marco().alto());
    EXPECT_TRUE(zona.acierta(QPointF(2 * 115, 2 * 15), caja));
    EXPECT_TRUE(zona.acierta(QPointF(2 * 115, 2 * 27.9), caja));
    EXPECT_FALSE(zona.acierta(QPointF(2 * 115, 2 * 28.1), caja));
    EXPECT_FALSE(zona.acierta(QPointF(2 * 115, 2 * 15), QSizeF(0, 10)));
    const auto plana = t->copyWith({.comunes = {.marco = Marco(85, 85, 0, 30)}});
    EXPECT_FALSE(ZonaTuberia(plana).acierta(QPointF(0, 15), QSizeF(10, 30)));
}

} // namespace
