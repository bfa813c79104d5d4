// Trazados de iconos: lectura de datos SVG con sus casos límite, escritura con redondeo, figuras,
// mezcla y arcos elípticos dibujados frente a los de QSvgRenderer.

#include "Diagrama/Iconos/Forma.h"
#include "Diagrama/Iconos/CatalogoIconos.h"

#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include "NombreCaso.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace FormaTest {

// Input and expected text of one reading; the empty output marks the cases that have to be
// rejected.
struct CasoLectura
{
    std::string entrada;
    std::string salida; // vacía: la lectura falla
};

class LecturaSvg : public ::testing::TestWithParam<CasoLectura>
{
};

TEST_P(LecturaSvg, DaLasOrdenesAbsolutas)
{
    const auto& c = GetParam();
    const auto forma = formaDeSvg(QString::fromStdString(c.entrada));
    if (c.salida.empty()) {
        // The message is evaluated just when the check fails, that is, when a shape was read after
        // all, so valor() isn't called on an error.
        EXPECT_FALSE(forma.ok()) << forma.valor().d().toStdString();
        return;
    }
    // This has to stop the test: the lines below take the value, which a failed reading doesn't
    // have.
    ASSERT_TRUE(forma.ok()) << forma.error().toStdString();
    EXPECT_EQ(forma.valor().d().toStdString(), c.salida);
    // La escritura es canónica: leerla de nuevo da el mismo texto.
    const auto otra = formaDeSvg(forma.valor().d());
    ASSERT_TRUE(otra.ok());
    EXPECT_EQ(otra.valor().d(), forma.valor().d());
}

// Extra pairs after M become L, and after z the current point returns to the start of the subpath.
// S and T mirror the previous control point: (30, 0) around (40, 10) gives (50, 20); after a line
// they use the current point. Numbers before the first order or after Z are skipped. A sign or a
// second decimal point starts a new number, so 1.5.5 reads as 1.5 and 0.5. An order left short of
// numbers, or a number beyond the range of a double, makes the whole reading fail.
INSTANTIATE_TEST_SUITE_P(
    Casos, LecturaSvg,
    ::testing::Values(
        CasoLectura{"M10 10 20 20 30 10", "M10 10L20 20L30 10"}, CasoLectura{"m10 10 20 20", "M10 10L30 30"},
        CasoLectura{"M0 0 H10 V10 h-10 z l5 5", "M0 0L10 0L10 10L0 10ZL5 5"},
        CasoLectura{"M10 10 C20 0 30 0 40 10 S60 20 70 10", "M10 10C20 0 30 0 40 10C50 20 60 20 70 10"},
        CasoLectura{"M0 0 L10 10 S20 20 30 30", "M0 0L10 10C10 10 20 20 30 30"},
        CasoLectura{"M0 0Q10 10 20 0T40 0", "M0 0Q10 10 20 0Q30 -10 40 0"},
        CasoLectura{"M0 0 L10 0 T20 0", "M0 0L10 0Q10 0 20 0"},
        CasoLectura{"M0 0 A10 5 30 1 0 20 0", "M0 0A10 5 0 1 0 20 0"},
        CasoLectura{"M5 5 a10 5 0 0 1 20 0", "M5 5A10 5 0 0 1 25 5"},
        CasoLectura{"M0 0 Z 5 5 L10 10", "M0 0ZL10 10"}, CasoLectura{"M0 0 Z", "M0 0Z"},
        CasoLectura{"5 5 M1 1", "M1 1"}, CasoLectura{"M10-5", "M10 -5"}, CasoLectura{"M1.5.5", "M1.5 0.5"},
        CasoLectura{"M1e1,2E-1", "M10 0.2"}, CasoLectura{"M10.12345 20.9999L-0.0004 3", "M10.123 21L0 3"},
        CasoLectura{"M0 0 L", ""}, CasoLectura{"M 10", ""}, CasoLectura{"M0 0 L10 C", ""},
        CasoLectura{"M0 0 L10 L5 5", ""}, CasoLectura{"M0 0 L1e999 0", ""}),
    NombreCaso());

struct CasoNumero
{
    double valor;
    const char* texto;
};

class NumeroSvg : public ::testing::TestWithParam<CasoNumero>
{
};

