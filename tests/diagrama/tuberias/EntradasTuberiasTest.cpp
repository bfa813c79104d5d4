// Entradas de leyenda de las tuberías de una pantalla: una por color de fluido y una por escala, con
// sus nombres por omisión, y los extremos de escala con dos decimales como mucho.

#include "ApoyoTuberias.h"

#include "Diagrama/Tuberias/EntradasTuberias.h"

#include <gtest/gtest.h>

namespace {

// Tubería de (0, y) a (100, y) con estos campos de más.
std::string tubo(const std::string& id, int y, const std::string& extra)
{
    // The extra text is glued right after the closing bracket of the points, so a fragment has to
    // bring its own leading comma.
    return R"({"id":")" + id +
           R"(","tipo":"tuberia","marco":{"x":0,"y":0,"ancho":10,"alto":10},"puntos":[[0,)" +
           std::to_string(y) + "],[100," + std::to_string(y) + "]]" + extra + "}";
}

// Colours travel in the JSON as unsigned decimal ARGB: this one is 0xFF4FA9DE and the next
// 0xFFE53935.
const std::string azul = R"(,"colorFluido":4283410910)";
const std::string rojo = R"(,"colorFluido":4293212469)";

std::string escala(const std::string& nombre, double minimo, double maximo, const std::string& colores)
{
    // Source and scale are written together, as a tube coloured by a reading. The name is inserted
    // without escaping, so it must not contain quotes, and the colours arrive as the inside of a
    // list, already separated by commas.
    return R"(,"fuenteColor":{"controlUuid":"eq","parametroId":1,"nombre":")" + nombre +
           R"("},"escalaColor":{"minimo":)" + std::to_string(minimo) + R"(,"maximo":)" +
           std::to_string(maximo) + R"(,"colores":[)" + colores + "]}";
}

QStringList textos(const QList<EntradaLeyenda>& entradas)
{
    QStringList r;
    for (const EntradaLeyenda& e : entradas)
        r.append(e.texto());
    return r;
}

// Entries follow the order of the tubes, and the first tube of a colour represents those that
// repeat it.
TEST(EntradasTuberias, UnaPorColorDeFluidoConNombresNumeradosPorLoAnterior)
{
    const auto sinEscala = entradasDeTuberias(
        ApoyoTuberias::pantalla(tubo("a", 10, azul) + "," + tubo("b", 20, azul) + "," + tubo("c", 30, rojo)));
    ASSERT_EQ(sinEscala.size(), 2);
    // The number counts entries and not tubes: c is the third tube but gives "Tubería 2", because
    // b was absorbed by the entry of a.
    EXPECT_EQ(textos(sinEscala), (QStringList{QStringLiteral("Tubería 1"), QStringLiteral("Tubería 2")}));
    EXPECT_EQ(sinEscala[0].tipo(), TipoMuestra::linea);
    EXPECT_EQ(sinEscala[0].tuberia(), QStringLiteral("a"));
    EXPECT_EQ(sinEscala[0].color(), 4283410910u);
    EXPECT_EQ(sinEscala[1].tuberia(), QStringLiteral("c"));
    // This pair is not derived from the fluid colour of the entry, whose value is 0xFF4FA9DE.
    EXPECT_EQ(sinEscala[0].colores(), (QList<QRgb>{0xFF2B7FD8, 0xFFE53935}));
    EXPECT_FALSE(sinEscala[0].discontinua());
    // Con una de escala delante, los números cuentan también esa entrada.
    const auto conEscala = entradasDeTuberias(
        ApoyoTuberias::pantalla(tubo("s", 5, escala("", 0, 60, "4278190335,4294901760")) + "," +
                                tubo("a", 10, azul) + "," + tubo("b", 20, azul) + "," + tubo("c", 30, rojo)));
    EXPECT_EQ(textos(conEscala), (QStringList{QStringLiteral("Temperatura"), QStringLiteral("Tubería 2"),
                                              QStringLiteral("Tubería 3")}));
}

TEST(EntradasTuberias, NombreDeCapaORotuloTalCualYLasFlechasNoCuentan)
{
    // The arrow has a fluid colour of its own and still gives no entry. For a, the layer name wins
    // over the label; b has only a label, which loses its outer spaces but keeps {t} unreplaced.
    const auto e = entradasDeTuberias(
        ApoyoTuberias::pantalla(tubo("f", 5, R"(,"estilo":"flecha","colorFluido":4278255360)") + "," +
                                tubo("a", 10, azul + R"(,"nombreCapa":"Impulsión","etiqueta":"T {t}")") +
                                "," + tubo("b", 20, rojo + R"(,"etiqueta":"  T {t}  ")")));
    EXPECT_EQ(textos(e), (QStringList{QStringLiteral("Impulsión"), QStringLiteral("T {t}")}));
    EXPECT_TRUE(entradasDeTuberias(ApoyoTuberias::pantalla(tubo("f", 5, R"(,"estilo":"flecha")"))).isEmpty());
    EXPECT_TRUE(entradasDeTuberias(ApoyoTuberias::pantalla("")).isEmpty());
}

TEST(EntradasTuberias, UnaPorEscalaDeLosMismosColoresConLosExtremosDeLaPrimera)
{
    // Tubes are grouped by the exact list of colours and not by name or limits. So b joins a, and
    // its 10 to 90 neither widens nor replaces 0 to 60, while the third colour of c opens a second
    // entry.
    const auto e = entradasDeTuberias(
        ApoyoTuberias::pantalla(tubo("a", 10, escala("Retorno", 0, 60, "4278190335,4294901760")) + "," +
                                tubo("b", 20, escala("Otra", 10, 90, "4278190335,4294901760")) + "," +
                                tubo("c", 30, escala("", 33.333, 7.0, "4278190335,4294967040,4294901760"))));
    ASSERT_EQ(e.size(), 2);
    EXPECT_EQ(e[0].tipo(), TipoMuestra::escala);
    EXPECT_EQ(e[0].texto(), QStringLiteral("Retorno"));
    // Without a fluid colour in the JSON, the entry reports this default one.
    EXPECT_EQ(e[0].color(), 0xFF4FA9DEu);
    EXPECT_EQ(e[0].desde(), QStringLiteral("0"));
    EXPECT_EQ(e[0].hasta(), QStringLiteral("60"));
    EXPECT_EQ(e[0].colores(), (QList<QRgb>{4278190335u, 4294901760u}));
    // The limits of c come in descending order, 33.333 and 7, and are shown that way, without
    // swapping.
    EXPECT_EQ(e[1].desde(), QStringLiteral("33.33"));
    EXPECT_EQ(e[1].hasta(), QStringLiteral("7"));
    EXPECT_EQ(e[1].texto(), QStringLiteral("Temperatura"));
}

TEST(EntradasTuberias, ExtremosConDosDecimalesComoMucho)
{
    // The value is rounded to two decimals and then loses its trailing zeros: -3.999 gives -4.00
    // and ends as "-4". 0.125 is exact in binary, so it shows that halves round away from zero, to
    // 0.13 and not 0.12. A million must not switch to exponent notation.
    const std::vector<std::pair<double, const char*>> casos = {
        {20, "20"},      {20.0, "20"},   {12.5, "12.5"},   {33.333, "33.33"}, {7.0, "7"},
        {0.125, "0.13"}, {-3.999, "-4"}, {1e6, "1000000"}, {0.1, "0.1"}};
    // The value is added to the message because the loop runs many cases from one line.
    for (const auto& [valor, texto] : casos)
        EXPECT_EQ(textoExtremoEscala(valor), QString::fromUtf8(texto)) << valor;
}

} // namespace
