// El cuentagotas: la captura de una zona pintada con franjas conocidas a la escala de la pantalla (1, y 2
// con QT_SCALE_FACTOR en su segunda pasada), los píxeles elegidos, un arrastre que elige donde acaba, los
// clics fuera de la zona, Escape y el botón derecho, la lupa cerca de los bordes y un selector que se
// cierra mientras se captura.

#include "NombreCaso.h"
#include "RelojFalso.h"
#include "UtilWidgets.h"

#include "Editor/Color/Cuentagotas.h"
#include "Editor/Color/SelectorColor.h"
#include "Kit/Dialogos/BotonDialogoEditor.h"
#include "Plataforma/Toolkit/Navegador.h"
#include "Plataforma/Toolkit/Ruta.h"

#include <gtest/gtest.h>

#include <QPainter>
#include <QPointer>
#include <QTest>

#include <QCoroTask>

#include <cmath>
#include <memory>

using namespace std::chrono_literals;

namespace CuentagotasTest {

// Cuatro franjas de 50 de ancho y, en la escala 2, una raya de un píxel de dispositivo en x = 100,5.
constexpr QRgb franjas[] = {0xFFE53935, 0xFF43A047, 0xFF1E88E5, 0xFFFDD835};
constexpr QRgb raya = 0xFF8E24AA;

class Franjas : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        for (int i = 0; i < 4; ++i)
            p.fillRect(QRectF(i * 50, 0, 50, height()), QColor::fromRgba(franjas[i]));
        if (devicePixelRatioF() >= 2)
            p.fillRect(QRectF(100.5, 0, 0.5, height()), QColor::fromRgba(raya));
    }
};

struct Respuesta
{
    bool terminada = false;
    std::optional<ColorElegido> valor;
};

QCoro::Task<> abrir(QWidget* contexto, ZonaCuentagotas* zona, std::optional<QRgb> inicial,
                    std::shared_ptr<Respuesta> r)
{
    r->valor = co_await mostrarSelectorColor(contexto, zona, inicial, true);
    r->terminada = true;
}

class Cuentagotas : public testing::Test
{
protected:
    void SetUp() override
    {
        RecientesColor::vaciar();
        // La zona, a (100, 120) de la página: alrededor queda el negro de la pantalla del cuentagotas.
        zona = new ZonaCuentagotas(new Franjas, pagina);
        zona->setGeometry(100, 120, 200, 100);
        navegador.empujar(pagina);
        UtilWidgets::mostrar(&navegador, QSize(1000, 900));
    }
    // Lo que el caso deja abierto (la pantalla del cuentagotas, el selector) se cierra aquí: si no, sus
    // corrutinas seguirían esperando.
    void TearDown() override
    {
        while (navegador.puedeSacar()) {
            navegador.sacar();
            asentar();
        }
        RecientesColor::vaciar();
    }

