// El carrusel del diagrama en el reloj falso: deriva, pasos con su pausa, pausa bajo el puntero, arrastre
// y lanzamiento (por los eventos del puntero de la vista), traer al frente en el anillo, el pliegue de la
// posición y la lista vacía; en pantalla (offscreen), el arrastre de verdad sobre el lienzo del diagrama.

#include "ApoyoEscena.h"
#include "Esperar.h"
#include "RelojFalso.h"
#include "TeselasPrueba.h"
#include "UtilWidgets.h"

#include "Diagrama/Carrusel/CarruselDiagrama.h"
#include "Diagrama/Escena/PantallaDiagramaWidget.h"
#include "Diagrama/Escena/PunteroNodo.h"
#include "Plataforma/Mapa/PlantillaTeselas.h"

#include <QTest>

#include <gtest/gtest.h>

#include <cmath>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace CarruselTest {

// Carrusel de 600 × 200 con `n` imágenes (de un puerto que no contesta) y estos campos de más.
std::shared_ptr<const ElementoCarrusel> carrusel(int n, const std::string& campos = {})
{
    std::string imagenes;
    for (int i = 0; i < n; ++i)
        imagenes += (i ? ",\"" : "\"") + std::string("http://127.0.0.1:9/c") + std::to_string(i) + ".png\"";
    const auto e = ApoyoEscena::elemento(
        R"({"id":"c","tipo":"carrusel","marco":{"x":0,"y":0,"ancho":600,"alto":200},"imagenes":[)" +
        imagenes + "]" + (campos.empty() ? "" : "," + campos) + "}");
    return std::static_pointer_cast<const ElementoCarrusel>(e);
}

ContextoDiagrama visor()
{
    ContextoDiagrama c;
    c.interactivo = true;
    c.datosVivos = true;
    return c;
}

// El del visor, para las vistas que lo guardan (vive toda la prueba).
const ContextoDiagrama& enVisor()
{
    static const ContextoDiagrama c = visor();
    return c;
}

// Fotogramas de 16 ms desde `desde` hasta `hasta` (incluido).
void correr(CarruselDiagrama& c, qint64 desde, qint64 hasta)
{
    for (qint64 t = desde; t <= hasta; t += 16)
        c.avanzar(t);
    c.avanzar(hasta);
}

// Cinta de 600 con 3 visibles y huecos de 24: cada imagen mide 184 y el paso es 208.
constexpr double paso = 208;

TEST(CarruselMovimientoTest, DerivaALaVelocidadDelDocumentoEnCadaSentido)
{
    const ContextoDiagrama c = visor();
    CarruselDiagrama adelante(carrusel(4), c);
    correr(adelante, 0, 2000);
    EXPECT_DOUBLE_EQ(adelante.pasoPx(), paso);
    EXPECT_NEAR(adelante.posicion(), 2 * 80 / paso, 1e-9);
    CarruselDiagrama atras(carrusel(4, R"("sentido":"atras","velocidad":400)"), c);
    correr(atras, 0, 1000);
    EXPECT_NEAR(atras.posicion(), -400 / paso, 1e-9);
    // Las imágenes de la cinta se desplazan hacia la izquierda con la posición.
    const auto cajas = adelante.cinta();
    ASSERT_FALSE(cajas.empty());
    EXPECT_NEAR(cajas[1].second.left(), -(adelante.posicion() - std::floor(adelante.posicion())) * paso,
                1e-9);
    EXPECT_DOUBLE_EQ(cajas[1].second.width(), 184);
}

TEST(CarruselMovimientoTest, UnSaltoDeRelojAvanzaComoMuchoUnaDecima)
{
    CarruselDiagrama c(carrusel(4, R"("velocidad":208)"), enVisor());
    c.avanzar(0);
    c.avanzar(5000);
    EXPECT_NEAR(c.posicion(), 0.1, 1e-9);
}

TEST(CarruselMovimientoTest, LosPasosEsperanSuPausaTrasAparecerYTrasCadaDeslizamiento)
{
    CarruselDiagrama c(carrusel(5, R"("modo":"pasos","pausa":2)"), enVisor());
    correr(c, 0, 1968);
    EXPECT_FALSE(c.deslizando());
    EXPECT_EQ(c.posicion(), 0);
    correr(c, 1984, 2032);
    ASSERT_TRUE(c.deslizando());
    EXPECT_EQ(*c.destino(), 1);
    // El deslizamiento dura 700 ms y acaba exactamente en la imagen siguiente.
    correr(c, 2048, 2800);
    EXPECT_FALSE(c.deslizando());
    EXPECT_EQ(c.posicion(), 1);
    // El siguiente, 2 s después de acabar el anterior (hacia los 2.7 s), no antes.
    correr(c, 2816, 4600);
    EXPECT_FALSE(c.deslizando());
    correr(c, 4616, 4800);
    EXPECT_TRUE(c.deslizando());
    EXPECT_EQ(*c.destino(), 2);
}

