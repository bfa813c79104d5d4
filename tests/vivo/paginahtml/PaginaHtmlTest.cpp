// La página HTML viva en Qt WebEngine de verdad (bajo Xvfb), con páginas subidas al servidor local: los datos
// que llegan con "datosdiagrama" al cargar y al cambiar, el zoom sin recargar, las escrituras que contesta el
// visor según el elemento, su clave y su valor, los enlaces que salen y las ventanas nuevas bloqueados, una
// página que pide la dirección de otra guardada y no recibe nada, y la miniatura de un HTML.

#include "ApoyoBackend.h"
#include "Esperar.h"

#include "Diagrama/Documento/Diagrama.h"
#include "Diagrama/Documento/ElementoHtml.h"
#include "Plataforma/Web/EsquemaWeb.h"
#include "Plataforma/Web/VistaWeb.h"
#include "Vivo/Bibliotecas/BibliotecaHtmlRepositorio.h"
#include "Vivo/Bibliotecas/FuncionesHtml.h"
#include "Vivo/PaginaHtml/HtmlDiagrama.h"
#include "Vivo/PaginaHtml/PaginaHtml.h"

#include <QImage>
#include <QTest>
#include <QThreadPool>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using json = nlohmann::ordered_json;

// (El apagado de LSan de las páginas de Chromium lo pone GaleriaVistaTest para todo el ejecutable.)

