// El editor de la tarjeta de presentación sin pantalla y, con Xvfb, con Qt WebEngine de verdad: las dos
// disposiciones alrededor de 900 de ancho, "Listo" (que pide el nombre y reescribe los enlaces) y cerrar sin
// resultado a través de `editarTarjeta` sobre un navegador, los temas que dejan los datos y la imagen del
// logotipo, el deslizador de las esquinas, los colores, la subida de una imagen contra el servidor local (con
// "Listo" apagado mientras) y la vista previa: los datos antes de los scripts de la página, con cada "<"
// escapado, un solo repintado tras escribir deprisa y ninguna petición fuera del esquema propio.

#include "ApoyoBackend.h"
#include "Esperar.h"

#include "Editor/Color/ControlesColor.h"
#include "Editor/Color/SelectorColor.h"
#include "Kit/Dialogos/BotonDialogoEditor.h"
#include "Main/Navegacion/Pestanas/CodigosQr/CodigosQrRepositorio.h"
#include "Main/Navegacion/Pestanas/CodigosQr/EditorTarjetaQr.h"
#include "Main/Navegacion/Pestanas/CodigosQr/PaginaTarjetaQr.h"
#include "Main/Navegacion/Pestanas/CodigosQr/VistaPreviaTarjeta.h"
#include "Plataforma/Backend/CuboAlmacenamiento.h"
#include "Plataforma/Fuentes/Fuentes.h"
#include "Plataforma/Toolkit/Navegador.h"
#include "Plataforma/Web/EsquemaWeb.h"
#include "Plataforma/Web/VistaWeb.h"

#include <QApplication>
#include <QBuffer>
#include <QFile>
#include <QFileDialog>
#include <QFontInfo>
#include <QImage>
#include <QLineEdit>
#include <QMutex>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineUrlRequestInterceptor>
#include <QWebEngineView>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using json = nlohmann::ordered_json;

