// El elemento 3D: su marcador quieto sin URL o bajo medios quietos, la capa sobre el lienzo colocada con
// la transformación del árbol y sus botones, los colores de las piezas y el perfil web endurecido.

#include "ApoyoEscena.h"
#include "Esperar.h"
#include "RelojFalso.h"
#include "UtilWidgets.h"

#include "Diagrama/Escena/Modelo3DDiagrama.h"
#include "Diagrama/Escena/PantallaDiagramaWidget.h"
#include "Diagrama/Escena/TarjetaDiagrama.h"
#include "Kit/Efectos/FundidoCruzado.h"
#include "Plataforma/Fuentes/Fuentes.h"
#include "Plataforma/Toolkit/Movimiento.h"
#include "Plataforma/Web/VistaWeb.h"

#include <QApplication>
#include <QGraphicsEffect>
#include <QLabel>
#include <QPointer>
#include <QTest>
#include <QWebEngineProfile>
#include <QWebEngineSettings>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Chromium bajo la plataforma offscreen de las pruebas: sin sandbox ni GPU.
const bool banderasWeb = [] {
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--no-sandbox --disable-gpu");
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    return true;
}();

using ApoyoEscena::Valores;

std::string modelo(const std::string& url, const std::string& extra = {})
{
    return R"({"id":"m3","tipo":"modelo3d","marco":{"x":10,"y":20,"ancho":200,"alto":150},"url":")" + url +
           R"(")" + extra + "}";
}

Modelo3DDiagrama* modeloDe(const EscenaDiagrama& escena)
{
    NodoDiagrama* e = escena.nodo(u"m3"_s);
    return e && !e->hijos().empty() ? dynamic_cast<Modelo3DDiagrama*>(e->hijos().front().get()) : nullptr;
}

TEST(Modelo3D, BotonesDeCatorceAVeintiocho)
{
    EXPECT_EQ(Modelo3DDiagrama::tamanoBoton(QSizeF(200, 600)), 14);
    EXPECT_EQ(Modelo3DDiagrama::tamanoBoton(QSizeF(960, 960)), 28);
    EXPECT_EQ(Modelo3DDiagrama::tamanoBoton(QSizeF(480, 500)), 20);
}

TEST(Modelo3D, SinUrlOBajoMediosQuietosElMarcadorYNingunaCapa)
{
    Valores v;
    const struct
    {
        std::string url;
        ContextoDiagrama contexto;
    } casos[] = {{"", v.contexto()}, {"https://x.test/planta.glb", ContextoDiagrama::estatico()}};
    for (const auto& c : casos) {
        RelojFalso reloj;
        PantallaDiagramaWidget lienzo(ApoyoEscena::pantalla(modelo(c.url)), c.contexto, nullptr, &reloj);
        UtilWidgets::mostrar(&lienzo, QSize(400, 320));
        UtilWidgets::capturar(&lienzo);
        Modelo3DDiagrama* m = modeloDe(lienzo.escena());
        ASSERT_NE(m, nullptr);
        EXPECT_TRUE(m->conMarcador());
        EXPECT_EQ(m->capa(), nullptr);
    }
}

