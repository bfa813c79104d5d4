/*
 * Checks the message cards that mostrar places in a navigator's overlay: where they rest, how they
 * stack, and when they leave. The fixture hosts one page in an 800 by 600 Navegador, and time
 * moves only when a test advances the fake clock, so positions can be read in the middle of an
 * animation. Cards are found by object name among the overlay's entries. Their removal shows up
 * after asentar() has delivered the deferred deletes, so tests call it before expecting a null
 * QPointer. The last test needs no fixture, because it covers a widget outside any navigator.
 */
#include "Kit/Marco/SnackBarUtils.h"

#include "Plataforma/Fuentes/Fuentes.h"
#include "Plataforma/Toolkit/Navegador.h"
#include "Plataforma/Toolkit/Overlay.h"

#include "Kit/Marco/TokensMensaje.h"
#include "RelojFalso.h"
#include "UtilWidgets.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPainter>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace SnackBarUtilsTest {

const QString iconoOk = u"\ue86c"_s;

class Mensajes : public testing::Test
{
protected:
    void SetUp() override
    {
        Fuentes::registrar();
        _navegador = std::make_unique<Navegador>();
        _pagina = new QWidget;
        _navegador->empujar(_pagina, Transicion::ninguna());
        UtilWidgets::mostrar(_navegador.get(), QSize(800, 600));
    }

    QList<QWidget*> tarjetas() const
    {
        // Entries with another object name are skipped, and the overlay's order is kept, so index
        // 0 is the card shown first when several are alive.
        QList<QWidget*> lista;
        for (QWidget* w : _navegador->overlay()->entradas()) {
            if (w->objectName() == QLatin1String(SnackBarUtils::nombreTarjeta))
                lista << w;
        }
        return lista;
    }

    // Deja correr los borrados diferidos del overlay.
    void asentar() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    // Declared before the navigator, so it is built first and destroyed last; the navigator's
    // teardown still finds a living clock.
    RelojFalso _reloj;
    std::unique_ptr<Navegador> _navegador;
    QWidget* _pagina = nullptr;
};

TEST_F(Mensajes, EntraDesdeAbajoYQuedaA16DeLosLadosY20DelBorde)
{
    SnackBarUtils::mostrar(_pagina, u"Guardado"_s, iconoOk);
    ASSERT_EQ(tarjetas().size(), 1);
    QWidget* t = tarjetas().first();
    const int alto = t->height();
    // At rest the top is at 580 - alto, so one height lower is 580. With a height of 52 the card
    // travels from y = 580 up to 528.
    EXPECT_GE(t->y(), 600 - 20); // empieza una altura propia por debajo de su sitio
    _reloj.avanzar(150ms);
    // QRect::bottom() is y + height - 1, hence the + 1 to get the real edge. At 150 ms that edge
    // must lie strictly between its start and its resting place.
    EXPECT_LT(t->geometry().bottom() + 1, 600 - 20 + alto);
    EXPECT_GT(t->geometry().bottom() + 1, 600 - 20);
    _reloj.avanzar(200ms);
    EXPECT_EQ(t->geometry(), QRect(16, 600 - 20 - alto, 800 - 32, alto));
    // 14 + 24 de icono o línea de texto + 14.
    EXPECT_GE(alto, 52);
    EXPECT_LT(alto, 70);
}

TEST_F(Mensajes, DosLlamadasSeApilanYSeVanCadaUnaASuTiempo)
{
    SnackBarUtils::mostrar(_pagina, u"Primero"_s, iconoOk);
    _reloj.avanzar(1000ms);
    SnackBarUtils::mostrar(_pagina, u"Segundo"_s, iconoOk, QColor::fromRgba(TokensMensaje::exito));
    auto lista = tarjetas();
    ASSERT_EQ(lista.size(), 2);
    // QPointer turns null when the widget is deleted, which lets the test observe removal without
    // touching a dangling pointer.
    QPointer<QWidget> primera = lista[0], segunda = lista[1];
    _reloj.avanzar(400ms);
    // La nueva tapa a la antigua en el mismo sitio.
    EXPECT_EQ(primera->geometry(), segunda->geometry());
    // Orden de apilado: los hijos posteriores se pintan encima.
    const auto hijos = _navegador->children();
    EXPECT_GT(hijos.indexOf(segunda.data()), hijos.indexOf(primera.data()));

    _reloj.avanzar(1600ms); // 3 s: la primera empieza a irse por debajo de la segunda
    // A separate step: the previous one stops exactly at the expiry, and this one runs 100 ms of
    // the exit.
    _reloj.avanzar(100ms);
    EXPECT_GT(primera->y(), segunda->y());
    _reloj.avanzar(200ms); // 3,3 s: ya se fue
    asentar();
    EXPECT_TRUE(primera.isNull());
    ASSERT_FALSE(segunda.isNull());
    _reloj.avanzar(700ms); // 4 s
    // The second card was born at 1 s, so its 3 s end right now, and it must still be at its
    // resting place.
    EXPECT_EQ(segunda->y(), 600 - 20 - segunda->height());
    _reloj.avanzar(300ms);
    asentar();
    EXPECT_TRUE(segunda.isNull());
    EXPECT_TRUE(tarjetas().isEmpty());
}

