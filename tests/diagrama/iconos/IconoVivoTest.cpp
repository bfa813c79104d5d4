// El icono vivo: lo que cada clase de animación hace en unas fases, la mezcla de animaciones, las
// fases del motor, el reloj y el morfo sobre tiempos dados, la recarga del registro sin reiniciar el
// morfo, el corte de guiones en contornos conocidos y fotogramas a tiempos fijos frente a imágenes
// guardadas (VELMORA_ACTUALIZAR_REFERENCIAS=1 las reescribe), y la caché de fotogramas frente a la
// pintura directa.

#include "Diagrama/Documento/IconoAsignado.h"
#include "Diagrama/Escena/IconoAsignadoWidget.h"
#include "Diagrama/Iconos/CacheFotogramasIcono.h"
#include "Diagrama/Iconos/JsonIcono.h"
#include "Diagrama/Iconos/PintorIconoVivo.h"
#include "Diagrama/Iconos/RegistroIconos.h"

#include "Plataforma/Toolkit/Movimiento.h"

#include <QBackingStore>
#include <QImage>
#include <QPainter>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <tuple>

namespace {

constexpr double pi = std::numbers::pi;

// The id doubles as the visible name, and the layer list is taken by value and moved in. Without a
// value the variant keeps `valor` empty, so only the fan variants, which pass 0, 1 and 2, can be
// picked by value.
VarianteIcono hacerVariante(const QString& id, QList<PunteroCapa> capas,
                            std::optional<double> valor = std::nullopt)
{
    VarianteIcono v;
    v.id = id;
    v.nombre = id;
    v.capas = std::move(capas);
    v.valor = valor;
    return v;
}

// Sets only the type and its three magnitudes; period, pause, pivot and fading keep the defaults
// of AnimIcono, and a test that depends on one of them sets it afterwards. The default pivot is
// (50, 50), as the blending test below bears out.
AnimIcono anim(TipoAnimIcono tipo, double cantidad = 0, double dx = 0, double dy = 0)
{
    AnimIcono a;
    a.tipo = tipo;
    a.cantidad = cantidad;
    a.dx = dx;
    a.dy = dy;
    return a;
}

// One row of the table: an animation, the phase `f` as a fraction of its cycle, the weight `w` at
// which it acts, and the whole effect expected. Fields of `esperado` that a row leaves out keep
// their defaults, so the row also demands that the animation does not touch them.
struct CasoAnim
{
    const char* nombre;
    AnimIcono anim;
    double f;
    double w;
    EfectoIcono esperado;
};

class ClasesAnim : public ::testing::TestWithParam<CasoAnim>
{
};

// The effect starts from its default state and `aplicar` changes it in place. All seven fields are
// compared on each row, so an animation that leaks into a field it should not touch fails too.
TEST_P(ClasesAnim, CambianElEfectoEnSuFase)
{
    const CasoAnim& c = GetParam();
    EfectoIcono e;
    c.anim.aplicar(e, c.f, c.w);
    EXPECT_NEAR(e.dx, c.esperado.dx, 1e-9);
    EXPECT_NEAR(e.dy, c.esperado.dy, 1e-9);
    EXPECT_NEAR(e.giro, c.esperado.giro, 1e-9);
    EXPECT_NEAR(e.sx, c.esperado.sx, 1e-9);
    EXPECT_NEAR(e.sy, c.esperado.sy, 1e-9);
    EXPECT_NEAR(e.opacidad, c.esperado.opacidad, 1e-9);
    EXPECT_NEAR(e.avance, c.esperado.avance, 1e-9);
}

// Carries an offset and the fading flag together. The table applies it at phase 0.5 with weight
// 0.1 and expects half the offset and full opacity: the weight does not shrink the slide, and the
// fade leaves the middle of the cycle opaque.
AnimIcono deslizarDesvaneciendo()
{
    AnimIcono a = anim(TipoAnimIcono::deslizar, 0, 10, -20);
    a.desvanecer = true;
    return a;
}

// `pausa` is the share of the cycle spent at rest at the end. With 0.25 the turn takes the first
// 0.75 of the phase, so phase 0.375 is half way and gives 180 degrees, and from 0.75 on the
// rotation stays at 360.
AnimIcono girarPausado(double pausa)
{
    AnimIcono a = anim(TipoAnimIcono::girarPausado, 1);
    a.pausa = pausa;
    return a;
}

// Sines and cosine of the shake at phase 0.1, with 3, 7, 5 and 2 oscillations per cycle. The
// "vibrar" row has to keep phase 0.1, because these values are worked out for it alone.
const double s3 = std::sin(3 * 2 * pi * 0.1);
const double s7 = std::sin(7 * 2 * pi * 0.1);
const double c5 = std::cos(5 * 2 * pi * 0.1);
const double s2 = std::sin(2 * 2 * pi * 0.1);

// The weights differ on purpose between rows. Swinging 20 degrees at a quarter cycle with weight
// 0.5 gives 10, and a pulse of 0.2 with the same weight gives a scale of 1.1, while turning,
// flowing and sliding ignore it: one turn at phase 0.25 gives 90 degrees even at weight 0.3. The
// row names become test names, so they must be unique and use only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Tabla, ClasesAnim,
    ::testing::Values(
        CasoAnim{"girar_cantidad_0_no_gira", anim(TipoAnimIcono::girar, 0), 0.5, 1, {}},
        CasoAnim{"girar_una_vuelta", anim(TipoAnimIcono::girar, 1), 0.25, 0.3, {.giro = 90}},
        CasoAnim{"girar_al_reves", anim(TipoAnimIcono::girar, -1), 0.5, 1, {.giro = -180}},
        CasoAnim{"oscilar_cuarto", anim(TipoAnimIcono::oscilar, 20), 0.25, 0.5, {.giro = 10}},
        CasoAnim{"mover_mitad", anim(TipoAnimIcono::mover, 0, 6, -4), 0.5, 1, {.dx = 6, .dy = -4}},
        CasoAnim{"mover_principio", anim(TipoAnimIcono::mover, 0, 6, -4), 0, 1, {}},
        CasoAnim{"latir_mitad", anim(TipoAnimIcono::latir, 0.2), 0.5, 0.5, {.sx = 1.1, .sy = 1.1}},
        CasoAnim{"parpadear_mitad", anim(TipoAnimIcono::parpadear, 0.3), 0.5, 1, {.opacidad = 0.3}},
        CasoAnim{"onda_principio", anim(TipoAnimIcono::onda, 0.5), 0, 1, {}},
        CasoAnim{"onda_casi_al_final",
                 anim(TipoAnimIcono::onda, 0.5),
                 0.999,
                 1,
                 {.sx = 1.4995, .sy = 1.4995, .opacidad = std::pow(0.001, 1.6)}},
        CasoAnim{"vibrar",
                 anim(TipoAnimIcono::vibrar, 2),
                 0.1,
                 1,
                 {.dx = 2 * (0.7 * s3 + 0.3 * s7), .dy = 2 * (0.6 * c5 + 0.4 * s2)}},
        CasoAnim{"fluir", anim(TipoAnimIcono::fluir, 10), 0.3, 0.2, {.avance = -3}},
        CasoAnim{
            "deslizar_desvanece", deslizarDesvaneciendo(), 0.5, 0.1, {.dx = 5, .dy = -10, .opacidad = 1}},
        CasoAnim{"estirar", anim(TipoAnimIcono::estirar, 0.4), 0.5, 1, {.sy = 1.4}},
        CasoAnim{"girarPausado_acaba_al_75", girarPausado(0.25), 0.75, 1, {.giro = 360}},
        CasoAnim{"girarPausado_quieto_despues", girarPausado(0.25), 0.9, 1, {.giro = 360}},
        CasoAnim{"girarPausado_mitad_del_giro", girarPausado(0.25), 0.375, 1, {.giro = 180}},
        CasoAnim{"golpe_en_su_pico", anim(TipoAnimIcono::golpe, 0.3), 0.1, 1, {.sx = 1.3, .sy = 1.3}},
        CasoAnim{"golpe_nada_desde_0_2", anim(TipoAnimIcono::golpe, 0.3), 0.2, 1, {}},
        CasoAnim{"golpe_nada_al_final", anim(TipoAnimIcono::golpe, 0.3), 0.95, 1, {}}),
    [](const auto& info) { return std::string(info.param.nombre); });

