// Animaciones de los elementos: las curvas con rebote, cada entrada y salida en unas fases, los
// efectos continuos y sus ciclos, el animador sobre el tiempo de la escena y una pantalla del lienzo
// con el reloj simulado (la entrada empieza tras la transición y su retraso; reducir movimiento).

#include "ApoyoEscena.h"
#include "RelojFalso.h"

#include "Diagrama/Escena/AnimacionesElemento.h"
#include "Diagrama/Escena/ElementoDiagramaWidget.h"
#include "Diagrama/Escena/IconoAsignadoWidget.h"
#include "Diagrama/Escena/PantallaDiagramaWidget.h"
#include "Diagrama/Iconos/RegistroIconos.h"
#include "Vivo/Visor/DuracionesPantalla.h"

#include "Main/Compartido/PreferenciaMovimiento.h"

#include "Plataforma/Cajas/AlmacenCajas.h"
#include "Plataforma/Toolkit/Movimiento.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

using ApoyoEscena::elemento;

// Checks the animations from the bottom up: curves and transforms are called directly with a
// chosen progress, animators and cycles with explicit millisecond times, and whole screens are
// shown on a simulated clock that the test advances by hand. Nothing waits for real time, so a
// check can sit one millisecond before a boundary. The screen tests build the widget from JSON,
// advance the clock and then read a grabbed pixel or the state of a node. Movimiento and
// RegistroIconos are shared by the whole process, so the tests that change them set them back
// before ending.
TEST(Curvas, ExactamenteCeroYUnoEnSusExtremos)
{
    for (double r : {0.0, 0.3, 1.0}) {
        EXPECT_EQ(curvaEntrada(r, 0), 0) << r;
        EXPECT_EQ(curvaEntrada(r, 1), 1) << r;
        EXPECT_EQ(curvaSalida(r, 0), 0) << r;
        EXPECT_EQ(curvaSalida(r, 1), 1) << r;
    }
    // Con rebote la entrada rebasa 1 y la salida baja de 0; sin él, ninguna sale de [0, 1].
    double mayor = 0;
    double menor = 1;
    // Runs over 0.01 to 0.99 and leaves out the ends, already checked above. The two extremes are
    // gathered over the whole run because the overshoot is a property of the curve, not of one
    // particular t.
    for (int i = 1; i < 100; ++i) {
        const double t = i / 100.0;
        mayor = std::max(mayor, curvaEntrada(1, t));
        menor = std::min(menor, curvaSalida(1, t));
        EXPECT_GE(curvaEntrada(0, t), 0);
        EXPECT_LE(curvaEntrada(0, t), 1);
        EXPECT_GE(curvaSalida(0, t), 0);
    }
    EXPECT_GT(mayor, 1.05);
    EXPECT_LT(menor, -0.05);
    const double t = 0.4;
    // Here exp(-2.2) · cos(0.92π) is about -0.107, so the entry is already past its goal, at
    // 1.107. At t = 1 this expression alone gives about 0.998, so an exact 1 there needs more than
    // the formula.
    EXPECT_NEAR(curvaEntrada(0.5, t), 1 - std::exp(-5.5 * t) * std::cos(2.3 * std::numbers::pi * t), 1e-12);
    // With these numbers 0.16 · (1.4 − 2.5) = −0.176: the exit first backs away from its goal.
    EXPECT_NEAR(curvaSalida(0.5, t), t * t * (3.5 * t - 2.5), 1e-12);
}

// One row of the table: a type at a progress t, and where two opposite corners must land. Two
// points are enough to tell apart the shifts, uniform scales and turns listed below.
struct CasoEntrada
{
    // Becomes the suffix of the test name, where GoogleTest accepts only letters, digits and
    // underscores, without repeats; hence the underscores in the rows.
    const char* nombre;
    TipoAnimacion tipo;
    double t;
    QPointF origen;  // dónde queda la esquina (0, 0) del elemento
    QPointF esquina; // dónde queda la esquina (100, 50)
    double opacidad;
};

