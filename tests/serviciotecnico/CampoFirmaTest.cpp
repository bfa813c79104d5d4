// El panel de firma sin pantalla, con eventos de puntero de QTest: el PNG que guarda (tamaño, transparencia,
// color del trazo), sus tres estados, lo que entrega al borrar, un toque sin movimiento, la marca global
// mientras se dibuja (también cuando el trazo se cancela) y el lápiz de una tableta dibujando como el ratón.
// Las piezas que enmarcan un formulario: la cabecera de una sección sin color y el campo obligatorio.

#include "Main/Navegacion/Pestanas/ServicioTecnico/CampoFirma.h"
#include "Main/Navegacion/Pestanas/ServicioTecnico/FirmaActivaGlobal.h"
#include "Main/Navegacion/Pestanas/ServicioTecnico/StFormField.h"
#include "Main/Navegacion/Pestanas/ServicioTecnico/StFormSection.h"

#include "Kit/Tokens.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointingDevice>
#include <QPushButton>
#include <QTabletEvent>
#include <QTest>
#include <QToolButton>
#include <QTouchEvent>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace CampoFirmaPrueba {

class PanelFirma : public ::testing::Test
{
protected:
    // Un panel del ancho dado en una ventana a la vista.
    CampoFirma* montar(int ancho, bool conActividad = true)
    {
        ventana = std::make_unique<QWidget>();
        auto* columna = new QVBoxLayout(ventana.get());
        columna->setContentsMargins(0, 0, 0, 0);
        auto* pad = new CampoFirma([this](QByteArray png) { entregadas << png; }, [this] { ++borradas; },
                                   CampoFirma::altoPorDefecto, conActividad ? &firmaActivaGlobal() : nullptr);
        columna->addWidget(pad);
        columna->addStretch(1);
        ventana->resize(ancho, 300);
        ventana->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(ventana.get()));
        return pad;
    }

    // Un trazo con el ratón por los puntos dados, pulsando en el primero y soltando en el último.
    static void trazar(CampoFirma* pad, const QList<QPoint>& puntos)
    {
        QWidget* capa = pad->capa();
        QTest::mousePress(capa, Qt::LeftButton, Qt::NoModifier, puntos.first());
        for (qsizetype i = 1; i < puntos.size(); ++i)
            QTest::mouseMove(capa, puntos[i]);
        QTest::mouseRelease(capa, Qt::LeftButton, Qt::NoModifier, puntos.last());
    }

    void TearDown() override
    {
        ventana.reset();
        firmaActivaGlobal().setValor(false);
    }

    std::unique_ptr<QWidget> ventana;
    QList<QByteArray> entregadas;
    int borradas = 0;
};