// At 0.25 the numbers move a quarter of the way from `a` to `b`: period 1 to 3 gives 1.5, and the
// pivot goes from the default (50, 50) towards (70, 30) and lands on (55, 45). The type does not
// wait: it is that of `b` already at 0.25, whereas the fading flag changes at 0.5, that point
// included.
TEST(MezclaAnim, InterpolaLosNumerosYTomaDesvanecerDeBDesdeLaMitad)
{
    AnimIcono a = anim(TipoAnimIcono::girar, 1);
    a.periodo = 1;
    AnimIcono b = anim(TipoAnimIcono::deslizar, 3, 10, 20);
    b.periodo = 3;
    b.desvanecer = true;
    b.pivote = QPointF(70, 30);
    const AnimIcono m = AnimIcono::mezcla(a, b, 0.25);
    EXPECT_EQ(m.tipo, TipoAnimIcono::deslizar);
    EXPECT_DOUBLE_EQ(m.periodo, 1.5);
    EXPECT_DOUBLE_EQ(m.cantidad, 1.5);
    EXPECT_DOUBLE_EQ(m.dx, 2.5);
    EXPECT_EQ(m.pivote, QPointF(55, 45));
    EXPECT_FALSE(m.desvanecer);
    EXPECT_TRUE(AnimIcono::mezcla(a, b, 0.5).desvanecer);
}

// The first step only records the time and returns 0, since there is nothing to measure from.
// Later steps return the elapsed seconds, cut to 0.1, so the gap from 5.05 to 9 cannot make the
// phases leap.
TEST(Motor, ElPasoSeLimitaYLaFaseLlevaSuRetraso)
{
    MotorIcono m;
    EXPECT_EQ(m.paso(5), 0);
    EXPECT_NEAR(m.paso(5.05), 0.05, 1e-12);
    EXPECT_DOUBLE_EQ(m.paso(9), 0.1);
    // Sin paso, en su retraso.
    EXPECT_DOUBLE_EQ(m.fase(QStringLiteral("/0:0girar"), 2, 0, 0.25), 0.25);
    // The second argument is a speed in cycles per second and the third the step: 2 × 0.1 adds 0.2
    // to the stored phase, and the delay of 0.25 is put on top to give 0.45.
    EXPECT_DOUBLE_EQ(m.fase(QStringLiteral("/0:0girar"), 2, 0.1, 0.25), 0.45);
    // Vuelta entera: solo la parte fraccionaria.
    EXPECT_NEAR(m.fase(QStringLiteral("/0:0girar"), 10, 0.1, 0.25), 0.45, 1e-12);
    // What is stored leaves out the delay: 0.2 after the first advance, then 1.2 with the whole
    // turn dropped. Keeping the delay in the stored phase would add it again on each frame.
    EXPECT_NEAR(*m.guardada(QStringLiteral("/0:0girar")), 0.2, 1e-12);
}

// Dos variantes de un ventilador: quieto (sin animación) y en marcha (girar); una tercera en marcha
// más rápida.
std::shared_ptr<FormaIcono> aspa(std::optional<AnimIcono> giro = std::nullopt)
{
    // The blade is 10 × 80 and centred on (50, 50), the default pivot, so it spins about its own
    // middle. It looks the same after half a turn, which matters when images of two phases are
    // compared.
    auto f = std::make_shared<FormaIcono>();
    f->forma = Forma::rect(45, 10, 10, 80);
    f->relleno = 0xFF1F6FEB;
    if (giro)
        f->anims.append(*giro);
    return f;
}

// One full turn every `periodo` seconds, so `giro(0.5)` is the faster one, at two turns per
// second.
AnimIcono giro(double periodo)
{
    AnimIcono a = anim(TipoAnimIcono::girar, 1);
    a.periodo = periodo;
    return a;
}

// The tests refer to these variants by index: 0 is still, 1 spins once per second and 2 twice.
// Each call builds a new definition with new layers, so a test that needs the same object must
// hold on to one result instead of calling again.
PunteroIcono ventilador(const QString& id = QStringLiteral("vent_prueba"))
{
    const VarianteIcono parado = hacerVariante(QStringLiteral("parado"), {aspa()}, 0.0);
    const VarianteIcono marcha = hacerVariante(QStringLiteral("marcha"), {aspa(giro(1))}, 1.0);
    const VarianteIcono rapido = hacerVariante(QStringLiteral("rapido"), {aspa(giro(0.5))}, 2.0);
    return std::make_shared<const DefinicionIcono>(id, QStringLiteral("Ventilador"),
                                                   QList<VarianteIcono>{parado, marcha, rapido});
}