class Entradas : public ::testing::TestWithParam<CasoEntrada>
{
};

TEST_P(Entradas, TransformanComoSuTipo)
{
    const CasoEntrada& c = GetParam();
    // Un elemento de 100 × 50: dy = min(0.9 · 50 + 40, 260) = 85; dx = min(0.6 · 100 + 40, 320) = 100.
    const AspectoAnimacion a = transformarAnimacion(c.tipo, QSizeF(100, 50), c.t);
    const QPointF o = a.transformacion.map(QPointF(0, 0));
    const QPointF e = a.transformacion.map(QPointF(100, 50));
    EXPECT_NEAR(o.x(), c.origen.x(), 1e-6);
    EXPECT_NEAR(o.y(), c.origen.y(), 1e-6);
    EXPECT_NEAR(e.x(), c.esquina.x(), 1e-6);
    EXPECT_NEAR(e.y(), c.esquina.y(), 1e-6);
    EXPECT_NEAR(a.opacidad, c.opacidad, 1e-9);
    // The pointer is taken from the halfway point on, that point included; the two rows at exactly
    // 0.5 pin the limit.
    EXPECT_EQ(a.tomaPuntero, c.t >= 0.5);
}

// The shifts are the full distance times 1 − t: izquierda at 0.25 is 100 · 0.75 = 75 to the left.
// The opacities of the moving types fit 1.6 · t capped at 1 (0.25 gives 0.4, 0.5 gives 0.8), while
// fundido uses t itself.
INSTANTIATE_TEST_SUITE_P(
    Tabla, Entradas,
    ::testing::Values(
        CasoEntrada{"fundido", TipoAnimacion::fundido, 0.3, {0, 0}, {100, 50}, 0.3},
        CasoEntrada{"arriba_al_principio", TipoAnimacion::arriba, 0, {0, -85}, {100, -35}, 0},
        CasoEntrada{"abajo_mitad", TipoAnimacion::abajo, 0.5, {0, 42.5}, {100, 92.5}, 0.8},
        CasoEntrada{"izquierda", TipoAnimacion::izquierda, 0.25, {-75, 0}, {25, 50}, 0.4},
        CasoEntrada{"derecha_en_su_sitio", TipoAnimacion::derecha, 1, {0, 0}, {100, 50}, 1},
        CasoEntrada{"zoom_mitad", TipoAnimacion::zoom, 0.5, {25, 12.5}, {75, 37.5}, 0.8},
        // −108° y escala 0.4 alrededor del centro (50, 25).
        CasoEntrada{
            "girar_al_principio",
            TipoAnimacion::girar,
            0,
            {50 + 0.4 * (-50 * std::cos(-0.6 * std::numbers::pi) + 25 * std::sin(-0.6 * std::numbers::pi)),
             25 + 0.4 * (-50 * std::sin(-0.6 * std::numbers::pi) - 25 * std::cos(-0.6 * std::numbers::pi))},
            {50 + 0.4 * (50 * std::cos(-0.6 * std::numbers::pi) - 25 * std::sin(-0.6 * std::numbers::pi)),
             25 + 0.4 * (50 * std::sin(-0.6 * std::numbers::pi) + 25 * std::cos(-0.6 * std::numbers::pi))},
            0}),
    [](const auto& info) { return std::string(info.param.nombre); });

