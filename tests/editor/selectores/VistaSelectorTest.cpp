// La vista del selector de parámetros en la plataforma offscreen: el tamaño de la tarjeta y su
// disposición alrededor del umbral estrecho y en los topes, el subtítulo de cada estado, las pastillas
// apagadas, el botón principal según las marcas, un comando sin valor, el selector de otra instalación
// (vacío, fallido y con búsqueda) y la fila desplazable (flechas, desvanecido, rueda, página, arrastre).

#include "Esperar.h"
#include "RelojFalso.h"
#include "UtilWidgets.h"

#include "Editor/Selectores/BotonesSelector.h"
#include "Editor/Selectores/DetalleParametro.h"
#include "Editor/Selectores/EquiposSelector.h"
#include "Editor/Selectores/FilaDesplazable.h"
#include "Editor/Selectores/ListaParametrosSelector.h"
#include "Editor/Selectores/MensajesSelector.h"
#include "Editor/Selectores/OtraInstalacionSelector.h"
#include "Editor/Selectores/PastillasSelector.h"
#include "Editor/Selectores/SelectorInstalacion.h"
#include "Editor/Selectores/SelectorParametro.h"
#include "Kit/Dialogos/BotonDialogoEditor.h"
#include "Plataforma/Toolkit/Navegador.h"
#include "Plataforma/Toolkit/Ruta.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

#include <memory>

using namespace std::chrono_literals;
using namespace Qt::StringLiterals;
using namespace SelectorParametros;

namespace VistaSelectorTest {

using C = CategoriaParametro;

// Other fields, including the value, keep their defaults; current values are supplied separately
// through the catalogue's estados.
ParametroControl parametro(qint64 id, const QString& nombre, CategoriaParametro categoria)
{
    ParametroControl p;
    p.id = id;
    p.nombre = nombre;
    p.categoria = categoria;
    return p;
}

ControlDravium equipo(const QString& uuid, const QString& nombre)
{
    ControlDravium c;
    c.uuid = uuid;
    c.nombre = nombre;
    c.enLinea = true;
    return c;
}

// Una cámara con una lectura, una consigna y un comando; una central aún sin lista.
std::shared_ptr<Catalogo> catalogo(bool completo = true)
{
    auto c = std::make_shared<Catalogo>();
    c->controles = {equipo(u"a"_s, u"Cámara"_s), equipo(u"b"_s, u"Central"_s)};
    c->creado = Reloj::actual().ahora();
    c->guardarParametros(u"a"_s, QList<ParametroControl>{parametro(1, u"Temperatura"_s, C::entradaAnalogica),
                                                         parametro(2, u"Consigna"_s, C::consigna),
                                                         parametro(3, u"Desescarche"_s, C::comando)});
    // When this step is skipped, the second device is still in controles but has no parameter
    // list. The view takes that as a catalogue still loading, which differs from a device whose
    // list arrived empty.
    if (completo)
        c->guardarParametros(u"b"_s,
                             QList<ParametroControl>{parametro(1, u"Presión"_s, C::entradaAnalogica)});
    return c;
}

// Espera a que el estado termine su carga sin token (un error sin petición) y le enseña el catálogo.
void ensenar(EstadoSelectorParametro* e, std::shared_ptr<Catalogo> c)
{
    // The wait comes first so that the failed load does not land on top of the catalogue shown
    // afterwards. A failing ASSERT only leaves this helper, so callers wrap the call in
    // ASSERT_NO_FATAL_FAILURE to stop the test as well.
    ASSERT_TRUE(esperarQue([e] { return e->error().has_value(); }));
    e->mostrarCatalogo(std::move(c));
    // Las piezas nuevas se enseñan y se colocan en el bucle de eventos.
    UtilWidgets::procesar();
    // A second pass attends to what the first one may have queued, such as layout requests from
    // widgets that have just been shown.
    UtilWidgets::procesar();
}

class VistaSelector : public testing::Test
{
protected:
    void SetUp() override { MemoriaSelector::instancia().vaciar(); }
    void TearDown() override
    {
        // The view goes first, while the fake clock and respuesta, which its callback writes to,
        // still exist.
        vista.reset();
        // Objects released with deleteLater are destroyed only when this event is delivered.
        // Without a running event loop they would linger into the next test.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Emptied after the view is gone, so that nothing it stored while alive or while closing
        // reaches the next test.
        MemoriaSelector::instancia().vaciar();
    }
    // The default width of 820 lies above the narrow threshold of 700, so tests that give no size
    // work with the wide layout.
    VistaSelectorParametro* crear(bool multiple, QSize tamano = {820, 600})
    {
        // The callback captures the fixture and stores the answer in respuesta. Assigning a new
        // view destroys the previous one, so pointers returned by an earlier call stop being
        // valid.
        vista = std::make_unique<VistaSelectorParametro>(
            OpcionesSelector{.cloud = u"inst"_s, .multiple = multiple},
            [this](std::optional<QList<EleccionParametro>> r) { respuesta = std::move(r); });
        UtilWidgets::mostrar(vista.get(), tamano);
        return vista.get();
    }