// Points at the element inside the definition's own list, which is why the tests can compare
// `saliente()` with `&d->variantes()[i]` by address. The index must be one of the list's.
PunteroVariante variante(const PunteroIcono& d, int i)
{
    return {d, &d->variantes()[i]};
}

// The last value is the flag that holds the icon still; the test on motionless icons sets it to
// true by hand.
EstadoIconoAnimado::Entrada entrada(const PunteroIcono& d, int i)
{
    return {variante(d, i), d->id(), false};
}

// Pasos del lienzo cada 16 ms hasta `hastaMs`.
void pasos(EstadoIconoAnimado& e, qint64& ms, qint64 hastaMs)
{
    // `ms` is a reference and comes out at the first time not yet stepped, so successive calls
    // carry on along the same 16 ms grid. From 16 up to 1000 the last step is 992 and `ms` is left
    // at 1008.
    for (; ms <= hastaMs; ms += 16)
        e.paso(ms);
}

// A change of variant keeps the clock running until the morph is over even if the new variant has
// nothing to animate, and only then lets it stop.
TEST(Morfo, DuraNuevePorDecimasYParaElRelojSobreUnaVarianteQuieta)
{
    const PunteroIcono d = ventilador();
    EstadoIconoAnimado e;
    e.iniciar(entrada(d, 1), true, 0);
    EXPECT_TRUE(e.corriendo());
    qint64 ms = 16;
    pasos(e, ms, 1000);
    const double antes = e.tiempo();
    e.fijar(entrada(d, 0), ms);
    EXPECT_TRUE(e.enMorfo());
    EXPECT_EQ(e.saliente(), &d->variantes()[1]);
    EXPECT_FALSE(e.iconoCambiado());
    // The limit is worked out before the loop moves `ms`. The steps go from 1008 to 1888, and the
    // last one is 896 ms after the step at 992 that set `antes`: just under 0.9 s, so the morph is
    // still on.
    pasos(e, ms, ms + 880);
    EXPECT_TRUE(e.enMorfo());
    EXPECT_LT(e.tiempo() - antes, 0.9);
    // Steps 1904, 1920 and 1936 cross the 0.9 s mark. From there the progress is exactly 1 and, as
    // variant 0 has no animation, the clock stops by itself.
    pasos(e, ms, ms + 40);
    EXPECT_FALSE(e.enMorfo());
    EXPECT_GE(e.tiempo() - antes, 0.9);
    EXPECT_FALSE(e.corriendo());
    EXPECT_EQ(e.progreso(), 1);
    // Parado: el tiempo ya no crece.
    const double quieto = e.tiempo();
    // With the clock stopped a step returns false and changes nothing, however late it comes.
    EXPECT_FALSE(e.paso(ms + 500));
    EXPECT_EQ(e.tiempo(), quieto);
}

// The icon starts at rest and it is the morph that starts the clock; since the variant it reaches
// is animated, the clock goes on after the morph ends.
TEST(Morfo, SobreUnaVarianteAnimadaElRelojSigueYElTiempoNoVuelveAtras)
{
    const PunteroIcono d = ventilador();
    EstadoIconoAnimado e;
    e.iniciar(entrada(d, 0), true, 0);
    EXPECT_FALSE(e.corriendo());
    e.fijar(entrada(d, 1), 100);
    ASSERT_TRUE(e.corriendo());
    qint64 ms = 116;
    pasos(e, ms, 1200);
    EXPECT_FALSE(e.enMorfo());
    EXPECT_TRUE(e.corriendo());
    // Parar y volver a arrancar toma el tiempo de entonces como base.
    const double t = e.tiempo();
    e.fijarMovimiento(false, ms);
    EXPECT_FALSE(e.corriendo());
    // The five seconds of pause must not enter the icon's time. It resumes from the value it had
    // when stopped, and 20 ms later has grown by 0.02 s, so phases do not jump on resuming.
    e.fijarMovimiento(true, ms + 5000);
    e.paso(ms + 5000 + 20);
    EXPECT_NEAR(e.tiempo(), t + 0.02, 1e-9);
}

// Progress eases in and out along a cubic over the 900 ms. At 225 ms a quarter has gone by and the
// result is 4 × 0.25³ = 0.0625; at 675 ms three quarters have, and it is 1 − 0.5³ / 2 = 0.9375.
TEST(Morfo, ProgresoCubicoYUnSegundoCambioEmpiezaDeNuevoDesdeLaEntradaAnterior)
{
    const PunteroIcono d = ventilador();
    EstadoIconoAnimado e;
    e.iniciar(entrada(d, 0), true, 0);
    e.fijar(entrada(d, 1), 0);
    e.paso(0);
    e.paso(225);
    // p = 0.25: 4 p³.
    EXPECT_NEAR(e.progreso(), 4 * std::pow(0.25, 3), 1e-9);
    e.paso(675);
    EXPECT_NEAR(e.progreso(), 1 - std::pow(2 - 2 * 0.75, 3) / 2, 1e-9);
    // Changing again in mid-morph does not start from the half-blended drawing: the outgoing
    // variant becomes the one that was coming in, whole, and progress returns to 0.
    e.fijar(entrada(d, 2), 675);
    EXPECT_EQ(e.saliente(), &d->variantes()[1]);
    EXPECT_EQ(e.progreso(), 0);
}

// An ignored step does not move the reference either: 1013 is accepted because it is measured from
// 1000, not from the rejected 1012, and it adds the full 0.013 s. `tomaria` answers the same
// question for a time without taking the step, now counting from 1013.
TEST(Morfo, PasosAMenosDe13msSeIgnoran)
{
    const PunteroIcono d = ventilador();
    EstadoIconoAnimado e;
    e.iniciar(entrada(d, 1), true, 1000);
    e.paso(1000);
    EXPECT_FALSE(e.paso(1012));
    EXPECT_TRUE(e.paso(1013));
    EXPECT_DOUBLE_EQ(e.tiempo(), 0.013);
    EXPECT_FALSE(e.tomaria(1025));
    EXPECT_TRUE(e.tomaria(1026));
}

// Setting the same variant of the same definition again is no change at all. The second definition
// has an identical drawing but another id, and that is enough to morph and to report that the icon
// changed, so the whole icon fades instead of matching layers.
TEST(Morfo, ElMismoObjetoNoMorfaYOtroIconoFundeEntero)
{
    const PunteroIcono d = ventilador();
    const PunteroIcono otro = ventilador(QStringLiteral("otro"));
    EstadoIconoAnimado e;
    e.iniciar(entrada(d, 0), true, 0);
    e.fijar(entrada(d, 0), 10);
    EXPECT_FALSE(e.enMorfo());
    EXPECT_FALSE(e.corriendo());
    e.fijar(entrada(otro, 0), 20);
    EXPECT_TRUE(e.enMorfo());
    EXPECT_TRUE(e.iconoCambiado());
}