// Plain TEST cases do not derive from the fixture of the same name; the table runs apart, under
// the prefix Tabla.
TEST(Entradas, VoltearGiraAlrededorDelEjeVerticalConPerspectiva)
{
    // A 90°, de canto: todo el elemento cae sobre la recta vertical del pivote.
    const AspectoAnimacion canto = transformarAnimacion(TipoAnimacion::voltear, QSizeF(100, 50), 0);
    EXPECT_NEAR(canto.transformacion.map(QPointF(0, 10)).x(), 50, 1e-3);
    EXPECT_NEAR(canto.transformacion.map(QPointF(100, 40)).x(), 50, 1e-3);
    // A 45°: x' = 50 + cos · (x − 50) / w, w = 1 − 0.0012 · sen · (x − 50) (con el signo del giro de la
    // matriz); los dos lados se acercan al centro por distinto, y el alto cambia (perspectiva).
    const AspectoAnimacion medio = transformarAnimacion(TipoAnimacion::voltear, QSizeF(100, 50), 0.5);
    EXPECT_EQ(medio.transformacion.type(), QTransform::TxProject);
    const QPointF izq = medio.transformacion.map(QPointF(0, 0));
    const QPointF der = medio.transformacion.map(QPointF(100, 0));
    // With sin and cos at 0.707, w is about 0.958 on one side and 1.042 on the other, so the half
    // widths are about 36.9 and 33.9. Their sum, 70.8, stays close to the 70.7 of a turn without
    // perspective.
    EXPECT_NEAR(std::abs(izq.x() - 50) + std::abs(der.x() - 50), 2 * 50 * std::cos(std::numbers::pi / 4),
                0.5);
    // The two half widths differ by about 3, and a turn without perspective would make them equal.
    // Absolute values keep the check independent of which side comes nearer.
    EXPECT_GT(std::abs(std::abs(izq.x() - 50) - std::abs(der.x() - 50)), 0.5);
    // Both corners start at y = 0; only dividing by a different w can separate them.
    EXPECT_NE(izq.y(), der.y());
}

TEST(Entradas, RevelarRecortaDeIzquierdaADerechaPorElBloque)
{
    const AspectoAnimacion a = transformarAnimacion(TipoAnimacion::revelar, QSizeF(100, 50), 0.25);
    // Stops the test here if there is no clip, since the next line dereferences the optional.
    ASSERT_TRUE(a.recorte);
    // A quarter of the 100 width is uncovered. Vertically the clip leaves one element height free
    // above and below: from −50 to 100.
    EXPECT_EQ(*a.recorte, QRectF(0, -50, 25, 150));
    EXPECT_EQ(a.opacidad, 1);
    // En un contenedor que empieza 40 a la izquierda y mide 400: el barrido va por el contenedor.
    const AspectoAnimacion b =
        transformarAnimacion(TipoAnimacion::revelar, QSizeF(100, 50), 0.5, QRectF(-40, -10, 400, 200));
    // Half of the container's 400 is uncovered, starting at its left edge. The vertical range
    // still comes from the element's own height, not from the container's 200.
    EXPECT_EQ(*b.recorte, QRectF(-40, -50, 200, 150));
}

TEST(Animador, LaEntradaEmpiezaTrasLaTransicionYSuRetrasoYElReboteSoloEnLosTiposQueLoAdmiten)
{
    AnimadorElemento a(AnimacionElemento(TipoAnimacion::arriba, VelocidadAnimacion::normal, 1, 2000),
                       std::nullopt, QSizeF(100, 50), std::nullopt);
    // Until a phase is set there is no aspect to apply.
    EXPECT_FALSE(a.aspecto(0));
    a.fijarFase(FaseAnimaciones{false, 340}, 1000, true);
    // The transition's 340 ms and the element's own 2000 ms add up, so at 2339 the entry is one
    // millisecond from starting. The element must already be hidden and count as animated, or it
    // would flash before entering.
    ASSERT_TRUE(a.aspecto(1000 + 2339));
    EXPECT_EQ(a.aspecto(1000 + 2339)->opacidad, 0);
    EXPECT_TRUE(a.animado(1000 + 2339));
    // Con rebote pasa de su sitio (y negativo: encima) y acaba exactamente en él.
    double menor = 0;
    // The shift starts at y = −85, so −y starts at 85 and only drops below 0 once the element has
    // passed its place. The range covers the 500 ms of the entry.
    for (qint64 ms = 2340; ms <= 2840; ms += 10)
        menor = std::min(menor, -a.aspecto(1000 + ms)->transformacion.map(QPointF()).y());
    EXPECT_LT(menor, -1);
    EXPECT_EQ(a.aspecto(1000 + 2840)->transformacion.map(QPointF()), QPointF());
    EXPECT_FALSE(a.animado(1000 + 2840));
    // El rebote no cambia un fundido.
    EXPECT_EQ(AnimacionElemento(TipoAnimacion::fundido, VelocidadAnimacion::normal, 1).reboteEfectivo(), 0);
}

