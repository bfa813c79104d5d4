// Transiciones entre pantallas: la tabla de cada clase (entrante y saliente, hacia delante y atrás),
// sus duraciones y el lienzo que las compone sobre el reloj simulado.

#include "ApoyoEscena.h"
#include "RelojFalso.h"
#include "UtilWidgets.h"

#include "Diagrama/Escena/PantallaDiagramaWidget.h"
#include "Diagrama/Escena/TransicionPantalla.h"

#include "Plataforma/Toolkit/Curva.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

// One row of the table: the arguments of transicionPantalla and the frame they must give. An
// animacion of 1 means the screen is in its place and 0 fully displaced or faded, for the incoming
// and the outgoing screen alike.
struct CasoTransicion
{
    // Becomes the suffix of the generated test, so it must be unique in the table and hold only
    // characters that gtest accepts in a name.
    const char* nombre;
    TransicionPantallas tipo;
    double animacion;
    bool entrante;
    bool atras;
    // Filled with nested braces in the order displacement, scale, opacity: {{0.03, 0}, 1, 0.5} is
    // 0.03 to the right, full size, half opaque.
    FotogramaTransicion esperado;
};

class Tabla : public ::testing::TestWithParam<CasoTransicion>
{
};

TEST_P(Tabla, Fotograma)
{
    const auto& c = GetParam();
    const FotogramaTransicion f = transicionPantalla(c.tipo, c.animacion, c.entrante, c.atras);
    // Compared with a tolerance because products such as 0.06 × 0.5 need not come out as the exact
    // double written in the table.
    EXPECT_NEAR(f.desplazamiento.x(), c.esperado.desplazamiento.x(), 1e-12);
    EXPECT_NEAR(f.desplazamiento.y(), c.esperado.desplazamiento.y(), 1e-12);
    EXPECT_NEAR(f.escala, c.esperado.escala, 1e-12);
    EXPECT_NEAR(f.opacidad, c.esperado.opacidad, 1e-12);
}

using T = TransicionPantallas;

// Positive x is to the right and positive y is down. Displacement shrinks linearly with animacion:
// the outgoing vertical slide at 0.5 is at −(1 − 0.5) = −0.5. Going back flips the sign, so the
// soft entry starts at −0.06 instead of 0.06.
INSTANTIATE_TEST_SUITE_P(
    Casos, Tabla,
    ::testing::Values(
        // Hacia delante, la suave entra desde la derecha y la vieja deriva a la izquierda.
        CasoTransicion{"SuaveEntraDesdeLaDerecha", T::suave, 0, true, false, {{0.06, 0}, 1, 0}},
        CasoTransicion{"SuaveEntraMitad", T::suave, 0.5, true, false, {{0.03, 0}, 1, 0.5}},
        CasoTransicion{"SuaveSaleALaIzquierda", T::suave, 0, false, false, {{-0.06, 0}, 1, 0}},
        CasoTransicion{"SuaveAtrasEntraDesdeLaIzquierda", T::suave, 0, true, true, {{-0.06, 0}, 1, 0}},
        CasoTransicion{"FundidoEntra", T::fundido, 0.25, true, false, {{0, 0}, 1, 0.25}},
        CasoTransicion{"DeslizarEntraSinFundir", T::deslizar, 0, true, false, {{1, 0}, 1, 1}},
        CasoTransicion{"DeslizarSaleAtras", T::deslizar, 0, false, true, {{1, 0}, 1, 1}},
        CasoTransicion{"VerticalSubeDesdeAbajo", T::deslizarVertical, 0, true, false, {{0, 1}, 1, 1}},
        CasoTransicion{"VerticalSaleArriba", T::deslizarVertical, 0.5, false, false, {{0, -0.5}, 1, 1}},
        CasoTransicion{"ZoomEntraDeNueveDecimas", T::zoom, 0, true, false, {{0, 0}, 0.9, 0}},
        CasoTransicion{"ZoomSaleAUnoConOcho", T::zoom, 0, false, false, {{0, 0}, 1.08, 0}},
        CasoTransicion{"ZoomEnSuSitio", T::zoom, 1, false, false, {{0, 0}, 1, 1}},
        CasoTransicion{"NingunaTalCual", T::ninguna, 0, true, false, {{0, 0}, 1, 1}}),
    [](const auto& info) { return std::string(info.param.nombre); });