// Two separate ways of having no motion: movement switched off for the state, and an entry marked
// as still. In both the change to the spinning variant is immediate and the clock stays off,
// although that variant has an animation.
TEST(Morfo, SinMovimientoOQuietaLaVarianteNuevaSeVeEnSeguida)
{
    const PunteroIcono d = ventilador();
    EstadoIconoAnimado e;
    e.iniciar(entrada(d, 0), false, 0);
    e.fijar(entrada(d, 1), 10);
    EXPECT_FALSE(e.enMorfo());
    EXPECT_FALSE(e.corriendo());
    EstadoIconoAnimado q;
    q.iniciar({variante(d, 0), d->id(), true}, true, 0);
    q.fijar({variante(d, 1), d->id(), true}, 10);
    EXPECT_FALSE(q.enMorfo());
    EXPECT_FALSE(q.corriendo());
}

// A layer with opacity 0 does not count as animated, since its motion could not be seen and would
// only cause repaints.
TEST(Morfo, UnaCapaAnimadaInvisibleNoEnciendeElReloj)
{
    auto f = aspa(giro(1));
    f->opacidad = 0;
    auto d = std::make_shared<const DefinicionIcono>(
        QStringLiteral("x"), QStringLiteral("x"),
        QList<VarianteIcono>{hacerVariante(QStringLiteral("a"), {f})});
    EstadoIconoAnimado e;
    e.iniciar(entrada(d, 0), true, 0);
    EXPECT_FALSE(e.corriendo());
}

// Serializes a definition into the JSON text that `RegistroIconos::aplicar` reads, so the registry
// tests go through its real parsing.
QString texto(const PunteroIcono& d)
{
    return QString::fromStdString(iconoAJson(*d).dump());
}

TEST(RegistroYMorfo, RecargarElRegistroReutilizaLasDefinicionesYNoReiniciaElMorfo)
{
    RegistroIconos registro({});
    registro.aplicar({texto(ventilador(QStringLiteral("vr"))), texto(ventilador(QStringLiteral("vr2")))});
    const PunteroIcono antes = registro.porId(QStringLiteral("vr"));
    ASSERT_TRUE(antes);
    IconoAsignado asignado(QStringLiteral("vr"));
    IconoAsignadoWidget vista(asignado, 0.0, std::nullopt, false, 0, &registro);
    ASSERT_TRUE(vista.vista());
    vista.vista()->fijarRect(QRectF(0, 0, 40, 40));
    // The value goes from 0 to 1, which selects "marcha" instead of "parado" in the same icon and
    // starts the morph at time 0.
    vista.fijar(asignado, 1.0, 0);
    ASSERT_TRUE(vista.vista()->estado().enMorfo());
    QImage lienzo(40, 40, QImage::Format_ARGB32_Premultiplied);
    // The view's clock advances when it is painted, with the time in the context. Painting at 0
    // and 400 therefore leaves the morph under way, short of its 900 ms.
    const auto pintar = [&](qint64 ms) {
        QPainter p(&lienzo);
        ContextoPintura c;
        c.tiempoMs = ms;
        vista.pintar(p, c);
    };
    pintar(0);
    pintar(400);
    const double progreso = vista.vista()->estado().progreso();
    // La misma lista otra vez y otra con un cambio en la otra definición: vr conserva su objeto.
    registro.aplicar({texto(ventilador(QStringLiteral("vr"))), texto(ventilador(QStringLiteral("vr2")))});
    registro.aplicar({texto(ventilador(QStringLiteral("vr"))), texto(ventilador(QStringLiteral("otro_id")))});
    // Pointer comparison: the definition whose text did not change must be the very same object
    // after both reloads, not an equal copy. `antes` also keeps it alive for the comparison.
    EXPECT_EQ(registro.porId(QStringLiteral("vr")), antes);
    // The update comes with the same time as the last frame, so the progress has to match to the
    // bit; any difference would mean the morph was restarted or moved by the reload.
    vista.actualizar(ContextoDiagrama{}, 400);
    EXPECT_TRUE(vista.vista()->estado().enMorfo());
    EXPECT_EQ(vista.vista()->estado().progreso(), progreso);
    pintar(1000);
    EXPECT_FALSE(vista.vista()->estado().enMorfo());
    // Un id que deja de existir: caja vacía.
    registro.aplicar({});
    vista.actualizar(ContextoDiagrama{}, 1000);
    EXPECT_EQ(vista.vista(), nullptr);
}

TEST(RegistroYMorfo, UnIdDesconocidoEsUnaCajaVacia)
{
    RegistroIconos registro({});
    IconoAsignadoWidget vista(IconoAsignado(QStringLiteral("no_existe")), 1.0, 24.0, false, 0, &registro);
    EXPECT_EQ(vista.vista(), nullptr);
}

// Tramos dibujados de un trazado cortado: (inicio, fin) en x de cada subtrazado sobre una recta.
QList<QPair<double, double>> tramos(const QPainterPath& camino)
{
    QList<QPair<double, double>> r;
    for (const QPolygonF& p : camino.toSubpathPolygons())
        r.append({p.first().x(), p.last().x()});
    return r;
}

QPainterPath recta(double largo, double y = 0)
{
    QPainterPath p;
    p.moveTo(0, y);
    p.lineTo(largo, y);
    return p;
}

TEST(Guiones, ElDesplazamientoNegativoEmpiezaPorUnHuecoEnCadaContorno)
{
    // The two lines stay as separate subpaths, so the results come as two pieces for the first
    // line and then two for the second, which is how the loop below indexes them.
    QPainterPath dos = recta(20);
    dos.addPath(recta(20, 10));
    const auto cortado = cortarGuiones(dos, {6, 4}, -3);
    const auto r = tramos(cortado);
    // −3 con total 10 es 7: 3 de hueco, 6 de trazo, 4 de hueco, 6 de trazo, 1 de hueco; y otra vez.
    ASSERT_EQ(r.size(), 4);
    for (int c = 0; c < 2; ++c) {
        EXPECT_NEAR(r[2 * c].first, 3, 1e-9);
        EXPECT_NEAR(r[2 * c].second, 9, 1e-9);
        EXPECT_NEAR(r[2 * c + 1].first, 13, 1e-9);
        EXPECT_NEAR(r[2 * c + 1].second, 19, 1e-9);
    }
}

