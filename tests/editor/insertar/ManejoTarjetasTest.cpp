// El manejo de las cuadrículas de tarjetas del editor: las teclas de su panel y el puntero sobre sus
// tarjetas.

#include "Editor/Comun/ManejoTarjetas.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace ManejoTarjetasTestInterno {

struct CasoTecla
{
    Qt::Key tecla;
    Qt::KeyboardModifiers modificadores;
    bool campoVacio;
    // Lo que hace, o nada si la tecla sigue al campo.
    QString hace;
};

class TeclasTarjetas : public ::testing::TestWithParam<CasoTecla>
{
};

TEST_P(TeclasTarjetas, CadaTeclaHaceLoSuyoOSigueAlCampo)
{
    const CasoTecla& c = GetParam();
    QString hecho;
    const AccionesTeclasTarjetas acciones{
        .mover = [&](int paso) { hecho = u"mover %1"_s.arg(paso); },
        .seccionVecina = [&](bool adelante) { hecho = adelante ? u"siguiente"_s : u"anterior"_s; },
        .confirmar = [&] { hecho = u"confirmar"_s; },
        .cerrar = [&] { hecho = u"cerrar"_s; }};
    const QKeyEvent evento(QEvent::KeyPress, c.tecla, c.modificadores);
    const bool delPanel = teclaTarjetas(evento, c.campoVacio, 4, acciones);
    EXPECT_EQ(delPanel, !c.hace.isEmpty());
    EXPECT_EQ(hecho, c.hace);
}

INSTANTIATE_TEST_SUITE_P(Panel, TeclasTarjetas,
                         ::testing::Values(CasoTecla{Qt::Key_Right, Qt::NoModifier, true, u"mover 1"_s},
                                           CasoTecla{Qt::Key_Left, Qt::NoModifier, true, u"mover -1"_s},
                                           // Con texto, las de lado mueven el cursor del campo.
                                           CasoTecla{Qt::Key_Right, Qt::NoModifier, false, {}},
                                           CasoTecla{Qt::Key_Left, Qt::NoModifier, false, {}},
                                           // Las de arriba y abajo, una fila de cuatro, también con texto.
                                           CasoTecla{Qt::Key_Down, Qt::NoModifier, false, u"mover 4"_s},
                                           CasoTecla{Qt::Key_Up, Qt::NoModifier, true, u"mover -4"_s},
                                           CasoTecla{Qt::Key_Tab, Qt::NoModifier, true, u"siguiente"_s},
                                           CasoTecla{Qt::Key_Tab, Qt::ShiftModifier, true, u"anterior"_s},
                                           CasoTecla{Qt::Key_Backtab, Qt::ShiftModifier, false,
                                                     u"anterior"_s},
                                           CasoTecla{Qt::Key_Return, Qt::NoModifier, false, u"confirmar"_s},
                                           CasoTecla{Qt::Key_Enter, Qt::KeypadModifier, true, u"confirmar"_s},
                                           CasoTecla{Qt::Key_Escape, Qt::NoModifier, false, u"cerrar"_s},
                                           // Los atajos y las letras son del campo o de la ventana.
                                           CasoTecla{Qt::Key_Down, Qt::ControlModifier, true, {}},
                                           CasoTecla{Qt::Key_Return, Qt::AltModifier, true, {}},
                                           CasoTecla{Qt::Key_A, Qt::NoModifier, true, {}}));

// Tres tarjetas de 100 de ancho en fila; la del medio no se puede pulsar. La cuadrícula va dentro de una
// ventana, como en sus paneles (en una ventana, quitar el cursor deja el de la flecha puesto).
struct Fila
{
    QWidget ventana;
    QWidget& cuadricula = *new QWidget(&ventana);
    QList<int> entradas;
    PunteroTarjetas puntero{&cuadricula,
                            [](QPointF p) -> std::optional<int> {
                                if (p.y() < 0 || p.y() >= 100 || p.x() < 0 || p.x() >= 300)
                                    return std::nullopt;
                                return static_cast<int>(p.x()) / 100;
                            },
                            [](int i) { return i != 1; }, [this](int i) { entradas.append(i); }};
};

QMouseEvent raton(QEvent::Type tipo, QPointF p, Qt::MouseButton boton = Qt::LeftButton)
{
    return QMouseEvent(tipo, p, p, boton, tipo == QEvent::MouseButtonRelease ? Qt::NoButton : boton,
                       Qt::NoModifier);
}

TEST(PunteroTarjetas, AvisaAlEntrarEnOtraTarjetaYPoneLaManoSoloSobreLasQueSePulsan)
{
    Fila f;
    f.puntero.mover({50, 50});
    f.puntero.mover({60, 40});
    EXPECT_EQ(f.puntero.bajoPuntero(), 0);
    EXPECT_EQ(f.cuadricula.cursor().shape(), Qt::PointingHandCursor);
    f.puntero.mover({150, 50});
    EXPECT_EQ(f.cuadricula.cursor().shape(), Qt::ArrowCursor);
    f.puntero.mover({150, 150});
    EXPECT_FALSE(f.puntero.bajoPuntero());
    f.puntero.mover({250, 50});
    EXPECT_EQ(f.entradas, (QList<int>{0, 1, 2}));
    f.puntero.salir();
    EXPECT_FALSE(f.puntero.bajoPuntero());
    EXPECT_FALSE(f.cuadricula.testAttribute(Qt::WA_SetCursor));
}

TEST(PunteroTarjetas, PulsaLaTarjetaSoloSiSeSueltaEncimaConElBotonIzquierdoYSePuedePulsar)
{
    Fila f;
    f.puntero.pulsar(raton(QEvent::MouseButtonPress, {20, 20}));
    EXPECT_EQ(f.puntero.soltar(raton(QEvent::MouseButtonRelease, {80, 90})), 0);
    // Soltada en otra tarjeta, o una segunda suelta sin pulsar, no pulsa nada.
    f.puntero.pulsar(raton(QEvent::MouseButtonPress, {20, 20}));
    EXPECT_FALSE(f.puntero.soltar(raton(QEvent::MouseButtonRelease, {220, 20})));
    EXPECT_FALSE(f.puntero.soltar(raton(QEvent::MouseButtonRelease, {220, 20})));
    f.puntero.pulsar(raton(QEvent::MouseButtonPress, {120, 20}));
    EXPECT_FALSE(f.puntero.soltar(raton(QEvent::MouseButtonRelease, {120, 20})));
    f.puntero.pulsar(raton(QEvent::MouseButtonPress, {220, 20}, Qt::RightButton));
    EXPECT_FALSE(f.puntero.soltar(raton(QEvent::MouseButtonRelease, {220, 20}, Qt::RightButton)));
    // Las tarjetas cambian entre pulsar y soltar: la pulsación se pierde.
    f.puntero.pulsar(raton(QEvent::MouseButtonPress, {220, 20}));
    f.puntero.olvidar();
    EXPECT_FALSE(f.puntero.soltar(raton(QEvent::MouseButtonRelease, {220, 20})));
}

} // namespace ManejoTarjetasTestInterno