namespace PaginaHtmlPrueba {

// The variable exists only so that the lambda runs during static initialisation, before main. Qt
// reads the platform when the application object is created and Chromium reads its flags when the
// engine starts, so setting them inside a test would be too late.
const bool banderasWeb = [] {
    // Without a display the platform already chosen in the environment is left alone.
    if (!qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb");
    qunsetenv("QT_XCB_GL_INTEGRATION");
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--no-sandbox");
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    return true;
}();

// One signed-in client, created on first use and shared by the tests that need the library.
ClienteBackend& admin()
{
    static auto c = ApoyoBackend::clienteConSesion("paginahtml@velmora.test", "Secreto-PaginaHtml1", "admin");
    return *c;
}

// Building the repository calls admin() first, so the client is finished before it and, as statics
// die in reverse order, outlives the repository that points to it.
BibliotecaHtmlRepositorio& biblioteca()
{
    static BibliotecaHtmlRepositorio repo(&admin());
    return repo;
}

// Sube una página y la olvida de la caché: la página viva la baja del servidor.
QString subir(const QString& html)
{
    // A failed upload records a failure and returns an empty path instead of reading a result that
    // isn't there.
    auto r = esperar(biblioteca().subir(html.toUtf8(), std::nullopt, u"Prueba"_s));
    EXPECT_TRUE(r.ok()) << (r.ok() ? "" : r.error().texto().toStdString());
    BibliotecaHtmlRepositorio::olvidarCaches();
    return r.ok() ? r->ruta() : QString();
}

// Makes the asynchronous runJavaScript look like a plain call by waiting up to 10 s for its
// callback. The separate flag is needed because a script that yields undefined gives an invalid
// QVariant, which would look the same as no answer yet.
QVariant evaluar(PaginaHtml* p, const QString& script)
{
    QVariant resultado;
    bool hecho = false;
    p->web()->vista()->page()->runJavaScript(script, [&](const QVariant& v) {
        resultado = v;
        hecho = true;
    });
    EXPECT_TRUE(esperarQue([&] { return hecho; }, 10000)) << script.toStdString();
    return resultado;
}

// Una ventana con la página a 640 × 400, cargada.
struct Montaje
{
    // The window owns the page as its child widget, so `pagina` is a plain pointer and must not be
    // deleted by hand.
    QWidget ventana;
    PaginaHtml* pagina = nullptr;

    explicit Montaje(EntradasPaginaHtml e)
    {
        ventana.resize(640, 400);
        pagina = new PaginaHtml(&biblioteca(), std::move(e), &ventana);
        pagina->setGeometry(0, 0, 640, 400);
        ventana.show();
        // The wait also ends on an error, so a failed download shows up at once and not after the
        // 30 s.
        EXPECT_TRUE(esperarQue([&] { return pagina->cargado() || pagina->error(); }, 30000));
        EXPECT_FALSE(pagina->error());
    }
};

// Un elemento `html` leído de su documento.
std::shared_ptr<const ElementoHtml> elemento(const std::string& campos)
{
    // `campos` is pasted right after a comma, so it must be one or more JSON fields with no comma
    // at either end. The cast below holds because the type is fixed to "html" here.
    const auto d = Diagrama::desdeJson(json::parse(
        R"({"pantallas":[{"id":"p","elementos":[{"tipo":"html","id":"h","x":0,"y":0,"ancho":320,"alto":200,)" +
        campos + "}]}]}"));
    EXPECT_EQ(d.pantallas().size(), 1);
    return std::static_pointer_cast<const ElementoHtml>(d.pantallas().at(0).elementos().at(0));
}

// Each event is stored as text when it arrives, so the tests can compare exactly what was sent. A
// reload would start with an empty `__eventos`, so finding two events after a change shows that
// the same page received both.
const char* const paginaEventos = R"(<html><body><p id="p">Válvula ñ</p><script>
window.__eventos = [];
window.addEventListener('datosdiagrama', function (e) { window.__eventos.push(JSON.stringify(e.detail)); });
window.__cargadaUnaVez = (window.__cargadaUnaVez || 0) + 1;
</script></body></html>)";

TEST(PaginaHtmlWeb, LosDatosLleganAlCargarYAlCambiarYElZoomSinRecargar)
{
    EntradasPaginaHtml e;
    e.ruta = subir(QString::fromUtf8(paginaEventos));
    e.nombre = u"Eventos"_s;
    // Los datos, dados antes de que cargue: llegan una vez, justo al cargar.
    e.datos = QByteArray(R"({"valores":{"t":21.5},"textos":{"t":"21,5 °C"},"escribibles":{}})");
    // The page gets its own copy of the inputs, which lets the test change `e` and hand it over
    // again below.
    Montaje m(e);
    ASSERT_TRUE(esperarQue([&] { return evaluar(m.pagina, u"window.__eventos.length"_s).toInt() == 1; }));
    EXPECT_EQ(evaluar(m.pagina, u"window.__eventos[0]"_s).toString(),
              uR"({"valores":{"t":21.5},"textos":{"t":"21,5 °C"},"escribibles":{}})"_s);
    // Besides the event, the data stays in `window.datosDiagrama`, and it must follow each change:
    // 21.5 now and 22 after the next one.
    EXPECT_EQ(evaluar(m.pagina, u"window.datosDiagrama.valores.t"_s).toDouble(), 21.5);
    EXPECT_EQ(evaluar(m.pagina, u"document.documentElement.style.zoom"_s).toString(), QString());
    // Un cambio de datos y de zoom llega a la página viva; los mismos datos otra vez, no.
    e.datos = QByteArray(R"({"valores":{"t":22},"textos":{"t":"22,0 °C"},"escribibles":{}})");
    e.zoom = 1.5;
    m.pagina->reconstruir(e);
    ASSERT_TRUE(esperarQue([&] { return evaluar(m.pagina, u"window.__eventos.length"_s).toInt() == 2; }));
    EXPECT_EQ(evaluar(m.pagina, u"window.datosDiagrama.valores.t"_s).toInt(), 22);
    EXPECT_TRUE(esperarQue(
        [&] { return evaluar(m.pagina, u"document.documentElement.style.zoom"_s).toString() == u"1.5"; }));
    // Same inputs as the last call, so nothing may be sent. An event that must not come can't be
    // waited for, hence the fixed pause before counting.
    m.pagina->reconstruir(e);
    QTest::qWait(300);
    EXPECT_EQ(evaluar(m.pagina, u"window.__eventos.length"_s).toInt(), 2);
    EXPECT_EQ(evaluar(m.pagina, u"window.__cargadaUnaVez"_s).toInt(), 1);
}

TEST(PaginaHtmlWeb, SinDatosLaPaginaNoRecibeNada)
{
    EntradasPaginaHtml e;
    e.ruta = subir(QString::fromUtf8(paginaEventos));
    Montaje m(e);
    QTest::qWait(300);
    EXPECT_EQ(evaluar(m.pagina, u"window.__eventos.length"_s).toInt(), 0);
    // The variable must not even exist, so a page can tell having no data from having empty data.
    EXPECT_EQ(evaluar(m.pagina, u"typeof window.datosDiagrama"_s).toString(), u"undefined"_s);
    // Sin <meta charset>, la página se lee en UTF-8, como se guardó.
    EXPECT_EQ(evaluar(m.pagina, u"document.characterSet"_s).toString(), u"UTF-8"_s);
    EXPECT_EQ(evaluar(m.pagina, u"document.getElementById('p').textContent"_s).toString(), u"Válvula ñ"_s);
}

TEST(PaginaHtmlWeb, UnaEscrituraLlegaAlVisorYContestaSegunElElementoLaClaveYElValor)
{
    // `w` asks for a write and, when its promise settles, stores the answer as "key=true" or
    // "key=false".
    const QString ruta = subir(uR"(<html><body><script>
window.__res = [];
window.w = function (k, v) { window.__escribirDiagrama(k, v).then(function (ok) { window.__res.push(k + '=' + ok); }); };
</script></body></html>)"_s);
    // Declares a single key, "consigna", bound to parameter 7. It ends without a comma so that
    // each case can append the write permission or leave it out.
    const std::string datos =
        R"("ruta":")" + ruta.toStdString() +
        R"(","datos":[{"clave":"consigna","fuente":{"controlUuid":"u1","parametroId":7}}])";
    struct Escrita
    {
        qint64 parametro;
        double valor;
    };
    QList<Escrita> escritas;
    bool visorDeja = true;
    ContextoDiagrama c;
    c.valor = [](const ReferenciaParametro&) -> std::optional<double> { return 7.0; };
    c.tipoEscritura = [](const ReferenciaParametro&) -> std::optional<QString> { return u"valor"_s; };
    // Plays the part of the viewer: records what reaches it and answers at once. It captures by
    // reference, so each case can change `visorDeja` and clear the list without building another
    // context.
    c.escribirDesdePagina = [&](const ReferenciaParametro& r, double v, std::function<void(bool)> hecho) {
        escritas.append({r.parametroId(), v});
        hecho(visorDeja);
    };
    // `respuestas` is what the page is told and `escritas` is how many requests reach the viewer.
    // In the first case only 5.5 gets there: "otra" isn't a declared key and 'abc' isn't a number,
    // so both are answered false earlier. In the second the viewer is asked and its refusal goes
    // back to the page. In the third it's never asked.
    const struct
    {
        const char* nombre;
        bool permitir;
        bool visor;
        QString llamadas;
        QStringList respuestas;
        int escritas;
    } casos[] = {
        {"ConPermiso",
         true,
         true,
         u"w('consigna', 5.5); w('otra', 5); w('consigna', 'abc')"_s,
         {u"consigna=true"_s, u"otra=false"_s, u"consigna=false"_s},
         1},
        {"ElVisorNoDeja", true, false, u"w('consigna', 4)"_s, {u"consigna=false"_s}, 1},
        {"SinPermiso", false, true, u"w('consigna', 4)"_s, {u"consigna=false"_s}, 0},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        escritas.clear();
        visorDeja = caso.visor;
        const auto h = elemento(datos + (caso.permitir ? R"(,"permitirEscritura":true)" : ""));
        // Declared before the Montaje, so the node and its element outlive the page built from
        // their inputs.
        HtmlDiagrama nodo(QRectF(0, 0, 320, 200), {h, &biblioteca(), true}, c);
        const EntradasPaginaHtml e = nodo.entradasPagina(c);
        ASSERT_EQ(e.datos.has_value(), true);
        // The page also learns from the data which keys it may write: one with permission, none
        // without it.
        EXPECT_EQ(json::parse(e.datos->toStdString())["escribibles"].size(), caso.permitir ? 1u : 0u);
        Montaje m(e);
        evaluar(m.pagina, caso.llamadas);
        // The calls return before their promises settle, so the test waits until there are as many
        // answers as expected.
        ASSERT_TRUE(esperarQue(
            [&] { return evaluar(m.pagina, u"window.__res.length"_s).toInt() == caso.respuestas.size(); }));
        QStringList respuestas = evaluar(m.pagina, u"window.__res.join('|')"_s).toString().split(u'|');
        // Answers may arrive in any order, so both lists are sorted before they are compared.
        respuestas.sort();
        QStringList esperadas = caso.respuestas;
        esperadas.sort();
        EXPECT_EQ(respuestas, esperadas);
        // Has to be an ASSERT, because the first entry is read right after it.
        ASSERT_EQ(escritas.size(), caso.escritas);
        if (caso.escritas > 0) {
            EXPECT_EQ(escritas[0].parametro, 7);
            EXPECT_EQ(escritas[0].valor, caso.visor ? 5.5 : 4.0);
        }
    }
}

