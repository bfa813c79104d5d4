// Tarjeta que ofrece guardar las credenciales: fases, cierre automático en el reloj simulado,
// arrastre y guardado en el llavero de pruebas.

#include "Main/InicioSesion/CredentialsStorage.h"
#include "Main/InicioSesion/EfectoTransformado.h"
#include "Main/InicioSesion/SaveCredentialsCard.h"
#include "Plataforma/Credenciales/AlmacenCredenciales.h"
#include "Plataforma/Toolkit/Navegador.h"
#include "Plataforma/Toolkit/Overlay.h"

#include "Esperar.h"
#include "ImpresionQt.h"
#include "RelojFalso.h"
#include "UtilWidgets.h"

#include <gtest/gtest.h>

#include <QPainter>
#include <QPointer>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace AvisoGuardarTest {

using Fase = SaveCredentialsCard::Fase;

class Pagina : public QWidget
{
public:
    explicit Pagina(QColor color) : _color(color) {}

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), _color); }

private:
    QColor _color;
};

class AvisoGuardar : public testing::Test
{
protected:
    void SetUp() override
    {
        const auto* info = testing::UnitTest::GetInstance()->current_test_info();
        AlmacenCredenciales::setServicio(u"velmora-pruebas-aviso-"_s + QString::fromUtf8(info->name()));
        (void)esperar(AlmacenCredenciales::borrar(u"VelmoraTechnology_SavedLogin_Index"_s));
        (void)esperar(AlmacenCredenciales::borrar(u"VelmoraTechnology_SavedLogin_ana@velmora.test"_s));
        navegador.resize(1000, 700);
        navegador.empujar(new Pagina(QColor(40, 90, 160)), Transicion::ninguna());
        UtilWidgets::mostrar(&navegador);
        tarjeta = showSaveCredentialsPrompt(&navegador, u"Ana@velmora.test"_s, u"secreto"_s, u"Ana"_s,
                                            std::nullopt);
        ASSERT_TRUE(tarjeta);
    }
    void TearDown() override
    {
        (void)esperar(AlmacenCredenciales::borrar(u"VelmoraTechnology_SavedLogin_Index"_s));
        (void)esperar(AlmacenCredenciales::borrar(u"VelmoraTechnology_SavedLogin_ana@velmora.test"_s));
        AlmacenCredenciales::setServicio(u"Velmora"_s);
    }

    // Avanza el reloj y deja correr las esperas del llavero (tiempo real, sin mover el reloj).
    void avanzar(std::chrono::milliseconds ms) { reloj.avanzar(ms); }
    void esperarLlavero(const std::function<bool()>& hecho)
    {
        for (int i = 0; i < 300 && !hecho(); ++i) {
            UtilWidgets::procesar(10);
            reloj.avanzar(0ms);
        }
    }
    // Deja que `deleteLater` destruya lo quitado del overlay.
    void vaciarBorrados() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    void pulsar(QRectF zona) { UtilWidgets::clic(tarjeta, zona.center().toPoint()); }

    // Arrastra desde el centro con `pasos` movimientos iguales, `msPorPaso` de reloj entre ellos.
    void arrastrar(QPointF total, int pasos, std::chrono::milliseconds msPorPaso)
    {
        const QPoint inicio = tarjeta->rect().center();
        QTest::mousePress(tarjeta, Qt::LeftButton, Qt::NoModifier, inicio);
        for (int i = 1; i <= pasos; ++i) {
            avanzar(msPorPaso);
            QTest::mouseMove(tarjeta, inicio + (total * i / pasos).toPoint());
        }
        QTest::mouseRelease(tarjeta, Qt::LeftButton, Qt::NoModifier, inicio + total.toPoint());
    }

    bool guardada() { return esperar(CredentialsStorage::isSaved(u"ana@velmora.test"_s, u"secreto"_s)); }

    RelojFalso reloj;
    Navegador navegador;
    QPointer<SaveCredentialsCard> tarjeta;
};

} // namespace AvisoGuardarTest