TEST(Animador, SinEntradaSeVeHastaQueSaleYConSoloEntradaSeQuedaAlSalir)
{
    AnimadorElemento salida(std::nullopt,
                            AnimacionElemento(TipoAnimacion::fundido, VelocidadAnimacion::rapida),
                            QSizeF(10, 10), std::nullopt);
    salida.fijarFase(FaseAnimaciones{}, 0, true);
    EXPECT_FALSE(salida.aspecto(100));
    // The exit begins when the phase changes, at 500, and lasts 280 ms: 640 is its midpoint and
    // 780 its end, where the element must be fully gone.
    salida.fijarFase(FaseAnimaciones{true, 0}, 500, true);
    EXPECT_NEAR(salida.aspecto(500)->opacidad, 1, 1e-9);
    EXPECT_NEAR(salida.aspecto(640)->opacidad, 1 - curvaSalida(0, 0.5), 1e-9);
    EXPECT_EQ(salida.aspecto(780)->opacidad, 0);

    AnimadorElemento entrada(AnimacionElemento(TipoAnimacion::fundido, VelocidadAnimacion::rapida),
                             std::nullopt, QSizeF(10, 10), std::nullopt);
    entrada.fijarFase(FaseAnimaciones{}, 0, true);
    // The entry ended long before 1000. With no exit animation, the leaving phase must keep the
    // final aspect and neither hide the element nor replay the entry.
    entrada.fijarFase(FaseAnimaciones{true, 0}, 1000, true);
    EXPECT_EQ(entrada.aspecto(1500)->opacidad, 1);
    // Sin movimiento nada se anima.
    AnimadorElemento quieto(AnimacionElemento(TipoAnimacion::arriba, VelocidadAnimacion::lenta), std::nullopt,
                            QSizeF(10, 10), std::nullopt);
    // The last argument turns motion off: 10 ms into a slow entry there would otherwise be a
    // partial aspect.
    quieto.fijarFase(FaseAnimaciones{}, 0, false);
    EXPECT_FALSE(quieto.aspecto(10));
}