    // Declared before the view so that it is built earlier and destroyed later: members are
    // destroyed in reverse order, and the view's animations run on this clock.
    RelojFalso reloj;
    std::unique_ptr<VistaSelectorParametro> vista;
    // Empty until an answer arrives. A selector closed without a choice also leaves it empty, so
    // has_value proves a choice and its absence does not prove that the view is still open.
    std::optional<QList<EleccionParametro>> respuesta;
};

} // namespace VistaSelectorTest

using namespace VistaSelectorTest;

// ─── Tarjeta ───

struct CasoTamano
{
    QSize ventana;
    QSize tarjeta;
    bool estrecha;
};

class TamanoTarjeta : public testing::TestWithParam<CasoTamano>
{
};

TEST_P(TamanoTarjeta, VentanaMenos48EntreLosTopes)
{
    // Each side is the window's minus 48, held between 320 and 900 for the width and between 420
    // and 640 for the height. The comparison with the threshold is strict: 699 is narrow and 700
    // is not.
    const QSize t = tamanoTarjetaSelector(GetParam().ventana);
    EXPECT_EQ(t, GetParam().tarjeta);
    EXPECT_EQ(t.width() < anchoEstrecho, GetParam().estrecha);
}

// Worked through: 747 − 48 = 699, while 700 − 48 = 652 is cut to 640. A window of 300 × 400 would
// give 252 × 352 and is raised to 320 × 420, larger than the window itself. 900 × 500 touches no
// limit and gives 852 × 452.
INSTANTIATE_TEST_SUITE_P(Tabla, TamanoTarjeta,
                         testing::Values(CasoTamano{{747, 700}, {699, 640}, true},
                                         CasoTamano{{748, 700}, {700, 640}, false},
                                         CasoTamano{{1920, 1080}, {900, 640}, false},
                                         CasoTamano{{300, 400}, {320, 420}, true},
                                         CasoTamano{{900, 500}, {852, 452}, false}));