// Guardar en un panel de 600 da un PNG de 1196 × 356, transparente fuera del trazo, con el color del trazo y
// sin el blanco del panel; el formulario recibe esos mismos bytes y el panel pasa a guardado.
TEST_F(PanelFirma, GuardarDaElPngTransparenteDeLaCapaADobleTamano)
{
    auto* pad = montar(600);
    EXPECT_EQ(pad->estado(), CampoFirma::Estado::vacio);
    EXPECT_FALSE(pad->botonGuardar()->isEnabled());
    trazar(pad, {{40, 60}, {120, 90}, {220, 70}, {300, 120}});
    EXPECT_EQ(pad->estado(), CampoFirma::Estado::dibujado);
    ASSERT_TRUE(pad->botonGuardar()->isEnabled());
    EXPECT_TRUE(pad->botonLimpiar()->isVisible());
    QTest::mouseClick(pad->botonGuardar(), Qt::LeftButton);

    ASSERT_EQ(entregadas.size(), 1);
    EXPECT_EQ(pad->estado(), CampoFirma::Estado::guardado);
    EXPECT_EQ(pad->imagenGuardada(), entregadas.first());
    EXPECT_TRUE(pad->botonRepetir()->isVisible());
    EXPECT_FALSE(pad->botonGuardar()->isVisible());
    const QImage png = QImage::fromData(entregadas.first(), "PNG");
    ASSERT_FALSE(png.isNull());
    EXPECT_EQ(png.size(), QSize(1196, 356));
    EXPECT_TRUE(png.hasAlphaChannel());
    int trazo = 0, blancos = 0;
    for (int y = 0; y < png.height(); ++y)
        for (int x = 0; x < png.width(); ++x) {
            const QRgb c = png.pixel(x, y);
            if (qAlpha(c) == 255 && (c & 0xFFFFFFu) == (Tokens::textoFuerte & 0xFFFFFFu))
                ++trazo;
            if (qAlpha(c) > 0 && qRed(c) > 200 && qGreen(c) > 200 && qBlue(c) > 200)
                ++blancos;
        }
    EXPECT_GT(trazo, 300) << "el trazo no está en la imagen";
    EXPECT_EQ(blancos, 0) << "la imagen lleva el fondo blanco del panel";
    for (const QPoint esquina : {QPoint(0, 0), QPoint(1195, 0), QPoint(0, 355), QPoint(1195, 355)})
        EXPECT_EQ(qAlpha(png.pixel(esquina)), 0) << esquina.x() << "," << esquina.y();
    // El trazo, de 4,8 píxeles a doble escala: en su mitad, una columna de unos 5 píxeles de tinta.
    int columna = 0;
    for (int y = 100; y < 260; ++y)
        columna += qAlpha(png.pixel(160, y)) > 128;
    EXPECT_GE(columna, 4);
    EXPECT_LE(columna, 7);
}

// "Limpiar" y "Repetir" vacían el panel y avisan al formulario de que ya no hay firma; dibujar de nuevo no
// entrega nada hasta guardar.
TEST_F(PanelFirma, LimpiarYRepetirQuitanLaFirmaEntregada)
{
    auto* pad = montar(500);
    trazar(pad, {{30, 40}, {200, 100}});
    QTest::mouseClick(pad->botonLimpiar(), Qt::LeftButton);
    EXPECT_EQ(pad->estado(), CampoFirma::Estado::vacio);
    EXPECT_EQ(borradas, 1);
    EXPECT_TRUE(pad->trazos().isEmpty());

    trazar(pad, {{30, 40}, {200, 100}});
    QTest::mouseClick(pad->botonGuardar(), Qt::LeftButton);
    ASSERT_EQ(entregadas.size(), 1);
    // Guardada, la imagen tapa la capa: un trazo no empieza hasta "Repetir".
    trazar(pad, {{50, 50}, {90, 90}});
    EXPECT_EQ(pad->estado(), CampoFirma::Estado::guardado);
    QTest::mouseClick(pad->botonRepetir(), Qt::LeftButton);
    EXPECT_EQ(pad->estado(), CampoFirma::Estado::vacio);
    EXPECT_TRUE(pad->imagenGuardada().isEmpty());
    EXPECT_EQ(borradas, 2);
    trazar(pad, {{30, 40}, {120, 60}});
    EXPECT_EQ(entregadas.size(), 1);
}

// Un toque sin movimiento (o uno que apenas se mueve) deja el panel dibujado pero no se puede guardar: no hay
// firma. Con unos píxeles de extensión, sí.
TEST_F(PanelFirma, UnToqueSinMovimientoNoEsUnaFirma)
{
    struct Caso
    {
        QList<QPoint> puntos;
        bool guardable;
    };
    const Caso casos[] = {
        {{{100, 80}}, false},
        {{{100, 80}, {101, 81}}, false},
        {{{100, 80}, {104, 80}}, true},
    };
    for (const Caso& c : casos) {
        auto* pad = montar(500);
        trazar(pad, c.puntos);
        EXPECT_EQ(pad->estado(), CampoFirma::Estado::dibujado);
        EXPECT_EQ(pad->botonGuardar()->isEnabled(), c.guardable) << c.puntos.size();
        QMetaObject::invokeMethod(pad->botonGuardar(), "click");
        EXPECT_EQ(entregadas.size(), c.guardable ? 1 : 0) << c.puntos.size();
        entregadas.clear();
    }
}