using namespace AvisoGuardarTest;

// Quien ve la tarjeta la pulsa aunque aún esté entrando: esa pulsación guarda (perderla dejaba sin
// guardar la primera cuenta de un equipo, sin que nada lo dijera).
TEST_F(AvisoGuardar, GuardarDuranteLaEntradaGuardaUnaVez)
{
    EXPECT_EQ(tarjeta->fase(), Fase::entrando);
    EXPECT_EQ(tarjeta->geometry().topRight(), QPoint(1000 - 16 - 1, 16));
    avanzar(300ms);
    pulsar(tarjeta->zonaGuardar());
    EXPECT_TRUE(tarjeta->guardando());
    EXPECT_EQ(tarjeta->efecto()->opacidad(), 1.0);
    pulsar(tarjeta->zonaGuardar()); // la segunda cae mientras se guarda
    esperarLlavero([this] { return tarjeta->guardado(); });
    ASSERT_TRUE(tarjeta->guardado());
    EXPECT_EQ(tarjeta->fase(), Fase::guardado);
    EXPECT_TRUE(guardada());
    const auto cuentas = esperar(CredentialsStorage::listAccounts());
    ASSERT_EQ(cuentas.size(), 1);
    EXPECT_EQ(cuentas[0], (CuentaGuardada{u"Ana@velmora.test"_s, u"secreto"_s, u"Ana"_s, std::nullopt}));

    // "Credenciales guardadas" durante 1100 ms y luego sale por la derecha.
    avanzar(1000ms);
    EXPECT_EQ(tarjeta->fase(), Fase::guardado);
    avanzar(150ms);
    EXPECT_EQ(tarjeta->fase(), Fase::saliendo);
    avanzar(200ms);
    EXPECT_GT(tarjeta->efecto()->desplazamiento().x(), 50.0);
    avanzar(250ms);
    vaciarBorrados();
    EXPECT_TRUE(tarjeta.isNull());
    EXPECT_TRUE(navegador.overlay()->entradas().isEmpty());
}

TEST_F(AvisoGuardar, CerrarDuranteLaEntradaSaleYNoLlegaAVisible)
{
    avanzar(200ms);
    pulsar(tarjeta->zonaCerrar());
    EXPECT_EQ(tarjeta->fase(), Fase::saliendo);
    avanzar(300ms);
    ASSERT_FALSE(tarjeta.isNull());
    EXPECT_EQ(tarjeta->fase(), Fase::saliendo);
    avanzar(200ms);
    vaciarBorrados();
    EXPECT_TRUE(tarjeta.isNull());
    EXPECT_FALSE(guardada());
}

TEST_F(AvisoGuardar, SolaSeCierraDoceSegundosTrasLaEntradaSinGuardarNada)
{
    avanzar(700ms);
    ASSERT_EQ(tarjeta->fase(), Fase::visible);
    // Arrastrarla y soltarla no aplaza el cierre.
    arrastrar({30, 0}, 3, 16ms);
    avanzar(500ms);
    EXPECT_EQ(tarjeta->fase(), Fase::visible);
    // El tramo largo de un salto, como el reloj real con el bucle ocupado: los fotogramas de la
    // respiración no se pintan uno a uno, y el cierre, si venciera antes, correría en él.
    reloj.saltar(11300ms);
    EXPECT_EQ(tarjeta->fase(), Fase::visible);
    avanzar(200ms);
    EXPECT_EQ(tarjeta->fase(), Fase::saliendo);
    avanzar(400ms);
    vaciarBorrados();
    EXPECT_TRUE(tarjeta.isNull());
    EXPECT_FALSE(guardada());
}

TEST_F(AvisoGuardar, NoGraciasCierraSinGuardar)
{
    avanzar(700ms);
    pulsar(tarjeta->zonaNoGracias());
    EXPECT_EQ(tarjeta->fase(), Fase::saliendo);
    avanzar(400ms);
    vaciarBorrados();
    EXPECT_TRUE(tarjeta.isNull());
    EXPECT_FALSE(guardada());
}

