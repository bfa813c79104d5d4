// La sección de un contenedor y la de sus hojas en el panel sobre un controlador de verdad. Las reglas como
// tablas (los redondeos de los deslizadores a cada lado de un paso, las columnas que se ofrecen, el efecto
// que se ve, los nombres de las hojas nuevas con huecos en la numeración); los títulos con y sin hojas, el
// menos que avisa de lo que sale y lo deja en la pantalla, los huecos unidos y el botón de separarlos, "Lo de
// dentro" escrito a mano, el efecto "Llevar arriba" en una rejilla, añadir, mover y borrar hojas (con la
// pregunta cuando tienen elementos, y deshacer), la prueba de una regla con su resultado y un arrastre como
// un paso.

#include "ApoyoEdicion.h"
#include "ApoyoPanel.h"
#include "ApoyoPantallas.h"

#include "Diagrama/Documento/ElementoContenedor.h"
#include "Diagrama/Edicion/ComandosContenedores.h"
#include "Diagrama/Edicion/EditorDiagramaController.h"
#include "Editor/Color/ControlesColor.h"
#include "Editor/Color/SelectorColor.h"
#include "Editor/Pagina/CuerpoEditor.h"
#include "Editor/Propiedades/CamposPropiedades.h"
#include "Editor/Propiedades/FilaDesplegable.h"
#include "Editor/Propiedades/FilasElemento.h"
#include "Editor/Propiedades/FilasTipo.h"
#include "Editor/Propiedades/PanelPropiedades.h"
#include "Editor/Propiedades/ReglaHoja.h"
#include "Editor/Propiedades/SeccionContenedor.h"
#include "Editor/Propiedades/SeccionEfectosImagen.h"
#include "Editor/Propiedades/SeccionHojas.h"
#include "Editor/Propiedades/SeccionesPropiedades.h"
#include "Kit/Dialogos/BotonDialogoEditor.h"
#include "Kit/Dialogos/DesplegableEditor.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTextDocumentFragment>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using namespace ApoyoEdicion;

namespace SeccionContenedorTest {

// The slot number runs on through all the sheets of the container: with sheets of 2, 2 and 3
// slots, number 4 is the first slot of the third sheet.
std::string enHuecoK(const std::string& id, int hueco)
{
    return texto(id, 0, 0, 10, 10, R"(,"contenedor":"k","hueco":)" + std::to_string(hueco));
}

// The rest is pasted after the frame inside the JSON object, so it must be empty or begin with a
// comma.
std::string contenedorK(const std::string& resto)
{
    return R"({"id":"k","tipo":"contenedor",)" + marco(300, 200, 600, 400) + resto + "}";
}

// Taken by value so that the coroutine keeps its own copy, whatever happens to the caller's
// argument.
QCoro::Task<std::optional<ReferenciaParametro>> fuenteElegidaHojas(ReferenciaParametro r)
{
    co_return r;
}

} // namespace SeccionContenedorTest

using namespace SeccionContenedorTest;

// ─── Las reglas ────────────────────────────────────────────────────────────────────────────────

TEST(ReglasContenedor, RedondeosDeLosDeslizadoresACadaLadoDeUnPaso)
{
    struct Caso
    {
        double porcentaje;
        double tamano;   // "Lo de dentro", en pasos de 5 %
        double fraccion; // grosor del donut e intensidad, en enteros
    };
    // The size goes to the nearest 5 %: 137 / 5 is 27.4, so 27 steps and 1.35, while 138 / 5 is
    // 27.6, so 28 steps and 1.40. The fraction goes to the nearest whole percent, with the half
    // going up: 44.49 gives 0.44 and 44.5 gives 0.45.
    const Caso casos[] = {
        {137, 1.35, 1.37},  {138, 1.40, 1.38},  {132.4, 1.30, 1.32}, {132.6, 1.35, 1.33}, {50, 0.50, 0.50},
        {52.4, 0.50, 0.52}, {52.6, 0.55, 0.53}, {299.9, 3.00, 3.00}, {44.49, 0.45, 0.44}, {44.5, 0.45, 0.45},
    };
    for (const Caso& c : casos) {
        // A tiny tolerance instead of equality, since values such as 1.35 have no exact form in a
        // double and may differ in the last bit depending on how they were computed.
        EXPECT_NEAR(Propiedades::tamanoHuecosDe(c.porcentaje), c.tamano, 1e-12) << c.porcentaje;
        EXPECT_NEAR(Propiedades::fraccionEntera(c.porcentaje), c.fraccion, 1e-12) << c.porcentaje;
    }
}