// La marca global está puesta solo con el puntero abajo en el panel del emisor; se quita al soltar, al
// cancelarse el trazo (el panel se oculta) y si el panel desaparece con el puntero abajo. El panel del
// receptor (sin marca) no la toca.
TEST_F(PanelFirma, LaMarcaGlobalSoloMientrasSePulsaElPanelDelEmisor)
{
    auto* pad = montar(500);
    EXPECT_FALSE(firmaActivaGlobal().valor());
    QTest::mousePress(pad->capa(), Qt::LeftButton, Qt::NoModifier, {40, 40});
    EXPECT_TRUE(firmaActivaGlobal().valor());
    QTest::mouseMove(pad->capa(), {90, 60});
    EXPECT_TRUE(firmaActivaGlobal().valor());
    QTest::mouseRelease(pad->capa(), Qt::LeftButton, Qt::NoModifier, {90, 60});
    EXPECT_FALSE(firmaActivaGlobal().valor());

    QTest::mousePress(pad->capa(), Qt::LeftButton, Qt::NoModifier, {40, 40});
    ASSERT_TRUE(firmaActivaGlobal().valor());
    pad->hide();
    EXPECT_FALSE(firmaActivaGlobal().valor());
    EXPECT_FALSE(pad->dibujando());
    pad->show();

    QTest::mousePress(pad->capa(), Qt::LeftButton, Qt::NoModifier, {40, 40});
    ASSERT_TRUE(firmaActivaGlobal().valor());
    delete pad;
    EXPECT_FALSE(firmaActivaGlobal().valor());

    auto* receptor = montar(500, false);
    QTest::mousePress(receptor->capa(), Qt::LeftButton, Qt::NoModifier, {40, 40});
    EXPECT_FALSE(firmaActivaGlobal().valor());
    QTest::mouseRelease(receptor->capa(), Qt::LeftButton, Qt::NoModifier, {40, 40});
}

// Un lápiz de tableta dibuja como el ratón: su trazo queda en el panel y se guarda.
TEST_F(PanelFirma, ElLapizDeUnaTabletaDibujaComoElRaton)
{
    auto* pad = montar(500);
    const QPointingDevice lapiz(
        u"lapiz de prueba"_s, 77, QInputDevice::DeviceType::Stylus, QPointingDevice::PointerType::Pen,
        QInputDevice::Capability::Position | QInputDevice::Capability::Pressure, 1, 2);
    const auto enviar = [&](QEvent::Type tipo, QPointF punto, Qt::MouseButtons botones) {
        QTabletEvent e(tipo, &lapiz, punto, pad->capa()->mapToGlobal(punto), 0.6, 0, 0, 0, 0, 0,
                       Qt::NoModifier, Qt::LeftButton, botones);
        QApplication::sendEvent(pad->capa(), &e);
        return e.isAccepted();
    };
    EXPECT_TRUE(enviar(QEvent::TabletPress, {30, 30}, Qt::LeftButton));
    EXPECT_TRUE(firmaActivaGlobal().valor());
    enviar(QEvent::TabletMove, {80, 50}, Qt::LeftButton);
    enviar(QEvent::TabletMove, {160, 90}, Qt::LeftButton);
    enviar(QEvent::TabletRelease, {160, 90}, Qt::NoButton);
    EXPECT_FALSE(firmaActivaGlobal().valor());
    ASSERT_EQ(pad->trazos().size(), 1);
    EXPECT_EQ(pad->trazos().first().size(), 3);
    QTest::mouseClick(pad->botonGuardar(), Qt::LeftButton);
    ASSERT_EQ(entregadas.size(), 1);
    EXPECT_EQ(QImage::fromData(entregadas.first(), "PNG").size(), QSize(996, 356));
}