TEST(Continuos, SusCiclosYSusValoresEnUnasFases)
{
    EXPECT_EQ(AnimacionContinua(TipoAnimContinua::girar, VelocidadAnimacion::normal).periodoMs(), 4500);
    EXPECT_EQ(AnimacionContinua(TipoAnimContinua::temblar, VelocidadAnimacion::rapida).periodoMs(), 1260);
    EXPECT_EQ(AnimacionContinua(TipoAnimContinua::latir, VelocidadAnimacion::lenta).periodoMs(), 3200);
    const QSizeF t(100, 40);
    // Follows the middle of the 100 × 40 element, which shows a shift but stays still under a turn
    // or scale around it.
    const auto centro = [&](const AspectoContinuo& a) { return a.transformacion.map(QPointF(50, 20)); };
    const AnimacionContinua flotar(TipoAnimContinua::flotar, VelocidadAnimacion::normal, 1);
    // min(4 + 20, 0.25 · 40) = 10.
    EXPECT_NEAR(centro(efectoContinuo(flotar, t, 0.25, 0)).y(), 10, 1e-9);
    const AnimacionContinua latir(TipoAnimContinua::latir, VelocidadAnimacion::normal, 1);
    // Two beats per cycle: the first peaks at 1/16 with 1.15, the second a quarter of a cycle
    // later with 70 % of that growth, 1.105. By 0.7 the element is at rest.
    EXPECT_NEAR(efectoContinuo(latir, t, 1.0 / 16, 0).transformacion.m11(), 1.15, 1e-9);
    EXPECT_NEAR(efectoContinuo(latir, t, 0.25 + 1.0 / 16, 0).transformacion.m11(), 1 + 0.15 * 0.7, 1e-9);
    EXPECT_TRUE(efectoContinuo(latir, t, 0.7, 0).transformacion.isIdentity());
    const AnimacionContinua temblar(TipoAnimContinua::temblar, VelocidadAnimacion::rapida, 0.5);
    EXPECT_TRUE(efectoContinuo(temblar, t, 0.36, 0).transformacion.isIdentity());
    EXPECT_FALSE(efectoContinuo(temblar, t, 0.1, 0).transformacion.isIdentity());
    const AnimacionContinua respirar(TipoAnimContinua::respirar, VelocidadAnimacion::normal, 0.5);
    EXPECT_NEAR(efectoContinuo(respirar, t, 0.5, 0).opacidad, 1 - 0.45, 1e-9);
    const AnimacionContinua brillo(TipoAnimContinua::brillo, VelocidadAnimacion::normal, 0.5);
    EXPECT_NEAR(*efectoContinuo(brillo, t, 0.275, 0).brilloDesplazamiento, 0, 1e-9);
    EXPECT_NEAR(*efectoContinuo(brillo, t, 0.8, 0).brilloDesplazamiento, 1.5 * 2.4, 1e-9);
    // A 0 as third argument does not switch the glow off: half way through the cycle it still has
    // opacity 0.2.
    const AnimacionContinua resplandor(TipoAnimContinua::resplandor, VelocidadAnimacion::normal, 0);
    const auto r = efectoContinuo(resplandor, t, 0.5, 12).resplandor;
    ASSERT_TRUE(r);
    EXPECT_EQ(r->color, 0xFFBE2918u);
    EXPECT_NEAR(r->opacidad, 0.2, 1e-9);
    EXPECT_NEAR(r->desenfoque, 22, 1e-9);
    const AnimacionContinua rebotar(TipoAnimContinua::rebotar, VelocidadAnimacion::normal, 1);
    // Arriba del todo en p = 0.3: h = min(32, 16) = 16; el pie sube 16.
    EXPECT_NEAR(efectoContinuo(rebotar, t, 0.3, 0).transformacion.map(QPointF(50, 40)).y(), 24, 1e-9);
    const AnimacionContinua girar(TipoAnimContinua::girar, VelocidadAnimacion::normal);
    EXPECT_NEAR(centro(efectoContinuo(girar, t, 0.25, 0)).x(), 50, 1e-9);
    // The middle of the right side, 50 from the centre, ends 50 below it: a quarter turn
    // clockwise, as y grows downwards.
    EXPECT_NEAR(efectoContinuo(girar, t, 0.25, 0).transformacion.map(QPointF(100, 20)).y(), 70, 1e-9);
}

TEST(Continuos, ElRelojRepiteConSuPeriodoYSeQuedaEnElDesfaseCuandoEstaQuieto)
{
    AnimacionContinuaWidget w;
    const AnimacionContinua latir(TipoAnimContinua::latir, VelocidadAnimacion::normal, 0.5, 0.25);
    w.fijar(latir, false, 1000);
    EXPECT_NEAR(w.fase(1000 + 900), 0.75, 1e-9);
    // 2250 ms are 1.25 cycles of 1800; with the 0.25 offset that makes 1.5, and only the fraction
    // counts.
    EXPECT_NEAR(w.fase(1000 + 1800 + 450), 0.5, 1e-9);
    // Otro efecto del mismo periodo sigue su ciclo; uno de otro periodo lo empieza de nuevo.
    w.fijar(AnimacionContinua(TipoAnimContinua::flotar, VelocidadAnimacion::normal, 0.5, 0.25), false, 1450);
    // Had the change at 1450 restarted the cycle, the phase here would be 0.25 + 450 / 1800 = 0.5.
    EXPECT_NEAR(w.fase(1000 + 900), 0.75, 1e-9);
    w.fijar(AnimacionContinua(TipoAnimContinua::girar, VelocidadAnimacion::normal, 0.5, 0.25), false, 2000);
    // The new period is 4500 and counts from 2000: 0.25 + 2250 / 4500 = 0.75.
    EXPECT_NEAR(w.fase(2000 + 2250), 0.75, 1e-9);
    w.fijar(latir, true, 3000);
    EXPECT_NEAR(w.fase(5000), 0.25, 1e-9);
    EXPECT_FALSE(w.corriendo());
}