TEST(PaginaHtmlWeb, LosEnlacesFueraYLasVentanasNuevasNoHacenNada)
{
    EntradasPaginaHtml e;
    // The 2000 px block puts the anchor's target far below the 400 px window, so following the
    // anchor has to scroll well past the 500 px checked at the end.
    e.ruta = subir(uR"(<html><body style="height:3000px">
<a id="fuera" href="https://example.com/">fuera</a> <a id="ancla" href="#abajo">ancla</a>
<div style="height:2000px"></div><p id="abajo">abajo</p></body></html>)"_s);
    Montaje m(e);
    const QUrl antes = m.pagina->web()->vista()->url();
    EXPECT_EQ(antes.scheme(), u"velmora"_s);
    // A blocked window.open returns null to the script.
    EXPECT_EQ(evaluar(m.pagina, u"window.open('https://example.com/') === null"_s).toBool(), true);
    evaluar(m.pagina, u"document.getElementById('fuera').click()"_s);
    // Un clic de verdad en el enlace, también.
    const QVariant caja = evaluar(m.pagina, u"(function(){var r=document.getElementById('fuera')"
                                            u".getBoundingClientRect();return [r.left+4,r.top+4];})()"_s);
    const QVariantList xy = caja.toList();
    ASSERT_EQ(xy.size(), 2);
    // QWebEngineView hands its input to an inner widget, its focus proxy, so the mouse event has
    // to be sent there. The 4 px added above move the point from the corner of the link to its
    // inside.
    QWidget* destino = m.pagina->web()->vista()->focusProxy();
    ASSERT_TRUE(destino);
    QTest::mouseClick(destino, Qt::LeftButton, {}, QPoint(xy[0].toInt(), xy[1].toInt()));
    // Leaves time for a navigation to start if one were allowed; without the pause the address
    // would match simply because nothing had happened yet.
    QTest::qWait(500);
    EXPECT_EQ(m.pagina->web()->vista()->url(), antes);
    EXPECT_EQ(evaluar(m.pagina, u"location.hostname"_s).toString(), antes.host());
    // El ancla de la misma página sigue llevando a su sitio.
    evaluar(m.pagina, u"document.getElementById('ancla').click()"_s);
    // Jumping to an anchor is a navigation too, so blocking them all would break links within the
    // page.
    EXPECT_TRUE(esperarQue([&] { return evaluar(m.pagina, u"window.scrollY"_s).toInt() > 500; }));
    EXPECT_EQ(evaluar(m.pagina, u"location.hash"_s).toString(), u"#abajo"_s);
}

