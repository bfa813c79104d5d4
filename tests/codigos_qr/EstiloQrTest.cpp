// El estilo de un código QR y su dibujo sin pantalla: el JSON (colores, formas, texto del marco), la matriz
// igual que la del qrencode de línea de órdenes, el tamaño en módulos, el PNG y el texto del SVG (caja de
// vista, números, trazos de un color juntos, el texto del marco).

#include "Main/Navegacion/Pestanas/CodigosQr/EstiloQr.h"

#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using json = nlohmann::ordered_json;

namespace EstiloQrPrueba {

// Textos de versión conocida: 3 bytes caben en la versión 1 a nivel M; 20 bytes, en la 2 a nivel M; 10
// bytes, en la 1 a nivel M pero en la 2 a nivel H.
const QString v1 = u"abc"_s;
const QString v2 = u"abcdefghijklmnopqrst"_s;
const QString diez = u"abcdefghij"_s;

EstiloQr conMarco(QString texto = u"Escanéame"_s)
{
    EstiloQr e;
    e.marco = true;
    e.textoMarco = std::move(texto);
    return e;
}

int cuenta(const QString& texto, const QString& trozo)
{
    return static_cast<int>(texto.count(trozo));
}

struct CasoColor
{
    const char* nombre;
    json valor;
    QRgb esperado;
};

class ColorEstilo : public ::testing::TestWithParam<CasoColor>
{
};

// El color se lee como texto en base 16: ocho cifras con su alfa, seis sin él (alfa 0), "#" delante da negro.
TEST_P(ColorEstilo, SeLeeComoTextoHexadecimal)
{
    json fila = {{"color", GetParam().valor}};
    const auto e = EstiloQr::desdeJson(fila);
    ASSERT_TRUE(e.ok());
    EXPECT_EQ(e->color, GetParam().esperado) << std::hex << e->color;
}

INSTANTIATE_TEST_SUITE_P(Tabla, ColorEstilo,
                         ::testing::Values(CasoColor{"OchoCifras", "ff2e7d32", 0xFF2E7D32},
                                           CasoColor{"Mayusculas", "80BE2918", 0x80BE2918},
                                           CasoColor{"SeisCifrasSinAlfa", "be2918", 0x00BE2918},
                                           CasoColor{"AlmohadillaDaNegro", "#ffbe2918", 0xFF000000},
                                           CasoColor{"AlmohadillaSeisCifras", "#be2918", 0xFF000000},
                                           CasoColor{"VacioDaNegro", "", 0xFF000000},
                                           CasoColor{"NuloDaNegro", nullptr, 0xFF000000},
                                           CasoColor{"NumeroComoTexto", 123, 0x00000123},
                                           CasoColor{"NoHexDaNegro", "verde", 0xFF000000}),
                         [](const auto& info) { return std::string(info.param.nombre); });

TEST(EstiloQrJson, IdaYVueltaYFormaEscrita)
{
    EXPECT_EQ(EstiloQr().aJson().dump(),
              R"({"color":"ff000000","puntos":"cuadrados","esquinas":"cuadradas","logo":false,"marco":false,)"
              R"("texto_marco":"Escanéame"})");
    const EstiloQr base;
    const EstiloQr estilos[] = {
        base,
        base.copyWith({.color = 0x00123456, .puntos = PuntosQr::redondos}),
        base.copyWith({.esquinas = EsquinasQr::redondeadas, .logo = true}),
        base.copyWith(
            {.esquinas = EsquinasQr::circulos, .marco = true, .textoMarco = u"  <Hola & adiós>  "_s}),
    };
    for (const EstiloQr& e : estilos) {
        const auto leido = EstiloQr::desdeJson(e.aJson());
        ASSERT_TRUE(leido.ok());
        EXPECT_EQ(*leido, e) << e.aJson().dump();
    }
    // copyWith solo cambia lo que se da.
    const EstiloQr c = estilos[3].copyWith({.logo = true});
    EXPECT_TRUE(c.logo && c.marco);
    EXPECT_EQ(c.esquinas, EsquinasQr::circulos);
    EXPECT_EQ(c.textoMarco, u"  <Hola & adiós>  "_s);
}

TEST(EstiloQrJson, LoQueFaltaODesconoceTomaSuValorPorOmision)
{
    for (const json& noObjeto : {json(nullptr), json("texto"), json::array({1, 2})})
        EXPECT_EQ(*EstiloQr::desdeJson(noObjeto), EstiloQr());
    const auto e =
        EstiloQr::desdeJson(json{{"puntos", "estrellas"}, {"esquinas", 2}, {"logo", "true"}, {"marco", 1}});
    ASSERT_TRUE(e.ok());
    EXPECT_EQ(e->puntos, PuntosQr::cuadrados);
    EXPECT_EQ(e->esquinas, EsquinasQr::cuadradas);
    EXPECT_FALSE(e->logo) << "solo el booleano true cuenta";
    EXPECT_FALSE(e->marco);
    EXPECT_EQ(e->textoMarco, u"Escanéame"_s);
    EXPECT_EQ(EstiloQr::desdeJson(json{{"texto_marco", nullptr}})->textoMarco, u"Escanéame"_s);
    EXPECT_FALSE(EstiloQr::desdeJson(json{{"texto_marco", 5}}).ok()) << "un texto del marco que no es texto";
}

// La matriz de un texto conocido, módulo a módulo igual que la del qrencode de línea de órdenes (modo byte),
// a los niveles M y H.
TEST(MatrizQr, IgualQueLaDeQrencode)
{
    const QString qrencode = QStandardPaths::findExecutable(u"qrencode"_s);
    ASSERT_FALSE(qrencode.isEmpty()) << "falta qrencode (scripts/paquetes.txt)";
    const QString textos[] = {u"https://127.0.0.1:54405/Ab3dEf7H"_s, v2, u"Ñandú €"_s};
    for (const QString& texto : textos) {
        for (const bool logo : {false, true}) {
            QProcess p;
            p.start(qrencode, {u"-8"_s, u"-l"_s, logo ? u"H"_s : u"M"_s, u"-m"_s, u"0"_s, u"-t"_s, u"ASCII"_s,
                               u"-o"_s, u"-"_s, texto});
            ASSERT_TRUE(p.waitForFinished(10000));
            const QStringList lineas =
                QString::fromUtf8(p.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
            EstiloQr e;
            e.logo = logo;
            const auto m = matrizQr(texto, e);
            ASSERT_TRUE(m.ok());
            ASSERT_EQ(lineas.size(), (*m)->n) << texto.toStdString();
            for (int fila = 0; fila < (*m)->n; ++fila) {
                ASSERT_EQ(lineas[fila].size(), 2 * (*m)->n);
                for (int col = 0; col < (*m)->n; ++col)
                    ASSERT_EQ(lineas[fila][2 * col] == u'#', (*m)->oscuro(fila, col))
                        << texto.toStdString() << " " << fila << "," << col;
            }
        }
    }
}

TEST(MatrizQr, ElLogotipoSubeElNivelYConElLaVersion)
{
    EstiloQr sin;
    EstiloQr con;
    con.logo = true;
    EXPECT_EQ((*matrizQr(diez, sin))->n, 21);
    EXPECT_EQ((*matrizQr(diez, con))->n, 25);
    EXPECT_EQ((*matrizQr(v1, sin))->n, 21);
    EXPECT_EQ((*matrizQr(v2, sin))->n, 25);
    // Lo que no cabe en la versión 40 es un error.
    EXPECT_FALSE(matrizQr(QString(3000, u'x'), sin).ok());
}

TEST(GeometriaQr, TamanosYHuecoDelLogotipo)
{
    EXPECT_EQ(tamanoQr(21, EstiloQr()), QSizeF(29, 29));
    const QSizeF marco = tamanoQr(25, conMarco());
    EXPECT_DOUBLE_EQ(marco.width(), 35.4);
    EXPECT_NEAR(marco.height(), 41.2, 1e-9);
    EXPECT_EQ(ladoLogoQr(21), 5);
    EXPECT_EQ(ladoLogoQr(25), 6);
    EXPECT_EQ(ladoLogoQr(29), 7);
    EXPECT_EQ(encajarQr(QRectF(0, 0, 10, 4), 2.0), QRectF(1, 0, 8, 4));
    EXPECT_EQ(encajarQr(QRectF(0, 0, 4, 10), 2.0), QRectF(0, 4, 4, 2));
}

TEST(NumerosSvg, EnterosSinPuntoYTresDecimales)
{
    const std::pair<double, const char*> casos[] = {{29, "29"},
                                                    {290, "290"},
                                                    {35.4, "35.400"},
                                                    {41.2, "41.200"},
                                                    {-1, "-1"},
                                                    {0.45, "0.450"},
                                                    {0.88 * 31.4 / (0.62 * 20), "2.228"},
                                                    {1e-12, "0"}};
    for (const auto& [x, texto] : casos)
        EXPECT_EQ(numeroSvgQr(x).toStdString(), texto) << x;
}

TEST(PngQr, TamanosConYSinMarco)
{
    const auto sin = QImage::fromData(*pngDeQr(v1, EstiloQr()), "PNG");
    EXPECT_EQ(sin.size(), QSize(1200, 1200));
    const auto con = QImage::fromData(*pngDeQr(v2, conMarco()), "PNG");
    EXPECT_EQ(con.size(), QSize(1200, 1397));
    EXPECT_TRUE(con.hasAlphaChannel());
    // Con marco, la esquina de fuera de su contorno redondeado queda transparente; dentro, el color.
    EXPECT_EQ(qAlpha(con.pixel(0, 0)), 0);
    EXPECT_EQ(con.pixel(600, 5), 0xFF000000);
    // El cuadro blanco bajo la matriz, y un módulo negro del primer patrón (escala 1200 / 35,4).
    const double escala = 1200 / 35.4;
    EXPECT_EQ(con.pixel(static_cast<int>(2.5 * escala), static_cast<int>(2.5 * escala)), 0xFFFFFFFF);
    EXPECT_EQ(con.pixel(static_cast<int>(5.7 * escala), static_cast<int>(5.7 * escala)), 0xFF000000);
}

// Un color de seis cifras no tiene alfa: transparente en el PNG, opaco en el SVG, que no escribe alfa.
TEST(PngQr, ColorSinAlfaTransparenteEnPngYOpacoEnSvg)
{
    const EstiloQr e = EstiloQr::desdeJson(json{{"color", "be2918"}}).valor();
    const auto png = QImage::fromData(*pngDeQr(v1, e), "PNG");
    // El centro del ojo del primer patrón: sobre el fondo blanco, un color transparente deja el blanco.
    const double escala = 1200 / 29.0;
    EXPECT_EQ(png.pixel(static_cast<int>(7.5 * escala), static_cast<int>(7.5 * escala)), 0xFFFFFFFF);
    const QString svg = *svgDeQr(v1, e);
    EXPECT_TRUE(svg.contains(u"fill=\"#be2918\""_s));
}

TEST(SvgQr, CajaDeVistaTamanoYTrazosDeUnColorJuntos)
{
    const QString svg = *svgDeQr(v1, EstiloQr());
    EXPECT_TRUE(
        svg.startsWith(u"<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 29 29\" width=\"290\" "
                       u"height=\"290\">"_s))
        << svg.left(120).toStdString();
    EXPECT_TRUE(svg.endsWith(u"</svg>"_s));
    EXPECT_FALSE(svg.contains(u'\n'));
    EXPECT_FALSE(svg.contains(u"<?xml"_s));
    // El fondo, tres anillos, dos ojos sueltos y el tercero con todos los módulos: siete trazos.
    EXPECT_EQ(cuenta(svg, u"<path "_s), 7);
    EXPECT_TRUE(svg.contains(u"<path fill=\"#ffffff\" fill-rule=\"evenodd\" d=\"M0 0h29v29h-29z\"/>"_s));
    // El primer anillo: el cuadro de fuera y el de dentro en un trazo.
    EXPECT_TRUE(svg.contains(u"d=\"M4 4h7v7h-7zM5 5h5v5h-5z\""_s));
    // El tercer ojo (fila 14, columna 0) abre el trazo de los módulos, cuadrados de un módulo.
    const QRegularExpression ultimo(
        u"<path fill=\"#000000\" fill-rule=\"evenodd\" d=\"M6 20h3v3h-3z(M[0-9]+ [0-9]+h1v1h-1z)+\"/></svg>$"_s);
    EXPECT_TRUE(ultimo.match(svg).hasMatch()) << svg.right(200).toStdString();

    const QString marco = *svgDeQr(v2, conMarco());
    EXPECT_TRUE(marco.contains(u"viewBox=\"0 0 35.400 41.200\" width=\"354\" height=\"412\""_s));
    // El fondo del marco y el cuadro blanco, redondeados con arcos.
    EXPECT_TRUE(
        marco.contains(u"d=\"M3 0H32.400A3 3 0 0 1 35.400 3V38.200A3 3 0 0 1 32.400 41.200H3A3 3 0 0 1 0 "
                       u"38.200V3A3 3 0 0 1 3 0z\""_s))
        << marco.left(400).toStdString();
}

TEST(SvgQr, RedondosConCirculos)
{
    EstiloQr e;
    e.puntos = PuntosQr::redondos;
    e.esquinas = EsquinasQr::circulos;
    const QString svg = *svgDeQr(v1, e);
    // Fondo, tres anillos (dos círculos cada uno), dos ojos sueltos y el tercero con los puntos.
    EXPECT_EQ(cuenta(svg, u"<path "_s), 7);
    EXPECT_TRUE(svg.contains(u"d=\"M7.500 4H7.500A3.500 3.500 0 0 1 11 7.500"_s))
        << svg.left(500).toStdString();
    // El ojo del primer patrón, un círculo de radio 1,5 en (7,5; 7,5).
    EXPECT_TRUE(svg.contains(u"d=\"M6 7.500a1.500 1.500 0 1 0 3 0a1.500 1.500 0 1 0 -3 0z\""_s));
    // Un punto: radio 0,45.
    EXPECT_TRUE(svg.contains(u"a0.450 0.450 0 1 0 0.900 0a0.450 0.450 0 1 0 -0.900 0z"_s));
}

TEST(SvgQr, TextoDelMarco)
{
    // W = 31,4 (versión 1 con marco): "Escanéame" a 3,5; veinte caracteres a 0,88 × W / (0,62 × 20).
    const QString normal = *svgDeQr(v1, conMarco());
    EXPECT_TRUE(normal.contains(u"font-size=\"3.500\""_s)) << normal.right(300).toStdString();
    EXPECT_TRUE(normal.contains(u">Escanéame</text>"_s));
    EXPECT_TRUE(normal.contains(u"font-family=\"Inter, Arial, Helvetica, sans-serif\""_s));
    EXPECT_TRUE(normal.contains(u"<text x=\"15.700\" y=\"34.925\""_s))
        << "centro de la banda + 0,35 × tamaño";
    const QString largo = *svgDeQr(v1, conMarco(u"  Veinte caracteres!!!  "_s));
    EXPECT_TRUE(largo.contains(u"font-size=\"2.228\""_s));
    EXPECT_TRUE(largo.contains(u">Veinte caracteres!!!</text>"_s)) << "sin los blancos de alrededor";
    const QString escapado = *svgDeQr(v1, conMarco(u"<A & B>"_s));
    EXPECT_TRUE(escapado.contains(u">&lt;A &amp; B&gt;</text>"_s));
    // Solo blancos: sin texto, pero con el marco y el cuadro blanco.
    const QString blancos = *svgDeQr(v1, conMarco(u"   "_s));
    EXPECT_FALSE(blancos.contains(u"<text"_s));
    EXPECT_TRUE(blancos.contains(u"fill=\"#ffffff\""_s));
    EXPECT_TRUE(blancos.contains(u"H28.400A3 3"_s));
}

} // namespace EstiloQrPrueba
