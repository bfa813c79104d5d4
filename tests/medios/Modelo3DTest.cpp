// El elemento 3D: su marcador quieto sin URL o bajo medios quietos, la capa sobre el lienzo colocada con
// la transformación del árbol y sus botones, los colores de las piezas y el perfil web endurecido.

#include "ApoyoEscena.h"
#include "Esperar.h"
#include "RelojFalso.h"
#include "UtilWidgets.h"

#include "Main/Navegacion/Pestanas/GestorEnlaces/Diagrama/Escena/Modelo3DDiagrama.h"
#include "Main/Navegacion/Pestanas/GestorEnlaces/Diagrama/Escena/PantallaDiagramaWidget.h"
#include "Plataforma/Fuentes/Fuentes.h"
#include "Plataforma/Web/VistaWeb.h"

#include <QWebEngineProfile>
#include <QWebEngineSettings>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Chromium bajo la plataforma offscreen de las pruebas: sin sandbox ni GPU.
const bool banderasWeb = [] {
    // Runs during static initialisation, before main and therefore before any test. Qt WebEngine
    // reads these variables when it starts, so setting them inside a test could come too late.
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--no-sandbox --disable-gpu");
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    return true;
}();

using ApoyoEscena::Valores;

// Splices its arguments into the JSON as they are, without escaping. The extra text goes right
// after the closing quote of the url, so it must begin with a comma; left empty, the object simply
// closes there.
std::string modelo(const std::string& url, const std::string& extra = {})
{
    return R"({"id":"m3","tipo":"modelo3d","marco":{"x":10,"y":20,"ancho":200,"alto":150},"url":")" + url +
           R"(")" + extra + "}";
}

// Returns the first child of node m3 if it is a 3D model, and null if the node does not exist, has
// no children or holds something else. The scene keeps ownership, so the pointer is valid only
// while the scene lives.
Modelo3DDiagrama* modeloDe(const EscenaDiagrama& escena)
{
    NodoDiagrama* e = escena.nodo(u"m3"_s);
    return e && !e->hijos().empty() ? dynamic_cast<Modelo3DDiagrama*>(e->hijos().front().get()) : nullptr;
}

TEST(Modelo3D, BotonesDeCatorceAVeintiocho)
{
    // The first two sizes land on the ends of the range, 14 and 28, and the third falls between
    // them with 20.
    EXPECT_EQ(Modelo3DDiagrama::tamanoBoton(QSizeF(200, 600)), 14);
    EXPECT_EQ(Modelo3DDiagrama::tamanoBoton(QSizeF(960, 960)), 28);
    EXPECT_EQ(Modelo3DDiagrama::tamanoBoton(QSizeF(480, 500)), 20);
}