TEST(Modelo3D, LaCapaVaSobreElLienzoEnElSitioDelElementoConSusBotones)
{
    Fuentes::registrar();
    RelojFalso reloj;
    Valores v;
    const std::string extra =
        R"(,"recorrible":true,"vistas":[{"id":"a","nombre":"Frente","orbita":"0deg 75deg 2m"},)"
        R"({"id":"b","nombre":"Lado","orbita":"90deg 75deg 2m"}],"vistaInicial":"b")";
    PantallaDiagramaWidget lienzo(ApoyoEscena::pantalla(modelo("https://x.test/planta.glb", extra)),
                                  v.contexto(), nullptr, &reloj);
    // El doble del tamaño de diseño: la capa, al doble.
    UtilWidgets::mostrar(&lienzo, QSize(800, 640));
    UtilWidgets::capturar(&lienzo);
    Modelo3DDiagrama* m = modeloDe(lienzo.escena());
    ASSERT_NE(m, nullptr);
    ASSERT_NE(m->capa(), nullptr);
    EXPECT_EQ(m->capa()->parentWidget(), &lienzo);
    EXPECT_EQ(m->capa()->geometry(), QRect(20, 40, 400, 300));
    EXPECT_TRUE(m->conRecorrido());
    EXPECT_TRUE(m->conVistas());
    EXPECT_EQ(m->vistaMostrada(), u"b"_s);
    // Recorrer y las dos vistas, dentro de la capa.
    const QList<QWidget*> hijos = m->capa()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    EXPECT_EQ(hijos.size(), 4);
    for (QWidget* h : hijos)
        EXPECT_TRUE(m->capa()->rect().contains(h->geometry())) << h->metaObject()->className();
    m->mostrarVista(u"a"_s);
    EXPECT_EQ(m->vistaMostrada(), u"a"_s);
    // Sin página adjunta, capturar da nada al momento.
    EXPECT_FALSE(esperar(m->controlador()->capturar()).has_value());
    // Al acercar, la capa sigue al elemento. Con otra escala la capa de fondo se rehace por partes, con un
    // presupuesto de tiempo real por fotograma: en una máquina cargada el elemento puede llegar unos
    // fotogramas después.
    lienzo.fijarZoom(2, QPointF(0, 0));
    const QRect esperada(40, 80, 800, 600);
    esperarQue([&] {
        UtilWidgets::capturar(&lienzo);
        return m->capa()->geometry() == esperada;
    });
    EXPECT_EQ(m->capa()->geometry(), esperada);
    UtilWidgets::guardarCaptura(&lienzo, QStringLiteral(VELMORA_DIR_BUILD "/modelo3d.png"));
}

// Una tarjeta con un modelo 3D en el centro: su capa va sobre la caja del centro, no sobre el origen.
const std::string tarjeta3D =
    R"({"id":"tj","tipo":"tarjeta","marco":{"x":30,"y":50,"ancho":200,"alto":240},"titulo":"Planta",)"
    R"("centro":"modelo3d","modelo3D":"https://x.test/planta.glb"})";

TarjetaDiagrama* tarjetaDe(const EscenaDiagrama& escena)
{
    NodoDiagrama* e = escena.nodo(u"tj"_s);
    return e && !e->hijos().empty() ? dynamic_cast<TarjetaDiagrama*>(e->hijos().front().get()) : nullptr;
}

// La caja del centro de la tarjeta en píxeles del lienzo, con el zoom `zoom` desde el origen.
QRect cajaCentro(const TarjetaDiagrama& t, const NodoDiagrama& elemento, double zoom)
{
    const QRectF enTarjeta = t.centro()->rect();
    const QRectF enDiseno = (t.transformacion() * elemento.transformacion()).mapRect(enTarjeta);
    return QRectF(enDiseno.topLeft() * zoom, enDiseno.size() * zoom).toAlignedRect();
}

