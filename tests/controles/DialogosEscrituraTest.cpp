// Piezas de los diálogos de escritura y del editor en línea: la pregunta de confirmación por tipo de
// orden, que un toque fuera no cierra, los botones, el selector segmentado, la entrada escalonada y el
// desplegable de opciones con su tabla de teclas y su geometría.

#include "Vivo/Controles/DialogosEscritura.h"
#include "Main/Navegacion/Pestanas/GestorEnlaces/Controles/DesplegableOpciones.h"
#include "Plataforma/Toolkit/Movimiento.h"
#include "Plataforma/Toolkit/Navegador.h"
#include "Plataforma/Toolkit/Transicion.h"

#include "RelojFalso.h"
#include "UtilWidgets.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace DialogosEscrituraTestInterno {

// Shared setup: a 900x700 navigator with one page pushed without a transition, driven by a fake
// clock. Tests start an animation, move the clock by hand and read the state at that instant, so
// the results do not depend on how fast the machine runs.
class DialogosEscrituraPrueba : public ::testing::Test
{
protected:
    void SetUp() override
    {
        navegador = std::make_unique<Navegador>();
        pagina = new QWidget;
        navegador->empujar(pagina, Transicion::ninguna());
        UtilWidgets::mostrar(navegador.get(), QSize(900, 700));
    }
    // The widgets must go before the test object does, because callbacks given to them capture the
    // fixture or locals of the test. The closing asentar() then delivers the deletions that
    // destroying the navigator may have queued. pagina is not deleted here by hand.
    void TearDown() override
    {
        navegador.reset();
        asentar();
    }
    // Lets pending animations finish by moving the clock 4 x 100 ms = 400 ms in steps, handling
    // events after each one so that work started by one step can progress in the next. That
    // outlasts the 280 ms slide of the selector but not its 450 ms splash. Qt holds back
    // deleteLater() until control returns to an outer event loop, which does not happen inside a
    // test body, so those deletions are sent explicitly.
    void asentar()
    {
        for (int i = 0; i < 4; ++i) {
            reloj.avanzar(100ms);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            UtilWidgets::procesar(5);
        }
    }
    // Searches again by object name on each call, so it gives null once the dialog has been
    // destroyed. Call it afresh after asentar() rather than keeping the pointer, which may dangle
    // by then.
    QWidget* dialogo() const
    {
        return navegador->findChild<QWidget*>(QString::fromLatin1(DialogosEscritura::nombreConfirmacion));
    }

    // Declared before the navigator so that it is built first and destroyed last; widgets that
    // still animate while being destroyed find the clock alive.
    RelojFalso reloj;
    std::unique_ptr<Navegador> navegador;
    QWidget* pagina = nullptr;
};

// One row of the table: the first fields are the arguments for confirmarEscritura, and the last
// four booleans say which pieces the dialog must contain.
struct CasoPregunta
{
    const char* nombre;
    const char* parametro;
    const char* equipo;
    // An empty optional means there is no value to show on that side. Both sides are needed for
    // the boxes to appear.
    std::optional<QString> antes, despues;
    bool comando;
    bool cajas, aviso, lineaParametro, subtitulo;
};

class PreguntaEscritura : public DialogosEscrituraPrueba, public ::testing::WithParamInterface<CasoPregunta>
{
};

TEST_P(PreguntaEscritura, MuestraLoQueTocaSegunLaOrden)
{
    const auto& caso = GetParam();
    // The call returns a pending task, yet the dialog is already looked up before anything waits
    // on that task. The answer arrives through the click further down.
    auto tarea = confirmarEscritura(pagina, u"Aplicar"_s, QString::fromUtf8(caso.equipo),
                                    QString::fromUtf8(caso.parametro), u"¿Aplicar la consigna?"_s, caso.antes,
                                    caso.despues, caso.comando);
    asentar();
    QWidget* d = dialogo();
    // Has to be an ASSERT: the lines below dereference d, so going on with a null dialog would
    // crash the whole run instead of failing this case.
    ASSERT_TRUE(d);
    EXPECT_EQ(d->findChild<QLabel*>(u"cajaAhora"_s) != nullptr, caso.cajas);
    EXPECT_EQ(d->findChild<QLabel*>(u"cajaNuevo"_s) != nullptr, caso.cajas);
    EXPECT_EQ(d->findChild<QWidget*>(u"avisoComando"_s) != nullptr, caso.aviso);
    EXPECT_EQ(d->findChild<QLabel*>(u"parametroEscritura"_s) != nullptr, caso.lineaParametro);
    EXPECT_EQ(d->findChild<QLabel*>(u"subtituloEscritura"_s) != nullptr, caso.subtitulo);
    EXPECT_EQ(d->findChild<QLabel*>(u"notaEquipoReal"_s)->text(), u"La orden llega al equipo real."_s);
    EXPECT_TRUE(d->findChild<IconoPrecaucionAnimado*>());
    d->findChild<QPushButton*>(u"aceptarEscritura"_s)->click();
    asentar();
    // Waiting comes after the click and the settling on purpose. Waiting first would block on an
    // answer that no one is left to give, with a clock that moves only when the test advances it.
    EXPECT_EQ(QCoro::waitFor(std::move(tarea)), std::optional<bool>(true));
}