TEST_F(Mensajes, UnMensajeLargoCreceHaciaArribaConElBordeEnSuSitio)
{
    SnackBarUtils::mostrar(_pagina, u"Corto"_s, iconoOk);
    // Forty letters without a break followed by sixty words force the text to wrap over several
    // lines.
    SnackBarUtils::mostrar(_pagina, QString(40, u'x').repeated(1) + u" "_s + u"palabra "_s.repeated(60),
                           iconoOk);
    _reloj.avanzar(400ms);
    const auto lista = tarjetas();
    ASSERT_EQ(lista.size(), 2);
    EXPECT_GT(lista[1]->height(), 2 * lista[0]->height());
    // Both bottoms stay at 580, so the extra height can only have gone upwards.
    EXPECT_EQ(lista[1]->geometry().bottom() + 1, 600 - 20);
    EXPECT_EQ(lista[0]->geometry().bottom() + 1, 600 - 20);
    UtilWidgets::guardarCaptura(_navegador.get(), QStringLiteral(VELMORA_DIR_BUILD "/captura_mensajes.png"));
}

TEST_F(Mensajes, SinTextoSoloElIconoConElRellenoDeSiempre)
{
    SnackBarUtils::mostrar(_pagina, QString(), iconoOk);
    _reloj.avanzar(400ms);
    // value(0) gives a null pointer on an empty list, so a card that never appeared fails the
    // assertion below instead of crashing.
    QWidget* t = tarjetas().value(0);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->height(), 14 + 24 + 14);
}

TEST_F(Mensajes, UnaDuracionMenorQueLaEntradaSaleDesdeDondeLlego)
{
    // 100 ms is shorter than the entrance, which the first test still finds under way at 150 ms.
    SnackBarUtils::mostrar(_pagina, u"Rápido"_s, iconoOk, QColor::fromRgba(TokensMensaje::aviso), 100ms);
    QPointer<QWidget> t = tarjetas().value(0);
    ASSERT_FALSE(t.isNull());
    const int sitio = 600 - 20 - t->height();
    _reloj.avanzar(100ms);
    const int alcanzado = t->y();
    EXPECT_GT(alcanzado, sitio); // no llegó a su sitio
    _reloj.avanzar(32ms);
    EXPECT_GT(t->y(), alcanzado); // ya baja
    _reloj.avanzar(250ms);
    asentar();
    EXPECT_TRUE(t.isNull());
}

TEST_F(Mensajes, SigueAlCambiarLaVentanaYSobreviveALaPantallaQueLaPidio)
{
    auto* dialogo = new QWidget;
    _navegador->empujar(dialogo, Transicion::ninguna());
    SnackBarUtils::mostrar(dialogo, u"Enviado"_s, iconoOk);
    // The page that asked for the message is removed while the card is up. The card must depend on
    // the navigator and not on that page, or asentar() would leave it deleted.
    _navegador->sacar();
    _reloj.avanzar(500ms);
    asentar();
    QPointer<QWidget> t = tarjetas().value(0);
    ASSERT_FALSE(t.isNull());
    _navegador->resize(500, 400);
    QCoreApplication::processEvents();
    // The width follows the window, 500 - 32 = 468, and the top is recomputed from the new height
    // of 400.
    EXPECT_EQ(t->geometry(), QRect(16, 400 - 20 - t->height(), 500 - 32, t->height()));
    _reloj.avanzar(3000ms);
    asentar();
    EXPECT_TRUE(t.isNull());
}

TEST_F(Mensajes, SiElNavegadorDesapareceAntesElTemporizadorNoHaceNada)
{
    SnackBarUtils::mostrar(_pagina, u"Adiós"_s, iconoOk);
    _reloj.avanzar(500ms);
    // Destroys the navigator with the card's expiry still pending. The test passes if advancing
    // beyond that moment does not crash.
    _navegador.reset();
    _reloj.avanzar(5000ms);
    SUCCEED();
}

TEST(MensajesSinNavegador, SinNavegadorNoMuestraNada)
{
    QWidget suelto;
    SnackBarUtils::mostrar(&suelto, u"Nada"_s, iconoOk);
    EXPECT_TRUE(suelto.findChildren<QWidget*>().isEmpty());
}

} // namespace SnackBarUtilsTest