// A pattern whose lengths add up to almost nothing, here 0 and 0.008, would give no advance along
// the contour. The path comes back equal to the original, uncut.
TEST(Guiones, TotalCasiCeroTrazaEntero)
{
    const QPainterPath r = recta(20);
    EXPECT_EQ(cortarGuiones(r, {0, 0}, 5), r);
    EXPECT_EQ(cortarGuiones(r, {0.004, 0.004}, 5), r);
}

// The cycle is 6 long and begins again with a dash each time, unlike SVG, which doubles an odd
// list so that dashes and gaps swap. That would give 0–3, 5–6 and 9–11; here the pieces are 0–3,
// 5–6, 6–9 and 11–12. The two that touch at 6 remain separate subpaths.
TEST(Guiones, ListaImparUneElUltimoConElPrimero)
{
    // [3, 2, 1]: 3 trazo, 2 hueco, 1 trazo (el último, par) y 3 trazo (el primero): 4 seguidos.
    const auto r = tramos(cortarGuiones(recta(12), {3, 2, 1}, 0));
    ASSERT_EQ(r.size(), 4);
    EXPECT_NEAR(r[0].first, 0, 1e-9);
    EXPECT_NEAR(r[0].second, 3, 1e-9);
    EXPECT_NEAR(r[1].first, 5, 1e-9);
    EXPECT_NEAR(r[1].second, 6, 1e-9);
    EXPECT_NEAR(r[2].first, 6, 1e-9);
    EXPECT_NEAR(r[2].second, 9, 1e-9);
    EXPECT_NEAR(r[3].first, 11, 1e-9);
    EXPECT_NEAR(r[3].second, 12, 1e-9);
}

TEST(Guiones, UnCirculoCerradoSeMideEntero)
{
    QPainterPath c;
    c.addEllipse(QPointF(0, 0), 10, 10);
    // The transform does not scale the result: the lengths come out in the path's own units. The
    // circumference is 62.83, so six cycles of 10 leave 30 of dash plus the 2.83 that remain. The
    // margin of 0.3 covers the chords of the flattened curve being shorter than the arc.
    const QPainterPath cortado = cortarGuiones(c, {5, 5}, 0, QTransform::fromScale(8, 8));
    double largo = 0;
    for (const QPolygonF& p : cortado.toSubpathPolygons())
        for (qsizetype i = 1; i < p.size(); ++i)
            largo += QLineF(p[i - 1], p[i]).length();
    // Seis ciclos enteros y lo que queda del séptimo, que es trazo.
    EXPECT_NEAR(largo, 30 + (2 * pi * 10 - 60), 0.3);
}

// Fotogramas a tiempos fijos: cada caso pinta 96 × 96 px y se compara con su imagen guardada.
QImage fotograma(const VarianteIcono* saliente, const VarianteIcono& actual, double progreso, double tiempo,
                 std::optional<QRgb> tinta = std::nullopt, bool iconoCambiado = false)
{
    // Note the order of arguments: this helper takes the outgoing variant first, while the frame
    // handed to the painter lists the current one first. A null outgoing variant means there is no
    // morph.
    QImage imagen(96, 96, QImage::Format_ARGB32_Premultiplied);
    imagen.fill(0xFFFFFFFF);
    MotorIcono motor;
    QPainter p(&imagen);
    // El primer fotograma pone el tiempo del icono; el segundo avanza las fases hasta él en pasos de 0.1.
    for (double t = 0; t < tiempo; t += 0.1)
        pintarFotogramaIcono(p, imagen.size(), motor, {&actual, saliente, progreso, iconoCambiado, t, tinta});
    // Wipes what the earlier frames drew; they were only needed to advance the engine, whose step
    // is cut to 0.1 s.
    imagen.fill(0xFFFFFFFF);
    pintarFotogramaIcono(p, imagen.size(), motor,
                         {&actual, saliente, progreso, iconoCambiado, tiempo, tinta});
    return imagen;
}

PunteroIcono valvula()
{
    // Abierta: cuerpo verde con trazo discontinuo que fluye y el texto ON; cerrada: gris y OFF.
    const auto cuerpo = [](QRgb relleno, std::optional<QList<QRgb>> degradado, double grosor) {
        auto f = std::make_shared<FormaIcono>();
        f->forma = Forma::rect(15, 30, 70, 40, 8);
        f->relleno = relleno;
        f->degradado = std::move(degradado);
        f->trazo = 0xFF202020;
        f->grosor = grosor;
        // The dashes add up to 13, the same as the flow's amount, so each cycle moves the pattern
        // by exactly one repeat and joins up with the next without a jump. Changing one without
        // the other would make it skip.
        f->guiones = QList<double>{8, 5};
        AnimIcono a = anim(TipoAnimIcono::fluir, 13);
        a.periodo = 2;
        f->anims.append(a);
        return f;
    };
    const auto texto = [](const QString& t) {
        auto x = std::make_shared<TextoIcono>();
        x->texto = t;
        x->y = 50;
        x->tamano = 18;
        x->color = 0xFFFFFFFF;
        return x;
    };
    // Both variants share this same layer object. The text is the only layer without animation and
    // lies between two that have one, which makes one still run per variant; the cache cases count
    // on it.
    auto alerta = std::make_shared<FormaIcono>();
    alerta->forma = Forma::circulo(82, 20, 10);
    alerta->relleno = 0xFFBE2918;
    alerta->anims.append(anim(TipoAnimIcono::parpadear, 0.2));
    const VarianteIcono abierta =
        hacerVariante(QStringLiteral("abierta"), {cuerpo(0xFF2EA043, QList<QRgb>{0xFF2EA043, 0xFF1F6FEB}, 3),
                                                  texto(QStringLiteral("ON")), alerta});
    const VarianteIcono cerrada =
        hacerVariante(QStringLiteral("cerrada"),
                      {cuerpo(0xFF8B949E, std::nullopt, 1), texto(QStringLiteral("OFF")), alerta});
    return std::make_shared<const DefinicionIcono>(QStringLiteral("valvula"), QStringLiteral("Válvula"),
                                                   QList<VarianteIcono>{abierta, cerrada});
}

// `saliente` and `actual` are indices into the variants of the chosen icon, with −1 for no
// outgoing variant. The name is also part of the reference image's file name, so renaming a case
// calls for a new image.
struct CasoImagen
{
    const char* nombre;
    int saliente;
    int actual;
    double progreso;
    double tiempo;
    std::optional<QRgb> tinta;
    bool ventilador = false;
};

class Fotogramas : public ::testing::TestWithParam<CasoImagen>
{
};