// The rows separate the conditions: "soloAntes" has an old value but no new one and expects no
// boxes, "comando" is the one row that expects the warning, and "sinNombres" keeps both boxes
// while dropping the parameter line and the subtitle. The lambda turns nombre into the test
// suffix, so names must be unique and made of characters gtest accepts in a test name.
INSTANTIATE_TEST_SUITE_P(Casos, PreguntaEscritura,
                         ::testing::Values(CasoPregunta{"valor", "Consigna", "Cámara", u"20 °C"_s, u"21 °C"_s,
                                                        false, true, false, true, true},
                                           CasoPregunta{"comando", "Rearme", "Cámara", std::nullopt,
                                                        std::nullopt, true, false, true, true, true},
                                           CasoPregunta{"soloAntes", "Consigna", "Cámara", u"20 °C"_s,
                                                        std::nullopt, false, false, false, true, true},
                                           CasoPregunta{"sinNombres", "", "", u"1"_s, u"2"_s, false, true,
                                                        false, false, false}),
                         [](const auto& info) { return std::string(info.param.nombre); });

// La pregunta que envía una orden no se cierra con un toque fuera de su tarjeta (un clic que se queda a
// unos píxeles la descartaba en silencio); Escape la cierra sin respuesta.
TEST_F(DialogosEscrituraPrueba, CancelarDaFalsoTocarFueraNoLaCierraYEscapeNoDaNada)
{
    auto cancelada = confirmarEscritura(pagina, u"Enviar"_s, u"E"_s, u"P"_s, u"¿Enviar el comando?"_s,
                                        std::nullopt, std::nullopt, true);
    asentar();
    dialogo()->findChild<QPushButton*>(u"cancelarEscritura"_s)->click();
    asentar();
    // Cancelling is an explicit "no" and yields false. Dismissing with Escape, checked below,
    // yields an empty optional, so callers can tell a refusal from no answer.
    EXPECT_EQ(QCoro::waitFor(std::move(cancelada)), std::optional<bool>(false));

    auto fuera = confirmarEscritura(pagina, u"Enviar"_s, u"E"_s, u"P"_s, u"¿Enviar el comando?"_s,
                                    std::nullopt, std::nullopt, true);
    asentar();
    ASSERT_TRUE(dialogo());
    // Un toque en la barrera, fuera de la tarjeta.
    QWidget* barrera = navegador->childAt(QPoint(5, 5));
    ASSERT_TRUE(barrera);
    // childAt() returns the deepest child under that point of the navigator, and the click helper
    // takes a position local to the widget, hence the mapFrom().
    UtilWidgets::clic(barrera, barrera->mapFrom(navegador.get(), QPoint(5, 5)));
    asentar();
    ASSERT_TRUE(dialogo()) << "un toque fuera cerró la pregunta";
    QTest::keyClick(dialogo(), Qt::Key_Escape);
    asentar();
    EXPECT_EQ(QCoro::waitFor(std::move(fuera)), std::nullopt);
    EXPECT_FALSE(dialogo());
}