// The list holds "Automático" and then one entry per slot up to twelve: 3 slots give 4 options,
// while 20 and 48 both stop at 13.
TEST(ReglasContenedor, ColumnasParaRejillasPequenasMedianasYGrandes)
{
    struct Caso
    {
        int huecos;
        int opciones;
        QString ultima;
    };
    const Caso casos[] = {{1, 2, u"1 columna"_s},
                          {3, 4, u"3 columnas"_s},
                          {12, 13, u"12 columnas"_s},
                          {20, 13, u"12 columnas"_s},
                          {48, 13, u"12 columnas"_s}};
    for (const Caso& c : casos) {
        const auto opciones = Propiedades::opcionesColumnas(c.huecos);
        // Stops the test before the indexing below, which would read past the end of a shorter
        // list.
        ASSERT_EQ(opciones.size(), c.opciones) << c.huecos;
        // Each option carries its column count, and 0 stands for automatic, the same 0 that
        // columnasVistas gives below when nothing is stored.
        EXPECT_EQ(opciones.first(), std::make_pair(0, u"Automático"_s));
        EXPECT_EQ(opciones[1], std::make_pair(1, u"1 columna"_s));
        EXPECT_EQ(opciones.last().second, c.ultima);
    }
    EXPECT_EQ(Propiedades::opcionesColumnas(3)[2].second, u"2 columnas"_s);
    // Lo guardado por encima de los huecos se ve limitado; sin columnas, "Automático".
    EXPECT_EQ(Propiedades::columnasVistas(std::nullopt, 6), 0);
    // 8 stored columns with only 3 slots are shown as 3, an option that exists in the list.
    EXPECT_EQ(Propiedades::columnasVistas(8, 3), 3);
    EXPECT_EQ(Propiedades::columnasVistas(2, 3), 2);
    // The singular has its own sentence without a number. The panel tests look for the button by
    // this very text.
    EXPECT_EQ(Propiedades::textoSepararUniones(1), u"Separar los huecos unidos"_s);
    EXPECT_EQ(Propiedades::textoSepararUniones(3), u"Separar las 3 uniones"_s);
}

// Both conditions are needed: a grid does not get the extra effect even when it rotates, nor does
// a circle that stays fixed. Where it is offered, it comes last, after the five common ones.
TEST(ReglasContenedor, LlevarArribaSoloEnUnAnilloQueSeMueve)
{
    using E = EfectoHoverContenedor;
    using F = FormaContenedor;
    using M = MovimientoContenedor;
    const QList<E> cinco{E::ninguno, E::ampliar, E::elevar, E::resaltar, E::atenuarResto};
    EXPECT_EQ(Propiedades::efectosOfrecidos(F::rejilla, M::rotativo), cinco);
    EXPECT_EQ(Propiedades::efectosOfrecidos(F::circulo, M::fijo), cinco);
    EXPECT_EQ(Propiedades::efectosOfrecidos(F::donut, M::arrastrable), cinco + QList<E>{E::traerArriba});
}

// The parameter is a pair: the JSON that follows the container's frame, and the name that the
// added sheet must get.
class NombresHojas : public ApoyoEdicion::PruebaEditor,
                     public testing::WithParamInterface<std::pair<std::string, QString>>
{
};

// The search starts at the number of sheets plus one and goes up until a name is free. It does not
// fill earlier gaps or continue from the highest number.
TEST_P(NombresHojas, ElPrimeroLibreDesdeLaCuentaMasUno)
{
    const Diagrama d = leer(documento(pantalla("p1", "P", contenedorK(GetParam().first))));
    EditorDiagramaController c(d);
    // Also the index of the sheet to come, since it is added at the end and indices start at 0.
    // The last check relies on that.
    const qsizetype antes = Edicion::contenedorDe(c.estado(), u"k"_s)->hojas().size();
    // The command is computed from the current state and then applied. The element is read again
    // afterwards, because the one obtained before does not have the new sheet.
    c.aplicar(Edicion::anadirHoja(c.estado(), u"k"_s));
    const auto k = Edicion::contenedorDe(c.estado(), u"k"_s);
    ASSERT_EQ(k->hojas().size(), antes + 1);
    EXPECT_EQ(k->hojas().last().nombre(), GetParam().second);
    // A new sheet starts with four slots whatever the others have; the first case has six in its
    // only sheet.
    EXPECT_EQ(k->hojas().last().huecos(), 4);
    EXPECT_EQ(c.hojaVisible(u"k"_s), antes) << "la nueva se muestra";
}

// The sheets listed in the JSON come after the container's own first sheet, so they count one less
// than the total. Case two has 2 sheets: it tries 3, which is taken, and gets 4. Case three has 3
// sheets and gets 4 at once, although 5 exists. Case four starts at 3, finds 3 and 4 taken, and
// gets 5.
INSTANTIATE_TEST_SUITE_P(
    SeccionHojas, NombresHojas,
    testing::Values(
        std::make_pair(std::string(R"(,"huecos":6)"), u"Hoja 2"_s),
        std::make_pair(std::string(R"(,"hojas":[{"nombre":"Hoja 3"}])"), u"Hoja 4"_s),
        std::make_pair(std::string(R"(,"hojas":[{"nombre":"Hoja 2"},{"nombre":"Hoja 5"}])"), u"Hoja 4"_s),
        std::make_pair(std::string(R"(,"nombreHoja":"Hoja 3","hojas":[{"nombre":"Hoja 4"}])"), u"Hoja 5"_s)));

// ─── La sección en el panel ────────────────────────────────────────────────────────────────────

