// Las piezas de encima del lienzo del editor con el puntero y el reloj simulado: huecos vacíos numerados
// por la hoja mostrada, celdas unidas con su botón de separar, pestañas con hojas ocultas por los valores
// de prueba, botones de unir (pulsar, pasar, arrastrar por más celdas), las asas de la tubería elegida, el
// dibujo clic a clic con su banda, el resalte de lo que engancha un extremo, el aviso de archivos que deja
// pasar el clic y la ficha que vuela a la tarjeta de otra pantalla.

#include "ApoyoEdicion.h"
#include "ApoyoEscena.h"
#include "RelojFalso.h"
#include "UtilWidgets.h"

#include "Diagrama/Contenedores/TiraPestanas.h"
#include "Diagrama/Documento/AnimacionElemento.h"
#include "Diagrama/Documento/ElementoContenedor.h"
#include "Diagrama/Documento/ElementoTuberia.h"
#include "Diagrama/Edicion/ComandosContenedores.h"
#include "Diagrama/Edicion/EditorDiagramaController.h"
#include "Editor/Lienzo/HojasLienzo.h"
#include "Editor/Lienzo/LienzoEditor.h"
#include "Editor/Lienzo/MimePlantilla.h"
#include "Editor/Lienzo/PiezasLienzo.h"
#include "Editor/Lienzo/VueloPantalla.h"
#include "Plataforma/Toolkit/Movimiento.h"
#include "Plataforma/Toolkit/Navegador.h"
#include "Plataforma/Toolkit/Overlay.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMimeData>
#include <QScopeGuard>
#include <QTest>
#include <QUrl>

#include <cmath>

using namespace Qt::StringLiterals;
using namespace ApoyoEdicion;
using namespace UtilWidgets;
using namespace std::chrono_literals;

namespace PiezasLienzoTest {

using PiezasLienzo::BotonUnir;
using PiezasLienzo::CapaPiezas;

// Un lienzo de 1280 × 720 sobre una pantalla de 1920 × 1080 en una ventana de prueba.
struct Banco
{
    EditorDiagramaController controller;
    QWidget ventana;
    LienzoEditor* lienzo;
    QList<std::pair<QString, int>> rellenados;

    explicit Banco(const std::string& elementos, double zoom = 1)
        : controller(
              leer(documento(pantalla("p1", "Sala", elementos, R"(,"tamano":{"ancho":1920,"alto":1080})"))))
    {
        lienzo = new LienzoEditor(&controller, &ventana);
        lienzo->setGeometry(0, 0, 1280, 720);
        lienzo->fijarZoom(zoom);
        lienzo->alRellenarHueco = [this](const QString& k, int i) { rellenados.append({k, i}); };
        mostrar(&ventana, QSize(1280, 720));
    }