TEST(Duraciones, DeLaVelocidadYCeroSinTransicion)
{
    EXPECT_EQ(duracionTransicion(T::suave, VelocidadTransicion::rapida), 200);
    EXPECT_EQ(duracionTransicion(T::zoom, VelocidadTransicion::normal), 340);
    EXPECT_EQ(duracionTransicion(T::fundido, VelocidadTransicion::lenta), 600);
    // The speed does not count without a transition: lenta gives 600 for a fade but 0 here.
    EXPECT_EQ(duracionTransicion(T::ninguna, VelocidadTransicion::lenta), 0);
}

TEST(Duraciones, EnCursoSobreElRelojSimulado)
{
    RelojFalso reloj;
    const qint64 inicio = reloj.monotonoMs().count();
    // The transition keeps its start time and is asked about a given instant, so the same object
    // can be queried at several times without being advanced.
    const TransicionEnCurso t(T::fundido, VelocidadTransicion::rapida, false, inicio);
    EXPECT_DOUBLE_EQ(t.entrante(inicio).opacidad, 0);
    EXPECT_DOUBLE_EQ(t.saliente(inicio).opacidad, 1);
    reloj.avanzar(100ms);
    const qint64 ahora = reloj.monotonoMs().count();
    // 100 of the 200 ms of rapida.
    EXPECT_DOUBLE_EQ(t.progreso(ahora), 0.5);
    // Cúbica de salida para la que entra (casi 0.9 en la mitad), de entrada para la que sale (casi 0.1).
    EXPECT_DOUBLE_EQ(t.entrante(ahora).opacidad, Curva::salidaCubica()(0.5));
    // The outgoing screen runs from 1 down to 0. At the midpoint what is left, 1 − 0.5, equals the
    // progress, so both curves are evaluated at 0.5.
    EXPECT_DOUBLE_EQ(t.saliente(ahora).opacidad, Curva::entradaCubica()(0.5));
    EXPECT_GT(t.entrante(ahora).opacidad, 0.8);
    EXPECT_LT(t.saliente(ahora).opacidad, 0.2);
    EXPECT_FALSE(t.terminada(ahora));
    reloj.avanzar(100ms);
    // The end is inclusive: at exactly 200 ms it is already finished.
    EXPECT_TRUE(t.terminada(reloj.monotonoMs().count()));
    // With a duration of 0 it is finished at its own start instant.
    EXPECT_TRUE(TransicionEnCurso(T::ninguna, VelocidadTransicion::lenta, false, inicio).terminada(inicio));
}

struct CasoLienzo
{
    VelocidadTransicion velocidad;
    // Written by hand, so it must change together with the values checked in Duraciones. The test
    // halves it as an integer, so an odd value would lose a millisecond.
    int duracionMs;
};

class Lienzo : public ::testing::TestWithParam<CasoLienzo>
{
};