class SeccionContenedorPanel : public ApoyoPanel::ConCajaTemporal, public ApoyoPantallas::ConNavegador
{
protected:
    // The elements in "dentro" are siblings of the container in the screen's list, not nested in
    // its JSON; what ties them to it is their own "contenedor" and "hueco". Several are joined
    // with commas by the caller, without one at the start.
    void montarCon(const std::string& resto, const std::string& dentro = {})
    {
        c = std::make_unique<EditorDiagramaController>(leer(
            documento(pantalla("p1", "Sala", contenedorK(resto) + (dentro.empty() ? "" : "," + dentro)))));
        c->seleccionar(u"k"_s);
        AccionesPanelPropiedades acciones;
        // Only notes which slot was asked for, so a test can check the request without a real
        // picker. Nothing is awaited before the identifier is read, so taking it by reference does
        // no harm.
        acciones.rellenarHueco = [this](const QString& id, int hueco) -> QCoro::Task<> {
            rellenados << id + u':' + QString::number(hueco);
            co_return;
        };
        // Answers at once with a fixed parameter in place of a dialog.
        acciones.elegirFuente = [] {
            return fuenteElegidaHojas(ReferenciaParametro::deParametro(u"d"_s, 5, u"Modo"_s));
        };
        auto* capa = new QVBoxLayout(pagina);
        // The page becomes the parent and deletes the panel, which is why the fixture keeps a
        // plain pointer.
        panel = new PanelPropiedades(c.get(), std::move(acciones), pagina);
        capa->addWidget(panel);
        montar(QSize(420, 3000));
        // A field only takes the keyboard focus in an active window, and several tests type into
        // fields.
        QApplication::setActiveWindow(&navegador);
    }
    // A test cut short by an assertion can leave dialogs open. They are closed one at a time, with
    // time for each to go before asking whether another remains, and a last wait lets what is
    // still pending finish.
    void TearDown() override
    {
        while (dialogo()) {
            navegador.sacar();
            avanzar(320ms);
        }
        avanzar(320ms);
    }
    // Las filas que salieron de la lista se borran más tarde: antes de buscar, fuera.
    template <class W = QWidget> W* fila(const QString& clave)
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return ApoyoPanel::fila<W>(panel->lista(), clave);
    }
    bool se(const QString& clave) { return fila(clave) != nullptr; }
    // Read from the controller's current state on each call; a pointer kept across an edit would
    // go on describing the container as it was.
    std::shared_ptr<const ElementoContenedor> k() { return Edicion::contenedorDe(c->estado(), u"k"_s); }
    // Los títulos de los bloques de la sección, en su orden.
    QStringList titulos()
    {
        QStringList r;
        for (auto* t : panel->findChildren<Propiedades::TituloDesplegable*>())
            if (t->isVisibleTo(panel))
                r << t->titulo();
        return r;
    }
    QList<Propiedades::FilaHueco*> filasHueco()
    {
        QList<Propiedades::FilaHueco*> r;
        // The key carries the slot number, and joined slots have a single row, so some numbers may
        // be absent: they are skipped rather than added as null. The limit of 48 is well above the
        // slots used in these tests.
        for (int h = 0; h < 48; ++h)
            if (auto* f = fila<Propiedades::FilaHueco>(u"fila_hueco_k_"_s + QString::number(h)))
                r << f;
        return r;
    }
    // Called between an action and its checks so that the panel can catch up. Rows may be replaced
    // meanwhile, so they should be looked up again afterwards.
    void hacer() { avanzar(300ms); }

    std::unique_ptr<EditorDiagramaController> c;
    PanelPropiedades* panel = nullptr;
    // One entry per request, as container and slot counted from 0: "k:1" is the second slot.
    QStringList rellenados;
};

TEST_F(SeccionContenedorPanel, SinHojasLosTitulosNoLlevanNombreYElMenosAvisaDeLoQueSale)
{
    // Slots 0, 2 and 5 are taken. The last one being taken is what makes the minus button warn.
    montarCon(R"(,"huecos":6)", enHuecoK("a", 0) + "," + enHuecoK("b", 2) + "," + enHuecoK("c", 5));
    const QStringList t = titulos();
    EXPECT_TRUE(t.contains(u"HUECOS"_s)) << t.join(u" | "_s).toStdString();
    EXPECT_TRUE(t.contains(u"CONTENIDO · 3 DE 6"_s)) << t.join(u" | "_s).toStdString();
    EXPECT_TRUE(se(u"hojas_ayuda"_s));
    EXPECT_EQ(fila<Propiedades::BotonContorno>(u"hojas_dividir"_s)->text(), u"Dividir en hojas"_s);

    auto* numero = fila<Propiedades::FilaNumeroHuecos>(u"k_numero_huecos"_s);
    ASSERT_TRUE(numero);
    EXPECT_EQ(numero->menos()->toolTip(), u"Quitar el último (lo que tiene queda fuera)"_s);
    EXPECT_EQ(numero->mas()->toolTip(), u"Añadir un hueco"_s);
    EXPECT_EQ(numero->cuenta()->cuenta(), 6);
    // Seis filas, con "c" en la sexta; las vacías ofrecen "Añadir".
    auto filas = filasHueco();
    ASSERT_EQ(filas.size(), 6);
    EXPECT_TRUE(filas[5]->ocupado());
    EXPECT_EQ(filas[5]->nombre(), u"c"_s);
    EXPECT_FALSE(filas[1]->ocupado());
    // The second row is index 1 and empty, so its button must ask for exactly that slot.
    UtilWidgets::clic(filas[1]->anadir());
    EXPECT_EQ(rellenados, QStringList{u"k:1"_s});

    const qsizetype pasos = c->pasosDeshacer();
    UtilWidgets::clic(numero->menos());
    hacer();
    EXPECT_EQ(k()->huecos(), 5);
    EXPECT_EQ(c->pasosDeshacer(), pasos + 1);
    // Removing a slot must not delete what it holds: "c" is still found in the screen, but no
    // longer belongs to a container.
    const PunteroElemento fuera = buscar(c->pantalla(), u"c"_s);
    ASSERT_TRUE(fuera) << "lo que tenía se queda en la pantalla";
    EXPECT_FALSE(fuera->enContenedor());
    // The last slot is now number 4, which is empty, so the tooltip goes back to the one without
    // the warning.
    EXPECT_EQ(fila<Propiedades::FilaNumeroHuecos>(u"k_numero_huecos"_s)->menos()->toolTip(),
              u"Quitar un hueco"_s);
    EXPECT_TRUE(titulos().contains(u"CONTENIDO · 2 DE 5"_s));
    EXPECT_EQ(filasHueco().size(), 5);
}