namespace EditorTarjetaPrueba {

// Initialiser at namespace scope: it runs before main, so the variables are in place before any
// QApplication reads the platform or Qt WebEngine starts Chromium. Without DISPLAY the platform
// already chosen is left alone.
const bool banderasWeb = [] {
    if (!qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb");
    // Drops an inherited value, so that the xcb plugin chooses its own GL integration.
    qunsetenv("QT_XCB_GL_INTEGRATION");
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--no-sandbox");
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    return true;
}();

// The image address and the design's "propio" go together: with both present, choosing "propio"
// again opens no file dialog, and removing the image has something to switch off.
TarjetaQr conLogoPropio()
{
    return TarjetaQr(json{{"nombre", "Ana"}, {"logo", "https://ejemplo.test/logo.png"}},
                     json{{"logo", "propio"}});
}

TEST(EditorTarjeta, LasPestanasSegunElAncho)
{
    struct Caso
    {
        int ancho;
        bool dos;
        QStringList pestanas;
    };
    const QStringList tres = {u"Datos"_s, u"Diseño"_s, u"Vista previa"_s};
    const QStringList dos = {u"Datos"_s, u"Diseño"_s};
    // 899 and 900 sit on either side of the threshold, and 900 itself already counts as two
    // columns.
    for (const Caso& c :
         {Caso{600, false, tres}, Caso{899, false, tres}, Caso{900, true, dos}, Caso{1400, true, dos}}) {
        PaginaTarjetaQr p(TarjetaQr(), std::nullopt, nullptr);
        p.resize(c.ancho, 800);
        p.show();
        EXPECT_EQ(p.dosColumnas(), c.dos) << c.ancho;
        EXPECT_EQ(p.pestanas(), c.pestanas) << c.ancho;
        if (c.dos) {
            EXPECT_EQ(p.panelDatos()->width(), PaginaTarjetaQr::anchoColumna);
            // Positions are whole pixels, so greater than anchoColumna - 1 means at or beyond the
            // right edge of the data column.
            EXPECT_GT(p.vistaPrevia()->geometry().left(), PaginaTarjetaQr::anchoColumna - 1);
        } else {
            EXPECT_EQ(p.panelDatos()->width(), c.ancho);
        }
    }
    // Al estrecharse con la vista previa a la derecha, pasa a ser la tercera pestaña (oculta en "Datos").
    PaginaTarjetaQr p(TarjetaQr(), std::nullopt, nullptr);
    // From here on a single page is resized, because what is checked is the change between layouts
    // and not just the initial one.
    p.resize(1000, 800);
    p.show();
    EXPECT_TRUE(p.vistaPrevia()->isVisible());
    p.resize(899, 800);
    EXPECT_FALSE(p.vistaPrevia()->isVisible());
    EXPECT_TRUE(p.panelDatos()->isVisible());
    // Index 2 exists only in the narrow layout. Choosing it leaves the page on a tab that will
    // disappear when it widens again.
    p.elegirPestana(2);
    EXPECT_TRUE(p.vistaPrevia()->isVisible());
    EXPECT_FALSE(p.panelDatos()->isVisible());
    EXPECT_FALSE(p.panelDiseno()->isVisible());
    // Back at 900 the selected index 2 is out of range for two tabs: the page has to fall back to
    // 0, while the preview stays visible in its own column.
    p.resize(900, 800);
    EXPECT_EQ(p.pestanas().size(), 2);
    EXPECT_EQ(p.pestanaActual(), 0) << "la tercera ya no existe";
    EXPECT_TRUE(p.vistaPrevia()->isVisible());
}

TEST(EditorTarjeta, ListoPideElNombreYDevuelveLaTarjetaConSusEnlaces)
{
    const TarjetaQr original(json{{"cargo", "Técnico"}});
    // Two levels of optional: the outer one says whether the callback has run, the inner one
    // whether it brought a card. Closing without a result is thus distinct from not having
    // finished.
    std::optional<std::optional<TarjetaQr>> fin;
    PaginaTarjetaQr p(original, std::nullopt, nullptr);
    p.alTerminar([&](std::optional<TarjetaQr> t) { fin = std::move(t); });
    p.resize(700, 900);
    p.show();
    auto* nombre = qobject_cast<QLineEdit*>(p.campo(u"nombre"_s));
    ASSERT_NE(nombre, nullptr);
    // Real key presses go through the same signals as a user's typing. With three spaces "Listo"
    // must not call the callback.
    QTest::keyClicks(nombre, u"   "_s);
    p.botonListo()->click();
    EXPECT_FALSE(fin.has_value()) << "un nombre de espacios no basta";
    // keyClicks adds to what is already there, so without clearing first the name would keep the
    // three spaces in front.
    nombre->clear();
    QTest::keyClicks(nombre, u"Ana Gomez"_s);
    auto* bio = qobject_cast<QPlainTextEdit*>(p.campo(u"bio"_s));
    ASSERT_NE(bio, nullptr);
    QTest::keyClicks(bio, u"Hola"_s);
    // Two rows are added and only the second is filled in: the blank one must stay in the list as
    // a pair of empty strings, not be dropped.
    p.botonAnadirEnlace()->click();
    p.botonAnadirEnlace()->click();
    ASSERT_EQ(p.camposEnlaces().size(), 2);
    // The spaces around the link's text are there to be trimmed: " Catalogo " is stored as
    // "Catalogo".
    QTest::keyClicks(p.camposEnlaces()[1].first, u" Catalogo "_s);
    QTest::keyClicks(p.camposEnlaces()[1].second, u"www.ejemplo.test"_s);
    p.botonListo()->click();
    ASSERT_TRUE(fin.has_value());
    ASSERT_TRUE(fin->has_value());
    const TarjetaQr& t = **fin;
    EXPECT_EQ(t.datos()["nombre"], "Ana Gomez") << "tal como se escribe";
    // A field that nobody touched passes from the received card to the returned one.
    EXPECT_EQ(t.datos()["cargo"], "Técnico");
    EXPECT_EQ(t.datos()["bio"], "Hola");
    EXPECT_EQ(t.datos()["enlaces"],
              json::parse(R"([{"texto":"","url":""},{"texto":"Catalogo","url":"www.ejemplo.test"}])"));
    // The page edits its own copy. If it shared the JSON with the caller, closing without "Listo"
    // could not discard the changes.
    EXPECT_EQ(original.datos(), (json{{"cargo", "Técnico"}})) << "la tarjeta recibida no cambia";
}

TEST(EditorTarjeta, QuitarUnEnlaceReescribeLaLista)
{
    PaginaTarjetaQr p(TarjetaQr(json{{"nombre", "A"},
                                     {"enlaces", json::array({{{"texto", "Uno"}, {"url", "u1"}},
                                                              {{"texto", "Dos"}, {"url", "u2"}}})}}),
                      std::nullopt, nullptr);
    ASSERT_EQ(p.camposEnlaces().size(), 2);
    EXPECT_EQ(p.camposEnlaces()[1].first->text(), u"Dos"_s);
    // Removing row 0 must move "Dos" up to the first place; removing by the wrong index would
    // leave "Uno".
    p.botonesQuitarEnlace()[0]->click();
    EXPECT_EQ(p.tarjeta().datos()["enlaces"], json::parse(R"([{"texto":"Dos","url":"u2"}])"));
}

// `editarTarjeta` sobre un navegador: "Listo" devuelve la tarjeta; cerrar, nada.
TEST(EditorTarjeta, EditarTarjetaSobreUnNavegador)
{
    for (const bool listo : {true, false}) {
        Navegador nav;
        nav.resize(1000, 800);
        // An empty page at the bottom of the stack: depth 2 then means that the editor is open,
        // and depth 1 that it has gone.
        nav.empujar(new QWidget, Transicion::ninguna());
        nav.show();
        std::optional<std::optional<TarjetaQr>> resultado;
        // The coroutine uses the captures of this lambda after suspending, so the closure needs a
        // name and must outlive the task; a temporary called on the spot would leave them
        // dangling. The code and the card live in the coroutine frame for the same reason.
        auto tarea = [&]() -> QCoro::Task<> {
            const QString codigo = u"abc12345"_s;
            const TarjetaQr tarjeta(json{{"nombre", "Eva"}});
            resultado = co_await editarTarjeta(&nav, codigo, nullptr, tarjeta);
        };
        auto t = tarea();
        // The click waits for the transition to end and for the editor to be the top route.
        ASSERT_TRUE(esperarQue([&] { return !nav.enTransicion() && nav.profundidad() == 2; }));
        auto* pagina = qobject_cast<PaginaTarjetaQr*>(nav.rutaSuperior()->pagina());
        ASSERT_NE(pagina, nullptr);
        (listo ? static_cast<QAbstractButton*>(pagina->botonListo()) : pagina->botonCerrar())->click();
        ASSERT_TRUE(esperarQue([&] { return resultado.has_value(); })) << listo;
        // The outer optional is already filled by the wait above. The inner one holds a card for
        // "Listo" and is empty for close.
        EXPECT_EQ(resultado->has_value(), listo);
        if (listo)
            EXPECT_EQ((**resultado).datos()["nombre"], "Eva");
        // The depth is waited for instead of read at once, since the result may arrive before the
        // route has left the stack.
        EXPECT_TRUE(esperarQue([&] { return nav.profundidad() == 1; }));
    }
}

TEST(EditorTarjeta, UnTemaDejaLosDatosYElLogoPropioVuelveSinElegirArchivo)
{
    PaginaTarjetaQr p(conLogoPropio(), std::nullopt, nullptr);
    p.resize(700, 900);
    p.show();
    ASSERT_EQ(p.chipsTemas().size(), 4);
    p.chipsTemas()[1]->click(); // "Grafito"
    // The whole design is replaced by the theme's, including its logo choice, while the image
    // address in the data survives.
    EXPECT_EQ(p.tarjeta().diseno(), TarjetaQr::temas()[1].diseno);
    EXPECT_EQ(p.tarjeta().datos()["logo"], "https://ejemplo.test/logo.png");
    // "Otro" con la imagen ya guardada no abre el diálogo de archivos (que aquí no volvería).
    p._ponerDiseno("logo", "propio");
    EXPECT_EQ(p.tarjeta().diseno()["logo"], "propio");
    // Quitar el logotipo propio mientras se usa lo apaga; quitar la foto no toca el diseño.
    p._quitarImagen(u"logo"_s);
    // Removing the image erases the "logo" key from the data and also moves the design from
    // "propio" to "ninguno", so that it does not point to an image that is gone.
    EXPECT_EQ(p.tarjeta().diseno()["logo"], "ninguno");
    EXPECT_FALSE(p.tarjeta().datos().contains("logo"));
    // Taken after the logo's removal, so that the comparison below measures only the effect of
    // removing the photo.
    const json antes = p.tarjeta().diseno();
    p._quitarImagen(u"foto"_s);
    EXPECT_EQ(p.tarjeta().diseno(), antes);
}

TEST(EditorTarjeta, ElDeslizadorDeLasEsquinas)
{
    struct Caso
    {
        json diseno;
        int posicion;
    };
    // The slider runs from 0 to 36 and clamps what it shows: 50 appears as 36 and -3 as 0, but the
    // stored radius is still 50 or -3 until someone moves it.
    for (const Caso& c :
         {Caso{json{{"radio", 50}}, 36}, Caso{json{{"radio", -3}}, 0}, Caso{json{{"radio", 10}}, 10}}) {
        PaginaTarjetaQr p(TarjetaQr(json::object(), c.diseno), std::nullopt, nullptr);
        EXPECT_EQ(p.deslizadorRadio()->value(), c.posicion) << c.diseno.dump();
        EXPECT_EQ(p.tarjeta().diseno()["radio"], c.diseno["radio"]) << "mostrar no cambia lo guardado";
    }
    // A design without a radius shows 22, the fallback position.
    TarjetaQr sinRadio;
    sinRadio.diseno().erase("radio");
    PaginaTarjetaQr p(sinRadio, std::nullopt, nullptr);
    EXPECT_EQ(p.deslizadorRadio()->value(), 22);
    // 15 is odd, and what is stored must be an even integer; which of its neighbours is chosen is
    // left open. 30 is already even and is stored as it is.
    p.deslizadorRadio()->setValue(15);
    EXPECT_TRUE(p.tarjeta().diseno()["radio"].is_number_integer());
    EXPECT_EQ(p.tarjeta().diseno()["radio"].get<int>() % 2, 0);
    p.deslizadorRadio()->setValue(30);
    EXPECT_EQ(p.tarjeta().diseno()["radio"], 30);
}

TEST(EditorTarjeta, ColoresLeidosYEscritos)
{
    struct Caso
    {
        json valor;
        QRgb color;
    };
    // Exactly six hexadecimal digits are accepted, in either case and with or without "#". Five
    // digits, eight digits, a number or a null give the opaque grey 888888 instead of an error.
    for (const Caso& c : {Caso{"#1e88e5", 0xFF1E88E5}, Caso{"1E88E5", 0xFF1E88E5}, Caso{"#1E88E", 0xFF888888},
                          Caso{"#1E88E5FF", 0xFF888888}, Caso{5, 0xFF888888}, Caso{nullptr, 0xFF888888}})
        EXPECT_EQ(PaginaTarjetaQr::_hex(c.valor).rgba(), c.color) << c.valor.dump();
    EXPECT_EQ(PaginaTarjetaQr::_aHex(QColor(0x1e, 0x88, 0xe5)), u"#1E88E5"_s);
    // Black checks the padding: each component takes two digits even when it is zero.
    EXPECT_EQ(PaginaTarjetaQr::_aHex(QColor(0, 0, 0)), u"#000000"_s);
}

// Una fila de color abre el selector; lo aplicado se guarda como "#" y seis cifras en mayúsculas.
TEST(EditorTarjeta, ElColorDeUnaFilaSeGuardaEnMayusculas)
{
    Navegador nav;
    nav.resize(1000, 800);
    auto* p = new PaginaTarjetaQr(TarjetaQr(), std::nullopt, nullptr);
    nav.empujar(p, Transicion::ninguna());
    nav.show();
    // The colour rows are on tab 1, "Diseño". At this width tab 0 is the one shown on opening.
    p->elegirPestana(1);
    auto* fila = p->findChild<QAbstractButton*>(u"cabecera_1"_s);
    ASSERT_NE(fila, nullptr);
    fila->click();
    SelectorColorDialog* d = nullptr;
    // The dialog is looked for again on each turn, because it does not exist until the click has
    // been handled, and it is used only once visible and with the transition over.
    ASSERT_TRUE(esperarQue([&] {
        d = nav.findChild<SelectorColorDialog*>();
        return d && d->isVisible() && !nav.enTransicion();
    }));
    QLineEdit* linea = d->campo()->linea();
    linea->setFocus();
    // With everything selected, the typed text replaces the current colour instead of being added
    // to it.
    linea->selectAll();
    QTest::keyClicks(linea, u"1e88e5"_s);
    d->aplicar()->click();
    // Typed in lower case and without "#", stored as "#1E88E5": the format comes from the editor
    // and not from what was typed.
    ASSERT_TRUE(esperarQue([&] { return p->tarjeta().diseno()["cabecera_1"] == "#1E88E5"; }))
        << p->tarjeta().diseno()["cabecera_1"].dump();
    EXPECT_EQ(p->tarjeta().diseno()["cabecera_2"], "#7A1308") << "solo la fila pulsada";
}

// Las familias de la tarjeta no se cargan al arrancar; el editor las carga al abrirse, para que sus
// desplegables enseñen cada una en su cara, también las que sus ficheros nombran con otro apellido
// ("Space Grotesk Light").
TEST(EditorTarjeta, AlAbrirseDibujaLasDoceFamiliasEnSuCara)
{
    Fuentes::registrar();
    // The page is never shown: building it is what loads the families that the loop then asks for.
    PaginaTarjetaQr p(TarjetaQr(), std::nullopt, nullptr);
    for (const QString& familia : TarjetaQr::familias()) {
        // QFont repeats the name it was asked for; QFontInfo gives the family actually matched, so
        // a missing one shows up as its substitute. Comparing the start accepts "Space Grotesk
        // Light" for "Space Grotesk".
        const QString usada = QFontInfo(QFont(familia)).family();
        EXPECT_TRUE(usada.startsWith(familia))
            << familia.toStdString() << " se dibuja con " << usada.toStdString();
    }
}

TEST(EditorTarjeta, UnDatoQueNoEsTextoNoRompeElEditor)
{
    // A number as the name is shown as an empty field, and a string where the list of links should
    // be gives no rows.
    PaginaTarjetaQr p(TarjetaQr(json{{"nombre", 5}, {"enlaces", "no"}}), std::nullopt, nullptr);
    EXPECT_EQ(qobject_cast<QLineEdit*>(p.campo(u"nombre"_s))->text(), QString());
    EXPECT_TRUE(p.camposEnlaces().isEmpty());
}

TEST(PreviaTarjeta, LosDatosVanAntesDeLosScriptsConCadaMenorQueEscapado)
{
    const TarjetaQr t(json{{"nombre", "</script><script>alert(1)</script>"}});
    // The second "<head>" inside the body checks that the data is inserted after the first one
    // only.
    const QString pagina = u"<html><head><title>x</title></head><body><head></body></html>"_s;
    const QString con = VistaPreviaTarjeta::_paginaConDatos(pagina, u"ab<c"_s, t);
    const QString prefijo = u"<html><head><script>window.__previa = "_s;
    ASSERT_TRUE(con.startsWith(prefijo));
    // The first ";</script>" closes the injected block. The name also contains "</script>", but
    // with its "<" escaped it cannot be found before the real end.
    const auto fin = con.indexOf(u";</script>"_s);
    const QString datos = con.mid(prefijo.size(), fin - prefijo.size());
    EXPECT_FALSE(datos.contains(u'<'));
    // Parsing undoes the escapes, so the code and the card must come back identical: escaping
    // changes how they are written, not their value.
    const json leido = json::parse(datos.toStdString());
    // ordered_json keeps the order of the text, so this really is the first key written.
    EXPECT_EQ(leido.begin().key(), "codigo");
    EXPECT_EQ(leido["codigo"], "ab<c");
    EXPECT_EQ(leido["tarjeta"], t.aJson());
    EXPECT_EQ(con.count(u"<head>"_s), 2) << "solo el primero";
}

// Lo que la página de la tarjeta pide al esquema propio está en su lista y existe en los activos.
TEST(PreviaTarjeta, CadaFicheroQuePideLaPaginaSeSirve)
{
    QFile fichero(EsquemaWeb::fichero(u"qr/tarjeta.html"_s));
    ASSERT_TRUE(fichero.open(QIODevice::ReadOnly)) << fichero.fileName().toStdString();
    const QString pagina = QString::fromUtf8(fichero.readAll());
    QStringList pedidas;
    // Captures the path after the scheme and host, up to a quote, a closing parenthesis or a
    // space, which is how a CSS url() ends.
    static const QRegularExpression url(u"velmora://web/([^'\")\\s]+)"_s);
    for (auto m = url.globalMatch(pagina); m.hasNext();)
        pedidas << m.next().captured(1);
    EXPECT_EQ(pedidas.size(), 24) << "doce familias, normal y negrita";
    for (const QString& ruta : pedidas) {
        EXPECT_TRUE(EsquemaWeb::rutasPermitidas().contains(ruta)) << ruta.toStdString();
        EXPECT_TRUE(QFile::exists(EsquemaWeb::fichero(ruta))) << ruta.toStdString();
    }
    // The quotes make the name match whole: a family whose name merely begins the same does not
    // count.
    for (const QString& familia : TarjetaQr::familias())
        EXPECT_TRUE(pagina.contains(u"font-family:'"_s + familia + u"'"_s)) << familia.toStdString();
    EXPECT_EQ(EsquemaWeb::tipoMime(u"fuentes/lora/lora-latin-400-normal.woff2"_s), QByteArray("font/woff2"));
    // The list goes file by file and not by folder: the licence next to the Lora fonts is not
    // served.
    EXPECT_FALSE(EsquemaWeb::rutasPermitidas().contains(u"fuentes/lora/LICENSE"_s));
}

// Anota toda petición de la página que no sea del esquema propio (ni un data: o blob: suyos).
class Peticiones final : public QWebEngineUrlRequestInterceptor
{
public:
    // Only takes note: it neither blocks nor redirects, so the page loads as usual. The mutex
    // covers both lists in case the call arrives on a thread other than the one that reads them.
    void interceptRequest(QWebEngineUrlRequestInfo& info) override
    {
        const QUrl u = info.requestUrl();
        QMutexLocker l(&_m);
        if (u.scheme() == QLatin1String(EsquemaWeb::nombre))
            _propias.append(u.toString());
        else if (u.scheme() != u"data" && u.scheme() != u"blob" && u.scheme() != u"about")
            _fuera.append(u.toString());
    }
    // Returns a copy made under the lock, which the caller can go through while more requests keep
    // arriving.
    QStringList fuera()
    {
        QMutexLocker l(&_m);
        return _fuera;
    }
    QStringList propias()
    {
        QMutexLocker l(&_m);
        return _propias;
    }

private:
    QMutex _m;
    QStringList _fuera;
    QStringList _propias;
};

// Turns the asynchronous runJavaScript into a call that returns a value, by processing events
// until the reply arrives. It uses EXPECT because ASSERT needs a function that returns void.
QVariant evaluar(VistaWeb* web, const QString& script)
{
    QVariant resultado;
    bool hecho = false;
    web->vista()->page()->runJavaScript(script, [&](const QVariant& v) {
        resultado = v;
        hecho = true;
    });
    EXPECT_TRUE(esperarQue([&] { return hecho; }, 10000)) << script.toStdString();
    return resultado;
}

TEST(PreviaTarjetaWeb, PintaDesdeLoInyectadoYUnaVezTrasEscribirDeprisa)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        GTEST_SKIP() << "Qt WebEngine necesita una pantalla (Xvfb)";
    Peticiones peticiones;
    // Set before the page exists, so that its first load is recorded too. The recorder is declared
    // outside the block below and therefore outlives the page.
    PerfilWeb::perfil()->setUrlRequestInterceptor(&peticiones);
    {
        PaginaTarjetaQr p(TarjetaQr(json{{"nombre", "Ana <b>"}, {"email", "ana@ejemplo.test"}}), u"qr123"_s,
                          nullptr);
        p.resize(1100, 820);
        p.show();
        VistaPreviaTarjeta* previa = p.vistaPrevia();
        // Waits for any state other than loading, so a failed load ends the wait early and the
        // next check can show its error.
        ASSERT_TRUE(
            esperarQue([&] { return previa->estado() != VistaPreviaTarjeta::Estado::Cargando; }, 30000));
        ASSERT_EQ(previa->estado(), VistaPreviaTarjeta::Estado::Lista) << previa->error().toStdString();
        VistaWeb* web = previa->vistaWeb();
        // Pintada sin ningún `pintar`: la página leyó `window.__previa` al cargar.
        EXPECT_EQ(evaluar(web, u"document.getElementById('nombre').textContent"_s).toString(), u"Ana <b>"_s);
        EXPECT_EQ(evaluar(web, u"window.__previa.codigo"_s).toString(), u"qr123"_s);
        // Only the email was given, so the contact list has one item.
        EXPECT_EQ(evaluar(web, u"document.querySelectorAll('#contacto li').length"_s).toInt(), 1);
        // Las familias llegan por el esquema propio.
        ASSERT_TRUE(esperarQue(
            [&] {
                return evaluar(web, u"document.fonts.check(\"700 20px 'Poppins'\") && "
                                    "document.fonts.status === 'loaded'"_s)
                    .toBool();
            },
            10000));
        // fonts.check also answers true when no face of that family is declared; this looks for a
        // Poppins face that has really loaded.
        EXPECT_TRUE(evaluar(web, u"[...document.fonts].some(f => f.family.includes('Poppins') && "
                                 "f.status === 'loaded')"_s)
                        .toBool());

        // Wraps the page's painting function to count calls and keep the second argument, and
        // still calls the real one. The final "true" gives the script a simple value to return.
        evaluar(web, u"window.__cuenta = 0; const __p = window.pintarTarjeta; "
                     "window.pintarTarjeta = function(t, previa) { window.__cuenta++; "
                     "window.__previaFlag = previa; return __p(t, previa); }; true"_s);
        auto* nombre = qobject_cast<QLineEdit*>(p.campo(u"nombre"_s));
        nombre->setFocus();
        nombre->selectAll();
        QTest::keyClicks(nombre, u"Lucia"_s);
        ASSERT_TRUE(esperarQue(
            [&] {
                return evaluar(web, u"document.getElementById('nombre').textContent"_s).toString() ==
                       u"Lucia"_s;
            },
            5000));
        // Three times the delay, so that a second, late repaint would have time to show in the
        // count. Five keys, one call.
        QTest::qWait(VistaPreviaTarjeta::retardoMs * 3);
        EXPECT_EQ(evaluar(web, u"window.__cuenta"_s).toInt(), 1);
        EXPECT_TRUE(evaluar(web, u"window.__previaFlag"_s).toBool());

        // Un tema se ve en la página: la plantilla y el fondo.
        p.chipsTemas()[1]->click();
        ASSERT_TRUE(esperarQue(
            [&] {
                return evaluar(web, u"document.getElementById('tarjeta').dataset.plantilla"_s).toString() ==
                       u"lateral"_s;
            },
            5000));
        // The computed style writes the theme's background #121218 as rgb(18, 18, 24).
        EXPECT_EQ(evaluar(web, u"getComputedStyle(document.body).backgroundColor"_s).toString(),
                  u"rgb(18, 18, 24)"_s);
        EXPECT_TRUE(
            peticiones.propias().contains(u"velmora://web/fuentes/poppins/poppins-latin-700-normal.woff2"_s))
            << peticiones.propias().join(u' ').toStdString();
    }
    // The profile outlives this test and the recorder does not, so it is detached first. The list
    // is read with the page already destroyed, once it can ask for nothing more.
    PerfilWeb::perfil()->setUrlRequestInterceptor(nullptr);
    EXPECT_TRUE(peticiones.fuera().isEmpty()) << peticiones.fuera().join(u' ').toStdString();
}

class SubidaEditorTarjeta : public ::testing::Test
{
protected:
    // Each test signs in and builds its repository anew, so none depends on what another left in
    // the client.
    void SetUp() override
    {
        cliente = ApoyoBackend::clienteConSesion("editor.tarjetas@velmora.test", "Secreto-Editor1", "admin");
        repo = std::make_unique<CodigosQrRepositorio>(cliente.get());
    }
    static QByteArray png(int lado)
    {
        QImage i(lado, lado, QImage::Format_ARGB32);
        i.fill(Qt::transparent);
        QByteArray bytes;
        QBuffer b(&bytes);
        b.open(QIODevice::WriteOnly);
        i.save(&b, "PNG");
        return bytes;
    }
    // Declared before the repository, which receives its raw pointer: members are destroyed in
    // reverse order, so the repository goes first.
    std::unique_ptr<ClienteBackend> cliente;
    std::unique_ptr<CodigosQrRepositorio> repo;
};

TEST_F(SubidaEditorTarjeta, ListoApagadoMientrasSubeYElLogoQuedaPropio)
{
    PaginaTarjetaQr p(TarjetaQr(json{{"nombre", "Ana"}}, json{{"logo", "ninguno"}}), std::nullopt,
                      repo.get());
    p.resize(700, 900);
    p.show();
    bool apagadoMientras = false;
    bool marcadoMientras = false;
    // The task is kept alive while the upload lasts. No events are processed before the next two
    // lines, so they see the page in the middle of the upload.
    auto t = p._subirImagen(u"logo"_s, png(800));
    apagadoMientras = !p.botonListo()->isEnabled();
    marcadoMientras = p.subiendo() == u"logo"_s;
    ASSERT_TRUE(esperarQue([&] { return !p.subiendo().has_value(); }, 20000));
    EXPECT_TRUE(apagadoMientras);
    EXPECT_TRUE(marcadoMientras);
    EXPECT_TRUE(p.botonListo()->isEnabled());
    const QString url = QString::fromStdString(p.tarjeta().datos().value("logo", ""));
    EXPECT_TRUE(url.contains(u"/storage/v1/object/public/tarjetas/"_s)) << url.toStdString();
    EXPECT_TRUE(url.endsWith(u".png"_s));
    EXPECT_EQ(p.tarjeta().diseno()["logo"], "propio");
    // Everything after the first "/tarjetas/" in the address is the path within the bucket:
    // ".../public/tarjetas/a/b.png" gives "a/b.png".
    const auto bytes = esperar(cliente->cubo(u"tarjetas"_s).descargar(url.section(u"/tarjetas/"_s, 1)));
    ASSERT_TRUE(bytes.ok());
    // The logo of 800 by 800 is reduced before it is uploaded; what is downloaded measures 500 by
    // 500.
    EXPECT_EQ(QImage::fromData(*bytes).size(), QSize(500, 500));
}

// El diálogo de abrir que se abra ahora (nulo si no se abre).
QFileDialog* dialogoImagen()
{
    QFileDialog* d = nullptr;
    // The result of the wait is ignored: if it runs out, the pointer is still null and the
    // caller's ASSERT reports it. The object name tells this dialog from other top-level windows.
    esperarQue([&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* f = qobject_cast<QFileDialog*>(w);
                f && f->isVisible() && f->objectName() == u"imagenTarjeta")
                d = f;
        return d != nullptr;
    });
    return d;
}

