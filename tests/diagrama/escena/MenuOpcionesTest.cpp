// Menú de opciones: la tabla de su geometría (ancho, alto, arriba o abajo, bordes), la entrada
// escalonada de las filas, la opción marcada y el cierre sin elección.

#include "RelojFalso.h"
#include "UtilWidgets.h"

#include "Diagrama/Escena/MenuOpciones.h"

#include <QTest>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

struct CasoGeometria
{
    const char* nombre;
    QSizeF ventana;
    QRectF ancla;
    int opciones;
    QRectF esperado;
    bool arriba;
};

class Geometria : public ::testing::TestWithParam<CasoGeometria>
{
};

TEST_P(Geometria, CajaYLado)
{
    const auto& c = GetParam();
    const GeometriaMenuOpciones g = geometriaMenuOpciones(c.ventana, c.ancla, c.opciones);
    EXPECT_EQ(g.rect, c.esperado);
    EXPECT_EQ(g.arriba, c.arriba);
    // La escala entra desde la esquina derecha del lado del control y el desliz desde ese lado.
    EXPECT_EQ(g.origenEscala, c.arriba ? g.rect.bottomRight() : g.rect.topRight());
    EXPECT_DOUBLE_EQ(g.desplazamientoInicial, (c.arriba ? 0.04 : -0.04) * g.rect.height());
}

INSTANTIATE_TEST_SUITE_P(
    Casos, Geometria,
    ::testing::Values(
        // Ancla de 100: 220 de ancho (el mínimo); alineada a la derecha del ancla, 6 por debajo.
        CasoGeometria{"AnclaEstrecha", {1000, 800}, {500, 100, 100, 30}, 3, {380, 136, 220, 178}, false},
        CasoGeometria{"AnclaAncha", {1000, 800}, {400, 100, 300, 30}, 3, {360, 136, 340, 178}, false},
        // Ocho opciones en 700 de alto: 398 pasa de 350, se queda en 350.
        CasoGeometria{
            "AltoAMitadDeVentana", {1000, 700}, {500, 100, 100, 30}, 8, {380, 136, 220, 350}, false},
        // Cerca del fondo con sitio encima: abre encima, 6 por encima del ancla.
        CasoGeometria{"AbreEncima", {1000, 800}, {500, 700, 100, 30}, 3, {380, 516, 220, 178}, true},
        // Sin sitio ni arriba ni abajo: debajo y subido hasta caber.
        CasoGeometria{"SinSitioSeSube", {1000, 260}, {500, 100, 100, 30}, 8, {380, 130, 220, 130}, false},
        // Junto al borde izquierdo: a 12 del borde.
        CasoGeometria{"BordeIzquierdo", {1000, 800}, {10, 100, 100, 30}, 3, {12, 136, 220, 178}, false},
        CasoGeometria{"BordeDerecho", {600, 800}, {500, 100, 200, 30}, 3, {308, 136, 280, 178}, false}),
    [](const auto& info) { return std::string(info.param.nombre); });

TEST(Filas, EntranEscalonadasHastaLaMitad)
{
    EXPECT_EQ(intervaloOpcion(0), std::make_pair(0.0, 0.6));
    EXPECT_NEAR(intervaloOpcion(7).first, 0.49, 1e-12);
    EXPECT_DOUBLE_EQ(intervaloOpcion(8).first, 0.5);
    EXPECT_DOUBLE_EQ(intervaloOpcion(9).first, 0.5);
    EXPECT_DOUBLE_EQ(intervaloOpcion(9).second, 1.0);
}

struct Ventana
{
    RelojFalso reloj;
    QWidget ventana;
    Ventana() { UtilWidgets::mostrar(&ventana, QSize(800, 600)); }
};

TEST(Menu, MarcaLaOpcionDeValorIgualYNingunaSinActual)
{
    Ventana v;
    const QList<OpcionMenu> opciones{{0, QStringLiteral("Paro")}, {1, QStringLiteral("Marcha")}};
    auto* menu = new MenuOpciones(&v.ventana, 1.0, QRectF(300, 100, 120, 30), opciones,
                                  QStringLiteral("Modo"), &v.reloj);
    EXPECT_EQ(menu->marcada(), std::optional<int>(1));
    auto* sinActual = new MenuOpciones(&v.ventana, std::nullopt, QRectF(300, 100, 120, 30), opciones,
                                       QStringLiteral("Modo"), &v.reloj);
    EXPECT_FALSE(sinActual->marcada());
    menu->cerrar(std::nullopt);
    sinActual->cerrar(std::nullopt);
}

TEST(Menu, UnToqueEnUnaFilaDaSuValorYFueraNada)
{
    Ventana v;
    const QList<OpcionMenu> opciones{{0, QStringLiteral("Paro")}, {2, QStringLiteral("Auto")}};
    std::vector<std::optional<double>> respuestas;
    for (bool enFila : {true, false}) {
        auto* menu = new MenuOpciones(&v.ventana, 0.0, QRectF(300, 100, 120, 30), opciones,
                                      QStringLiteral("Modo"), &v.reloj);
        QObject::connect(menu, &MenuOpciones::cerrado,
                         [&](std::optional<double> r) { respuestas.push_back(r); });
        v.reloj.avanzar(300ms);
        const QPoint punto = enFila ? menu->rectFila(1).center().toPoint() : QPoint(20, 580);
        QTest::mouseClick(menu, Qt::LeftButton, {}, punto);
    }
    ASSERT_EQ(respuestas.size(), 2u);
    EXPECT_EQ(respuestas[0], std::optional<double>(2));
    EXPECT_EQ(respuestas[1], std::nullopt);
}

} // namespace
