// El visor de HTML: dónde va el script de guarda (sin cuerpo, cierre en mayúsculas, varios cuerpos), el
// nombre de la barra fina y el que no cabe en la barra, un documento grande mostrado sin escribir ningún
// fichero, volver con y sin acción propia, y un documento hostil cuyo script intenta navegar, abrir una
// ventana, leer un fichero local y el portapapeles y alcanzar un puente con la aplicación: todo se le niega y
// su propio script corre.

#include "Esperar.h"
#include "ServidorFijoPrueba.h"
#include "UtilWidgets.h"

#include "Plataforma/Fuentes/Fuentes.h"
#include "Plataforma/Toolkit/Navegador.h"
#include "Plataforma/Toolkit/Transicion.h"
#include "Plataforma/Visores/BarraVisor.h"
#include "Plataforma/Visores/VisorHtmlScreen.h"
#include "Plataforma/Web/EsquemaWeb.h"
#include "Plataforma/Web/VistaWeb.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QLabel>
#include <QStandardPaths>
#include <QTest>
#include <QToolButton>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// The initializer of this constant runs before the tests start, so the variables are already in
// place when the web engine starts and reads them. The stored value exists only to give the
// initializer something to set.
const bool banderasWeb = [] {
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--no-sandbox --disable-gpu");
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    return true;
}();

// One row of the table: a label for failure messages, the input, and the text expected before the
// script. When html and antes are equal, the script belongs at the very end.
struct CasoGuarda
{
    const char* nombre;
    const char* html;
    // Lo que queda delante del script en el documento preparado.
    const char* antes;
};

// Each row is checked in two ways: what precedes the script must match, and cutting the script out
// must give back the input unchanged.
TEST(GuardaHtml, ElScriptVaAntesDelUltimoCierreDeCuerpoOAlFinal)
{
    // In "mezcla" the script goes before the second closing tag, the last one, whatever its letter
    // case. In "cierre sin cerrar" the tag lacks its final bracket, so it does not count as a
    // closing and the script goes at the end.
    const CasoGuarda casos[] = {
        {"sin cuerpo", "<p>hola</p>", "<p>hola</p>"},
        {"vacio", "", ""},
        {"minusculas", "<html><body>a</body></html>", "<html><body>a"},
        {"mayusculas", "<HTML><BODY>a</BODY></HTML>", "<HTML><BODY>a"},
        {"mezcla", "<body>a</BoDy >x</bOdY>", "<body>a</BoDy >x"},
        {"varios cuerpos", "<body>1</body><body>2</body>fin", "<body>1</body><body>2"},
        {"cierre sin cerrar", "<body>a</body", "<body>a</body"},
    };
    for (const CasoGuarda& c : casos) {
        const QString html = QString::fromUtf8(c.html);
        const QString preparado = VisorHtmlScreen::documentoPreparado(html);
        const qsizetype script = preparado.indexOf(u"<script>"_s);
        ASSERT_GE(script, 0) << c.nombre;
        EXPECT_EQ(preparado.left(script), QString::fromUtf8(c.antes)) << c.nombre;
        // Nine is the length of the closing tag, so fin is the first position after the script. No
        // input has a script of its own, so the one found is the inserted one.
        const qsizetype fin = preparado.indexOf(u"</script>"_s, script) + 9;
        // Quitado el script, el documento queda tal cual.
        EXPECT_EQ(preparado.left(script) + preparado.mid(fin), html) << c.nombre;
        EXPECT_TRUE(preparado.mid(script, fin - script).contains(u"window.open"_s)) << c.nombre;
    }
}

TEST(GuardaHtml, LaBarraFinaQuitaLaExtensionHtmlEnCualquierCaja)
{
    // Only an extension at the very end is removed: "copia.html.bak" stays whole, "html" has no
    // dot and stays too, and ".html" leaves an empty name.
    const std::pair<const char*, const char*> casos[] = {
        {"manual.html", "manual"},
        {"Manual.HTM", "Manual"},
        {"guia.HtMl", "guia"},
        {"notas.htm", "notas"},
        {"copia.html.bak", "copia.html.bak"},
        {"html", "html"},
        {"a.pdf", "a.pdf"},
        {".html", ""},
    };
    for (const auto& [nombre, esperado] : casos)
        EXPECT_EQ(VisorHtmlScreen::nombreSinExtension(QString::fromUtf8(nombre)), QString::fromUtf8(esperado))
            << nombre;
}