TEST_F(SubidaEditorTarjeta, LaFotoElegidaEnElDialogoSeSubeReducida)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString ruta = dir.filePath(u"retrato.png"_s);
    // Wider than tall, to check that the proportion is kept: 1200 by 800 becomes 600 by 400.
    QImage foto(1200, 800, QImage::Format_RGB32);
    foto.fill(Qt::darkCyan);
    ASSERT_TRUE(foto.save(ruta));
    PaginaTarjetaQr p(TarjetaQr(json{{"nombre", "Ana"}}), std::nullopt, repo.get());
    p.resize(700, 900);
    p.show();
    auto t = p._elegirImagen(u"foto"_s);
    QFileDialog* d = dialogoImagen();
    ASSERT_NE(d, nullptr) << "no se abre el diálogo";
    EXPECT_TRUE(d->nameFilters().join(u' ').contains(u"*.png"_s));
    d->selectFile(ruta);
    // QFileDialog declares accept as protected, while in QDialog it is public. The call through
    // the base is virtual and still runs the file dialog's own.
    static_cast<QDialog*>(d)->accept();
    // Both conditions are needed: before the upload starts nothing is being uploaded either, so
    // that alone would end the wait too early.
    ASSERT_TRUE(esperarQue([&] { return p.tarjeta().datos().contains("foto") && !p.subiendo(); }, 20000));
    const QString url = QString::fromStdString(p.tarjeta().datos()["foto"].get<std::string>());
    EXPECT_TRUE(url.endsWith(u".jpg"_s)) << url.toStdString();
    const auto bytes = esperar(cliente->cubo(u"tarjetas"_s).descargar(url.section(u"/tarjetas/"_s, 1)));
    ASSERT_TRUE(bytes.ok());
    EXPECT_EQ(QImage::fromData(*bytes).size(), QSize(600, 400));
    EXPECT_EQ(p.tarjeta().diseno(), TarjetaQr::disenoPorOmision()) << "la foto no toca el diseño";
}