TEST_F(SeccionContenedorPanel, LosHuecosUnidosSonUnaFilaYSeSeparan)
{
    // Six slots with 0 and 1 joined count as five places, both in the rows and in the title: "a"
    // fills the joined one, "b" another, hence 2 of 5.
    montarCon(R"(,"huecos":6,"columnas":3,"uniones":[[0,1]])", enHuecoK("a", 0) + "," + enHuecoK("b", 4));
    EXPECT_EQ(filasHueco().size(), 5);
    EXPECT_TRUE(titulos().contains(u"CONTENIDO · 2 DE 5"_s));
    // The key of this row includes the button's text, so it changes with the number of joins: with
    // three of them it would be "k_separar_Separar las 3 uniones".
    auto* separar = fila<Propiedades::BotonContorno>(u"k_separar_Separar los huecos unidos"_s);
    ASSERT_TRUE(separar);
    const qsizetype pasos = c->pasosDeshacer();
    UtilWidgets::clic(separar);
    hacer();
    EXPECT_TRUE(k()->uniones().isEmpty());
    EXPECT_EQ(c->pasosDeshacer(), pasos + 1);
    EXPECT_FALSE(se(u"k_separar_Separar los huecos unidos"_s));
    EXPECT_EQ(filasHueco().size(), 6);
}

TEST_F(SeccionContenedorPanel, OtrasColumnasQuitanLasUnionesYLasOpcionesSiguenALosHuecos)
{
    // All three joins are pairs of neighbours in a grid of four columns. With another column count
    // the cells fall elsewhere, so the joins are dropped along with the change.
    montarCon(R"(,"huecos":12,"columnas":4,"uniones":[[0,1],[2,3],[8,9]])");
    EXPECT_TRUE(se(u"k_separar_Separar las 3 uniones"_s));
    auto* columnas = fila<Propiedades::FilaDesplegable>(u"k_columnas"_s)->desplegable();
    ASSERT_EQ(columnas->opciones().size(), 13u);
    EXPECT_EQ(columnas->textoMostrado(), u"4 columnas"_s);
    columnas->abrir();
    // The index in the list matches the column count because "Automático" takes index 0.
    columnas->elegir(3); // "3 columnas"
    hacer();
    EXPECT_EQ(k()->columnas(), std::optional<int>(3));
    EXPECT_TRUE(k()->uniones().isEmpty());
    EXPECT_FALSE(se(u"k_separar_Separar las 3 uniones"_s));
    // Looked up again after the change, as the previous dropdown may have gone with its row.
    columnas = fila<Propiedades::FilaDesplegable>(u"k_columnas"_s)->desplegable();
    columnas->abrir();
    columnas->elegir(0); // "Automático"
    hacer();
    // Automatic is stored as no value at all, not as 0 columns; the 0 exists only in the list of
    // options.
    EXPECT_FALSE(k()->columnas());
    EXPECT_EQ(fila<Propiedades::FilaDesplegable>(u"k_columnas"_s)->desplegable()->textoMostrado(),
              u"Automático"_s);
}