// Share of pixels, from 0 to 1, in which some color channel differs by more than 24; small
// differences in edge smoothing do not count. Alpha is not looked at, and images of different
// sizes count as wholly different.
double distintos(const QImage& a, const QImage& b)
{
    if (a.size() != b.size())
        return 1;
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            if (std::abs(qRed(p) - qRed(q)) > 24 || std::abs(qGreen(p) - qGreen(q)) > 24 ||
                std::abs(qBlue(p) - qBlue(q)) > 24)
                ++n;
        }
    return static_cast<double>(n) / (a.width() * a.height());
}

TEST_P(Fotogramas, ComoLaImagenGuardada)
{
    const CasoImagen& c = GetParam();
    const PunteroIcono d = c.ventilador ? ventilador() : valvula();
    const VarianteIcono* saliente = c.saliente >= 0 ? &d->variantes()[c.saliente] : nullptr;
    const QImage imagen = fotograma(saliente, d->variantes()[c.actual], c.progreso, c.tiempo, c.tinta)
                              .convertToFormat(QImage::Format_RGB32);
    const QString ruta = QStringLiteral(VELMORA_DIR_DATOS_PRUEBA "/iconos/vivo_") +
                         QString::fromUtf8(c.nombre) + QStringLiteral(".png");
    // It is enough for the variable to exist, whatever its value. The image just written is then
    // read back and compared, so a run that rewrites the references checks saving and loading, not
    // the drawing.
    if (qEnvironmentVariableIsSet("VELMORA_ACTUALIZAR_REFERENCIAS")) {
        ASSERT_TRUE(imagen.save(ruta));
    }
    const QImage referencia(ruta);
    ASSERT_FALSE(referencia.isNull()) << ruta.toStdString();
    // Of the 9216 pixels of a frame, 36 may differ and 37 may not.
    EXPECT_LT(distintos(imagen, referencia.convertToFormat(QImage::Format_RGB32)), 0.004)
        << ruta.toStdString();
}

// The fan at 0.125 s has turned 45 degrees. The one that speeds up is half way between one and two
// turns per second, so in 0.3 s it makes 0.45 of a turn, 162 degrees.
INSTANTIATE_TEST_SUITE_P(
    Tabla, Fotogramas,
    ::testing::Values(CasoImagen{"abierta_0", -1, 0, 1, 0, std::nullopt},
                      CasoImagen{"abierta_0_7", -1, 0, 1, 0.7, std::nullopt},
                      CasoImagen{"morfo_a_cerrada_mitad", 0, 1, 0.5, 1.2, std::nullopt},
                      CasoImagen{"cerrada_tinta", -1, 1, 1, 0.4, 0x99BE2918},
                      CasoImagen{"ventilador_marcha_0_125", -1, 1, 1, 0.125, std::nullopt, true},
                      CasoImagen{"ventilador_acelera", 1, 2, 0.5, 0.3, std::nullopt, true}),
    [](const auto& info) { return std::string(info.param.nombre); });

// A width of 0 leaves no scale to draw with, so the canvas must stay fully transparent. In the
// second part the gradient goes from red to green at alpha 0x80: the tint replaces its colors,
// which is why no red is left, but the 128 of alpha survives.
TEST(Pintor, SinAnchoNoPintaYLaTintaTomaElAlfaDelDegradado)
{
    const PunteroIcono d = valvula();
    MotorIcono motor;
    {
        QImage lienzo(10, 10, QImage::Format_ARGB32_Premultiplied);
        lienzo.fill(Qt::transparent);
        QPainter p(&lienzo);
        pintarFotogramaIcono(p, QSizeF(0, 10), motor, {.actual = &d->variantes()[0], .tinta = std::nullopt});
        p.end();
        EXPECT_EQ(lienzo.pixel(5, 5), 0u);
    }
    // Degradado semitransparente con tinta opaca: el color de la tinta con el alfa del degradado.
    auto f = std::make_shared<FormaIcono>();
    f->forma = Forma::rect(0, 0, 100, 100);
    f->degradado = QList<QRgb>{0x80FF0000, 0x8000FF00};
    const VarianteIcono v = hacerVariante(QStringLiteral("a"), {f});
    QImage lienzo(20, 20, QImage::Format_ARGB32);
    lienzo.fill(Qt::transparent);
    {
        QPainter p(&lienzo);
        pintarFotogramaIcono(p, lienzo.size(), motor, {.actual = &v, .tinta = 0xFF0000FF});
    }
    const QRgb c = lienzo.pixel(10, 10);
    EXPECT_EQ(qBlue(c), 255);
    EXPECT_EQ(qRed(c), 0);
    EXPECT_NEAR(qAlpha(c), 128, 2);
}

TEST(Pintor, UnGiroSoloEnLaNuevaArrancaDesdeElReposoSinSaltar)
{
    const PunteroIcono d = ventilador();
    MotorIcono motor;
    QImage lienzo(50, 50, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&lienzo);
    // Key under which the engine keeps the phase of the fan's only animation. It is the same in
    // the spinning variants, so the phase carries over from one to the next instead of starting
    // again.
    const QString clave = QStringLiteral("/0:0girar");
    // Del parado al de marcha con progreso 0.25: la velocidad es 0.25 vueltas por segundo.
    pintarFotogramaIcono(p, lienzo.size(), motor,
                         {&d->variantes()[1], &d->variantes()[0], 0.25, false, 0, std::nullopt});
    pintarFotogramaIcono(p, lienzo.size(), motor,
                         {&d->variantes()[1], &d->variantes()[0], 0.25, false, 0.1, std::nullopt});
    // The first frame only sets the time. The second advances 0.1 s at 0.25 turns per second,
    // because a spin that the outgoing variant lacks starts from zero speed and grows with the
    // progress.
    EXPECT_NEAR(*motor.guardada(clave), 0.025, 1e-9);
    // De 1 a 2 vueltas por segundo: en la mitad, 1.5.
    pintarFotogramaIcono(p, lienzo.size(), motor,
                         {&d->variantes()[2], &d->variantes()[1], 0.5, false, 0.2, std::nullopt});
    // It is the speeds that are blended, not the periods: averaging 1 s and 0.5 s would give 0.75
    // s and 1.33 turns per second, not the 1.5 that add 0.15 here.
    EXPECT_NEAR(*motor.guardada(clave), 0.025 + 0.15, 1e-9);
}

