// Las piezas del lienzo del editor en manos de una persona, en una ventana de prueba con la columna de
// tarjetas de pantalla a la izquierda: dibujar una tubería clic a clic de un equipo a otro (la banda de
// ayuda, el resalte del equipo con sus bocas), unir celdas de una rejilla con su botón (pasar, pulsar y
// arrastrar por más celdas), cambiar de hoja con las pestañas y llevar un elemento a la tarjeta de otra
// pantalla con la ficha que vuela. Bajo el Xvfb de las pruebas, con las animaciones puestas, el ratón de
// verdad y la comprobación de que lo que enseña la ventana es lo que pinta de nuevo el mismo estado.

#include "ApoyoEdicion.h"
#include "Fotogramas.h"
#include "RelojFalso.h"

#include "Diagrama/Contenedores/TiraPestanas.h"
#include "Diagrama/Documento/ElementoContenedor.h"
#include "Diagrama/Documento/ElementoTuberia.h"
#include "Diagrama/Edicion/ComandosContenedores.h"
#include "Diagrama/Edicion/EditorDiagramaController.h"
#include "Editor/Lienzo/DestinosPantallas.h"
#include "Editor/Lienzo/LienzoEditor.h"
#include "Editor/Lienzo/VueloPantalla.h"
#include "Plataforma/Toolkit/Navegador.h"
#include "Plataforma/Toolkit/Overlay.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QWindow>

#include <memory>

using namespace std::chrono_literals;
using namespace Qt::StringLiterals;
using namespace ApoyoEdicion;

namespace PiezasLienzoRecorridoTest {

std::string documentoPiezas()
{
    const std::string rejilla =
        R"({"id":"k","tipo":"contenedor",)" + marco(160, 560, 660, 420) + R"(,"huecos":6,"columnas":3})";
    const std::string hojas =
        R"({"id":"h","tipo":"contenedor",)" + marco(1060, 560, 660, 420) +
        R"(,"huecos":2,"columnas":2,"hojas":[{"nombre":"Evaporadores","huecos":2},)"
        R"({"nombre":"Alarma","huecos":1,"visibleSi":{"fuente":{"controlUuid":"d","parametroId":1},"valor":1}}]})";
    const std::string elementos = texto("a", 160, 160, 260, 160) + "," + texto("b", 1360, 260, 260, 160) +
                                  "," + texto("suelto", 700, 140, 200, 100) + "," + rejilla + "," +
                                  texto("dentro", 0, 0, 10, 10, R"(,"contenedor":"k","hueco":4)") + "," +
                                  hojas + "," + texto("otra", 0, 0, 10, 10, R"(,"contenedor":"h","hueco":2)");
    return documento(pantalla("p1", "Sala", elementos, R"(,"tamano":{"ancho":1920,"alto":1080})") + "," +
                     pantalla("p2", "Cámaras", "", R"(,"tamano":{"ancho":1920,"alto":1080})"));
}

class PiezasRecorrido : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(Fotogramas::prepararVentanaDePrueba());
        _reloj = std::make_unique<RelojFalso>(QDateTime::currentDateTimeUtc());
        controller = std::make_unique<EditorDiagramaController>(leer(documentoPiezas()));
        _ventana = std::make_unique<Navegador>();
        _ventana->setWindowTitle(u"Piezas del lienzo"_s);
        auto* pagina = new QWidget;
        destinos = new DestinosPantallas(pagina);
        new AmbitoDestinosPantallas(pagina, destinos);
        tarjeta = new QWidget(pagina);
        tarjeta->setObjectName(u"tarjetaCamaras"_s);
        tarjeta->setAutoFillBackground(true);
        tarjeta->setGeometry(20, 40, 160, 90);
        destinos->clave(u"p2"_s)->adjuntar(tarjeta);
        lienzo = new LienzoEditor(controller.get(), pagina);
        lienzo->setGeometry(200, 0, 1280, 720);
        _ventana->empujar(pagina, Transicion::ninguna());
        _ventana->setGeometry(QRect(QPoint(10, 10), QSize(1480, 720)));
        _ventana->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(_ventana.get()));
        _ventana->activateWindow();
        (void)QTest::qWaitForWindowActive(_ventana.get(), 2000);
        avanzar(600ms);
    }

    void TearDown() override
    {
        if (HasFailure())
            captura(u"fallo"_s);
        _ventana.reset();
        controller.reset();
        for (int i = 0; i < 5; ++i) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QCoreApplication::processEvents();
        }
    }

    void avanzar(std::chrono::milliseconds ms)
    {
        for (auto hecho = 0ms; hecho < ms; hecho += 16ms) {
            _reloj->saltar(16ms);
            QCoreApplication::processEvents();
        }
    }
    QPoint en(QPointF p) const
    {
        ContenidoLienzo* c = lienzo->contenido();
        return c->mapTo(_ventana.get(), (c->hoja().topLeft() + p * c->escala()).toPoint());
    }
    QWindow* ventana() const { return _ventana->windowHandle(); }
    void mover(QPointF p)
    {
        QTest::mouseMove(ventana(), en(p));
        avanzar(48ms);
    }
    void clic(QPointF p)
    {
        mover(p);
        QTest::mouseClick(ventana(), Qt::LeftButton, {}, en(p));
        avanzar(48ms);
    }
    void llevar(QPointF desde, const QList<QPointF>& por)
    {
        mover(desde);
        QTest::mousePress(ventana(), Qt::LeftButton, {}, en(desde));
        avanzar(32ms);
        QPointF antes = desde;
        for (const QPointF& hasta : por) {
            for (int i = 1; i <= 10; ++i) {
                QTest::mouseMove(ventana(), en(antes + (hasta - antes) * i / 10));
                avanzar(16ms);
            }
            antes = hasta;
        }
        avanzar(200ms);
    }
    void soltar(QPointF p)
    {
        QTest::mouseRelease(ventana(), Qt::LeftButton, {}, en(p));
        avanzar(48ms);
    }
    QRectF marco(const QString& id) const { return buscar(controller->pantalla(), id)->marco().rect(); }
    std::shared_ptr<const ElementoContenedor> k(const QString& id) const
    {
        return Edicion::contenedorDe(controller->estado(), id);
    }
    const PiezasLienzo::BotonUnir* boton(const QString& clave) const
    {
        for (const auto& b : lienzo->contenido()->piezas().botones())
            if (b.clave() == clave)
                return &b;
        return nullptr;
    }

    void comprobarFotograma(const QString& nombre) { Fotogramas::comprobarVentana(_ventana.get(), nombre); }
    void captura(const QString& nombre) { Fotogramas::capturaVentana(_ventana.get(), nombre); }

    std::unique_ptr<EditorDiagramaController> controller;
    LienzoEditor* lienzo = nullptr;
    DestinosPantallas* destinos = nullptr;
    QWidget* tarjeta = nullptr;