TEST(PiezasEscritura, SinAccionDeAceptarElBotonSeApagaYLosValoresLargosSeEncogen)
{
    // The accept callback is the last argument. A null one leaves the button disabled, while an
    // empty lambda still counts as an action and enables it.
    BotonesEscritura sin(
        u"Aplicar"_s, Iconos::check, [] {}, nullptr);
    EXPECT_FALSE(sin.aceptar()->isEnabled());
    BotonesEscritura con(
        u"Aplicar"_s, Iconos::check, [] {}, [] {});
    EXPECT_TRUE(con.aceptar()->isEnabled());

    CajaValor corta(u"Nuevo"_s, u"21 °C"_s, true);
    // 20 is the full text size, kept while the value fits the 160 of width. For the long value the
    // exact size depends on the font metrics of the machine, so it is only bounded between 0 and
    // 20.
    EXPECT_DOUBLE_EQ(corta.tamanoValor(160), 20.0);
    CajaValor larga(u"Nuevo"_s, u"123456789012345678901234567890 °C"_s, true);
    const double tamano = larga.tamanoValor(160);
    EXPECT_LT(tamano, 20.0);
    EXPECT_GT(tamano, 0.0);
}

TEST(PiezasEscritura, FlechaYEntradaEscalonada)
{
    // La flecha va de −3 a +3 y vuelve; su opacidad, de 0,55 a 1.
    EXPECT_NEAR(FlechaCambio::pose(0).first, -3, 1e-9);
    EXPECT_NEAR(FlechaCambio::pose(0).second, 0.55, 1e-9);
    EXPECT_NEAR(FlechaCambio::pose(0.5).first, 3, 1e-6);
    EXPECT_NEAR(FlechaCambio::pose(0.5).second, 1.0, 1e-6);
    // Escalonado: 320 + 70·i ms; la fila 2 no se mueve antes del 36 % de su tiempo.
    EXPECT_EQ(Escalonado::duracion(0), 320ms);
    EXPECT_EQ(Escalonado::duracion(2), 460ms);
    // The second argument is a fraction of the row's own duration. Row 2 lasts 460 ms, so its 36 %
    // falls at about 166 ms: still at 0 at 0.35 (161 ms), moving at 0.5 (230 ms). By the same
    // formula row 5 lasts 670 ms and is still waiting at 0.59, about 395 ms.
    EXPECT_EQ(Escalonado::valorEn(2, 0.35), 0.0);
    EXPECT_GT(Escalonado::valorEn(2, 0.5), 0.0);
    EXPECT_EQ(Escalonado::valorEn(5, 0.59), 0.0);
    EXPECT_DOUBLE_EQ(Escalonado::valorEn(0, 1.0), 1.0);
}

TEST_F(DialogosEscrituraPrueba, SelectorSegmentadoSinEleccionNoResaltaPeroMarcaLaActual)
{
    int tocado = -1;
    // The two numbers are the chosen segment (-1, none) and the current one (2). They are
    // independent: without a choice the highlight box is empty, yet actual() still reports 2. The
    // page is the parent, so the test does not delete the selector.
    auto* s = new SelectorSegmentado(
        {u"Día"_s, u"Noche"_s, u"Auto"_s}, -1, 2, [&](int i) { tocado = i; }, pagina);
    s->setGeometry(10, 10, 300, SelectorSegmentado::alto);
    s->show();
    asentar();
    EXPECT_TRUE(s->cajaResalte().isEmpty());
    EXPECT_EQ(s->actual(), 2);
    UtilWidgets::clic(s, s->cajaSegmento(1).center().toPoint());
    EXPECT_EQ(tocado, 1);
    // The test sets the choice itself after checking the index that the click reported through the
    // callback.
    s->setElegida(1);
    asentar();
    EXPECT_EQ(s->cajaResalte(), s->cajaSegmento(1));
    // El resalte se desliza 280 ms hasta otro segmento.
    s->setElegida(0);
    // Half of the 280 ms slide, so the box must lie strictly between its origin, segment 1, and
    // its target, segment 0.
    reloj.avanzar(140ms);
    UtilWidgets::procesar(2);
    EXPECT_GT(s->cajaResalte().left(), s->cajaSegmento(0).left());
    EXPECT_LT(s->cajaResalte().left(), s->cajaSegmento(1).left());
    asentar();
    EXPECT_EQ(s->cajaResalte(), s->cajaSegmento(0));
}

