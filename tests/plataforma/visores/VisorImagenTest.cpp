// La galería sin pantalla ni red: con entradas sin URL (cada una con su icono de error) se prueban el índice
// de partida fuera de la galería, las flechas y la cabecera, la rueda y el doble clic con sus transiciones en
// el reloj del proyecto, el reinicio del zoom al cambiar de imagen y la tira con su pestaña y el arrastre
// vertical.

#include "Plataforma/Fuentes/Fuentes.h"
#include "Plataforma/Visores/VisorImagenScreen.h"
#include "RelojFalso.h"
#include "UtilWidgets.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QTest>
#include <QToolButton>

#include <memory>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

QCoro::Task<Resultado<QList<EntradaGaleria>, QString>> tresSinUrl()
{
    co_return QList<EntradaGaleria>{{u"b.png"_s, {}}, {u"a.JPG"_s, {}}, {u"d.gif"_s, {}}};
}

QCoro::Task<Resultado<QList<EntradaGaleria>, QString>> ninguna()
{
    co_return QList<EntradaGaleria>{};
}

QCoro::Task<Resultado<QList<EntradaGaleria>, QString>> fallo()
{
    co_return Resultado<QList<EntradaGaleria>, QString>::fallo(u"sin conexión"_s);
}

class Galeria : public testing::Test
{
protected:
    void SetUp() override { Fuentes::registrar(); }
    void TearDown() override
    {
        _visor.reset();
        UtilWidgets::procesar();
    }

    VisorImagenScreen* abrir(VisorImagenScreen::CargaGaleria cargar, int indice)
    {
        _visor = std::make_unique<VisorImagenScreen>(std::move(cargar), indice, [this] { ++_cerrado; });
        UtilWidgets::mostrar(_visor.get(), QSize(1200, 800));
        EXPECT_TRUE(QTest::qWaitFor([&] { return !_visor->cargando(); }, 5000));
        _reloj.avanzar(300ms);
        return _visor.get();
    }
    QString texto(const char* nombre) const
    {
        return _visor->findChild<QLabel*>(QString::fromLatin1(nombre))->text();
    }
    bool seVe(const char* nombre) const
    {
        return _visor->findChild<QWidget*>(QString::fromLatin1(nombre))->isVisible();
    }

    RelojFalso _reloj;
    std::unique_ptr<VisorImagenScreen> _visor;
    int _cerrado = 0;
};

class IndicePartida : public Galeria, public testing::WithParamInterface<std::pair<int, int>>
{
};

TEST_P(IndicePartida, QuedaDentroDeLaGaleria)
{
    VisorImagenScreen* v = abrir(&tresSinUrl, GetParam().first);
    const int esperado = GetParam().second;
    EXPECT_EQ(v->indiceActual(), esperado);
    EXPECT_EQ(texto("posicionGaleria"), QString::number(esperado + 1) + u"/3"_s);
    EXPECT_EQ(texto("nombreGaleria"), v->galeria().at(esperado).nombre);
    EXPECT_EQ(seVe("anteriorGaleria"), esperado >= 1);
    EXPECT_EQ(seVe("siguienteGaleria"), esperado < 2);
    // Cada entrada sin URL, con su icono de error.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(v->estadoImagen(i), VisorImagenScreen::EstadoImagen::Fallida);
}

INSTANTIATE_TEST_SUITE_P(Galeria, IndicePartida,
                         testing::Values(std::pair{-4, 0}, std::pair{0, 0}, std::pair{1, 1}, std::pair{2, 2},
                                         std::pair{9, 2}),
                         [](const testing::TestParamInfo<std::pair<int, int>>& i) {
                             return "De" + std::to_string(i.index);
                         });