// El diálogo de verdad en un navegador: la tarjeta toma el tamaño de la ventana y su disposición.
TEST(DialogoSelector, LaTarjetaSeMideConLaVentanaYCambiaDeDisposicionEnElUmbral)
{
    RelojFalso reloj;
    MemoriaSelector::instancia().vaciar();
    for (const auto& [ventana, tarjeta, estrecha] : {std::tuple{QSize(747, 760), QSize(699, 640), true},
                                                     std::tuple{QSize(748, 760), QSize(700, 640), false},
                                                     std::tuple{QSize(1920, 1080), QSize(900, 640), false}}) {
        // A new navigator for each size, so one dialog's routes and widgets are gone before the
        // next window is measured.
        Navegador navegador;
        auto* pagina = new QWidget;
        navegador.empujar(pagina);
        UtilWidgets::mostrar(&navegador, ventana);
        // Two levels of optional: the outer one fills when the dialog has finished, and the inner
        // one holds the choice or nothing if it was closed. A single level could not tell "still
        // open" from "closed without choosing".
        std::optional<std::optional<EleccionParametro>> r;
        // The page and the destination are parameters, not captures. The lambda object dies at the
        // end of this statement while the coroutine is still suspended, and its frame keeps copies
        // of parameters but not of captures.
        auto tarea = [](QWidget* c,
                        std::optional<std::optional<EleccionParametro>>* destino) -> QCoro::Task<> {
            OpcionesUno opciones;
            auto eleccion =
                co_await mostrarSelectorParametro(c, u"inst"_s, std::nullopt, std::move(opciones));
            destino->emplace(std::move(eleccion));
        }(pagina, &r);
        // Animations follow the fake clock, so time has to be advanced by hand before the card can
        // be measured at its final size.
        reloj.avanzar(300ms);
        auto* v = navegador.findChild<VistaSelectorParametro*>();
        ASSERT_TRUE(v);
        EXPECT_EQ(v->size(), tarjeta) << ventana.width();
        EXPECT_EQ(v->estrecha(), estrecha) << ventana.width();
        // Sin token: el error del cloud, con su título y "Reintentar".
        ASSERT_TRUE(esperarQue([v] { return v->mensaje().has_value(); }));
        EXPECT_EQ(v->mensaje(), MotivoErrorDravium(MotivoErrorDravium::sinTokenUsuario).titulo());
        // The failure is told in the message area; the subtitle keeps its loading text because
        // there is no catalogue to count.
        EXPECT_EQ(v->subtitulo()->text(), u"Cargando equipos de la instalación…"_s);
        // Cerrar con la cruz responde nada.
        UtilWidgets::clic(v->findChildren<BotonIconoSelector*>().last());
        reloj.avanzar(300ms);
        // The outer value proves that the coroutine resumed after the close, and the empty inner
        // one that nothing was chosen.
        ASSERT_TRUE(r.has_value());
        EXPECT_FALSE(r->has_value());
    }
}

// ─── Cabecera ───

TEST_F(VistaSelector, ElSubtituloDeCadaEstado)
{
    // Sin cloud, cargando y con error: "Cargando…" (también otra instalación, con su nombre).
    EstadoSelectorParametro sinCloud(OpcionesSelector{});
    EXPECT_EQ(subtituloSelector(sinCloud), u"Cargando equipos de la instalación…"_s);
    auto* v = crear(false);
    ASSERT_TRUE(esperarQue([v] { return v->estado()->error().has_value(); }));
    EXPECT_EQ(v->subtitulo()->text(), u"Cargando equipos de la instalación…"_s);
    // Refreshing is unavailable while there is no catalogue to refresh, even after the load has
    // failed. It becomes available as soon as one is shown, complete or not.
    EXPECT_FALSE(v->refrescar()->isEnabled());
    // Con un catálogo al que le falta una lista: " · cargando…".
    v->estado()->mostrarCatalogo(catalogo(false));
    // Both devices count although one has no list yet; the 3 parameters are those of the first.
    // When the second list arrives the total becomes 3 + 1 = 4 and the suffix disappears.
    EXPECT_EQ(v->subtitulo()->text(), u"2 equipo(s) · 3 parámetro(s) · cargando…"_s);
    EXPECT_TRUE(v->refrescar()->isEnabled());
    v->estado()->mostrarCatalogo(catalogo());
    EXPECT_EQ(v->subtitulo()->text(), u"2 equipo(s) · 4 parámetro(s)"_s);
    // La búsqueda y el filtro no cambian los totales.
    v->campo()->setText(u"temp"_s);
    v->estado()->cambiarFiltro(Filtro::comandos);
    EXPECT_EQ(v->subtitulo()->text(), u"2 equipo(s) · 4 parámetro(s)"_s);
    v->estado()->_mirar(ReferenciaInstalacion{u"otra"_s, 4, u"Nave norte"_s});
    EXPECT_EQ(v->subtitulo()->text(), u"Cargando equipos de «Nave norte»…"_s);
}

