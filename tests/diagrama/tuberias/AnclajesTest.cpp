// Anclajes de tubería: su JSON, lados y salida, enganche a puertos y bordes, bocas de formas e
// iconos (del registro actual) y el anclaje en un marco girado.

#include "ApoyoTuberias.h"

#include "Diagrama/Documento/AnclajeTuberia.h"
#include "Diagrama/Iconos/RegistroIconos.h"
#include "Diagrama/Tuberias/BocasElemento.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <cmath>

using namespace Qt::StringLiterals;
using ApoyoTuberias::json;

namespace {

// Reading accepts an incomplete or out-of-range anchor but rejects one that names no element. The
// result is an optional, so rejection shows up as an empty value and not as an exception.
TEST(AnclajeJson, LecturaTolerante)
{
    // With fx and fy absent the anchor falls at the centre of the element, 0.5 and 0.5.
    const auto solo = AnclajeTuberia::desdeJson(json(R"({"elemento":"a"})"));
    ASSERT_TRUE(solo);
    EXPECT_EQ(*solo, AnclajeTuberia(u"a"_s, 0.5, 0.5));
    // Fractions are clamped to 0..1 and the port index loses its decimals: fx 1.7 becomes 1, fy -3
    // becomes 0, aLo 1.4 becomes 1.0 and puerto 2.9 becomes 2, not 3.
    const auto fuera =
        AnclajeTuberia::desdeJson(json(R"({"elemento":"a","fx":1.7,"fy":-3,"puerto":2.9,"aLo":1.4})"));
    ASSERT_TRUE(fuera);
    EXPECT_EQ(*fuera, AnclajeTuberia(u"a"_s, 1, 0, 1.0, 2));
    // Four ways of naming no element: empty text, a missing key, JSON that is not an object, and a
    // number where text is expected.
    EXPECT_FALSE(AnclajeTuberia::desdeJson(json(R"({"elemento":""})")));
    EXPECT_FALSE(AnclajeTuberia::desdeJson(json(R"({"fx":0})")));
    EXPECT_FALSE(AnclajeTuberia::desdeJson(json(R"("a")")));
    EXPECT_FALSE(AnclajeTuberia::desdeJson(json(R"({"elemento":7})")));
}

TEST(AnclajeJson, SalidaYBridaNoSeEscriben)
{
    // The last two arguments, the exit direction and the flag, are set here and must be absent
    // from the text below. The comparison is on the dumped string, so key order and the 1.0 format
    // count too, and an empty aLo or puerto leaves no key behind.
    const AnclajeTuberia a(u"e"_s, 1, 0.25, std::nullopt, 3, QPointF(1, 0), true);
    EXPECT_EQ(a.aJson().dump(), R"({"elemento":"e","fx":1.0,"fy":0.25,"puerto":3})");
    const AnclajeTuberia t(u"t"_s, 0.5, 1, 0.3);
    EXPECT_EQ(t.aJson().dump(), R"({"elemento":"t","fx":0.5,"fy":1.0,"aLo":0.3})");
}

TEST(AnclajeTuberia, IgualdadYHashDeLosSieteCampos)
{
    const AnclajeTuberia a(u"e"_s, 0.5, 1);
    // Each comparison changes a single field against a, so an equality that forgot the exit or the
    // flag would fail here.
    EXPECT_NE(a, AnclajeTuberia(u"e"_s, 0.5, 1, std::nullopt, std::nullopt, QPointF(0, 1)));
    EXPECT_NE(a, AnclajeTuberia(u"e"_s, 0.5, 1, std::nullopt, std::nullopt, std::nullopt, true));
    // Exacta: QPointF compararía con tolerancia.
    EXPECT_NE(AnclajeTuberia(u"e"_s, 0.5, 1, std::nullopt, std::nullopt, QPointF(0, 1)),
              AnclajeTuberia(u"e"_s, 0.5, 1, std::nullopt, std::nullopt, QPointF(1e-13, 1)));
    // Negative and positive zero compare equal as doubles but have different bits. A hash taken
    // from the raw bits would separate b from c and break lookups in hashed containers, so
    // equality and hash are checked as a pair.
    const AnclajeTuberia b(u"e"_s, 0.5, 1, std::nullopt, 2, QPointF(-0.0, 1), true);
    const AnclajeTuberia c(u"e"_s, 0.5, 1, std::nullopt, 2, QPointF(0.0, 1), true);
    EXPECT_EQ(b, c);
    EXPECT_EQ(qHash(b), qHash(c));
}

TEST(AnclajeTuberia, LadoYVertical)
{
    // A corner touches two sides at once; the horizontal one wins, so (0, 0) leaves to the left
    // and not upwards.
    const AnclajeTuberia esquina(u"e"_s, 0, 0);
    EXPECT_EQ(esquina.direccionLado(), QPointF(-1, 0));
    EXPECT_FALSE(esquina.vertical());
    const AnclajeTuberia abajo(u"e"_s, 0.5, 1);
    EXPECT_EQ(abajo.direccionLado(), QPointF(0, 1));
    EXPECT_TRUE(abajo.vertical());
    // The centre is equally far from the four sides and belongs to none of them, so the direction
    // is empty.
    EXPECT_FALSE(AnclajeTuberia(u"e"_s, 0.5, 0.5).direccionLado());
    // Con salida manda ella.
    EXPECT_TRUE(AnclajeTuberia(u"e"_s, 0, 0.5, std::nullopt, std::nullopt, QPointF(0.2, -0.9)).vertical());
}

struct CasoEnganche
{
    const char* nombre;
    QRectF caja;
    QPointF puntero;
    // Expected fractions of the box, from 0 to 1, not coordinates.
    double fx, fy;
};

class EngancheCaja : public ::testing::TestWithParam<CasoEnganche>
{
};

TEST_P(EngancheCaja, PuertoOBorde)
{
    const auto& c = GetParam();
    // The pointer is in the same coordinates as the box, and the anchor comes back as fractions of
    // it.
    const AnclajeTuberia a = AnclajeTuberia::alPuerto(u"e"_s, c.caja, c.puntero);
    EXPECT_DOUBLE_EQ(a.fx(), c.fx);
    EXPECT_DOUBLE_EQ(a.fy(), c.fy);
    // Snapping to a quarter or to the centre of a side gives a position only; the index stays
    // empty because it is kept for mouths.
    EXPECT_FALSE(a.puerto());
}

// On the 400-wide box the quarter is at x = 100: a pointer 25.9 away takes it, while at 26 it
// stays on the edge, 126 / 400 = 0.315. The centre of a side pulls from farther: y = 160 is 0.1 of
// the side away and snaps to 0.5, but y = 128 is 0.18 away and stays at 0.32. A pointer outside is
// clamped to the box. At (30, 30) left and top tie and left wins, with 30 / 400 = 0.075 along it.
INSTANTIATE_TEST_SUITE_P(
    Casos, EngancheCaja,
    ::testing::Values(CasoEnganche{"PuertoA259", QRectF(0, 0, 400, 100), QPointF(125.9, 0), 0.25, 0},
                      CasoEnganche{"BordeA26", QRectF(0, 0, 400, 100), QPointF(126, 0), 0.315, 0},
                      CasoEnganche{"CentroDelLadoAtrae", QRectF(0, 0, 400, 400), QPointF(1, 160), 0, 0.5},
                      CasoEnganche{"FueraDelQuinceNoAtrae", QRectF(0, 0, 400, 400), QPointF(1, 128), 0, 0.32},
                      CasoEnganche{"FueraDeLaCaja", QRectF(0, 0, 400, 400), QPointF(-10, -10), 0, 0},
                      CasoEnganche{"EmpateIzquierdaArriba", QRectF(0, 0, 400, 400), QPointF(30, 30), 0,
                                   0.075}),
    [](const auto& info) { return std::string(info.param.nombre); });

TEST(Bocas, LineaTieneTresYSeEncogeMedioPunto)
{
    // The odd sizes make the half-point inset visible: a width of 101 runs from 0.5 to 100.5, and
    // a height of 21 has its middle at 10.5.
    const auto p = ApoyoTuberias::pantalla(
        R"({"id":"l","tipo":"forma","figura":"linea","marco":{"x":0,"y":0,"ancho":101,"alto":21}})");
    const QList<Boca> bocas = bocasDe(*p.elementos().first());
    ASSERT_EQ(bocas.size(), 3);
    EXPECT_EQ(bocas[0].punto, QPointF(0.5, 10.5));
    EXPECT_EQ(bocas[1].punto, QPointF(100.5, 10.5));
    EXPECT_EQ(bocas[2].punto, QPointF(50.5, 10.5));
    // The mouth in the middle of the line exits downwards, across the line and not along it.
    EXPECT_EQ(bocas[2].salida, QPointF(0, 1));
    EXPECT_EQ(bocas[0].diametro, 0);
}

TEST(Bocas, FigurasConocidas)
{
    // Points are fractions of the box, and the pentagon is stretched to fill it: point 1 touches
    // the right side at x = 1. The order matters because an anchor refers to a mouth by its index.
    const auto pentagono = puntosDeFigura(FiguraForma::pentagono);
    ASSERT_EQ(pentagono.size(), 5);
    EXPECT_NEAR(pentagono[1].punto.x(), 1, 1e-9);
    EXPECT_NEAR(pentagono[1].punto.y(), 0.382, 1e-3);
    EXPECT_NEAR(pentagono[3].punto.x(), 0.191, 1e-3);
    const auto estrella = puntosDeFigura(FiguraForma::estrella);
    // The first five points of the star are its tips, on the same vertices as the pentagon.
    for (qsizetype i = 0; i < 5; ++i) {
        EXPECT_NEAR(estrella[i].punto.x(), pentagono[i].punto.x(), 1e-9);
        EXPECT_NEAR(estrella[i].punto.y(), pentagono[i].punto.y(), 1e-9);
    }
    // The hexagon is not stretched to the full height: its flat sides lie at (1 - 0.866) / 2 =
    // 0.067 and at 0.933.
    const auto hexagono = puntosDeFigura(FiguraForma::hexagono);
    ASSERT_EQ(hexagono.size(), 8);
    EXPECT_NEAR(hexagono[6].punto.y(), 0.067, 1e-3);
    EXPECT_NEAR(hexagono[7].punto.y(), 0.933, 1e-3);
    EXPECT_EQ(puntosDeFigura(FiguraForma::rectangulo)[4].direccion, QPointF(1, 0));
    EXPECT_EQ(puntosDeFigura(FiguraForma::elipse).size(), 12);
}

// Un icono del registro con un puerto en (100, 50) de 20 de ancho; se quita al acabar.
class BocasIcono : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The registry is a single shared instance, and applying a list replaces its previous
        // content. Tests that need this icon must therefore go through the fixture.
        RegistroIconos::instancia().aplicar({QString::fromUtf8(
            R"({"id":"prueba_puertos","nombre":"P","puertos":[[100,50,1,0,20]],"variantes":[{"id":"off","valor":0,"capas":[{"t":"forma","d":"M0 0L10 10"}]}]})")});
    }
    // Applying an empty list clears the registry, so the test icon does not leak into later tests
    // of the same process.
    void TearDown() override { RegistroIconos::instancia().aplicar({}); }
};