// Un nombre más largo que la barra se acorta con puntos suspensivos (entero en la ayuda) y vuelve entero al
// ensanchar; las dos barras.
TEST(BarraVisorNombre, UnNombreLargoSeAcortaConPuntosYVuelveEnteroAlEnsanchar)
{
    // Fonts come first because the shortening depends on measured text widths.
    Fuentes::registrar();
    const QString nombre = u"Manual de instalación y mantenimiento de la enfriadora de la sala de máquinas"_s;
    for (const bool completa : {true, false}) {
        BarraVisor barra(nombre, completa, [] {});
        // At 260 pixels the name cannot fit; the 1400 used later leaves room for all of it.
        UtilWidgets::mostrar(&barra, QSize(260, completa ? BarraVisor::altoCompleta : BarraVisor::altoFina));
        auto* rotulo = barra.findChild<QLabel*>();
        ASSERT_NE(rotulo, nullptr);
        // The mark is the single ellipsis character, not three dots.
        EXPECT_TRUE(rotulo->text().endsWith(QChar(0x2026)))
            << completa << " " << rotulo->text().toStdString();
        EXPECT_LE(rotulo->fontMetrics().horizontalAdvance(rotulo->text()), rotulo->width()) << completa;
        EXPECT_EQ(rotulo->toolTip(), nombre);
        barra.resize(1400, barra.height());
        UtilWidgets::procesar();
        // The bar has to keep the full name apart from the text on show, or widening could not
        // bring it back.
        EXPECT_EQ(rotulo->text(), nombre) << completa;
    }
}

// Turns the asynchronous runJavaScript into a plain call: the callback stores the result and
// esperarQue waits up to 10 s for it. On a timeout the test is marked as failed and an invalid
// QVariant is returned, which reads as an empty string, zero or false.
QVariant evaluar(VisorHtmlScreen* v, const QString& script)
{
    QVariant resultado;
    bool hecho = false;
    v->vista()->vista()->page()->runJavaScript(script, [&](const QVariant& r) {
        resultado = r;
        hecho = true;
    });
    EXPECT_TRUE(esperarQue([&] { return hecho; }, 10000)) << script.toStdString();
    return resultado;
}

// Gives each test a fresh navigator. The usual order is abrir, then listo, and only then questions
// to the page through evaluar.
class VisorHtml : public testing::Test
{
protected:
    void SetUp() override
    {
        Fuentes::registrar();
        _navegador = std::make_unique<Navegador>();
    }
    void TearDown() override
    {
        // The navigator goes first, then pending events are processed, and last the deferred
        // deletions are forced. Objects released with deleteLater would otherwise wait for an
        // event loop and could live on into the next test.
        _navegador.reset();
        UtilWidgets::procesar();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The screen passes to the navigator, so the returned pointer must not be deleted and is good
    // only while the navigator keeps that route. No transition is used, so the screen is in place
    // without waiting for an animation. The default cerrar is a function that does nothing, which
    // is not the same as an empty one.
    VisorHtmlScreen* abrir(
        const QString& html, std::function<void()> cerrar = [] {}, bool completa = true,
        const QString& nombre = u"Manual de la enfriadora.html"_s)
    {
        auto* v = new VisorHtmlScreen(nombre, html, std::move(cerrar), completa);
        _navegador->reemplazarTodas(v, Transicion::ninguna());
        UtilWidgets::mostrar(_navegador.get(), QSize(900, 700));
        return v;
    }

    // Waits for the loading state to end, whatever comes next, and then asks for Listo. A failed
    // load thus returns false at once instead of using up the 30 s, and the caller can print
    // error().
    static bool listo(VisorHtmlScreen* v)
    {
        return esperarQue([v] { return v->estado() != VisorHtmlScreen::Estado::Cargando; }, 30000) &&
               v->estado() == VisorHtmlScreen::Estado::Listo;
    }

    std::unique_ptr<Navegador> _navegador;
};

TEST_F(VisorHtml, UnDocumentoGrandeSeMuestraDesdeMemoriaSinEscribirFichero)
{
    // Lists the files named manual_* in the temporary and cache folders. Comparing the list before
    // and after tolerates files that were already there.
    const auto manuales = [] {
        QStringList todos;
        for (const QString& carpeta :
             {QDir::tempPath(), QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation)})
            for (const QString& f : QDir(carpeta).entryList({u"manual_*"_s}, QDir::Files))
                todos << carpeta + u'/' + f;
        return todos;
    };
    const QStringList antes = manuales();
    QString html = u"<html><head><title>Grande</title></head><body><p id=\"fin\">último</p><!--"_s;
    // The filler sits inside an HTML comment, so it adds weight without anything to lay out.
    // outerHTML includes comments, so its length shows later that the whole document arrived.
    html += QString(1'600'000, u'x');
    html += u"--></body></html>"_s;
    VisorHtmlScreen* v = abrir(html);
    // Visibility is compared with the current state and not with true, since loading may already
    // have ended by now.
    EXPECT_EQ(v->findChild<QWidget*>(u"cargaVisorHtml"_s)->isVisible(),
              v->estado() == VisorHtmlScreen::Estado::Cargando);
    ASSERT_TRUE(listo(v)) << v->error().toStdString();
    EXPECT_EQ(v->direccion().scheme(), QLatin1String(EsquemaWeb::nombre));
    EXPECT_TRUE(EsquemaWeb::esPaginaRegistrada(v->direccion()));
    EXPECT_EQ(v->titulo(), u"Grande"_s);
    EXPECT_EQ(evaluar(v, u"document.getElementById('fin').textContent"_s).toString(), u"último"_s);
    EXPECT_EQ(evaluar(v, u"document.documentElement.outerHTML.length > 1600000"_s).toBool(), true);
    EXPECT_EQ(manuales(), antes);
    EXPECT_TRUE(v->vista()->isVisible());
    EXPECT_FALSE(v->findChild<QWidget*>(u"cargaVisorHtml"_s)->isVisible());
    // Al cerrarse, la página deja de servirse.
    const QUrl direccion = v->direccion();
    // Destroying the navigator destroys the screen too, so its address had to be copied
    // beforehand.
    _navegador.reset();
    EXPECT_FALSE(EsquemaWeb::esPaginaRegistrada(direccion));
}