// La etiqueta de la elegida pasa al rojo en negrita y la de antes vuelve al gris en 280 ms; sin
// movimiento, en seguida, y tampoco se desliza el resalte.
TEST_F(DialogosEscrituraPrueba, LasEtiquetasDelSelectorCambianDeEstiloEnDoscientosOchentaMs)
{
    auto* s = new SelectorSegmentado(
        {u"Día"_s, u"Noche"_s, u"Auto"_s}, 0, -1, [](int) {}, pagina);
    s->setGeometry(10, 10, 300, SelectorSegmentado::alto);
    s->show();
    asentar();
    EXPECT_EQ(s->enfasis(0), 1);
    EXPECT_EQ(s->enfasis(1), 0);
    s->setElegida(1);
    // Nothing has moved yet: until the clock advances, the emphasis keeps the values from before
    // the change.
    EXPECT_EQ(s->enfasis(1), 0);
    EXPECT_EQ(s->enfasis(0), 1);
    reloj.avanzar(140ms);
    // Halfway through 280 ms the emphasis would be exactly 0.5. The lower bound, (140 - 17) / 280
    // = 0.44, allows for a value last updated one 17 ms frame earlier. The outgoing label mirrors
    // the incoming one, so the two add up to 1.
    EXPECT_GE(s->enfasis(1), (140.0 - 17) / 280);
    EXPECT_LE(s->enfasis(1), 0.5 + 1e-9);
    EXPECT_NEAR(s->enfasis(0), 1 - s->enfasis(1), 1e-9);
    EXPECT_EQ(s->enfasis(2), 0);
    // 140 + 160 = 300 ms, past the 280 ms of the change.
    reloj.avanzar(160ms);
    EXPECT_EQ(s->enfasis(1), 1);
    EXPECT_EQ(s->enfasis(0), 0);

    Movimiento::instancia().forzar(true);
    s->setElegida(2);
    EXPECT_EQ(s->enfasis(2), 1);
    EXPECT_EQ(s->enfasis(1), 0);
    EXPECT_EQ(s->cajaResalte(), s->cajaSegmento(2));
    // The override lives in a shared instance that outlasts this fixture, so it has to be released
    // or later tests would run without animations. The checks in between are EXPECT, which do not
    // return early, so this line is reached even when one fails.
    Movimiento::instancia().forzar(std::nullopt);
}

// Un toque salpica de rojo su segmento desde el punto tocado: crece con salida cúbica hasta su esquina más
// lejana mientras se apaga en 450 ms; sin movimiento no se ve.
TEST_F(DialogosEscrituraPrueba, TocarUnSegmentoLoSalpicaDeRojoDesdeElPuntoTocado)
{
    struct Caso
    {
        double t, radio, opacidad;
    };
    // Worked for a reach of 100. At t = 0.5 the cubic ease-out gives 1 - 0.5³ = 0.875, a radius of
    // 87.5, while the opacity falls linearly from 0.16 to 0.08.
    for (const Caso& caso : {Caso{0, 0, 0.16}, Caso{0.5, 87.5, 0.08}, Caso{1, 100, 0}}) {
        const auto [radio, opacidad] = SelectorSegmentado::salpicaduraEn(100, caso.t);
        EXPECT_NEAR(radio, caso.radio, 0.5) << caso.t;
        EXPECT_NEAR(opacidad, caso.opacidad, 1e-9) << caso.t;
    }

    auto* s = new SelectorSegmentado(
        {u"Día"_s, u"Noche"_s, u"Auto"_s}, 0, -1, [](int) {}, pagina);
    s->setGeometry(10, 10, 300, SelectorSegmentado::alto);
    s->show();
    asentar();
    EXPECT_EQ(s->salpicadura().segmento, -1);
    const QRectF caja = s->cajaSegmento(1);
    // Rounded to whole pixels because a click has integer coordinates; the centre of the splash is
    // later compared with this same point.
    const QPoint punto = (caja.topLeft() + QPointF(10, 10)).toPoint();
    UtilWidgets::clic(s, punto);
    auto sp = s->salpicadura();
    EXPECT_EQ(sp.segmento, 1);
    EXPECT_EQ(sp.centro, QPointF(punto));
    EXPECT_LT(sp.radio, 1);
    EXPECT_GT(sp.opacidad, 0.15);
    // 225 of 450 ms is t = 0.5, so the radius should be near 0.875 of the distance to the farthest
    // corner. The 0.8 bound leaves room for a frame of lag. The point is close to the top left,
    // which makes the bottom right the farthest corner.
    reloj.avanzar(225ms);
    sp = s->salpicadura();
    const double lejos = QLineF(QPointF(punto), caja.bottomRight()).length();
    EXPECT_GT(sp.radio, 0.8 * lejos);
    EXPECT_LT(sp.radio, lejos);
    EXPECT_NEAR(sp.opacidad, 0.08, 0.01);
    // 225 + 240 = 465 ms, past the 450 ms; a segment of -1 means there is no splash.
    reloj.avanzar(240ms);
    EXPECT_EQ(s->salpicadura().segmento, -1);

    Movimiento::instancia().forzar(true);
    UtilWidgets::clic(s, s->cajaSegmento(2).center().toPoint());
    EXPECT_EQ(s->salpicadura().segmento, -1);
    Movimiento::instancia().forzar(std::nullopt);
}

