// El recorrido a pie con una página falsa que solo anota lo que se le pide (los mensajes de la página los
// da la prueba): los controles encima de la vista, la tarjeta de 7 s y la salida de 4 s en el reloj falso,
// los botones de mantener, el plano que aparta la columna de abajo y las paradas.

#include "Esperar.h"
#include "RelojFalso.h"

#include "Diagrama/Visor3D/Recorrido3D.h"
#include "Plataforma/Web/EsquemaWeb.h"
#include "Plataforma/Web/VistaWeb.h"

#include <QJsonObject>
#include <QPushButton>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <cmath>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

// Runs while the namespace's constants are initialised, before any test body, because Qt reads
// these variables when the application and the web engine start and a later change would have no
// effect. The xcb platform is asked for only when DISPLAY is not empty; otherwise the platform is
// left as it was.
const bool banderasWebRecorrido = [] {
    if (!qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb");
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--no-sandbox");
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    return true;
}();

// Each listed function is replaced by one that adds its name and its arguments as JSON to
// window.llamadas, so a call with 1 reads "vertical(1)". "listo" is posted last, once all of them
// exist, and nothing else is ever sent: other messages must be injected by the test.
const QString paginaAnota = uR"(<html><body><script>
window.llamadas = [];
['visita', 'pararVisita', 'vertical', 'fantasma', 'volverAEntrada', 'minimapa', 'irAParada', 'salir', 'paradasPlano']
  .forEach(function (n) { window[n] = function () {
    window.llamadas.push(n + '(' + Array.prototype.map.call(arguments, function (a) { return JSON.stringify(a); }).join(',') + ')');
  }; });
chrome.webview.postMessage({ tipo: 'listo' });
</script></body></html>)"_s;

// Returns the calls noted so far, in order. The page answers asynchronously, so this turns the
// event loop until the reply arrives. After 30 s it records a failure and returns an empty list,
// which means that callers must not index the result without checking its size.
QStringList llamadas(Recorrido3D& r)
{
    // Compartida: una respuesta que llega tras rendirse la espera no escribe en esta pila.
    auto respuesta = std::make_shared<std::optional<QVariant>>();
    r.visor()->web()->vista()->page()->runJavaScript(u"window.llamadas || []"_s,
                                                     [respuesta](const QVariant& x) { *respuesta = x; });
    EXPECT_TRUE(esperarQue([&] { return respuesta->has_value(); }, 30000));
    return respuesta->value_or(QVariant()).toStringList();
}

// Two stops with ids "a" and "b"; the tests look for these ids in the JSON that reaches the page.
const QList<ParadaRecorrido> dosParadas{
    ParadaRecorrido(u"a"_s, u"Sala"_s, EntradaRecorrido({1, 1.6, 1}, 0, 0)),
    ParadaRecorrido(u"b"_s, u"Cocina"_s, EntradaRecorrido({2, 1.6, 0}, 1, 0))};

// Mounts a walk in a 780 x 520 window over the fake page. Margins and fractions in the tests are
// worked out from that size.
struct Montado
{
    QWidget raiz;
    // Declared after raiz and so destroyed before it, while the widget handed to its constructor
    // still exists. It becomes null once the exit callback has run.
    std::unique_ptr<Recorrido3D> recorrido;
    int salidas = 0;

    explicit Montado(OpcionesRecorrido3D o, bool conSalida = true, QWidget* botonAccion = nullptr)
    {
        // The generator is static and must be set before the walk is built. It ignores its
        // options, so the model address never changes the page.
        Visor3D::fijarGenerador([](const OpcionesVisor3D&) { return paginaAnota; }, EsquemaWeb::base());
        if (conSalida)
            o.alSalir = [this] {
                // Counted before the reset, which destroys the walk from within its own callback.
                // After an exit a test may look at salidas and at the pointer, but not at a
                // reference taken earlier.
                ++salidas;
                recorrido.reset();
            };
        raiz.resize(780, 520);
        recorrido = std::make_unique<Recorrido3D>(std::move(o), nullptr, botonAccion, &raiz);
        recorrido->setGeometry(raiz.rect());
        raiz.show();
        // Waits for the "listo" of the page, so tests start with its functions in place but with
        // the model not yet loaded.
        EXPECT_TRUE(esperarQue([&] { return recorrido->visor()->listo(); }, 30000));
    }
    // Clears the static generator so that the fake page does not carry over to later tests.
    ~Montado() { Visor3D::fijarGenerador({}, {}); }
    // Hands the message straight to the viewer's handler, as if the page had sent it. It needs a
    // living walk, so it can't be used after an exit.
    void mensaje(const QJsonObject& m) { recorrido->visor()->_alMensaje(m); }
    void cargar() { mensaje({{u"tipo"_s, u"cargado"_s}}); }
};

