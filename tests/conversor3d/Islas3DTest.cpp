#include "IslasReferencia.h"

#include "Plataforma/Conversor3D/Islas3D.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>
#include <random>
#include <set>

using namespace Qt::StringLiterals;
using namespace Conversor3D;

namespace {

using Cajas = QList<std::optional<Caja3>>;
using Islas = QList<QList<int>>;

Caja3 cubo(double x, double y, double z, double lado = 1)
{
    return {x, y, z, x + lado, y + lado, z + lado};
}

std::optional<Caja3> deTexto(const char* json)
{
    // Dentro de un objeto: QJsonDocument no lee un valor suelto.
    const QJsonDocument d = QJsonDocument::fromJson(QByteArray(R"({"v":)") + json + "}");
    return Caja3::deLista(d.object().value(u"v"_s));
}

} // namespace

TEST(Caja3, DeListaSoloSeisNumerosFinitosYOrdenados)
{
    EXPECT_EQ(deTexto("[0, 1, 2, 3, 4, 5]"), (Caja3{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(deTexto("[0.5, -1, 2, 0.5, 4, 2]"), (Caja3{0.5, -1, 2, 0.5, 4, 2}));
    for (const char* malo : {"null", "[]", "[0, 1, 2, 3, 4]", "[0, 1, 2, 3, 4, 5, 6]", "\"0,1,2,3,4,5\"",
                             "[0, 1, 2, 3, 4, \"5\"]", "[0, 1, 2, 3, 4, true]", "[0, 1, 2, 3, 4, null]",
                             "[0, 1, 2, 3, 4, 1e999]", "[1, 0, 0, 0, 1, 1]", "[0, 2, 0, 1, 1, 1]",
                             "[0, 0, 2, 1, 1, 1]", "{\"minX\": 0}"})
        EXPECT_FALSE(deTexto(malo)) << malo;
    EXPECT_FALSE(Caja3::deLista(QJsonArray{0, 0, 0, 1, 1, qQNaN()}));
    EXPECT_FALSE(Caja3::deLista(QJsonArray{0, 0, 0, 1, 1, qInf()}));
}

TEST(Caja3, UnionDiagonalYDistancia)
{
    const Caja3 a{0, 0, 0, 1, 1, 1};
    const Caja3 b{4, 5, -1, 5, 6, 0.5};
    EXPECT_EQ(a.unionCon(b), (Caja3{0, 0, -1, 5, 6, 1}));
    EXPECT_DOUBLE_EQ((Caja3{0, 0, 0, 3, 4, 12}).diagonal(), 13);
    // Huecos de 3 en X, 4 en Y y ninguno en Z (se solapan).
    EXPECT_DOUBLE_EQ(a.distancia(b), 5);
    EXPECT_DOUBLE_EQ(b.distancia(a), 5);
    EXPECT_DOUBLE_EQ(a.distancia(Caja3{0.5, 0.5, 0.5, 2, 2, 2}), 0);
    EXPECT_DOUBLE_EQ(a.distancia(Caja3{1, 0, 0, 2, 1, 1}), 0);
}

struct CasoIslas
{
    const char* nombre;
    Cajas cajas;
    Islas islas;
};

class AgruparEnIslas : public testing::TestWithParam<CasoIslas>
{
};

TEST_P(AgruparEnIslas, DaLasIslasEsperadas)
{
    EXPECT_EQ(agruparEnIslas(GetParam().cajas), GetParam().islas);
}

// Dos cubos de lado 1 separados en X por `hueco`; la escena mide (2 + hueco) × 1 × 1, así que la tolerancia
// es 0,005 por su diagonal.
Cajas dosConHueco(double hueco)
{
    return {cubo(0, 0, 0), cubo(1 + hueco, 0, 0)};
}

double toleranciaDeHueco(double hueco)
{
    const double dx = 2 + hueco;
    return 0.005 * std::sqrt(dx * dx + 2);
}

// El hueco que es exactamente la tolerancia: h = 0,005 · √((2 + h)² + 2), resuelto por punto fijo.
double huecoTolerancia()
{
    double h = 0;
    for (int i = 0; i < 60; ++i)
        h = toleranciaDeHueco(h);
    return h;
}

// Un hueco que al comprobarlo en coma flotante cae justo en la tolerancia (B.minX == A.maxX + t).
Cajas huecoExacto()
{
    // Con la caja A en [-1, 0] y B empezando en t, el sumando A.maxX + t es t sin redondeo.
    double t = huecoTolerancia();
    for (int i = 0; i < 4; ++i) {
        const Caja3 escena{-1, 0, 0, t + 1, 1, 1};
        t = 0.005 * escena.diagonal();
    }
    return {Caja3{-1, 0, 0, 0, 1, 1}, Caja3{t, 0, 0, t + 1, 1, 1}};
}

INSTANTIATE_TEST_SUITE_P(
    Casos, AgruparEnIslas,
    testing::Values(
        CasoIslas{"Vacia", {}, {}}, CasoIslas{"SinNingunaCaja", {std::nullopt, std::nullopt}, {}},
        CasoIslas{"UnaCaja", {std::nullopt, cubo(3, 3, 3)}, {{1}}},
        CasoIslas{"HuecoJustoEnLaTolerancia", huecoExacto(), {{0, 1}}},
        CasoIslas{"HuecoAlgoMayor", dosConHueco(huecoTolerancia() * 1.01), {{0}, {1}}},
        CasoIslas{"SolapanEnXyZPeroNoEnY",
                  {Caja3{0, 0, 0, 1, 1, 1}, Caja3{0.2, 1.5, 0.2, 0.8, 2.5, 0.8}},
                  {{0}, {1}}},
        // A y C lejos, los dos tocan a B.
        CasoIslas{"Cadena", {cubo(0, 0, 0), cubo(4, 0, 0), cubo(0.9, 0.5, 0, 3.2)}, {{0, 1, 2}}},
        // Una isla diminuta lejísimos se suma a la única grande.
        CasoIslas{"AbsorbeLaPequenaPorLejosQueEste", {cubo(0, 0, 0, 10), cubo(500, 0, 0, 0.5)}, {{0, 1}}},
        // Todas grandes (al menos el 6 % de la mayor): ninguna se absorbe.
        CasoIslas{"TodasGrandesNingunaAbsorbida", {cubo(0, 0, 0, 10), cubo(50, 0, 0, 0.61)}, {{0}, {1}}},
        CasoIslas{"TodoPuntos",
                  {Caja3{0, 0, 0, 0, 0, 0}, Caja3{5, 0, 0, 5, 0, 0}, Caja3{10, 0, 0, 10, 0, 0}},
                  {{0}, {1}, {2}}},
        // La pequeña está a la misma distancia de las dos grandes: va a la primera en su orden.
        CasoIslas{"EmpateVaALaPrimera",
                  {cubo(20, 0, 0, 4), cubo(0, 0, 0, 4), cubo(11.9, 1.9, 1.9, 0.2)},
                  {{1}, {0, 2}}},
        // Piezas ascendentes tras absorber, y las posiciones sin caja fuera.
        CasoIslas{"PiezasAscendentesTrasAbsorber",
                  {cubo(0, 0, 0, 0.1), std::nullopt, cubo(3, 0, 0, 10), std::nullopt},
                  {{0, 2}}},
        CasoIslas{"OrdenadasPorX",
                  {cubo(30, 0, 0), cubo(10, 0, 0), cubo(20, 0, 0), cubo(0, 0, 0)},
                  {{3}, {1}, {2}, {0}}},
        // Mismo centro X: por el Z.
        CasoIslas{"MismoXPorZ", {cubo(0, 0, 10), cubo(0, 0, 0)}, {{1}, {0}}},
        // Mismo centro X y Z (una encima de otra en Y): por su pieza más baja, llegue como llegue.
        CasoIslas{
            "MismoCentroPorPiezaMasBaja", {cubo(0, 10, 0), cubo(0, 0, 0), cubo(0, 20, 0)}, {{0}, {1}, {2}}}),
    [](const testing::TestParamInfo<CasoIslas>& i) { return std::string(i.param.nombre); });

TEST(AgruparEnIslasAlAzar, CincuentaMilCajasComoTodosLosPares)
{
    // Un cubo de 200 de lado con piezas de tamaños muy distintos: unas se tocan y forman cadenas, otras
    // quedan sueltas y muchas son tan pequeñas que se absorben. Alguna posición va sin caja.
    std::mt19937 azar(20261220);
    std::uniform_real_distribution<double> x(0, 200), lado(0.02, 1.6);
    std::bernoulli_distribution sinCaja(0.01);
    Cajas cajas;
    for (int i = 0; i < 50000; ++i) {
        if (sinCaja(azar)) {
            cajas.append(std::nullopt);
            continue;
        }
        const double a = x(azar), b = x(azar), c = x(azar);
        cajas.append(Caja3{a, b, c, a + lado(azar), b + lado(azar), c + lado(azar)});
    }
    const Islas islas = agruparEnIslas(cajas);
    ASSERT_GT(islas.size(), 100);
    qsizetype variasPiezas = 0;
    for (const QList<int>& i : islas)
        variasPiezas += i.size() > 1;
    EXPECT_GT(variasPiezas, 100);
    EXPECT_EQ(islas, IslasReferencia::referenciaTodosLosPares(cajas));
}

// Escenas que no se parecen a un reparto uniforme: un montón de piezas diminutas en una esquina de una
// escena enorme, losas que cruzan toda la escena (más celdas de las que caben en la rejilla), una escena
// plana (todo a la misma altura) y piezas que son puntos. Mismas islas que comparando todos los pares.
TEST(AgruparEnIslasAlAzar, EscenasRarasComoTodosLosPares)
{
    struct Escena
    {
        const char* nombre;
        Cajas cajas;
    };
    std::mt19937 azar(20261230);
    std::uniform_real_distribution<double> u(0, 1);
    std::vector<Escena> escenas;
    {
        // Diminutas apiñadas y unas pocas lejísimos: la tolerancia es grande frente a las diminutas.
        Cajas c;
        for (int i = 0; i < 2500; ++i) {
            const double a = u(azar) * 2, b = u(azar) * 2, z = u(azar) * 2, l = 0.001 + u(azar) * 0.01;
            c.append(Caja3{a, b, z, a + l, b + l, z + l});
        }
        for (int i = 0; i < 6; ++i)
            c.append(cubo(1000 + 300 * i, u(azar) * 1000, u(azar) * 1000, 0.5));
        escenas.push_back({"ApinadasYLejanas", c});
    }
    {
        // Losas que atraviesan la escena entera por X o por Z entre piezas pequeñas.
        Cajas c;
        for (int i = 0; i < 2000; ++i) {
            const double a = u(azar) * 100, b = u(azar) * 100, z = u(azar) * 100, l = 0.05 + u(azar) * 0.5;
            c.append(Caja3{a, b, z, a + l, b + l, z + l});
        }
        for (int i = 0; i < 8; ++i) {
            const double y = u(azar) * 100;
            c.insert(qsizetype(u(azar) * double(c.size())),
                     i % 2 ? Caja3{0, y, 20.0 * i, 100, y + 0.2, 20.0 * i + 5}
                           : Caja3{30.0 * i, y, 0, 30.0 * i + 3, y + 0.2, 100});
        }
        escenas.push_back({"LosasQueCruzan", c});
    }
    {
        // Plana: todas en Y = 0 con alto 0, y algún punto suelto.
        Cajas c;
        for (int i = 0; i < 2500; ++i) {
            const double a = u(azar) * 60, z = u(azar) * 60;
            const double l = i % 7 == 0 ? 0 : 0.05 + u(azar) * 0.6;
            c.append(i % 50 == 0 ? std::optional<Caja3>() : Caja3{a, 0, z, a + l, 0, z + l});
        }
        escenas.push_back({"Plana", c});
    }
    for (const Escena& e : escenas)
        EXPECT_EQ(agruparEnIslas(e.cajas), IslasReferencia::referenciaTodosLosPares(e.cajas)) << e.nombre;
}