TEST(PaginaHtmlWeb, UnaPaginaNoLeeOtraGuardadaPeroSiSusPropiosBytes)
{
    // Otra página servida a la vez, con algo que la primera no debe leer.
    const QUrl otra = EsquemaWeb::registrarPagina(QByteArray("<p>secreto de la otra</p>"));
    // Removes the second page from the scheme on leaving the test, also when an ASSERT returns
    // early.
    struct Olvidar
    {
        QUrl url;
        ~Olvidar() { EsquemaWeb::olvidarPagina(url); }
    } olvidar{otra};
    EntradasPaginaHtml e;
    // `__leido` is null while a request is pending, then "ok:" plus the body, or "error". The try
    // covers browsers' refusals that are thrown by open or send instead of reaching onerror.
    e.ruta = subir(uR"(<html><body><script>
window.leer = function (url) {
  window.__leido = null;
  var x = new XMLHttpRequest();
  x.onload = function () { window.__leido = 'ok:' + x.responseText; };
  x.onerror = function () { window.__leido = 'error'; };
  try { x.open('GET', url); x.send(); } catch (e) { window.__leido = 'error'; }
};
</script></body></html>)"_s);
    Montaje m(e);
    evaluar(m.pagina, u"leer('"_s + otra.toString() + u"')"_s);
    ASSERT_TRUE(esperarQue([&] { return !evaluar(m.pagina, u"window.__leido"_s).isNull(); }));
    EXPECT_EQ(evaluar(m.pagina, u"window.__leido"_s).toString(), u"error"_s);
    // Tampoco en un marco.
    evaluar(m.pagina, u"var f=document.createElement('iframe');f.src='"_s + otra.toString() +
                          u"';document.body.appendChild(f);"_s);
    QTest::qWait(800);
    // `f` is still there because a top-level var stays global between scripts. A frame of another
    // origin gives a null contentDocument, which ends as an empty string, as does an exception.
    EXPECT_NE(evaluar(m.pagina, u"(function(){try{return f.contentDocument&&f.contentDocument.body"
                                u"?f.contentDocument.body.innerText:'';}catch(e){return '';}})()"_s)
                  .toString(),
              u"secreto de la otra"_s);
    // Su propia dirección sí la lee: el esquema sirve, solo que a cada una lo suyo.
    evaluar(m.pagina, u"leer(location.href)"_s);
    // leer() sets `__leido` back to null before it sends, and evaluar() has already waited for
    // that call, so this can't pick up the "error" of the first read.
    ASSERT_TRUE(esperarQue([&] { return !evaluar(m.pagina, u"window.__leido"_s).isNull(); }));
    EXPECT_TRUE(evaluar(m.pagina, u"window.__leido"_s).toString().startsWith(u"ok:"_s));
    // Y una página olvidada ya no se sirve a nadie.
    const QUrl propia = m.pagina->direccion();
    // Only `transparente` changes, and that is enough for the page to give up its old address. The
    // address is copied beforehand because it's the old one that must be gone.
    m.pagina->reconstruir([&] {
        EntradasPaginaHtml otraRuta = e;
        otraRuta.transparente = true;
        return otraRuta;
    }());
    EXPECT_FALSE(EsquemaWeb::esPaginaRegistrada(propia));
}

