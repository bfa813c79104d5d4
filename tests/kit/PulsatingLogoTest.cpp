/*
 * Checks the logo's animation first as plain functions of elapsed time and then on a widget that
 * is really shown. In the widget tests that involve time, RelojFalso is declared before the logo,
 * so it is in place when the logo is created and outlives it, and time passes only through
 * avanzar. After each advance the tests read fotograma(), the pending work or a capture of the
 * screen. The last test also listens to paint events, to compare what changed with what was
 * repainted.
 */
#include "Kit/Pintores/PulsatingLogo.h"
#include "Plataforma/Toolkit/Movimiento.h"

#include "RelojFalso.h"
#include "UtilWidgets.h"

#include <gtest/gtest.h>

#include <QPaintEvent>
#include <QPainter>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace PulsatingLogoTest {

TEST(PulsatingLogo, OcupaUnCuadradoDe1coma6VecesSuTamano)
{
    PulsatingLogo logo(100, u"lib/assets/logo8.png"_s, Qt::white);
    EXPECT_EQ(logo.sizeHint(), QSize(160, 160));
    // The size is already set on construction, without showing the widget or placing it in a
    // layout.
    EXPECT_EQ(logo.size(), QSize(160, 160));
}

TEST(PulsatingLogo, ElToqueBajaA0coma94YVuelveConRebote)
{
    EXPECT_DOUBLE_EQ(PulsatingLogo::escalaToqueEn(0ms), 1.0);
    EXPECT_NEAR(PulsatingLogo::escalaToqueEn(147ms), 0.94, 1e-9); // 35 % de 420 ms
    EXPECT_DOUBLE_EQ(PulsatingLogo::escalaToqueEn(420ms), 1.0);
    qreal maximo = 0;
    // Samples the rebound from its lowest point to the end, as the instant of the overshoot is not
    // fixed by the test.
    for (int ms = 147; ms <= 420; ms += 3)
        maximo = std::max(maximo, PulsatingLogo::escalaToqueEn(std::chrono::milliseconds(ms)));
    EXPECT_GT(maximo, 1.0); // el elástico rebasa
}

TEST(PulsatingLogo, RespiroYOndasSinFin)
{
    EXPECT_DOUBLE_EQ(PulsatingLogo::fotogramaEn(0ms, std::nullopt).escalaRespiro, 1.0);
    // The breath takes 2400 ms to rise and as long to return, while the waves repeat every 2800:
    // 4200 ms is one and a half cycles, hence 0.5 again.
    EXPECT_NEAR(PulsatingLogo::fotogramaEn(2400ms, std::nullopt).escalaRespiro, 1.025, 1e-9);
    EXPECT_NEAR(PulsatingLogo::fotogramaEn(4800ms, std::nullopt).escalaRespiro, 1.0, 1e-9);
    EXPECT_NEAR(PulsatingLogo::fotogramaEn(1400ms, std::nullopt).ondas, 0.5, 1e-9);
    EXPECT_NEAR(PulsatingLogo::fotogramaEn(2800ms + 1400ms, std::nullopt).ondas, 0.5, 1e-9);
}

TEST(PulsatingLogo, DosToquesSeguidosReinicianElReboteYElRespiroSigue)
{
    RelojFalso reloj;
    PulsatingLogo logo(100, u"lib/assets/logo8.png"_s, Qt::white);
    UtilWidgets::mostrar(&logo);
    reloj.avanzar(1000ms);
    const qreal respiroAntes = logo.fotograma().respiro;
    UtilWidgets::clic(&logo);
    reloj.avanzar(100ms);
    EXPECT_LT(logo.fotograma().escalaToque, 1.0);
    UtilWidgets::clic(&logo, QPoint(5, 5)); // cualquier punto del cuadrado
    // The second click comes 100 ms into the first rebound, and the scale goes straight back to
    // 1.0: it starts anew instead of adding up.
    EXPECT_DOUBLE_EQ(logo.fotograma().escalaToque, 1.0);
    reloj.avanzar(147ms);
    EXPECT_NEAR(logo.fotograma().escalaToque, 0.94, 1e-9);
    // 100 + 147 = 247 ms have passed since the first reading, so neither click disturbed the
    // breath.
    EXPECT_NEAR(logo.fotograma().respiro, respiroAntes + 247.0 / 2400.0, 1e-9);
    // 147 + 300 = 447 ms, past the 420 of the rebound, so the scale must have settled.
    reloj.avanzar(300ms);
    EXPECT_DOUBLE_EQ(logo.fotograma().escalaToque, 1.0);
}