TEST_F(SeccionContenedorPanel, UnAnilloConSusFilasYLoDeDentroEscritoSeRedondeaAPasosDeCinco)
{
    // The ring has its first slot in the centre, rotates and carries the one effect that a grid
    // cannot offer, so the change of shape at the end of the test has something to hide.
    montarCon(
        R"(,"forma":"circulo","huecoCentral":true,"movimiento":"rotativo","efectoHover":"traerArriba")");
    EXPECT_TRUE(se(u"k_hueco_central"_s));
    EXPECT_FALSE(se(u"centro_k"_s)) << "con el primer hueco en el centro no hay texto en el centro";
    EXPECT_TRUE(se(u"k_velocidad_giro"_s));
    EXPECT_TRUE(se(u"k_ayuda_movimiento"_s));
    EXPECT_FALSE(se(u"k_columnas"_s));
    EXPECT_EQ(fila<Propiedades::FilaDesplegable>(u"k_efecto"_s)->desplegable()->textoMostrado(),
              u"Llevar arriba"_s);
    EXPECT_EQ(fila<Propiedades::Ayuda>(u"k_ayuda_efecto"_s)->texto(),
              u"El anillo gira hasta dejarlo arriba."_s);

    auto* dentro = fila<Propiedades::Deslizador>(u"k_tamano_huecos"_s);
    ASSERT_TRUE(dentro);
    const qsizetype pasos = c->pasosDeshacer();
    // Editing has to begin before the line is used, and the text is selected so that the typed
    // number replaces it instead of joining it.
    dentro->valor()->empezarEdicion();
    QLineEdit* linea = dentro->valor()->linea();
    linea->selectAll();
    QTest::keyClicks(linea, u"137"_s);
    QTest::keyClick(linea, Qt::Key_Return);
    hacer();
    // 137 typed becomes 1.35, the nearest 5 % step, and the whole edit counts as one undo step.
    EXPECT_NEAR(k()->tamanoHuecos(), 1.35, 1e-12);
    EXPECT_EQ(c->pasosDeshacer(), pasos + 1);
    EXPECT_TRUE(se(u"k_ayuda_tamano"_s)) << "más grande que su sitio: la advertencia";

    // Una rejilla no ofrece "Llevar arriba": se ve "Ninguno" y lo guardado se queda.
    auto* forma = static_cast<Propiedades::Segmentado*>(fila<Propiedades::Fila>(u"k_forma"_s)->control());
    // Option 0 is the grid. The cast above it relies on this row's control being a Segmentado, as
    // nothing checks it at run time.
    UtilWidgets::clic(forma, forma->rectOpcion(0).center().toPoint());
    hacer();
    EXPECT_EQ(k()->forma(), FormaContenedor::rejilla);
    EXPECT_EQ(k()->efectoHover(), EfectoHoverContenedor::traerArriba);
    EXPECT_EQ(fila<Propiedades::FilaDesplegable>(u"k_efecto"_s)->desplegable()->textoMostrado(),
              u"Ninguno"_s);
    // The rows that depend on the effect follow what is shown, "Ninguno", and not the stored
    // effect, so the help and the intensity both go.
    EXPECT_FALSE(se(u"k_ayuda_efecto"_s));
    EXPECT_FALSE(se(u"k_intensidad"_s));
    EXPECT_FALSE(se(u"k_velocidad_giro"_s));
}

TEST_F(SeccionContenedorPanel, EnElPanelEstrechoLosSegmentadosCabenYEnElAnchoVanEnSuLinea)
{
    // A rotating circle brings out the three segmented rows measured below: shape, movement and
    // direction.
    montarCon(R"(,"forma":"circulo","movimiento":"rotativo")");
    const auto formaYSuFila = [this] {
        auto* f = fila<Propiedades::Fila>(u"k_forma"_s);
        return std::make_pair(f, static_cast<Propiedades::Segmentado*>(f->control()));
    };
    // Con sitio, cada segmentado en la línea de su etiqueta y con su ancho entero.
    {
        const auto [f, forma] = formaYSuFila();
        const QLabel* etiqueta = f->findChild<QLabel*>();
        EXPECT_EQ(forma->width(), 190);
        // Equal vertical centres mean that the control sits on the same line as its label, not
        // under it.
        EXPECT_EQ(forma->geometry().center().y(), etiqueta->geometry().center().y());
    }
    // An empty text means that no segmented control is cut off; otherwise the result appears in
    // the failure message.
    EXPECT_EQ(ApoyoPanel::segmentadosCortados(panel), "");

    // El panel de una ventana de 900 px: "Huecos en", "El anillo" y "Sentido" enteros, sin pisar la fila de
    // abajo.
    panel->setFixedWidth(EditorPagina::CuerpoEditor::panelEstrecho);
    hacer();
    EXPECT_EQ(ApoyoPanel::segmentadosCortados(panel), "");
    for (const QString& clave : {u"k_forma"_s, u"k_movimiento"_s, u"k_sentido"_s}) {
        auto* f = fila<Propiedades::Fila>(clave);
        ASSERT_TRUE(f) << clave.toStdString();
        const QRect etiqueta = f->findChild<QLabel*>()->geometry();
        const QRect control = f->control()->geometry();
        // Three conditions together describe a row that adapted well: the control lies inside it,
        // does not cover the label, and the row is at least as tall as its new width requires. A
        // row that kept its old height could pass over the one below.
        EXPECT_TRUE(f->rect().contains(control)) << clave.toStdString();
        EXPECT_FALSE(etiqueta.intersects(control)) << clave.toStdString();
        EXPECT_GE(f->height(), f->heightForWidth(f->width()))
            << clave.toStdString() << ": la fila tiene su alto";
    }

    // El bloque de la ayuda del anillo, más alta al partirse en más líneas, la enseña entera: su alto sigue
    // al nuevo ancho.
    auto* ayuda = fila<Propiedades::Ayuda>(u"k_ayuda_movimiento"_s);
    ASSERT_TRUE(ayuda);
    // Two levels up from the help text is the widget that clips the block. The bottom edge of the
    // help, mapped to its coordinates, must fall within its height, or the last lines would be
    // hidden.
    QWidget* recorte = ayuda->parentWidget()->parentWidget();
    EXPECT_GE(recorte->height(), ayuda->mapTo(recorte, QPoint(0, ayuda->height())).y());

    // La última forma se elige con su opción y se guarda la de siempre.
    auto* forma = formaYSuFila().second;
    // Option 2 is the donut. Clicking its centre in the narrow panel also proves that the option's
    // rectangle matches what is drawn after the resize.
    UtilWidgets::clic(forma, forma->rectOpcion(2).center().toPoint());
    hacer();
    EXPECT_EQ(k()->forma(), FormaContenedor::donut);
    EXPECT_EQ(ApoyoPanel::segmentadosCortados(panel), "");
}