TEST_F(BocasIcono, CuadradoDeDibujoYBocaDelRegistro)
{
    const auto p = ApoyoTuberias::pantalla(
        R"({"id":"i","tipo":"icono","icono":{"icono":"prueba_puertos"},"caja":{"padding":10},"marco":{"x":0,"y":0,"ancho":200,"alto":100}})");
    const auto& icono = *p.elementos().first();
    // Padding 10 leaves 180 x 80 of the 200 x 100 frame. The drawing takes the largest centred
    // square, 80 on a side, starting at x = 10 + (180 - 80) / 2 = 60.
    EXPECT_EQ(dibujoDeIcono(icono), QRectF(60, 10, 80, 80));
    const QList<Boca> bocas = bocasDe(icono);
    ASSERT_EQ(bocas.size(), 1);
    // The 100-unit drawing is scaled by 0.8: the port at (100, 50) lands on 60 + 80 = 140 and 10 +
    // 40 = 50, and its width of 20 becomes 16.
    EXPECT_EQ(bocas[0].punto, QPointF(140, 50));
    EXPECT_EQ(bocas[0].salida, QPointF(1, 0));
    EXPECT_DOUBLE_EQ(bocas[0].diametro, 16);
    // Siempre a la boca, sin distancia límite.
    const auto [anclaje, punto] = engancheEn(icono, QPointF(0, 0));
    EXPECT_EQ(punto, QPointF(140, 50));
    // The fractions refer to the whole frame and not to the drawing square: 140 / 200 = 0.7 and 50
    // / 100 = 0.5. The index, exit and flag come from the mouth.
    EXPECT_EQ(anclaje, AnclajeTuberia(u"i"_s, 0.7, 0.5, std::nullopt, 0, QPointF(1, 0), true));
    EXPECT_EQ(puntosDeEnganche(icono), QList<QPointF>({{140, 50}}));

    // La definición se busca en cada llamada: sin el icono en el registro, sin bocas.
    RegistroIconos::instancia().aplicar({});
    EXPECT_TRUE(bocasDe(icono).isEmpty());
    // Without mouths the icon falls back to the twelve points of a plain box.
    EXPECT_EQ(puntosDeEnganche(icono).size(), 12);
}