// Un texto que entra desde arriba tras 200 ms de retraso, en una pantalla de 400 × 320.
const std::string entrante = R"({"id":"t","tipo":"texto","marco":{"x":100,"y":100,"ancho":200,"alto":60},)"
                             R"("texto":"Hola","caja":{"relleno":4280361249},)"
                             R"("animEntrada":{"tipo":"arriba","velocidad":"rapida","retrasoMs":200}})";

QColor centroDe(PantallaDiagramaWidget& w)
{
    // The point is 10 to the right of and 5 below the corner of the element's box. It works as a
    // scene coordinate because the tests give the widget the same 400 × 320 size as the screen.
    return w.grab().toImage().pixelColor(110, 105);
}

TEST(PantallaConFases, LaEntradaCorreSobreElRelojDelProyectoTrasSuRetraso)
{
    RelojFalso reloj;
    PantallaDiagramaWidget w(ApoyoEscena::pantalla(entrante), ContextoDiagrama{}, nullptr, &reloj);
    w.resize(400, 320);
    w.show();
    // Without this call the entry animation is not played and the element shows at once, as the
    // editor case further down checks.
    w.usarFases();
    // Antes de su retraso no se ve: el fondo blanco.
    reloj.avanzar(std::chrono::milliseconds(150));
    EXPECT_EQ(centroDe(w), QColor(Qt::white));
    reloj.avanzar(std::chrono::milliseconds(400));
    // 550 ms have now passed, beyond the 480 of the whole entry: 200 of delay plus 280 of
    // animation.
    EXPECT_NE(centroDe(w), QColor(Qt::white));
    const auto& e = dynamic_cast<const ElementoDiagramaWidget&>(*w.escena().nodo(QStringLiteral("t")));
    EXPECT_FALSE(e.animador().animado(reloj.monotonoMs().count()));
    EXPECT_EQ(duracionEntrada(w.escena().pantalla()).count(), 480);
}

TEST(PantallaConFases, ConReducirMovimientoSeVeEnSeguidaYSinFasesNuncaEntra)
{
    RelojFalso reloj;
    Movimiento::instancia().forzar(true);
    PantallaDiagramaWidget w(ApoyoEscena::pantalla(entrante), ContextoDiagrama{}, nullptr, &reloj);
    w.resize(400, 320);
    w.show();
    w.usarFases();
    // 20 ms is well inside the 200 ms delay, so seeing the element proves that the delay is
    // skipped too, not just the movement.
    reloj.avanzar(std::chrono::milliseconds(20));
    EXPECT_NE(centroDe(w), QColor(Qt::white));
    // Lifts the forced setting for the rest of the process and for the editor below. The check
    // before it is an EXPECT, which does not leave the test on failure, so this line is still
    // reached.
    Movimiento::instancia().forzar(std::nullopt);

    PantallaDiagramaWidget editor(ApoyoEscena::pantalla(entrante), ContextoDiagrama{}, nullptr, &reloj);
    editor.resize(400, 320);
    editor.show();
    reloj.avanzar(std::chrono::milliseconds(20));
    EXPECT_NE(centroDe(editor), QColor(Qt::white));
}

// Un icono de dos variantes (0 y 1, sin animación) que llega del backend, en un elemento que lee eq#1.
const QString iconoEscena = QStringLiteral(
    R"({"id":"vent_escena","nombre":"V","variantes":[)"
    R"({"id":"a","valor":0,"capas":[{"t":"forma","d":"M10 10L90 90","trazo":4278190080,"grosor":4}]},)"
    R"({"id":"b","valor":1,"capas":[{"t":"forma","d":"M10 90L90 10","trazo":4278190080,"grosor":4}]}]})");