TEST_F(SeccionContenedorPanel, UnArrastreDeLaSeparacionEsUnPasoConValoresEnteros)
{
    montarCon(R"(,"huecos":4)");
    auto* separacion = fila<Propiedades::Deslizador>(u"k_separacion"_s);
    ASSERT_TRUE(separacion);
    Propiedades::BarraDeslizador* barra = separacion->barra();
    const int y = barra->height() / 2;
    // The press lands on the thumb itself, so the drag starts from the current value and not from
    // a jump to another point of the bar.
    const int desde = int(barra->xPulgar());
    const qsizetype pasos = c->pasosDeshacer();
    QTest::mousePress(barra, Qt::LeftButton, {}, QPoint(desde, y));
    // Moves in small steps of 7 pixels, so the slider sees many values in between; all of them
    // must end up in one undo step.
    for (int x = desde; x < barra->width() - 10; x += 7)
        QTest::mouseMove(barra, QPoint(x, y));
    QTest::mouseRelease(barra, Qt::LeftButton, {}, QPoint(barra->width() - 10, y));
    hacer();
    EXPECT_GT(k()->separacion(), 60);
    // A value equal to its own rounding is a whole number, even though the pixels of the drag
    // would give fractions.
    EXPECT_EQ(k()->separacion(), std::round(k()->separacion()));
    EXPECT_EQ(c->pasosDeshacer(), pasos + 1);
    c->deshacer();
    // 20 is the separation of a container that states none, so a single undo returns to the
    // starting point.
    EXPECT_DOUBLE_EQ(k()->separacion(), 20);
}

TEST_F(SeccionContenedorPanel, DividirEnHojasYLosTitulosConElNombreDeLaHoja)
{
    montarCon(R"(,"huecos":3)", enHuecoK("a", 0));
    // Dividing keeps the existing sheet, with its contents, as the first and adds a second one,
    // which becomes the visible sheet.
    UtilWidgets::clic(fila<Propiedades::BotonContorno>(u"hojas_dividir"_s));
    hacer();
    ASSERT_EQ(k()->hojas().size(), 2);
    EXPECT_EQ(c->hojaVisible(u"k"_s), 1);
    auto* h1 = fila<Propiedades::FilaHoja>(u"hoja_k_0"_s);
    auto* h2 = fila<Propiedades::FilaHoja>(u"hoja_k_1"_s);
    ASSERT_TRUE(h1 && h2);
    EXPECT_EQ(h1->nombre()->text(), u"Hoja 1"_s);
    EXPECT_EQ(h2->nombre()->text(), u"Hoja 2"_s);
    EXPECT_TRUE(h2->ojo()->vista());
    EXPECT_FALSE(h1->ojo()->vista());
    // The first sheet cannot go up and the last cannot go down; with two sheets each has one
    // button disabled.
    EXPECT_FALSE(h1->subir()->isEnabled());
    EXPECT_FALSE(h2->bajar()->isEnabled());
    EXPECT_TRUE(se(u"hojas_anadir"_s));
    EXPECT_TRUE(se(u"pestanas_posicion"_s));
    const QStringList t = titulos();
    // Once there are sheets, the titles name the visible one and count only its slots: the new
    // sheet has four, all empty, although "a" is still in the first.
    EXPECT_TRUE(t.contains(u"HUECOS · HOJA 2"_s)) << t.join(u" | "_s).toStdString();
    EXPECT_TRUE(t.contains(u"CONTENIDO · HOJA 2 · 0 DE 4"_s)) << t.join(u" | "_s).toStdString();

    // Subir la que se ve: sigue viéndose en su sitio nuevo.
    UtilWidgets::clic(h2->subir());
    hacer();
    EXPECT_EQ(k()->hojas()[0].nombre(), u"Hoja 2"_s);
    // The visible index goes from 1 to 0 with the sheet. If it stayed at 1, the user would
    // suddenly see the other sheet.
    EXPECT_EQ(c->hojaVisible(u"k"_s), 0);
    EXPECT_TRUE(fila<Propiedades::FilaHoja>(u"hoja_k_0"_s)->ojo()->vista());
    EXPECT_EQ(fila<Propiedades::FilaHoja>(u"hoja_k_0"_s)->nombre()->text(), u"Hoja 2"_s);

    // Renombrar: lo tecleado se guarda recortado y un nombre en blanco no se escribe.
    QLineEdit* nombre = fila<Propiedades::FilaHoja>(u"hoja_k_1"_s)->nombre();
    nombre->setFocus();
    nombre->selectAll();
    QTest::keyClicks(nombre, u" Alarmas "_s);
    hacer();
    EXPECT_EQ(k()->hojas()[1].nombre(), u"Alarmas"_s);
    // Emptying the field leaves the stored name as it was, so a sheet is never left without one by
    // deleting its text.
    nombre->selectAll();
    QTest::keyClick(nombre, Qt::Key_Delete);
    hacer();
    EXPECT_EQ(k()->hojas()[1].nombre(), u"Alarmas"_s);
}

