// La píldora de la barra y el aviso del panel: lo que enseñan, cómo se abren y se cierran y a quién llaman.

#include "RelojFalso.h"
#include "UtilWidgets.h"

#include "Editor/Reasignar/AvisosReasignar.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QHBoxLayout>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace AvisosReasignarTest {

// Googletest builds a new fixture for each test, so both counters start at zero. The clock is
// declared before the window and so outlives it, along with the notices the window owns through
// its layout.
class Avisos : public testing::Test
{
protected:
    // Moves the fake clock and then drains the event queue, so that layout and repaint requests
    // left by the animation are settled before a test reads sizes.
    void avanzar(std::chrono::milliseconds ms)
    {
        reloj.avanzar(ms);
        QApplication::processEvents();
    }
    RelojFalso reloj;
    QWidget ventana;
    int pulsada = 0;
    int siguiente = 0;
};

} // namespace AvisosReasignarTest

using namespace AvisosReasignarTest;

TEST_F(Avisos, LaPildoraSeAbreConSuTextoYLlamaALoSuyo)
{
    auto* fila = new QHBoxLayout(&ventana);
    auto* pildora = new AvisoSinReasignar([this] { ++pulsada; }, [this] { ++siguiente; });
    fila->addWidget(pildora);
    fila->addStretch();
    UtilWidgets::mostrar(&ventana, QSize(800, 60));
    EXPECT_FALSE(pildora->isVisible());

    pildora->poner(3, 2, false);
    // 130 ms catches the pill while it is still opening; at 330 ms in total it must be wider than
    // that.
    avanzar(130ms);
    const int aMedias = pildora->sizeHint().width();
    avanzar(200ms);
    EXPECT_TRUE(pildora->isVisible());
    EXPECT_EQ(pildora->texto(), u"3 sin reasignar"_s);
    EXPECT_GT(pildora->sizeHint().width(), aMedias);
    EXPECT_EQ(pildora->height(), AvisosReasignar::altoPildora);
    EXPECT_EQ(pildora->toolTip(), u"Apuntan a equipos de otra instalación. Pulsa para elegir los de aquí.\n"
                                  u"Y 2 entradas de calculados."_s);
    ASSERT_TRUE(pildora->conFlecha());
    // Width of the full text, kept to compare with the compact form.
    const int ancho = pildora->sizeHint().width();

    // La flecha va al siguiente; el resto de la píldora, a reasignar.
    UtilWidgets::clic(pildora, pildora->rectFlecha().center());
    EXPECT_EQ(siguiente, 1);
    EXPECT_EQ(pulsada, 0);
    // x = 12 is near the left edge, away from the arrow, so this click counts as reassigning and
    // leaves the other counter at 1.
    UtilWidgets::clic(pildora, QPoint(12, pildora->height() / 2));
    EXPECT_EQ(pulsada, 1);
    EXPECT_EQ(siguiente, 1);

    // Compacta: solo el número, más estrecha.
    pildora->poner(3, 2, true);
    // The clock stays still here: the shorter text and narrower hint don't wait for an animation.
    QApplication::processEvents();
    EXPECT_EQ(pildora->texto(), u"3"_s);
    EXPECT_LT(pildora->sizeHint().width(), ancho);

    // Solo calculados: sin flecha, y todo el ancho reasigna.
    pildora->poner(0, 1, false);
    EXPECT_EQ(pildora->texto(), u"1 en calculados"_s);
    EXPECT_FALSE(pildora->conFlecha());
    EXPECT_TRUE(pildora->rectFlecha().isEmpty());
    // Six pixels from the right edge, the end where a pill with an arrow would carry it; now it
    // reassigns, taking the counter from 1 to 2.
    UtilWidgets::clic(pildora, QPoint(pildora->width() - 6, pildora->height() / 2));
    EXPECT_EQ(pulsada, 2);
    EXPECT_EQ(siguiente, 1);

    // Sin nada pendiente se cierra en 260 ms.
    pildora->poner(0, 0, false);
    avanzar(300ms);
    EXPECT_FALSE(pildora->isVisible());
    EXPECT_FALSE(pildora->mostrada());
}

TEST_F(Avisos, ElAvisoDelPanelEnSingularYPluralConSuBoton)
{
    auto* columna = new QVBoxLayout(&ventana);
    columna->setContentsMargins(0, 0, 0, 0);
    auto* aviso = new AvisoPanelSinReasignar([this] { ++pulsada; });
    columna->addWidget(aviso);
    columna->addStretch();
    UtilWidgets::mostrar(&ventana, QSize(320, 400));
    // With nothing pending the notice stays in the layout but takes no height.
    EXPECT_EQ(aviso->height(), 0);

    aviso->poner(1);
    avanzar(300ms);
    EXPECT_EQ(aviso->texto(), u"Apunta a un equipo de otra instalación."_s);
    // More than the 12 of top margin alone, so the content has opened too.
    EXPECT_GT(aviso->height(), 12);
    ASSERT_TRUE(aviso->boton()->isVisible());
    EXPECT_EQ(aviso->boton()->text(), u"Reasignar"_s);
    // A 12 de los lados y de arriba.
    EXPECT_EQ(aviso->boton()->parentWidget()->geometry().topLeft(), QPoint(12, 12));
    // right() is the last pixel inside: in a notice 320 wide, a margin of 12 leaves it at 307,
    // which is 320 - 13.
    EXPECT_EQ(aviso->boton()->parentWidget()->geometry().right(), aviso->width() - 13);
    UtilWidgets::clic(aviso->boton());
    EXPECT_EQ(pulsada, 1);

    // Already open, so going from 1 to 4 changes the text without advancing the clock.
    aviso->poner(4);
    QApplication::processEvents();
    EXPECT_EQ(aviso->texto(), u"4 referencias a equipos de otra instalación."_s);

    aviso->poner(0);
    avanzar(300ms);
    EXPECT_EQ(aviso->height(), 0);
    // The text is checked once the closing time has passed, together with the height.
    EXPECT_TRUE(aviso->texto().isEmpty());
}