TEST_P(NumeroSvg, RedondeaAMilesimas)
{
    EXPECT_EQ(Forma::numero(GetParam().valor).toStdString(), GetParam().texto);
}

// Halves round away from zero on both sides (0.0625 gives 0.063 and −0.0625 gives −0.063),
// trailing zeros disappear, a tiny negative comes out as 0 without a sign, and large values are
// written without an exponent.
INSTANTIATE_TEST_SUITE_P(Casos, NumeroSvg,
                         ::testing::Values(CasoNumero{12.3456, "12.346"}, CasoNumero{2.0004, "2"},
                                           CasoNumero{-0.0004, "0"}, CasoNumero{0.0001, "0"},
                                           CasoNumero{0.333, "0.333"}, CasoNumero{-7.125, "-7.125"},
                                           CasoNumero{12.5, "12.5"}, CasoNumero{50, "50"},
                                           CasoNumero{-3, "-3"}, CasoNumero{0.0625, "0.063"},
                                           CasoNumero{-0.0625, "-0.063"},
                                           CasoNumero{123456789.25, "123456789.25"}),
                         NombreCaso());

// Los extremos de los reales: el texto canónico se vuelve a leer igual, una suma relativa que sale de
// los reales es un error y un arco ínfimo o lejanísimo se dibuja sin cuentas indefinidas.
TEST(Forma, NumerosExtremosSeLeenYSeEscribenSinSalirDeLosReales)
{
    // The first text holds the largest double in magnitude, which would become infinite if
    // multiplied by 1000 to round it, and 2^52 + 1, a size at which doubles have no fraction left
    // to round.
    for (const char* d : {"M1e306 -1.7976931348623157e308L4503599627370497 0", "M1e20 2.5e15",
                          "M0 0A1e-300 1e-300 0 0 1 1 1"}) {
        const auto forma = formaDeSvg(QString::fromLatin1(d));
        ASSERT_TRUE(forma.ok()) << d;
        const QString canonico = forma.valor().d();
        EXPECT_FALSE(canonico.contains(u"inf"_s)) << canonico.toStdString();
        const auto releida = formaDeSvg(canonico);
        ASSERT_TRUE(releida.ok()) << canonico.toStdString();
        EXPECT_EQ(releida.valor().d(), canonico);
    }
    // Each number fits by itself, but 1.7e308 + 1.7e308 exceeds the maximum of about 1.8e308. The
    // next line reaches the same overflow with two relative steps in a row.
    EXPECT_FALSE(formaDeSvg(u"M1.7e308 0l1.7e308 0"_s).ok());
    EXPECT_FALSE(formaDeSvg(u"M0 0h1.7e308h1.7e308"_s).ok());
    // Arcos cuyas cuentas desbordan (radio ínfimo, extremos lejanos): sin números indefinidos; el ínfimo
    // queda en la recta hasta el extremo.
    for (const char* d : {"M0 0A1e-300 1e-300 0 0 1 1 1", "M1e100 1e100A1 1 0 0 1 -1e100 -1e100",
                          "M0 0A1e100 1e-100 0 1 0 1e100 1"}) {
        const QPainterPath& path = formaDeSvg(QString::fromLatin1(d)).valor().path();
        for (int i = 0; i < path.elementCount(); ++i)
            EXPECT_TRUE(std::isfinite(path.elementAt(i).x) && std::isfinite(path.elementAt(i).y)) << d;
    }
    // Two elements are a move and a line; a curve would add three more to the path.
    EXPECT_EQ(formaDeSvg(u"M0 0A1e-300 1e-300 0 0 1 1 1"_s).valor().path().elementCount(), 2);
}