TEST(CarruselMovimientoTest, ElRatonEncimaLoParaYUnaPulsacionDeRatonNo)
{
    CarruselDiagrama c(carrusel(3), enVisor());
    punteroTactil = false;
    c.alPasar(QPointF(10, 10));
    correr(c, 0, 1000);
    EXPECT_EQ(c.posicion(), 0);
    EXPECT_TRUE(c.pausado());
    c.alPasar(std::nullopt);
    // Pulsar con el ratón fuera de él no lo para; un dedo sí.
    c.puntero(EventoPuntero::pulsar, QPointF(10, 10), 1000);
    c.alPasar(std::nullopt);
    EXPECT_FALSE(c.pausado());
    c.puntero(EventoPuntero::soltar, QPointF(10, 10), 1010);
    punteroTactil = true;
    c.puntero(EventoPuntero::pulsar, QPointF(10, 10), 1020);
    punteroTactil = false;
    EXPECT_TRUE(c.pausado());
    const double antes = c.posicion();
    correr(c, 1020, 2000);
    EXPECT_EQ(c.posicion(), antes);
    c.puntero(EventoPuntero::soltar, QPointF(10, 10), 2000);
    EXPECT_FALSE(c.pausado());
}

TEST(CarruselMovimientoTest, FueraDelVisorNiSeArrastraNiSePara)
{
    ContextoDiagrama editor = visor();
    editor.edicion = true;
    CarruselDiagrama c(carrusel(3), editor);
    EXPECT_FALSE(c.puntero(EventoPuntero::pulsar, QPointF(10, 10), 0));
    c.alPasar(QPointF(10, 10));
    correr(c, 0, 1000);
    EXPECT_GT(c.posicion(), 0);
    // Bajo medios quietos no se mueve en absoluto.
    const ContextoDiagrama estatico = ContextoDiagrama::estatico();
    CarruselDiagrama quieto(carrusel(3), estatico);
    correr(quieto, 0, 1000);
    EXPECT_EQ(quieto.posicion(), 0);
    EXPECT_FALSE(quieto.vivo());
}

// Arrastra `distancia` a lo largo del eje en `ms` milisegundos (pasos de 10 ms) y suelta.
void lanzar(CarruselDiagrama& c, double distancia, qint64 ms, qint64 desde)
{
    c.puntero(EventoPuntero::pulsar, QPointF(300, 100), desde);
    const int pasos = static_cast<int>(ms / 10);
    for (int i = 1; i <= pasos; ++i)
        c.puntero(EventoPuntero::mover, QPointF(300 + distancia * i / pasos, 100), desde + 10 * i);
    c.puntero(EventoPuntero::soltar, QPointF(300 + distancia, 100), desde + ms);
}

struct CasoSoltar
{
    const char* nombre;
    double distancia;
    qint64 ms;
    double destino;
};

// En pasos, desde 0: 104 px en 100 ms son 5 imágenes/s hacia la izquierda (adelante).
const CasoSoltar casosSoltar[] = {
    {"LentoVuelveALaMasCercana", -30, 300, 0},
    {"RapidoALaIzquierdaAvanzaUna", -104, 100, 1},
    {"RapidoALaDerechaRetrocedeUna", 104, 100, -1},
    {"PasadaLaMitadLentoSeQuedaEnLaSiguiente", -130, 1000, 1},
};

class CarruselSoltarCasos : public ::testing::TestWithParam<CasoSoltar>
{
};

TEST_P(CarruselSoltarCasos, EnPasosAcabaEnLaImagenEsperada)
{
    const CasoSoltar& caso = GetParam();
    CarruselDiagrama c(carrusel(6, R"("modo":"pasos")"), enVisor());
    c.medir();
    lanzar(c, caso.distancia, caso.ms, 0);
    EXPECT_NEAR(c.posicion(), -caso.distancia / paso, 1e-9);
    ASSERT_TRUE(c.deslizando());
    EXPECT_EQ(*c.destino(), caso.destino);
    correr(c, caso.ms, caso.ms + 800);
    EXPECT_EQ(c.posicion(), caso.destino);
}

INSTANTIATE_TEST_SUITE_P(Soltar, CarruselSoltarCasos, ::testing::ValuesIn(casosSoltar),
                         [](const auto& info) { return std::string(info.param.nombre); });

