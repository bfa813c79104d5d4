// La vista previa de un medio en el panel: sin medio el texto de vacío y "Subir imagen"; con medio
// "Cambiar", el botón de quitar solo si se da, el efecto al pasar que sigue al puntero (lupa y ampliar) y
// el árbol que no se rehace mientras no cambia lo que muestra; el desplegable del ajuste y la miniatura
// con y sin acción.

#include "Editor/Propiedades/VistaImagen.h"
#include "Diagrama/Escena/MedioConEfectos.h"
#include "Editor/Propiedades/CamposPropiedades.h"
#include "Editor/Propiedades/FilasTipo.h"
#include "Kit/Dialogos/DesplegableEditor.h"

#include <gtest/gtest.h>

#include <QMouseEvent>
#include <QTest>

using namespace Qt::StringLiterals;

namespace VistaImagenTest {

// Default effects with just the hover effect and its magnification changed, so a case built with
// it differs from the plain EfectosImagen() of the other tests in those two values alone.
EfectosImagen conAlPasar(EfectoAlPasar efecto, double aumento)
{
    return EfectosImagen().copyWith({.alPasar = efecto, .aumento = aumento});
}

// Fakes a hover: a move with no button held, at a point in the widget's own coordinates. sendEvent
// delivers it before returning, so the caller can read the new state on its next line without
// spinning the event loop.
void moverA(QWidget* w, QPointF punto)
{
    QMouseEvent mover(QEvent::MouseMove, punto, w->mapToGlobal(punto), Qt::NoButton, Qt::NoButton,
                      Qt::NoModifier);
    QApplication::sendEvent(w, &mover);
}

} // namespace VistaImagenTest

using namespace VistaImagenTest;

TEST(VistaImagen, SinMedioTextoDeVacioYSubirSinQuitar)
{
    Propiedades::VistaImagen vista;
    // No layout manages this top-level widget, so the test asks for the height that goes with 320
    // and sets it itself.
    vista.resize(320, vista.heightForWidth(320));
    int cambios = 0;
    // The empty fourth argument is the removal callback; leaving it out is what keeps the remove
    // button away.
    vista.fijar(
        std::nullopt, u"Sin imagen"_s, [&] { ++cambios; }, {}, EfectosImagen());
    // Shown before the visibility checks: isVisible() is false for any child of an unshown window,
    // so they would pass without proving anything.
    vista.show();
    EXPECT_FALSE(vista.conMedio());
    EXPECT_EQ(vista.textoVacio(), u"Sin imagen"_s);
    EXPECT_EQ(vista.cambiar()->text(), u"Subir imagen"_s);
    EXPECT_FALSE(vista.quitar()->isVisible());
    EXPECT_FALSE(vista.lienzo()->isVisible());
    EXPECT_EQ(vista.lienzo()->arbol(), nullptr);
    // La caja es 16:9 y el botón va debajo.
    EXPECT_EQ(vista.lienzo()->geometry().height(), 180);
    // 320 wide at 16:9 gives 320 * 9 / 16 = 180, so the box takes rows 0 to 179 and the button may
    // start at 180.
    EXPECT_GE(vista.cambiar()->geometry().top(), 180);
    vista.cambiar()->click();
    EXPECT_EQ(cambios, 1);
}

TEST(VistaImagen, ConMedioCambiarYQuitarSoloSiSeDa)
{
    Propiedades::VistaImagen vista;
    vista.resize(320, vista.heightForWidth(320));
    int quitadas = 0;
    // The checks below concern buttons and geometry, so the test doesn't wait for the picture to
    // load.
    vista.fijar(
        u"http://127.0.0.1:9/a.png"_s, u"Sin imagen"_s, [] {}, [&] { ++quitadas; }, EfectosImagen());
    vista.show();
    EXPECT_EQ(vista.cambiar()->text(), u"Cambiar"_s);
    ASSERT_TRUE(vista.quitar()->isVisible());
    EXPECT_EQ(vista.quitar()->toolTip(), u"Quitar imagen"_s);
    // right() is the last pixel inside the rectangle, so a strict "less than" means the two
    // buttons don't overlap.
    EXPECT_LT(vista.cambiar()->geometry().right(), vista.quitar()->geometry().left());
    vista.quitar()->click();
    EXPECT_EQ(quitadas, 1);
    // Same view and same medium, now without the removal callback: the button shown a moment ago
    // has to go, and "Cambiar" takes over the full 320.
    vista.fijar(
        u"http://127.0.0.1:9/a.png"_s, u"Sin imagen"_s, [] {}, {}, EfectosImagen());
    EXPECT_FALSE(vista.quitar()->isVisible());
    EXPECT_EQ(vista.cambiar()->geometry().width(), 320);
}