TEST_P(Lienzo, LaTransicionDuraLoQueDiceSuVelocidad)
{
    RelojFalso reloj;
    // Both screens fill the whole 400 × 300 with one colour, so the pixel at (200, 150) tells
    // which of them is seen, and how much.
    const PantallaDiagrama a = ApoyoEscena::pantalla(
        R"({"id":"r","tipo":"texto","marco":{"x":0,"y":0,"ancho":400,"alto":300},"caja":{"relleno":4294901760}})");
    const PantallaDiagrama b = ApoyoEscena::pantalla(
        R"({"id":"v","tipo":"texto","marco":{"x":0,"y":0,"ancho":400,"alto":300},"caja":{"relleno":4278255360}})");
    // The widget keeps using the simulated clock, which is declared first and therefore destroyed
    // after it.
    PantallaDiagramaWidget lienzo(a, ContextoDiagrama{}, nullptr, &reloj);
    UtilWidgets::mostrar(&lienzo, QSize(400, 300));
    // Time passes before the change so that the duration has to count from cambiarPantalla;
    // counted from when the canvas was shown, it would end 50 ms early and fail the check made 20
    // ms before the end.
    reloj.avanzar(50ms);
    lienzo.cambiarPantalla(b, T::fundido, GetParam().velocidad, false);
    EXPECT_TRUE(lienzo.enTransicion());
    reloj.avanzar(std::chrono::milliseconds(GetParam().duracionMs / 2));
    EXPECT_TRUE(lienzo.enTransicion());
    // A media transición se ven las dos: ni rojo puro ni verde puro.
    const QColor medio = UtilWidgets::capturar(&lienzo).pixelColor(200, 150);
    // Red gets the lower threshold because at the midpoint the outgoing screen is only about 0.1
    // opaque and the incoming one about 0.9.
    EXPECT_GT(medio.green(), 40);
    EXPECT_GT(medio.red(), 5);
    // The end is bracketed by 20 ms on each side: for 200 ms, still running at 100 + 80 = 180 and
    // finished at 220.
    reloj.avanzar(std::chrono::milliseconds(GetParam().duracionMs / 2 - 20));
    EXPECT_TRUE(lienzo.enTransicion());
    reloj.avanzar(40ms);
    EXPECT_FALSE(lienzo.enTransicion());
    EXPECT_EQ(UtilWidgets::capturar(&lienzo).pixelColor(200, 150), QColor(0, 255, 0));
}

// The duration names each case (200ms, 340ms, 600ms), so two rows cannot share one.
INSTANTIATE_TEST_SUITE_P(Velocidades, Lienzo,
                         ::testing::Values(CasoLienzo{VelocidadTransicion::rapida, 200},
                                           CasoLienzo{VelocidadTransicion::normal, 340},
                                           CasoLienzo{VelocidadTransicion::lenta, 600}),
                         [](const auto& info) { return std::to_string(info.param.duracionMs) + "ms"; });

// Shares the name Lienzo with the parameterised class without clashing, since those cases are
// registered under Velocidades/Lienzo.
TEST(Lienzo, SinTransicionCambiaEnElActo)
{
    RelojFalso reloj;
    PantallaDiagramaWidget lienzo(ApoyoEscena::pantalla(""), ContextoDiagrama{}, nullptr, &reloj);
    UtilWidgets::mostrar(&lienzo, QSize(400, 300));
    lienzo.cambiarPantalla(ApoyoEscena::pantalla(""), T::ninguna, VelocidadTransicion::lenta, false);
    // Checked without advancing the clock: the change must not wait for a first tick.
    EXPECT_FALSE(lienzo.enTransicion());
}

// Oculta (otra página encima, como el visor bajo el editor), una pantalla con flujo deja de pintar y de
// latir; al volver a verse sigue moviéndose.
TEST(Lienzo, OcultaNoPintaYAlVolverseSigue)
{
    RelojFalso reloj;
    QWidget ventana;
    // The window is the parent and deletes the canvas, so the reference is never deleted by hand;
    // the clock, declared before the window, outlives both.
    PantallaDiagramaWidget& lienzo = *new PantallaDiagramaWidget(
        ApoyoEscena::pantalla(
            R"({"id":"t","tipo":"tuberia","marco":{"x":20,"y":100,"ancho":360,"alto":1},"puntos":[[20,100],[380,100]],"grosor":8,"flujo":"siempre","colorFluido":4283410910})"),
        ContextoDiagrama{}, &ventana, &reloj);
    // No layout sizes the child, so it gets the window's size by hand.
    lienzo.resize(400, 300);
    int pintados = 0;
    QObject::connect(&lienzo, &PantallaDiagramaWidget::pintado, [&pintados] { ++pintados; });
    UtilWidgets::mostrar(&ventana, QSize(400, 300));
    reloj.avanzar(200ms);
    ASSERT_GT(pintados, 0) << "el flujo no se mueve: la prueba no mira nada";
    lienzo.hide();
    reloj.avanzar(50ms);
    // The count is reset 50 ms after hiding, so a frame already pending at that moment is not held
    // against the 500 ms that must stay at zero.
    pintados = 0;
    reloj.avanzar(500ms);
    EXPECT_EQ(pintados, 0);
    lienzo.show();
    reloj.avanzar(100ms);
    EXPECT_GT(pintados, 0);
}

} // namespace