TEST(CarruselMovimientoTest, UnLanzamientoContinuoSeLimitaA12YLuegoVuelveADerivar)
{
    CarruselDiagrama c(carrusel(6), enVisor());
    c.medir();
    // 600 px en 60 ms: 10000 px/s, que el puntero limita a 8000 (38 imágenes/s).
    lanzar(c, -600, 60, 0);
    EXPECT_DOUBLE_EQ(c.velocidadMomento(), 12);
    // El impulso decae con e^(−3.5 t): por debajo de 0.02 hacia los 1.83 s, y entonces vuelve la deriva.
    const double alSoltar = c.posicion();
    correr(c, 60, 1060);
    EXPECT_GT(c.posicion() - alSoltar, 3);
    correr(c, 1076, 3000);
    EXPECT_LT(std::abs(c.velocidadMomento()), 0.02);
    const double antes = c.posicion();
    correr(c, 3000, 4000);
    EXPECT_NEAR(c.posicion() - antes, 80 / paso, 1e-6);
}

TEST(CarruselMovimientoTest, UnArrastreDeTravesNoMueveLaCinta)
{
    CarruselDiagrama c(carrusel(6, R"("modo":"pasos")"), enVisor());
    c.medir();
    c.puntero(EventoPuntero::pulsar, QPointF(300, 20), 0);
    c.puntero(EventoPuntero::mover, QPointF(302, 120), 50);
    EXPECT_FALSE(c.arrastrando());
    EXPECT_EQ(c.posicion(), 0);
}

// El centro en pantalla de la imagen `i` del anillo.
QPointF centroEnAnillo(const CarruselDiagrama& c, int i)
{
    for (const auto& im : c.anillo())
        if (im.indice == i)
            return im.transformacion.map(im.caja.center());
    return {};
}

TEST(CarruselAnilloTest, TocarLaOpuestaGiraMediaVueltaYLaDeDelanteNada)
{
    CarruselDiagrama c(carrusel(6, R"("forma":"circular","modo":"pasos","pausa":60)"), enVisor());
    c.medir();
    // La de delante se pinta la última.
    const auto anillo = c.anillo();
    ASSERT_EQ(anillo.size(), 6u);
    EXPECT_EQ(anillo.back().indice, 0);
    EXPECT_DOUBLE_EQ(anillo.back().k, 1);
    EXPECT_DOUBLE_EQ(anillo.back().opacidad, 1);
    EXPECT_EQ(anillo.front().indice, 3);

    const QPointF delante = centroEnAnillo(c, 0);
    c.puntero(EventoPuntero::pulsar, delante, 0);
    c.puntero(EventoPuntero::soltar, delante, 20);
    EXPECT_FALSE(c.deslizando());

    // La de atrás asoma por encima de la de delante.
    const QPointF atras = centroEnAnillo(c, 3);
    const auto detras =
        std::find_if(anillo.begin(), anillo.end(), [](const auto& im) { return im.indice == 3; });
    const QPolygonF forma = detras->transformacion.map(QPolygonF(detras->caja));
    const QPointF arriba = QPointF(atras.x(), forma.boundingRect().top() + 2);
    c.puntero(EventoPuntero::pulsar, arriba, 40);
    c.puntero(EventoPuntero::soltar, arriba, 60);
    ASSERT_TRUE(c.deslizando());
    EXPECT_EQ(std::abs(*c.destino()), 3);

    // Una vecina se trae por el camino corto.
    CarruselDiagrama otro(carrusel(6, R"("forma":"circular","modo":"pasos","pausa":60)"), enVisor());
    otro.medir();
    const QPointF quinta = centroEnAnillo(otro, 5);
    otro.puntero(EventoPuntero::pulsar, quinta, 0);
    otro.puntero(EventoPuntero::soltar, quinta, 10);
    ASSERT_TRUE(otro.deslizando());
    EXPECT_EQ(*otro.destino(), -1);
    correr(otro, 10, 800);
    EXPECT_NEAR(centroEnAnillo(otro, 5).x(), delante.x(), 1e-6);
}

TEST(CarruselAnilloTest, ElPasoDelAnilloEsSuArcoPorImagen)
{
    CarruselDiagrama c(carrusel(4, R"("forma":"circular")"), enVisor());
    c.medir();
    // H = 0.62·200 = 124, W = min(216, 198.4) = 198.4, R = (600 − 148.8)/2 = 225.6.
    EXPECT_NEAR(c.pasoPx(), 225.6 * 2 * M_PI / 4, 1e-9);
}

TEST(CarruselMovimientoTest, LaPosicionSePliegaPasadasMilVueltas)
{
    CarruselDiagrama c(carrusel(1, R"("velocidad":1000)"), enVisor());
    double maximo = 0;
    for (qint64 t = 0; t <= 240'000; t += 50) {
        c.avanzar(t);
        maximo = std::max(maximo, c.posicion());
    }
    // A 1000/208 imágenes/s pasa de 1000 hacia los 208 s y vuelve a [0, 1).
    EXPECT_LE(maximo, 1000.25);
    EXPECT_LT(c.posicion(), 200);
}