// ─── Desplegable ────────────────────────────────────────────────────────────────────────────────

class DesplegablePrueba : public DialogosEscrituraPrueba
{
protected:
    // Option i has the value i * 10 and the label "Opción i". elegido and actual are values, not
    // row numbers: an actual of 10 refers to row 1. y places the field within the page, which
    // decides whether the menu has room below it. The dropdown is returned closed and settled.
    DesplegableOpciones* crear(int opciones, std::optional<double> elegido, std::optional<double> actual,
                               int y = 40)
    {
        QList<OpcionControl> lista;
        for (int i = 0; i < opciones; ++i)
            lista.append({static_cast<double>(i * 10), u"Opción "_s + QString::number(i)});
        auto* d = new DesplegableOpciones(
            lista, elegido, actual, [this](double v) { elegidos.append(v); }, pagina);
        d->setGeometry(40, y, 260, DesplegableOpciones::altoCampo);
        d->show();
        asentar();
        return d;
    }
    // Hands the key straight to the handler, so the test needs no keyboard focus and can read the
    // result: true means the dropdown consumed the key, false that it left it for others.
    static bool pulsar(DesplegableOpciones* d, int tecla)
    {
        QKeyEvent e(QEvent::KeyPress, tecla, Qt::NoModifier);
        return d->alPulsar(&e);
    }
    // Values reported by the dropdowns, in order and shared by all those a test creates. It holds
    // option values, so choosing row 1 appends 10.
    QList<double> elegidos;
};

TEST_F(DesplegablePrueba, TablaDeTeclas)
{
    auto* d = crear(3, std::nullopt, 10);
    EXPECT_EQ(d->textoCampo(), u"Elige una opción"_s);
    // Cerrado: solo la flecha abajo y el espacio abren.
    EXPECT_FALSE(pulsar(d, Qt::Key_Up));
    EXPECT_FALSE(pulsar(d, Qt::Key_Return));
    EXPECT_FALSE(d->abierto());
    EXPECT_TRUE(pulsar(d, Qt::Key_Down));
    EXPECT_TRUE(d->abierto());
    // Sin elegida, resalta la actual del equipo.
    EXPECT_EQ(d->resaltada(), 1);
    EXPECT_TRUE(pulsar(d, Qt::Key_Down));
    EXPECT_EQ(d->resaltada(), 2);
    EXPECT_TRUE(pulsar(d, Qt::Key_Down)); // da la vuelta
    EXPECT_EQ(d->resaltada(), 0);
    EXPECT_TRUE(pulsar(d, Qt::Key_Up));
    EXPECT_EQ(d->resaltada(), 2);
    // A key outside the table is not consumed even while the menu is open.
    EXPECT_FALSE(pulsar(d, Qt::Key_A));
    EXPECT_TRUE(pulsar(d, Qt::Key_Escape));
    asentar();
    EXPECT_FALSE(d->abierto());
    // menu() is checked after settling, because closing takes time; once it is over there is no
    // menu widget left.
    EXPECT_FALSE(d->menu());
    EXPECT_TRUE(pulsar(d, Qt::Key_Space));
    EXPECT_TRUE(d->abierto());
    // Intro elige la resaltada (la actual) y cierra.
    EXPECT_TRUE(pulsar(d, Qt::Key_Enter));
    EXPECT_EQ(elegidos, QList<double>{10});
    EXPECT_EQ(d->textoCampo(), u"Opción 1"_s);
    asentar();
    EXPECT_FALSE(d->abierto());
    // Tab cierra pero no se queda la tecla.
    pulsar(d, Qt::Key_Down);
    // Returning false lets Tab go on to its usual job of moving the focus, even though the menu
    // has been closed.
    EXPECT_FALSE(pulsar(d, Qt::Key_Tab));
    EXPECT_FALSE(d->abierto());
}