TEST_F(Galeria, LaRuedaAmpliaYReduceEnPasosDeUnDiezPorCientoEntreUnoYCinco)
{
    VisorImagenScreen* v = abrir(&tresSinUrl, 0);
    const QPointF centro = v->cajaImagen().center();
    const auto rueda = [&](int muesca) {
        QWheelEvent e(centro, v->mapToGlobal(centro), {}, QPoint(0, muesca), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
        QApplication::sendEvent(v, &e);
        _reloj.avanzar(300ms);
    };
    rueda(-120);
    EXPECT_NEAR(v->escalaZoom(), 1.0, 1e-6) << "a 1× hacia quien mira no baja de 1";
    rueda(120);
    EXPECT_NEAR(v->escalaZoom(), 1.1, 1e-5);
    rueda(120);
    EXPECT_NEAR(v->escalaZoom(), 1.21, 1e-5);
    // El punto bajo el puntero queda quieto.
    EXPECT_NEAR(v->zoom().map(QVector3D(centro)).x(), centro.x(), 0.01);
    rueda(-120);
    EXPECT_NEAR(v->escalaZoom(), 1.089, 1e-4);
    for (int i = 0; i < 30; ++i)
        rueda(120);
    EXPECT_NEAR(v->escalaZoom(), 5.0, 1e-5);
    // A media transición, la transformación va entre la de partida y la de llegada.
    QWheelEvent e(centro, v->mapToGlobal(centro), {}, QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                  Qt::NoScrollPhase, false);
    QApplication::sendEvent(v, &e);
    _reloj.avanzar(125ms);
    EXPECT_GT(v->escalaZoom(), 4.5);
    EXPECT_LT(v->escalaZoom(), 5.0);
    _reloj.avanzar(200ms);
    EXPECT_NEAR(v->escalaZoom(), 4.5, 1e-4);
    // La imagen siguiente empieza a 1×.
    QTest::mouseClick(v->findChild<QToolButton*>(u"siguienteGaleria"_s), Qt::LeftButton);
    EXPECT_NEAR(v->escalaZoom(), 1.0, 1e-6);
    EXPECT_EQ(v->indiceActual(), 1);
}

TEST_F(Galeria, ElDobleClicAmpliaA2ComaCincoSobreElPuntoYOtroVuelveAUno)
{
    VisorImagenScreen* v = abrir(&tresSinUrl, 1);
    const QRectF caja = v->cajaImagen();
    const QPoint punto = (caja.topLeft() + QPointF(100, 80)).toPoint();
    QTest::mouseDClick(v, Qt::LeftButton, {}, punto);
    _reloj.avanzar(300ms);
    EXPECT_NEAR(v->escalaZoom(), 2.5, 1e-5);
    const QVector3D fijo = v->zoom().map(QVector3D(100, 80, 0));
    EXPECT_NEAR(fijo.x(), 100, 0.01);
    EXPECT_NEAR(fijo.y(), 80, 0.01);
    QTest::mouseDClick(v, Qt::LeftButton, {}, punto);
    _reloj.avanzar(300ms);
    EXPECT_TRUE(v->zoom().isIdentity());
    // La rueda no cuenta para el doble clic: tras ampliar con ella, el doble clic va a 2,5.
    const QPointF centro = caja.center();
    QWheelEvent e(centro, v->mapToGlobal(centro), {}, QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                  Qt::NoScrollPhase, false);
    QApplication::sendEvent(v, &e);
    _reloj.avanzar(300ms);
    QTest::mouseDClick(v, Qt::LeftButton, {}, punto);
    _reloj.avanzar(300ms);
    EXPECT_NEAR(v->escalaZoom(), 2.5, 1e-5);
    // Una miniatura lleva a su imagen y quita el zoom.
    QTest::mouseClick(v, Qt::LeftButton, {}, v->rectMiniatura(0).center().toPoint());
    EXPECT_EQ(v->indiceActual(), 0);
    EXPECT_TRUE(v->zoom().isIdentity());
    _reloj.avanzar(300ms);
    EXPECT_EQ(texto("posicionGaleria"), u"1/3"_s);
    EXPECT_FALSE(seVe("anteriorGaleria"));
}

TEST_F(Galeria, LaTiraSeEscondeConSuPestanaYConUnArrastreRapido)
{
    VisorImagenScreen* v = abrir(&tresSinUrl, 0);
    EXPECT_TRUE(v->tiraVisible());
    QTest::mouseClick(v, Qt::LeftButton, {}, v->rectPestana().center().toPoint());
    _reloj.avanzar(300ms);
    EXPECT_FALSE(v->tiraVisible());
    EXPECT_NEAR(v->bajadaActual(), VisorImagenScreen::bajadaTira, 1e-6);
    // La pestaña sigue a la vista abajo.
    EXPECT_LT(v->rectPestana().top(), v->height());
    QTest::mouseClick(v, Qt::LeftButton, {}, v->rectPestana().center().toPoint());
    _reloj.avanzar(300ms);
    EXPECT_TRUE(v->tiraVisible());
    EXPECT_NEAR(v->bajadaActual(), 0, 1e-6);
    // Un arrastre lento (pasos de 5) no cambia nada; uno rápido hacia abajo la esconde y hacia arriba la
    // enseña.
    QPoint p(600, 300);
    QTest::mousePress(v, Qt::LeftButton, {}, p);
    for (int i = 0; i < 10; ++i)
        QTest::mouseMove(v, p += QPoint(0, 5));
    QTest::mouseRelease(v, Qt::LeftButton, {}, p);
    EXPECT_TRUE(v->tiraVisible());
    QTest::mousePress(v, Qt::LeftButton, {}, p);
    QTest::mouseMove(v, p += QPoint(0, 20));
    QTest::mouseRelease(v, Qt::LeftButton, {}, p);
    EXPECT_FALSE(v->tiraVisible());
    QTest::mousePress(v, Qt::LeftButton, {}, p);
    QTest::mouseMove(v, p -= QPoint(0, 20));
    QTest::mouseRelease(v, Qt::LeftButton, {}, p);
    EXPECT_TRUE(v->tiraVisible());
}

TEST_F(Galeria, ArrastrarEnHorizontalPasaDeImagen)
{
    VisorImagenScreen* v = abrir(&tresSinUrl, 0);
    QPoint p(800, 400);
    QTest::mousePress(v, Qt::LeftButton, {}, p);
    for (int i = 0; i < 10; ++i)
        QTest::mouseMove(v, p -= QPoint(40, 0));
    QTest::mouseRelease(v, Qt::LeftButton, {}, p);
    _reloj.avanzar(300ms);
    EXPECT_EQ(v->indiceActual(), 1);
    EXPECT_EQ(texto("posicionGaleria"), u"2/3"_s);
    // Un arrastre corto vuelve a la misma.
    QTest::mousePress(v, Qt::LeftButton, {}, p);
    QTest::mouseMove(v, p += QPoint(60, 0));
    QTest::mouseRelease(v, Qt::LeftButton, {}, p);
    _reloj.avanzar(300ms);
    EXPECT_EQ(v->indiceActual(), 1);
    EXPECT_NEAR(v->cajaImagen().center().x(), v->width() / 2.0, 0.5);
}

TEST_F(Galeria, SinImagenesOConFalloDiceQueYPermiteVolver)
{
    VisorImagenScreen* v = abrir(&ninguna, 3);
    EXPECT_TRUE(v->galeria().isEmpty());
    EXPECT_TRUE(v->error().isEmpty());
    EXPECT_FALSE(seVe("posicionGaleria"));
    QTest::mouseClick(v->findChild<QToolButton*>(u"volverGaleria"_s), Qt::LeftButton);
    EXPECT_EQ(_cerrado, 1);
    v = abrir(&fallo, 0);
    EXPECT_EQ(v->error(), u"sin conexión"_s);
    QTest::mouseClick(v->findChild<QToolButton*>(u"volverGaleria"_s), Qt::LeftButton);
    EXPECT_EQ(_cerrado, 2);
}

} // namespace