TEST_F(VistaSelector, LasPastillasSinNadaSeApaganSalvoTodosYLaActiva)
{
    auto* v = crear(false);
    ASSERT_NO_FATAL_FAILURE(ensenar(v->estado(), catalogo()));
    // The pills are in the order of the enum, so a filter's numeric value is its position in the
    // row.
    const auto pastilla = [v](Filtro f) { return v->pastillas().at(static_cast<int>(f)); };
    ASSERT_EQ(v->pastillas().size(), 7);
    // Without a search the count covers the current device, so it is 3 and not the 4 parameters of
    // the whole catalogue.
    EXPECT_EQ(pastilla(Filtro::todos)->texto(), u"Todos  3"_s);
    EXPECT_FALSE(pastilla(Filtro::lecturas)->apagada());
    EXPECT_TRUE(pastilla(Filtro::alarmas)->apagada());
    // La última pastilla queda fuera de la fila: se lleva a la vista antes de tocarla.
    FilaDesplazable* fila = nullptr;
    // Climbs through the parents until the scrollable row appears; the loop also ends at a
    // parentless widget, which the next assertion turns into a failure.
    for (QWidget* w = pastilla(Filtro::alarmas); w && !fila; w = w->parentWidget())
        fila = qobject_cast<FilaDesplazable*>(w);
    ASSERT_TRUE(fila);
    // Until the layout has run, the pill or the row may have no useful size, and both scrolling to
    // the pill and clicking its centre would miss.
    ASSERT_TRUE(
        esperarQue([&] { return pastilla(Filtro::alarmas)->width() > 0 && fila->width() > 300; }, 2000))
        << fila->width();
    fila->area()->ensureWidgetVisible(pastilla(Filtro::alarmas));
    // A dimmed pill still takes clicks. Once it is the active filter it stops being dimmed,
    // although its count remains 0 and the list has nothing to show.
    UtilWidgets::clic(pastilla(Filtro::alarmas));
    EXPECT_EQ(v->estado()->filtro(), Filtro::alarmas);
    EXPECT_FALSE(pastilla(Filtro::alarmas)->apagada());
    EXPECT_EQ(v->mensaje(), u"Nada que coincida"_s);
    // Un equipo sin parámetros: "Todos" con 0 no se apaga nunca.
    v->estado()->cambiarFiltro(Filtro::todos);
    v->campo()->setText(u"no existe"_s);
    EXPECT_EQ(pastilla(Filtro::todos)->cuenta(), 0);
    EXPECT_FALSE(pastilla(Filtro::todos)->apagada());
    EXPECT_TRUE(pastilla(Filtro::lecturas)->apagada());
    // The change of opacity is animated, so it reaches 0.45 only after the fake clock moves;
    // apagada already reports the new state before that.
    reloj.avanzar(200ms);
    EXPECT_DOUBLE_EQ(pastilla(Filtro::lecturas)->opacidad(), 0.45);
    EXPECT_DOUBLE_EQ(pastilla(Filtro::todos)->opacidad(), 1.0);
}

// ─── Pie ───

TEST_F(VistaSelector, ElBotonPrincipalSegunLasMarcas)
{
    auto* v = crear(true);
    ASSERT_NO_FATAL_FAILURE(ensenar(v->estado(), catalogo()));
    // The accessor returns a more general type; the cast gives access to the text of the dialog
    // button.
    const auto principal = [v] { return static_cast<BotonDialogoPrincipal*>(v->botonPrincipal()); };
    EXPECT_EQ(principal()->text(), u"Añadir parámetro"_s);
    EXPECT_FALSE(principal()->isEnabled());
    EXPECT_EQ(v->informacion(), u"Marca los parámetros que quieras añadir."_s);
    ListaParametrosSelector* lista = v->lista();
    ASSERT_EQ(lista->numeroFilas(), 3);
    // The click goes to the viewport because the list paints its rows instead of holding a widget
    // for each, and rectFila gives the row's place in that viewport.
    UtilWidgets::clic(lista->viewport(), lista->rectFila(0).center());
    // One mark leaves the same label as none and just enables the button. The number enters the
    // text from two marks on.
    EXPECT_EQ(principal()->text(), u"Añadir parámetro"_s);
    EXPECT_TRUE(principal()->isEnabled());
    UtilWidgets::clic(lista->viewport(), lista->rectFila(2).center());
    EXPECT_EQ(principal()->text(), u"Añadir 2 parámetros"_s);
    EXPECT_EQ(v->informacion(), u"2 marcado(s) Limpiar"_s);
    EXPECT_TRUE(lista->resaltada(0) && lista->resaltada(2) && !lista->resaltada(1));
    UtilWidgets::clic(principal());
    ASSERT_TRUE(esperarQue([this] { return respuesta.has_value(); }));
    ASSERT_EQ(respuesta->size(), 2);
    // The answer follows the order of marking: row 0 first, then row 2, which is the command.
    EXPECT_EQ((*respuesta)[1].parametro.nombre, u"Desescarche"_s);
}