TEST_F(DesplegablePrueba, SinElegidaNiActualResaltaLaPrimeraYSinOpcionesLasFlechasNoHacenNada)
{
    // The options are worth 0, 10 and 20, so neither 99 nor 98 matches a row: the field shows its
    // prompt and the highlight falls back to row 0.
    auto* d = crear(3, 99, 98);
    EXPECT_EQ(d->textoCampo(), u"Elige una opción"_s);
    pulsar(d, Qt::Key_Down);
    EXPECT_EQ(d->resaltada(), 0);
    pulsar(d, Qt::Key_Escape);
    auto* vacio = crear(0, std::nullopt, std::nullopt, 120);
    // An empty list still opens. From then on the arrows and Return are consumed, but the
    // highlight stays at -1 and the callback is not called.
    pulsar(vacio, Qt::Key_Down);
    EXPECT_TRUE(vacio->abierto());
    EXPECT_TRUE(pulsar(vacio, Qt::Key_Down));
    EXPECT_EQ(vacio->resaltada(), -1);
    EXPECT_TRUE(pulsar(vacio, Qt::Key_Return));
    EXPECT_TRUE(elegidos.isEmpty());
}

TEST_F(DesplegablePrueba, GeometriaDelMenu)
{
    // 42 per row plus 12 of padding: 3 rows take 138. Ten rows would need 432 and are capped at
    // 288, beyond which the list scrolls.
    EXPECT_EQ(DesplegableOpciones::altoMenu(3), 3 * 42 + 12);
    EXPECT_EQ(DesplegableOpciones::altoMenu(10), 288);
    // 700 de alto: un campo arriba abre hacia abajo; uno cerca del borde, hacia arriba.
    EXPECT_FALSE(DesplegableOpciones::abreHaciaArriba(40, 46, 700, 3));
    // The arguments are the top and height of the field, the height available and the number of
    // rows. Here the field ends at 606, leaving 94 below for a menu of 138, with 560 above. In the
    // last case 154 remain below for a menu of 288, but there are just 100 above, so it opens
    // downwards.
    EXPECT_TRUE(DesplegableOpciones::abreHaciaArriba(560, 46, 700, 3));
    // Debajo no cabe, pero encima hay menos sitio: abajo.
    EXPECT_FALSE(DesplegableOpciones::abreHaciaArriba(100, 46, 300, 10));

    auto* abajo = crear(3, 0, 0, 40);
    abajo->abrir();
    asentar();
    ASSERT_TRUE(abajo->menu());
    // Both positions are mapped to the navigator so they can be compared whatever the parent of
    // each widget is. The 46 + 6 below is the height of the field plus the gap.
    const QPoint campoAbajo = abajo->mapTo(navegador.get(), QPoint(0, 0));
    EXPECT_EQ(abajo->menu()->mapTo(navegador.get(), QPoint(0, 0)).y(), campoAbajo.y() + 46 + 6);
    EXPECT_EQ(abajo->menu()->width(), abajo->width());
    EXPECT_EQ(abajo->menu()->height(), 3 * 42 + 12);
    abajo->cerrar();
    asentar();

    // At y = 600 the field ends at 646, which leaves at most 54 of the 700 for a menu of 138, so
    // it must flip. The gap of 6 is then measured from the bottom edge of the menu to the top of
    // the field.
    auto* arriba = crear(3, 0, 0, 600);
    arriba->abrir();
    asentar();
    ASSERT_TRUE(arriba->haciaArriba());
    const QPoint campoArriba = arriba->mapTo(navegador.get(), QPoint(0, 0));
    const QWidget* menu = arriba->menu();
    EXPECT_EQ(menu->mapTo(navegador.get(), QPoint(0, menu->height())).y(), campoArriba.y() - 6);
}