    ContenidoLienzo* c() const { return lienzo->contenido(); }
    const CapaPiezas& piezas() const { return c()->piezas(); }
    double e() const { return c()->escala(); }
    QPoint en(QPointF p) const { return (c()->hoja().topLeft() + p * c()->escala()).toPoint(); }
    void mover(QPointF p, Qt::MouseButtons botones = Qt::NoButton)
    {
        QMouseEvent m(QEvent::MouseMove, QPointF(en(p)), c()->mapToGlobal(QPointF(en(p))), Qt::NoButton,
                      botones, {});
        QApplication::sendEvent(c(), &m);
    }
    void pulsar(QPointF p, Qt::MouseButton boton = Qt::LeftButton)
    {
        QTest::mousePress(c(), boton, {}, en(p));
    }
    void soltar(QPointF p, Qt::MouseButton boton = Qt::LeftButton)
    {
        QTest::mouseRelease(c(), boton, {}, en(p));
    }
    void clic(QPointF p, Qt::MouseButton boton = Qt::LeftButton)
    {
        mover(p);
        pulsar(p, boton);
        soltar(p, boton);
    }
    void dobleClic(QPointF p) { QTest::mouseDClick(c(), Qt::LeftButton, {}, en(p)); }
    // Un arrastre por los puntos dados, pasando por el fotograma en cada paso.
    void arrastrar(const QList<QPointF>& camino, RelojFalso& reloj)
    {
        mover(camino.front());
        pulsar(camino.front());
        for (qsizetype i = 1; i < camino.size(); ++i) {
            const QPointF a = camino[i - 1], b = camino[i];
            for (int k = 1; k <= 4; ++k) {
                mover(a + (b - a) * k / 4, Qt::LeftButton);
                reloj.avanzar(16ms);
            }
        }
        soltar(camino.back());
    }
    const BotonUnir* boton(const QString& clave) const
    {
        for (const BotonUnir& b : piezas().botones())
            if (b.clave() == clave)
                return &b;
        return nullptr;
    }
    std::shared_ptr<const ElementoContenedor> k() const
    {
        return Edicion::contenedorDe(controller.estado(), u"k"_s);
    }
};

class Piezas : public PruebaEditor
{
};

// Una rejilla de `huecos` celdas en `columnas` columnas, en (200, 200) de 600 × 600, y lo que se añada.
std::string rejilla(int huecos, int columnas, const std::string& resto = {})
{
    return R"({"id":"k","tipo":"contenedor",)" + marco(200, 200, 600, 600) + R"(,"huecos":)" +
           std::to_string(huecos) + R"(,"columnas":)" + std::to_string(columnas) + resto + "}";
}

std::string enHueco(const std::string& id, int hueco)
{
    return texto(id, 0, 0, 10, 10, R"(,"contenedor":"k","hueco":)" + std::to_string(hueco));
}

// --- Tamaños ---------------------------------------------------------------------------------------------

TEST_F(Piezas, TamanosEnUnidadesDelDocumentoSeDividenPorLaEscala)
{
    const std::string elementos = rejilla(4, 2) + "," + texto("a", 1000, 100) + "," +
                                  tubo("t", {{1000, 600}, {1400, 600}}, anclaje("inicio", "a", 0.5, 1));
    double lados[2][5];
    double escalas[2];
    for (int z = 0; z < 2; ++z) {
        Banco b(elementos, z == 0 ? 1.0 : 2.0);
        escalas[z] = b.e();
        b.controller.seleccionar(u"k"_s);
        ASSERT_FALSE(b.piezas().botones().empty());
        ASSERT_FALSE(b.piezas().huecos().empty());
        const PiezasLienzo::HuecoVacio& h = b.piezas().huecos().front();
        lados[z][0] = b.piezas().botones().front().rect.width();
        lados[z][1] = h.cajaBoton().width();
        lados[z][2] = h.cajaTexto().height();
        b.controller.seleccionar(u"t"_s);
        ASSERT_TRUE(b.piezas().editorTuberia());
        lados[z][3] = b.piezas().editorTuberia()->tiradores.front().rect().width();
        lados[z][4] = b.piezas().editorTuberia()->codos.front().rect().width();
        // Un botón de 30, un "+" de 26, una línea de 12 (más su aire), asas de 16 y codos de 13 en el
        // monitor.
        EXPECT_NEAR(lados[z][0] * b.e(), 30, 1e-6);
        EXPECT_NEAR(lados[z][1] * b.e(), 26, 1e-6);
        EXPECT_NEAR(lados[z][2] * b.e(), 16, 1e-6);
        EXPECT_NEAR(lados[z][3] * b.e(), 16, 1e-6);
        EXPECT_NEAR(lados[z][4] * b.e(), 13, 1e-6);
        const PiezasLienzo::ResaltadoDestino r{
            DestinoExtremo{AnclajeTuberia(u"a"_s, 0.5, 0.5), QPointF(50, 50), QRectF(0, 0, 100, 100), {}},
            b.e()};
        EXPECT_NEAR(r.llegada(1).width() * b.e(), 22, 1e-6);
        EXPECT_NEAR((r.caja()->width() - 100) * b.e(), 12, 1e-6);
    }
    EXPECT_NEAR(escalas[1], 2 * escalas[0], 1e-9);
    for (int i = 0; i < 5; ++i)
        EXPECT_NEAR(lados[1][i], lados[0][i] / 2, 1e-6) << i;
}

TEST_F(Piezas, UnHuecoPequenoEncogeSuContenidoParaCaber)
{
    // Un hueco de 20 × 20 en una pantalla a escala 1: el "+" de 26 no cabe y se reduce.
    PiezasLienzo::HuecoVacio h{u"k"_s, 0, QRectF(0, 0, 20, 20), 1, 1, false};
    EXPECT_LT(h.ajuste(), 1);
    EXPECT_LE(h.cajaBoton().height() + h.cajaTexto().height(), 20);
    EXPECT_TRUE(QRectF(0, 0, 20, 20).contains(h.cajaBoton()));
}

// --- Huecos y hojas --------------------------------------------------------------------------------------

// Tres huecos en la primera hoja (el 0 ocupado) y una hoja más de dos huecos con condición sobre d#1.
std::string conHojas()
{
    return rejilla(
               3, 3,
               R"(,"hojas":[{"nombre":"B","huecos":2,"visibleSi":{"fuente":{"controlUuid":"d","parametroId":1},"valor":1}}])") +
           "," + enHueco("dentro", 0) + "," + enHueco("otra", 3);
}

TEST_F(Piezas, HuecosVaciosNumeradosDentroDeLaHojaMostrada)
{
    Banco b(conHojas());
    QList<std::pair<int, int>> vistos;
    for (const auto& h : b.piezas().huecos())
        vistos.append({h.hueco, h.numero});
    EXPECT_EQ(vistos, (QList<std::pair<int, int>>{{1, 2}, {2, 3}}));
    // En la otra hoja: el 3 está ocupado, el 4 es el segundo de su hoja.
    b.controller.elegirHoja(u"k"_s, 1);
    vistos.clear();
    for (const auto& h : b.piezas().huecos())
        vistos.append({h.hueco, h.numero});
    EXPECT_EQ(vistos, (QList<std::pair<int, int>>{{4, 2}}));
}

TEST_F(Piezas, PulsarUnHuecoVacioLoPideRellenar)
{
    Banco b(conHojas());
    const auto rects = b.k()->rects();
    b.clic(rects[2].rect().center());
    EXPECT_EQ(b.rellenados, (QList<std::pair<QString, int>>{{u"k"_s, 2}}));
}

TEST_F(Piezas, HojaOcultaHastaQueElValorDePruebaCumpleLaCondicion)
{
    Banco b(conHojas());
    EXPECT_EQ(b.piezas().ocultas().value(u"k"_s), QSet<int>{1});
    ASSERT_TRUE(b.piezas().tira(u"k"_s));
    b.controller.pruebas().fijarValorPrueba(u"d#1"_s, 0.0);
    EXPECT_EQ(b.piezas().ocultas().value(u"k"_s), QSet<int>{1});
    b.controller.pruebas().fijarValorPrueba(u"d#1"_s, 1.0);
    EXPECT_TRUE(b.piezas().ocultas().value(u"k"_s).isEmpty());
}

TEST_F(Piezas, PulsarUnaPestanaMuestraSuHojaYLaEscenaSusElementos)
{
    Banco b(conHojas());
    TiraPestanas* tira = b.piezas().tira(u"k"_s);
    ASSERT_TRUE(tira);
    const QPointF pestana = tira->rect().topLeft() + tira->rectPestana(1).center();
    b.clic(pestana);
    EXPECT_EQ(b.controller.hojaVisible(u"k"_s), 1);
    EXPECT_EQ(b.piezas().tira(u"k"_s)->mostrada(), 1);
    // Acabado el cambio de hoja, lo que está en la hoja mostrada se coge con el puntero; lo de la otra, ya
    // no.
    reloj.avanzar(std::chrono::milliseconds(duracionMs(VelocidadAnimacion::normal) + 16));
    b.c()->fotograma();
    const auto rects = b.k()->rects();
    b.clic(buscar(b.controller.pantalla(), u"otra"_s)->marco().rect().center());
    EXPECT_EQ(b.controller.idsSeleccionados(), QStringList{u"otra"_s});
}

// --- Animación de hoja ------------------------------------------------------------------------------------

// Dos hojas de tres huecos con esa transición: "dentro" en el hueco 0 (primera hoja), "otra" en el 3
// (primer hueco de la segunda) y "suelto" fuera del contenedor.
std::string dosHojas(const std::string& transicion)
{
    return rejilla(3, 3,
                   R"(,"transicionHojas":")" + transicion + R"(","hojas":[{"nombre":"B","huecos":3}])") +
           "," + enHueco("dentro", 0) + "," + enHueco("otra", 3) + "," + texto("suelto", 1300, 100);
}

// Lo que muestra el lienzo (su imagen de la escena) contra la escena pintada de nuevo, sin cachés, en el
// mismo instante: la parte de los píxeles con algún canal a más de 40 de 255 (a medio deslizar, lo pintado
// desde una caché suaviza sus bordes en otra fracción de píxel).
double frenteANueva(const ContenidoLienzo& c, qint64 t)
{
    const QImage& imagen = c.imagen();
    const double k = c.escala() * imagen.devicePixelRatio();
    const QImage nueva = c.escena()->capturarRegion(QRectF(QPointF(), c.escena()->tamano()), k, t);
    return ApoyoEscena::distintos(imagen, nueva.copy(0, 0, imagen.width(), imagen.height()), 40);
}

AspectoEnvoltura aspectoDe(const Banco& b, const QString& id, qint64 t)
{
    const auto e = b.c()->hojasLienzo().envolturas().value(id);
    return e ? e->aspecto(t) : AspectoEnvoltura{};
}

struct CasoHoja
{
    const char* nombre;
    const char* transicion;
    // Hacia dónde se mueven las dos al pasar a la hoja siguiente (x, y), o nada (solo cambia su opacidad):
    // lo que sale queda desplazado hacia allí y lo que entra, del lado contrario.
    QPointF sentido;
};

class AnimacionHoja : public PruebaEditor, public testing::WithParamInterface<CasoHoja>
{
};

// Elegir otra hoja anima lo de la hoja de antes hacia fuera y lo de la nueva hacia dentro, en la dirección
// del cambio, sin rehacer la escena: los mismos nodos, que solo mientras dura van encima de la capa de
// fondo. Cada fotograma es lo que pinta la escena de nuevo en ese instante, y al final lo de la otra hoja
// no se pinta ni se coge con el puntero.
TEST_P(AnimacionHoja, LosDeLaHojaDeAntesSalenYLosDeLaNuevaEntranEnLaDireccionDelCambio)
{
    const CasoHoja caso = GetParam();
    Banco b(dosHojas(caso.transicion));
    const qint64 duracion = duracionMs(VelocidadAnimacion::normal);
    EscenaDiagrama* escena = b.c()->escena();
    const NodoDiagrama* dentro = escena->nodo(u"dentro"_s);
    const NodoDiagrama* otra = escena->nodo(u"otra"_s);
    ASSERT_TRUE(dentro && otra);
    EXPECT_FALSE(escena->encimaDeBase(*dentro));
    EXPECT_FALSE(escena->encimaDeBase(*otra));
    EXPECT_FALSE(aspectoDe(b, u"otra"_s, reloj.monotonoMs().count()).enEscena);
    const QRectF area = b.k()->areaHuecos().rect();

    for (const int hoja : {1, 0}) {
        // A la hoja siguiente todo va en `sentido`; de vuelta, al contrario.
        const double d = hoja == 1 ? 1 : -1;
        const QString sale = hoja == 1 ? u"dentro"_s : u"otra"_s;
        const QString entra = hoja == 1 ? u"otra"_s : u"dentro"_s;
        b.controller.elegirHoja(u"k"_s, hoja);
        ASSERT_EQ(b.c()->escena(), escena) << hoja;
        EXPECT_EQ(escena->nodo(u"dentro"_s), dentro) << hoja;
        EXPECT_EQ(escena->nodo(u"otra"_s), otra) << hoja;
        EXPECT_TRUE(escena->encimaDeBase(*dentro)) << hoja;
        EXPECT_TRUE(escena->encimaDeBase(*otra)) << hoja;
        EXPECT_FALSE(escena->encimaDeBase(*escena->nodo(u"suelto"_s))) << hoja;

        reloj.avanzar(std::chrono::milliseconds(duracion / 2));
        b.c()->fotograma();
        const qint64 t = reloj.monotonoMs().count();
        const AspectoEnvoltura a = aspectoDe(b, sale, t);
        const AspectoEnvoltura n = aspectoDe(b, entra, t);
        EXPECT_TRUE(a.enEscena && n.enEscena) << hoja;
        // Lo que sale ya no se coge; lo que entra, sí.
        EXPECT_FALSE(a.tomaPuntero) << hoja;
        EXPECT_TRUE(n.tomaPuntero) << hoja;
        if (caso.sentido.isNull()) {
            EXPECT_GT(a.opacidad, 0.05) << hoja;
            EXPECT_LT(a.opacidad, 0.95) << hoja;
        } else {
            // Recortados al área de los huecos, cada uno en sus coordenadas.
            const QPointF va(a.transformacion.dx(), a.transformacion.dy());
            const QPointF vn(n.transformacion.dx(), n.transformacion.dy());
            EXPECT_GT(QPointF::dotProduct(va, caso.sentido) * d, 0) << hoja;
            EXPECT_LT(QPointF::dotProduct(vn, caso.sentido) * d, 0) << hoja;
            ASSERT_TRUE(a.recorte.has_value());
            EXPECT_EQ(*a.recorte,
                      area.translated(-buscar(b.controller.pantalla(), sale)->marco().rect().topLeft()));
        }
        EXPECT_LT(frenteANueva(*b.c(), t), 2.5e-4) << hoja;

        reloj.avanzar(std::chrono::milliseconds(duracion));
        b.c()->fotograma();
        const qint64 fin = reloj.monotonoMs().count();
        EXPECT_FALSE(escena->encimaDeBase(*dentro)) << hoja;
        EXPECT_FALSE(escena->encimaDeBase(*otra)) << hoja;
        EXPECT_FALSE(aspectoDe(b, sale, fin).enEscena) << hoja;
        EXPECT_TRUE(aspectoDe(b, entra, fin).enEscena) << hoja;
        EXPECT_LT(frenteANueva(*b.c(), fin), 2.5e-4) << hoja;
        // Donde estaba lo que salió se coge lo que entró (los dos en el primer hueco de su hoja).
        b.clic(buscar(b.controller.pantalla(), entra)->marco().rect().center());
        EXPECT_EQ(b.controller.idsSeleccionados(), QStringList{entra}) << hoja;
        b.controller.seleccionar(std::nullopt);
    }
}

INSTANTIATE_TEST_SUITE_P(Transiciones, AnimacionHoja,
                         testing::Values(CasoHoja{"deslizar", "deslizar", {-1, 0}},
                                         CasoHoja{"deslizarVertical", "deslizarVertical", {0, -1}},
                                         CasoHoja{"fundido", "fundido", {}}),
                         [](const auto& info) { return std::string(info.param.nombre); });

// Editar durante la animación (un paso de arrastre de lo suelto) no rehace la escena ni la para: el nodo
// de lo que entra es el mismo y la animación sigue donde iba.
TEST_F(Piezas, EditarDuranteElCambioDeHojaNoRehaceLaEscenaNiParaLaAnimacion)
{
    Banco b(dosHojas("deslizar"));
    EscenaDiagrama* escena = b.c()->escena();
    const NodoDiagrama* otra = escena->nodo(u"otra"_s);
    b.controller.elegirHoja(u"k"_s, 1);
    reloj.avanzar(100ms);
    b.c()->fotograma();
    const double antes = aspectoDe(b, u"otra"_s, reloj.monotonoMs().count()).transformacion.dx();
    const QPointF suelto = buscar(b.controller.pantalla(), u"suelto"_s)->marco().rect().center();
    b.controller.seleccionar(u"suelto"_s);
    b.arrastrar({suelto, suelto + QPointF(60, 40)}, reloj);
    EXPECT_EQ(b.c()->escena(), escena);
    EXPECT_EQ(escena->nodo(u"otra"_s), otra);
    const double despues = aspectoDe(b, u"otra"_s, reloj.monotonoMs().count()).transformacion.dx();
    EXPECT_GT(despues, 0);
    EXPECT_LT(despues, antes);
}

// Con la preferencia de no animar, la hoja cambia en el acto y nada sube encima de la capa de fondo.
TEST_F(Piezas, SinAnimacionesLaHojaCambiaEnElActo)
{
    Movimiento::instancia().forzar(true);
    const auto restablecer = qScopeGuard([] { Movimiento::instancia().forzar(std::nullopt); });
    Banco b(dosHojas("deslizar"));
    b.controller.elegirHoja(u"k"_s, 1);
    const qint64 t = reloj.monotonoMs().count();
    EXPECT_FALSE(b.c()->hojasLienzo().corriendo(t));
    EXPECT_FALSE(b.c()->escena()->encimaDeBase(*b.c()->escena()->nodo(u"otra"_s)));
    EXPECT_FALSE(aspectoDe(b, u"dentro"_s, t).enEscena);
    EXPECT_TRUE(aspectoDe(b, u"otra"_s, t).enEscena);
    b.c()->fotograma();
    EXPECT_LT(frenteANueva(*b.c(), t), 2.5e-4);
}

TEST_F(Piezas, CeldasUnidasConUnaSolaVistaYSuBotonDeSeparar)
{
    Banco b(rejilla(4, 2, R"(,"uniones":[[0,1]])"));
    ASSERT_TRUE(b.k()->absorbidoPor(1));
    QList<int> huecos;
    for (const auto& h : b.piezas().huecos())
        huecos.append(h.hueco);
    EXPECT_EQ(huecos, (QList<int>{0, 2, 3}));
    b.controller.seleccionar(u"k"_s);
    const BotonUnir* separar = b.boton(u"separar:k:0"_s);
    ASSERT_TRUE(separar);
    EXPECT_TRUE(separar->unido);
    const QRectF celda = b.k()->rects()[0].rect();
    const double s = 30 / b.e();
    EXPECT_NEAR(separar->rect.center().x(), celda.right() - 0.9 * s, 1e-6);
    EXPECT_NEAR(separar->rect.center().y(), celda.top() + 0.9 * s, 1e-6);
}

TEST_F(Piezas, SinBotonesConVariosElegidosNiEnUnAnillo)
{
    {
        Banco b(rejilla(4, 2) + "," + texto("a", 1200, 100));
        b.controller.seleccionarVarios({u"k"_s, u"a"_s});
        EXPECT_TRUE(b.piezas().botones().empty());
        b.controller.seleccionar(u"k"_s);
        EXPECT_FALSE(b.piezas().botones().empty());
    }
    Banco b(rejilla(4, 2, R"(,"forma":"circulo")"));
    b.controller.seleccionar(u"k"_s);
    EXPECT_TRUE(b.piezas().botones().empty());
}

// --- Unir y separar --------------------------------------------------------------------------------------

TEST_F(Piezas, PasarPorUnBotonDeUnirMuestraLaPreviaYPulsarloUne)
{
    Banco b(rejilla(4, 2));
    b.controller.seleccionar(u"k"_s);
    const BotonUnir* unir = b.boton(u"unir:k:0:1"_s);
    ASSERT_TRUE(unir);
    const QPointF centro = unir->rect.center();
    b.mover(centro);
    ASSERT_TRUE(b.piezas().previaUnion());
    EXPECT_EQ(b.piezas().previaUnion()->second, b.k()->previaUnion(0, 1)->rect());
    b.mover(QPointF(1500, 900));
    EXPECT_FALSE(b.piezas().previaUnion());
    const qsizetype pasos = b.controller.pasosDeshacer();
    b.clic(centro);
    EXPECT_FALSE(b.piezas().previaUnion());
    EXPECT_EQ(b.controller.pasosDeshacer(), pasos + 1);
    EXPECT_EQ(b.k()->celdasDe(0), 2);
}

TEST_F(Piezas, ArrastrarUnBotonDeUnirPorDosCeldasMasUneUnaVezConLaDelFinal)
{
    // Tres por tres: el botón entre 0 y 1, arrastrado por 4 y hasta 8.
    Banco b(rejilla(9, 3));
    b.controller.seleccionar(u"k"_s);
    const BotonUnir* unir = b.boton(u"unir:k:0:1"_s);
    ASSERT_TRUE(unir);
    const auto rects = b.k()->rects();
    const qsizetype pasos = b.controller.pasosDeshacer();
    b.arrastrar({unir->rect.center(), rects[4].rect().center(), rects[8].rect().center()}, reloj);
    EXPECT_EQ(b.controller.pasosDeshacer(), pasos + 1);
    // Une 0 con 1 y luego con 8: el bloque de 0 a 8 entero.
    EXPECT_EQ(b.k()->celdasDe(0), 9);
    EXPECT_FALSE(b.piezas().previaUnion());
    EXPECT_FALSE(b.piezas().destinoUnion());
}

TEST_F(Piezas, SoltarUnBotonDeUnirSobreSusCeldasSoloUneLaPareja)
{
    Banco b(rejilla(9, 3));
    b.controller.seleccionar(u"k"_s);
    const BotonUnir* unir = b.boton(u"unir:k:0:1"_s);
    ASSERT_TRUE(unir);
    const auto rects = b.k()->rects();
    b.arrastrar({unir->rect.center(), rects[1].rect().center()}, reloj);
    EXPECT_EQ(b.k()->celdasDe(0), 2);
}

TEST_F(Piezas, UnBotonDeSepararNoSeArrastra)
{
    Banco b(rejilla(4, 2, R"(,"uniones":[[0,1]])"));
    b.controller.seleccionar(u"k"_s);
    const BotonUnir* separar = b.boton(u"separar:k:0"_s);
    ASSERT_TRUE(separar);
    const auto rects = b.k()->rects();
    const qsizetype pasos = b.controller.pasosDeshacer();
    // Arrastrado a otra celda y soltado fuera de él: ni une ni separa.
    b.arrastrar({separar->rect.center(), rects[3].rect().center()}, reloj);
    EXPECT_FALSE(b.piezas().destinoUnion());
    EXPECT_EQ(b.controller.pasosDeshacer(), pasos);
    EXPECT_EQ(b.k()->celdasDe(0), 2);
    // Pulsado, separa.
    b.clic(b.boton(u"separar:k:0"_s)->rect.center());
    EXPECT_EQ(b.k()->celdasDe(0), 1);
}

TEST_F(Piezas, LosBotonesAparecenEscalonadosHastaElNoveno)
{
    EXPECT_EQ((BotonUnir{.orden = 0}).duracionAparicion(), 260);
    EXPECT_EQ((BotonUnir{.orden = 1}).duracionAparicion(), 300);
    EXPECT_EQ((BotonUnir{.orden = 8}).duracionAparicion(), 580);
    EXPECT_EQ((BotonUnir{.orden = 20}).duracionAparicion(), 580);
    // Cuatro por cuatro tiene 24 uniones: todas han aparecido a los 580 ms de elegir el contenedor.
    Banco b(rejilla(16, 4));
    reloj.avanzar(1000ms);
    b.controller.seleccionar(u"k"_s);
    ASSERT_GT(b.piezas().botones().size(), 9u);
    const qint64 t0 = reloj.monotonoMs().count();
    EXPECT_TRUE(b.piezas().animando(t0 + 259));
    reloj.avanzar(300ms);
    EXPECT_TRUE(b.piezas().animando(t0 + 579));
    EXPECT_FALSE(b.piezas().animando(t0 + 580));
    // Volver a elegirlo los hace aparecer otra vez desde cero.
    b.controller.seleccionar(std::nullopt);
    b.controller.seleccionar(u"k"_s);
    EXPECT_TRUE(b.piezas().animando(reloj.monotonoMs().count() + 100));
}

// --- Tuberías --------------------------------------------------------------------------------------------

std::string tuberiaDeDos()
{
    return texto("a", 100, 100) + "," + texto("z", 1500, 100) + "," +
           tubo("t", {{200, 125}, {1500, 125}}, anclaje("inicio", "a", 1, 0.5) + anclaje("fin", "z", 0, 0.5));
}

TEST_F(Piezas, TuberiaDeDosPuntosConUnCodoYDosExtremos)
{
    Banco b(tuberiaDeDos());
    b.controller.seleccionar(u"t"_s);
    ASSERT_TRUE(b.piezas().editorTuberia());
    const auto& ed = *b.piezas().editorTuberia();
    ASSERT_EQ(ed.codos.size(), 1u);
    ASSERT_EQ(ed.tiradores.size(), 2u);
    EXPECT_TRUE(ed.tiradores[0].extremo && ed.tiradores[1].extremo);
    EXPECT_TRUE(ed.tiradores[0].anclado && ed.tiradores[1].anclado);
    // Pulsar el codo añade un punto en su sitio (un paso).
    const qsizetype pasos = b.controller.pasosDeshacer();
    b.clic(ed.codos.front().centro);
    EXPECT_EQ(b.controller.tuberias().tuberia(u"t"_s)->puntos().size(), 3);
    EXPECT_EQ(b.controller.pasosDeshacer(), pasos + 1);
}

TEST_F(Piezas, DobleClicEnUnExtremoAncladoLoSuelta)
{
    Banco b(tuberiaDeDos());
    b.controller.seleccionar(u"t"_s);
    const QPointF fin = b.controller.tuberias().tuberia(u"t"_s)->puntos().last();
    b.dobleClic(fin);
    const auto t = b.controller.tuberias().tuberia(u"t"_s);
    EXPECT_FALSE(t->fin());
    EXPECT_TRUE(t->inicio());
    ASSERT_TRUE(b.piezas().editorTuberia());
    EXPECT_FALSE(b.piezas().editorTuberia()->tiradores.back().anclado);
    EXPECT_EQ(b.piezas().editorTuberia()->tiradores.back().ayuda(),
              u"Arrástralo sobre un equipo o una tubería para engancharlo"_s);
}

TEST_F(Piezas, DobleClicEnUnCodoLoQuita)
{
    Banco b(texto("a", 100, 100) + "," + tubo("t", {{200, 500}, {800, 500}, {800, 900}}));
    b.controller.seleccionar(u"t"_s);
    b.dobleClic(QPointF(800, 500));
    EXPECT_EQ(b.controller.tuberias().tuberia(u"t"_s)->puntos().size(), 2);
}

TEST_F(Piezas, ArrastrarUnExtremoSobreUnEquipoMuestraUnaBocaPorPuertoYElCirculoSaltaEnCadaPunto)
{
    Banco b(texto("a", 100, 100) + "," + texto("z", 1000, 600, 300, 200) + "," +
            tubo("t", {{200, 125}, {600, 125}}, anclaje("inicio", "a", 1, 0.5)));
    b.controller.seleccionar(u"t"_s);
    const QPointF fin(600, 125);
    b.mover(fin);
    b.pulsar(fin);
    // Sobre el borde izquierdo del equipo, y luego sobre el de arriba.
    const QList<QPointF> paradas{QPointF(1000, 700), QPointF(1150, 600)};
    QList<QPointF> llegadas;
    for (const QPointF& q : paradas) {
        const qint64 antes = reloj.monotonoMs().count();
        b.mover(q, Qt::LeftButton);
        reloj.avanzar(16ms);
        ASSERT_TRUE(b.controller.tuberias().destinoPunto());
        const auto r = b.piezas().resaltado();
        ASSERT_TRUE(r);
        ASSERT_TRUE(r->caja());
        EXPECT_EQ(r->bocas().size(), b.controller.tuberias().destinoPunto()->puntos.size());
        EXPECT_GT(r->bocas().size(), 0);
        // El círculo empezó otra vez su salto con este punto: del 40 % al tamaño entero en 260 ms.
        const qint64 salto = b.piezas().inicioSalto();
        EXPECT_GE(salto, antes);
        EXPECT_NEAR(b.piezas().saltoLlegada(salto), 0.4, 1e-9);
        EXPECT_GT(b.piezas().saltoLlegada(salto + 130), 0.9);
        llegadas.append(r->destino.punto);
        reloj.avanzar(300ms);
        EXPECT_NEAR(b.piezas().saltoLlegada(reloj.monotonoMs().count()), 1, 1e-9);
    }
    EXPECT_NE(llegadas[0], llegadas[1]);
    b.soltar(paradas.back());
    EXPECT_TRUE(b.controller.tuberias().tuberia(u"t"_s)->fin());
    EXPECT_FALSE(b.piezas().resaltado());
}

// --- Dibujo ----------------------------------------------------------------------------------------------

TEST_F(Piezas, DibujoConVistaPreviaDesdeDosPuntosBandaYClicDerechoQueTermina)
{
    Banco b(texto("a", 100, 100));
    b.controller.tuberias().empezarDibujo(false);
    EXPECT_TRUE(b.piezas().dibujando());
    EXPECT_EQ(b.piezas().textoAyuda(), PiezasLienzo::AyudaDibujo::texto(false));
    // Ni con el primer punto sin haber movido el puntero hay vista previa.
    b.pulsar(QPointF(600, 600));
    b.soltar(QPointF(600, 600));
    ASSERT_TRUE(b.controller.tuberias().dibujo());
    EXPECT_EQ(b.controller.tuberias().dibujo()->size(), 1);
    EXPECT_FALSE(b.controller.tuberias().tuberiaDibujo());
    EXPECT_EQ(b.piezas().textoAyuda(), PiezasLienzo::AyudaDibujo::texto(true));
    // La banda nueva entra fundiéndose con la de antes.
    const qint64 t = reloj.monotonoMs().count();
    EXPECT_NEAR(b.piezas().opacidadAyuda(t), 0, 1e-9);
    EXPECT_NEAR(b.piezas().opacidadAyuda(t + 220), 1, 1e-9);
    b.mover(QPointF(900, 600));
    ASSERT_TRUE(b.controller.tuberias().tuberiaDibujo());
    EXPECT_EQ(b.controller.tuberias().tuberiaDibujo()->puntos().size(), 2);
    b.clic(QPointF(900, 800));
    ASSERT_TRUE(b.controller.tuberias().dibujo());
    EXPECT_EQ(b.controller.tuberias().dibujo()->size(), 2);
    // El clic derecho termina con los puntos puestos.
    const qsizetype antes = tubos(b.controller).size();
    b.pulsar(QPointF(1200, 800), Qt::RightButton);
    b.soltar(QPointF(1200, 800), Qt::RightButton);
    EXPECT_FALSE(b.controller.tuberias().dibujo());
    ASSERT_EQ(tubos(b.controller).size(), antes + 1);
    EXPECT_EQ(tubos(b.controller).last()->puntos().size(), 2);
    EXPECT_FALSE(b.piezas().dibujando());
}

TEST_F(Piezas, ClicDerechoConUnSoloPuntoNoAnadeNada)
{
    Banco b(texto("a", 100, 100));
    b.controller.tuberias().empezarDibujo(false);
    b.clic(QPointF(600, 600));
    b.clic(QPointF(600, 600), Qt::RightButton);
    EXPECT_FALSE(b.controller.tuberias().dibujo());
    EXPECT_TRUE(tubos(b.controller).isEmpty());
}

// --- Archivos --------------------------------------------------------------------------------------------

TEST_F(Piezas, ElAvisoDeArchivosSeFundeYDejaPasarElClic)
{
    Banco b(texto("a", 800, 400, 300, 200));
    QMimeData datos;
    datos.setUrls({QUrl::fromLocalFile(u"/tmp/foto.png"_s)});
    QDragEnterEvent entrar(QPoint(640, 360), Qt::CopyAction, &datos, Qt::LeftButton, {});
    QApplication::sendEvent(b.lienzo->viewport(), &entrar);
    ASSERT_TRUE(b.lienzo->archivosEncima());
    const qint64 t = reloj.monotonoMs().count();
    EXPECT_NEAR(b.piezas().opacidadArchivos(t), 0, 1e-9);
    reloj.avanzar(200ms);
    EXPECT_NEAR(b.piezas().opacidadArchivos(reloj.monotonoMs().count()), 1, 1e-9);
    b.clic(QPointF(950, 500));
    EXPECT_EQ(b.controller.idsSeleccionados(), QStringList{u"a"_s});
    QDragLeaveEvent salir;
    QApplication::sendEvent(b.lienzo->viewport(), &salir);
    reloj.avanzar(200ms);
    EXPECT_NEAR(b.piezas().opacidadArchivos(reloj.monotonoMs().count()), 0, 1e-9);
}

// --- Fantasma de una pantalla ---------------------------------------------------------------------------

TEST_F(Piezas, ElFantasmaDeUnaPantallaLlevaSuBordeYSuPildoraEnElAcento)
{
    Banco b(texto("a", 100, 100));
    const PlantillaDiagrama t(9, u"Sala"_s, nullptr, b.controller.pantalla(), std::nullopt, {}, std::nullopt,
                              std::nullopt);
    const auto datos = std::make_unique<MimePlantilla>(t);
    const QPointF enVista =
        b.lienzo->viewport()->mapFromGlobal(b.c()->mapToGlobal(QPointF(b.en({900, 600}))));
    const QRectF hoja = b.c()->hoja();
    const QRectF pildora = PiezasLienzo::FantasmaPantalla::pildora(b.controller.pantalla().tamano(), b.e());
    const QPoint enBorde = (hoja.topLeft() + QPointF(1.5, hoja.height() / 2)).toPoint();
    const QPoint enPildora =
        (hoja.topLeft() + QPointF(pildora.left(), pildora.center().y()) * b.e()).toPoint() + QPoint(4, 0);
    const auto acento = [&](QPoint p) { return (b.c()->grab().toImage().pixel(p) & 0xFFFFFF) == 0xBE2918; };
    EXPECT_FALSE(acento(enBorde));
    EXPECT_FALSE(acento(enPildora));
    QDragEnterEvent entrar(enVista.toPoint(), Qt::CopyAction, datos.get(), Qt::LeftButton, {});
    QApplication::sendEvent(b.lienzo->viewport(), &entrar);
    ASSERT_TRUE(b.lienzo->vistaPlantilla());
    EXPECT_TRUE(acento(enBorde));
    EXPECT_TRUE(acento(enPildora));
    QDragLeaveEvent salir;
    QApplication::sendEvent(b.lienzo->viewport(), &salir);
    EXPECT_FALSE(acento(enBorde));
}

// --- Vuelo -----------------------------------------------------------------------------------------------

TEST_F(Piezas, ElVueloEmpiezaYTerminaConSusTamanos)
{
    QWidget padre;
    Vuelo v(&padre, QRectF(100, 500, 300, 100), QRectF(20, 40, 160, 90), 3, {}, {});
    EXPECT_EQ(v.inicio(), QSizeF(220, 100));
    EXPECT_NEAR(v.fin().width(), 67.2, 1e-9);
    EXPECT_NEAR(v.fin().height(), 100 * 67.2 / 220, 1e-9);
    const Vuelo::Aspecto a0 = v.aspecto(0);
    EXPECT_EQ(a0.centro, QPointF(250, 550));
    EXPECT_NEAR(a0.tamano.width(), 220, 1e-9);
    const Vuelo::Aspecto a1 = v.aspecto(0.82);
    EXPECT_NEAR(a1.centro.x(), 100, 1e-9);
    EXPECT_NEAR(a1.centro.y(), 85, 1e-9);
    EXPECT_NEAR(a1.tamano.width(), 67.2, 1e-9);
    EXPECT_NEAR(a1.tamano.height(), 30.545, 1e-3);
    EXPECT_NEAR(a1.opacidad, 1, 1e-9);
    EXPECT_NEAR(a1.giro, 0, 1e-9);
    // A medio camino va por encima de los dos extremos, algo girada.
    const Vuelo::Aspecto medio = v.aspecto(0.41);
    EXPECT_LT(medio.centro.y(), (550 + 85) / 2.0 - 100);
    EXPECT_LT(medio.giro, -0.09);
    EXPECT_NEAR(v.aspecto(1).opacidad, 0, 1e-9);
}

TEST_F(Piezas, AlLlegarUnaSolaVezAunqueNingunFotogramaCaigaEnLaLlegada)
{
    Navegador navegador;
    navegador.resize(800, 600);
    mostrar(&navegador, QSize(800, 600));
    int llegadas = 0;
    volarAPantalla(
        &navegador, [&] { ++llegadas; }, 2, QRectF(300, 300, 200, 100), QRectF(10, 10, 160, 90));
    ASSERT_EQ(navegador.overlay()->entradas().size(), 1);
    auto* vuelo = qobject_cast<Vuelo*>(navegador.overlay()->entradas().front());
    ASSERT_TRUE(vuelo);
    reloj.avanzar(400ms);
    EXPECT_EQ(llegadas, 0);
    EXPECT_LT(vuelo->avance(), 0.82);
    // Del 65 % al final de un salto, sin fotogramas en medio.
    reloj.saltar(400ms);
    EXPECT_EQ(llegadas, 1);
    reloj.avanzar(100ms);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(llegadas, 1);
    EXPECT_TRUE(navegador.overlay()->entradas().isEmpty());
}

TEST_F(Piezas, SinCapaEncimaElVueloSoloLlega)
{
    QWidget suelto;
    int llegadas = 0;
    volarAPantalla(
        &suelto, [&] { ++llegadas; }, 1, QRectF(0, 0, 10, 10), QRectF(0, 0, 10, 10));
    EXPECT_EQ(llegadas, 1);
}

TEST_F(Piezas, ConLaPreferenciaDeNoAnimarTodoSaltaASuEstadoFinal)
{
    Movimiento::instancia().forzar(true);
    const auto restablecer = qScopeGuard([] { Movimiento::instancia().forzar(std::nullopt); });
    Banco b(rejilla(16, 4) + "," + texto("a", 1300, 100));
    b.controller.seleccionar(u"k"_s);
    const qint64 t = reloj.monotonoMs().count();
    ASSERT_FALSE(b.piezas().botones().empty());
    EXPECT_FALSE(b.piezas().animando(t));
    b.mover(b.piezas().botones().front().rect.center());
    EXPECT_FALSE(b.piezas().animando(t));
    // La ficha no vuela: la llegada corre en el acto y no queda nada en la capa.
    Navegador navegador;
    mostrar(&navegador, QSize(400, 300));
    int llegadas = 0;
    volarAPantalla(
        &navegador, [&] { ++llegadas; }, 1, QRectF(0, 0, 100, 100), QRectF(0, 0, 100, 100));
    EXPECT_EQ(llegadas, 1);
    EXPECT_TRUE(navegador.overlay()->entradas().isEmpty());
}

} // namespace PiezasLienzoTest