// The base case sets no starting view, so leaving is immediate; tests that want the flight out
// fill in "desde".
OpcionesRecorrido3D opciones()
{
    OpcionesRecorrido3D o;
    o.url = u"https://modelos.test/edificio.glb"_s;
    o.paradas = dosParadas;
    return o;
}

TEST(Recorrido3D, SinCargarNoHayControlesYTrasCargarLaTarjetaSeVaALosSieteSegundos)
{
    // Declared before Montado so that it is there when the walk is built and outlives it.
    RelojFalso reloj;
    Montado m(opciones());
    Recorrido3D& r = *m.recorrido;
    EXPECT_FALSE(r.botonSalir()->isVisible());
    EXPECT_FALSE(r.botonAyuda()->isVisible());
    EXPECT_FALSE(r.tarjeta()->isVisible());
    m.cargar();
    EXPECT_TRUE(r.cargado());
    EXPECT_TRUE(r.botonSalir()->isVisible());
    EXPECT_EQ(r.botonSalir()->toolTip(), u"Salir del recorrido (Esc)"_s);
    EXPECT_EQ(r.botonPlano()->toolTip(), u"Ocultar el plano"_s);
    EXPECT_TRUE(r.tarjeta()->isVisible());
    EXPECT_FALSE(r.botonSubir()->isVisible());
    // Entra fundiéndose en 260 ms y subiendo desde un cuarto de su alto en 360 ms (salida cúbica).
    const double cuarto = r.tarjeta()->height() / 4.0;
    EXPECT_DOUBLE_EQ(r.opacidadTarjeta(), 0);
    EXPECT_NEAR(r.bajadaTarjeta(), cuarto, 1e-9);
    // Taken at the very start, so it is the lowered position; the card ends a quarter of its
    // height above it.
    const int arribaDelTodo = r.tarjeta()->y();
    // Half of the 260 ms fade gives an opacity of 0.5. The slide is at 130 of 360 ms, and (1 -
    // 0.361) cubed leaves about 0.26 of the drop, where a linear slide would leave 0.64.
    reloj.avanzar(std::chrono::milliseconds(130));
    EXPECT_NEAR(r.opacidadTarjeta(), 0.5, 0.07);
    EXPECT_NEAR(r.bajadaTarjeta(), cuarto * std::pow(1 - 130.0 / 360, 3), 0.05 * cuarto);
    EXPECT_FALSE(r.tarjeta()->testAttribute(Qt::WA_TransparentForMouseEvents));
    // 400 ms in all, past the end of both animations.
    reloj.avanzar(std::chrono::milliseconds(270));
    EXPECT_DOUBLE_EQ(r.opacidadTarjeta(), 1);
    EXPECT_DOUBLE_EQ(r.bajadaTarjeta(), 0);
    EXPECT_NEAR(r.tarjeta()->y(), arribaDelTodo - cuarto, 1);
    // 6900 ms since loading, just short of the limit; the next step reaches 7100, which is 100 ms
    // into the way out.
    reloj.avanzar(std::chrono::milliseconds(6500));
    EXPECT_TRUE(r.tarjeta()->isVisible());
    reloj.avanzar(std::chrono::milliseconds(200));
    EXPECT_FALSE(r.ayuda());
    EXPECT_FALSE(r.tarjetaQuerida());
    // Se va del mismo modo: a 100 ms aún se ve, más tenue, y ya no tapa la vista web.
    EXPECT_TRUE(r.tarjeta()->isVisible());
    EXPECT_GT(r.opacidadTarjeta(), 0);
    EXPECT_LT(r.opacidadTarjeta(), 1);
    EXPECT_GT(r.bajadaTarjeta(), 0);
    EXPECT_TRUE(r.tarjeta()->testAttribute(Qt::WA_TransparentForMouseEvents));
    reloj.avanzar(std::chrono::milliseconds(300));
    EXPECT_FALSE(r.tarjeta()->isVisible());
    // La lista de paradas guardada antes de cargar llega tras "cargado".
    ASSERT_TRUE(esperarQue([&] { return !llamadas(r).isEmpty(); }));
    EXPECT_TRUE(llamadas(r).first().startsWith(u"paradasPlano([{\"id\":\"a\""_s))
        << llamadas(r).first().toStdString();
}