TEST_F(DesplegablePrueba, UnaListaLargaDesplazaLaResaltadaALaVistaConSeisDeMargen)
{
    // Filas en 6 + 42·i; una vista de 288.
    EXPECT_EQ(DesplegableOpciones::desplazamientoPara(3, 0, 288, 1000), std::nullopt);
    // Row 7 spans 300 to 342, so showing its bottom with 6 of margin takes 342 - 288 + 6 = 60. Row
    // 2 starts at 90, above a view scrolled to 200, so it goes to 90 - 6 = 84. Row 19 would ask
    // for 564 and is held at the maximum of 500. An empty result means the row is already in view.
    EXPECT_EQ(DesplegableOpciones::desplazamientoPara(7, 0, 288, 1000), 42.0 * 7 + 6 + 42 - 288 + 6);
    EXPECT_EQ(DesplegableOpciones::desplazamientoPara(2, 200, 288, 1000), 42.0 * 2);
    EXPECT_EQ(DesplegableOpciones::desplazamientoPara(19, 0, 288, 500), 500.0);

    auto* d = crear(20, 0, 0);
    d->abrir();
    asentar();
    ASSERT_TRUE(d->lista());
    for (int i = 0; i < 12; ++i)
        pulsar(d, Qt::Key_Down);
    asentar();
    EXPECT_EQ(d->resaltada(), 12);
    auto* barra = d->lista()->verticalScrollBar();
    const int alto = d->lista()->viewport()->height();
    EXPECT_GE(42 * 12 + 6, barra->value());
    EXPECT_LE(42 * 12 + 6 + 42, barra->value() + alto);
    // Row 12 spans 510 to 552 and was reached going down, so it rests at the bottom of the view
    // with the 6 of margin. The tolerance of 1 covers the scroll bar holding whole numbers.
    EXPECT_NEAR(barra->value(), 42 * 12 + 6 + 42 - alto + 6, 1);
    // De vuelta al principio.
    for (int i = 0; i < 8; ++i)
        pulsar(d, Qt::Key_Down);
    asentar();
    // 12 + 8 = 20 steps over 20 rows wrap round to row 0, and the list must jump back to the very
    // top with it.
    EXPECT_EQ(d->resaltada(), 0);
    EXPECT_EQ(barra->value(), 0);
}

} // namespace DialogosEscrituraTestInterno

namespace DialogosEscrituraTestInterno {

// Negro a la izquierda y blanco a la derecha, para ver qué deja pasar el cristal.
class MitadesPrueba : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(QRect(0, 0, width() / 2, height()), Qt::black);
        // The right half takes the remainder of the width, so an odd width leaves no unpainted
        // column in the middle.
        p.fillRect(QRect(width() / 2, 0, width() - width() / 2, height()), Qt::white);
    }
};

// Grey level from 0 (black) to 255 (white). Coordinates are image pixels and must lie inside the
// image; they match widget coordinates as long as the grab is not scaled.
int luz(const QImage& imagen, int x, int y)
{
    return qGray(imagen.pixel(x, y));
}

TEST_F(DialogosEscrituraPrueba, ElCristalDesenfocaLoDeDetrasYLaTarjetaEchaSombraDebajo)
{
    auto* fondo = new MitadesPrueba(pagina);
    fondo->setGeometry(pagina->rect());
    fondo->show();
    UtilWidgets::procesar(5);
    auto pregunta = confirmarEscritura(pagina, u"Aplicar"_s, u"Cámara"_s, u"Consigna"_s,
                                       u"¿Aplicar la consigna?"_s, u"20 °C"_s, u"21 °C"_s);
    asentar();
    ASSERT_TRUE(dialogo());
    const QRect tarjeta(dialogo()->mapTo(navegador.get(), QPoint(0, 0)), dialogo()->size());
    // The card has to straddle the middle of the window, or it would have a single colour behind
    // it and the comparisons below would mean nothing.
    ASSERT_LT(tarjeta.left(), navegador->width() / 2);
    ASSERT_GT(tarjeta.right(), navegador->width() / 2);
    const QImage imagen = navegador->grab().toImage();
    // Leaves the picture on disk to be looked at; the result of saving is not checked, so a
    // failure to write does not fail the test.
    imagen.save(QString::fromUtf8(VELMORA_DIR_BUILD) + u"/dialogo_escritura.png"_s);

    // En el margen de abajo de la tarjeta (sin contenido): más oscuro sobre la mitad negra, más claro
    // sobre la blanca, y sin el borde entre las dos (desenfocado).
    const int y = tarjeta.bottom() - 8;
    const int izquierda = luz(imagen, tarjeta.left() + 40, y);
    const int derecha = luz(imagen, tarjeta.right() - 40, y);
    EXPECT_GT(derecha - izquierda, 12) << izquierda << " " << derecha;
    // Largest difference between neighbouring pixels along that line. A sharp edge showing through
    // would appear as one big jump in the middle, whereas a blurred one spreads the change over
    // many small steps.
    int salto = 0;
    for (int x = tarjeta.left() + 40; x < tarjeta.right() - 40; ++x)
        salto = std::max(salto, std::abs(luz(imagen, x + 1, y) - luz(imagen, x, y)));
    EXPECT_LE(salto, 3);

    // La sombra cae 22 por debajo: junto al borde de abajo, más oscuro que lejos de la tarjeta.
    const int x = tarjeta.right() - 60;
    // The reference sample is taken 140 below the card and has to fall inside the image.
    ASSERT_LT(tarjeta.bottom() + 140, navegador->height());
    EXPECT_LT(luz(imagen, x, tarjeta.bottom() + 18) + 4, luz(imagen, x, tarjeta.bottom() + 140));

    // Answers the dialog so that the pending task finishes before the fixture is torn down.
    dialogo()->findChild<QPushButton*>(u"cancelarEscritura"_s)->click();
    asentar();
    EXPECT_EQ(QCoro::waitFor(std::move(pregunta)), std::optional<bool>(false));
}