TEST(CarruselMovimientoTest, SinImagenesNoSeMueveNiDivide)
{
    CarruselDiagrama c(carrusel(0), enVisor());
    correr(c, 0, 500);
    EXPECT_EQ(c.posicion(), 0);
    EXPECT_TRUE(c.cinta().empty());
    EXPECT_TRUE(c.anillo().empty());
    EXPECT_FALSE(c.puntero(EventoPuntero::pulsar, QPointF(1, 1), 0));
    QImage imagen(600, 200, QImage::Format_ARGB32_Premultiplied);
    imagen.fill(Qt::white);
    QPainter p(&imagen);
    ContextoPintura contexto;
    c.pintar(p, contexto);
    p.end();
    imagen.save(u"/tmp/carrusel/carrusel-vacio.png"_s);
    // El estado vacío deja algo de tinta en el centro.
    int oscuros = 0;
    for (int x = 0; x < 600; ++x)
        for (int y = 0; y < 200; ++y)
            oscuros += qGray(imagen.pixel(x, y)) < 200;
    EXPECT_GT(oscuros, 100);
}

// Un carrusel de 600 × 200 en pantalla con tres teselas del servidor del devstack como imágenes.
PantallaDiagrama pantallaCarrusel(const TeselasPrueba& teselas, const std::string& campos)
{
    const PlantillaTeselas plantilla(teselas.plantilla());
    std::string imagenes;
    for (int i = 0; i < 3; ++i)
        imagenes += (i ? ",\"" : "\"") + plantilla.url(2, i + 1, 1).toStdString() + "\"";
    return ApoyoEscena::pantalla(
        R"({"id":"c","tipo":"carrusel","marco":{"x":0,"y":60,"ancho":600,"alto":200},"separacion":16,)" +
            campos + R"(,"imagenes":[)" + imagenes + "]}",
        600, 320);
}

TEST(CarruselPantallaTest, ArrastrarYLanzarConElRatonSobreElLienzo)
{
    TeselasPrueba teselas;
    RelojFalso reloj;
    PantallaDiagramaWidget lienzo(pantallaCarrusel(teselas, R"("modo":"pasos","pausa":60)"), visor());
    UtilWidgets::mostrar(&lienzo, QSize(600, 320));
    auto* vista = dynamic_cast<CarruselDiagrama*>(lienzo.escena().nodo(u"c"_s)->hijos().front().get());
    ASSERT_NE(vista, nullptr);
    // Con huecos de 16: cada imagen mide (600 − 32) / 3 y el paso es 205.33.
    const double pasoLienzo = 16 + 568.0 / 3;
    QTest::mousePress(&lienzo, Qt::LeftButton, {}, QPoint(300, 160));
    for (int i = 1; i <= 10; ++i) {
        reloj.avanzar(10ms);
        QTest::mouseMove(&lienzo, QPoint(300 - 20 * i, 160));
    }
    EXPECT_TRUE(vista->arrastrando());
    EXPECT_NEAR(vista->posicion(), 200 / pasoLienzo, 1e-9);
    QTest::mouseRelease(&lienzo, Qt::LeftButton, {}, QPoint(100, 160));
    // 2000 px/s a la izquierda: más de 1.5 imágenes/s, una imagen adelante.
    ASSERT_TRUE(vista->deslizando());
    EXPECT_EQ(*vista->destino(), 1);
    for (int i = 0; i < 60; ++i) {
        reloj.avanzar(16ms);
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(vista->posicion(), 1);
    // Las imágenes llegan del servidor: las tres se pidieron.
    EXPECT_TRUE(esperarQue([&] { return teselas.peticiones().size() >= 3; }));
    esperarQue([] { return false; }, 500);
    reloj.avanzar(500ms);
    lienzo.update();
    QCoreApplication::processEvents();
    lienzo.grab().save(u"/tmp/carrusel/carrusel-cinta.png"_s);
}

TEST(CarruselPantallaTest, ElAnilloSeVeConLaDeDelanteEncima)
{
    TeselasPrueba teselas;
    RelojFalso reloj;
    PantallaDiagramaWidget lienzo(
        pantallaCarrusel(teselas, R"("forma":"circular","modo":"pasos","pausa":60)"), visor());
    UtilWidgets::mostrar(&lienzo, QSize(600, 320));
    EXPECT_TRUE(esperarQue([&] { return teselas.peticiones().size() >= 3; }));
    esperarQue([] { return false; }, 500);
    reloj.avanzar(500ms);
    lienzo.update();
    QCoreApplication::processEvents();
    const QImage imagen = lienzo.grab().toImage();
    imagen.save(u"/tmp/carrusel/carrusel-anillo.png"_s);
    // Delante, en el centro, la tesela a toda opacidad: no es el blanco del fondo.
    EXPECT_NE(QColor::fromRgba(imagen.pixel(300, 60 + 124)), QColor(Qt::white));
}

} // namespace CarruselTest