// Fotogramas de la caché frente a la pintura directa: tres vistas de la misma variante empiezan a la
// vez; la primera pinta directo, la segunda llena la caché y la tercera solo la lee.
struct CasoCache
{
    const char* nombre;
    bool ventilador;
    int variante;
    std::optional<QRgb> tinta;
    QPointF desplazamiento;
    bool recorte;
    // Tramos de capas quietas de la variante: cada uno, una imagen más.
    int tramosQuietos;
    // Sin animaciones, todos los fotogramas son el mismo.
    bool anima = true;
};

// The plain tests further down share this suite name but do not use this class; only the
// parameterized cases do.
class CacheFotogramas : public ::testing::TestWithParam<CasoCache>
{
};

// La mayor diferencia de canal entre dos imágenes del mismo tamaño.
int diferenciaMaxima(const QImage& a, const QImage& b)
{
    // Alpha counts as well here, unlike in the comparison with saved images. `b` is read at the
    // coordinates of `a`, so it must not be smaller.
    int d = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            d = std::max({d, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                          std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q))});
        }
    return d;
}

TEST_P(CacheFotogramas, PintaComoDirectoYLaOtraVistaLeeLaMismaImagen)
{
    const CasoCache& c = GetParam();
    const PunteroIcono d = c.ventilador ? ventilador() : valvula();
    CacheFotogramasIcono cache;
    std::array<EstadoIconoAnimado, 3> estados;
    for (auto& e : estados)
        e.iniciar(entrada(d, c.variante), true, 0);
    // Guards the row itself: the expected number of entries depends on whether the variant really
    // animates.
    ASSERT_EQ(estados[0].corriendo(), c.anima);
    std::array<QImage, 3> imagenes;
    for (auto& i : imagenes)
        i = QImage(64, 64, QImage::Format_ARGB32_Premultiplied);
    QImage fondo(64, 64, QImage::Format_ARGB32_Premultiplied);
    fondo.fill(0xFFE8ECF0);
    int fotogramas = 0;
    int pintados = 0;
    // This makes 76 frames, and no two share a phase: the fan's 1000 ms turn is not a multiple of
    // 16 ms, and the valve's dashes take 2 s to repeat. That is what allows counting one entry per
    // frame.
    for (qint64 ms = 0; ms <= 1200; ms += 16) {
        for (std::size_t k = 0; k < 3; ++k) {
            estados[k].paso(ms);
            imagenes[k].fill(0xFFE8ECF0);
            QPainter p(&imagenes[k]);
            p.translate(c.desplazamiento);
            // The clip is set after the translation, so it moves with the icon and cuts it in its
            // own coordinates.
            if (c.recorte)
                p.setClipRect(QRect(5, 5, 30, 22));
            // The order of the views matters: the first never touches the cache, the second finds
            // no image and stores it, and the third comes last so that it can read it.
            pintarIconoAnimado(p, QSizeF(40, 40), estados[k], c.tinta, false, k == 0 ? nullptr : &cache);
        }
        ++fotogramas;
        // Cada fotograma pinta algo (no el fondo liso) y las tres vistas quedan con las mismas fases.
        if (diferenciaMaxima(imagenes[0], fondo) > 0)
            ++pintados;
        // Composing a stored image may round differently from painting directly, hence the margin
        // of 2. The two views that use the cache show the same stored image and must match
        // exactly.
        EXPECT_LE(diferenciaMaxima(imagenes[0], imagenes[1]), 2) << ms << " ms";
        EXPECT_EQ(imagenes[1], imagenes[2]) << ms << " ms";
        // Taking a frame from the cache must still advance the engine; otherwise the third view,
        // which only reads, would fall behind and jump the next time it had to paint.
        EXPECT_EQ(estados[0].motor().fases(), estados[1].motor().fases()) << ms << " ms";
        EXPECT_EQ(estados[1].motor().fases(), estados[2].motor().fases()) << ms << " ms";
    }
    EXPECT_EQ(pintados, fotogramas);
    // La tercera vista no añadió ninguna: una entrada por fotograma distinto y una por tramo quieto.
    EXPECT_EQ(cache.entradas(), (c.anima ? fotogramas : 1) + c.tramosQuietos);
}

// The offsets with fractions check that the stored image lands on the same part of a pixel as
// direct painting. In the still case all frames share one image, so with its still run the cache
// ends with 2 entries; the valve ends with 77 and the spinning fan with 76.
INSTANTIATE_TEST_SUITE_P(
    Tabla, CacheFotogramas,
    ::testing::Values(CasoCache{"guiones_parpadeo_texto", false, 0, std::nullopt, {}, false, 1},
                      CasoCache{"tinta_en_fraccion_de_pixel", false, 1, 0x99BE2918, {0.25, 0.5}, false, 1},
                      CasoCache{"giro_con_recorte", true, 1, std::nullopt, {3.5, 7.25}, true, 0},
                      CasoCache{"quieta_repite_su_imagen", true, 0, std::nullopt, {1.5, 0}, false, 1, false}),
    [](const auto& info) { return std::string(info.param.nombre); });

TEST(CacheFotogramas, UnaVistaEnOtroMomentoNoTomaLaImagenDeOtra)
{
    // La segunda vista empieza 40 ms después: sus fases son otras y pinta lo suyo.
    const PunteroIcono d = ventilador();
    CacheFotogramasIcono cache;
    EstadoIconoAnimado a;
    EstadoIconoAnimado b;
    EstadoIconoAnimado directo;
    a.iniciar(entrada(d, 1), true, 0);
    b.iniciar(entrada(d, 1), true, 40);
    directo.iniciar(entrada(d, 1), true, 40);
    QImage ia(48, 48, QImage::Format_ARGB32_Premultiplied);
    QImage ib = ia;
    QImage id = ia;
    for (qint64 ms = 0; ms <= 400; ms += 16) {
        // The cast gives the third tuple the same type as the others; a bare `nullptr` would have
        // its own type and the list could not be deduced.
        for (auto [e, i, c] : {std::tuple{&a, &ia, &cache}, std::tuple{&b, &ib, &cache},
                               std::tuple{&directo, &id, static_cast<CacheFotogramasIcono*>(nullptr)}}) {
            e->paso(ms);
            i->fill(Qt::white);
            QPainter p(i);
            pintarIconoAnimado(p, QSizeF(48, 48), *e, std::nullopt, false, c);
        }
        // On the 16 ms grid the first frame this covers is 64. A delay of 40 ms in a one-second
        // turn is 14.4 degrees, far from the half turn after which the blade would look the same.
        if (ms >= 56)
            EXPECT_NE(ia, ib) << ms << " ms";
        EXPECT_LE(diferenciaMaxima(ib, id), 2) << ms << " ms";
    }
}