TEST(PaginaHtmlWeb, LaMiniaturaDeUnHtmlNoEstaVacia)
{
    const QString html = uR"(<html><body style="margin:0;background:#fff">
<div style="width:640px;height:400px;background:#be2918"></div><h1>Enfriadora</h1></body></html>)"_s;
    // Both ways of capturing must give a usable picture, so the same checks run on each.
    for (const bool soloHtml2canvas : {false, true}) {
        SCOPED_TRACE(soloHtml2canvas ? "html2canvas" : "vista");
        CapturaHtml::fijarSoloHtml2canvas(soloHtml2canvas);
        const auto jpeg = esperar(miniaturaHtml(html));
        // The switch is static and would affect later captures, so it's put back before the first
        // ASSERT that could leave the test.
        CapturaHtml::fijarSoloHtml2canvas(false);
        ASSERT_TRUE(jpeg);
        const QImage img = QImage::fromData(*jpeg, "JPEG");
        ASSERT_FALSE(img.isNull());
        // Both sizes have the same 1.6 proportion, so sampling at an eighth of each side lands on
        // the same part of the page: pixel (120, 75) in one and (96, 60) in the other.
        EXPECT_EQ(img.size(), soloHtml2canvas ? QSize(768, 480) : QSize(960, 600));
        EXPECT_FALSE(imagenVacia(img));
        // El bloque rojo arriba a la izquierda, el blanco abajo a la derecha.
        const QColor rojo = img.pixelColor(img.width() / 8, img.height() / 8);
        // The block is #be2918, that is red 190 and green 41. JPEG doesn't keep colours exactly,
        // so the limits leave a wide margin.
        EXPECT_GT(rojo.red(), 150);
        EXPECT_LT(rojo.green(), 90);
        const QColor blanco = img.pixelColor(img.width() - 10, img.height() - 10);
        EXPECT_GT(blanco.green(), 200);
    }
}