struct CasoArrastre
{
    const char* caso;
    QPointF total;
    int pasos;
    int msPorPaso;
    bool vuela;
};

inline void PrintTo(const CasoArrastre& caso, std::ostream* salida)
{
    *salida << caso.caso;
}

class ArrastreAviso : public AvisoGuardar, public testing::WithParamInterface<CasoArrastre>
{
};

TEST_P(ArrastreAviso, LejosORapidoVuelaYSiNoVuelve)
{
    const CasoArrastre& c = GetParam();
    avanzar(700ms);
    ASSERT_EQ(tarjeta->fase(), Fase::visible);
    const QPoint sitio = tarjeta->pos();
    arrastrar(c.total, c.pasos, std::chrono::milliseconds(c.msPorPaso));
    if (c.total.x() < 0) {
        // Hacia la izquierda se frena: nunca más de 16 px.
        EXPECT_GT(tarjeta->desplazamientoMostrado().x(), -16.0);
        EXPECT_LT(tarjeta->desplazamientoMostrado().x(), -10.0);
    }
    EXPECT_FALSE(tarjeta->respirando());
    if (c.vuela) {
        EXPECT_EQ(tarjeta->fase(), Fase::saliendo);
        avanzar(300ms);
        vaciarBorrados();
        EXPECT_TRUE(tarjeta.isNull());
    } else {
        EXPECT_EQ(tarjeta->fase(), Fase::visible);
        avanzar(450ms);
        EXPECT_NEAR(tarjeta->desplazamientoMostrado().x(), 0.0, 1e-6);
        EXPECT_NEAR(tarjeta->desplazamientoMostrado().y(), 0.0, 1e-6);
        EXPECT_EQ(tarjeta->arrastreBruto(), QPointF());
        EXPECT_TRUE(tarjeta->respirando());
        EXPECT_EQ(tarjeta->pos(), sitio);
    }
    EXPECT_FALSE(guardada());
}

INSTANTIATE_TEST_SUITE_P(Tarjeta, ArrastreAviso,
                         testing::Values(CasoArrastre{"SesentaDespacioVuelve", {60, 0}, 12, 50, false},
                                         CasoArrastre{"OchentaVuela", {80, 0}, 16, 50, true},
                                         CasoArrastre{"DoscientosIzquierdaVuelve", {-200, 0}, 10, 50, false},
                                         CasoArrastre{"AbajoVuelve", {0, 120}, 6, 50, false},
                                         CasoArrastre{"GolpeRapidoArribaVuela", {0, -30}, 3, 10, true},
                                         CasoArrastre{"GolpeRapidoIzquierdaVuelve", {-60, 0}, 3, 10, false}),
                         [](const testing::TestParamInfo<CasoArrastre>& info) {
                             return std::string(info.param.caso);
                         });

TEST_F(AvisoGuardar, SigueArribaALaDerechaMientrasCambiaLaPantallaDeDebajo)
{
    avanzar(700ms);
    navegador.reemplazarTodas(new Pagina(QColor(230, 230, 230)), Transicion::fundidoEscala(700ms, 0.95));
    avanzar(350ms);
    ASSERT_FALSE(tarjeta.isNull());
    EXPECT_EQ(tarjeta->fase(), Fase::visible);
    avanzar(400ms);
    EXPECT_EQ(tarjeta->geometry().topRight(), QPoint(1000 - 16 - 1, 16));
    // Encima de la página nueva: lo que se ve en la esquina es la tarjeta.
    EXPECT_EQ(navegador.childAt(tarjeta->geometry().center()), tarjeta.data());
    navegador.resize(1200, 700);
    UtilWidgets::procesar();
    EXPECT_EQ(tarjeta->geometry().topRight(), QPoint(1200 - 16 - 1, 16));
}
