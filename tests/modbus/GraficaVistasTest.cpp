// Las vistas de la gráfica en vivo de un esclavo, sin bus: las cuentas de los ejes, del toque, de la ventana
// flotante y de la etiqueta de dirección, y lo que enseñan la gráfica y la tarjeta anclada (offscreen).

#include "RelojFalso.h"
#include "UtilWidgets.h"

#include "Main/Navegacion/Pestanas/ModbusScanner/GraficaAncladaCard.h"
#include "Main/Navegacion/Pestanas/ModbusScanner/GraficaEnVivo.h"
#include "Main/Navegacion/Pestanas/ModbusScanner/GraficaMapeadoController.h"
#include "Main/Navegacion/Pestanas/ModbusScanner/VentanaGraficaFlotante.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace std::chrono;
namespace G = GeometriaGrafica;
namespace V = GeometriaVentanaGrafica;

namespace GraficaVistasTestInterno {

// The sample list is created even when puntos is empty, so the tests for missing data get a series
// holding zero samples rather than a null pointer. Every sample shares one fixed date and time,
// and the series differ just in key and points.
SerieGraficaVivo serie(ClaveSerieGrafica clave, std::vector<std::pair<double, double>> puntos)
{
    auto muestras = std::make_shared<MuestrasGraficaVivo>();
    for (const auto& [t, v] : puntos)
        muestras->push_back({t, v, QDateTime(QDate(2025, 1, 15), QTime(10, 0, 7))});
    return {clave, GraficaMapeadoController::colorDePosicion(0), std::nullopt, muestras};
}

// Callers own the controller and hand a bare pointer to the window or card under test, so it has
// to be declared before them to be destroyed after them.
std::unique_ptr<GraficaMapeadoController> controlador()
{
    return std::make_unique<GraficaMapeadoController>(u"/dev/ttyUSB9"_s, 9600, Paridad::ninguna, 300, 7);
}

// --- Cuentas ---

struct CasoRango
{
    // Becomes part of the test's name through the lambda at the end of the instantiation, so it
    // must be unique in the suite and hold just letters, digits or underscores.
    const char* nombre;
    // One inner list per series, each made of pairs of time and value; the expected range covers
    // them all together.
    std::vector<std::vector<std::pair<double, double>>> series;
    G::Rango esperado;
};

class RangoVertical : public testing::TestWithParam<CasoRango>
{
};

TEST_P(RangoVertical, EsElDeLosDatosConSuMargen)
{
    std::vector<SerieGraficaVivo> lista;
    // The list size before the insertion serves as the address, so two series in one case get the
    // keys of addresses 0 and 1 and do not collide.
    for (const auto& puntos : GetParam().series)
        lista.push_back(serie({3, int(lista.size()), 0}, puntos));
    const std::optional<G::Rango> r = G::rangoVertical(lista);
    // Stops the test here when there is no range, because the next lines dereference the optional.
    ASSERT_TRUE(r.has_value());
    EXPECT_DOUBLE_EQ(r->min, GetParam().esperado.min);
    EXPECT_DOUBLE_EQ(r->max, GetParam().esperado.max);
}

// The margin is 12 % of the span on either side, but at least 0.5. A span of 100 adds 12, a span
// of 1 would add 0.12 and is raised to 0.5, and a flat line at 21 opens to 20.5 and 21.5. Two
// series spanning 0 to 500 together add 60.
INSTANTIATE_TEST_SUITE_P(
    Casos, RangoVertical,
    testing::Values(CasoRango{"Plana", {{{0, 21}, {1, 21}, {2, 21}}}, {20.5, 21.5}},
                    CasoRango{"MargenDelDoce", {{{0, 0}, {1, 100}}}, {-12, 112}},
                    CasoRango{"MargenMinimo", {{{0, 1}, {1, 2}}}, {0.5, 2.5}},
                    // Una bobina junto a un registro grande comparten el eje: la bobina queda abajo.
                    CasoRango{"Compartido", {{{0, 0}, {1, 1}}, {{0, 400}, {1, 500}}}, {-60, 560}}),
    [](const auto& info) { return std::string(info.param.nombre); });

// The horizontal range is the union of the times with no margin: 2 to 9 and 4 to 12 give 2 to 12.
// A lone sample at 3 has no width, so half a unit is added on both sides to keep the scale from
// dividing by zero.
TEST(GeometriaGrafica, SinMuestrasNoHayEjesYElHorizontalSigueLosDatos)
{
    EXPECT_FALSE(G::rangoVertical({serie({3, 1, 0}, {})}).has_value());
    EXPECT_FALSE(G::rangoHorizontal({serie({3, 1, 0}, {})}).has_value());
    const auto x =
        G::rangoHorizontal({serie({3, 1, 0}, {{2, 5}, {9, 5}}), serie({3, 2, 0}, {{4, 1}, {12, 3}})});
    ASSERT_TRUE(x.has_value());
    EXPECT_EQ(*x, (G::Rango{2, 12}));
    EXPECT_EQ(*G::rangoHorizontal({serie({3, 1, 0}, {{3, 5}})}), (G::Rango{2.5, 3.5}));
}

TEST(GeometriaGrafica, ElToqueEsElPuntoMasCercanoDentroDelRadio)
{
    // Área de 100x100: t 0..10 y valor 0..10 sin margen; el punto (5, 5) cae en (50, 50).
    const std::vector<SerieGraficaVivo> lista = {serie({3, 1, 0}, {{0, 0}, {5, 5}}),
                                                 serie({3, 2, 0}, {{10, 10}})};
    const G::Rango x{0, 10};
    const G::Rango y{0, 10};
    const QRectF area(0, 0, 100, 100);
    // The touch is 12 px to the right of (50, 50), well inside the radius of 20. The result holds
    // positions in the lists, here the first series and its second sample, not keys or times.
    const auto cerca = G::masCercano(lista, x, y, area, QPointF(62, 50), 20);
    ASSERT_TRUE(cerca.has_value());
    EXPECT_EQ(cerca->serie, 0);
    EXPECT_EQ(cerca->muestra, 1);
    // 20 px justos entra; 20,1 no.
    EXPECT_TRUE(G::masCercano(lista, x, y, area, QPointF(50, 70), 20).has_value());
    EXPECT_FALSE(G::masCercano(lista, x, y, area, QPointF(50, 70.1), 20).has_value());
    // Values grow upwards on screen, so the sample (10, 10) lands on the top right corner (100,
    // 0). From (95, 3) that is about 5.8 px away, which makes the second series win.
    const auto otra = G::masCercano(lista, x, y, area, QPointF(95, 3), 20);
    ASSERT_TRUE(otra.has_value());
    EXPECT_EQ(otra->serie, 1);
}

// The argument is the progress of the animation from 0 to 1. The radius has to settle on 3.2 at
// the end, yet pass it on the way.
TEST(GeometriaGrafica, ElPuntoTocadoCreceConRebaseHasta32)
{
    EXPECT_DOUBLE_EQ(G::radioPuntoTocado(0), 0);
    EXPECT_NEAR(G::radioPuntoTocado(1), 3.2, 1e-9);
    double maximo = 0;
    // The overshoot happens somewhere between the two ends, so the curve is sampled in 101 steps
    // and its peak kept. Checking the ends alone would also accept a curve with no rebound.
    for (int i = 0; i <= 100; ++i)
        maximo = std::max(maximo, G::radioPuntoTocado(i / 100.0));
    EXPECT_GT(maximo, 3.2);
    EXPECT_LE(maximo, 4.0);
}

struct CasoProximidad
{
    const char* nombre;
    // Top left corner of the floating window inside the area, not the pointer.
    QPointF esquina;
    double esperada;
};

class Proximidad : public testing::TestWithParam<CasoProximidad>
{
};

// En un área de 900 de alto, 2/3 del alto − 110 = 490: la referencia (y + 220) llega a 1 en 600.
TEST_P(Proximidad, EsElProductoDeSusDosFactores)
{
    EXPECT_NEAR(V::proximidad(GetParam().esquina, QSizeF(1400, 900)), GetParam().esperada, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Casos, Proximidad,
                         testing::Values(CasoProximidad{"BordeIzquierdoAbajo", {0, 380}, 1.0},
                                         CasoProximidad{"MasAbajoSigueEnUno", {0, 680}, 1.0},
                                         CasoProximidad{"AMitadDeAltura", {0, 325}, 0.5},
                                         CasoProximidad{"Arriba", {0, 270}, 0.0},
                                         CasoProximidad{"A230NuncaAncla", {230, 680}, 0.0},
                                         CasoProximidad{"Producto", {115, 353.6}, 0.5 * 0.76},
                                         // 66 px por debajo de la línea: justo el umbral de anclar.
                                         CasoProximidad{"Umbral", {0, 336}, 0.6}),
                         [](const auto& info) { return std::string(info.param.nombre); });

// The largest allowed corner is the area minus the 440 by 220 of the window: 1000 − 440 = 560 and
// 800 − 220 = 580. The maximum height is 80 % of the area, 640 out of 800, but with 200 available
// the resulting 160 is raised to 220.
TEST(GeometriaVentanaGrafica, AcotarYAltoMaximo)
{
    EXPECT_EQ(V::acotar({-30, -4}, {1000, 800}), QPointF(0, 0));
    EXPECT_EQ(V::acotar({900, 700}, {1000, 800}), QPointF(560, 580));
    // Un área más estrecha que 440 o más baja que 220 deja la ventana en 0.
    EXPECT_EQ(V::acotar({50, 50}, {400, 200}), QPointF(0, 0));
    EXPECT_DOUBLE_EQ(V::altoMaximo({1000, 800}), 640);
    EXPECT_DOUBLE_EQ(V::altoMaximo({1000, 200}), 220);
}

// The decimal part is not padded while the hexadecimal one is filled with zeros to four upper-case
// digits, enough for 65535, the highest address.
TEST(GeometriaVentanaGrafica, ElTextoDeLaDireccionLlevaSuHexadecimalDeCuatroCifras)
{
    EXPECT_EQ(V::textoDireccion(10), u"#10 0x000A"_s);
    EXPECT_EQ(V::textoDireccion(65535), u"#65535 0xFFFF"_s);
}

// --- La etiqueta de dirección ---

TEST(EtiquetaDireccion, TiradaDe55VuelveSinPedirYDe56Pide)
{
    // Declared before the widget so that the clock is in place when the widget is built and
    // outlives it. The test moves time forward by hand to reach the end of an animation.
    RelojFalso reloj;
    EtiquetaDireccion etiqueta;
    std::vector<QPoint> pedidas;
    etiqueta.alArrastrarAGrafica = [&](QPoint p) { pedidas.push_back(p); };
    etiqueta.fijar(40001, true, false, std::nullopt);
    // The first argument is how far the drag advanced and the second where the pointer is. Ending
    // at 55 stays below the threshold, so nothing may be requested.
    etiqueta.onUpdate(55, {300, 40});
    etiqueta.onFin();
    EXPECT_TRUE(pedidas.empty());
    reloj.avanzar(milliseconds(400));
    EXPECT_NEAR(etiqueta.desplazamiento(), 0, 1e-9);
    // The steps add up: 50 + 80 would be 130, but the label stops at 92. The request is made on
    // release and carries the position of the last step, which is why (330, 41) is expected and
    // not (301, 40).
    etiqueta.onUpdate(50, {301, 40});
    etiqueta.onUpdate(80, {330, 41});
    EXPECT_EQ(etiqueta.desplazamiento(), 92);
    etiqueta.onFin();
    EXPECT_EQ(pedidas, (std::vector<QPoint>{{330, 41}}));
}

TEST(EtiquetaDireccion, NoSeTiraSinValorNiYaEnLaGrafica)
{
    RelojFalso reloj;
    EtiquetaDireccion etiqueta;
    int pedidas = 0;
    etiqueta.alArrastrarAGrafica = [&](QPoint) { ++pedidas; };
    // The first pair is a register with no value to plot and the second one that is already
    // plotted. Both get a drag of 80, enough to trigger a request otherwise, and the label must
    // not even move.
    for (const auto& [graficable, enGrafica] : {std::pair{false, false}, std::pair{true, true}}) {
        etiqueta.fijar(5, graficable, enGrafica, QColor(Qt::red));
        etiqueta.onUpdate(80, {});
        etiqueta.onFin();
        EXPECT_EQ(etiqueta.desplazamiento(), 0);
    }
    EXPECT_EQ(pedidas, 0);
}

// --- La gráfica en vivo ---

class GraficaEnVivoVista : public testing::Test
{
protected:
    // The view changes no data by itself: it reports what the user asks for through these
    // callbacks, and the fixture records the calls so the tests can count them.
    GraficaEnVivoVista()
    {
        vista.resize(412, 400);
        vista.onAgregarDireccion = [this](int tipo, int direccion) { pedidas.emplace_back(tipo, direccion); };
        vista.onQuitar = [this](const ClaveSerieGrafica& c) { quitadas.push_back(c); };
    }
    // Must stay above the view, since members are built in order of declaration and destroyed in
    // reverse.
    RelojFalso reloj;
    GraficaEnVivo vista;
    std::vector<std::pair<int, int>> pedidas;
    std::vector<ClaveSerieGrafica> quitadas;
};

TEST_F(GraficaEnVivoVista, SinMuestrasEsperaConLosChipsYaEnRaya)
{
    // The three fields are the series, the address still being probed and the message to show in
    // the panel. A series without samples still gets its chip, with a dash as its value.
    vista.fijar({{serie({3, 1, 0}, {})}, std::nullopt, std::nullopt});
    EXPECT_EQ(vista.textoEspera(),
              u"Esperando las primeras lecturas… activa \"Vivo\" en la ventana de mapeado."_s);
    ASSERT_EQ(vista.chips().size(), 1U);
    EXPECT_EQ(vista.chips()[0]->textoValor(), u"—"_s);
    // Una sola serie: sin nota.
    EXPECT_FALSE(vista.conNota());
    vista.fijar({{serie({3, 1, 0}, {{0, 21.5}})}, std::nullopt, std::nullopt});
    EXPECT_TRUE(vista.textoEspera().isEmpty());
    EXPECT_EQ(vista.chips()[0]->textoValor(), u"21.5"_s);
}

TEST_F(GraficaEnVivoVista, CincoSeriesSonDosFilasYLlevanLaNota)
{
    std::vector<SerieGraficaVivo> lista;
    for (int d = 0; d < 5; ++d)
        lista.push_back(serie({3, d, 0}, {{0, double(d)}}));
    vista.fijar({lista, std::nullopt, std::nullopt});
    // Five chips plus the cell for adding make six cells, which need a second row.
    EXPECT_EQ(vista.filasLeyenda(), 2);
    EXPECT_TRUE(vista.conNota());
    // The positions and widths compared below are read after the view is shown and its pending
    // layout events have run.
    vista.show();
    QCoreApplication::processEvents();
    // La segunda fila: el quinto chip y la celda de añadir, más anchos que los de la primera.
    const auto chips = vista.chips();
    EXPECT_EQ(chips[4]->y(), vista.celdaAgregar()->y());
    EXPECT_GT(chips[4]->y(), chips[0]->y());
    EXPECT_GT(chips[4]->width(), chips[0]->width());
    // Quitar el segundo: el chip del tercero sigue siendo el mismo widget.
    ChipSerieGrafica* tercero = chips[2];
    // The click just reports the key. The chip goes away when the owner drops the series and calls
    // fijar again, as the lines below do.
    QTest::mouseClick(chips[1], Qt::LeftButton, {}, chips[1]->rectCerrar().center().toPoint());
    ASSERT_EQ(quitadas.size(), 1U);
    EXPECT_EQ(quitadas[0], (ClaveSerieGrafica{3, 1, 0}));
    lista.erase(lista.begin() + 1);
    vista.fijar({lista, std::nullopt, std::nullopt});
    // Chips are matched to series by key and reused, so the third chip moves to index 1 instead of
    // being rebuilt. Four chips and the cell for adding still take two rows.
    EXPECT_EQ(vista.chips()[1], tercero);
    EXPECT_EQ(vista.filasLeyenda(), 2);
}

TEST_F(GraficaEnVivoVista, LaDireccionAManoAceptaSoloDe0A65535)
{
    vista.fijar({{}, std::nullopt, std::nullopt});
    vista.alternarPanel();
    vista.fijarTipoManual(4);
    // Too high, negative, not a number and empty. A rejected text stays in the field so that the
    // user can correct it.
    for (const QString& mala : {u"70000"_s, u"-1"_s, u"caldera"_s, u""_s}) {
        vista.campoDireccion()->setText(mala);
        vista.confirmarDireccionManual();
        EXPECT_EQ(vista.campoDireccion()->text(), mala);
    }
    EXPECT_TRUE(pedidas.empty());
    // Surrounding spaces are ignored. Once accepted, the address is requested together with the
    // type chosen above and the field is emptied.
    vista.campoDireccion()->setText(u" 40001 "_s);
    vista.confirmarDireccionManual();
    EXPECT_EQ(pedidas, (std::vector<std::pair<int, int>>{{4, 40001}}));
    EXPECT_TRUE(vista.campoDireccion()->text().isEmpty());
    // Con una pendiente ni la confirmación ni el campo piden nada.
    vista.fijar({{}, DireccionModbus{4, 40001}, std::nullopt});
    vista.campoDireccion()->setText(u"12"_s);
    vista.confirmarDireccionManual();
    // The count stays at the one request made before: 12 is a valid address, but it has to wait
    // until the pending one is settled.
    EXPECT_EQ(pedidas.size(), 1U);
    EXPECT_EQ(vista.textoEstado(), u"Probando dirección 40001…"_s);
}

TEST_F(GraficaEnVivoVista, ElEstadoSoloSeVeConElPanelAbierto)
{
    // The message arrives while the panel is closed. It is kept rather than dropped, so opening
    // the panel later shows it without another call to fijar.
    vista.fijar({{}, std::nullopt, u"La dirección 9 no respondió"_s});
    EXPECT_TRUE(vista.textoEstado().isEmpty());
    vista.alternarPanel();
    EXPECT_EQ(vista.textoEstado(), u"La dirección 9 no respondió"_s);
    vista.alternarPanel();
    EXPECT_TRUE(vista.textoEstado().isEmpty());
}

TEST_F(GraficaEnVivoVista, ConUnControladorLaVentanaLlevaLaSerieYLaQuita)
{
    auto c = controlador();
    VentanaGraficaFlotante ventana({7, {30, 40}, false}, c.get(), {1200, 800});
    // Added after the window exists, so the chip can appear only if the window listens to the
    // controller.
    c->agregarSerie(3, 12, 0, u"Impulsión"_s);
    c->registrarMuestra(3, 12, 0, 42.125);
    // Los avisos seguidos se atienden con una reconstrucción, tras ellos.
    QCoreApplication::processEvents();
    EXPECT_EQ(ventana.titulo(), u"Gráfica en vivo — esclavo 7"_s);
    ASSERT_EQ(ventana.grafica()->chips().size(), 1U);
    EXPECT_EQ(ventana.grafica()->chips()[0]->textoValor(), u"42.125"_s);
    ChipSerieGrafica* chip = ventana.grafica()->chips()[0];
    // The removal reaches the controller within the click, while the chips are rebuilt when the
    // events are processed. The chip pointer must not be used after that.
    QTest::mouseClick(chip, Qt::LeftButton, {}, chip->rectCerrar().center().toPoint());
    EXPECT_TRUE(c->series().empty());
    QCoreApplication::processEvents();
    EXPECT_TRUE(ventana.grafica()->chips().empty());
    EXPECT_EQ(ventana.width(), 440);
}

TEST_F(GraficaEnVivoVista, SoltadaCercaDeLaEsquinaPideAnclarseUnaVez)
{
    auto c = controlador();
    VentanaGraficaFlotante ventana({7, {300, 100}, false}, c.get(), {1200, 900});
    std::vector<std::optional<double>> informes;
    int anclar = 0;
    ventana.onProximidadAnclaje = [&](std::optional<double> p) { informes.push_back(p); };
    ventana.onAnclar = [&] { ++anclar; };
    // The argument is a displacement: (300, 100) plus (−300, 236) is (0, 336), whose proximity in
    // an area 900 high is exactly 0.6, the lowest that anchors.
    ventana.moverPosicion({-300, 236});
    ASSERT_FALSE(informes.empty());
    EXPECT_NEAR(informes.back().value_or(-1), 0.6, 1e-9);
    // Releasing sends an empty report, so that whoever draws the hint can take it away, and asks
    // for anchoring.
    ventana.terminarArrastre();
    EXPECT_FALSE(informes.back().has_value());
    EXPECT_EQ(anclar, 1);
    // Lejos: ni informe con valor ni anclaje.
    ventana.moverPosicion({400, -300});
    EXPECT_FALSE(informes.back().has_value());
    ventana.terminarArrastre();
    EXPECT_EQ(anclar, 1);
}

// --- La tarjeta anclada ---

TEST(GraficaAncladaCard, SinMuestrasYLosUltimosValores)
{
    RelojFalso reloj;
    auto c = controlador();
    // One series with a label and one without: the legend falls back to the address, as in #13,
    // when there is no label.
    c->agregarSerie(3, 12, 0, u"Impulsión"_s);
    c->agregarSerie(3, 13);
    GraficaAncladaCard tarjeta(c.get(), [] {}, {});
    EXPECT_EQ(tarjeta.textoSinDatos(), u"Sin datos todavía"_s);
    EXPECT_EQ(tarjeta.entradasLeyenda(), (QStringList{u"Impulsión —"_s, u"#13 —"_s}));
    for (const auto& [valor, texto] :
         {std::pair{21.0, u"21"_s}, std::pair{0.5, u"0.5"_s}, std::pair{-3.25, u"-3.25"_s}}) {
        // The legend is read right after each sample with no event processing in between, so the
        // card has to reflect the controller at once. Trailing zeros are dropped, as with 21.0
        // shown as 21.
        c->registrarMuestra(3, 13, 0, valor);
        EXPECT_EQ(tarjeta.entradasLeyenda()[1], u"#13 "_s + texto);
    }
    EXPECT_TRUE(tarjeta.textoSinDatos().isEmpty());
}

TEST(GraficaAncladaCard, SacarSoloConLaPestanaDelEscanerYEliminarSiempre)
{
    RelojFalso reloj;
    auto c = controlador();
    int eliminadas = 0;
    int sacadas = 0;
    for (const bool conSacar : {false, true}) {
        // An empty function as the last argument is how the card learns that it cannot be taken
        // out. It then changes its help text and ignores the click, while deleting works in both
        // turns: one removal and two deletions in total.
        GraficaAncladaCard tarjeta(
            c.get(), [&] { ++eliminadas; },
            conSacar ? std::function<void()>([&] { ++sacadas; }) : std::function<void()>());
        tarjeta.resize(236, 150);
        EXPECT_EQ(tarjeta.ayudaSacar(), conSacar ? u"Sacar como ventana flotante"_s
                                                 : u"Ve a la pestaña del Escáner Modbus para sacarla"_s);
        QTest::mouseClick(&tarjeta, Qt::LeftButton, {}, tarjeta.rectSacar().center().toPoint());
        QTest::mouseClick(&tarjeta, Qt::LeftButton, {}, tarjeta.rectEliminar().center().toPoint());
    }
    EXPECT_EQ(sacadas, 1);
    EXPECT_EQ(eliminadas, 2);
}

TEST(GraficaAncladaCard, ElToqueDeLaMiniaturaLlegaA14px)
{
    RelojFalso reloj;
    auto c = controlador();
    c->agregarSerie(3, 1);
    c->registrarMuestra(3, 1, 0, 10);
    // Puts the two samples one second apart, at times 0 and 1, which is the horizontal range used
    // for the conversion below.
    reloj.avanzar(seconds(1));
    c->registrarMuestra(3, 1, 0, 20);
    GraficaAncladaCard tarjeta(c.get(), [] {}, {});
    tarjeta.resize(236, 150);
    const QRectF mini = tarjeta.rectMiniatura();
    // La última muestra, arriba a la derecha (dentro del margen del eje).
    const auto y = G::rangoVertical(c->seriesParaGrafica());
    // The values 10 and 20 get a margin of 1.2, so the axis runs from 8.8 to 21.2 and the last
    // sample lies a little below the top edge.
    const QPointF ultimo = G::aPantalla(1, 20, {0, 1}, *y, mini);
    tarjeta.tocar(ultimo + QPointF(0, 14));
    ASSERT_TRUE(tarjeta.toque().has_value());
    EXPECT_EQ(tarjeta.toque()->muestra, 1);
    // The distance is the square root of 100 + 110.25, about 14.5 px, just outside the radius
    // although each offset alone is under 14. A miss also clears the previous touch.
    tarjeta.tocar(ultimo + QPointF(-10, 10.5));
    EXPECT_FALSE(tarjeta.toque().has_value());
}

} // namespace GraficaVistasTestInterno