TEST(PaginaHtmlWeb, UnaPaginaQueNoSePuedeBajarMuestraElFallo)
{
    EntradasPaginaHtml e;
    e.ruta = u"biblioteca/no-existe.html"_s;
    e.nombre = u"Perdida"_s;
    QWidget ventana;
    ventana.resize(320, 200);
    // Montaje isn't used here because it takes any load error as a test failure.
    auto* p = new PaginaHtml(&biblioteca(), e, &ventana);
    p->setGeometry(0, 0, 320, 200);
    ventana.show();
    ASSERT_TRUE(esperarQue([&] { return p->error().has_value(); }, 30000));
    EXPECT_EQ(*p->error(), u"No se pudo cargar la página"_s);
    // After a failed download there is no web view at all, so code that uses web() must allow for
    // null.
    EXPECT_EQ(p->web(), nullptr);
}

TEST(PaginaHtmlPuro, EscalaDeRenderConTopeYPasos)
{
    // The scale moves in steps of 0.025: 1.0123 is 40.49 steps and gives 1.0, while 1.0130 is
    // 40.52 and gives 1.025. 0.01 is raised to the minimum of 0.25, and a zero side or a NaN scale
    // gives no value. For 3000 × 1000 at 2.0 the width would be 6000, so the scale is capped at
    // 4096 / 3000, about 1.365.
    const struct
    {
        QSizeF tamano;
        double s;
        std::optional<double> escala;
    } casos[] = {
        {{300, 200}, 3.0, 3.0},    {{300, 200}, 1.5 * 2, 3.0},    {{3000, 1000}, 2.0, 4096.0 / 3000},
        {{100, 100}, 0.01, 0.25},  {{0, 100}, 1.0, std::nullopt}, {{100, 100}, qQNaN(), std::nullopt},
        {{100, 100}, 1.0123, 1.0}, {{100, 100}, 1.0130, 1.025},
    };
    for (const auto& c : casos) {
        const auto e = PaginaHtml::escalaVisible(c.tamano, c.s);
        ASSERT_EQ(e.has_value(), c.escala.has_value()) << c.s;
        if (e) {
            // Con tope, el paso se toma hacia abajo: nunca pasa de 4096.
            const double esperada =
                c.tamano.width() == 3000 ? std::floor(*c.escala / 0.025) * 0.025 : *c.escala;
            EXPECT_NEAR(*e, esperada, 1e-9) << c.s;
            // The capped case shows why its step goes down: 1.365 becomes 1.35 and 4050 px, while
            // the next step up, 1.375, would give 4125.
            EXPECT_LE(std::max(c.tamano.width(), c.tamano.height()) * *e, 4096 + 1e-6);
        }
    }
    // A whole number still gets its decimal part.
    EXPECT_EQ(PaginaHtml::real(1), u"1.0"_s);
    EXPECT_EQ(PaginaHtml::real(1.5), u"1.5"_s);
    // El guion va antes del último "</body>" y lleva el zoom escrito como real.
    const QString d = PaginaHtml::documento(u"<p>a</p></BODY></body>"_s, 1);
    // The input closes the body twice, in capitals and in lower case. A script put before the
    // first one would leave "</BODY></body>" at the end, and this check would fail.
    EXPECT_TRUE(d.endsWith(u"</script></body>"_s));
    EXPECT_TRUE(d.contains(u"window.__ponerZoom(1.0)"_s));
}

} // namespace PaginaHtmlPrueba