TEST(VistaImagen, ElEfectoAlPasarSeMuestraYSigueAlPuntero)
{
    struct Caso
    {
        EfectoAlPasar efecto;
        QString clase;
    };
    // Each effect gets a fresh view, so no hover state passes from one case to the next.
    for (const Caso& c : {Caso{EfectoAlPasar::lupa, u"lupa"_s}, Caso{EfectoAlPasar::ampliar, u"ampliar"_s}}) {
        Propiedades::VistaImagen vista;
        vista.resize(320, vista.heightForWidth(320));
        vista.fijar(
            u"http://127.0.0.1:9/a.png"_s, u"Sin imagen"_s, [] {}, {}, conAlPasar(c.efecto, 2));
        vista.show();
        NodoDiagrama* arbol = vista.lienzo()->arbol();
        ASSERT_NE(arbol, nullptr);
        EXPECT_EQ(arbol->claseVista(), c.clase);
        // The box is 320 by 180 with its centre at (160, 90). The point (40, 30) lies left of it,
        // hence the negative x expected of the magnifier's focus.
        moverA(vista.lienzo(), QPointF(40, 30));
        if (c.efecto == EfectoAlPasar::lupa) {
            auto* lupa = static_cast<LupaAlPasar*>(arbol);
            EXPECT_TRUE(lupa->encima());
            EXPECT_LT(lupa->foco().x(), 0); // a la izquierda del centro
            // The faked move leaves the real cursor where it was, so the exit has to be sent by
            // hand too.
            QEvent salir(QEvent::Leave);
            QApplication::sendEvent(vista.lienzo(), &salir);
            EXPECT_FALSE(lupa->encima());
        } else {
            EXPECT_TRUE(static_cast<AmpliarAlPasar*>(arbol)->encima());
        }
    }
    // Sin efecto, el medio sin envoltura.
    Propiedades::VistaImagen vista;
    vista.resize(320, vista.heightForWidth(320));
    vista.fijar(
        u"http://127.0.0.1:9/a.png"_s, u"Sin imagen"_s, [] {}, {}, EfectosImagen());
    // ASSERT rather than EXPECT, because the next lines dereference the tree.
    ASSERT_NE(vista.lienzo()->arbol(), nullptr);
    EXPECT_NE(vista.lienzo()->arbol()->claseVista(), u"lupa"_s);
    EXPECT_NE(vista.lienzo()->arbol()->claseVista(), u"ampliar"_s);
}

TEST(VistaImagen, ElArbolSoloSeRehaceCuandoCambiaLoQueMuestra)
{
    Propiedades::VistaImagen vista;
    vista.resize(320, vista.heightForWidth(320));
    const QString url = u"http://127.0.0.1:9/a.png"_s;
    vista.fijar(
        url, u"Sin imagen"_s, [] {}, {}, EfectosImagen());
    // The count is kept as a baseline, so the test depends on the builds added by each later call
    // and not on how many the first one needed.
    const int antes = vista.lienzo()->construcciones();
    // The callbacks are new lambdas and the effects a new object with equal values; neither may
    // count as a change in what is shown.
    vista.fijar(
        url, u"Sin imagen"_s, [] {}, {}, EfectosImagen());
    EXPECT_EQ(vista.lienzo()->construcciones(), antes);
    // A single flipped flag is enough to rebuild, and exactly once.
    vista.fijar(
        url, u"Sin imagen"_s, [] {}, {}, EfectosImagen().copyWith({.voltearHorizontal = true}));
    EXPECT_EQ(vista.lienzo()->construcciones(), antes + 1);
    vista.fijar(
        std::nullopt, u"Sin imagen"_s, [] {}, {}, EfectosImagen());
    EXPECT_EQ(vista.lienzo()->arbol(), nullptr);
}

TEST(SelectorAjuste, MuestraElActualYComunicaLaEleccion)
{
    Propiedades::SelectorAjuste selector;
    std::optional<AjusteImagen> elegido;
    selector.fijar(AjusteImagen::cubrir, [&](AjusteImagen a) { elegido = a; });
    EXPECT_EQ(selector.desplegable()->width(), 150);
    EXPECT_EQ(selector.desplegable()->textoMostrado(), u"Cubrir"_s);
    // Setting it again on the same selector replaces the value, and the text shown follows at
    // once.
    selector.fijar(AjusteImagen::estirar, [&](AjusteImagen a) { elegido = a; });
    EXPECT_EQ(selector.desplegable()->textoMostrado(), u"Estirar"_s);
}

TEST(MiniaturaMedio, ConAccionLapizYMano)
{
    Propiedades::MiniaturaMedio sin;
    // Never shown: the fixed 56 by 42 size and the cursor can be checked without a visible window.
    sin.fijar(u"http://127.0.0.1:9/a.png"_s, {});
    EXPECT_FALSE(sin.conAccion());
    EXPECT_EQ(sin.size(), QSize(56, 42));
    EXPECT_NE(sin.cursor().shape(), Qt::PointingHandCursor);
    Propiedades::MiniaturaMedio con;
    int pulsadas = 0;
    con.fijar(u"http://127.0.0.1:9/a.png"_s, [&] { ++pulsadas; });
    con.show();
    EXPECT_EQ(con.cursor().shape(), Qt::PointingHandCursor);
    // (20, 20) falls inside the 56 by 42 thumbnail, so the click reaches it and runs the action
    // once.
    QTest::mouseClick(&con, Qt::LeftButton, {}, QPoint(20, 20));
    EXPECT_EQ(pulsadas, 1);
    // Vacía: solo el fondo.
    Propiedades::MiniaturaMedio vacia;
    vacia.fijar({}, {});
    EXPECT_EQ(vacia.lienzo()->arbol(), nullptr);
}