// Un widget hijo se pinta con un pintor llevado a la memoria de su ventana: su desplazamiento en ella va en
// la transformación del dispositivo. La imagen de la caché (y la capa de tinta) van en su sitio, igual que
// lo que se pinta directo, no desplazadas otra vez.
TEST(CacheFotogramas, EnUnWidgetHijoVaEnSuSitio)
{
    class Hijo final : public QWidget
    {
    public:
        Hijo(QWidget* padre, EstadoIconoAnimado& estado, CacheFotogramasIcono* cache,
             std::optional<QRgb> tinta)
            : QWidget(padre), _estado(estado), _cache(cache), _tinta(tinta)
        {}

    protected:
        void paintEvent(QPaintEvent*) override
        {
            QPainter p(this);
            // Fills with the same color as the expected image, so the two can be compared pixel by
            // pixel, background included.
            p.fillRect(rect(), QColor::fromRgba(0xFFE8ECF0));
            pintarIconoAnimado(p, QSizeF(40, 40), _estado, _tinta, false, _cache);
        }

    private:
        EstadoIconoAnimado& _estado;
        CacheFotogramasIcono* _cache;
        std::optional<QRgb> _tinta;
    };
    // Variant 0 has no animation, so the number of repaints and the moment of the capture do not
    // affect the result.
    const PunteroIcono d = ventilador();
    for (const std::optional<QRgb> tinta : {std::optional<QRgb>(), std::optional<QRgb>(0xFFBE2918)}) {
        CacheFotogramasIcono cache;
        EstadoIconoAnimado conCache;
        EstadoIconoAnimado directo;
        conCache.iniciar(entrada(d, 0), true, 0);
        directo.iniciar(entrada(d, 0), true, 0);
        // Declared after the cache and the states so that it is destroyed before them: it deletes
        // its child, which holds references to them.
        QWidget ventana;
        ventana.resize(120, 90);
        // A corner away from the origin is essential: at (0, 0) a shift applied twice would go
        // unnoticed.
        const QRect sitio(37, 21, 40, 40);
        (new Hijo(&ventana, conCache, &cache, tinta))->setGeometry(sitio);
        ventana.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&ventana));
        QCoreApplication::processEvents();
        // Paints at once instead of queuing, so the window's memory is up to date when it is read
        // on the next line. The cast there needs a platform whose backing store paints on a
        // QImage.
        ventana.repaint();
        auto* memoria = static_cast<QImage*>(ventana.backingStore()->paintDevice());
        const double dpr = memoria->devicePixelRatio();
        // The widget's rectangle is in logical units and the memory in physical pixels, so both
        // corner and size are multiplied by the device pixel ratio; the expected image is made
        // with the same ratio.
        const QImage mostrado = memoria->copy(QRect(sitio.topLeft() * dpr, sitio.size() * dpr))
                                    .convertToFormat(QImage::Format_ARGB32_Premultiplied);
        QImage esperado(sitio.size() * dpr, QImage::Format_ARGB32_Premultiplied);
        esperado.setDevicePixelRatio(dpr);
        esperado.fill(0xFFE8ECF0);
        {
            QPainter p(&esperado);
            pintarIconoAnimado(p, QSizeF(40, 40), directo, tinta, false, nullptr);
        }
        // One whole frame and one still run. Without this check the comparison would also pass if
        // the widget had painted directly.
        ASSERT_EQ(cache.entradas(), 2) << "no pintó por la caché";
        EXPECT_LE(diferenciaMaxima(mostrado, esperado), 2) << (tinta ? "con tinta" : "sin tinta");
    }
}

TEST(CacheFotogramas, SueltaLoMenosUsadoYNoPasaDelLimite)
{
    const PunteroIcono d = ventilador();
    const auto imagen = [](int lado) {
        QImage i(lado, lado, QImage::Format_ARGB32_Premultiplied);
        i.fill(Qt::transparent);
        return i;
    };
    // The limit is in bytes, not in entries: an image of 10 × 10 at 4 bytes per pixel takes 400,
    // so the cache holds 1200.
    const qsizetype una = imagen(10).sizeInBytes();
    CacheFotogramasIcono cache(3 * una);
    const auto clave = [&](double paso) {
        CacheFotogramasIcono::Clave k;
        k.variante = variante(d, 1);
        k.tamano = QSizeF(10, 10);
        // The step and the phase change together, so each number gives a different key for the
        // same variant and size.
        k.paso = paso;
        k.fases.insert(QStringLiteral("/0:0girar"), paso);
        return k;
    };
    for (int i = 0; i < 3; ++i)
        cache.guardar(clave(i), {imagen(10), {}, {}});
    // This read is part of the scenario: it makes 0 the most recently used and leaves 1 as the
    // first to go when 3 comes in.
    ASSERT_NE(cache.buscar(clave(0)), nullptr);
    cache.guardar(clave(3), {imagen(10), {}, {}});
    // La 1 era la menos usada: se va; la 0, recién leída, se queda.
    EXPECT_EQ(cache.buscar(clave(1)), nullptr);
    EXPECT_NE(cache.buscar(clave(0)), nullptr);
    EXPECT_NE(cache.buscar(clave(3)), nullptr);
    EXPECT_EQ(cache.entradas(), 3);
    EXPECT_EQ(cache.bytes(), 3 * una);
    // Volver a guardar la misma clave la cambia sin crecer; una imagen mayor que el límite no entra.
    cache.guardar(clave(3), {imagen(10), {}, {}});
    EXPECT_EQ(cache.entradas(), 3);
    // It takes 6400 bytes, more than the whole limit. It has to be turned away without evicting
    // anything, or it would empty the cache for an image that does not fit.
    cache.guardar(clave(9), {imagen(40), {}, {}});
    EXPECT_EQ(cache.buscar(clave(9)), nullptr);
    EXPECT_EQ(cache.bytes(), 3 * una);
    // Una imagen de dos de golpe suelta las dos más viejas.
    cache.guardar(clave(5), {imagen(14), {}, {}});
    // The image of 14 × 14 takes 784 bytes. With the 1200 already there it makes 1984; dropping
    // one leaves 1584, still too many, and dropping two leaves 1184. The ones to go are 2 and 0,
    // and 3, used last, remains.
    EXPECT_LE(cache.bytes(), cache.limite());
    EXPECT_EQ(cache.entradas(), 2);
    EXPECT_NE(cache.buscar(clave(5)), nullptr);
    EXPECT_NE(cache.buscar(clave(3)), nullptr);
}

} // namespace
