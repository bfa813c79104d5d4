// Las transiciones de los paneles de alarmas y ajustes: cada propiedad va de lo que se veía a su destino
// nuevo en su tiempo, también cuando cambia de destino a medio camino; la primera vez, sin animar, y sin
// animar del todo en un lienzo quieto.

#include "Vivo/Elementos/TransicionesPanel.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace AnimacionesPanelesTestInterno {

struct Paso
{
    qint64 ms;
    double destino;
    double esperado;
};

struct CasoTransicion
{
    const char* nombre;
    qint64 duracionMs;
    std::vector<Paso> pasos;
};

class TransicionNumero : public ::testing::TestWithParam<CasoTransicion>
{
};

TEST_P(TransicionNumero, VaDeLoQueSeVeiaAlDestinoEnSuTiempo)
{
    const CasoTransicion& c = GetParam();
    TransicionesPanel t;
    for (const Paso& p : c.pasos)
        EXPECT_NEAR(t.numero(u"x"_s, p.destino, c.duracionMs, p.ms), p.esperado, 1e-9)
            << c.nombre << " a los " << p.ms << " ms";
}

INSTANTIATE_TEST_SUITE_P(
    Casos, TransicionNumero,
    ::testing::Values(
        // La primera vez ya está en su destino.
        CasoTransicion{"primera", 160, {{0, 0.35, 0.35}, {50, 0.35, 0.35}}},
        // Lineal: principio, mitad y final de los 160 ms de una ficha.
        CasoTransicion{"lineal", 160, {{0, 0, 0}, {1000, 1, 0}, {1080, 1, 0.5}, {1160, 1, 1}, {1500, 1, 1}}},
        // A medio camino vuelve atrás desde donde estaba (0,5), con el tiempo entero.
        CasoTransicion{
            "vuelta", 200, {{0, 0, 0}, {0, 1, 0}, {100, 1, 0.5}, {100, 0, 0.5}, {200, 0, 0.25}, {300, 0, 0}}},
        // Pedir el mismo destino no reinicia nada.
        CasoTransicion{"mismo", 100, {{0, 0, 0}, {10, 1, 0}, {60, 1, 0.5}, {60, 1, 0.5}, {110, 1, 1}}}),
    [](const auto& info) { return std::string(info.param.nombre); });

TEST(TransicionesPanel, ColorCurvaCambioYLienzoQuieto)
{
    TransicionesPanel t;
    const QColor blanco = QColor::fromRgb(255, 255, 255);
    const QColor rojo = QColor::fromRgba(0xFFBE2918);
    EXPECT_EQ(t.color(u"c"_s, blanco, 140, 0).rgba(), blanco.rgba());
    const QColor medio = t.color(u"c"_s, rojo, 140, 0);
    EXPECT_EQ(medio.rgba(), blanco.rgba());
    const QColor mitad = t.color(u"c"_s, rojo, 140, 70);
    EXPECT_NEAR(mitad.redF(), (1.0 + rojo.redF()) / 2, 0.01);
    EXPECT_NEAR(mitad.greenF(), (1.0 + rojo.greenF()) / 2, 0.01);
    EXPECT_EQ(t.color(u"c"_s, rojo, 140, 140).rgba(), rojo.rgba());

    // Con curva: la salida cúbica ya ha hecho más de la mitad a mitad de tiempo.
    t.numero(u"giro"_s, 0, 260, 0, Curva::salidaCubica());
    t.numero(u"giro"_s, 180, 260, 0, Curva::salidaCubica());
    const double mitadGiro = t.numero(u"giro"_s, 180, 260, 130, Curva::salidaCubica());
    EXPECT_GT(mitadGiro, 90);
    EXPECT_LT(mitadGiro, 180);
    EXPECT_TRUE(t.enCurso(130));
    EXPECT_FALSE(t.enCurso(260));

    // Un valor nuevo entra de 0 a 1 en 180 ms; el primero no entra.
    EXPECT_EQ(t.trasCambio(u"v"_s, u"21 °C"_s, 180, 0), 1);
    EXPECT_EQ(t.trasCambio(u"v"_s, u"21.1 °C"_s, 180, 500), 0);
    EXPECT_NEAR(t.trasCambio(u"v"_s, u"21.1 °C"_s, 180, 590), 0.5, 1e-9);
    EXPECT_EQ(t.trasCambio(u"v"_s, u"21.1 °C"_s, 180, 680), 1);

    // Lo que una pintura no pidió y ya acabó se olvida: la vuelta a pedirlo no anima.
    t.podar(1000);
    t.podar(1000);
    EXPECT_EQ(t.numero(u"giro"_s, 0, 260, 1000), 0);

    // En un lienzo quieto, el destino en seguida.
    TransicionesPanel quieto;
    quieto.fijarAnimado(false);
    quieto.numero(u"x"_s, 0, 200, 0);
    EXPECT_EQ(quieto.numero(u"x"_s, 1, 200, 0), 1);
    EXPECT_FALSE(quieto.enCurso(0));
    EXPECT_EQ(quieto.trasCambio(u"v"_s, u"a"_s, 180, 0), 1);
    EXPECT_EQ(quieto.trasCambio(u"v"_s, u"b"_s, 180, 0), 1);
}

} // namespace AnimacionesPanelesTestInterno