TEST(Modelo3D, EnUnaTarjetaLaCapaVaSobreLaCajaDelCentro)
{
    // Con movimiento, como en el editor y el visor por omisión; al acabar, lo del sistema.
    struct ConMovimiento
    {
        ConMovimiento() { Movimiento::instancia().forzar(false); }
        ~ConMovimiento() { Movimiento::instancia().forzar(std::nullopt); }
    } conMovimiento;
    Fuentes::registrar();
    RelojFalso reloj;
    Valores v;
    ContextoDiagrama contexto = v.contexto();
    contexto.interactivo = true;
    PantallaDiagramaWidget lienzo(ApoyoEscena::pantalla(tarjeta3D), contexto, nullptr, &reloj);
    UtilWidgets::mostrar(&lienzo, QSize(400, 320));
    UtilWidgets::capturar(&lienzo);
    TarjetaDiagrama* t = tarjetaDe(lienzo.escena());
    ASSERT_NE(t, nullptr);
    auto* m = dynamic_cast<Modelo3DDiagrama*>(t->centro());
    ASSERT_NE(m, nullptr);
    ASSERT_NE(m->capa(), nullptr);
    const NodoDiagrama& elemento = *lienzo.escena().nodo(u"tj"_s);
    EXPECT_EQ(m->capa()->parentWidget(), &lienzo);
    EXPECT_FALSE(t->centro()->rect().isEmpty());
    EXPECT_EQ(m->capa()->geometry(), cajaCentro(*t, elemento, 1));
    // Bajo el puntero (en la cabecera) la tarjeta se levanta e inclina y su cuerpo se pinta en una imagen
    // aparte: la capa sigue sobre la caja, movida solo lo que la levanta (unos px), no en el origen de esa
    // imagen (a la distancia de la esquina de la tarjeta al lienzo).
    QTest::mouseMove(&lienzo, QPoint(50, 65));
    reloj.avanzar(std::chrono::milliseconds(400));
    UtilWidgets::capturar(&lienzo);
    const QRect caja = cajaCentro(*t, elemento, 1);
    const QRect levantada = m->capa()->geometry();
    EXPECT_LE((QPointF(levantada.center()) - QPointF(caja.center())).manhattanLength(), 0.2 * caja.height())
        << levantada.x() << "," << levantada.y() << " frente a " << caja.x() << "," << caja.y();
    EXPECT_NEAR(levantada.width(), caja.width(), 0.1 * caja.width());
    EXPECT_NEAR(levantada.height(), caja.height(), 0.1 * caja.height());
    UtilWidgets::guardarCaptura(&lienzo, QStringLiteral(VELMORA_DIR_BUILD "/tarjeta3d.png"));
    // Fuera la tarjeta vuelve a su sitio y, al acercar, la capa sigue a la caja.
    QTest::mouseMove(&lienzo, QPoint(380, 300));
    reloj.avanzar(std::chrono::milliseconds(600));
    UtilWidgets::capturar(&lienzo);
    EXPECT_EQ(m->capa()->geometry(), caja);
    lienzo.fijarZoom(2, QPointF(0, 0));
    UtilWidgets::capturar(&lienzo);
    EXPECT_EQ(m->capa()->geometry(), cajaCentro(*t, elemento, 2));
}