TEST_F(SeccionContenedorPanel, BorrarUnaHojaVaciaNoPreguntaYConElementosPreguntaYSeDeshace)
{
    // The three sheets have 2, 2 and 3 slots: 0 and 1 belong to the first, 2 and 3 to "Vacía", and
    // 4 to 6 to "Alarmas". So "a" is in the first sheet, "x" and "y" are in the third, and the
    // middle one is empty.
    montarCon(R"(,"huecos":2,"hojas":[{"nombre":"Vacía","huecos":2},{"nombre":"Alarmas","huecos":3}])",
              enHuecoK("a", 0) + "," + enHuecoK("x", 4) + "," + enHuecoK("y", 6));
    // "Vacía": sin pregunta.
    UtilWidgets::clic(fila<Propiedades::FilaHoja>(u"hoja_k_1"_s)->quitar());
    hacer();
    EXPECT_FALSE(dialogo());
    ASSERT_EQ(k()->hojas().size(), 2);
    // "Alarmas" has moved to index 1, so from here on the key "hoja_k_1" names it.
    EXPECT_EQ(k()->hojas()[1].nombre(), u"Alarmas"_s);

    // "Alarmas" tiene dos: pregunta; cancelar no cambia nada.
    const qsizetype pasos = c->pasosDeshacer();
    UtilWidgets::clic(fila<Propiedades::FilaHoja>(u"hoja_k_1"_s)->quitar());
    hacer();
    ASSERT_TRUE(marco());
    EXPECT_EQ(marco()->opciones().titulo, u"Eliminar hoja"_s);
    auto* mensaje = enDialogo<QLabel>(u"mensajeConfirmar"_s);
    ASSERT_TRUE(mensaje);
    // The label holds rich text, so it is turned into plain text to compare the words without
    // their markup.
    EXPECT_EQ(QTextDocumentFragment::fromHtml(mensaje->text()).toPlainText(),
              u"\"Alarmas\" tiene 2 elemento(s) dentro. Se eliminarán con ella."_s);
    pulsar(u"cancelarConfirmar"_s);
    EXPECT_EQ(k()->hojas().size(), 2);
    EXPECT_EQ(c->pasosDeshacer(), pasos);

    UtilWidgets::clic(fila<Propiedades::FilaHoja>(u"hoja_k_1"_s)->quitar());
    hacer();
    EXPECT_EQ(enDialogo<QAbstractButton>(u"aceptarConfirmar"_s)->text(), u"Eliminar"_s);
    // Accepting removes the sheet together with "x" and "y" but leaves "a", which is in another
    // sheet. It is all one undo step, so a single undo brings back both the sheet and its
    // elements.
    pulsar(u"aceptarConfirmar"_s);
    EXPECT_EQ(k()->hojas().size(), 1);
    EXPECT_FALSE(buscar(c->pantalla(), u"x"_s));
    EXPECT_FALSE(buscar(c->pantalla(), u"y"_s));
    EXPECT_TRUE(buscar(c->pantalla(), u"a"_s));
    EXPECT_EQ(c->pasosDeshacer(), pasos + 1);
    c->deshacer();
    hacer();
    EXPECT_EQ(k()->hojas().size(), 2);
    EXPECT_TRUE(buscar(c->pantalla(), u"x"_s));
    EXPECT_TRUE(buscar(c->pantalla(), u"y"_s));
}

TEST_F(SeccionContenedorPanel, LaReglaDeUnaHojaConSuPruebaYEntre)
{
    // The rule shows the sheet when "Modo" is greater than 3.
    montarCon(
        R"(,"huecos":2,"hojas":[{"nombre":"Invierno","huecos":2,)"
        R"("visibleSi":{"fuente":{"controlUuid":"d","parametroId":5,"nombre":"Modo"},"operador":"mayor","valor":3}}])");
    auto* hoja = fila<Propiedades::FilaHoja>(u"hoja_k_1"_s);
    ASSERT_TRUE(hoja);
    EXPECT_TRUE(hoja->abierta()) << "con regla, empieza desplegada";
    EXPECT_EQ(hoja->botonRegla()->toolTip(), u"Cuándo se ve"_s);
    // The editor of the rule is looked for once the unfolded row has had time to settle.
    avanzar(300ms);
    Propiedades::ReglaHoja* regla = hoja->editorRegla();
    ASSERT_TRUE(regla);
    EXPECT_EQ(regla->prefijo()->text(), u"Se ve si"_s);
    EXPECT_EQ(regla->quitar()->toolTip(), u"Quitar la regla (se ve siempre)"_s);
    EXPECT_TRUE(regla->irAElla()->isVisibleTo(regla));
    ASSERT_TRUE(regla->prueba());
    EXPECT_FALSE(regla->prueba()->resultado()) << "sin valor de prueba, sin resultado";
    // 5 is greater than 3, so the test value makes the sheet visible. The editor is fetched again
    // afterwards because typing may have renewed the row.
    QTest::keyClicks(regla->prueba()->linea(), u"5"_s);
    avanzar(50ms);
    regla = fila<Propiedades::FilaHoja>(u"hoja_k_1"_s)->editorRegla();
    EXPECT_EQ(regla->prueba()->resultado(), std::optional<QString>(u"La hoja se ve"_s));
    EXPECT_EQ(regla->prueba()->lineaResultado()->text(), u"→ La hoja se ve"_s);

    // "Entre" desde 3 pone "Hasta" 13 en un paso.
    const qsizetype pasos = c->pasosDeshacer();
    regla->operador()->abrir();
    // Index 6 in the list of operators is "entre".
    regla->operador()->elegir(6);
    hacer();
    const auto& visible = k()->hojas()[1].visibleSi();
    ASSERT_TRUE(visible);
    EXPECT_EQ(visible->operador(), OperadorRegla::entre);
    EXPECT_DOUBLE_EQ(visible->valor2()->valor(), 13);
    EXPECT_EQ(c->pasosDeshacer(), pasos + 1);
    regla = fila<Propiedades::FilaHoja>(u"hoja_k_1"_s)->editorRegla();
    EXPECT_TRUE(regla->desde()->isVisibleTo(regla));
    EXPECT_TRUE(regla->hasta()->isVisibleTo(regla));
    // The range has its own two fields, so the single value field is hidden. The test value of 5
    // lies between 3 and 13 and is kept through the change, so the result remains the same.
    EXPECT_FALSE(regla->valor()->isVisibleTo(regla));
    EXPECT_EQ(regla->prueba()->resultado(), std::optional<QString>(u"La hoja se ve"_s));

    // Quitar la regla: la hoja se ve siempre.
    UtilWidgets::clic(regla->quitar());
    hacer();
    // With no rule there is no value stored at all, and the button's tooltip goes back to offering
    // one.
    EXPECT_FALSE(k()->hojas()[1].visibleSi());
    EXPECT_EQ(fila<Propiedades::FilaHoja>(u"hoja_k_1"_s)->botonRegla()->toolTip(),
              u"Que solo se vea si un parámetro cumple algo"_s);
}

