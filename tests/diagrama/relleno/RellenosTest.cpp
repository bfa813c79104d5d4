// Degradados y patrones pintados en QImage (dirección y paradas del barrido, deriva del patrón) y el
// reloj decorativo sobre el reloj simulado: corre solo con un relleno que se mueve y sin medios quietos.

#include "ApoyoEscena.h"
#include "RelojFalso.h"
#include "UtilWidgets.h"

#include "Diagrama/Escena/PantallaDiagramaWidget.h"
#include "Diagrama/Escena/RellenoAnimado.h"
#include "Diagrama/Relleno/Relleno.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace std::chrono_literals;

namespace {

// ARGB with alpha first, all of them opaque.
constexpr QRgb rojo = 0xFFFF0000;
constexpr QRgb verde = 0xFF00FF00;
constexpr QRgb azul = 0xFF0000FF;
constexpr QRgb blanco = 0xFFFFFFFF;
constexpr QRgb negro = 0xFF000000;

// The shader is dereferenced without a check, so call this with at least two colours; with fewer
// there is no shader. The time t is in seconds.
QImage pintarDegradado(const DegradadoRelleno& d, double t = 0, QSize tam = QSize(200, 200))
{
    QImage imagen(tam, QImage::Format_ARGB32);
    imagen.fill(Qt::transparent);
    QPainter p(&imagen);
    p.fillRect(imagen.rect(), *shaderDegradado(d, QRectF(imagen.rect()), t));
    return imagen;
}

// Painting on black makes the red channel of a white pattern read as its opacity: 0.5 gives about
// 128, and 0 means nothing was painted there.
QImage pintarPatronEn(const PatronRelleno& patron, double t, QSize tam = QSize(200, 200))
{
    QImage imagen(tam, QImage::Format_ARGB32);
    imagen.fill(QColor::fromRgba(negro));
    QPainter p(&imagen);
    p.setClipRect(imagen.rect());
    pintarPatron(p, QRectF(imagen.rect()), patron, t);
    return imagen;
}

// Color del punto a ángulo `grados` (en el sentido de las agujas del reloj desde las 3) y radio 80.
QColor enAngulo(const QImage& imagen, double grados)
{
    // In an image y grows downwards, so a positive angle turns clockwise. The centre (100, 100) is
    // fixed, which needs a 200 × 200 image. For 120 degrees, x = 100 − 40 = 60 and y = 100 + 69 =
    // 169, below and to the left.
    const double a = grados * std::numbers::pi / 180;
    return imagen.pixelColor(static_cast<int>(100 + 80 * std::cos(a)),
                             static_cast<int>(100 + 80 * std::sin(a)));
}

TEST(Degradado, LinealDeArribaAbajoConNoventaYDeIzquierdaADerechaConCero)
{
    const QImage vertical = pintarDegradado(DegradadoRelleno(TipoDegradado::lineal, {rojo, azul}, 90));
    EXPECT_GT(vertical.pixelColor(100, 1).red(), 245);
    EXPECT_GT(vertical.pixelColor(100, 198).blue(), 245);
    // Two distant points of one row must match exactly: a vertical gradient does not vary with x.
    EXPECT_EQ(vertical.pixelColor(2, 50), vertical.pixelColor(197, 50));
    const QImage horizontal = pintarDegradado(DegradadoRelleno(TipoDegradado::lineal, {rojo, azul}, 0));
    EXPECT_GT(horizontal.pixelColor(1, 100).red(), 245);
    EXPECT_GT(horizontal.pixelColor(198, 100).blue(), 245);
}

struct CasoBarrido
{
    const char* nombre;
    // Where the sweep starts; the next field is where the image is sampled, measured from 3
    // o'clock and not from this start.
    double angulo;
    double grados; // en el sentido de las agujas del reloj desde las 3
    QRgb color;
};

class Barrido : public ::testing::TestWithParam<CasoBarrido>
{
};

// Rojo, verde y azul a 0, 120 y 240 grados del comienzo, girando como las agujas del reloj.
TEST_P(Barrido, ColoresEnElSentidoDeLasAgujasDesdeElAngulo)
{
    const CasoBarrido& c = GetParam();
    const QImage imagen =
        pintarDegradado(DegradadoRelleno(TipoDegradado::barrido, {rojo, verde, azul}, c.angulo));
    const QColor visto = enAngulo(imagen, c.grados);
    const QColor esperado = QColor::fromRgba(c.color);
    // The margin covers the samples taken 3 degrees off a stop. Stops are 120 degrees apart, so
    // the mix there is 3 / 120 of the next colour, about 6 levels out of 255.
    EXPECT_NEAR(visto.red(), esperado.red(), 30) << visto.name().toStdString();
    EXPECT_NEAR(visto.green(), esperado.green(), 30) << visto.name().toStdString();
    EXPECT_NEAR(visto.blue(), esperado.blue(), 30) << visto.name().toStdString();
}

// Samples near the start keep 3 degrees away from the seam. With a start of 90, the stops move to
// 90, 210 and 330 degrees.
INSTANTIATE_TEST_SUITE_P(Paradas, Barrido,
                         ::testing::Values(CasoBarrido{"RojoJustoTrasElComienzo", 0, 3, rojo},
                                           CasoBarrido{"VerdeAbajoALaIzquierda", 0, 120, verde},
                                           CasoBarrido{"AzulArribaALaIzquierda", 0, 240, azul},
                                           // Entre el azul y el rojo del cierre, sin costura.
                                           CasoBarrido{"CierreConElPrimero", 0, 357, rojo},
                                           // Con 90 el comienzo (la costura) apunta hacia abajo.
                                           CasoBarrido{"GiradoRojoAbajo", 90, 93, rojo},
                                           CasoBarrido{"GiradoVerde", 90, 210, verde},
                                           CasoBarrido{"GiradoAzul", 90, 330, azul}),
                         [](const auto& info) { return std::string(info.param.nombre); });

TEST(Degradado, RadialDelCentroHaciaFuera)
{
    // The image is wider than it is tall so that the test can tell which side sets the radius.
    const QImage imagen =
        pintarDegradado(DegradadoRelleno(TipoDegradado::radial, {blanco, negro}), 0, QSize(400, 200));
    EXPECT_GT(imagen.pixelColor(200, 100).red(), 245);
    // Radio 0.8 × el lado menor (200) = 160: a 80 del centro, la mitad; más allá de 160, el último.
    EXPECT_NEAR(imagen.pixelColor(280, 100).red(), 128, 12);
    EXPECT_LT(imagen.pixelColor(380, 100).red(), 3);
}

TEST(Degradado, AnimadoVuelveASuAspectoCadaDoceSegundos)
{
    // The last argument turns the animation on: the direction makes a full turn in 12 s, so t = 12
    // must look like t = 0.
    const DegradadoRelleno d(TipoDegradado::lineal, {rojo, azul}, 0, true);
    const QImage inicio = pintarDegradado(d, 0);
    EXPECT_LT(ApoyoEscena::distintos(inicio, pintarDegradado(d, 12), 2), 0.001);
    EXPECT_GT(ApoyoEscena::distintos(inicio, pintarDegradado(d, 3)), 0.5);
    // Un cuarto de vuelta: de arriba abajo.
    const QImage cuarto = pintarDegradado(d, 3);
    EXPECT_GT(cuarto.pixelColor(100, 1).red(), 245);
    EXPECT_GT(cuarto.pixelColor(100, 198).blue(), 245);
}

TEST(Degradado, MenosDeDosColoresNoEsDegradadoYMasDeCuatroSeQuedaConCuatro)
{
    EXPECT_FALSE(shaderDegradado(DegradadoRelleno(TipoDegradado::lineal, {rojo}), QRectF(0, 0, 10, 10), 0));
    // Blue is the fifth colour. If it were kept, the right edge would be blue; with four colours
    // kept, the whole image is red.
    const QImage cinco =
        pintarDegradado(DegradadoRelleno(TipoDegradado::lineal, {rojo, rojo, rojo, rojo, azul}, 0));
    EXPECT_GT(cinco.pixelColor(198, 100).red(), 245);
    EXPECT_LT(cinco.pixelColor(198, 100).blue(), 10);
}

TEST(Patron, SinOpacidadNoPintaNada)
{
    // After type and colour come opacity, size, speed in units per second, and direction in
    // degrees.
    const PatronRelleno patron(TipoPatron::puntos, blanco, 0, 20, 0, 0);
    const QImage imagen = pintarPatronEn(patron, 0);
    QImage negra(imagen.size(), QImage::Format_ARGB32);
    negra.fill(QColor::fromRgba(negro));
    EXPECT_EQ(ApoyoEscena::distintos(imagen, negra, 0), 0);
}

TEST(Patron, RayasDeMedioPeriodoConSuColorYOpacidad)
{
    const PatronRelleno patron(TipoPatron::rayas, blanco, 0.5, 40, 0, 0);
    const QImage imagen = pintarPatronEn(patron, 0);
    // Bandas de 0 a 20, de 40 a 60…: blanco al 50 % sobre negro.
    EXPECT_NEAR(imagen.pixelColor(10, 10).red(), 128, 2);
    // Row 30 falls in the gap from 20 to 40, where the background must stay untouched.
    EXPECT_EQ(imagen.pixelColor(10, 30).red(), 0);
    EXPECT_NEAR(imagen.pixelColor(150, 50).red(), 128, 2);
}

TEST(Patron, HaciaNoventaDerivaRectoHaciaAbajoYTrasUnPeriodoSeVeIgual)
{
    // Puntos cada 40, a 40 unidades por segundo: en 0.25 s bajan 10.
    const PatronRelleno patron(TipoPatron::puntos, blanco, 1, 40, 40, 90);
    const QImage inicio = pintarPatronEn(patron, 0);
    const QImage despues = pintarPatronEn(patron, 0.25);
    // Rows 0 to 179 of the first image are compared with rows 10 to 189 of the second, which match
    // if everything has moved down by exactly 10.
    EXPECT_LT(ApoyoEscena::distintos(inicio.copy(0, 0, 200, 180), despues.copy(0, 10, 200, 180), 2), 0.001);
    // Without this check, a pattern that painted nothing would pass the comparison above.
    EXPECT_GT(ApoyoEscena::distintos(inicio, despues), 0.01);
    // In 1 s the points move 40 units, a whole period, so the image is the same again.
    EXPECT_LT(ApoyoEscena::distintos(inicio, pintarPatronEn(patron, 1.0), 2), 0.001);
}

TEST(Patron, LasBurbujasRepitenCadaTresTamanos)
{
    EXPECT_EQ(periodoPatron(PatronRelleno(TipoPatron::burbujas, blanco, 1, 20, 0, 0)), 60);
    EXPECT_EQ(periodoPatron(PatronRelleno(TipoPatron::ondas, blanco, 1, 20, 0, 0)), 20);
    // The image is 240 wide because the largest shift is the 60 of burbujas: 60 + 120 = 180 still
    // fits inside.
    for (const TipoPatron tipo : {TipoPatron::diagonales, TipoPatron::cuadricula, TipoPatron::ondas,
                                  TipoPatron::chevrones, TipoPatron::burbujas}) {
        const PatronRelleno patron(tipo, blanco, 1, 20, 0, 0);
        const double p = periodoPatron(patron);
        const QImage imagen = pintarPatronEn(patron, 0, QSize(240, 240));
        // Se repite con su periodo en las dos direcciones y pinta algo.
        EXPECT_LT(ApoyoEscena::distintos(imagen.copy(0, 0, 120, 120),
                                         imagen.copy(static_cast<int>(p), static_cast<int>(p), 120, 120), 2),
                  0.001)
            << static_cast<int>(tipo);
        // The same pattern at zero opacity is the blank reference. An empty image would also
        // repeat perfectly, so the repetition alone proves nothing.
        EXPECT_GT(ApoyoEscena::distintos(imagen, pintarPatronEn(patron.copyWith({.opacidad = 0.0}), 0)), 0.02)
            << static_cast<int>(tipo);
    }
}

TEST(Relleno, SeMueveConDegradadoAnimadoOPatronConVelocidad)
{
    const DegradadoRelleno quieto(TipoDegradado::lineal, {rojo, azul});
    // copyWith changes just the named field, so each pair differs in the one value under test.
    const DegradadoRelleno gira = quieto.copyWith({.animado = true});
    const PatronRelleno deriva(TipoPatron::rayas, blanco, 0.25, 40, 30, 0);
    const PatronRelleno parado = deriva.copyWith({.velocidad = 0.0});
    EXPECT_TRUE(rellenoSeMueve(gira, std::nullopt));
    EXPECT_TRUE(rellenoSeMueve(quieto, deriva));
    EXPECT_FALSE(rellenoSeMueve(quieto, parado));
    EXPECT_FALSE(rellenoSeMueve(std::nullopt, std::nullopt));
}

TEST(RelojDecorativo, PublicaComoMuchoCadaTreceMsYSeCongelaAlPararse)
{
    RelojDecorativo reloj;
    // The arguments are whether something moves, whether media must stay still, and the current
    // time in ms. The clock counts from the moment it starts, here 1000.
    reloj.revisar(true, false, 1000);
    EXPECT_TRUE(reloj.corriendo());
    // Just 10 ms have passed, below the 13 ms minimum: the frame is refused and the time stays at
    // 0.
    EXPECT_FALSE(reloj.fotograma(1010));
    EXPECT_EQ(reloj.tiempo(), 0);
    EXPECT_TRUE(reloj.fotograma(1013));
    EXPECT_DOUBLE_EQ(reloj.tiempo(), 0.013);
    // The minimum counts from the last published frame: 1020 is 20 ms after the start but 7 ms
    // after 1013.
    EXPECT_FALSE(reloj.fotograma(1020));
    EXPECT_TRUE(reloj.fotograma(1500));
    reloj.revisar(false, false, 1600);
    EXPECT_FALSE(reloj.corriendo());
    EXPECT_FALSE(reloj.fotograma(2000));
    // Stopping at 1600 does not add the last 100 ms: the time stays at that of the frame at 1500,
    // (1500 − 1000) / 1000 = 0.5 s.
    EXPECT_DOUBLE_EQ(reloj.tiempo(), 0.5);
    // Al volver a arrancar empieza de 0.
    reloj.revisar(true, false, 3000);
    EXPECT_TRUE(reloj.fotograma(3020));
    EXPECT_DOUBLE_EQ(reloj.tiempo(), 0.02);
    RelojDecorativo bajoMarcador;
    // Still media win over a fill that moves.
    bajoMarcador.revisar(true, true, 0);
    EXPECT_FALSE(bajoMarcador.corriendo());
}

// El fondo de una pantalla de 400 × 320 con un patrón de puntos blancos.
PantallaDiagrama pantallaConPatron(double velocidad)
{
    // The colours are decimal ARGB: 4278190080 is opaque black and 4294967295 opaque white.
    // Direction 0 drifts to the right.
    return PantallaDiagrama::desdeJson(ApoyoEscena::json(
        R"({"id":"p","tamano":{"ancho":400,"alto":320},"fondo":{"color":4278190080,)"
        R"("patron":{"tipo":"puntos","color":4294967295,"opacidad":1,"tamano":40,"velocidad":)" +
        std::to_string(velocidad) + R"(,"direccion":0}},"elementos":[]})"));
}

// The background is the first node of the scene and its fill the first child. Returns null if
// there is no child or it is of another type, so the tests assert before using it. The scene keeps
// ownership: the pointer is valid while that node lives.
const RellenoAnimado* rellenoDelFondo(const EscenaDiagrama& escena)
{
    const auto& fondo = escena.nodos().front();
    return fondo->hijos().empty() ? nullptr
                                  : dynamic_cast<const RellenoAnimado*>(fondo->hijos().front().get());
}

TEST(RellenoAnimado, ElFondoQueSeMueveAvanzaConElRelojSimulado)
{
    // Declared before the widget, which receives its address, so that it is destroyed after it.
    RelojFalso reloj;
    PantallaDiagramaWidget lienzo(pantallaConPatron(40), ContextoDiagrama{}, nullptr, &reloj);
    UtilWidgets::mostrar(&lienzo, QSize(400, 320));
    const RellenoAnimado* relleno = rellenoDelFondo(lienzo.escena());
    ASSERT_NE(relleno, nullptr);
    EXPECT_TRUE(relleno->reloj().corriendo());
    const QImage antes = UtilWidgets::capturar(&lienzo);
    // Los fotogramas caen cada 16 ms: en 400 ms, a 40 unidades por segundo, 16 unidades justas.
    reloj.avanzar(400ms);
    EXPECT_NEAR(relleno->reloj().tiempo(), 0.4, 0.02);
    const QImage despues = UtilWidgets::capturar(&lienzo);
    // The shift comes from the time the clock actually published, not from the nominal 0.4 s, so a
    // frame more or less does not break the comparison.
    const double avance = relleno->reloj().tiempo() * 40;
    // The capture can have more pixels than the 400 units of the screen, so the shift is scaled:
    // 16 units are 16 pixels at width 400 and 32 at width 800.
    const int dx = static_cast<int>(std::lround(avance * despues.width() / 400.0));
    EXPECT_GT(ApoyoEscena::distintos(antes, despues), 0.005);
    EXPECT_LT(ApoyoEscena::distintos(antes.copy(0, 0, 300, 300), despues.copy(dx, 0, 300, 300), 40), 0.002);
}

TEST(RellenoAnimado, UnFondoQuietoNoTieneRelojNiRepinta)
{
    RelojFalso reloj;
    PantallaDiagramaWidget lienzo(pantallaConPatron(0), ContextoDiagrama{}, nullptr, &reloj);
    UtilWidgets::mostrar(&lienzo, QSize(400, 320));
    // This lets the paints caused by showing the widget go by before the counter below is
    // connected.
    reloj.avanzar(100ms);
    const RellenoAnimado* relleno = rellenoDelFondo(lienzo.escena());
    ASSERT_NE(relleno, nullptr);
    EXPECT_FALSE(relleno->reloj().corriendo());
    int pintados = 0;
    QObject::connect(&lienzo, &PantallaDiagramaWidget::pintado, [&] { ++pintados; });
    reloj.avanzar(500ms);
    EXPECT_EQ(pintados, 0);
}

TEST(RellenoAnimado, BajoMediosQuietosSePintaEnSuPrimerInstante)
{
    RelojFalso reloj;
    ContextoDiagrama contexto;
    // The pattern has a speed of 40, so this flag is what keeps the clock from starting.
    contexto.mediosEstaticos = true;
    PantallaDiagramaWidget lienzo(pantallaConPatron(40), contexto, nullptr, &reloj);
    UtilWidgets::mostrar(&lienzo, QSize(400, 320));
    const QImage antes = UtilWidgets::capturar(&lienzo);
    reloj.avanzar(250ms);
    const RellenoAnimado* relleno = rellenoDelFondo(lienzo.escena());
    ASSERT_NE(relleno, nullptr);
    EXPECT_FALSE(relleno->reloj().corriendo());
    EXPECT_EQ(relleno->reloj().tiempo(), 0);
    // With a tolerance of 0, the two captures must be identical after 250 ms.
    EXPECT_EQ(ApoyoEscena::distintos(antes, UtilWidgets::capturar(&lienzo), 0), 0);
}

} // namespace