TEST_F(VistaSelector, UnComandoNoEnsenaValorNiEnLaFilaNiEnElDetalle)
{
    auto* v = crear(false);
    auto c = catalogo();
    // Lecturas de estado de los tres parámetros de la cámara.
    QHash<qint64, ParametroControl> lecturas;
    // These entries carry just an id and a value. The id links them to the parameters of the
    // device, whose name and category still come from the catalogue.
    for (qint64 id : {1, 2, 3}) {
        ParametroControl l;
        l.id = id;
        l.valor = 7;
        lecturas.insert(id, l);
    }
    c->estados.insert(u"a"_s, lecturas);
    ASSERT_NO_FATAL_FAILURE(ensenar(v->estado(), c));
    ListaParametrosSelector* lista = v->lista();
    EXPECT_EQ(lista->valorMostrado(0), u"7"_s);
    // The command has a reading of 7 like the others, so the missing value comes from its category
    // and not from a lack of data.
    EXPECT_EQ(lista->valorMostrado(2), std::nullopt);
    UtilWidgets::clic(lista->viewport(), lista->rectFila(2).center());
    ASSERT_TRUE(v->detalle());
    EXPECT_EQ(v->detalle()->linea(), u"Cámara  ·  Comando"_s);
    UtilWidgets::clic(lista->viewport(), lista->rectFila(0).center());
    // Checked again because a new selection may replace the detail widget; the pointer is asked
    // for afresh and never kept between clicks.
    ASSERT_TRUE(v->detalle());
    EXPECT_EQ(v->detalle()->linea(), u"Cámara  ·  Lectura  ·  ahora 7"_s);
    EXPECT_EQ(static_cast<BotonDialogoPrincipal*>(v->botonPrincipal())->text(), u"Usar parámetro"_s);
    EXPECT_TRUE(v->botonPrincipal()->isEnabled());
}

TEST_F(VistaSelector, LaListaSoloPintaLasFilasALaVista)
{
    auto* v = crear(false);
    auto c = std::make_shared<Catalogo>();
    c->controles = {equipo(u"a"_s, u"Grande"_s)};
    c->creado = Reloj::actual().ahora();
    QList<ParametroControl> muchos;
    for (int i = 1; i <= 3000; ++i)
        muchos << parametro(i, u"Parámetro "_s + QString::number(i), C::entradaAnalogica);
    c->guardarParametros(u"a"_s, muchos);
    ASSERT_NO_FATAL_FAILURE(ensenar(v->estado(), c));
    ListaParametrosSelector* lista = v->lista();
    ASSERT_EQ(lista->numeroFilas(), 3000);
    // The capture forces a paint, which is what makes the count of painted rows meaningful below.
    UtilWidgets::capturar(v);
    // Whole rows that fit, each with a gap of 2, plus two more for rows cut off at the top and
    // bottom edges. The bound depends on the height of the view and not on the 3000 rows.
    const int visibles = lista->viewport()->height() / (ListaParametrosSelector::altoFila + 2) + 2;
    EXPECT_GT(lista->filasPintadas(), 0);
    EXPECT_LE(lista->filasPintadas(), visibles);
    // Abajo con el teclado desde la última visible desplaza lo justo para ver la banda de la siguiente.
    for (int i = 0; i < 12; ++i)
        QTest::keyClick(v->campo(), Qt::Key_Down);
    // Twelve presses from no selection reach index 11, whose band ends at 12 × 60 = 720. The
    // scroll is that end minus the visible height, so the row sits at the bottom edge rather than
    // centred.
    EXPECT_EQ(lista->verticalScrollBar()->value(), 12 * 60 - lista->viewport()->height());
}

