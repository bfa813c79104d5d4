// El mapa del diagrama: la cuenta del zoom en pantalla y del 15 % que rehace el mapa, la proyección de las
// chinchetas, las teselas pedidas al servidor de teselas del devstack con su z/x/y (a la escala con que se
// ve), una tesela que falla sin reintentos en bucle y, sobre el lienzo del visor, arrastre con lanzamiento,
// rueda y la vuelta al encuadre.

#include "ApoyoEscena.h"
#include "Esperar.h"
#include "RegistroQt.h"
#include "RelojFalso.h"
#include "ServidorFijoPrueba.h"
#include "TeselasPrueba.h"
#include "UtilWidgets.h"

#include "Diagrama/Escena/PantallaDiagramaWidget.h"
#include "Diagrama/Mapa/MapaDiagrama.h"
#include "Plataforma/Mapa/CapaTeselas.h"

#include <QBuffer>
#include <QSet>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace MapaDiagramaTest {

std::shared_ptr<const ElementoMapa> mapa(const std::string& campos)
{
    return std::static_pointer_cast<const ElementoMapa>(ApoyoEscena::elemento(
        R"({"id":"m","tipo":"mapa","marco":{"x":0,"y":0,"ancho":400,"alto":300},)" + campos + "}"));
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

// Pinta la vista en una imagen con el pintor a esa escala.
QImage pintar(MapaDiagrama& m, double escala, qint64 ahoraMs = 0)
{
    QImage imagen((m.rect().size() * escala).toSize(), QImage::Format_ARGB32_Premultiplied);
    imagen.fill(Qt::black);
    QPainter p(&imagen);
    p.scale(escala, escala);
    ContextoPintura c;
    c.tiempoMs = ahoraMs;
    m.pintar(p, c);
    return imagen;
}

struct CasoEscala
{
    const char* nombre;
    double primera;
    double segunda;
    bool rehace;
};

const CasoEscala casosEscala[] = {
    {"DeUnoAUnoPuntoUnoNo", 1, 1.1, false},
    {"DeUnoAUnoPuntoDosSi", 1, 1.2, true},
    {"DeUnoACeroOchentaYSeisNo", 1, 0.86, false},
    {"DeUnoACeroOchentaSi", 1, 0.8, true},
    // Por debajo de 0.05 se mide 0.05.
    {"DiminutaSeLimita", 0.05, 0.001, false},
};

class MapaEscalaCasos : public ::testing::TestWithParam<CasoEscala>
{
};

TEST_P(MapaEscalaCasos, SoloUnCambioDeMasDel15PorCientoRehaceElMapa)
{
    const CasoEscala& caso = GetParam();
    const ContextoDiagrama c = visor();
    MapaDiagrama m(mapa(R"("lat":41.4,"lng":2.17,"zoom":6)"), c);
    EXPECT_TRUE(m.medir(caso.primera));
    EXPECT_EQ(m.medir(caso.segunda), caso.rehace);
    const double s = caso.rehace ? caso.segunda : std::max(caso.primera, 0.05);
    EXPECT_DOUBLE_EQ(*m.escala(), s);
    EXPECT_DOUBLE_EQ(m.zoom(), std::clamp(6 + std::log2(s), 2.0, 18.0));
    EXPECT_EQ(m.recreaciones(), caso.rehace ? 2 : 1);
}

INSTANTIATE_TEST_SUITE_P(Escalas, MapaEscalaCasos, ::testing::ValuesIn(casosEscala),
                         [](const auto& info) { return std::string(info.param.nombre); });

TEST(MapaDiagramaTest, ElZoomEnPantallaSumaElLogaritmoDeLaEscala)
{
    EXPECT_DOUBLE_EQ(MapaDiagrama::zoomEnPantalla(5.6, 1), 5.6);
    EXPECT_DOUBLE_EQ(MapaDiagrama::zoomEnPantalla(5.6, 2), 6.6);
    EXPECT_DOUBLE_EQ(MapaDiagrama::zoomEnPantalla(5.6, 1.2), 5.6 + std::log2(1.2));
    EXPECT_DOUBLE_EQ(MapaDiagrama::zoomEnPantalla(10, 0.25), 8);
}

TEST(MapaDiagramaTest, LasChinchetasSeRecortanYSinEtiquetaVisibleNoLaLlevan)
{
    MapaDiagrama m(
        mapa(
            R"("pines":[{"id":"a","lat":90,"lng":-200,"etiqueta":"   "},{"id":"b","lat":40,"lng":3,"etiqueta":" Planta "},{"id":"c","lng":3}])"),
        enVisor());
    m.medir(1);
    ASSERT_EQ(m.marcadores().size(), 2u);
    EXPECT_EQ(m.marcadores()[0].posicion, (PosicionGeo{85, -180}));
    EXPECT_FALSE(m.marcadores()[0].conEtiqueta);
    EXPECT_TRUE(m.marcadores()[1].conEtiqueta);
    EXPECT_EQ(etiquetaPin(m.marcadores()[1].vista.pin()), u"Planta"_s);
    // 5x × 2x con x = tamanoPines por la escala.
    EXPECT_EQ(m.marcadores()[1].tamano, QSizeF(280, 112));
    m.medir(2);
    EXPECT_EQ(m.marcadores()[1].tamano, QSizeF(560, 224));
}

// Lo que queda del rojo de la chincheta en la imagen: su caja.
QRect cajaRoja(const QImage& imagen)
{
    QRect caja;
    for (int y = 0; y < imagen.height(); ++y)
        for (int x = 0; x < imagen.width(); ++x) {
            const QColor c = QColor::fromRgba(imagen.pixel(x, y));
            if (c.red() > 150 && c.green() < 80 && c.blue() < 80)
                caja |= QRect(x, y, 1, 1);
        }
    return caja;
}

TEST(MapaDiagramaTest, LaChinchetaDelCentroApoyaSuPuntaEnElCentroACualquierEscala)
{
    for (const double escala : {1.0, 2.0}) {
        MapaDiagrama m(mapa(R"("lat":41.4,"lng":2.17,"zoom":6,"pines":[{"id":"a","lat":41.4,"lng":2.17}])"),
                       enVisor());
        // La chincheta entra creciendo en 520 ms desde su primera pintura.
        pintar(m, escala, 0);
        const QImage imagen = pintar(m, escala, 1000);
        if (escala == 2)
            imagen.save(u"/tmp/carrusel/mapa-sin-teselas.png"_s);
        const QRect rojo = cajaRoja(imagen);
        // El marcador de 56 unidades (22/24 de su lado hasta la punta), con la punta en el centro.
        EXPECT_NEAR(rojo.bottom(), 150 * escala, 2 * escala) << escala;
        EXPECT_NEAR(rojo.center().x(), 200 * escala, 2 * escala) << escala;
        EXPECT_NEAR(rojo.height(), 56 * 20.0 / 24 * escala, 3 * escala) << escala;
    }
}

QString nombre(const CapaTeselas::Tesela& t)
{
    return QString::number(t.z) % u'/' % QString::number(t.x) % u'/' % QString::number(t.y) % u"@2x";
}

TEST(MapaTeselasTest, PideAlServidorLasTeselasDeLaVistaALaEscalaEnPantalla)
{
    TeselasPrueba teselas;
    // Un sitio que ninguna otra prueba pide: la caché de disco no lo tiene. A escala 2 el mapa se
    // dispone en 800 × 600 con un zoom más.
    const PosicionGeo centro{-33.91, 18.42};
    MapaDiagrama m(mapa(R"("lat":-33.91,"lng":18.42,"zoom":7.3)"), enVisor());
    // La plantilla del servicio de la prueba en la capa del mapa (la del entorno se lee una vez por proceso).
    m.capa().setPlantilla(PlantillaTeselas(teselas.plantilla()));
    pintar(m, 2);
    EXPECT_DOUBLE_EQ(m.zoom(), 8.3);
    QSet<QString> esperadas;
    for (const auto& t : CapaTeselas::teselasVisibles(centro, 8.3, QSizeF(800, 600), 1))
        esperadas.insert(nombre(t));
    EXPECT_GE(esperadas.size(), 20);
    ASSERT_TRUE(esperarQue(
        [&] {
            const QStringList pedidas = teselas.peticiones();
            return QSet<QString>(pedidas.begin(), pedidas.end()) == esperadas;
        },
        30000))
        << teselas.peticiones().join(u' ').toStdString();
    // Llegan, se decodifican y se pintan (el centro deja de ser el fondo).
    ASSERT_TRUE(esperarQue([&] { return m.capa().cargadas() == esperadas.size(); }, 30000));
    const QImage imagen = pintar(m, 2, 10'000);
    imagen.save(u"/tmp/carrusel/mapa-teselas.png"_s);
    EXPECT_NE(imagen.pixel(400, 300), QColor::fromRgba(MapaDiagrama::colorAntesDeMedir).rgba());
}

TEST(MapaTeselasTest, UnaTeselaQueFallaNoSePideEnBucleNiEscribeSuUrl)
{
    RegistroQt registro;
    // Un servicio que contesta a todo con un error (y anota lo que le piden).
    ServidorFijoPrueba servidor;
    servidor.responder(503, "no disponible", "text/plain");

    const auto pedidas = [&] {
        QStringList rutas;
        for (const auto& r : servidor.recibidas())
            rutas << r.ruta;
        return rutas;
    };
    MapaDiagrama m(mapa(R"("lat":64.14,"lng":-21.94,"zoom":9.2)"), enVisor());
    m.capa().setPlantilla(
        PlantillaTeselas(servidor.url().toString() + u"/{s}/{z}/{x}/{y}{r}.png?key=clave-mala"_s));
    pintar(m, 1);
    ASSERT_TRUE(esperarQue([&] { return !pedidas().isEmpty() && m.capa().enCurso() == 0; }, 30000));
    const qsizetype primeras = pedidas().size();
    EXPECT_GE(primeras, 9);
    // Más pinturas no vuelven a pedir las que fallaron.
    for (int i = 0; i < 30; ++i) {
        pintar(m, 1, 100 * i);
        QCoreApplication::processEvents();
    }
    esperarQue([] { return false; }, 300);
    EXPECT_EQ(pedidas().size(), primeras);
    // Ni un paseo de ida y vuelta.
    m.puntero(EventoPuntero::pulsar, QPointF(200, 150), 4000);
    m.puntero(EventoPuntero::mover, QPointF(230, 150), 4010);
    m.puntero(EventoPuntero::mover, QPointF(200, 150), 4020);
    m.puntero(EventoPuntero::soltar, QPointF(200, 150), 4100);
    pintar(m, 1, 4200);
    esperarQue([] { return false; }, 300);
    const QStringList todas = pedidas();
    EXPECT_EQ(QSet<QString>(todas.begin(), todas.end()).size(), todas.size());
    EXPECT_EQ(m.capa().cargadas(), 0);
    // La URL lleva la clave del servicio: nada del registro la nombra.
    for (const QString& linea : RegistroQt::lineas()) {
        EXPECT_FALSE(linea.contains(u"clave-mala"_s)) << linea.toStdString();
    }
}

// Una tesela tiene como mucho 1024 de lado (las "@2x" tienen 512): una imagen mayor, por cualquiera de
// sus lados, no se decodifica; la capa guarda 192 teselas decodificadas.
TEST(MapaTeselasTest, UnaImagenMayorQueUnaTeselaNoSeDecodifica)
{
    const auto png = [](int ancho, int alto) {
        QImage imagen(ancho, alto, QImage::Format_RGB32);
        imagen.fill(Qt::darkGreen);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        imagen.save(&buffer, "PNG");
        return bytes;
    };
    EXPECT_EQ(CapaTeselas::decodificar(png(512, 512)).size(), QSize(512, 512));
    EXPECT_EQ(CapaTeselas::decodificar(png(1024, 256)).size(), QSize(1024, 256));
    EXPECT_TRUE(CapaTeselas::decodificar(png(1025, 16)).isNull());
    EXPECT_TRUE(CapaTeselas::decodificar(png(16, 20000)).isNull());
    EXPECT_TRUE(CapaTeselas::decodificar("no es una imagen").isNull());
}

TEST(MapaGestosTest, EnElEditorYSinInteractivoNoTomaGestosNiMuestraElBoton)
{
    ContextoDiagrama editor = visor();
    editor.edicion = true;
    MapaDiagrama enEditor(mapa(R"("lat":40,"lng":-3,"zoom":6)"), editor);
    MapaDiagrama quieto(mapa(R"("lat":40,"lng":-3,"zoom":6,"interactivo":false)"), enVisor());
    for (MapaDiagrama* m : {&enEditor, &quieto}) {
        pintar(*m, 1);
        EXPECT_FALSE(m->conGestos());
        EXPECT_FALSE(m->puntero(EventoPuntero::pulsar, QPointF(200, 150), 0));
        EXPECT_FALSE(m->rueda(QPointF(200, 150), -100, 0));
        EXPECT_EQ(m->zoom(), 6);
        EXPECT_FALSE(m->alejado());
    }
}

TEST(MapaGestosTest, ArrastreLanzamientoRuedaYVueltaAlEncuadreEnElLienzo)
{
    RelojFalso reloj;
    const auto pantalla = ApoyoEscena::pantalla(
        R"({"id":"m","tipo":"mapa","marco":{"x":0,"y":0,"ancho":400,"alto":300},"lat":40,"lng":-3,"zoom":6,"pines":[{"id":"a","lat":40,"lng":-3,"etiqueta":"Nave"}]})",
        400, 320);
    PantallaDiagramaWidget lienzo(pantalla, visor());
    UtilWidgets::mostrar(&lienzo, QSize(400, 320));
    auto* vista = dynamic_cast<MapaDiagrama*>(lienzo.escena().nodo(u"m"_s)->hijos().front().get());
    ASSERT_NE(vista, nullptr);
    ASSERT_TRUE(esperarQue([&] {
        lienzo.update();
        return vista->escala().has_value();
    }));
    const QPointF inicio = Mercator::proyectar(vista->centro(), vista->zoom());

    // Arrastre de 100 px a la derecha en 100 ms: el centro va 100 px al oeste y sigue por el lanzamiento.
    QTest::mousePress(&lienzo, Qt::LeftButton, {}, QPoint(200, 150));
    for (int i = 1; i <= 10; ++i) {
        reloj.avanzar(10ms);
        QTest::mouseMove(&lienzo, QPoint(200 + 10 * i, 150));
    }
    EXPECT_NEAR((inicio - Mercator::proyectar(vista->centro(), vista->zoom())).x(), 100, 1e-6);
    EXPECT_TRUE(vista->alejado());
    QTest::mouseRelease(&lienzo, Qt::LeftButton, {}, QPoint(300, 150));
    for (int i = 0; i < 30; ++i) {
        reloj.avanzar(16ms);
        QCoreApplication::processEvents();
    }
    const double recorrido = (inicio - Mercator::proyectar(vista->centro(), vista->zoom())).x();
    EXPECT_GT(recorrido, 150);
    EXPECT_NEAR((inicio - Mercator::proyectar(vista->centro(), vista->zoom())).y(), 0, 1e-6);

    // Un paso de rueda hacia arriba (100 px) acerca 0.5 niveles alrededor del puntero.
    const double zoomAntes = vista->zoom();
    const PosicionGeo bajoPuntero =
        Mercator::desproyectar(Mercator::proyectar(vista->centro(), zoomAntes) + QPointF(100, 50), zoomAntes);
    QWheelEvent rueda(QPointF(300, 200), lienzo.mapToGlobal(QPointF(300, 200)), {}, QPoint(0, 120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(&lienzo, &rueda);
    EXPECT_TRUE(rueda.isAccepted());
    EXPECT_NEAR(vista->zoom(), zoomAntes + 0.5, 1e-9);
    const QPointF ahora =
        Mercator::proyectar(bajoPuntero, vista->zoom()) - Mercator::proyectar(vista->centro(), vista->zoom());
    EXPECT_NEAR(ahora.x(), 100, 1e-6);
    EXPECT_NEAR(ahora.y(), 50, 1e-6);
    for (int i = 0; i < 30; ++i) {
        reloj.avanzar(16ms);
        QCoreApplication::processEvents();
    }
    lienzo.grab().save(u"/tmp/carrusel/mapa-alejado.png"_s);

    // El botón de vuelta, 10 px desde la esquina: en 520 ms vuelve al encuadre y el botón se va.
    const QPoint boton(10 + 18, 10 + 18);
    QTest::mousePress(&lienzo, Qt::LeftButton, {}, boton);
    QTest::mouseRelease(&lienzo, Qt::LeftButton, {}, boton);
    EXPECT_TRUE(vista->volviendo());
    EXPECT_FALSE(vista->alejado());
    for (int i = 0; i < 40; ++i) {
        reloj.avanzar(16ms);
        QCoreApplication::processEvents();
    }
    EXPECT_FALSE(vista->volviendo());
    EXPECT_NEAR(vista->centro().latitud, 40, 1e-9);
    EXPECT_NEAR(vista->centro().longitud, -3, 1e-9);
    EXPECT_NEAR(vista->zoom(), vista->zoomEnPantalla(*vista->escala()), 1e-9);
    // Pasear otra vez lo vuelve a alejar.
    QTest::mousePress(&lienzo, Qt::LeftButton, {}, QPoint(200, 150));
    reloj.avanzar(10ms);
    QTest::mouseMove(&lienzo, QPoint(200, 180));
    QTest::mouseRelease(&lienzo, Qt::LeftButton, {}, QPoint(200, 180));
    EXPECT_TRUE(vista->alejado());
}

} // namespace MapaDiagramaTest