TEST_F(SeccionContenedorPanel, SinAnimacionSeVaLaVelocidadYLaPosicionSeElige)
{
    // Two sheets are enough for the rows about tabs to appear.
    montarCon(R"(,"huecos":2,"hojas":[{"nombre":"B","huecos":2}])");
    auto* transicion = fila<Propiedades::FilaDesplegable>(u"pestanas_transicion"_s)->desplegable();
    EXPECT_TRUE(se(u"pestanas_velocidad"_s));
    transicion->abrir();
    transicion->elegir(4); // "Sin animación"
    hacer();
    EXPECT_EQ(k()->transicionHojas(), TransicionHojas::ninguna);
    // A speed means nothing without an animation, so its row leaves the panel with the choice.
    EXPECT_FALSE(se(u"pestanas_velocidad"_s));
    auto* posicion = static_cast<Propiedades::SelectorPosicion*>(
        fila<Propiedades::Fila>(u"pestanas_posicion"_s)->control());
    EXPECT_EQ(posicion->boton(PosicionPestanas::derecha)->toolTip(), u"Derecha"_s);
    UtilWidgets::clic(posicion->boton(PosicionPestanas::derecha));
    hacer();
    EXPECT_EQ(k()->posicionPestanas(), PosicionPestanas::derecha);
    // Read after the wait, when the chosen button has settled at 1 and another one at 0.
    EXPECT_DOUBLE_EQ(posicion->eleccion(PosicionPestanas::derecha), 1);
    EXPECT_DOUBLE_EQ(posicion->eleccion(PosicionPestanas::abajo), 0);
}

TEST_F(SeccionContenedorPanel, ElColorDeLasPestanasNoGuardaElAcentoYOtroSi)
{
    // JSON has no hexadecimal, so the colour is written in decimal: 4278255360 is 0xFF00FF00, an
    // opaque green. Starting from a stored colour lets the test see it removed.
    montarCon(R"(,"huecos":2,"hojas":[{"nombre":"B","huecos":2}],"colorPestanas":4278255360)");
    ASSERT_TRUE(k()->colorPestanas());
    // The assertion inside leaves only this lambda, not the test. The field is emptied before
    // typing so that the new digits do not join the old ones.
    const auto elegir = [&](const QString& hex) {
        UtilWidgets::clic(fila<Propiedades::FilaColor>(u"pestanas_color"_s)->muestra());
        avanzar(300ms);
        auto* d = navegador.findChild<SelectorColorDialog*>();
        ASSERT_TRUE(d);
        QLineEdit* linea = d->campo()->linea();
        linea->setFocus();
        linea->selectAll();
        QTest::keyClick(linea, Qt::Key_Backspace);
        QTest::keyClicks(linea, hex);
        UtilWidgets::clic(d->aplicar());
        avanzar(300ms);
        // The closed dialog may still be waiting for its delete. Without this, the next call could
        // find the old one instead of the one just opened.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };
    // El acento de siempre no se guarda: sin color, las pestañas lo toman.
    elegir(u"BE2918"_s);
    // Choosing the accent clears the stored value, yet the swatch still shows it, because a
    // missing colour is drawn as the accent.
    EXPECT_FALSE(k()->colorPestanas());
    EXPECT_EQ(fila<Propiedades::FilaColor>(u"pestanas_color"_s)->muestra()->color(),
              std::optional<QRgb>(0xFFBE2918));
    elegir(u"1E88E5"_s);
    // A colour other than the accent is stored, and the six typed digits become an opaque value
    // with FF in front.
    EXPECT_EQ(k()->colorPestanas(), std::optional<QRgb>(0xFF1E88E5));
}