// ─── Otra instalación ───

struct Cargador
{
    // Counts loads, failed ones included, so a test can show that typing filters the list already
    // received instead of asking for it again.
    int llamadas = 0;
    // Left empty, it makes the load fail. That is different from an empty list, which is a
    // successful answer without installations.
    std::optional<QList<ReferenciaInstalacion>> lista;
};

// The loader is taken by value so that the coroutine frame shares its ownership and it stays alive
// for as long as the answer is pending.
QCoro::Task<ResultadoBackend<QList<ReferenciaInstalacion>>> responder(std::shared_ptr<Cargador> c)
{
    ++c->llamadas;
    if (!c->lista)
        co_return ErrorBackend::deRed(u"Sin conexión"_s);
    // A copy is returned, so the source list stays intact for later loads and for the test, which
    // filters it directly.
    QList<ReferenciaInstalacion> copia = *c->lista;
    co_return copia;
}

TEST(OtraInstalacion, SoloLaPropiaDiceNoHayOtrasYUnFalloLoDice)
{
    RelojFalso reloj;
    auto c = std::make_shared<Cargador>();
    c->lista = QList<ReferenciaInstalacion>{{u"propia"_s, 1, u"La propia"_s}};
    // The arguments are the loader, the id of the own installation to leave out, the one being
    // looked at (none here) and the callback for a choice, left empty because nothing is clicked.
    SelectorInstalacion vacio([c] { return responder(c); }, u"propia"_s, std::nullopt, {});
    ASSERT_TRUE(esperarQue([&] { return !vacio.cargando(); }));
    EXPECT_EQ(vacio.mensaje(), u"No hay otras"_s);
    vacio.campo()->setText(u"zzz"_s);
    // The same empty list gives a different message once there is search text: first nothing else
    // exists, then nothing matches.
    EXPECT_EQ(vacio.mensaje(), u"Sin resultados"_s);
    EXPECT_EQ(c->llamadas, 1);

    auto f = std::make_shared<Cargador>();
    SelectorInstalacion fallido([f] { return responder(f); }, u"propia"_s, std::nullopt, {});
    ASSERT_TRUE(esperarQue([&] { return !fallido.cargando(); }));
    EXPECT_EQ(fallido.mensaje(), u"No se pudieron cargar"_s);
}

TEST(OtraInstalacion, LaBusquedaConAcentosYMayusculasEncuentraLoMismoYLaMiradaLlevaMarca)
{
    RelojFalso reloj;
    auto c = std::make_shared<Cargador>();
    c->lista = QList<ReferenciaInstalacion>{{u"propia"_s, 1, u"Almacén"_s},
                                            {u"c-2"_s, 2, u"Nave Norte"_s},
                                            {u"c-3"_s, 3, u"Cámara Sur"_s},
                                            {u"c-4"_s, 4, u"Camarón"_s}};
    std::optional<ReferenciaInstalacion> elegida;
    SelectorInstalacion s([c] { return responder(c); }, u"propia"_s, u"c-3"_s,
                          [&](ReferenciaInstalacion i) { elegida = i; });
    UtilWidgets::mostrar(&s, QSize(400, 380));
    ASSERT_TRUE(esperarQue([&] { return !s.cargando(); }));
    // Four installations minus the own one, which is not offered even though it was loaded.
    EXPECT_EQ(s.filas().size(), 3);
    const auto nombres = [](const QList<ReferenciaInstalacion>& l) {
        QStringList r;
        for (const auto& i : l)
            r << i.nombre;
        return r;
    };
    // The three spellings fold to "cama" after dropping case, accents and outer blanks. That is
    // contained in "camara sur" and "camaron" but not in "nave norte", and the results keep the
    // order of the source list.
    for (const QString& q : {u"cama"_s, u"CÁMA"_s, u"  Cáma "_s})
        EXPECT_EQ(nombres(instalacionesListadas(*c->lista, u"propia"_s, q)),
                  (QStringList{u"Cámara Sur"_s, u"Camarón"_s}))
            << q.toStdString();
    // The longer text separates the two: "camara" and "camaron" differ in the sixth letter, so a
    // single row is left to click.
    s.campo()->setText(u"CÁMARA"_s);
    UtilWidgets::procesar();
    ASSERT_EQ(s.filas().size(), 1);
    UtilWidgets::clic(s.filas().first());
    ASSERT_TRUE(elegida);
    // The installation already being looked at can still be chosen, and the callback receives it
    // like any other.
    EXPECT_EQ(elegida->cloud, u"c-3"_s);
    EXPECT_EQ(c->llamadas, 1);
}