    // Abre el selector dentro de la zona (un color al 50 %) y pulsa su cuentagotas.
    PantallaCuentagotas* abrirCuentagotas()
    {
        respuesta = std::make_shared<Respuesta>();
        tarea = std::make_unique<QCoro::Task<>>(abrir(zona->hijo(), zona, 0x80000000, respuesta));
        reloj.avanzar(300ms);
        dialogo = navegador.findChild<SelectorColorDialog*>();
        if (!dialogo || !dialogo->cuentagotas())
            return nullptr;
        UtilWidgets::clic(dialogo->cuentagotas());
        UtilWidgets::procesar();
        reloj.avanzar(200ms);
        return zona->pantalla();
    }
    // Deja terminar las salidas y borra lo que salió.
    void asentar()
    {
        reloj.avanzar(300ms);
        UtilWidgets::procesar();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Un punto de la zona en la pantalla del cuentagotas.
    QPoint enZona(QPointF p) const { return (QPointF(100, 120) + p).toPoint(); }

    RelojFalso reloj;
    Navegador navegador;
    QWidget* pagina = new QWidget;
    ZonaCuentagotas* zona = nullptr;
    SelectorColorDialog* dialogo = nullptr;
    std::shared_ptr<Respuesta> respuesta;
    std::unique_ptr<QCoro::Task<>> tarea;
};

TEST_F(Cuentagotas, CapturaALaEscalaDeLaPantallaYLeeElPixelDeDispositivo)
{
    const double escala = zona->devicePixelRatioF();
    auto captura = CapturaCuentagotas::de(zona, QRectF(100, 120, 200, 100));
    ASSERT_FALSE(captura->rgba.isEmpty());
    EXPECT_DOUBLE_EQ(captura->escala, escala);
    EXPECT_EQ(captura->imagen.width(), qRound(200 * escala));
    EXPECT_EQ(captura->rgba.size(), captura->imagen.width() * captura->imagen.height() * 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(captura->colorEn(QPointF(100 + i * 50 + 10, 150)), franjas[i]) << i;
    // Fuera de la zona, nada; el borde de arriba a la izquierda es suyo, el de abajo a la derecha no.
    EXPECT_EQ(captura->colorEn(QPointF(99.9, 150)), std::nullopt);
    EXPECT_EQ(captura->colorEn(QPointF(100, 120)), franjas[0]);
    EXPECT_EQ(captura->colorEn(QPointF(300, 150)), std::nullopt);
    if (escala >= 2) {
        // El medio píxel lógico de la raya es un píxel de dispositivo.
        EXPECT_EQ(captura->colorEn(QPointF(200.5, 150)), raya);
        EXPECT_EQ(captura->colorEn(QPointF(200.0, 150)), franjas[2]);
    }
    captura->liberar();
    EXPECT_TRUE(captura->imagen.isNull());
    EXPECT_EQ(captura->colorEn(QPointF(110, 150)), std::nullopt);
}

TEST_F(Cuentagotas, ElColorEsOpacoAunqueElPixelNoLoSea)
{
    auto captura = std::make_shared<CapturaCuentagotas>();
    captura->imagen = QImage(1, 1, QImage::Format_RGBA8888_Premultiplied);
    captura->rgba = QByteArray("\x20\x40\x60\x80", 4);
    captura->rect = QRectF(0, 0, 1, 1);
    EXPECT_EQ(captura->colorEn(QPointF(0.5, 0.5)), 0xFF204060u);
}

TEST_F(Cuentagotas, UnClicEligeElColorYConservaLaOpacidad)
{
    PantallaCuentagotas* pantalla = abrirCuentagotas();
    ASSERT_NE(pantalla, nullptr);
    EXPECT_TRUE(pantalla->isVisible());
    QTest::mouseClick(pantalla, Qt::LeftButton, {}, enZona({60, 50}));
    asentar();
    EXPECT_EQ(zona->pantalla(), nullptr);
    EXPECT_EQ(dialogo->color(), 0x8043A047u);
}

// Mientras la pantalla se funde al irse sigue enseñando la imagen congelada; se suelta cuando se ha ido.
TEST_F(Cuentagotas, LaCapturaSeSueltaCuandoLaPantallaSeHaIdo)
{
    QPointer<PantallaCuentagotas> pantalla = abrirCuentagotas();
    ASSERT_TRUE(pantalla);
    QTest::mouseClick(pantalla, Qt::LeftButton, {}, enZona({60, 50}));
    reloj.avanzar(60ms);
    UtilWidgets::procesar();
    ASSERT_TRUE(pantalla);
    EXPECT_FALSE(pantalla->captura().imagen.isNull());
    EXPECT_EQ(dialogo->color(), 0x8043A047u);
    asentar();
    EXPECT_FALSE(pantalla);
}

TEST_F(Cuentagotas, ArrastrarEligeDondeAcaba)
{
    PantallaCuentagotas* pantalla = abrirCuentagotas();
    ASSERT_NE(pantalla, nullptr);
    QTest::mousePress(pantalla, Qt::LeftButton, {}, enZona({10, 50}));
    QTest::mouseMove(pantalla, enZona({80, 50}));
    EXPECT_EQ(pantalla->puntero(), QPointF(enZona({80, 50})));
    QTest::mouseMove(pantalla, enZona({130, 40}));
    QTest::mouseRelease(pantalla, Qt::LeftButton, {}, enZona({130, 40}));
    reloj.avanzar(200ms);
    EXPECT_EQ(dialogo->color(), 0x801E88E5u);
}

TEST_F(Cuentagotas, FueraDeLaZonaNoHaceNadaYEscapeYElDerechoCancelan)
{
    for (bool conEscape : {true, false}) {
        PantallaCuentagotas* pantalla = abrirCuentagotas();
        ASSERT_NE(pantalla, nullptr);
        QTest::mouseClick(pantalla, Qt::LeftButton, {}, QPoint(20, 600));
        UtilWidgets::procesar();
        EXPECT_EQ(zona->pantalla(), pantalla); // sigue abierta
        if (conEscape)
            QTest::keyClick(pantalla, Qt::Key_Escape);
        else
            QTest::mouseClick(pantalla, Qt::RightButton, {}, enZona({60, 50}));
        asentar();
        EXPECT_EQ(zona->pantalla(), nullptr) << conEscape;
        EXPECT_EQ(dialogo->color(), 0x80000000u) << conEscape;
        UtilWidgets::clic(dialogo->cancelar());
        asentar();
    }
}

TEST_F(Cuentagotas, SiElSelectorSeCierraMientrasSeCapturaNoSeEnsenaNada)
{
    respuesta = std::make_shared<Respuesta>();
    tarea = std::make_unique<QCoro::Task<>>(abrir(zona->hijo(), zona, 0xFF000000, respuesta));
    reloj.avanzar(300ms);
    dialogo = navegador.findChild<SelectorColorDialog*>();
    ASSERT_NE(dialogo, nullptr);
    ASSERT_NE(dialogo->cuentagotas(), nullptr);
    // El clic en el cuentagotas y, antes de que se lea la captura, "Cancelar".
    QTest::mouseClick(dialogo->cuentagotas(), Qt::LeftButton);
    QTest::mouseClick(dialogo->cancelar(), Qt::LeftButton);
    asentar();
    EXPECT_EQ(zona->pantalla(), nullptr);
    EXPECT_EQ(navegador.findChild<PantallaCuentagotas*>(), nullptr);
    EXPECT_TRUE(respuesta->terminada);
    EXPECT_EQ(respuesta->valor, std::nullopt);
}

TEST(ZonaCuentagotas, SeEncuentraDesdeDentroYFueraNoHay)
{
    QWidget fuera;
    auto* dentro = new QWidget;
    ZonaCuentagotas zona(dentro);
    auto* nieto = new QWidget(dentro);
    EXPECT_EQ(ZonaCuentagotas::maybeOf(nieto), &zona);
    EXPECT_EQ(ZonaCuentagotas::maybeOf(&fuera), nullptr);
}

// --- La lupa ---

struct CasoLupa
{
    std::string nombre;
    QPointF puntero;
    QPointF esquina;
};

class PosicionLupa : public testing::TestWithParam<CasoLupa>
{
};

TEST_P(PosicionLupa, ALaIzquierdaCercaDelBordeDerechoYDebajoCercaDelDeArriba)
{
    EXPECT_EQ(::Cuentagotas::posicionLupa(GetParam().puntero, 1000), GetParam().esquina);
}

INSTANTIATE_TEST_SUITE_P(Lupa, PosicionLupa,
                         testing::Values(CasoLupa{"enMedio", {500, 500}, {518, 346}},
                                         CasoLupa{"justoCabeALaDerecha", {862, 500}, {880, 346}},
                                         CasoLupa{"bordeDerecho", {863, 500}, {725, 346}},
                                         CasoLupa{"justoCabeArriba", {500, 154}, {518, 0}},
                                         CasoLupa{"bordeDeArriba", {500, 153}, {518, 171}},
                                         CasoLupa{"esquinaDeArribaALaDerecha", {990, 10}, {852, 28}}),
                         NombreCaso());

TEST_F(Cuentagotas, LaLupaSigueAlPunteroYEnsenaOnceCeldas)
{
    PantallaCuentagotas* pantalla = abrirCuentagotas();
    ASSERT_NE(pantalla, nullptr);
    const QPointF cerca = enZona({195, 50}); // la zona está lejos del borde derecho de la pantalla
    QTest::mouseMove(pantalla, cerca.toPoint());
    ASSERT_TRUE(pantalla->puntero());
    // A escala 2 el evento llega redondeado a píxeles de dispositivo: cuenta donde llegó.
    const QPointF puntero = *pantalla->puntero();
    EXPECT_LT(std::abs(puntero.x() - cerca.x()) + std::abs(puntero.y() - cerca.y()), 2.1);
    EXPECT_EQ(pantalla->cajaLupa().topLeft(), ::Cuentagotas::posicionLupa(puntero, pantalla->width()));
    // La lente: 11 celdas del píxel bajo el puntero, la central de la franja amarilla.
    QImage lente(110, 110, QImage::Format_ARGB32);
    {
        QPainter p(&lente);
        ::Cuentagotas::pintarLente(p, QRectF(0, 0, 110, 110), pantalla->captura(), puntero);
    }
    EXPECT_EQ(lente.pixel(55, 55), franjas[3]);
    // Las celdas de la fila de arriba: la franja amarilla mientras caen dentro de la imagen y el gris de
    // fondo a la derecha de la zona.
    const auto& captura = pantalla->captura();
    const int cx = static_cast<int>(std::floor((puntero.x() - captura.rect.left()) * captura.escala));
    for (int k = 0; k < 11; ++k) {
        const bool dentro = cx - 5 + k < captura.imagen.width();
        EXPECT_EQ(lente.pixel(5 + k * 10, 5), dentro ? franjas[3] : 0xFF202020u) << k;
    }
    // Fuera de la zona no hay lupa.
    QTest::mouseMove(pantalla, QPoint(20, 600));
    EXPECT_TRUE(pantalla->cajaLupa().isEmpty());
    QTest::keyClick(pantalla, Qt::Key_Escape);
    reloj.avanzar(200ms);
}

} // namespace CuentagotasTest
