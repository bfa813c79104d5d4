// Figuras de las formas: sus puntos, su trazado SVG de dos decimales y su pintura (la línea, el trazo que
// no cabe, el relleno que solo se anima entre dos colores presentes).

#include "ApoyoEscena.h"

#include "Diagrama/Escena/FormaDiagrama.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>

namespace FormasTestInterno {

constexpr QRgb rojo = 0xFFFF0000;
constexpr QRgb azul = 0xFF0000FF;

struct CasoNumero
{
    double valor;
    const char* texto;
};

TEST(FormasTest, NumerosConDosDecimalesComoMucho)
{
    const CasoNumero casos[] = {{12.0, "12"},         {12.345, "12.35"},   {-0.004, "0"}, {-0.5, "-0.5"},
                                {0.125, "0.13"},      {-12.345, "-12.35"}, {1e-9, "0"},   {100.1, "100.1"},
                                {33.333333, "33.33"}, {-7, "-7"}};
    for (const CasoNumero& c : casos)
        EXPECT_EQ(numeroSvgForma(c.valor).toStdString(), c.texto) << c.valor;
}

struct CasoSvg
{
    FiguraForma figura;
    QRectF rect;
    double radio;
    const char* d;
};

TEST(FormasTest, TrazadoSvgDeCadaFigura)
{
    const QRectF r(0, 0, 100, 50);
    const CasoSvg casos[] = {
        {FiguraForma::rectangulo, r, 0, "M0 0 L100 0 L100 50 L0 50 Z"},
        {FiguraForma::rectangulo, r, 10,
         "M10 0 H90 A10 10 0 0 1 100 10 V40 A10 10 0 0 1 90 50 H10 A10 10 0 0 1 0 40 V10 A10 10 0 0 1 10 0 "
         "Z"},
        // Un radio mayor que la mitad del lado menor da un estadio.
        {FiguraForma::rectangulo, r, 80,
         "M25 0 H75 A25 25 0 0 1 100 25 V25 A25 25 0 0 1 75 50 H25 A25 25 0 0 1 0 25 V25 A25 25 0 0 1 25 0 "
         "Z"},
        {FiguraForma::elipse, r, 0, "M0 25 A50 25 0 1 1 100 25 A50 25 0 1 1 0 25 Z"},
        {FiguraForma::triangulo, r, 0, "M50 0 L100 50 L0 50 Z"},
        {FiguraForma::trianguloRecto, r, 0, "M0 0 L100 50 L0 50 Z"},
        {FiguraForma::rombo, r, 0, "M50 0 L100 25 L50 50 L0 25 Z"},
        {FiguraForma::flecha, r, 0, "M0 14 L58 14 L58 0 L100 25 L58 50 L58 36 L0 36 Z"},
        {FiguraForma::linea, r, 0, "M0 25 L100 25"},
        {FiguraForma::hexagono, QRectF(0, 0, 100, 100), 0,
         "M100 50 L75 93.3 L25 93.3 L0 50 L25 6.7 L75 6.7 Z"},
        // Cada esquina se corta hasta la mitad del lado más corto como mucho.
        {FiguraForma::rombo, QRectF(0, 0, 100, 100), 1000,
         "M25 25 Q50 0 75 25 L75 25 Q100 50 75 75 L75 75 Q50 100 25 75 L25 75 Q0 50 25 25 Z"},
        {FiguraForma::triangulo, QRectF(10.5, 20.25, 30, 40), 0, "M25.5 20.25 L40.5 60.25 L10.5 60.25 Z"},
    };
    for (const CasoSvg& c : casos)
        EXPECT_EQ(trazadoSvgForma(c.figura, c.rect, c.radio).toStdString(), c.d)
            << nombreFigura(c.figura).toStdString() << " radio " << c.radio;
}

struct Extension
{
    double x0, y0, x1, y1;
};

Extension extension(const QList<QPointF>& puntos)
{
    Extension e{1e9, 1e9, -1e9, -1e9};
    for (const QPointF& p : puntos)
        e = {std::min(e.x0, p.x()), std::min(e.y0, p.y()), std::max(e.x1, p.x()), std::max(e.y1, p.y())};
    return e;
}

TEST(FormasTest, PuntosDeLasFiguras)
{
    const QRectF r(10, 20, 200, 100);
    struct Caso
    {
        FiguraForma figura;
        qsizetype puntos;
        Extension extension;
    };
    // El pentágono y la estrella tocan los cuatro lados; el hexágono solo izquierda y derecha.
    const double margenHex = 100 / 2 * (1 - std::sin(M_PI / 3));
    const Caso casos[] = {
        {FiguraForma::triangulo, 3, {10, 20, 210, 120}},
        {FiguraForma::trianguloRecto, 3, {10, 20, 210, 120}},
        {FiguraForma::rombo, 4, {10, 20, 210, 120}},
        {FiguraForma::pentagono, 5, {10, 20, 210, 120}},
        {FiguraForma::estrella, 10, {10, 20, 210, 120}},
        {FiguraForma::hexagono, 6, {10, 20 + margenHex, 210, 120 - margenHex}},
        {FiguraForma::flecha, 7, {10, 20, 210, 120}},
        {FiguraForma::rectangulo, 0, {1e9, 1e9, -1e9, -1e9}},
        {FiguraForma::elipse, 0, {1e9, 1e9, -1e9, -1e9}},
        {FiguraForma::linea, 0, {1e9, 1e9, -1e9, -1e9}},
    };
    for (const Caso& c : casos) {
        const QList<QPointF> p = puntosFigura(c.figura, r);
        ASSERT_EQ(p.size(), c.puntos) << nombreFigura(c.figura).toStdString();
        const Extension e = extension(p);
        EXPECT_NEAR(e.x0, c.extension.x0, 1e-9) << nombreFigura(c.figura).toStdString();
        EXPECT_NEAR(e.y0, c.extension.y0, 1e-9) << nombreFigura(c.figura).toStdString();
        EXPECT_NEAR(e.x1, c.extension.x1, 1e-9) << nombreFigura(c.figura).toStdString();
        EXPECT_NEAR(e.y1, c.extension.y1, 1e-9) << nombreFigura(c.figura).toStdString();
    }
    // La estrella alterna puntas y puntos interiores; la primera punta está arriba en el centro.
    const QList<QPointF> estrella = puntosFigura(FiguraForma::estrella, r);
    EXPECT_NEAR(estrella[0].x(), 110, 1e-9);
    EXPECT_NEAR(estrella[0].y(), 20, 1e-9);
    const QPointF c = r.center();
    for (int k = 0; k < 5; ++k) {
        const auto radio = [&](QPointF p) { return std::hypot((p.x() - c.x()) / 100, (p.y() - c.y()) / 50); };
        EXPECT_GT(radio(estrella[2 * k]), radio(estrella[2 * k + 1]) * 2) << k;
    }
}

QImage pintar(QSize tam, FiguraForma figura, const AspectoForma& a)
{
    // La imagen tiene al menos un píxel por lado (en una vacía no se puede pintar); la forma recibe `tam`.
    QImage img(tam.expandedTo({1, 1}), QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    pintarForma(p, QSizeF(tam), figura, a, std::nullopt, std::nullopt, 0);
    return img;
}

bool vacia(const QImage& img)
{
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (qAlpha(img.pixel(x, y)) != 0)
                return false;
    return true;
}

TEST(FormasTest, NadaSiElTrazoNoCabe)
{
    // El trazo llega al ancho: nada. Supera el alto: nada. Justo por debajo: se pinta.
    EXPECT_TRUE(vacia(pintar({40, 80}, FiguraForma::rectangulo, {.relleno = rojo, .bordeAncho = 40})));
    EXPECT_TRUE(vacia(pintar({80, 40}, FiguraForma::elipse, {.relleno = rojo, .bordeAncho = 41})));
    EXPECT_FALSE(vacia(pintar({80, 40}, FiguraForma::elipse, {.relleno = rojo, .bordeAncho = 39})));
    // Una línea puede tener alto cero en su caja interior.
    EXPECT_FALSE(vacia(pintar({80, 1}, FiguraForma::linea, {.relleno = rojo})));
    EXPECT_TRUE(vacia(pintar({0, 40}, FiguraForma::rectangulo, {.relleno = rojo})));
}

TEST(FormasTest, ColorDeLaLinea)
{
    // Sin borde, un píxel de ancho en el relleno; sin relleno, en el color del borde; con borde, el borde.
    const auto centro = [](const QImage& i) { return QColor(i.pixel(i.width() / 2, i.height() / 2)); };
    const QImage conRelleno = pintar({40, 9}, FiguraForma::linea, {.relleno = rojo, .bordeColor = azul});
    EXPECT_GT(centro(conRelleno).red(), 100);
    EXPECT_EQ(centro(conRelleno).blue(), 0);
    EXPECT_EQ(qAlpha(conRelleno.pixel(20, 1)), 0);
    const QImage sinRelleno =
        pintar({40, 9}, FiguraForma::linea, {.relleno = std::nullopt, .bordeColor = azul});
    EXPECT_GT(centro(sinRelleno).blue(), 100);
    const QImage conBorde =
        pintar({40, 9}, FiguraForma::linea, {.relleno = rojo, .bordeColor = azul, .bordeAncho = 5});
    EXPECT_EQ(qBlue(conBorde.pixel(20, 3)), 255);
    EXPECT_EQ(qRed(conBorde.pixel(20, 3)), 0);
}

// Una forma con degradado cuyo estado (valor > 5) cambia el relleno a azul y pone un borde azul de 4.
std::shared_ptr<const ElementoForma> formaConEstado(const std::string& caja)
{
    return std::static_pointer_cast<const ElementoForma>(ApoyoEscena::elemento(
        R"({"id":"f","tipo":"forma","marco":{"x":0,"y":0,"ancho":100,"alto":40},"caja":)" + caja +
        R"(,"degradado":{"tipo":"lineal","colores":[4294901760,4278255360]},"estados":[{"fuente":)"
        R"({"controlUuid":"eq","parametroId":1},"operador":"mayor","valor":5,"relleno":4278190335,)"
        R"("bordeColor":4278190335}]})"));
}

ContextoDiagrama contextoCon(const std::shared_ptr<double>& valor)
{
    ContextoDiagrama c;
    c.valor = [valor](const ReferenciaParametro&) -> std::optional<double> { return *valor; };
    return c;
}

TEST(FormasTest, ElEstadoQuitaElDegradadoYAnimaElRelleno)
{
    auto valor = std::make_shared<double>(0);
    const ContextoDiagrama contexto = contextoCon(valor);
    FormaDiagrama vista(formaConEstado(R"({"relleno":4294901760})"), contexto, 1000);
    ASSERT_TRUE(vista.degradado().has_value());
    EXPECT_EQ(vista.aspectoEn(1000).relleno, rojo);

    *valor = 9;
    vista.actualizar(contexto, 2000);
    // El degradado se va en seguida; el relleno va del rojo guardado al azul en 350 ms.
    EXPECT_FALSE(vista.degradado().has_value());
    EXPECT_TRUE(vista.animado(2100));
    const AspectoForma medio = vista.aspectoEn(2000 + 60);
    ASSERT_TRUE(medio.relleno.has_value());
    EXPECT_GT(qRed(*medio.relleno), 0);
    EXPECT_GT(qBlue(*medio.relleno), 0);
    EXPECT_GT(medio.bordeAncho, 0);
    EXPECT_LT(medio.bordeAncho, 4);
    const AspectoForma fin = vista.aspectoEn(2000 + FormaDiagrama::duracionConEstadosMs);
    EXPECT_EQ(fin.relleno, azul);
    EXPECT_EQ(fin.bordeAncho, 4);
    EXPECT_FALSE(vista.animado(2000 + FormaDiagrama::duracionConEstadosMs));
}

TEST(FormasTest, ElRellenoQueAparecePasaDeGolpe)
{
    // Sin relleno guardado, el color del estado está desde el primer instante.
    auto valor = std::make_shared<double>(0);
    const ContextoDiagrama contexto = contextoCon(valor);
    FormaDiagrama vista(formaConEstado("{}"), contexto, 0);
    EXPECT_FALSE(vista.aspectoEn(0).relleno.has_value());
    *valor = 9;
    vista.actualizar(contexto, 100);
    EXPECT_EQ(vista.aspectoEn(101).relleno, azul);
    EXPECT_LT(vista.aspectoEn(101).bordeAncho, 4);
    // Y al quitarse, también.
    *valor = 0;
    vista.actualizar(contexto, 1000);
    EXPECT_FALSE(vista.aspectoEn(1001).relleno.has_value());
}

} // namespace FormasTestInterno