TEST(Enganche, MarcoGiradoSinBocas)
{
    // Caja de 200 x 100 en (0, 0) girada 90°: su lado derecho queda abajo, en el centro (100, 150).
    const auto p = ApoyoTuberias::pantalla(
        R"({"id":"c","tipo":"texto","marco":{"x":0,"y":0,"ancho":200,"alto":100,"rotacion":90}})");
    const auto& caja = *p.elementos().first();
    // The pointer is first turned back into the unrotated frame, where (101, 148) becomes (198,
    // 49), close to the centre of the right side. The anchor keeps fractions of that frame, while
    // the returned point is already rotated.
    const auto [anclaje, punto] = engancheEn(caja, QPointF(101, 148));
    EXPECT_DOUBLE_EQ(anclaje.fx(), 1);
    EXPECT_DOUBLE_EQ(anclaje.fy(), 0.5);
    EXPECT_NEAR(punto.x(), 100, 1e-9);
    EXPECT_NEAR(punto.y(), 150, 1e-9);
    const QList<QPointF> puntos = puntosDeEnganche(caja);
    ASSERT_EQ(puntos.size(), 12);
    // Index 4 is still the centre of the right side; only its position on screen turns with the
    // frame.
    EXPECT_NEAR(puntos[4].x(), 100, 1e-9);
    EXPECT_NEAR(puntos[4].y(), 150, 1e-9);
}

} // namespace
