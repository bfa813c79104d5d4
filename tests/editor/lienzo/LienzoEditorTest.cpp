// El lienzo del editor sobre un controlador, con el puntero, la rueda y lo que se suelta como lo hace una
// persona: la escala y el zoom con sus límites, la corrección del zoom en los bordes, la banda de
// selección, las pulsaciones con grupos y Ctrl, los arrastres (bloqueados, tuberías, imán a dos escalas),
// el redimensionado girado y con Mayúsculas, las asas que no salen, el paso a otra pantalla soltando en su
// tarjeta y los archivos soltados. Y el registro de destinos de pantalla.

#include "ApoyoEdicion.h"
#include "ApoyoEscena.h"
#include "PantallaEdicion.h"
#include "RelojFalso.h"
#include "UtilWidgets.h"

#include "Diagrama/Documento/Elemento3D.h"
#include "Diagrama/Documento/ElementoBoton.h"
#include "Diagrama/Edicion/ActualizarElementos.h"
#include "Diagrama/Edicion/EditorDiagramaController.h"
#include "Diagrama/Visor3D/Visor3D.h"
#include "Editor/Lienzo/DestinosPantallas.h"
#include "Editor/Lienzo/GeometriaLienzo.h"
#include "Editor/Lienzo/HojasLienzo.h"
#include "Editor/Lienzo/LienzoEditor.h"
#include "Editor/Lienzo/MarcaSinReasignar.h"
#include "Editor/Lienzo/MimePlantilla.h"
#include "Esperar.h"
#include "Plataforma/Toolkit/Navegador.h"
#include "Plataforma/Toolkit/Reloj.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QUrl>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <cmath>

using namespace Qt::StringLiterals;
using namespace ApoyoEdicion;
using namespace UtilWidgets;

namespace LienzoEditorTest {

// Los modelos 3D ponen su visor web en el lienzo: Chromium sin su caja de arena ni GPU, como en las otras
// pruebas con vistas web (corren como root en los contenedores).
const bool sinCajaDeArena = [] {
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--no-sandbox --disable-gpu");
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    return true;
}();

// Un lienzo de 1280 × 720 sobre una pantalla de 1920 × 1080 (escala ≈ 0.6074) en una ventana de prueba,
// con una columna a la izquierda donde van las tarjetas de pantalla.
struct Banco
{
    EditorDiagramaController controller;
    QWidget ventana;
    QWidget* columna;
    LienzoEditor* lienzo;
    QList<double> zooms;

    explicit Banco(const std::string& documento, QSize tamano = QSize(1280, 720))
        : controller(leer(documento))
    {
        columna = new QWidget(&ventana);
        columna->setGeometry(0, 0, 200, tamano.height());
        lienzo = new LienzoEditor(&controller, &ventana);
        lienzo->setGeometry(200, 0, tamano.width(), tamano.height());
        lienzo->alCambiarZoom = [this](double z) {
            zooms.append(z);
            lienzo->fijarZoom(z);
        };
        mostrar(&ventana, QSize(tamano.width() + 200, tamano.height()));
    }

    ContenidoLienzo* c() const { return lienzo->contenido(); }
    // Del punto de la pantalla del diagrama al del contenido.
    QPoint en(QPointF p) const { return (c()->hoja().topLeft() + p * c()->escala()).toPoint(); }
    Marco marco(const QString& id) const { return buscar(controller.pantalla(), id)->marco(); }
    QStringList seleccion() const
    {
        QStringList s = controller.idsSeleccionados();
        s.sort();
        return s;
    }