TEST_F(DesplegablePrueba, LasFilasEntranEscalonadasYLaEtiquetaYElVistoCambianAlElegir)
{
    // La fila i empieza en min(0,07·i, 0,45) de la apertura.
    EXPECT_EQ(DesplegableOpciones::entradaFila(0, 0), 0);
    EXPECT_EQ(DesplegableOpciones::entradaFila(3, 0.21), 0);
    EXPECT_GT(DesplegableOpciones::entradaFila(3, 0.3), 0);
    // 10 x 0.07 = 0.70 is capped at 0.45, so late rows start together and still have time to reach
    // 1 when the opening ends. Row 3 starts at 0.21 and has not moved at that exact instant.
    EXPECT_EQ(DesplegableOpciones::entradaFila(10, 0.45), 0);
    EXPECT_EQ(DesplegableOpciones::entradaFila(10, 1), 1);
    EXPECT_EQ(DesplegableOpciones::entradaFila(0, 1), 1);

    auto* d = crear(8, 0, 0);
    d->abrir();
    EXPECT_EQ(d->aperturaMenu(), 0);
    reloj.avanzar(120ms);
    UtilWidgets::procesar(2);
    const double apertura = d->aperturaMenu();
    EXPECT_NEAR(apertura, 0.5, 0.07);
    // Around an opening of 0.5, row 0 has been entering from the start, row 3 since 0.21 and row 7
    // since 0.45 (0.49 capped), hence the strictly decreasing order.
    EXPECT_GT(DesplegableOpciones::entradaFila(0, apertura), DesplegableOpciones::entradaFila(3, apertura));
    EXPECT_GT(DesplegableOpciones::entradaFila(3, apertura), DesplegableOpciones::entradaFila(7, apertura));
    asentar();
    EXPECT_EQ(d->aperturaMenu(), 1);

    // Elegir otra: la etiqueta nueva entra en 200 ms y el visto salta (rebasa 1 y vuelve).
    pulsar(d, Qt::Key_Down);
    pulsar(d, Qt::Key_Down);
    pulsar(d, Qt::Key_Return);
    EXPECT_EQ(d->textoCampo(), u"Opción 2"_s);
    EXPECT_EQ(d->cambioEtiqueta(), 0);
    EXPECT_EQ(d->escalaVisto(2), 0);
    // Row 1 was highlighted on the way to row 2 but not chosen, so its tick stays at its resting
    // scale of 1; the newly chosen row is the one that starts from 0.
    EXPECT_EQ(d->escalaVisto(1), 1);
    reloj.avanzar(100ms);
    UtilWidgets::procesar(2);
    // 100 of 200 ms is one half; the 0.09 allows for one frame of about 17 ms (17 / 200 = 0.085).
    // The tick is already above 0.9 by then because its curve overshoots 1 before settling.
    EXPECT_NEAR(d->cambioEtiqueta(), 0.5, 0.09);
    EXPECT_GT(d->escalaVisto(2), 0.9);
    reloj.avanzar(140ms); // el fin y un fotograma más
    UtilWidgets::procesar(2);
    EXPECT_EQ(d->cambioEtiqueta(), 1);
    EXPECT_EQ(d->escalaVisto(2), 1);
}

} // namespace DialogosEscrituraTestInterno