// Un dedo dibuja como el ratón; si el sistema cancela el toque, la marca global baja y el trazo queda.
TEST_F(PanelFirma, ElDedoDibujaYSuCancelacionBajaLaMarca)
{
    auto* pad = montar(500);
    // Uno para todo el proceso, como pide Qt: queda registrado en el sistema de ventanas.
    static QPointingDevice* const pantalla = QTest::createTouchDevice();
    QTest::touchEvent(pad->capa(), pantalla).press(0, {30, 40});
    EXPECT_TRUE(firmaActivaGlobal().valor());
    QTest::touchEvent(pad->capa(), pantalla).move(0, {120, 80});
    QTest::touchEvent(pad->capa(), pantalla).release(0, {120, 80});
    EXPECT_FALSE(firmaActivaGlobal().valor());
    ASSERT_EQ(pad->trazos().size(), 1);
    EXPECT_TRUE(pad->guardable());

    QTest::touchEvent(pad->capa(), pantalla).press(0, {60, 40});
    ASSERT_TRUE(firmaActivaGlobal().valor());
    QTouchEvent cancelar(QEvent::TouchCancel, pantalla);
    QApplication::sendEvent(pad->capa(), &cancelar);
    EXPECT_FALSE(firmaActivaGlobal().valor());
    EXPECT_FALSE(pad->dibujando());
    EXPECT_EQ(pad->trazos().size(), 2);
}

// Un punto ausente corta el trazo: lo que hay entre los dos tramos queda sin tinta.
TEST_F(PanelFirma, UnPuntoAusenteCortaLaLinea)
{
    const QList<TrazoFirma> seguido{{QPointF(10, 20), QPointF(50, 20), QPointF(90, 20)}};
    const QList<TrazoFirma> cortado{{QPointF(10, 20), QPointF(50, 20), std::nullopt, QPointF(90, 20)}};
    const QImage a = CampoFirma::capturar(seguido, QSize(100, 40));
    const QImage b = CampoFirma::capturar(cortado, QSize(100, 40));
    EXPECT_GT(qAlpha(a.pixel(140, 40)), 200);
    EXPECT_EQ(qAlpha(b.pixel(140, 40)), 0);
    EXPECT_GT(qAlpha(b.pixel(60, 40)), 200);
}

// La sección sin color de cabecera no pinta cabecera ni línea; con color, sí. El campo obligatorio rechaza
// un texto de blancos.
TEST(PiezasFormulario, CabeceraDeSeccionYCampoObligatorio)
{
    for (const std::optional<QRgb> color :
         {std::optional<QRgb>(), std::optional<QRgb>(Tokens::azulInformacion)}) {
        StFormSection s(u"Datos"_s, IconoMaterial(0xe8e9), {new QLabel(u"hijo"_s)}, color);
        s.resize(400, 200);
        QImage imagen(s.size(), QImage::Format_ARGB32);
        imagen.fill(Qt::transparent);
        s.render(&imagen);
        // En la cabecera, lejos del icono y del título.
        const QRgb c = imagen.pixel(380, 10);
        if (color)
            EXPECT_EQ(c & 0xFFFFFFu, *color & 0xFFFFFFu);
        else
            EXPECT_EQ(c & 0xFFFFFFu, Tokens::blanco & 0xFFFFFFu);
        // La línea de debajo de la cabecera, al 40 % de su color, o nada.
        const QRgb linea = imagen.pixel(300, StFormSection::altoCabecera);
        EXPECT_EQ(linea == imagen.pixel(300, StFormSection::altoCabecera + 4), !color);
    }
    for (const auto& [texto, valido] : {std::pair{u"   "_s, false}, {u""_s, false}, {u" a "_s, true}}) {
        auto* caja = new QLineEdit(texto);
        StFormField campo(caja, u"Añadir correo destinatario"_s, IconoMaterial(0xe0be),
                          StFormField::Teclado::correo);
        EXPECT_EQ(campo.validar(), valido) << texto.toStdString();
        EXPECT_EQ(campo.error(), valido ? QString() : u"Campo obligatorio"_s);
    }
}

} // namespace CampoFirmaPrueba