// Solo late mientras se ve y se anima: con «Reducir movimiento» u oculto no queda nada programado.
TEST(PulsatingLogo, ConReducirMovimientoUOcultoNadaLate)
{
    RelojFalso reloj;
    Movimiento::instancia().forzar(true);
    PulsatingLogo logo(100, u"lib/assets/logo8.png"_s, Qt::white);
    UtilWidgets::mostrar(&logo);
    // Lets a beat that was already scheduled run; if it scheduled another, it would show up as
    // pending.
    reloj.avanzar(100ms);
    EXPECT_EQ(reloj.pendientes(), 0u);
    EXPECT_DOUBLE_EQ(logo.fotograma().escalaRespiro, 1.0);
    // Besides starting the second half, this undoes the forced setting, which lives in a shared
    // instance and would otherwise reach the tests that run later.
    Movimiento::instancia().forzar(std::nullopt);
    reloj.avanzar(100ms);
    EXPECT_GT(reloj.pendientes(), 0u);
    logo.hide();
    reloj.avanzar(100ms);
    EXPECT_EQ(reloj.pendientes(), 0u);
}

TEST(PulsatingLogo, DibujaElDiscoBlancoConElLogoYLosAnillos)
{
    RelojFalso reloj;
    QWidget fondo;
    fondo.setAutoFillBackground(true);
    QPalette paleta;
    paleta.setColor(QPalette::Window, QColor(0xBE, 0x29, 0x18));
    fondo.setPalette(paleta);
    auto* logo = new PulsatingLogo(100, u"lib/assets/logo8.png"_s, Qt::white, &fondo);
    logo->move(20, 20);
    UtilWidgets::mostrar(&fondo, QSize(200, 200));
    reloj.avanzar(500ms);
    const QImage imagen = UtilWidgets::capturar(&fondo);
    UtilWidgets::guardarCaptura(&fondo, QStringLiteral(VELMORA_DIR_BUILD "/captura_pulsatinglogo.png"));
    // Centro del disco (100, 100): claro, con algo de logo rojo dentro del margen.
    const QRgb borde = imagen.pixel(100, 100 - 45);
    // The background's green is 0x29, that is 41, so only the white disc can give such a high
    // value here.
    EXPECT_GT(qGreen(borde), 230);
    int rojos = 0;
    for (int y = 70; y < 130; ++y)
        for (int x = 70; x < 130; ++x)
            rojos += (qRed(imagen.pixel(x, y)) > 150 && qGreen(imagen.pixel(x, y)) < 100) ? 1 : 0;
    // The background is red too, but the disc covers it in this central square, so the red pixels
    // counted belong to the logo.
    EXPECT_GT(rojos, 50);
}

// Lo que cambia en pantalla de un fotograma al siguiente cae dentro de lo que el logo pide repintar, y los
// fotogramas en que solo se mueven los anillos piden menos que el cuadrado entero.
TEST(PulsatingLogo, LoQueCambiaDeUnFotogramaAlSiguienteCaeEnLoQueRepinta)
{
    RelojFalso reloj;
    QWidget fondo;
    fondo.setAutoFillBackground(true);
    QPalette paleta;
    paleta.setColor(QPalette::Window, QColor(0xBE, 0x29, 0x18));
    fondo.setPalette(paleta);
    auto* logo = new PulsatingLogo(100, u"lib/assets/logo8.png"_s, Qt::white, &fondo);
    logo->move(20, 20);
    UtilWidgets::mostrar(&fondo, QSize(200, 200));
    reloj.avanzar(100ms);

    // Gathers the regions the logo is asked to paint. It returns false so that the events still
    // reach the logo.
    struct Repintado : QObject
    {
        QRegion zona;
        // Capturing also makes the logo paint. Were those regions added, zona would grow with
        // areas the logo never asked for and the check would prove nothing.
        bool capturando = false;
        bool eventFilter(QObject*, QEvent* e) override
        {
            if (e->type() == QEvent::Paint && !capturando)
                zona += static_cast<QPaintEvent*>(e)->region();
            return false;
        }
    } repintado;
    logo->installEventFilter(&repintado);
    const auto captura = [&] {
        repintado.capturando = true;
        // Cropped to the logo, so that pixels and paint regions share the same coordinates.
        const QImage img = UtilWidgets::capturar(&fondo).copy(logo->geometry());
        repintado.capturando = false;
        return img;
    };
    QImage antes = captura();
    int parciales = 0;
    int cambios = 0;
    // 200 steps of 16 ms are 3200 ms, more than a full cycle of the waves and enough to pass the
    // top of the breath.
    for (int paso = 0; paso < 200; ++paso) {
        // Emptied before time advances, so it holds only what this step repaints.
        repintado.zona = QRegion();
        reloj.avanzar(16ms);
        const QImage ahora = captura();
        if (ahora == antes)
            continue;
        ++cambios;
        if (repintado.zona != QRegion(logo->rect()))
            ++parciales;
        int fuera = 0;
        for (int y = 0; y < ahora.height(); ++y)
            for (int x = 0; x < ahora.width(); ++x)
                if (ahora.pixel(x, y) != antes.pixel(x, y) && !repintado.zona.contains(QPoint(x, y)))
                    ++fuera;
        EXPECT_EQ(fuera, 0) << "paso " << paso;
        antes = ahora;
    }
    // Without these minimums, a logo that stood still or repainted its whole square each time
    // would pass too.
    EXPECT_GT(cambios, 20);
    EXPECT_GT(parciales, 5);
}

} // namespace PulsatingLogoTest