// "Otro" sin imagen propia abre en seguida la elección del logotipo; cancelada, no se sube nada.
TEST_F(SubidaEditorTarjeta, OtroSinLogoAbreElDialogo)
{
    PaginaTarjetaQr p(TarjetaQr(json{{"nombre", "Ana"}}), std::nullopt, repo.get());
    p.resize(700, 900);
    p.show();
    p.elegirPestana(1);
    QWidget* logo = p.segmentos(u"logo"_s);
    ASSERT_NE(logo, nullptr);
    // 5/6 of the width is the centre of the last of three equal segments: with 300 pixels, x =
    // 250, between 200 and 300.
    QTest::mouseClick(logo, Qt::LeftButton, {}, QPoint(logo->width() * 5 / 6, logo->height() / 2));
    QFileDialog* d = dialogoImagen();
    ASSERT_NE(d, nullptr) << "no se abre el diálogo";
    d->reject();
    // Lets the page handle the cancellation before checking that nothing followed it.
    QTest::qWait(50);
    // The choice "propio" stays even though no image was picked, and the data gains no "logo" key.
    EXPECT_EQ(p.tarjeta().diseno()["logo"], "propio");
    EXPECT_FALSE(p.tarjeta().datos().contains("logo"));
    EXPECT_FALSE(p.subiendo().has_value());
}

TEST_F(SubidaEditorTarjeta, UnaSubidaFallidaNoCambiaLaTarjeta)
{
    PaginaTarjetaQr p(TarjetaQr(json{{"nombre", "Ana"}}), std::nullopt, repo.get());
    p.resize(700, 900);
    p.show();
    // The whole card, data and design, is compared: a failed upload must leave neither an address
    // nor a changed option.
    const json antes = p.tarjeta().aJson();
    auto t = p._subirImagen(u"foto"_s, QByteArray("no es una imagen"));
    ASSERT_TRUE(esperarQue([&] { return !p.subiendo().has_value(); }, 20000));
    EXPECT_EQ(p.tarjeta().aJson(), antes);
    // "Listo" must come back on after a failure too; otherwise the card could no longer be
    // finished.
    EXPECT_TRUE(p.botonListo()->isEnabled());
}

} // namespace EditorTarjetaPrueba