TEST(Forma, Figuras)
{
    // The radius is limited to half the short side: 5 is asked for, but the height of 4 leaves 2.
    // The left and right sides are then written with zero length.
    EXPECT_EQ(Forma::rect(0, 0, 10, 4, 5).d(),
              u"M2 0L8 0A2 2 0 0 1 10 2L10 2A2 2 0 0 1 8 4L2 4A2 2 0 0 1 0 2L0 2A2 2 0 0 1 2 0Z"_s);
    EXPECT_EQ(Forma::rect(0, 0, 10, 4).d(), u"M0 0L10 0L10 4L0 4Z"_s);
    // Two half arcs are needed because an SVG arc whose start and end coincide isn't drawn.
    EXPECT_EQ(Forma::circulo(50, 50, 10).d(), u"M40 50A10 10 0 1 1 60 50A10 10 0 1 1 40 50Z"_s);
    EXPECT_EQ(Forma::elipse(50, 50, 10, 5).d(), u"M40 50A10 5 0 1 1 60 50A10 5 0 1 1 40 50Z"_s);
    // The arguments are radius, start and end angles, and centre; 0 points right and angles grow
    // downwards. A turn of 270 exceeds 180 and sets the large arc flag, whereas going from 90 back
    // to 0 in the next check clears the sweep flag.
    EXPECT_EQ(Forma::arco(10, 0, 270, 50, 50).d(), u"M60 50A10 10 0 1 1 50 40"_s);
    EXPECT_EQ(Forma::arco(10, 90, 0, 50, 50).d(), u"M50 60A10 10 0 0 0 60 50"_s);
    EXPECT_EQ(Forma::linea(1, 2, 3, 4).d(), u"M1 2L3 4"_s);
    EXPECT_EQ(Forma::poligono({{0, 0}, {10, 0}, {5, 8}}).d(), u"M0 0L10 0L5 8Z"_s);
    EXPECT_EQ(Forma::poligono({{0, 0}, {10, 0}}, false).d(), u"M0 0L10 0"_s);
}

TEST(Forma, RafagaSeEnrollaArribaOAbajo)
{
    // The curl is measured in radii of 8: it rises 16, from y 34 to 18, and ends 8 above the line,
    // at 26. With the last argument true it is mirrored around y 34, giving 50 and 42.
    EXPECT_EQ(rafaga(12, 34, 58, 8).d(), u"M12 34L58 34C68.4 34 68.4 18 58 18C51.6 18 50.8 26 55.6 26"_s);
    EXPECT_EQ(rafaga(12, 34, 58, 8, true).d(),
              u"M12 34L58 34C68.4 34 68.4 50 58 50C51.6 50 50.8 42 55.6 42"_s);
}

TEST(Forma, ElTrazadoSeConstruyeUnaVezYLoCompartenLasCopias)
{
    Forma a = Forma::circulo(50, 50, 20);
    const Forma b = a;
    // The copy is made before the path is first requested, and yet both return the same object, so
    // the built path lives in the data they share and not in each copy.
    EXPECT_EQ(&a.path(), &b.path());
    EXPECT_EQ(&a.path(), &a.path());
    // Añadir a una copia compartida no toca la otra.
    a.l(0, 0);
    EXPECT_NE(a.d(), b.d());
    EXPECT_EQ(b.d(), u"M30 50A20 20 0 1 1 70 50A20 20 0 1 1 30 50Z"_s);
    // The path of a had already been built when the line was added, so this also shows that adding
    // an order discards the old one.
    EXPECT_GT(a.path().elementCount(), b.path().elementCount());
}

TEST(Forma, Mezcla)
{
    const Forma a = formaDeSvg(u"M0 0L10 0"_s).valor();
    const Forma b = formaDeSvg(u"M0 10L20 10"_s).valor();
    // A quarter of the way from a to b: x goes from 10 to 12.5 of 20, and y from 0 to 2.5 of 10.
    const auto m = Forma::mezcla(a, b, 0.25);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->d(), u"M0 2.5L12.5 2.5"_s);
    EXPECT_TRUE(Forma::mezcla(a, a, 0.7)->mismaQue(a));
    // Shapes with different orders, or with a different number of them as in the next line, can't
    // be blended and give an empty result.
    EXPECT_FALSE(Forma::mezcla(a, formaDeSvg(u"M0 0C1 1 2 2 3 3"_s).valor(), 0.5));
    EXPECT_FALSE(Forma::mezcla(a, formaDeSvg(u"M0 0L1 1L2 2"_s).valor(), 0.5));

    const Forma arcoA = formaDeSvg(u"M0 0A5 5 0 0 0 10 0"_s).valor();
    const Forma arcoB = formaDeSvg(u"M0 0A15 5 0 1 1 10 0"_s).valor();
    // The radius is interpolated, 5 + 0.49 · 10 = 9.9, but the arc flags can't take values in
    // between: they come from the first shape below 0.5 and from the second from 0.5 on.
    EXPECT_EQ(Forma::mezcla(arcoA, arcoB, 0.49)->d(), u"M0 0A9.9 5 0 0 0 10 0"_s);
    EXPECT_EQ(Forma::mezcla(arcoA, arcoB, 0.5)->d(), u"M0 0A10 5 0 1 1 10 0"_s);
}