private:
    std::unique_ptr<RelojFalso> _reloj;
    std::unique_ptr<Navegador> _ventana;
};

TEST_F(PiezasRecorrido, TuberiaClicAClicDeUnEquipoAOtro)
{
    controller->tuberias().empezarDibujo(false);
    mover({700, 400});
    const PiezasLienzo::CapaPiezas& piezas = lienzo->contenido()->piezas();
    EXPECT_EQ(piezas.textoAyuda(), PiezasLienzo::AyudaDibujo::texto(false));
    comprobarFotograma(u"dibujo_inicio"_s);
    captura(u"dibujo_inicio"_s);

    // Sobre el borde derecho de «a»: el resalte con sus bocas; el clic empieza enganchado allí.
    const QPointF salida(marco(u"a"_s).right(), marco(u"a"_s).center().y());
    mover(salida);
    ASSERT_TRUE(controller->tuberias().destinoDibujo());
    clic(salida);
    ASSERT_TRUE(controller->tuberias().dibujo());
    EXPECT_EQ(controller->tuberias().dibujo()->size(), 1);
    avanzar(240ms);
    EXPECT_EQ(piezas.textoAyuda(), PiezasLienzo::AyudaDibujo::texto(true));
    // Un codo, y encima de «b» con la vista previa hasta el puntero.
    clic({700, 340});
    const QPointF llegada(marco(u"b"_s).left(), marco(u"b"_s).center().y());
    mover(llegada + QPointF(-40, 0));
    mover(llegada);
    avanzar(300ms);
    ASSERT_TRUE(controller->tuberias().destinoDibujo());
    ASSERT_TRUE(piezas.resaltado());
    EXPECT_EQ(piezas.resaltado()->bocas().size(), controller->tuberias().destinoDibujo()->puntos.size());
    comprobarFotograma(u"dibujo_destino"_s);
    captura(u"dibujo_destino"_s);
    clic(llegada);
    EXPECT_FALSE(controller->tuberias().dibujo());
    const QList<std::shared_ptr<const ElementoTuberia>> lista = tubos(*controller);
    ASSERT_EQ(lista.size(), 1);
    EXPECT_TRUE(lista.front()->inicio());
    EXPECT_TRUE(lista.front()->fin());
    // Elegida, con sus asas: los extremos enganchados en verde.
    controller->seleccionar(lista.front()->id());
    avanzar(100ms);
    comprobarFotograma(u"tuberia_asas"_s);
    captura(u"tuberia_asas"_s);
}