const std::string elementoIcono =
    R"({"id":"i","tipo":"icono","marco":{"x":20,"y":20,"ancho":80,"alto":80},)"
    R"("icono":{"icono":"vent_escena","fuente":{"controlUuid":"eq","parametroId":1}}})";

TEST(IconoEnPantalla, OtraVarianteMorfaNuevePorDecimasSobreElRelojDelProyecto)
{
    RelojFalso reloj;
    RegistroIconos::instancia().aplicar({iconoEscena});
    // The context's functions keep a pointer to this object, so it is declared before the widget
    // and outlives it.
    ApoyoEscena::Valores v;
    v.fijar(QStringLiteral("eq#1"), 0);
    PantallaDiagramaWidget w(ApoyoEscena::pantalla(elementoIcono), v.contexto(), nullptr, &reloj);
    w.resize(400, 320);
    w.show();
    reloj.avanzar(std::chrono::milliseconds(50));
    const auto* e = dynamic_cast<const ElementoDiagramaWidget*>(w.escena().nodo(QStringLiteral("i")));
    ASSERT_TRUE(e);
    ASSERT_EQ(e->hijos().size(), 1u);
    const auto* icono = dynamic_cast<const IconoAsignadoWidget*>(e->hijos().front().get());
    ASSERT_TRUE(icono && icono->vista());
    const EstadoIconoAnimado& estado = icono->vista()->estado();
    EXPECT_FALSE(estado.corriendo());
    v.fijar(QStringLiteral("eq#1"), 1);
    // Changing the stored value notifies nobody; this call makes the screen read it again and
    // start the morph.
    w.valoresCambiados();
    EXPECT_TRUE(estado.enMorfo());
    // 880 of 900 ms: almost complete but still morphing. The next 40 reach 920, past the end.
    reloj.avanzar(std::chrono::milliseconds(880));
    EXPECT_TRUE(estado.enMorfo());
    EXPECT_GT(estado.progreso(), 0.9);
    reloj.avanzar(std::chrono::milliseconds(40));
    EXPECT_FALSE(estado.enMorfo());
    EXPECT_FALSE(estado.corriendo());
    // El mismo texto otra vez no cambia nada; sin la definición, el elemento queda vacío.
    RegistroIconos::instancia().aplicar({iconoEscena});
    EXPECT_EQ(icono->vista()->entrada().variante->id, QStringLiteral("b"));
    EXPECT_FALSE(estado.enMorfo());
    // Empties the shared registry for later tests as well. The view disappears with the
    // definition, so estado, a reference obtained through it, is not read from here on.
    RegistroIconos::instancia().aplicar({});
    EXPECT_EQ(icono->vista(), nullptr);
}

TEST(ReducirMovimiento, ElAjusteDeLaAplicacionSeGuardaEnSuCajaYAvisa)
{
    // El almacén vive lo que el proceso: el ajuste guarda en él sus cambios.
    static QTemporaryDir carpeta;
    // Declared after the folder, so it is destroyed first, while the directory still exists.
    static AlmacenCajas almacen(carpeta.path());
    Movimiento& m = Movimiento::instancia();
    cargarPreferenciaMovimiento(almacen);
    ASSERT_FALSE(m.reducirMovimiento());
    int avisos = 0;
    QObject contexto;
    // The singleton outlives this test. Tying the connection to contexto ends it on return, before
    // the counter captured by reference goes away.
    QObject::connect(&m, &Movimiento::cambiado, &contexto, [&] { ++avisos; });
    m.fijarReducirMovimiento(true);
    EXPECT_TRUE(m.animacionesDesactivadas());
    EXPECT_EQ(avisos, 1);
    // Loading again finds the stored true; as the value does not change, there is no new notice.
    cargarPreferenciaMovimiento(almacen);
    EXPECT_TRUE(m.reducirMovimiento());
    EXPECT_EQ(avisos, 1);
    // Also leaves the shared setting off for whatever runs next in the process.
    m.fijarReducirMovimiento(false);
    EXPECT_FALSE(m.animacionesDesactivadas());
    EXPECT_EQ(avisos, 2);
}

} // namespace