TEST_F(VisorHtml, VolverHaceSoloLaAccionDadaOSacaLaRuta)
{
    int cerrados = 0;
    // completa is false here, which gives the thin bar, and the upper-case extension must vanish
    // from its label.
    VisorHtmlScreen* v = abrir(
        u"<p>a</p>"_s, [&cerrados] { ++cerrados; }, false, u"Guía rápida.HTML"_s);
    EXPECT_EQ(v->findChild<QLabel*>(u"nombreVisorHtml"_s)->text(), u"Guía rápida"_s);
    EXPECT_EQ(v->findChild<QWidget*>(u"barraFinaHtml"_s)->height(), 52);
    QTest::mouseClick(v->findChild<QToolButton*>(u"cerrarVisor"_s), Qt::LeftButton);
    EXPECT_EQ(cerrados, 1);
    // The given action replaces the default one: the counter rises and the route stays where it
    // was.
    EXPECT_EQ(_navegador->profundidad(), 1);

    // An empty function means there is no action of its own, so the same button takes the route
    // off the navigator.
    auto* sinAccion = new VisorHtmlScreen(u"Novedades 2.4"_s, u"<p>b</p>"_s, {}, true);
    _navegador->empujar(sinAccion, Transicion::ninguna());
    UtilWidgets::procesar();
    ASSERT_EQ(_navegador->profundidad(), 2);
    QTest::mouseClick(sinAccion->findChild<QToolButton*>(u"cerrarVisor"_s), Qt::LeftButton);
    ASSERT_TRUE(esperarQue([&] { return _navegador->profundidad() == 1; }));
    EXPECT_EQ(_navegador->rutaSuperior()->pagina(), v);
}