namespace {

// The image starts transparent, so alpha 0 in a result means that the background did not paint
// there.
QImage pintarFondoEn(const EstiloCaja& caja, const std::optional<AnilloFondo>& anillo,
                     const std::optional<DegradadoRelleno>& degradado = std::nullopt,
                     const std::optional<PatronRelleno>& patron = std::nullopt)
{
    QImage imagen(200, 200, QImage::Format_ARGB32);
    imagen.fill(Qt::transparent);
    QPainter p(&imagen);
    pintarFondo(p, QSizeF(200, 200), caja, 0, anillo, degradado, patron);
    return imagen;
}

TEST(Fondo, AnilloConHuecoYDiscoSinElConSuBordeDeUnCirculo)
{
    const EstiloCaja caja = EstiloCaja().copyWith({.relleno = rojo, .bordeColor = azul, .bordeAncho = 6.0});
    // Centre (100, 100), outer radius 90 and hole radius 40. The samples go up the column x = 100,
    // so the distance to the centre is 100 − y.
    const QImage anillo = pintarFondoEn(caja, AnilloFondo{QRectF(0, 0, 200, 200), 90, 40});
    EXPECT_EQ(anillo.pixelColor(100, 100).alpha(), 0);
    // Distance 65, between the inner border (40 to 46) and the outer one (84 to 90): plain fill.
    EXPECT_EQ(anillo.pixelColor(100, 35), QColor::fromRgba(rojo));
    // Bordes por dentro: en el exterior (90 − 3) y en el hueco (40 + 3).
    EXPECT_EQ(anillo.pixelColor(100, 13), QColor::fromRgba(azul));
    EXPECT_EQ(anillo.pixelColor(100, 57), QColor::fromRgba(azul));
    EXPECT_EQ(anillo.pixelColor(2, 2).alpha(), 0);
    // With a hole of 0 there is no inner border, so the point at distance 43, blue in the ring, is
    // now fill.
    const QImage disco = pintarFondoEn(caja, AnilloFondo{QRectF(0, 0, 200, 200), 90, 0});
    EXPECT_EQ(disco.pixelColor(100, 100), QColor::fromRgba(rojo));
    EXPECT_EQ(disco.pixelColor(100, 57), QColor::fromRgba(rojo));
    EXPECT_EQ(disco.pixelColor(100, 13), QColor::fromRgba(azul));
}

TEST(Fondo, DegradadoSobreElRellenoYPatronRecortadoALasEsquinas)
{
    // With a radius of 40, the point (1, 1) is about 55 away from the centre of its corner arc at
    // (40, 40), so it lies outside the outline.
    const EstiloCaja caja = EstiloCaja().copyWith({.relleno = verde, .radio = 40.0});
    const QImage imagen =
        pintarFondoEn(caja, std::nullopt, DegradadoRelleno(TipoDegradado::lineal, {rojo, azul}, 0),
                      PatronRelleno(TipoPatron::rayas, blanco, 1, 20, 0, 0));
    // La esquina redondeada queda fuera del contorno: ni degradado ni patrón.
    EXPECT_EQ(imagen.pixelColor(1, 1).alpha(), 0);
    // Raya blanca entre 0 y 10; debajo, el degradado (no el verde del relleno).
    EXPECT_EQ(imagen.pixelColor(100, 5), QColor::fromRgba(blanco));
    // Row 15 is in the gap between stripes, and at x = 20 the gradient is a tenth of the way to
    // blue, so red is about 230. Green near 0 shows that the gradient covers the fill.
    const QColor bajo = imagen.pixelColor(20, 15);
    EXPECT_GT(bajo.red(), 200);
    EXPECT_LT(bajo.green(), 10);
}

} // namespace
