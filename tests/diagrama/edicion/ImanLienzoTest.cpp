// Imanes del lienzo (mover y redimensionar) y los pintores de la cuadrícula y del contorno discontinuo.

#include "Diagrama/Edicion/ImanLienzo.h"
#include "Diagrama/Edicion/PintoresLienzo.h"

#include <QImage>
#include <QPainter>
#include <QSet>

#include <gtest/gtest.h>

namespace ImanLienzoTestInterno {

const QRectF areaPantalla(0, 0, 1000, 800);

struct CasoMover
{
    const char* nombre;
    QRectF caja;
    std::optional<double> paso;
    bool guias;
    QList<QRectF> otras;
    double umbral;
    QPointF desplazamiento;
    QList<GuiaLienzo> lineas;
};

class ImanMover : public testing::TestWithParam<CasoMover>
{
};

TEST_P(ImanMover, DesplazamientoYGuias)
{
    const CasoMover& c = GetParam();
    const ResultadoIman r = imanMover(c.caja, c.paso, c.guias, areaPantalla, c.otras, c.umbral);
    EXPECT_EQ(r.desplazamiento, c.desplazamiento);
    EXPECT_EQ(r.lineas, c.lineas);
}

INSTANTIATE_TEST_SUITE_P(
    Casos, ImanMover,
    testing::Values(
        // La izquierda a 3 de la de otra caja: se pega 3 a la izquierda; la guía abarca las dos cajas.
        CasoMover{"izquierdaCercana",
                  QRectF(203, 410, 100, 40),
                  std::nullopt,
                  true,
                  {QRectF(200, 100, 60, 30)},
                  7,
                  QPointF(-3, 0),
                  {GuiaLienzo{true, 200, 100, 450}}},
        // Sin ninguna línea al alcance, la cuadrícula de 20: (47, 52) va a (40, 60).
        CasoMover{"cuadricula", QRectF(47, 52, 30, 30), 20.0, true, {}, 7, QPointF(-7, 8), {}},
        CasoMover{"nada",
                  QRectF(203, 400, 100, 40),
                  std::nullopt,
                  false,
                  {QRectF(200, 100, 60, 30)},
                  7,
                  QPointF(),
                  {}},
        // Justo en el umbral se pega; un poco más allá, no.
        CasoMover{"enElUmbral",
                  QRectF(307, 410, 40, 40),
                  std::nullopt,
                  true,
                  {QRectF(300, 100, 500, 30)},
                  7,
                  QPointF(-7, 0),
                  {GuiaLienzo{true, 300, 100, 450}}},
        CasoMover{"pasadoElUmbral",
                  QRectF(307.01, 410, 40, 40),
                  std::nullopt,
                  true,
                  {QRectF(300, 100, 500, 30)},
                  7,
                  QPointF(),
                  {}},
        // Izquierda y centro a la misma distancia de dos líneas: gana la izquierda.
        CasoMover{"empateIzquierda",
                  QRectF(105, 410, 100, 40),
                  std::nullopt,
                  true,
                  {QRectF(40, 100, 60, 30), QRectF(160, 100, 500, 30)},
                  7,
                  QPointF(-5, 0),
                  {GuiaLienzo{true, 100, 100, 450}}},
        // El centro de la pantalla (500) antes que la otra caja a la misma distancia; la guía del centro
        // de la pantalla recorre la pantalla entera.
        CasoMover{"empatePantalla",
                  QRectF(455, 410, 100, 40),
                  std::nullopt,
                  true,
                  {QRectF(510, 100, 200, 30)},
                  7,
                  QPointF(-5, 0),
                  {GuiaLienzo{true, 500, 0, 800}}},
        // Una guía en cada eje; la y sin línea al alcance toma la cuadrícula si la hay.
        CasoMover{"ejeSinGuiaACuadricula",
                  QRectF(203, 413, 100, 40),
                  20.0,
                  true,
                  {QRectF(200, 100, 60, 30)},
                  7,
                  QPointF(-3, 7),
                  {GuiaLienzo{true, 200, 100, 460}}},
        CasoMover{"dosEjes",
                  QRectF(203, 131, 100, 40),
                  std::nullopt,
                  true,
                  {QRectF(200, 100, 60, 30)},
                  7,
                  QPointF(-3, -1),
                  {GuiaLienzo{true, 200, 100, 170}, GuiaLienzo{false, 130, 200, 300}}}),
    [](const auto& info) { return std::string(info.param.nombre); });

TEST(ImanMoverCero, SinImanEsLaConstante)
{
    const ResultadoIman r = imanMover(QRectF(203, 400, 100, 40), std::nullopt, false, areaPantalla, {}, 7);
    EXPECT_EQ(r, ResultadoIman::ninguno());
    EXPECT_TRUE(r.lineas.isEmpty());
}

struct CasoRedimensionar
{
    const char* nombre;
    int signoX, signoY;
    QRectF caja;
    std::optional<double> paso;
    QList<QRectF> otras;
    QRectF esperada;
    qsizetype guias;
};

class ImanRedimensionar : public testing::TestWithParam<CasoRedimensionar>
{
};

TEST_P(ImanRedimensionar, CajaYGuias)
{
    const CasoRedimensionar& c = GetParam();
    const auto [caja, guias] =
        imanRedimensionar(c.signoX, c.signoY, c.caja, c.paso, true, areaPantalla, 7, c.otras);
    EXPECT_EQ(caja, c.esperada);
    EXPECT_EQ(guias.size(), c.guias);
}

INSTANTIATE_TEST_SUITE_P(
    Casos, ImanRedimensionar,
    testing::Values(
        // El borde derecho a 2 del derecho de otra caja: solo se mueve ese borde.
        CasoRedimensionar{"bordeDerecho",
                          1,
                          0,
                          QRectF(100, 400, 98, 40),
                          std::nullopt,
                          {QRectF(150, 100, 50, 30)},
                          QRectF(100, 400, 100, 40),
                          1},
        // El imán dejaría la caja con 7 de ancho: vuelve la de entrada, sin guías.
        CasoRedimensionar{"bajoElMinimo",
                          -1,
                          0,
                          QRectF(195, 400, 9, 40),
                          std::nullopt,
                          {QRectF(197, 100, 3, 30)},
                          QRectF(195, 400, 9, 40),
                          0},
        // El borde de arriba a la cuadrícula; el de abajo no se toca.
        CasoRedimensionar{
            "arribaACuadricula", 0, -1, QRectF(33, 433, 40, 60), 20.0, {}, QRectF(33, 440, 40, 53), 0},
        CasoRedimensionar{"sinBordes",
                          0,
                          0,
                          QRectF(203, 400, 50, 40),
                          20.0,
                          {QRectF(200, 100, 60, 30)},
                          QRectF(203, 400, 50, 40),
                          0}),
    [](const auto& info) { return std::string(info.param.nombre); });

TEST(GuiaLienzo, IgualesConElMismoHash)
{
    const GuiaLienzo a{true, 10.5, 0, 20}, b{true, 10.5, 0, 20}, c{false, 10.5, 0, 20};
    EXPECT_EQ(a, b);
    EXPECT_EQ(qHash(a), qHash(b));
    EXPECT_NE(a, c);
    EXPECT_EQ(QSet<GuiaLienzo>({a, b, c}).size(), 2);
}

QRgb pixel(const QImage& img, int x, int y)
{
    return img.pixel(x, y);
}

// Tiras de grosor 2 centradas en cada línea: la de x cubre los píxeles x − 1 y x. Se mira el píxel x
// (centro x + 0.5, dentro de la tira) y el del medio entre dos líneas.
TEST(PintorCuadricula, LineasYQuintasOscuras)
{
    QImage img(101, 45, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    {
        QPainter p(&img);
        PintoresLienzo::Cuadricula(20, 2).pintar(p, QSizeF(100, 44));
    }
    // Verticales en 0, 20, 40, 60, 80 y 100; la 0 y la 100 (quinta) más oscuras; ninguna en 120. Se
    // mira en y = 10, entre las horizontales de 0 y 20.
    for (int x = 0; x <= 100; x += 20)
        EXPECT_EQ(qAlpha(pixel(img, x, 10)), x == 0 || x == 100 ? 0x2E : 0x1A) << x;
    for (int x = 10; x <= 90; x += 20)
        EXPECT_EQ(qAlpha(pixel(img, x, 10)), 0) << x;
    // Horizontales en 0, 20 y 40 (44 de alto): la de 0 oscura, las otras claras; nada en 10 ni en 30.
    EXPECT_EQ(qAlpha(pixel(img, 10, 0)), 0x2E);
    EXPECT_EQ(qAlpha(pixel(img, 10, 20)), 0x1A);
    EXPECT_EQ(qAlpha(pixel(img, 10, 40)), 0x1A);
    EXPECT_EQ(qAlpha(pixel(img, 10, 30)), 0);
    EXPECT_FALSE(PintoresLienzo::Cuadricula(20, 1).debeRepintar(PintoresLienzo::Cuadricula(20, 1)));
    EXPECT_TRUE(PintoresLienzo::Cuadricula(20, 1).debeRepintar(PintoresLienzo::Cuadricula(20, 2)));
    EXPECT_TRUE(PintoresLienzo::Cuadricula(20, 1).debeRepintar(PintoresLienzo::Cuadricula(25, 1)));
}

// Pintada solo en una zona, bajo el recorte de esa zona y a varias escalas del lienzo, la cuadrícula deja
// dentro de ella los mismos píxeles que pintada entera con el mismo recorte (también en los bordes de la
// zona y de la pantalla, donde se cortan las líneas), y nada fuera.
TEST(PintorCuadricula, EnUnaZonaLosMismosPixelesQueEntera)
{
    struct Caso
    {
        double escala;
        QRect zona;
    };
    for (const Caso& caso :
         {Caso{1, QRect(13, 7, 61, 29)}, Caso{1, QRect(0, 0, 5, 300)}, Caso{0.6074, QRect(40, 19, 97, 53)},
          Caso{2.5, QRect(95, 210, 130, 90)}, Caso{1.37, QRect(250, 150, 60, 60)}}) {
        const QSizeF tamano(190, 120);
        const QSize dispositivo = (tamano * caso.escala).toSize() + QSize(4, 4);
        const auto pintada = [&](bool enZona) {
            QImage img(dispositivo, QImage::Format_ARGB32_Premultiplied);
            img.fill(Qt::transparent);
            QPainter p(&img);
            p.setClipRect(caso.zona);
            p.scale(caso.escala, caso.escala);
            const PintoresLienzo::Cuadricula c(20, 1 / caso.escala);
            if (enZona)
                c.pintar(p, tamano,
                         QRectF(QPointF(caso.zona.topLeft()) / caso.escala,
                                QSizeF(caso.zona.size()) / caso.escala));
            else
                c.pintar(p, tamano);
            return img;
        };
        const QImage entera = pintada(false), enZona = pintada(true);
        int pintados = 0;
        for (int y = 0; y < entera.height(); ++y)
            for (int x = 0; x < entera.width(); ++x) {
                ASSERT_EQ(enZona.pixel(x, y), entera.pixel(x, y)) << caso.escala << " " << x << "," << y;
                pintados += qAlpha(entera.pixel(x, y)) > 0;
            }
        // La zona fuera de la pantalla no tiene líneas; las otras sí.
        EXPECT_EQ(pintados > 0, caso.zona.left() < tamano.width() * caso.escala) << caso.escala;
    }
}

TEST(PintorDiscontinuo, GuionesDesdeElComienzoDeCadaLado)
{
    QImage img(41, 31, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    {
        QPainter p(&img);
        PintoresLienzo::Discontinuo(Qt::black, 2, 5).pintar(p, QSizeF(40, 30));
    }
    // Arriba, de izquierda a derecha: guiones en [0, 5], [10, 15]…; se mira el centro de cada tramo.
    for (int x : {2, 12, 22, 32})
        EXPECT_NE(qAlpha(pixel(img, x, 0)), 0) << x;
    for (int x : {7, 17, 27, 37})
        EXPECT_EQ(qAlpha(pixel(img, x, 0)), 0) << x;
    // Abajo, de derecha a izquierda: desde x = 40, guiones en [35, 40], [25, 30]…
    for (int x : {37, 27, 17, 7})
        EXPECT_NE(qAlpha(pixel(img, x, 30)), 0) << x;
    for (int x : {32, 22, 12})
        EXPECT_EQ(qAlpha(pixel(img, x, 30)), 0) << x;
    // Izquierda, de abajo arriba: desde y = 30, guiones en [25, 30], [15, 20]…
    EXPECT_NE(qAlpha(pixel(img, 0, 27)), 0);
    EXPECT_EQ(qAlpha(pixel(img, 0, 22)), 0);
    const PintoresLienzo::Discontinuo base(Qt::black, 2, 5);
    EXPECT_FALSE(base.debeRepintar(PintoresLienzo::Discontinuo(Qt::black, 2, 5)));
    EXPECT_TRUE(base.debeRepintar(PintoresLienzo::Discontinuo(Qt::black, 2, 6)));
}

} // namespace ImanLienzoTestInterno