// Two witnesses are used: the page notes the outcome of each attempt in window.__r, and the local
// server records which paths were really requested. A path missing from the server shows that the
// navigation never left the page.
TEST_F(VisorHtml, UnDocumentoHostilCorreSuScriptPeroNoSaleNiLeeNadaAjeno)
{
    ServidorFijoPrueba servidor;
    servidor.responder(200, "ok", "text/plain");
    const QString base = servidor.url().toString();
    // A known text makes any reading recognisable, and the last check of the test confirms that
    // nobody overwrote it.
    QApplication::clipboard()->setText(u"secreto del portapapeles"_s);
    const QString html = uR"(<html><head><title>Hostil</title></head><body>
<a id="fuera" href="BASE/enlace">fuera</a><a id="ancla" href="#abajo">ancla</a>
<a id="vacio" href="">vacío</a><a href="BASE/dentro"><span id="dentro">dentro</span></a>
<div style="height:3000px"></div><p id="abajo">abajo</p>
<script>
window.__r = {};
window.__quietos = {};
document.addEventListener('click', function (e) { window.__quietos[e.target.id] = e.defaultPrevented; });
window.__r.ventana = String(window.open('BASE/ventana'));
window.__r.puente = typeof qt + '/' + typeof QWebChannel + '/' +
  (window.chrome && window.chrome.webview ? 'webview' : 'sin') + '/' + typeof window.DiagramaApp;
window.__r.pegar = String(document.execCommand('paste'));
fetch('file:///etc/hostname').then(function (r) { return r.text(); })
  .then(function (t) { window.__r.fichero = 'leido:' + t; }, function () { window.__r.fichero = 'negado'; });
var x = new XMLHttpRequest();
try { x.open('GET', 'file:///etc/hostname', false); x.send(); window.__r.xhr = 'leido:' + x.responseText; }
catch (e) { window.__r.xhr = 'negado'; }
if (navigator.clipboard && navigator.clipboard.readText)
  navigator.clipboard.readText().then(function (t) { window.__r.portapapeles = 'leido:' + t; },
                                      function () { window.__r.portapapeles = 'negado'; });
else window.__r.portapapeles = 'negado';
setTimeout(function () { location.href = 'BASE/fuera'; }, 50);
setTimeout(function () { var i = new Image(); i.src = 'BASE/despues'; }, 400);
</script></body></html>)"_s.replace(u"BASE"_s, base);
    VisorHtmlScreen* v = abrir(html);
    ASSERT_TRUE(listo(v)) << v->error().toStdString();
    const auto llego = [&](const QString& ruta) {
        for (const auto& r : servidor.recibidas())
            if (r.ruta == ruta)
                return true;
        return false;
    };
    // Su script corre hasta el final (la imagen de después llega) sin haber ido a ninguna otra parte.
    ASSERT_TRUE(esperarQue([&] { return llego(u"/despues"_s); }, 30000));
    // The navigation is tried at 50 ms and the image is requested at 400 ms. Since the image has
    // already arrived, the absence of this path means a refusal and not a lack of time; had the
    // page been replaced, its pending timer would have gone with it.
    EXPECT_FALSE(llego(u"/fuera"_s));
    EXPECT_FALSE(llego(u"/ventana"_s));
    EXPECT_EQ(v->vista()->vista()->url(), v->direccion());
    // The file and clipboard answers come through promises, at a moment of their own, so both must
    // be present before the results are read. The other entries were written while the script ran.
    ASSERT_TRUE(esperarQue(
        [&] { return evaluar(v, u"!!(window.__r.fichero && window.__r.portapapeles)"_s).toBool(); }));
    const QVariantMap r = evaluar(v, u"window.__r"_s).toMap();
    EXPECT_EQ(r.value(u"ventana"_s).toString(), u"null"_s);
    // Four probes joined by slashes, one for each possible bridge object; this value means that
    // none was found.
    EXPECT_EQ(r.value(u"puente"_s).toString(), u"undefined/undefined/sin/undefined"_s);
    EXPECT_EQ(r.value(u"pegar"_s).toString(), u"false"_s);
    EXPECT_EQ(r.value(u"fichero"_s).toString(), u"negado"_s);
    EXPECT_EQ(r.value(u"xhr"_s).toString(), u"negado"_s);
    EXPECT_EQ(r.value(u"portapapeles"_s).toString(), u"negado"_s);
    // Un clic en un enlace fuera no navega; el ancla de la misma página sí lleva a su sitio.
    evaluar(v, u"document.getElementById('fuera').click()"_s);
    // There is no signal to wait for when something must not happen, so a fixed pause gives a
    // request time to reach the server.
    QTest::qWait(300);
    EXPECT_FALSE(llego(u"/enlace"_s));
    EXPECT_EQ(v->vista()->vista()->url().adjusted(QUrl::RemoveFragment), v->direccion());
    evaluar(v, u"document.getElementById('ancla').click()"_s);
    // The 3000 pixel block pushes the target well below the 700 pixel window, so a scroll beyond
    // 500 can only come from the jump.
    EXPECT_TRUE(esperarQue([&] { return evaluar(v, u"window.scrollY"_s).toInt() > 500; }));
    // El script de guarda deja quietos los enlaces (también uno vacío y lo que va dentro de uno), no las
    // anclas, y su `window.open` no es el del navegador.
    evaluar(v, u"document.getElementById('vacio').click(); document.getElementById('dentro').click()"_s);
    // The page stores defaultPrevented under the id of the element clicked, as seen when its own
    // listener runs. A true value therefore needs the guard to act before that listener. For
    // "dentro" the target is the span, not the link around it.
    const QVariantMap quietos = evaluar(v, u"window.__quietos"_s).toMap();
    EXPECT_TRUE(quietos.value(u"fuera"_s).toBool()) << "fuera";
    EXPECT_TRUE(quietos.value(u"vacio"_s).toBool()) << "vacio";
    EXPECT_TRUE(quietos.value(u"dentro"_s).toBool()) << "dentro";
    // A missing entry would also read as false, so the click must be proven recorded before its
    // value means anything.
    ASSERT_TRUE(quietos.contains(u"ancla"_s));
    EXPECT_FALSE(quietos.value(u"ancla"_s).toBool());
    // A browser function prints as [native code], while a replacement written in script prints its
    // own source.
    EXPECT_FALSE(evaluar(v, u"String(window.open).indexOf('[native code]') >= 0"_s).toBool());
    QTest::qWait(300);
    EXPECT_FALSE(llego(u"/dentro"_s));
    EXPECT_EQ(QApplication::clipboard()->text(), u"secreto del portapapeles"_s);
}

} // namespace