// Once the user has used the button, the automatic hiding no longer applies. The card is closed at
// 2 s, reopened at 2.4 s and still there at 12.4 s, far beyond the seven seconds.
TEST(Recorrido3D, PulsarControlesAntesDeLosSieteSegundosDejaLaTarjetaComoLaPusoElUsuario)
{
    RelojFalso reloj;
    Montado m(opciones());
    Recorrido3D& r = *m.recorrido;
    m.cargar();
    reloj.avanzar(std::chrono::milliseconds(2000));
    QTest::mouseClick(r.botonAyuda(), Qt::LeftButton);
    EXPECT_FALSE(r.tarjetaQuerida());
    reloj.avanzar(std::chrono::milliseconds(400));
    EXPECT_FALSE(r.tarjeta()->isVisible());
    QTest::mouseClick(r.botonAyuda(), Qt::LeftButton);
    EXPECT_TRUE(r.tarjeta()->isVisible());
    reloj.avanzar(std::chrono::milliseconds(10000));
    EXPECT_TRUE(r.tarjeta()->isVisible());
}

TEST(Recorrido3D, SalirVuelaYSinSalidoSeAcabaALosCuatroSegundos)
{
    RelojFalso reloj;
    OpcionesRecorrido3D o = opciones();
    // A view to return to is what makes the exit a flight instead of an immediate end.
    o.desde = VistaCamara(u"v"_s, u"Vista"_s, u"0rad 1rad 10m"_s, u"0m 0m 0m"_s, u"45deg"_s);
    Montado m(o);
    m.cargar();
    QTest::mouseClick(m.recorrido->botonSalir(), Qt::LeftButton);
    // The walk must survive the click, as it is the page that flies; the lines below dereference
    // it.
    ASSERT_TRUE(m.recorrido);
    EXPECT_TRUE(m.recorrido->saliendo());
    EXPECT_FALSE(m.recorrido->botonSalir()->isVisible());
    EXPECT_FALSE(m.recorrido->tarjetaQuerida());
    ASSERT_TRUE(esperarQue([&] { return llamadas(*m.recorrido).contains(u"salir()"_s); }));
    // Un segundo pedido durante el vuelo no hace nada.
    m.recorrido->_salir();
    // 3.9 s into the flight the callback has not run. The page never answers "salido", so it is
    // the 4 s limit that ends the exit in the next step.
    reloj.avanzar(std::chrono::milliseconds(3900));
    EXPECT_FALSE(m.recorrido->tarjeta()->isVisible());
    EXPECT_EQ(m.salidas, 0);
    reloj.avanzar(std::chrono::milliseconds(200));
    EXPECT_EQ(m.salidas, 1);
    EXPECT_FALSE(m.recorrido);
}

TEST(Recorrido3D, SalidoTerminaLaSalidaUnaVez)
{
    RelojFalso reloj;
    OpcionesRecorrido3D o = opciones();
    o.desde = VistaCamara(u"v"_s, u"Vista"_s, u"0rad 1rad 10m"_s, u"0m 0m 0m"_s, u"45deg"_s);
    Montado m(o);
    m.cargar();
    m.recorrido->_salir();
    // The page's answer ends the exit at once, with no time passing on the clock. Going beyond the
    // 4 s afterwards shows that the time limit doesn't call the callback a second time.
    m.mensaje({{u"tipo"_s, u"salido"_s}});
    EXPECT_EQ(m.salidas, 1);
    reloj.avanzar(std::chrono::milliseconds(5000));
    EXPECT_EQ(m.salidas, 1);
}