TEST(Modelo3D, SinUrlOBajoMediosQuietosElMarcadorYNingunaCapa)
{
    Valores v;
    const struct
    {
        // Each case has a single reason to stay still: the first has a live context but no URL,
        // the second a valid URL under a static context. Either one must be enough.
        std::string url;
        ContextoDiagrama contexto;
    } casos[] = {{"", v.contexto()}, {"https://x.test/planta.glb", ContextoDiagrama::estatico()}};
    for (const auto& c : casos) {
        // A fresh clock for each case, declared before the canvas that receives its address so
        // that it is destroyed after it.
        RelojFalso reloj;
        PantallaDiagramaWidget lienzo(ApoyoEscena::pantalla(modelo(c.url)), c.contexto, nullptr, &reloj);
        UtilWidgets::mostrar(&lienzo, QSize(400, 320));
        // The canvas is captured before looking at the element, so a null layer cannot be
        // explained by nothing having been painted yet.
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
    // The text starts with the comma that modelo() needs. The initial view is the second of the
    // list, so finding "b" shown later proves that vistaInicial is honoured and not just the first
    // entry.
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
    // Being a direct child of the canvas, the layer has its geometry in canvas coordinates, which
    // is what the next comparison relies on.
    EXPECT_EQ(m->capa()->parentWidget(), &lienzo);
    // The frame in the JSON is x 10, y 20, 200 by 150. At double scale it becomes 20, 40, 400 by
    // 300.
    EXPECT_EQ(m->capa()->geometry(), QRect(20, 40, 400, 300));
    EXPECT_TRUE(m->conRecorrido());
    EXPECT_TRUE(m->conVistas());
    EXPECT_EQ(m->vistaMostrada(), u"b"_s);
    // Recorrer y las dos vistas, dentro de la capa.
    const QList<QWidget*> hijos = m->capa()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    // Only direct children are counted, so widgets nested inside a button do not alter the number.
    EXPECT_EQ(hijos.size(), 4);
    for (QWidget* h : hijos)
        EXPECT_TRUE(m->capa()->rect().contains(h->geometry())) << h->metaObject()->className();
    // The shown view changes at once, without a web page being there to confirm it.
    m->mostrarVista(u"a"_s);
    EXPECT_EQ(m->vistaMostrada(), u"a"_s);
    // Sin página adjunta, capturar da nada al momento.
    EXPECT_FALSE(esperar(m->controlador()->capturar()).has_value());
    // Al acercar, la capa sigue al elemento.
    lienzo.fijarZoom(2, QPointF(0, 0));
    UtilWidgets::capturar(&lienzo);
    // The window's factor of 2 and the zoom's factor of 2 multiply: 10 becomes 40, 20 becomes 80,
    // and 200 by 150 becomes 800 by 600. Anchoring the zoom at the origin adds no displacement.
    EXPECT_EQ(m->capa()->geometry(), QRect(40, 80, 800, 600));
    UtilWidgets::guardarCaptura(&lienzo, QStringLiteral(VELMORA_DIR_BUILD "/modelo3d.png"));
}

TEST(Modelo3D, FueraDelVisorSinRecorridoNiVistas)
{
    Valores v;
    const std::string extra =
        R"(,"recorrible":true,"vistas":[{"id":"a","nombre":"Frente","orbita":"0deg 75deg 2m"}])";
    // The scene is built directly, with no canvas widget around it. The JSON still asks for a
    // walkthrough and a view, so the two false results come from the context and not from absent
    // data.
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
    // The cast is unchecked; it holds because modelo() always writes the type modelo3d.
    const auto e = std::static_pointer_cast<const Elemento3D>(ApoyoEscena::elemento(modelo(
        "https://x.test/p.glb",
        R"(,"piezas":[{"idSvg":"tapa","fuente":{"controlUuid":"eq","parametroId":1},"reglas":[{"operador":"mayor","valor":0,"color":2148606515}]},)"
        R"({"idSvg":"base","fuente":{"controlUuid":"eq","parametroId":1},"reglas":[{"operador":"mayor","valor":0,"color":4279312947}]},)"
        R"({"idSvg":"sin","fuente":{"controlUuid":"eq","parametroId":2},"reglas":[{"operador":"mayor","valor":0,"color":4279312947}]}],)"
        R"("puntos":[{"id":"p1","posicion":[0,1,0],"fuente":{"controlUuid":"eq","parametroId":1},"decimales":1},)"
        R"({"id":"p2","posicion":[1,0,0],"fuente":{"controlUuid":"eq","parametroId":2}},{"id":"p3","posicion":[0,0,1]}])")));
    Valores v;
    // The key joins the controlUuid and the parametroId of the source with a #. Parameter 2 is
    // left without a value on purpose, for the cases below.
    v.fijar(u"eq#1"_s, 5);
    const ContextoDiagrama c = v.contexto();
    const QHash<QString, QString> colores = coloresPiezas(*e, c.valor);
    // The JSON number is 0x80112233 with alpha in front, and the text carries alpha at the end.
    // The opaque 0xFF112233 drops it and becomes #112233.
    EXPECT_EQ(colores.value(u"tapa"_s), u"#11223380"_s);
    EXPECT_EQ(colores.value(u"base"_s), u"#112233"_s);
    // This piece reads parameter 2, which has no value, so its rule cannot match and the piece
    // gets no entry at all.
    EXPECT_FALSE(colores.contains(u"sin"_s));
    // With an empty value source the result is empty, instead of a call to a function that is not
    // there.
    EXPECT_TRUE(coloresPiezas(*e, {}).isEmpty());
    const DatosModelo3D datos = datosModelo3D(*e, c);
    ASSERT_EQ(datos.puntos.size(), 3);
    // Three outcomes for a point: a value of 5 with one decimal gives "5.0", a source without a
    // value gives a dash, and a point without a source has no text.
    EXPECT_EQ(datos.puntos[0].texto, u"5.0"_s);
    EXPECT_EQ(datos.puntos[1].texto, u"—"_s);
    EXPECT_FALSE(datos.puntos[2].texto.has_value());
}

TEST(PerfilWeb, EndurecidoYSinNavegarAFicherosNiJavascript)
{
    QWebEngineProfile* p = PerfilWeb::perfil();
    // An off-the-record profile keeps its cookies and cache in memory and leaves nothing on disk.
    EXPECT_TRUE(p->isOffTheRecord());
    EXPECT_FALSE(p->settings()->testAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls));
    EXPECT_FALSE(p->settings()->testAttribute(QWebEngineSettings::PluginsEnabled));
    EXPECT_FALSE(p->settings()->testAttribute(QWebEngineSettings::JavascriptCanOpenWindows));
    for (const char* permitida :
         {"https://cdn.test/three.js", "http://127.0.0.1:8080/x", "about:blank", "data:text/html,hola"})
        EXPECT_TRUE(PerfilWeb::navegacionPermitida(QUrl(QString::fromUtf8(permitida)))) << permitida;
    // The scheme alone does not decide: about:blank passes above while about:config is refused
    // here, and an http address without a host is refused too.
    for (const char* prohibida : {"file:///etc/passwd", "javascript:alert(1)", "ftp://x.test/a",
                                  "qrc:/x.html", "about:config", "http:relativo"})
        EXPECT_FALSE(PerfilWeb::navegacionPermitida(QUrl(QString::fromUtf8(prohibida)))) << prohibida;
}