// Los botones de la capa (sin el visor), en orden: recorrido y vistas.
QList<QWidget*> botones(const Modelo3DDiagrama& m)
{
    QList<QWidget*> b;
    for (QWidget* h : m.capa()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (!qobject_cast<Visor3D*>(h))
            b.append(h);
    return b;
}

// El aspecto de un botón tal como se pinta: el color del relleno junto al borde izquierdo de la píldora
// y el ancho opaco de su fila central.
struct Aspecto
{
    QColor relleno;
    int ancho = 0;
};

Aspecto aspecto(QWidget* boton)
{
    QImage img(boton->size(), QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    boton->render(&img, QPoint(), QRegion(), QWidget::DrawChildren);
    const int y = img.height() / 2;
    int primero = -1;
    int ultimo = -1;
    for (int x = 0; x < img.width(); ++x) {
        if (qAlpha(img.pixel(x, y)) > 200) {
            if (primero < 0)
                primero = x;
            ultimo = x;
        }
    }
    if (primero < 0)
        return {};
    return {QColor::fromRgba(img.pixel(primero + 3, y)), ultimo - primero + 1};
}

class Botones3D : public ::testing::TestWithParam<bool>
{
protected:
    void TearDown() override { Movimiento::instancia().forzar(std::nullopt); }
};

// Con movimiento, el relleno funde en 180 ms y el puntero hace crecer el botón a 1.05 en 140 ms; con
// «Reducir movimiento», todo cambia de golpe.
TEST_P(Botones3D, ElRellenoFundeYElPunteroLoHaceCrecer)
{
    const bool reducido = GetParam();
    Movimiento::instancia().forzar(reducido);
    Fuentes::registrar();
    RelojFalso reloj;
    Valores v;
    const std::string extra =
        R"(,"recorrible":true,"vistas":[{"id":"a","nombre":"Frente","orbita":"0deg 75deg 2m"},)"
        R"({"id":"b","nombre":"Lado","orbita":"90deg 75deg 2m"}],"vistaInicial":"b")";
    PantallaDiagramaWidget lienzo(ApoyoEscena::pantalla(modelo("https://x.test/planta.glb", extra)),
                                  v.contexto(), nullptr, &reloj);
    UtilWidgets::mostrar(&lienzo, QSize(800, 640));
    UtilWidgets::capturar(&lienzo);
    Modelo3DDiagrama* m = modeloDe(lienzo.escena());
    ASSERT_NE(m, nullptr);
    ASSERT_NE(m->capa(), nullptr);
    const QList<QWidget*> b = botones(*m);
    ASSERT_EQ(b.size(), 3);
    QWidget* frente = b[1];
    QWidget* lado = b[2];
    const QColor blancoInicial = aspecto(frente).relleno;
    const QColor acentoInicial = aspecto(lado).relleno;
    EXPECT_GT(blancoInicial.green(), 230);
    EXPECT_LT(acentoInicial.green(), 60);
    EXPECT_GT(acentoInicial.red(), 170);

    m->mostrarVista(u"a"_s);
    reloj.avanzar(std::chrono::milliseconds(90));
    const QColor medio = aspecto(frente).relleno;
    if (reducido) {
        EXPECT_LT(medio.green(), 60);
    } else {
        // A medio camino entre el blanco y el acento.
        EXPECT_GT(medio.green(), 90);
        EXPECT_LT(medio.green(), 200);
    }
    reloj.avanzar(std::chrono::milliseconds(120));
    EXPECT_LT(aspecto(frente).relleno.green(), 60);
    EXPECT_GT(aspecto(lado).relleno.green(), 230);

    // Bajo el puntero: 1.05 veces más ancho; al salir, como antes.
    const int ancho = aspecto(frente).ancho;
    ASSERT_GT(ancho, 20);
    QEnterEvent entra(QPointF(5, 5), QPointF(5, 5), frente->mapToGlobal(QPointF(5, 5)));
    QCoreApplication::sendEvent(frente, &entra);
    reloj.avanzar(std::chrono::milliseconds(reducido ? 1 : 70));
    if (!reducido) {
        EXPECT_GT(aspecto(frente).ancho, ancho);
        EXPECT_LT(aspecto(frente).ancho, ancho * 1.05 - 1);
    }
    reloj.avanzar(std::chrono::milliseconds(100));
    EXPECT_NEAR(aspecto(frente).ancho, ancho * 1.05, 2);
    EXPECT_EQ(frente->cursor().shape(), Qt::PointingHandCursor);
    QEvent sale(QEvent::Leave);
    QCoreApplication::sendEvent(frente, &sale);
    reloj.avanzar(std::chrono::milliseconds(200));
    EXPECT_EQ(aspecto(frente).ancho, ancho);
    // El crecimiento cabe en la capa: la píldora sigue a b de los bordes.
    for (QWidget* h : b)
        EXPECT_TRUE(m->capa()->rect().contains(h->geometry()));
}

INSTANTIATE_TEST_SUITE_P(Movimiento, Botones3D, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Reducido" : "Animado"; });

// Un toque en el visor corre la acción al momento y lo deja pulsado 140 ms: la opacidad baja hacia 0.6
// con salida cúbica y vuelve a 1.
TEST(Modelo3D, ElToqueLoPulsaCientoCuarentaMs)
{
    RelojFalso reloj;
    Valores v;
    ContextoDiagrama c = v.contexto();
    int pulsaciones = 0;
    c.alPulsarBoton = [&](const AccionBoton&, const std::optional<ContrasenaBoton>&) { ++pulsaciones; };
    PantallaDiagramaWidget lienzo(
        ApoyoEscena::pantalla(
            modelo("https://x.test/planta.glb",
                   R"(,"interactivo":true,"accion":{"tipo":"irAPantalla","pantallaId":"p2"})")),
        c, nullptr, &reloj);
    UtilWidgets::mostrar(&lienzo, QSize(400, 320));
    UtilWidgets::capturar(&lienzo);
    Modelo3DDiagrama* m = modeloDe(lienzo.escena());
    ASSERT_NE(m, nullptr);
    ASSERT_NE(m->capa(), nullptr);
    auto* visor = m->capa()->findChild<Visor3D*>();
    ASSERT_NE(visor, nullptr);
    ASSERT_TRUE(visor->opciones().alTocar);
    visor->opciones().alTocar();
    EXPECT_EQ(pulsaciones, 1);
    EXPECT_TRUE(m->pulsado());
    reloj.avanzar(std::chrono::milliseconds(35));
    // Salida cúbica: a un cuarto del tiempo ya va más de un tercio del camino (la lineal, menos).
    EXPECT_LT(m->opacidadVisor(), 0.87);
    EXPECT_GT(m->opacidadVisor(), 0.6);
    EXPECT_DOUBLE_EQ(visor->opacidad(), m->opacidadVisor());
    reloj.avanzar(std::chrono::milliseconds(105));
    EXPECT_FALSE(m->pulsado());
    EXPECT_NEAR(m->opacidadVisor(), 0.6, 0.01);
    // La vuelta sale de donde iba, sin salto, y también con salida cúbica.
    reloj.avanzar(std::chrono::milliseconds(50));
    EXPECT_GT(m->opacidadVisor(), 0.8);
    EXPECT_LT(m->opacidadVisor(), 1.0);
    reloj.avanzar(std::chrono::milliseconds(150));
    EXPECT_DOUBLE_EQ(m->opacidadVisor(), 1.0);
    EXPECT_DOUBLE_EQ(visor->opacidad(), 1.0);
}

// «Recorrer» con recorrido completo pide al visor que lo abra con la cámara (ninguna sin página), el
// rectángulo del elemento en pantalla y una acción de cierre que no hace nada si la vista ya no está.
TEST(Modelo3D, RecorrerAbreElRecorridoDelVisorConSuRectanguloYSuCierre)
{
    Fuentes::registrar();
    RelojFalso reloj;
    Valores v;
    ContextoDiagrama c = v.contexto();
    std::optional<AperturaRecorrido> abierta;
    c.abrirRecorrido = [&](const AperturaRecorrido& a) { abierta = a; };
    auto lienzo = std::make_unique<PantallaDiagramaWidget>(
        ApoyoEscena::pantalla(
            modelo("https://x.test/planta.glb", R"(,"recorrible":true,"recorridoCompleto":true)")),
        c, nullptr, &reloj);
    UtilWidgets::mostrar(lienzo.get(), QSize(400, 320));
    UtilWidgets::capturar(lienzo.get());
    Modelo3DDiagrama* m = modeloDe(lienzo->escena());
    ASSERT_NE(m, nullptr);
    ASSERT_NE(m->capa(), nullptr);
    QWidget* recorrer = botones(*m).value(0);
    ASSERT_NE(recorrer, nullptr);
    const QPointF dentro = QRectF(recorrer->rect()).center();
    QMouseEvent suelta(QEvent::MouseButtonRelease, dentro, recorrer->mapToGlobal(dentro), Qt::LeftButton,
                       Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(recorrer, &suelta);
    ASSERT_TRUE(esperarQue([&] { return abierta.has_value(); }, 5000));
    ASSERT_TRUE(abierta->elemento);
    EXPECT_EQ(abierta->elemento->id(), u"m3"_s);
    EXPECT_FALSE(abierta->camara.has_value());
    ASSERT_TRUE(abierta->rectangulo.has_value());
    EXPECT_EQ(abierta->rectangulo->toRect(), QRect(m->capa()->mapToGlobal(QPoint()), m->capa()->size()));
    ASSERT_TRUE(abierta->alCerrar);
    abierta->alCerrar();
    lienzo.reset();
    abierta->alCerrar();
}

// Sin acción de toque, el visor no se puede tocar.
TEST(Modelo3D, SinAccionElVisorNoTieneToque)
{
    RelojFalso reloj;
    Valores v;
    PantallaDiagramaWidget lienzo(ApoyoEscena::pantalla(modelo("https://x.test/planta.glb")), v.contexto(),
                                  nullptr, &reloj);
    UtilWidgets::mostrar(&lienzo, QSize(400, 320));
    UtilWidgets::capturar(&lienzo);
    Modelo3DDiagrama* m = modeloDe(lienzo.escena());
    ASSERT_NE(m, nullptr);
    ASSERT_NE(m->capa(), nullptr);
    EXPECT_FALSE(m->capa()->findChild<Visor3D*>()->opciones().alTocar);
}

TEST(Modelo3D, FueraDelVisorSinRecorridoNiVistas)
{
    Valores v;
    const std::string extra =
        R"(,"recorrible":true,"vistas":[{"id":"a","nombre":"Frente","orbita":"0deg 75deg 2m"}])";
    EscenaDiagrama escena(ApoyoEscena::pantalla(modelo("https://x.test/planta.glb", extra)),
                          v.contexto(true));
    Modelo3DDiagrama* m = modeloDe(escena);
    ASSERT_NE(m, nullptr);
    EXPECT_FALSE(m->conRecorrido());
    EXPECT_FALSE(m->conVistas());
    // Pintado fuera de un lienzo (exportar): el marcador, sin capa.
    ApoyoEscena::pintar(escena);
    EXPECT_EQ(m->capa(), nullptr);
}

TEST(Modelo3D, ColoresDePiezasConAlfaSoloSiNoEsOpaco)
{
    const auto e = std::static_pointer_cast<const Elemento3D>(ApoyoEscena::elemento(modelo(
        "https://x.test/p.glb",
        R"(,"piezas":[{"idSvg":"tapa","fuente":{"controlUuid":"eq","parametroId":1},"reglas":[{"operador":"mayor","valor":0,"color":2148606515}]},)"
        R"({"idSvg":"base","fuente":{"controlUuid":"eq","parametroId":1},"reglas":[{"operador":"mayor","valor":0,"color":4279312947}]},)"
        R"({"idSvg":"sin","fuente":{"controlUuid":"eq","parametroId":2},"reglas":[{"operador":"mayor","valor":0,"color":4279312947}]}],)"
        R"("puntos":[{"id":"p1","posicion":[0,1,0],"fuente":{"controlUuid":"eq","parametroId":1},"decimales":1},)"
        R"({"id":"p2","posicion":[1,0,0],"fuente":{"controlUuid":"eq","parametroId":2}},{"id":"p3","posicion":[0,0,1]}])")));
    Valores v;
    v.fijar(u"eq#1"_s, 5);
    const ContextoDiagrama c = v.contexto();
    const QHash<QString, QString> colores = coloresPiezas(*e, c.valor);
    EXPECT_EQ(colores.value(u"tapa"_s), u"#11223380"_s);
    EXPECT_EQ(colores.value(u"base"_s), u"#112233"_s);
    EXPECT_FALSE(colores.contains(u"sin"_s));
    EXPECT_TRUE(coloresPiezas(*e, {}).isEmpty());
    const DatosModelo3D datos = datosModelo3D(*e, c);
    ASSERT_EQ(datos.puntos.size(), 3);
    EXPECT_EQ(datos.puntos[0].texto, u"5.0"_s);
    EXPECT_EQ(datos.puntos[1].texto, u"—"_s);
    EXPECT_FALSE(datos.puntos[2].texto.has_value());
}

TEST(PerfilWeb, EndurecidoYSinNavegarAFicherosNiJavascript)
{
    QWebEngineProfile* p = PerfilWeb::perfil();
    EXPECT_TRUE(p->isOffTheRecord());
    EXPECT_FALSE(p->settings()->testAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls));
    EXPECT_FALSE(p->settings()->testAttribute(QWebEngineSettings::PluginsEnabled));
    EXPECT_FALSE(p->settings()->testAttribute(QWebEngineSettings::JavascriptCanOpenWindows));
    for (const char* permitida :
         {"https://cdn.test/three.js", "http://127.0.0.1:8080/x", "about:blank", "data:text/html,hola"})
        EXPECT_TRUE(PerfilWeb::navegacionPermitida(QUrl(QString::fromUtf8(permitida)))) << permitida;
    for (const char* prohibida : {"file:///etc/passwd", "javascript:alert(1)", "ftp://x.test/a",
                                  "qrc:/x.html", "about:config", "http:relativo"})
        EXPECT_FALSE(PerfilWeb::navegacionPermitida(QUrl(QString::fromUtf8(prohibida)))) << prohibida;
}

TEST(PerfilWeb, LaGlDeSoftwareSeReconocePorSuRenderizador)
{
    struct Caso
    {
        const char* renderizador;
        bool software;
    };
    const Caso casos[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"softpipe", true},
        {"Software Rasterizer", true},
        {"Mesa DRI swrast", true},
        // La de AMD también nombra LLVM (su compilador de sombreado): es una GPU.
        {"AMD Radeon RX 580 Series (polaris10, LLVM 15.0.6, DRM 3.49, 6.1.0-13-amd64)", false},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"NVIDIA GeForce GTX 1060/PCIe/SSE2", false},
        {"", false},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(PerfilWeb::esRenderizadorSoftware(QString::fromUtf8(c.renderizador)), c.software)
            << c.renderizador;
}

// El cuerpo que se funde a un lienzo con un modelo 3D (la tarjeta que se abre): el lienzo crea la capa con su
// vista web al pintarse a media animación, y desde el fotograma siguiente ya no pasa por el efecto; la foto
// se sigue desvaneciendo encima. Un cambio desde un lienzo que ya la tiene no le pone efecto y toma la foto
// de lo que enseña la ventana.
TEST(Modelo3D, ElFundidoDeUnLienzoConVistaWebLaDejaFueraDelEfecto)
{
    Fuentes::registrar();
    Movimiento::instancia().forzar(false);
    RelojFalso reloj;
    Valores v;
    QWidget padre;
    UtilWidgets::mostrar(&padre, QSize(500, 400));
    auto* antes = new QLabel(u"Cargando"_s, &padre);
    antes->setGeometry(padre.rect());
    antes->show();
    QApplication::processEvents();
    QPointer<FundidoCruzado> f = FundidoCruzado::antesDeCambiar(antes, std::chrono::milliseconds(360), 0.96);
    ASSERT_TRUE(f);
    antes->hide();
    antes->deleteLater();
    auto* lienzo = new PantallaDiagramaWidget(ApoyoEscena::pantalla(modelo("https://x.test/planta.glb")),
                                              v.contexto(), &padre, &reloj);
    lienzo->setGeometry(padre.rect());
    lienzo->show();
    f->seguir(lienzo);
    EXPECT_NE(lienzo->graphicsEffect(), nullptr);
    // Los primeros fotogramas del lienzo, bajo el fundido: el que pinta el modelo crea su capa.
    Modelo3DDiagrama* m = modeloDe(lienzo->escena());
    ASSERT_NE(m, nullptr);
    for (int i = 0; i < 10 && !m->capa(); ++i) {
        reloj.avanzar(std::chrono::milliseconds(16));
        QApplication::processEvents();
    }
    ASSERT_NE(m->capa(), nullptr);
    EXPECT_TRUE(VistaWeb::hayDentro(lienzo));
    reloj.avanzar(std::chrono::milliseconds(32));
    EXPECT_EQ(lienzo->graphicsEffect(), nullptr);
    ASSERT_TRUE(f);
    EXPECT_GT(f->progreso(), 0.0);
    EXPECT_LT(f->progreso(), 1.0);
    reloj.avanzar(std::chrono::milliseconds(400));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(f.isNull());

    QPointer<FundidoCruzado> otro = FundidoCruzado::antesDeCambiar(lienzo, std::chrono::milliseconds(250));
    ASSERT_TRUE(otro);
    EXPECT_EQ(lienzo->graphicsEffect(), nullptr);
    reloj.avanzar(std::chrono::milliseconds(300));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(otro.isNull());
    Movimiento::instancia().forzar(std::nullopt);
}

TEST(Visor3D, ConGeneradorLaPaginaCargaEnLaVistaWebSobreElLienzo)
{
    Visor3D::fijarGenerador(
        [](const OpcionesVisor3D& o) -> QString {
            return u"<html><body style='background:#00ff00'>"_s + o.url.toHtmlEscaped() + u"</body></html>"_s;
        },
        QUrl(u"https://visor.test/"_s));
    Valores v;
    PantallaDiagramaWidget lienzo(ApoyoEscena::pantalla(modelo("https://x.test/planta.glb")), v.contexto());
    UtilWidgets::mostrar(&lienzo, QSize(400, 320));
    UtilWidgets::capturar(&lienzo);
    Modelo3DDiagrama* m = modeloDe(lienzo.escena());
    ASSERT_NE(m, nullptr);
    ASSERT_NE(m->capa(), nullptr);
    auto* web = m->capa()->findChild<VistaWeb*>();
    ASSERT_NE(web, nullptr);
    ASSERT_TRUE(esperarQue([&] { return web->cargada(); }, 30000));
    EXPECT_TRUE(web->isVisible());
    EXPECT_TRUE(m->controlador()->adjuntada());
    // La página no da cámara: nada.
    EXPECT_FALSE(esperar(m->controlador()->capturar()).has_value());
    Visor3D::fijarGenerador({}, {});
}

} // namespace