// ─── Fila desplazable ───

class FilaDesplazableTest : public testing::Test
{
protected:
    void crear(int piezas)
    {
        QList<QWidget*> lista;
        for (int i = 0; i < piezas; ++i) {
            auto* w = new QWidget;
            w->setFixedSize(100, 30);
            lista << w;
        }
        fila = std::make_unique<FilaDesplazable>(lista, QMargins(14, 10, 14, 6), Qt::white);
        UtilWidgets::mostrar(fila.get(), QSize(400, 48));
        // Lets the initial animations end, so the tests start from arrows and fades at rest.
        reloj.avanzar(400ms);
    }
    void rueda(QPoint delta)
    {
        QWidget* bajo = fila->area()->viewport();
        // The pixel delta is left null and the movement travels as the angle delta, the way an
        // ordinary mouse wheel reports it. Negative values mean towards the end of the row.
        QWheelEvent e(QPointF(50, 20), bajo->mapToGlobal(QPointF(50, 20)), QPoint(), delta, Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(bajo, &e);
        // Delivery is synchronous, so the event can live on the stack and its acceptance is
        // already known here. It tells whether the row used the wheel or left it for a container.
        aceptada = e.isAccepted();
    }
    RelojFalso reloj;
    std::unique_ptr<FilaDesplazable> fila;
    bool aceptada = false;
};

TEST_F(FilaDesplazableTest, LoQueCabeNoTieneFlechasNiDesvanecidoYLaRuedaPasa)
{
    // Two pieces take 2 × 100 + 8 + 28 = 236 of the 400 available, so there is nothing to scroll.
    crear(2);
    EXPECT_EQ(fila->maximo(), 0);
    EXPECT_FALSE(fila->flechaIzquierda()->mostrada() || fila->flechaDerecha()->mostrada());
    EXPECT_EQ(fila->desvanecidoDerecha(), 0);
    EXPECT_FALSE(fila->_rueda(QPoint(0, -100)));
}

TEST_F(FilaDesplazableTest, FlechasYDesvanecidoAlPrincipioEnMedioYAlFinal)
{
    crear(10); // 10 × 100 + 9 × 8 + 28 de relleno: 1100, con 400 a la vista
    ASSERT_EQ(fila->maximo(), 700);
    EXPECT_FALSE(fila->flechaIzquierda()->mostrada());
    EXPECT_TRUE(fila->flechaDerecha()->mostrada());
    EXPECT_EQ(fila->desvanecidoIzquierda(), 0);
    EXPECT_EQ(fila->desvanecidoDerecha(), 1);
    struct Caso
    {
        int x;
        bool izquierda;
        bool derecha;
    };
    // An arrow needs more than one pixel hidden on its side. At 1 the left one is still absent and
    // at 2 it appears; at 698 two pixels remain on the right and at 699 just one, so that arrow
    // goes.
    for (const Caso& c : {Caso{1, false, true}, Caso{2, true, true}, Caso{350, true, true},
                          Caso{698, true, true}, Caso{699, true, false}, Caso{700, true, false}}) {
        fila->area()->horizontalScrollBar()->setValue(c.x);
        // The fades are animated, so their exact 0 or 1 is reached only after the clock has moved.
        reloj.avanzar(200ms);
        EXPECT_EQ(fila->flechaIzquierda()->mostrada(), c.izquierda) << c.x;
        EXPECT_EQ(fila->flechaDerecha()->mostrada(), c.derecha) << c.x;
        EXPECT_EQ(fila->desvanecidoIzquierda(), c.izquierda ? 1 : 0) << c.x;
        EXPECT_EQ(fila->desvanecidoDerecha(), c.derecha ? 1 : 0) << c.x;
    }
}

TEST_F(FilaDesplazableTest, TresPasosDeRuedaSeguidosRecorrenTodaSuDistancia)
{
    crear(10);
    rueda(QPoint(0, -100));
    EXPECT_TRUE(aceptada);
    reloj.avanzar(40ms);
    rueda(QPoint(0, -100));
    reloj.avanzar(40ms);
    rueda(QPoint(0, -100));
    // Each step adds 100 to the pending destination and not to the position reached so far. At 40
    // ms the row is still on its way, so adding to the current position would end short of 300.
    EXPECT_EQ(fila->destino(), 300);
    reloj.avanzar(400ms);
    EXPECT_EQ(fila->desplazamiento(), 300);
    // The destination exists only during a movement. Once at rest it is empty, and the next step
    // starts from the actual position.
    EXPECT_FALSE(fila->destino());
    // El eje que más se mueve: uno horizontal mayor que el vertical desplaza con el horizontal.
    rueda(QPoint(-50, 20));
    reloj.avanzar(400ms);
    EXPECT_EQ(fila->desplazamiento(), 350);
    rueda(QPoint(30, -30)); // empate: el vertical
    reloj.avanzar(400ms);
    // The vertical −30 moves forward from 350 to 380; the horizontal 30 would have gone back to
    // 320, so the result shows which axis was used.
    EXPECT_EQ(fila->desplazamiento(), 380);
}

TEST_F(FilaDesplazableTest, UnaPaginaCercaDelFinalSeParaJustoEnElFinal)
{
    crear(10);
    fila->area()->horizontalScrollBar()->setValue(600);
    reloj.avanzar(200ms);
    UtilWidgets::clic(fila->flechaDerecha());
    // A page is 280 with this width, so from 600 it would reach 880. The destination itself is cut
    // to the maximum of 700, so the animation never aims beyond the end.
    EXPECT_EQ(fila->destino(), 700);
    reloj.avanzar(400ms);
    EXPECT_EQ(fila->desplazamiento(), 700);
    EXPECT_FALSE(fila->flechaDerecha()->mostrada());
    UtilWidgets::clic(fila->flechaIzquierda());
    reloj.avanzar(400ms);
    EXPECT_EQ(fila->desplazamiento(), 700 - 280);
}

TEST_F(FilaDesplazableTest, ArrastrarConElRatonLaDesplaza)
{
    crear(10);
    // The drag begins on a piece and not on the background, since the row has to follow the
    // pointer even when a child receives the mouse events.
    QWidget* pieza = fila->area()->widget()->findChildren<QWidget*>().first();
    const QPoint a = pieza->rect().center();
    // El puntero se mueve en la pantalla; la pieza se va con la fila.
    const QPoint inicio = pieza->mapToGlobal(a);
    QTest::mousePress(pieza, Qt::LeftButton, {}, a);
    for (int i = 1; i <= 10; ++i) {
        // Positions are computed on screen and converted to the piece at each step. The piece
        // travels with the row, so fixed local coordinates would not describe a steady pointer
        // movement.
        const QPoint global = inicio - QPoint(15 * i, 0);
        // In a move event the changed button is none and the held ones are passed separately;
        // without the left button there the move would not count as a drag.
        QMouseEvent mov(QEvent::MouseMove, QPointF(pieza->mapFromGlobal(global)), QPointF(global),
                        Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(pieza, &mov);
    }
    QTest::mouseRelease(pieza, Qt::LeftButton, {}, pieza->mapFromGlobal(inicio - QPoint(150, 0)));
    // Ten moves of 15 to the left scroll 150 to the right, one pixel for each pixel of the
    // pointer. The distance covered before the drag is recognised is not lost.
    EXPECT_EQ(fila->desplazamiento(), 150);
}