TEST(Visor3D, ConGeneradorLaPaginaCargaEnLaVistaWebSobreElLienzo)
{
    // The generator is registered globally and not on one canvas, so it has to be in place before
    // the canvas is created and is cleared at the end; other tests here count on having no page.
    Visor3D::fijarGenerador(
        [](const OpcionesVisor3D& o) -> QString {
            // The URL is placed inside markup, so it is escaped to keep its characters from being
            // read as tags.
            return u"<html><body style='background:#00ff00'>"_s + o.url.toHtmlEscaped() + u"</body></html>"_s;
        },
        QUrl(u"https://visor.test/"_s));
    Valores v;
    // No fake clock is passed here, because Chromium loads the page in real time.
    PantallaDiagramaWidget lienzo(ApoyoEscena::pantalla(modelo("https://x.test/planta.glb")), v.contexto());
    UtilWidgets::mostrar(&lienzo, QSize(400, 320));
    UtilWidgets::capturar(&lienzo);
    Modelo3DDiagrama* m = modeloDe(lienzo.escena());
    ASSERT_NE(m, nullptr);
    ASSERT_NE(m->capa(), nullptr);
    auto* web = m->capa()->findChild<VistaWeb*>();
    ASSERT_NE(web, nullptr);
    // Loading is asynchronous, so the condition is polled up to a limit; visibility and attachment
    // are checked only once it holds.
    ASSERT_TRUE(esperarQue([&] { return web->cargada(); }, 30000));
    EXPECT_TRUE(web->isVisible());
    EXPECT_TRUE(m->controlador()->adjuntada());
    // La página no da cámara: nada.
    EXPECT_FALSE(esperar(m->controlador()->capturar()).has_value());
    Visor3D::fijarGenerador({}, {});
}

} // namespace