// Arcos dibujados por nuestro trazado frente al mismo trazado dibujado por QSvgRenderer.
class ArcosSvg : public ::testing::TestWithParam<std::string>
{
};

QImage lienzo()
{
    QImage imagen(256, 256, QImage::Format_ARGB32_Premultiplied);
    // QImage doesn't initialise its pixels, so without this fill the comparison would count
    // leftover memory.
    imagen.fill(Qt::transparent);
    return imagen;
}

TEST_P(ArcosSvg, CoincidenConQSvgRenderer)
{
    const auto forma = formaDeSvg(QString::fromStdString(GetParam()));
    ASSERT_TRUE(forma.ok()) << forma.error().toStdString();

    QImage nuestra = lienzo();
    {
        // The block ends the painter before the image's pixels are read further down.
        QPainter p(&nuestra);
        p.setRenderHint(QPainter::Antialiasing);
        // 256 / 100 = 2.56 gives the same scale as the 100 by 100 viewBox on the reference's 256
        // pixels.
        p.scale(2.56, 2.56);
        p.fillPath(forma.valor().path(), Qt::black);
    }
    QImage referencia = lienzo();
    {
        // The reference gets the original text and not the rewritten one, so the reading of the
        // data is checked along with the arcs.
        const QByteArray svg = "<svg xmlns='http://www.w3.org/2000/svg' width='256' height='256' "
                               "viewBox='0 0 100 100'><path fill='black' d='" +
                               QByteArray::fromStdString(GetParam()) + "'/></svg>";
        QSvgRenderer svgRenderer(svg);
        ASSERT_TRUE(svgRenderer.isValid());
        QPainter p(&referencia);
        svgRenderer.render(&p);
    }
    int distintos = 0, cubiertos = 0;
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) {
            const int a = qAlpha(nuestra.pixel(x, y)), b = qAlpha(referencia.pixel(x, y));
            // Alpha is enough because both draw black on transparent. Differences of up to 64 are
            // put down to edge smoothing and don't count.
            distintos += std::abs(a - b) > 64;
            cubiertos += b > 128;
        }
    // La figura cubre algo de verdad, y las dos imágenes difieren en menos del 1 % de los píxeles.
    EXPECT_GT(cubiertos, 256 * 256 / 50);
    // The limit is 655 pixels and the reference covers more than 1310, so an empty drawing of ours
    // couldn't pass.
    EXPECT_LT(distintos, 256 * 256 / 100) << distintos;
}

// The arc spans 280 degrees, from −30 to 250, and closes through the centre, which tests a large
// arc joined to straight sides.
std::string tarta()
{
    Forma f = Forma::arco(35, -30, 250, 50, 50);
    f.l(50, 50);
    f.z();
    return f.d().toStdString();
}

// The cases vary both flags, relative orders and open outlines that need closing. In M20 20A5 5 0
// 0 1 80 80Z the radius of 5 can't span a chord of about 84.9, so it has to grow to half of it,
// about 42.4, as SVG requires.
INSTANTIATE_TEST_SUITE_P(Casos, ArcosSvg,
                         ::testing::Values("M20 50A30 30 0 1 1 80 50A30 30 0 1 1 20 50Z",
                                           "M10 50A40 20 0 0 1 90 50Z", "M10 50A40 20 0 0 0 90 50Z",
                                           "M30 30A30 30 0 1 0 70 70Z", "M30 30A30 30 0 0 1 70 70Z",
                                           "M30 30A30 30 0 1 1 70 70Z", "M20 20A5 5 0 0 1 80 80Z",
                                           "M20 80a40 25 0 1 1 60 -20z",
                                           "M10 60A45 45 0 0 0 90 60L90 90L10 90Z",
                                           Forma::rect(10, 10, 80, 60, 15).d().toStdString(), tarta()),
                         NombreCaso());

} // namespace FormaTest