    void pulsar(QPointF p, Qt::KeyboardModifiers m = {}) { QTest::mousePress(c(), Qt::LeftButton, m, en(p)); }
    void soltar(QPointF p, Qt::KeyboardModifiers m = {})
    {
        QTest::mouseRelease(c(), Qt::LeftButton, m, en(p));
    }
    void clic(QPointF p, Qt::KeyboardModifiers m = {})
    {
        pulsar(p, m);
        soltar(p, m);
    }
    // Un arrastre en varios pasos del puntero, de `desde` a `hasta` (pantalla del diagrama).
    void arrastrar(QPointF desde, QPointF hasta, Qt::KeyboardModifiers m = {}, int pasos = 6)
    {
        pulsar(desde, m);
        for (int i = 1; i <= pasos; ++i) {
            const QPointF p = desde + (hasta - desde) * i / pasos;
            QMouseEvent mover(QEvent::MouseMove, QPointF(en(p)), c()->mapToGlobal(QPointF(en(p))),
                              Qt::NoButton, Qt::LeftButton, m);
            QApplication::sendEvent(c(), &mover);
        }
        soltar(hasta, m);
    }
};

// Un paso de la rueda sobre el widget (ángulo > 0: hacia arriba), repartido como lo reparte la aplicación.
void rueda(QWidget* w, QPoint p, int angulo, Qt::KeyboardModifiers m = {})
{
    QWheelEvent e(QPointF(p), w->mapToGlobal(QPointF(p)), QPoint(), QPoint(0, angulo), Qt::NoButton, m,
                  Qt::NoScrollPhase, false);
    QApplication::sendEvent(w, &e);
}

// Un modelo 3D y una tarjeta con centro 3D, con sus dos vistas web en el lienzo.
const char* const conVistas3D =
    R"({"id":"m3","tipo":"modelo3d","marco":{"x":100,"y":200,"ancho":400,"alto":300},)"
    R"("url":"https://x.test/planta.glb"},)"
    R"({"id":"tj","tipo":"tarjeta","marco":{"x":900,"y":300,"ancho":400,"alto":480},"titulo":"Planta",)"
    R"("centro":"modelo3d","modelo3D":"https://x.test/planta.glb"})";

std::string dos(const std::string& elementos)
{
    return documento(pantalla("p1", "Sala", elementos, R"(,"tamano":{"ancho":1920,"alto":1080})") + "," +
                     pantalla("p2", "Cámaras", "", R"(,"tamano":{"ancho":1920,"alto":1080})"));
}

class Lienzo : public PruebaEditor
{
};

// --- Escala y zoom -----------------------------------------------------------------------------------------

struct CasoAjuste
{
    QSizeF area, pantalla;
    double esperado;
};

TEST(AjusteLienzo, MargenesYLimites)
{
    const CasoAjuste casos[] = {
        {{1280, 720}, {1920, 1080}, std::min(1216.0 / 1920, 656.0 / 1080)},
        // Un área diminuta no baja de 0.05; una pantalla diminuta no pasa de 10.
        {{70, 70}, {1920, 1080}, 0.05},
        {{1280, 720}, {10, 10}, 10},
    };
    for (const CasoAjuste& caso : casos)
        EXPECT_DOUBLE_EQ(GeometriaLienzo::ajuste(caso.area, caso.pantalla), caso.esperado)
            << caso.area.width();
}

TEST_F(Lienzo, HojaAjustadaYConZoomDosConBarras)
{
    Banco b(dos(texto("a", 100, 100)));
    const double e = std::min(1216.0 / 1920, 656.0 / 1080);
    EXPECT_NEAR(b.lienzo->escala(), e, 1e-9);
    EXPECT_NEAR(b.c()->hoja().width(), 1920 * e, 1e-6);
    EXPECT_NEAR(b.c()->hoja().height(), 656, 1e-6);
    EXPECT_EQ(b.lienzo->horizontalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
    b.lienzo->fijarZoom(2);
    EXPECT_NEAR(b.c()->hoja().width(), 2 * 1920 * e, 1e-6);
    EXPECT_NEAR(b.c()->hoja().height(), 2 * 656, 1e-6);
    EXPECT_EQ(b.lienzo->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_EQ(b.lienzo->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_GT(b.lienzo->horizontalScrollBar()->maximum(), 0);
    EXPECT_GT(b.lienzo->verticalScrollBar()->maximum(), 0);
}

struct CasoRueda
{
    double zoom;
    int delta; // ángulo de la rueda: > 0 hacia arriba
    std::optional<double> pedido;
};

TEST_F(Lienzo, RuedaConCtrlPideZoomDentroDeLosLimites)
{
    const CasoRueda casos[] = {
        {0.25, -120, std::nullopt}, {4, 120, std::nullopt}, {1, 120, 1.1}, {3.9, 120, 4}, {1, -120, 1 / 1.1}};
    for (const CasoRueda& caso : casos) {
        Banco b(dos(texto("a", 100, 100)));
        b.lienzo->fijarZoom(caso.zoom);
        const QPoint p = b.en({960, 540});
        rueda(b.c(), p, caso.delta, Qt::ControlModifier);
        if (!caso.pedido) {
            EXPECT_TRUE(b.zooms.isEmpty()) << caso.zoom;
            continue;
        }
        ASSERT_EQ(b.zooms.size(), 1) << caso.zoom;
        EXPECT_NEAR(b.zooms.front(), *caso.pedido, 1e-9) << caso.zoom;
    }
}

TEST_F(Lienzo, RuedaSinCtrlDesplazaYNoCambiaElZoom)
{
    Banco b(dos(texto("a", 100, 100)));
    b.lienzo->fijarZoom(2);
    const int antes = b.lienzo->verticalScrollBar()->value();
    rueda(b.c(), b.en({960, 540}), -120);
    EXPECT_TRUE(b.zooms.isEmpty());
    EXPECT_GT(b.lienzo->verticalScrollBar()->value(), antes);
}

TEST_F(Lienzo, ElZoomConLaRuedaDejaElPuntoBajoElPunteroYSeLimitaEnLosBordes)
{
    Banco b(dos(texto("a", 100, 100)));
    b.lienzo->fijarZoom(2);
    QScrollBar* h = b.lienzo->horizontalScrollBar();
    QScrollBar* v = b.lienzo->verticalScrollBar();
    h->setValue(h->maximum() / 2);
    v->setValue(v->maximum() / 2);
    // En medio: el punto del lienzo bajo el puntero sigue ahí.
    const QPoint puntero = b.c()->mapFromGlobal(b.lienzo->viewport()->mapToGlobal(QPoint(640, 360)));
    const QPointF global = b.c()->mapToGlobal(QPointF(puntero));
    const QPointF antes = *b.lienzo->aLienzo(global);
    rueda(b.c(), puntero, 120, Qt::ControlModifier);
    ASSERT_EQ(b.zooms.size(), 1);
    const QPointF ahora = b.lienzo->aGlobal(antes);
    EXPECT_NEAR(ahora.x(), global.x(), 1.0);
    EXPECT_NEAR(ahora.y(), global.y(), 1.0);
    // En las esquinas de la vista, con las barras en sus extremos: el punto sigue bajo el puntero en cada
    // eje salvo donde la barra quedó en su límite, y nunca se pasa de él.
    const auto comprobar = [&](QPoint enVista, int valorH, int valorV, int angulo) {
        h->setValue(valorH);
        v->setValue(valorV);
        const QPoint local = b.c()->mapFromGlobal(b.lienzo->viewport()->mapToGlobal(enVista));
        const QPointF g = b.c()->mapToGlobal(QPointF(local));
        const QPointF punto = *b.lienzo->aLienzo(g);
        rueda(b.c(), local, angulo, Qt::ControlModifier);
        const QPointF ahora = b.lienzo->aGlobal(punto);
        EXPECT_TRUE(std::abs(ahora.x() - g.x()) <= 1 || h->value() == h->minimum() ||
                    h->value() == h->maximum());
        EXPECT_TRUE(std::abs(ahora.y() - g.y()) <= 1 || v->value() == v->minimum() ||
                    v->value() == v->maximum());
        EXPECT_GE(h->value(), h->minimum());
        EXPECT_LE(h->value(), h->maximum());
    };
    comprobar(QPoint(5, 5), 0, 0, -120);
    const QSize vista = b.lienzo->viewport()->size();
    comprobar(QPoint(vista.width() - 5, vista.height() - 5), h->maximum(), v->maximum(), 120);
    EXPECT_EQ(b.zooms.size(), 3);
}

// --- Banda de selección ------------------------------------------------------------------------------------

TEST_F(Lienzo, BandaPorElMarcoSinGirarYNoPorElBorde)
{
    // "a" de 100 a 200 en x; "r" girado 45°: su marco sin girar llega a (600, 300).
    Banco b(dos(texto("a", 100, 100) + "," + forma("r", 500, 200, 100, 100, {}, 45)));
    struct Caso
    {
        QPointF desde, hasta;
        QStringList esperado;
    };
    // Tocar el borde derecho de "a" con ancho cero no la coge; pasarlo, sí.
    EXPECT_TRUE(
        GeometriaLienzo::seleccionBanda(b.controller.pantalla(), QRectF(200, 50, 60, 250), {}, {}).isEmpty());
    EXPECT_EQ(GeometriaLienzo::seleccionBanda(b.controller.pantalla(), QRectF(199.5, 50, 60, 250), {}, {}),
              QStringList{u"a"_s});
    const Caso casos[] = {
        {{205, 50}, {260, 300}, {}},
        {{190, 50}, {260, 300}, {u"a"_s}},
        // Cruza la esquina del marco de "r" que el dibujo girado no ocupa.
        {{590, 290}, {700, 400}, {u"r"_s}},
    };
    for (const Caso& caso : casos) {
        b.controller.seleccionar(std::nullopt);
        b.arrastrar(caso.desde, caso.hasta);
        EXPECT_EQ(b.seleccion(), caso.esperado) << caso.desde.x();
        EXPECT_FALSE(b.c()->banda());
    }
}

TEST_F(Lienzo, BandaConMayusculasSumaAUnaBaseYAlVolverSoloQuedaLaBase)
{
    Banco b(dos(texto("a", 100, 100) + "," + texto("b", 300, 100) + "," + texto("t", 1000, 800)));
    b.controller.seleccionar(u"t"_s);
    const QPointF desde(50, 50);
    b.pulsar(desde, Qt::ShiftModifier);
    const auto mover = [&](QPointF p) {
        QMouseEvent e(QEvent::MouseMove, QPointF(b.en(p)), b.c()->mapToGlobal(QPointF(b.en(p))), Qt::NoButton,
                      Qt::LeftButton, Qt::ShiftModifier);
        QApplication::sendEvent(b.c(), &e);
        b.c()->aplicarPendiente();
    };
    mover({450, 200});
    EXPECT_EQ(b.seleccion(), (QStringList{u"a"_s, u"b"_s, u"t"_s}));
    EXPECT_TRUE(b.c()->banda());
    mover({80, 80});
    EXPECT_EQ(b.seleccion(), QStringList{u"t"_s});
    b.soltar({80, 80}, Qt::ShiftModifier);
    EXPECT_EQ(b.seleccion(), QStringList{u"t"_s});
}

TEST_F(Lienzo, BandaNoCogeDesconocidosNiLoDeOtraHoja)
{
    Banco b(dos(texto("a", 100, 100) + "," + texto("m", 300, 100) + "," + R"({"id":"x","tipo":"otroTipo",)" +
                marco(600, 100, 100, 100) + "}"));
    b.arrastrar({20, 20}, {900, 700});
    EXPECT_EQ(b.seleccion(), (QStringList{u"a"_s, u"m"_s}));
    // Lo que está en una hoja que no se muestra queda fuera.
    EXPECT_EQ(GeometriaLienzo::seleccionBanda(b.controller.pantalla(), QRectF(20, 20, 880, 680), {},
                                              [](const ElementoDiagrama& e) { return e.id() == u"m"_s; }),
              QStringList{u"a"_s});
}

TEST_F(Lienzo, ClicEnElFondoConCtrlConservaLaSeleccionYSinModificadorLaVacia)
{
    Banco b(dos(texto("a", 100, 100)));
    b.controller.seleccionar(u"a"_s);
    b.clic({900, 900}, Qt::ControlModifier);
    EXPECT_EQ(b.seleccion(), QStringList{u"a"_s});
    b.clic({900, 900});
    EXPECT_TRUE(b.seleccion().isEmpty());
}

// --- Pulsaciones -------------------------------------------------------------------------------------------

std::string conGrupo(const std::string& id, double x, const std::string& grupo)
{
    return texto(id, x, 100, 100, 50, R"(,"grupo":")" + grupo + "\"");
}

TEST_F(Lienzo, PulsarUnAgrupadoCogeElGrupoYConCtrlSoloEseElemento)
{
    Banco b(dos(conGrupo("a", 100, "g") + "," + conGrupo("b", 300, "g") + "," + texto("c", 600, 100)));
    b.clic({150, 120});
    EXPECT_EQ(b.seleccion(), (QStringList{u"a"_s, u"b"_s}));
    b.controller.seleccionar(std::nullopt);
    b.clic({150, 120}, Qt::ControlModifier);
    EXPECT_EQ(b.seleccion(), QStringList{u"a"_s});
    b.clic({150, 120}, Qt::ControlModifier);
    EXPECT_TRUE(b.seleccion().isEmpty());
}

TEST_F(Lienzo, ClicEnUnaSeleccionDeTresLaEstrechaYArrastrarLasMueveTodas)
{
    Banco b(dos(texto("a", 100, 100) + "," + texto("b", 300, 100) + "," + texto("c", 600, 100)));
    b.controller.seleccionarVarios({u"a"_s, u"b"_s, u"c"_s});
    b.arrastrar({350, 120}, {350, 220});
    EXPECT_EQ(b.seleccion().size(), 3);
    for (const QString& id : {u"a"_s, u"b"_s, u"c"_s})
        EXPECT_NEAR(b.marco(id).y(), 200, 8) << id.toStdString();
    b.clic({350, 220});
    EXPECT_EQ(b.seleccion(), QStringList{u"b"_s});
}

TEST_F(Lienzo, ClicEnUnMiembroDeUnGrupoSeleccionadoNoLaCambia)
{
    Banco b(dos(conGrupo("a", 100, "g") + "," + conGrupo("b", 300, "g")));
    b.controller.seleccionarVarios({u"a"_s, u"b"_s});
    b.clic({150, 120});
    EXPECT_EQ(b.seleccion(), (QStringList{u"a"_s, u"b"_s}));
}

TEST_F(Lienzo, DobleClicEnUnAgrupadoLoSeleccionaSoloYAvisa)
{
    Banco b(dos(conGrupo("a", 100, "g") + "," + conGrupo("b", 300, "g")));
    QStringList dobles;
    b.lienzo->alDobleClic = [&](const PunteroElemento& e) {
        dobles.append(e->id());
        EXPECT_EQ(b.seleccion(), QStringList{u"a"_s});
    };
    QTest::mouseDClick(b.c(), Qt::LeftButton, {}, b.en({150, 120}));
    EXPECT_EQ(dobles, QStringList{u"a"_s});
    EXPECT_EQ(b.seleccion(), QStringList{u"a"_s});
}

// --- Arrastres ---------------------------------------------------------------------------------------------

TEST_F(Lienzo, ArrastrarBloqueadosYSueltosSoloMueveLosSueltos)
{
    Banco b(dos(texto("a", 100, 100, 100, 50, R"(,"bloqueado":true)") + "," + texto("b", 400, 100)));
    b.controller.seleccionarVarios({u"a"_s, u"b"_s});
    const qsizetype pasos = b.controller.pasosDeshacer();
    b.arrastrar({450, 120}, {450, 320}, Qt::AltModifier);
    EXPECT_EQ(b.marco(u"a"_s).rect(), QRectF(100, 100, 100, 50));
    EXPECT_NEAR(b.marco(u"b"_s).y(), 300, 2);
    EXPECT_EQ(b.controller.pasosDeshacer(), pasos + 1);
    // Solo el bloqueado: nada se mueve.
    b.controller.seleccionar(u"a"_s);
    b.arrastrar({150, 120}, {150, 420});
    EXPECT_EQ(b.marco(u"a"_s).rect(), QRectF(100, 100, 100, 50));
}

TEST_F(Lienzo, ImanConUmbralDeSietePixelesAEscalasDistintas)
{
    // "b" se suelta con su borde izquierdo a 10 unidades del derecho de "a": a escala 0.5 el imán (14) lo
    // pega; a escala 2 (3.5) no.
    struct Caso
    {
        QSize tamano;
        double zoom;
        double x;
    };
    for (const Caso caso : {Caso{QSize(1024, 604), 1, 200}, Caso{QSize(1024, 604), 4, 210}}) {
        Banco b(dos(texto("a", 100, 100) + "," + texto("b", 400, 400)), caso.tamano);
        b.lienzo->fijarZoom(caso.zoom);
        const double e = b.lienzo->escala();
        ASSERT_NEAR(e, caso.zoom == 1 ? 0.5 : 2, 1e-9);
        // A escala 2 la hoja no cabe: se desplaza para ver "b" y su destino.
        b.lienzo->horizontalScrollBar()->setValue(static_cast<int>(100 * e));
        b.lienzo->verticalScrollBar()->setValue(static_cast<int>(50 * e));
        b.controller.seleccionar(u"b"_s);
        b.arrastrar({420, 420}, {420 - 190, 420 - 300 + 20});
        EXPECT_NEAR(b.marco(u"b"_s).x(), caso.x, 1) << caso.zoom;
    }
}

std::string tuberiaAnclada()
{
    return texto("a", 100, 100) + "," + texto("z", 700, 100) + "," +
           tubo("t", {{200, 125}, {450, 125}, {450, 400}, {700, 400}},
                anclaje("inicio", "a", 1, 0.5) + anclaje("fin", "z", 0, 0.5) + R"(,"grosor":8)");
}

TEST_F(Lienzo, TuberiaAncladaPorSuExtremoYPorUnTramo)
{
    Banco b(dos(tuberiaAnclada() + "," + texto("libre", 900, 900)));
    b.controller.seleccionar(u"t"_s);
    // Del extremo final (a menos de 12 + 4 del último punto) a un sitio libre: el extremo se suelta allí.
    const QPointF fin = b.controller.tuberias().tuberia(u"t"_s)->puntos().last();
    b.arrastrar(fin + QPointF(-5, 0), QPointF(fin.x() - 5, 700));
    const auto t1 = b.controller.tuberias().tuberia(u"t"_s);
    ASSERT_TRUE(t1);
    EXPECT_NEAR(t1->puntos().last().y(), 700, 2);
    EXPECT_NEAR(t1->puntos().first().y(), 125, 1);
    // Del medio de un tramo: se mueve ese tramo y los extremos se quedan.
    b.controller.seleccionar(u"t"_s);
    const QList<QPointF> ruta = b.controller.tuberias().tuberia(u"t"_s)->puntos();
    ASSERT_GE(ruta.size(), 2);
    const QPointF medio = (ruta[0] + ruta[1]) / 2;
    const bool horizontal = std::abs(ruta[0].y() - ruta[1].y()) < 1;
    const QPointF paso = horizontal ? QPointF(0, 60) : QPointF(60, 0);
    b.arrastrar(medio, medio + paso);
    const auto t2 = b.controller.tuberias().tuberia(u"t"_s);
    bool movido = false;
    for (const QPointF& p : t2->puntos())
        movido = movido || (horizontal ? std::abs(p.y() - (medio.y() + 60)) < 2
                                       : std::abs(p.x() - (medio.x() + 60)) < 2);
    EXPECT_TRUE(movido);
    EXPECT_EQ(t2->puntos().first(), ruta.first());
}

TEST_F(Lienzo, TuberiaLibreSeMueveEntera)
{
    Banco b(dos(tubo("t", {{200, 200}, {600, 200}}, R"(,"grosor":8)")));
    b.controller.seleccionar(u"t"_s);
    b.arrastrar({400, 200}, {400, 300}, Qt::AltModifier);
    const auto t = b.controller.tuberias().tuberia(u"t"_s);
    ASSERT_TRUE(t);
    EXPECT_NEAR(t->puntos().first().y(), 300, 2);
    EXPECT_NEAR(t->puntos().last().y(), 300, 2);
    EXPECT_NEAR(t->puntos().last().x() - t->puntos().first().x(), 400, 1);
}

// --- Redimensionado ----------------------------------------------------------------------------------------

TEST(RedimensionLienzo, GiradoMayusculasYMinimo)
{
    using GeometriaLienzo::Asa;
    struct Caso
    {
        Marco inicio;
        Asa asa;
        QPointF d;
        bool proporcion;
        Marco esperado;
    };
    const Caso casos[] = {
        // Girado 90°: el lado derecho crece bajando en pantalla y el izquierdo queda en su sitio.
        {Marco(100, 100, 200, 100, 90), {1, 0}, {0, 40}, false, Marco(80, 120, 240, 100, 90)},
        {Marco(100, 100, 100, 50), {1, 1}, {50, 5}, true, Marco(100, 100, 150, 75)},
        {Marco(100, 100, 100, 50), {-1, 0}, {200, 0}, false, Marco(192, 100, 8, 50)},
        {Marco(100, 100, 100, 50), {0, 1}, {0, 10.4}, false, Marco(100, 100, 100, 60)},
    };
    for (const Caso& caso : casos) {
        const Marco m = GeometriaLienzo::redimensionado(caso.inicio, caso.asa, caso.d, caso.proporcion);
        EXPECT_EQ(m, caso.esperado) << caso.asa.x << "," << caso.asa.y << " → " << m.x() << " " << m.y()
                                    << " " << m.ancho() << " " << m.alto();
    }
}

TEST_F(Lienzo, LadoDeUnGiradoYEsquinaConMayusculasConElPuntero)
{
    Banco b(dos(forma("r", 400, 400, 200, 100, {}, 90) + "," + texto("s", 1000, 300, 100, 50)));
    b.controller.seleccionar(u"r"_s);
    // El asa derecha de un girado 90° está abajo, en el centro de la pantalla del elemento.
    const QPointF asa(500, 550);
    b.arrastrar(asa, asa + QPointF(0, 40), Qt::AltModifier);
    EXPECT_EQ(b.marco(u"r"_s), Marco(380, 420, 240, 100, 90));
    EXPECT_FALSE(b.c()->redimensionando());
    b.controller.seleccionar(u"s"_s);
    b.arrastrar({1100, 350}, {1150, 355}, Qt::ShiftModifier);
    // El puntero va por píxeles enteros de pantalla: ±1 unidad; la proporción se guarda.
    const Marco s = b.marco(u"s"_s);
    EXPECT_EQ(s.rect().topLeft(), QPointF(1000, 300));
    EXPECT_NEAR(s.ancho(), 150, 1);
    EXPECT_NEAR(s.alto(), s.ancho() / 2, 0.5);
}

TEST_F(Lienzo, SinAsasEnBloqueadosNiEnHuecos)
{
    const std::string contenedor =
        R"({"id":"k","tipo":"contenedor",)" + marco(800, 100, 400, 300) + R"(,"huecos":2})";
    Banco b(dos(texto("a", 100, 100, 100, 50, R"(,"bloqueado":true)") + "," + contenedor + "," +
                texto("m", 0, 0, 50, 50, R"(,"contenedor":"k","hueco":0)")));
    b.controller.seleccionar(u"a"_s);
    b.arrastrar({200, 150}, {260, 190});
    EXPECT_EQ(b.marco(u"a"_s).rect(), QRectF(100, 100, 100, 50));
    b.controller.seleccionar(u"m"_s);
    const Marco m = b.marco(u"m"_s);
    b.arrastrar(m.rect().bottomRight(), m.rect().bottomRight() + QPointF(40, 40), Qt::AltModifier);
    EXPECT_EQ(b.marco(u"m"_s).ancho(), m.ancho());
    EXPECT_EQ(b.marco(u"m"_s).alto(), m.alto());
}

// --- A otra pantalla ---------------------------------------------------------------------------------------

// El valor de lo que se aleja: empieza en su objetivo, va a 1 en 260 ms sin pasarse y vuelve a 0 con un
// pequeño rebote (la escala pasa un poco de 1 y la opacidad se queda en 1) desde donde estuviera.
TEST(AlejarseAPantallaTest, CurvasDeIdaYVuelta)
{
    EXPECT_EQ(AlejarseAPantalla(true).valor(0), 1);
    EXPECT_EQ(AlejarseAPantalla(false).valor(0), 0);
    AlejarseAPantalla a;
    a.fijar(true, 1000);
    double antes = 0;
    for (qint64 t = 1000; t <= 1260; t += 20) {
        const double v = a.valor(t);
        EXPECT_GE(v, antes) << t;
        EXPECT_LE(v, 1) << t;
        antes = v;
    }
    EXPECT_DOUBLE_EQ(a.opacidad(1260), 0.35);
    EXPECT_DOUBLE_EQ(a.escala(1260), 0.88);
    EXPECT_FALSE(a.corriendo(1260));
    a.fijar(false, 2000);
    double mayor = 0;
    for (qint64 t = 2000; t <= 2260; t += 10) {
        mayor = std::max(mayor, a.escala(t));
        EXPECT_LE(a.opacidad(t), 1) << t;
    }
    EXPECT_GT(mayor, 1);
    EXPECT_LT(mayor, EscenaDiagrama::escalaMaximaAspecto);
    EXPECT_EQ(a.escala(2260), 1);
    // A medio camino de vuelta, otra vez hacia fuera: sigue desde donde se veía, sin saltar.
    a.fijar(true, 3000);
    a.fijar(false, 3100);
    const double medio = a.valor(3100);
    EXPECT_GT(medio, 0.5);
    EXPECT_NEAR(a.valor(3101), medio, 0.02);
}

// Con el puntero del arrastre sobre la tarjeta de otra pantalla lo arrastrado encoge y se desvanece en la
// escena (88 % y 35 % del todo), pintado como lo pinta la escena de nuevo; al salir de la tarjeta vuelve a
// ser como siempre y sigue levantado hasta soltarlo.
TEST_F(Lienzo, SobreLaTarjetaDeOtraPantallaLoArrastradoEncogeYSeDesvanece)
{
    Banco b(dos(texto("a", 100, 100) + "," + texto("b", 300, 100) + "," + texto("quieto", 900, 600)));
    DestinosPantallas destinos;
    new AmbitoDestinosPantallas(&b.ventana, &destinos);
    auto* tarjeta = new QWidget(b.columna);
    tarjeta->setGeometry(10, 10, 180, 100);
    tarjeta->show();
    destinos.clave(u"p2"_s)->adjuntar(tarjeta);
    ContenidoLienzo* c = b.c();
    EscenaDiagrama* escena = c->escena();
    const auto fresca = [&] {
        const QImage& imagen = c->imagen();
        const double k = c->escala() * imagen.devicePixelRatio();
        const QImage n =
            escena->capturarRegion(QRectF(QPointF(), escena->tamano()), k, reloj.monotonoMs().count());
        return ApoyoEscena::distintos(imagen, n.copy(0, 0, imagen.width(), imagen.height()), 6);
    };
    const auto mover = [&](QPointF p) {
        QMouseEvent m(QEvent::MouseMove, QPointF(b.en(p)), c->mapToGlobal(QPointF(b.en(p))), Qt::NoButton,
                      Qt::LeftButton, Qt::AltModifier);
        QApplication::sendEvent(c, &m);
        c->aplicarPendiente();
    };
    const auto fotograma = [&](std::chrono::milliseconds ms) {
        reloj.avanzar(ms);
        c->fotograma();
    };
    b.controller.seleccionarVarios({u"a"_s, u"b"_s});
    const QPointF desde = b.marco(u"a"_s).rect().center();
    const QPointF sobreTarjeta =
        (QPointF(c->mapFromGlobal(tarjeta->mapToGlobal(QPoint(90, 50)))) - c->hoja().topLeft()) / c->escala();
    b.pulsar(desde, Qt::AltModifier);
    for (int i = 1; i <= 4; ++i) {
        mover(desde + (sobreTarjeta - desde) * (0.5 * i / 4));
        fotograma(std::chrono::milliseconds(16));
    }
    EXPECT_FALSE(escena->aspecto(u"a"_s));
    mover(sobreTarjeta);
    ASSERT_EQ(b.controller.arrastre().pantallaObjetivo(), std::optional<QString>(u"p2"_s));
    fotograma(std::chrono::milliseconds(130));
    for (const QString& id : {u"a"_s, u"b"_s}) {
        const auto medio = escena->aspecto(id);
        ASSERT_TRUE(medio) << id.toStdString();
        EXPECT_GT(medio->opacidad, 0.35);
        EXPECT_LT(medio->opacidad, 1);
        EXPECT_GT(medio->escala, 0.88);
        EXPECT_LT(medio->escala, 1);
    }
    EXPECT_FALSE(escena->aspecto(u"quieto"_s));
    EXPECT_LT(fresca(), 1e-4);
    fotograma(std::chrono::milliseconds(200));
    const auto lejos = escena->aspecto(u"a"_s);
    ASSERT_TRUE(lejos);
    EXPECT_DOUBLE_EQ(lejos->opacidad, 0.35);
    EXPECT_DOUBLE_EQ(lejos->escala, 0.88);
    EXPECT_LT(fresca(), 1e-4);
    // Fuera de la tarjeta: de vuelta con su rebote y, al acabar, como siempre, aún levantado.
    mover(sobreTarjeta + QPointF(500, 300));
    EXPECT_FALSE(b.controller.arrastre().pantallaObjetivo());
    double mayor = 0;
    for (int i = 0; i < 20; ++i) {
        fotograma(std::chrono::milliseconds(16));
        if (const auto x = escena->aspecto(u"a"_s))
            mayor = std::max(mayor, x->escala);
    }
    EXPECT_GT(mayor, 1);
    EXPECT_FALSE(escena->aspecto(u"a"_s));
    EXPECT_TRUE(escena->encimaDeBase(*escena->nodo(u"a"_s)));
    EXPECT_LT(fresca(), 1e-4);
    b.soltar(sobreTarjeta + QPointF(500, 300), Qt::AltModifier);
    EXPECT_EQ(b.controller.diagrama()->pantalla(u"p1"_s)->elementos().size(), 3);
}

TEST_F(Lienzo, SoltarEnLaTarjetaDeOtraPantallaLosMueveYAvisa)
{
    Banco b(dos(texto("a", 100, 100) + "," + texto("b", 300, 100)));
    DestinosPantallas destinos;
    new AmbitoDestinosPantallas(&b.ventana, &destinos);
    auto* tarjeta = new QWidget(b.columna);
    tarjeta->setGeometry(10, 10, 180, 100);
    tarjeta->show();
    destinos.clave(u"p2"_s)->adjuntar(tarjeta);
    auto* actual = new QWidget(b.columna);
    actual->setGeometry(10, 200, 180, 100);
    actual->show();
    destinos.clave(u"p1"_s)->adjuntar(actual);
    QSignalSpy destellos(&destinos, &DestinosPantallas::recibidaCambiada);

    // Soltar sobre la tarjeta de la pantalla actual no es un paso: acaba como un arrastre normal.
    b.controller.seleccionarVarios({u"a"_s, u"b"_s});
    const QPointF sobreActual =
        (QPointF(b.c()->mapFromGlobal(actual->mapToGlobal(QPoint(90, 50)))) - b.c()->hoja().topLeft()) /
        b.c()->escala();
    b.arrastrar({150, 120}, sobreActual, Qt::AltModifier);
    EXPECT_EQ(b.controller.diagrama()->pantalla(u"p1"_s)->elementos().size(), 2);
    EXPECT_EQ(destellos.count(), 0);

    b.controller.seleccionarVarios({u"a"_s, u"b"_s});
    const QPointF sobreTarjeta =
        (QPointF(b.c()->mapFromGlobal(tarjeta->mapToGlobal(QPoint(90, 50)))) - b.c()->hoja().topLeft()) /
        b.c()->escala();
    const QPointF desde(b.marco(u"a"_s).rect().center());
    b.arrastrar(desde, sobreTarjeta, Qt::AltModifier);
    EXPECT_TRUE(b.controller.diagrama()->pantalla(u"p1"_s)->elementos().isEmpty());
    EXPECT_EQ(b.controller.diagrama()->pantalla(u"p2"_s)->elementos().size(), 2);
    ASSERT_EQ(destellos.count(), 1);
    EXPECT_EQ(destinos.recibida(), (std::pair<QString, int>(u"p2"_s, 1)));
    auto* aviso = b.ventana.findChild<QFrame*>(u"avisoMovido"_s);
    ASSERT_TRUE(aviso);
    EXPECT_EQ(aviso->findChild<QLabel*>(u"textoAviso"_s)->text(), u"2 elementos movidos a «Cámaras»"_s);
    EXPECT_EQ(b.controller.pantallaId(), u"p1"_s);
    UtilWidgets::clic(aviso->findChild<QPushButton*>(u"irAviso"_s));
    EXPECT_EQ(b.controller.pantallaId(), u"p2"_s);

    // Uno solo, de vuelta: el aviso en singular y otro destello.
    b.controller.seleccionar(b.controller.pantalla().elementos().front()->id());
    const QPointF uno = b.controller.pantalla().elementos().front()->marco().rect().center();
    const QPointF sobreP1 =
        (QPointF(b.c()->mapFromGlobal(actual->mapToGlobal(QPoint(90, 50)))) - b.c()->hoja().topLeft()) /
        b.c()->escala();
    b.arrastrar(uno, sobreP1, Qt::AltModifier);
    procesar();
    ASSERT_EQ(destellos.count(), 2);
    aviso = nullptr;
    for (auto* a : b.ventana.findChildren<QFrame*>(u"avisoMovido"_s))
        if (!a->findChild<QLabel*>(u"textoAviso"_s)->text().startsWith(u"2 "_s))
            aviso = a;
    ASSERT_TRUE(aviso);
    EXPECT_EQ(aviso->findChild<QLabel*>(u"textoAviso"_s)->text(), u"Movido a «Sala»"_s);
}

// --- Archivos soltados -------------------------------------------------------------------------------------

TEST_F(Lienzo, ArchivosSoltadosEnElPuntoDelLienzoSinRutasVacias)
{
    Banco b(dos(texto("a", 100, 100)));
    QList<std::pair<QStringList, QPointF>> soltados;
    b.lienzo->alSoltarArchivos = [&](const QStringList& rutas, QPointF p) { soltados.append({rutas, p}); };
    const auto soltar = [&](const QList<QUrl>& urls, QPointF punto) {
        QMimeData datos;
        datos.setUrls(urls);
        const QPointF enVista = b.lienzo->viewport()->mapFromGlobal(b.c()->mapToGlobal(QPointF(b.en(punto))));
        QDragEnterEvent entrar(enVista.toPoint(), Qt::CopyAction, &datos, Qt::LeftButton, {});
        QApplication::sendEvent(b.lienzo->viewport(), &entrar);
        EXPECT_TRUE(b.lienzo->archivosEncima());
        QDropEvent soltar(enVista, Qt::CopyAction, &datos, Qt::LeftButton, {});
        QApplication::sendEvent(b.lienzo->viewport(), &soltar);
        EXPECT_FALSE(b.lienzo->archivosEncima());
    };
    soltar({QUrl::fromLocalFile(u"/tmp/uno.png"_s), QUrl(u"https://ejemplo.test/x"_s),
            QUrl::fromLocalFile(u"/tmp/dos.svg"_s)},
           {500, 400});
    ASSERT_EQ(soltados.size(), 1);
    EXPECT_EQ(soltados.front().first, (QStringList{u"/tmp/uno.png"_s, u"/tmp/dos.svg"_s}));
    EXPECT_NEAR(soltados.front().second.x(), 500, 2);
    EXPECT_NEAR(soltados.front().second.y(), 400, 2);
    // Solo una entrada sin ruta: nada.
    soltar({QUrl(u"https://ejemplo.test/carpeta/"_s)}, {500, 400});
    EXPECT_EQ(soltados.size(), 1);
}

// --- Destinos de pantalla ----------------------------------------------------------------------------------

// Una plantilla arrastrada por encima de la hoja: mientras está en ella, su vista previa en el punto del
// puntero (fuera de la hoja, ninguna); al soltarla en la hoja, `alSoltarPlantilla` con ese punto; fuera de la
// hoja, nada. Sirve igual para una de un elemento, una de un conjunto y una de pantalla.
TEST_F(Lienzo, PlantillaSoltadaEnLaHojaEnElPuntoDelLienzoConSuVistaPrevia)
{
    Banco b(dos(texto("a", 100, 100)));
    QList<std::pair<qint64, QPointF>> soltadas;
    b.lienzo->alSoltarPlantilla = [&](const PlantillaDiagrama& t, QPointF p) {
        soltadas.append({t.id(), p});
    };
    const PunteroElemento elemento = buscar(b.controller.pantalla(), u"a"_s);
    const PantallaDiagrama conjunto = PlantillaDiagrama::normalizarConjunto({elemento}, {});
    const QList<PlantillaDiagrama> plantillas{
        PlantillaDiagrama(7, u"Uno"_s, elemento, std::nullopt, std::nullopt, {}, std::nullopt, std::nullopt),
        PlantillaDiagrama(8, u"Varios"_s, nullptr, std::nullopt, conjunto, {}, std::nullopt, std::nullopt),
        PlantillaDiagrama(9, u"Sala"_s, nullptr, b.controller.pantalla(), std::nullopt, {}, std::nullopt,
                          std::nullopt)};
    const auto enVista = [&](QPointF lienzo) {
        return b.lienzo->viewport()->mapFromGlobal(b.c()->mapToGlobal(QPointF(b.en(lienzo))));
    };
    // Un punto del área visible fuera de la hoja (en su margen de la izquierda).
    const QPointF fuera = b.lienzo->viewport()->mapFromGlobal(
        b.c()->mapToGlobal(QPointF(b.c()->hoja().left() - 10, b.c()->hoja().center().y())));
    for (const PlantillaDiagrama& t : plantillas) {
        SCOPED_TRACE(t.nombre().toStdString());
        auto* datos = new MimePlantilla(t);
        QDragEnterEvent entrar(enVista({300, 200}).toPoint(), Qt::CopyAction, datos, Qt::LeftButton, {});
        QApplication::sendEvent(b.lienzo->viewport(), &entrar);
        EXPECT_TRUE(entrar.isAccepted());
        ASSERT_TRUE(b.lienzo->vistaPlantilla());
        EXPECT_EQ(b.lienzo->vistaPlantilla()->first.id(), t.id());
        EXPECT_NEAR(b.lienzo->vistaPlantilla()->second.x(), 300, 2);
        QDragMoveEvent moverFuera(fuera.toPoint(), Qt::CopyAction, datos, Qt::LeftButton, {});
        QApplication::sendEvent(b.lienzo->viewport(), &moverFuera);
        EXPECT_FALSE(b.lienzo->vistaPlantilla());
        QDragMoveEvent mover(enVista({900, 600}).toPoint(), Qt::CopyAction, datos, Qt::LeftButton, {});
        QApplication::sendEvent(b.lienzo->viewport(), &mover);
        ASSERT_TRUE(b.lienzo->vistaPlantilla());
        EXPECT_NEAR(b.lienzo->vistaPlantilla()->second.y(), 600, 2);
        // La capa pinta el fantasma sin avisos (los mira el main de las pruebas).
        b.c()->repaint();
        QDropEvent soltar(enVista({900, 600}), Qt::CopyAction, datos, Qt::LeftButton, {});
        QApplication::sendEvent(b.lienzo->viewport(), &soltar);
        EXPECT_FALSE(b.lienzo->vistaPlantilla());
        ASSERT_FALSE(soltadas.isEmpty());
        EXPECT_EQ(soltadas.back().first, t.id());
        EXPECT_NEAR(soltadas.back().second.x(), 900, 2);
        EXPECT_NEAR(soltadas.back().second.y(), 600, 2);
        // Soltada fuera de la hoja: nada.
        const qsizetype antes = soltadas.size();
        QDropEvent soltarFuera(fuera, Qt::CopyAction, datos, Qt::LeftButton, {});
        QApplication::sendEvent(b.lienzo->viewport(), &soltarFuera);
        EXPECT_EQ(soltadas.size(), antes);
        delete datos;
    }
}

// --- Lo que se arrastra, levantado -------------------------------------------------------------------------

// Arrastrar con el puntero una tarjeta de la pantalla de muestra por encima de tuberías y gráficas: lo que
// se mueve va encima de la capa de fondo durante el gesto y, al soltar, la imagen de la escena es la de una
// escena nueva de la instantánea final.
TEST_F(Lienzo, TrasArrastrarLoLevantadoLaImagenEsLaDeUnaEscenaNueva)
{
    EditorDiagramaController controller(PantallaEdicion::documento());
    QWidget ventana;
    auto* lienzo = new LienzoEditor(&controller, &ventana);
    lienzo->setGeometry(0, 0, 1280, 720);
    mostrar(&ventana, QSize(1280, 720));
    ContenidoLienzo* c = lienzo->contenido();
    const auto en = [&](QPointF p) { return (c->hoja().topLeft() + p * c->escala()).toPoint(); };
    const QString id = u"tj0"_s;
    const Marco inicio = buscar(controller.pantalla(), id)->marco();
    const QPointF desde = inicio.rect().center();
    const QPointF hasta = desde + QPointF(1290, -560);
    QTest::mousePress(c, Qt::LeftButton, {}, en(desde));
    constexpr int pasos = 8;
    for (int i = 1; i <= pasos; ++i) {
        const QPointF p = desde + (hasta - desde) * i / pasos;
        QMouseEvent mover(QEvent::MouseMove, QPointF(en(p)), c->mapToGlobal(QPointF(en(p))), Qt::NoButton,
                          Qt::LeftButton, {});
        QApplication::sendEvent(c, &mover);
        c->fotograma();
        EXPECT_TRUE(c->escena()->levantados().contains(id)) << i;
    }
    QTest::mouseRelease(c, Qt::LeftButton, {}, en(hasta));
    EXPECT_TRUE(c->escena()->levantados().isEmpty());
    c->fotograma();
    ASSERT_GT(buscar(controller.pantalla(), id)->marco().x(), inicio.x() + 1000);

    EscenaDiagrama nueva(controller.pantalla(), c->escena()->contexto());
    const QImage& imagen = c->imagen();
    nueva.fijarVista(imagen.size(), QTransform::fromScale(c->escala() * imagen.devicePixelRatio(),
                                                          c->escala() * imagen.devicePixelRatio()));
    QImage fresca(imagen.size(), QImage::Format_ARGB32_Premultiplied);
    fresca.fill(nueva.colorMargen());
    QPainter p(&fresca);
    nueva.pintarCompleto(p, Reloj::actual().monotonoMs().count());
    p.end();
    // Los bordes de una tarjeta rehecha con un recorte redondean algún píxel en 3 o 4 de 255.
    EXPECT_LT(ApoyoEscena::distintos(imagen, fresca, 4), 1e-5);
}

TEST(DestinosPantallasTest, BordesOrdenBorradasYDestellos)
{
    QWidget raiz;
    raiz.resize(400, 400);
    auto* a = new QWidget(&raiz);
    a->setGeometry(10, 10, 100, 50);
    auto* b = new QWidget(&raiz);
    b->setGeometry(10, 10, 100, 50);
    mostrar(&raiz, QSize(400, 400));
    DestinosPantallas d;
    d.clave(u"a"_s)->adjuntar(a);
    d.clave(u"b"_s)->adjuntar(b);
    const QPoint o = a->mapToGlobal(QPoint(0, 0));
    struct Caso
    {
        QPoint p;
        std::optional<QString> esperado;
    };
    const Caso casos[] = {{o, u"a"_s},
                          {o + QPoint(99, 49), u"a"_s},
                          {o + QPoint(100, 10), std::nullopt},
                          {o + QPoint(10, 50), std::nullopt}};
    for (const Caso& caso : casos)
        EXPECT_EQ(d.bajo(caso.p), caso.esperado) << caso.p.x() << "," << caso.p.y();
    // La pantalla "a" se borra: su tarjeta se va y su clave deja de valer; "b" (debajo) responde.
    delete a;
    EXPECT_FALSE(d.rectDe(u"a"_s));
    EXPECT_EQ(d.bajo(o), u"b"_s);
    d.conservarSolo({u"b"_s});
    EXPECT_FALSE(d.tieneClave(u"a"_s));
    EXPECT_TRUE(d.tieneClave(u"b"_s));

    QSignalSpy espia(&d, &DestinosPantallas::recibidaCambiada);
    EXPECT_EQ(d.avisarRecibida(u"b"_s), (std::pair<QString, int>(u"b"_s, 1)));
    EXPECT_EQ(d.avisarRecibida(u"b"_s), (std::pair<QString, int>(u"b"_s, 2)));
    EXPECT_EQ(espia.count(), 2);

    QWidget fuera;
    new AmbitoDestinosPantallas(&raiz, &d);
    EXPECT_EQ(AmbitoDestinosPantallas::of(b), &d);
    EXPECT_EQ(AmbitoDestinosPantallas::of(&fuera), nullptr);
}

// --- Marcas de aviso
// -----------------------------------------------------------------------------------------

TEST(MarcaSinReasignar, LaAyudaSegunCuantasReferenciasOElMensajeDado)
{
    EXPECT_EQ(MarcaSinReasignar::ayuda(1, std::nullopt),
              u"Apunta a un equipo de otra instalación: reasígnalo"_s);
    EXPECT_EQ(MarcaSinReasignar::ayuda(3, std::nullopt),
              u"Tiene 3 referencias a equipos de otra instalación: reasígnalas"_s);
    EXPECT_EQ(MarcaSinReasignar::ayuda(3, u"Otro"_s), u"Otro"_s);
}

TEST_F(Lienzo, LaMarcaDeUnaAccionRotaApareceEn520msConSuInsigniaYSuAyudaYVuelveAAparecer)
{
    const std::string boton = R"({"id":"B","tipo":"boton",)" + marco(100, 100, 300, 120) +
                              R"(,"texto":"Ir","accion":{"tipo":"irAPantalla","pantallaId":"borrada"}})";
    Banco b(dos(boton));
    const auto estado = [&] { return b.c()->marca(u"B"_s); };
    ASSERT_TRUE(estado());
    EXPECT_DOUBLE_EQ(estado()->aparicion, 0);
    EXPECT_DOUBLE_EQ(estado()->insignia, 0);
    reloj.avanzar(std::chrono::milliseconds(260));
    EXPECT_NEAR(estado()->aparicion, 0.5, 1e-9);
    // La insignia entra con rebote: va por delante del contorno y pasa de su tamaño antes de quedarse.
    EXPECT_GT(estado()->insignia, 1.0);
    reloj.avanzar(std::chrono::milliseconds(300));
    EXPECT_DOUBLE_EQ(estado()->aparicion, 1);
    EXPECT_DOUBLE_EQ(estado()->insignia, 1);

    // La ayuda, solo sobre la insignia: arriba a la derecha, 7 px de pantalla por fuera.
    const double e = b.c()->escala();
    const QPointF insignia = QPointF(400, 100) + QPointF(7 - 10, -7 + 10) / e;
    EXPECT_EQ(b.c()->ayudaEn(b.en(insignia)),
              std::optional<QString>(u"No lleva a ninguna pantalla: elige su destino"_s));
    EXPECT_EQ(b.c()->ayudaEn(b.en(QPointF(250, 160))), std::nullopt);

    // Con destino no hay marca; rota otra vez, aparece de nuevo desde cero.
    const auto accion = [&](const QString& destino) {
        Edicion::actualizarElemento(b.controller, u"B"_s,
                                    [destino](const PunteroElemento& el) -> PunteroElemento {
                                        return static_cast<const ElementoBoton&>(*el).copyWith(
                                            {.accion = AccionBoton(TipoAccionBoton::irAPantalla, destino)});
                                    });
    };
    accion(u"p2"_s);
    EXPECT_FALSE(estado());
    EXPECT_EQ(b.c()->ayudaEn(b.en(insignia)), std::nullopt);
    reloj.avanzar(std::chrono::milliseconds(1000));
    accion(u"otra"_s);
    ASSERT_TRUE(estado());
    EXPECT_DOUBLE_EQ(estado()->aparicion, 0);
}

TEST_F(Lienzo, LasReferenciasAOtraInstalacionLlevanLaMarcaNaranjaConSuCuenta)
{
    const std::string texto = R"({"id":"T","tipo":"texto",)" + marco(100, 100, 300, 120) +
                              R"(,"texto":"{a} {b}","valores":[)"
                              R"({"clave":"a","fuente":{"controlUuid":"fuera","parametroId":1}},)"
                              R"({"clave":"b","fuente":{"controlUuid":"aqui","parametroId":9}}]})";
    const std::string boton = R"({"id":"B","tipo":"boton",)" + marco(500, 100, 200, 80) +
                              R"(,"texto":"Ir","accion":{"tipo":"irAPantalla"}})";
    Banco b(dos(texto + "," + boton));
    // Antes del catálogo nada está pendiente.
    EXPECT_FALSE(b.c()->marca(u"T"_s));
    EXPECT_EQ(b.controller.pruebas().pendientesDe(buscar(b.controller.pantalla(), u"T"_s)), 0);
    b.controller.pruebas().fijarCatalogo(CatalogoInstalacion{{u"aqui"_s, QSet<qint64>{1, 2}}});
    QApplication::processEvents();
    // Un equipo que no es de aquí y un parámetro que su equipo no tiene: dos referencias.
    EXPECT_EQ(b.controller.pruebas().pendientesDe(buscar(b.controller.pantalla(), u"T"_s)), 2);
    ASSERT_TRUE(b.c()->marca(u"T"_s));
    ASSERT_TRUE(b.c()->marca(u"B"_s));
    reloj.avanzar(std::chrono::milliseconds(600));
    const double e = b.c()->escala();
    EXPECT_EQ(b.c()->ayudaEn(b.en(QPointF(400, 100) + QPointF(7 - 10, -7 + 10) / e)),
              std::optional<QString>(u"Tiene 2 referencias a equipos de otra instalación: reasígnalas"_s));
    // Un botón que no lleva a ninguna pantalla lleva la otra marca, con su ayuda.
    EXPECT_EQ(b.controller.pruebas().pendientesDe(buscar(b.controller.pantalla(), u"B"_s)), 0);
    EXPECT_EQ(b.c()->ayudaEn(b.en(QPointF(700, 100) + QPointF(7 - 10, -7 + 10) / e)),
              std::optional<QString>(u"No lleva a ninguna pantalla: elige su destino"_s));
    // El naranja de la marca se ve en la captura, en el contorno de la caja.
    const QImage imagen = capturar(b.c());
    const QPoint borde = b.en(QPointF(250, 100));
    bool naranja = false;
    for (int dy = -2; dy <= 2 && !naranja; ++dy)
        for (int dx = -6; dx <= 6 && !naranja; ++dx) {
            const QColor px = imagen.pixelColor(borde + QPoint(dx, dy));
            naranja = px.red() > 200 && px.green() > 130 && px.green() < 200 && px.blue() < 120;
        }
    EXPECT_TRUE(naranja);
}

// Las vistas web de un modelo 3D y del centro 3D de una tarjeta van sobre su sitio en la hoja, que no
// empieza en la esquina del lienzo.
TEST_F(Lienzo, LasVistas3DVanSobreSuSitioEnLaHoja)
{
    Banco b(dos(conVistas3D));
    capturar(b.lienzo);
    ASSERT_TRUE(esperarQue([&] { return b.c()->findChildren<Visor3D*>().size() == 2; }));
    const QRectF hoja = b.c()->hoja();
    ASSERT_GT(hoja.left(), 10);
    QList<QRect> capas;
    for (const Visor3D* v : b.c()->findChildren<Visor3D*>())
        capas.append(v->parentWidget()->geometry());
    // El modelo, justo en su marco; el de la tarjeta, dentro de la tarjeta.
    const double e = b.c()->escala();
    const QRect modelo = QRectF(hoja.topLeft() + QPointF(100, 200) * e, QSizeF(400, 300) * e).toAlignedRect();
    const QRectF tarjeta(hoja.topLeft() + QPointF(900, 300) * e, QSizeF(400, 480) * e);
    EXPECT_EQ(capas.count(modelo), 1) << capas.front().x() << "," << capas.front().y();
    const bool dentro = std::any_of(capas.begin(), capas.end(), [&](const QRect& r) {
        return r != modelo && tarjeta.adjusted(-1, -1, 1, 1).contains(QRectF(r)) &&
               r.width() > 0.8 * tarjeta.width();
    });
    EXPECT_TRUE(dentro);
}

// Un diálogo del navegador encima de la página: las vistas web del lienzo (un modelo 3D y el centro 3D de una
// tarjeta), que Chromium compone por su cuenta y saldrían sobre el diálogo, se quitan mientras está abierto
// (también la que la escena pone con él ya abierto) y vuelven al cerrarlo.
TEST(LienzoBajoDialogo, LasVistasWebSeQuitanMientrasUnDialogoEstaEncima)
{
    EditorDiagramaController controller(leer(dos(conVistas3D)));
    Navegador navegador;
    auto* lienzo = new LienzoEditor(&controller);
    navegador.empujar(lienzo);
    mostrar(&navegador, QSize(1480, 720));
    ContenidoLienzo* c = lienzo->contenido();
    const auto vistasQueSeVen = [&] {
        qsizetype n = 0;
        for (const Visor3D* v : c->findChildren<Visor3D*>())
            n += v->isVisible() ? 1 : 0;
        return n;
    };
    ASSERT_TRUE(esperarQue([&] { return vistasQueSeVen() == 2; }));
    EXPECT_FALSE(c->bajoDialogo());

    auto* dialogo = new QWidget;
    dialogo->resize(400, 300);
    navegador.empujarModal(dialogo);
    EXPECT_TRUE(c->bajoDialogo());
    EXPECT_EQ(vistasQueSeVen(), 0);
    // Un modelo nuevo con el diálogo abierto: su vista tampoco se ve.
    Edicion::actualizarElemento(controller, u"m3"_s, [](const PunteroElemento& e) -> PunteroElemento {
        return std::static_pointer_cast<const Elemento3D>(e)->copyWith({.url = u"https://x.test/otra.glb"_s});
    });
    ASSERT_TRUE(esperarQue([&] {
        for (const Visor3D* v : c->findChildren<Visor3D*>())
            if (v->opciones().url == u"https://x.test/otra.glb")
                return true;
        return false;
    }));
    // Con el lienzo pintado otra vez, sigue sin verse.
    c->repaint();
    EXPECT_EQ(vistasQueSeVen(), 0);

    navegador.sacar();
    EXPECT_FALSE(c->bajoDialogo());
    EXPECT_TRUE(esperarQue([&] { return vistasQueSeVen() == 2; }));
}

} // namespace LienzoEditorTest