TEST_F(PiezasRecorrido, UnirCeldasPestanasYFichaQueVuela)
{
    // La rejilla elegida por su margen: huecos vacíos y botones de unir que aparecen uno tras otro.
    clic(marco(u"k"_s).topLeft() + QPointF(6, 6));
    ASSERT_EQ(controller->idsSeleccionados(), QStringList{u"k"_s});
    avanzar(150ms);
    captura(u"uniones_apareciendo"_s);
    avanzar(600ms);
    comprobarFotograma(u"uniones"_s);
    captura(u"uniones"_s);

    // Pasar por el botón entre 0 y 1 enseña la celda que saldría; arrastrarlo por la 3 y la 4 y soltar
    // une las dos primeras y luego con la del final.
    const PiezasLienzo::BotonUnir* unir = boton(u"unir:k:0:1"_s);
    ASSERT_TRUE(unir);
    const QPointF centro = unir->rect.center();
    mover(centro);
    avanzar(200ms);
    ASSERT_TRUE(lienzo->contenido()->piezas().previaUnion());
    comprobarFotograma(u"previa"_s);
    const auto rects = k(u"k"_s)->rects();
    llevar(centro, {rects[3].rect().center(), rects[4].rect().center()});
    EXPECT_TRUE(lienzo->contenido()->piezas().destinoUnion());
    captura(u"union_arrastrada"_s);
    soltar(rects[4].rect().center());
    avanzar(300ms);
    EXPECT_EQ(k(u"k"_s)->celdasDe(0), 4);
    EXPECT_TRUE(boton(u"separar:k:0"_s));
    comprobarFotograma(u"unidas"_s);
    captura(u"unidas"_s);

    // Las pestañas del otro contenedor: la tercera hoja, oculta por su condición, lleva su marca; la
    // segunda se elige con un clic y enseña lo suyo.
    TiraPestanas* tira = lienzo->contenido()->piezas().tira(u"h"_s);
    ASSERT_TRUE(tira);
    EXPECT_EQ(lienzo->contenido()->piezas().ocultas().value(u"h"_s), QSet<int>{2});
    clic(tira->rect().topLeft() + tira->rectPestana(1).center());
    EXPECT_EQ(controller->hojaVisible(u"h"_s), 1);
    avanzar(400ms);
    comprobarFotograma(u"pestanas"_s);
    captura(u"pestanas"_s);

    // «suelto» llevado a la tarjeta de «Cámaras»: pasa allí y la ficha vuela hasta la tarjeta, que
    // destella al llegar.
    const QPointF desde = marco(u"suelto"_s).center();
    clic(desde);
    mover(desde);
    QTest::mousePress(ventana(), Qt::LeftButton, {}, en(desde));
    avanzar(32ms);
    const QPoint enTarjeta = tarjeta->mapTo(tarjeta->window(), tarjeta->rect().center());
    const QPoint origen = en(desde);
    for (int i = 1; i <= 12; ++i) {
        QTest::mouseMove(ventana(), origen + (enTarjeta - origen) * i / 12);
        avanzar(16ms);
    }
    EXPECT_EQ(controller->arrastre().pantallaObjetivo(), std::optional(u"p2"_s));
    QTest::mouseRelease(ventana(), Qt::LeftButton, {}, enTarjeta);
    QCoreApplication::processEvents();
    Overlay* capa = Overlay::de(lienzo);
    ASSERT_TRUE(capa);
    ASSERT_EQ(capa->entradas().size(), 1);
    auto* vuelo = qobject_cast<Vuelo*>(capa->entradas().front());
    ASSERT_TRUE(vuelo);
    avanzar(256ms);
    EXPECT_GT(vuelo->avance(), 0.3);
    EXPECT_LT(vuelo->avance(), 0.6);
    EXPECT_FALSE(destinos->recibida());
    captura(u"vuelo_medio"_s);
    avanzar(600ms);
    ASSERT_TRUE(destinos->recibida());
    EXPECT_EQ(*destinos->recibida(), (std::pair{u"p2"_s, 1}));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(capa->entradas().isEmpty());
}

} // namespace PiezasLienzoRecorridoTest