TEST(Recorrido3D, SinVistaOAntesDeCargarSeSaleEnseguida)
{
    // Nothing is loaded and there is no view to go back to, so the callback runs within the call
    // itself, without the clock or the page.
    Montado m(opciones());
    m.recorrido->_salir();
    EXPECT_EQ(m.salidas, 1);
}

TEST(Recorrido3D, LosBotonesDeMantenerMandanSubirYCeroAlSoltarAunqueSeaFuera)
{
    Montado m(opciones());
    Recorrido3D& r = *m.recorrido;
    m.cargar();
    QTest::mouseClick(r.botonFantasma(), Qt::LeftButton);
    EXPECT_TRUE(r.fantasma());
    EXPECT_EQ(r.botonFantasma()->toolTip(), u"Dejar de atravesar paredes (G)"_s);
    ASSERT_TRUE(r.botonSubir()->isVisible());
    EXPECT_EQ(r.botonSubir()->toolTip(), u"Subir (Espacio)"_s);
    QTest::mousePress(r.botonSubir(), Qt::LeftButton);
    // The release falls outside the button and must still send vertical(0), or the walker would go
    // on rising.
    QTest::mouseRelease(r.botonSubir(), Qt::LeftButton, {}, QPoint(-40, -40));
    // Left pressed on purpose: it is the end of ghost mode, and not a release, that has to send
    // the last zero.
    QTest::mousePress(r.botonBajar(), Qt::LeftButton);
    // La página pasa a no fantasma con la G: los botones dejan de tomar el puntero, se van fundiéndose y el
    // pulsado dice soltado.
    m.mensaje({{u"tipo"_s, u"fantasma"_s}, {u"v"_s, false}});
    EXPECT_TRUE(r.botonBajar()->testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_TRUE(esperarQue([&] { return !r.botonBajar()->isVisible(); }));
    // Six calls: the list of stops sent on loading, which mid(1) skips, and the five compared
    // below.
    ASSERT_TRUE(esperarQue([&] { return llamadas(r).size() >= 6; }));
    EXPECT_EQ(llamadas(r).mid(1), (QStringList{u"fantasma(true)"_s, u"vertical(1)"_s, u"vertical(0)"_s,
                                               u"vertical(-1)"_s, u"vertical(0)"_s}));
}

TEST(Recorrido3D, ElPlanoApartaLaColumnaDeAbajoYAmpliadoEscondeParadasYTarjeta)
{
    Montado m(opciones());
    Recorrido3D& r = *m.recorrido;
    m.cargar();
    // 520 / 26 is 20, within the limits of 12 and 22, so with no plan showing the margin is 14
    // pixels.
    const double u = std::clamp(520 / 26.0, 12.0, 22.0);
    EXPECT_DOUBLE_EQ(r.margenDerechoAbajo(), 0.7 * u);
    const int antes = r.chipsParadas().last()->geometry().right();
    // While the plan is small, "f" is the share of the width it takes: 0.3 of 780 gives 234
    // pixels. When enlarged, "fg" is used instead, and 0.6 gives 468.
    m.mensaje({{u"tipo"_s, u"plano"_s}, {u"v"_s, true}, {u"f"_s, 0.3}, {u"grande"_s, false}, {u"fg"_s, 0}});
    EXPECT_DOUBLE_EQ(r.margenDerechoAbajo(), 0.3 * 780);
    // La columna va a su sitio en 300 ms.
    EXPECT_TRUE(esperarQue([&] { return r.chipsParadas().last()->geometry().right() < antes; }));
    m.mensaje({{u"tipo"_s, u"plano"_s}, {u"v"_s, true}, {u"f"_s, 0.3}, {u"grande"_s, true}, {u"fg"_s, 0.6}});
    // The margin changes at once, while the widgets reach their places by animation; hence the
    // waits on geometry and visibility but not here.
    EXPECT_DOUBLE_EQ(r.margenDerechoAbajo(), 0.6 * 780);
    EXPECT_FALSE(r.tarjetaQuerida());
    EXPECT_TRUE(r.tarjeta()->testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_TRUE(esperarQue([&] { return !r.tarjeta()->isVisible(); }));
    EXPECT_FALSE(r.botonVisita()->isVisible());
    // Valores que no son números cuentan como 0.
    m.mensaje({{u"tipo"_s, u"plano"_s}, {u"v"_s, true}, {u"f"_s, u"mucho"_s}, {u"grande"_s, false}});
    EXPECT_DOUBLE_EQ(r.fraccionPlano(), 0);
    EXPECT_TRUE(r.botonVisita()->isVisible());
}

TEST(Recorrido3D, LasParadasVanComoChipsConLaVisitaYLaParadaActualMarcada)
{
    Montado m(opciones());
    Recorrido3D& r = *m.recorrido;
    m.cargar();
    ASSERT_EQ(r.chipsParadas().size(), 2);
    EXPECT_EQ(r.chipsParadas()[1]->toolTip(), u"Ir a «Cocina»"_s);
    EXPECT_EQ(r.botonVisita()->toolTip(), u"Visita automática por todas las paradas"_s);
    QTest::mouseClick(r.botonVisita(), Qt::LeftButton);
    EXPECT_TRUE(r.visitando());
    EXPECT_EQ(r.botonVisita()->toolTip(), u"Parar la visita automática"_s);
    // Going to a stop by hand ends the automatic visit.
    QTest::mouseClick(r.chipsParadas()[1], Qt::LeftButton);
    EXPECT_FALSE(r.visitando());
    m.mensaje({{u"tipo"_s, u"parada"_s}, {u"id"_s, u"b"_s}});
    EXPECT_EQ(r.paradaActual(), std::optional<QString>(u"b"_s));
    // An id that is not text clears the current stop instead of keeping the previous "b".
    m.mensaje({{u"tipo"_s, u"parada"_s}, {u"id"_s, 3}});
    EXPECT_EQ(r.paradaActual(), std::nullopt);
    // The stops sent on loading, the visit and the jump. The jump comes right after the visit,
    // with no separate call to stop it in between.
    ASSERT_TRUE(esperarQue([&] { return llamadas(r).size() >= 3; }));
    EXPECT_TRUE(llamadas(r)[1].startsWith(u"visita([{\"id\":\"a\""_s)) << llamadas(r)[1].toStdString();
    EXPECT_TRUE(llamadas(r)[1].endsWith(u",6)"_s)) << llamadas(r)[1].toStdString();
    EXPECT_TRUE(llamadas(r)[2].startsWith(u"irAParada({\"id\":\"b\""_s)) << llamadas(r)[2].toStdString();
}

TEST(Recorrido3D, SinParadasOSinMostrarlasNoHayChipsYSinPlanoNoHayBotonDePlano)
{
    OpcionesRecorrido3D o = opciones();
    o.paradas.clear();
    o.minimapa = false;
    // With no exit callback there is no exit button. Controls that don't apply are null, not
    // hidden, so users of these getters must check the pointer.
    Montado m(o, false);
    m.cargar();
    EXPECT_EQ(m.recorrido->botonVisita(), nullptr);
    EXPECT_TRUE(m.recorrido->chipsParadas().isEmpty());
    EXPECT_EQ(m.recorrido->botonPlano(), nullptr);
    EXPECT_EQ(m.recorrido->botonSalir(), nullptr);
    OpcionesRecorrido3D ocultas = opciones();
    ocultas.mostrarParadas = false;
    // Rebuilding applies the new options to the same walk: the plan button now exists, while the
    // visit button stays null, because the stops are there but not to be shown.
    m.recorrido->reconstruir(ocultas);
    EXPECT_EQ(m.recorrido->botonVisita(), nullptr);
    EXPECT_NE(m.recorrido->botonPlano(), nullptr);
}

} // namespace
