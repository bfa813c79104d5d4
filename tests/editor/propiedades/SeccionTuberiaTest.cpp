// La sección de una tubería y de una flecha en el panel sobre un controlador de verdad, y sus dos piezas: el
// editor de la escala de colores y el de una condición. Las reglas como tablas (el cambio de estilo a un lado
// y otro de los umbrales del grosor, añadir y quitar colores, las escalas hechas, el marcador dentro, fuera y
// con la escala al revés, los operadores de la condición); las filas que se ven y se esconden según la
// tubería, el grosor mostrado limitado mientras se guarda el de antes, el 0 de la velocidad que no se guarda,
// el extremo enganchado a algo que ya no está, la etiqueta en blanco, la fuente del color y la prueba que
// mueve el marcador, y un arrastre de un deslizador como un solo paso de deshacer.

#include "ApoyoEdicion.h"
#include "ApoyoPanel.h"
#include "RelojFalso.h"
#include "UtilWidgets.h"

#include "Diagrama/Documento/ElementoTuberia.h"
#include "Diagrama/Edicion/EditorDiagramaController.h"
#include "Editor/Pagina/CuerpoEditor.h"
#include "Editor/Propiedades/CamposPropiedades.h"
#include "Editor/Propiedades/EditorEscala.h"
#include "Editor/Propiedades/FilaDesplegable.h"
#include "Editor/Propiedades/FilasElemento.h"
#include "Editor/Propiedades/FilasTipo.h"
#include "Editor/Propiedades/PanelPropiedades.h"
#include "Editor/Propiedades/ReglaHoja.h"
#include "Editor/Propiedades/SeccionEfectosImagen.h"
#include "Editor/Propiedades/SeccionIcono.h"
#include "Editor/Propiedades/SeccionTuberia.h"
#include "Editor/Propiedades/SeccionesPropiedades.h"
#include "Kit/Dialogos/DesplegableEditor.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using namespace ApoyoEdicion;

namespace SeccionTuberiaTest {

// Four colours are the most a scale takes: adding one to this list gives the same list back.
const QList<QRgb> cuatro{0xFF2B7FD8, 0xFF29B6A8, 0xFFF6C344, 0xFFE53935};

// Builds a connection whose jumps already agree with its style, on for a pipe and off for an
// arrow, so a later difference comes from the style change under test.
std::shared_ptr<const ElementoTuberia> tuberiaDe(EstiloConexion estilo, double grosor)
{
    auto t = std::make_shared<const ElementoTuberia>();
    return t->copyWith({.grosor = grosor, .saltos = estilo == EstiloConexion::tuberia, .estilo = estilo});
}

// Stands in for the source picker and answers straight away with the reference it was given, so
// processing events is enough for the tests to see the result.
QCoro::Task<std::optional<ReferenciaParametro>> fuenteElegidaTuberia(ReferenciaParametro r)
{
    co_return r;
}

} // namespace SeccionTuberiaTest

using namespace SeccionTuberiaTest;

// ─── Las reglas ────────────────────────────────────────────────────────────────────────────────

struct CasoEstilo
{
    // Used as the suffix of the generated test name. GoogleTest requires these to be unique and
    // made of plain letters and digits, hence no spaces or accents.
    const char* nombre;
    EstiloConexion desde;
    double grosor;
    EstiloConexion hacia;
    double grosorEsperado;
    bool saltosEsperados;
};

class CambioDeEstilo : public testing::TestWithParam<CasoEstilo>
{
};

// Changing style also moves a thickness that doesn't suit the new one, and sets the jumps to
// match.
TEST_P(CambioDeEstilo, AjustaGrosorYSaltosEnUnSoloCambio)
{
    const CasoEstilo& c = GetParam();
    const auto antes = tuberiaDe(c.desde, c.grosor);
    const auto despues = Propiedades::tuberiaConEstilo(antes, c.hacia);
    EXPECT_EQ(despues->estilo(), c.hacia);
    EXPECT_DOUBLE_EQ(despues->grosor(), c.grosorEsperado);
    EXPECT_EQ(despues->saltos(), c.saltosEsperados);
    if (c.desde == c.hacia) {
        // Compares the pointers, not the contents: with the style already in place the function
        // must hand back the same object, so that callers can tell there is nothing to record.
        EXPECT_EQ(despues, antes) << "el mismo estilo no hace una copia";
    }
}

// The cases sit on both sides of each threshold. Towards an arrow, 11 drops to 4 but 10 stays;
// towards a pipe, 7 rises to 14 but 8 stays. With no change of style even 3 for a pipe or 30 for
// an arrow is left alone.
INSTANTIATE_TEST_SUITE_P(
    SeccionTuberia, CambioDeEstilo,
    testing::Values(
        CasoEstilo{"TuberiaDe14AFlecha", EstiloConexion::tuberia, 14, EstiloConexion::flecha, 4, false},
        CasoEstilo{"TuberiaDe11AFlecha", EstiloConexion::tuberia, 11, EstiloConexion::flecha, 4, false},
        CasoEstilo{"TuberiaDe10AFlechaSeQueda", EstiloConexion::tuberia, 10, EstiloConexion::flecha, 10,
                   false},
        CasoEstilo{"TuberiaDe9AFlechaSeQueda", EstiloConexion::tuberia, 9, EstiloConexion::flecha, 9, false},
        CasoEstilo{"FlechaDe4ATuberia", EstiloConexion::flecha, 4, EstiloConexion::tuberia, 14, true},
        CasoEstilo{"FlechaDe7ATuberia", EstiloConexion::flecha, 7, EstiloConexion::tuberia, 14, true},
        CasoEstilo{"FlechaDe8ATuberiaSeQueda", EstiloConexion::flecha, 8, EstiloConexion::tuberia, 8, true},
        CasoEstilo{"TuberiaATuberiaNoCambia", EstiloConexion::tuberia, 3, EstiloConexion::tuberia, 3, true},
        CasoEstilo{"FlechaAFlechaNoCambia", EstiloConexion::flecha, 30, EstiloConexion::flecha, 30, false}),
    [](const testing::TestParamInfo<CasoEstilo>& i) { return i.param.nombre; });

// A scale holds from two to four colours. A new colour goes just before the last one, halfway
// between the last two, and removing takes the second to last, so both end colours survive.
TEST(EscalaColores, AnadirYQuitarConDosTresYCuatroColores)
{
    struct Caso
    {
        QList<QRgb> colores;
        QList<QRgb> trasAnadir;
        QList<QRgb> trasQuitar;
    };
    // El intermedio de 0x10 y 0x21 es 0x19 (24,5 hacia arriba), el de 0x30 y 0x41, 0x39; el alfa, igual.
    const Caso casos[] = {
        {{0xFF000000, 0xFFFFFFFF}, {0xFF000000, 0xFF808080, 0xFFFFFFFF}, {0xFF000000, 0xFFFFFFFF}},
        {{0xFF2B7FD8, 0xFF102030, 0xFF213141},
         {0xFF2B7FD8, 0xFF102030, 0xFF192939, 0xFF213141},
         {0xFF2B7FD8, 0xFF213141}},
        {cuatro, cuatro, {0xFF2B7FD8, 0xFF29B6A8, 0xFFE53935}},
    };
    // For example, black and white gain 0xFF808080, since 127.5 rounds up to 128. At the limits
    // the list comes back as it was: two colours can't lose one and four can't gain one. The 10 to
    // 30 range must not move when a colour is added.
    for (const Caso& c : casos) {
        const EscalaColor escala(10, 30, c.colores);
        const EscalaColor anadida = Propiedades::escalaConColorAnadido(escala);
        EXPECT_EQ(anadida.colores(), c.trasAnadir);
        EXPECT_EQ(Propiedades::escalaConColorQuitado(escala).colores(), c.trasQuitar);
        EXPECT_DOUBLE_EQ(anadida.minimo(), 10);
        EXPECT_DOUBLE_EQ(anadida.maximo(), 30);
    }
    // Alpha is averaged like the other channels: 0x80 and 0xFF give 191.5, which rounds up to
    // 0xC0.
    EXPECT_EQ(Propiedades::colorIntermedio(0x80102030, 0xFF213141), 0xC0192939u);
}

// A ready-made scale replaces the colours only. The range belongs to the user's data and has to
// stay at 10 to 30.
TEST(EscalaColores, LasEscalasHechasConservanElRango)
{
    const EscalaColor escala(10, 30, {0xFF000000, 0xFFFFFFFF});
    QStringList nombres;
    for (const ::EscalaHecha& h : ::escalasHechas()) {
        nombres << h.nombre;
        const EscalaColor nueva = Propiedades::escalaConColores(escala, h.colores);
        EXPECT_DOUBLE_EQ(nueva.minimo(), 10);
        EXPECT_DOUBLE_EQ(nueva.maximo(), 30);
        EXPECT_EQ(nueva.colores(), h.colores);
    }
    // The order is part of the check because the panel offers the scales by position: another test
    // clicks the chip at index 1 and expects three colours.
    EXPECT_EQ(nombres, (QStringList{u"Temperatura"_s, u"Semáforo"_s, u"Frío → calor"_s}));
    EXPECT_EQ(::escalasHechas()[1].colores, (QList<QRgb>{0xFF43A047, 0xFFF6C344, 0xFFE53935}));
}

// The position is (value - minimum) / (maximum - minimum), held between 0 and 1. In 0 to 60, 15
// gives 0.25 and 90 stops at 1. In the reversed 60 to 0, 15 gives -45 / -60 = 0.75. There is no
// position without a value, or when both ends are equal, where the division would be by zero.
TEST(EscalaColores, PosicionDelMarcador)
{
    struct Caso
    {
        double minimo, maximo;
        std::optional<double> valor;
        std::optional<double> esperada;
    };
    const Caso casos[] = {
        {0, 60, -5, 0.0},  {0, 60, 0, 0.0},  {0, 60, 15, 0.25}, {0, 60, 60, 1.0},
        {0, 60, 90, 1.0},  {0, 60, {}, {}},  {20, 20, 20, {}},  {20, 20, 50, {}},
        {60, 0, 15, 0.75}, {60, 0, 70, 0.0}, {60, 0, -3, 1.0},
    };
    for (const Caso& c : casos) {
        const auto p = Propiedades::posicionEnEscala(EscalaColor(c.minimo, c.maximo, cuatro), c.valor);
        // Stops the test if one side has a position and the other doesn't, so the comparison below
        // never reads an empty optional.
        ASSERT_EQ(p.has_value(), c.esperada.has_value()) << c.minimo << " " << c.maximo;
        if (p) {
            EXPECT_DOUBLE_EQ(*p, *c.esperada) << c.minimo << " " << c.maximo << " " << *c.valor;
        }
    }
}

// Switching to "entre" needs a second value. If there is none, it is the first one plus 10, here 1
// + 10 = 11.
TEST(CondicionHojaRegla, OperadoresYElSegundoValorDeEntre)
{
    const CondicionHoja igual(ReferenciaParametro::deParametro(u"d"_s, 1), OperadorRegla::igual,
                              Numero::entero(1));
    const CondicionHoja entre = Propiedades::condicionConOperador(igual, OperadorRegla::entre);
    EXPECT_EQ(entre.operador(), OperadorRegla::entre);
    ASSERT_TRUE(entre.valor2());
    EXPECT_DOUBLE_EQ(entre.valor2()->valor(), 11);
    // Un segundo valor que ya estaba se conserva.
    const CondicionHoja conHasta = entre.copyWith({.valor2 = Numero::entero(40)});
    EXPECT_DOUBLE_EQ(Propiedades::condicionConOperador(conHasta, OperadorRegla::entre).valor2()->valor(), 40);
    // Otro operador quita el segundo valor.
    const CondicionHoja mayor = Propiedades::condicionConOperador(conHasta, OperadorRegla::mayor);
    EXPECT_EQ(mayor.operador(), OperadorRegla::mayor);
    EXPECT_FALSE(mayor.valor2());
    // Dropping the second value leaves the first one alone.
    EXPECT_DOUBLE_EQ(mayor.valor().valor(), 1);

    struct Caso
    {
        OperadorRegla operador;
        double valor;
        std::optional<double> prueba;
        std::optional<QString> resultado;
    };
    const QString si = u"La hoja se ve"_s, no = u"La hoja no se ve"_s;
    const Caso casos[] = {
        {OperadorRegla::mayor, 3, 5, si},      {OperadorRegla::mayor, 3, 3, no},
        {OperadorRegla::mayorIgual, 3, 3, si}, {OperadorRegla::menor, 3, 2, si},
        {OperadorRegla::menorIgual, 3, 4, no}, {OperadorRegla::distinto, 3, 3, no},
        {OperadorRegla::igual, 3, 3, si},      {OperadorRegla::entre, 1, 11, si},
        {OperadorRegla::entre, 1, 12, no},     {OperadorRegla::mayor, 3, {}, {}},
    };
    for (const Caso& c : casos) {
        // Each condition goes through the operator change instead of being built directly, so that
        // the "entre" cases receive their second value: 1 becomes the range 1 to 11. That range
        // includes its ends, so 11 meets it and 12 doesn't.
        CondicionHoja r = Propiedades::condicionConOperador(
            CondicionHoja(ReferenciaParametro::deParametro(u"d"_s, 1), OperadorRegla::igual,
                          Numero::entero(qint64(c.valor))),
            c.operador);
        // With no test value the answer is empty rather than "no", so the panel can tell an
        // untested condition from one that isn't met.
        EXPECT_EQ(Propiedades::resultadoCondicion(r, c.prueba, si, no), c.resultado)
            << simboloOperador(c.operador).toStdString();
    }
}

TEST(TextosTuberia, AlRevesSegunInvertirYLosNombresDeLosExtremos)
{
    // The first text is for when the condition is met and the second for when it isn't. A pipe
    // that is already inverted swaps them, because reversing it again makes it run the right way.
    EXPECT_EQ(Propiedades::textosAlReves(false), std::make_pair(u"Corre al revés"_s, u"Corre al derecho"_s));
    EXPECT_EQ(Propiedades::textosAlReves(true), std::make_pair(u"Corre al derecho"_s, u"Corre al revés"_s));
    const Diagrama d =
        leer(documento(pantalla("p1", "P",
                                texto("eq", 0, 0, 100, 50, R"(,"nombreCapa":"Bomba 1")") + "," +
                                    R"({"id":"t2","tipo":"tuberia","puntos":[[0,200],[300,200]]})")));
    const PantallaDiagrama& p = d.pantallas().first();
    EXPECT_EQ(Propiedades::nombreExtremo(std::nullopt, p), u"Suelto"_s);
    EXPECT_EQ(Propiedades::nombreExtremo(AnclajeTuberia(u"eq"_s, 1, 0.5), p), u"Bomba 1"_s);
    // Nine characters are exactly "En T con ", so the test fixes the prefix without depending on
    // how the other pipe is named.
    EXPECT_EQ(Propiedades::nombreExtremo(AnclajeTuberia(u"t2"_s, 0, 0, 0.4), p).left(9), u"En T con "_s);
    // An anchor to an element that isn't on the screen reads as loose, the same as having no
    // anchor, rather than showing a raw identifier.
    EXPECT_EQ(Propiedades::nombreExtremo(AnclajeTuberia(u"ya_no_esta"_s, 1, 0.5), p), u"Suelto"_s);
}

// ─── La sección en el panel ────────────────────────────────────────────────────────────────────

class SeccionTuberiaPanel : public ApoyoPanel::ConCajaTemporal
{
protected:
    // The pipe starts at (120,100), the middle of the right side of "eq", which spans 0 to 120
    // across and 75 to 125 down. The extra text is added inside the pipe's object and so begins
    // with a comma unless it is empty. The size can be changed to try a narrow panel.
    void montar(const std::string& extra, AccionesPanelPropiedades acciones = {},
                QSize tamano = QSize(380, 2400))
    {
        // Destroyed before the controller it points to is replaced a few lines below.
        panel.reset();
        const std::string tuberia =
            R"({"id":"t1","tipo":"tuberia","puntos":[[120,100],[500,100]])" + extra + "}";
        c = std::make_unique<EditorDiagramaController>(leer(documento(pantalla(
            "p1", "Sala", texto("eq", 0, 75, 120, 50, R"(,"nombreCapa":"Caldera")") + "," + tuberia))));
        c->seleccionar(u"t1"_s);
        panel = std::make_unique<PanelPropiedades>(c.get(), std::move(acciones));
        UtilWidgets::mostrar(panel.get(), tamano);
        QApplication::setActiveWindow(panel.get());
    }
    // The panel goes first and its pending events run while the controller still exists.
    void TearDown() override
    {
        panel.reset();
        UtilWidgets::procesar();
    }
    // Las filas que salieron de la lista se borran más tarde: antes de buscar, fuera.
    template <class W = QWidget> W* fila(const QString& clave)
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return ApoyoPanel::fila<W>(panel->lista(), clave);
    }
    bool se(const QString& clave) { return fila(clave) != nullptr; }
    // Asks the controller on each call, so the result reflects the latest edit; a pointer saved
    // earlier keeps showing the pipe as it was then.
    std::shared_ptr<const ElementoTuberia> t() { return c->tuberias().tuberia(u"t1"_s); }
    // Drags from where the thumb is now to a fraction of the bar's width. That fraction is a place
    // on the bar, not a value, so the tests check ranges and rounding instead of an exact figure.
    void arrastrar(Propiedades::Deslizador* d, double haciaFraccion)
    {
        Propiedades::BarraDeslizador* barra = d->barra();
        const int y = barra->height() / 2;
        const int desde = int(barra->xPulgar());
        const int hasta = int(barra->width() * haciaFraccion);
        QTest::mousePress(barra, Qt::LeftButton, {}, QPoint(desde, y));
        // Ten moves make it a real drag with many intermediate values, which is what puts the
        // grouping into one undo step to the test. Multiplying before dividing keeps the integer
        // steps even, and the tenth lands exactly on the target.
        for (int i = 1; i <= 10; ++i)
            QTest::mouseMove(barra, QPoint(desde + (hasta - desde) * i / 10, y));
        QTest::mouseRelease(barra, Qt::LeftButton, {}, QPoint(hasta, y));
        UtilWidgets::procesar();
    }

    RelojFalso reloj;
    std::unique_ptr<EditorDiagramaController> c;
    std::unique_ptr<PanelPropiedades> panel;
};

// Mounts the panel once per style and checks both the rows that must be there and those that
// belong to the other style.
TEST_F(SeccionTuberiaPanel, UnaFlechaYUnaTuberiaEnsenanSusFilas)
{
    struct Caso
    {
        const char* estilo;
        QStringList se;
        QStringList no;
    };
    const Caso casos[] = {
        {"tuberia",
         {u"tub_saltos"_s, u"tub_flujo"_s, u"tub_color"_s, u"tub_color_fluido"_s, u"tub_fuente_color"_s,
          u"tub_ayuda_color"_s},
         {u"tub_puntas"_s, u"tub_discontinua"_s, u"tub_color_flecha"_s}},
        {"flecha",
         {u"tub_puntas"_s, u"tub_discontinua"_s, u"tub_color_flecha"_s},
         {u"tub_saltos"_s, u"tub_flujo"_s, u"tub_flechas"_s, u"tub_color"_s, u"tub_color_fluido"_s,
          u"tub_fuente_color"_s, u"tub_velocidad"_s}},
    };
    for (const Caso& caso : casos) {
        montar(std::string(R"(,"estilo":")") + caso.estilo + "\"");
        for (const QString& k : caso.se)
            EXPECT_TRUE(se(k)) << caso.estilo << " " << k.toStdString();
        for (const QString& k : caso.no)
            EXPECT_FALSE(se(k)) << caso.estilo << " " << k.toStdString();
        // Converted to std::string because comparing two C strings with == would compare addresses
        // rather than text.
        const bool flecha = std::string(caso.estilo) == "flecha";
        EXPECT_EQ(fila<Propiedades::Ayuda>(u"tub_ayuda_conexiones"_s)->texto(),
                  Propiedades::ayudaConexiones(flecha));
        // A point far beyond the right edge is held at the end of the bar, so this reads the
        // slider's maximum: 20 for an arrow and 60 for a pipe.
        EXPECT_EQ(fila<Propiedades::Deslizador>(u"tub_grosor"_s)->barra()->valorEn(1e9), flecha ? 20 : 60);
    }
}

TEST_F(SeccionTuberiaPanel, ElSegmentadoCambiaDeEstiloEnUnPasoYRepetirloNoHaceNada)
{
    montar({});
    auto* segmentado =
        static_cast<Propiedades::Segmentado*>(fila<Propiedades::Fila>(u"tub_estilo"_s)->control());
    // Taken before the first click, so the same figure proves that repeating the current style
    // adds nothing and that a real change adds exactly one step.
    const qsizetype pasos = c->pasosDeshacer();
    // La tubería ya es tubería: tocarla otra vez no apunta nada.
    UtilWidgets::clic(segmentado, segmentado->rectOpcion(0).center().toPoint());
    UtilWidgets::procesar();
    EXPECT_EQ(c->pasosDeshacer(), pasos);
    UtilWidgets::clic(segmentado, segmentado->rectOpcion(1).center().toPoint());
    UtilWidgets::procesar();
    EXPECT_EQ(t()->estilo(), EstiloConexion::flecha);
    EXPECT_DOUBLE_EQ(t()->grosor(), 4);
    EXPECT_FALSE(t()->saltos());
    // Style, thickness and jumps have all changed, but they travel in a single edit, so one undo
    // brings the three back together.
    EXPECT_EQ(c->pasosDeshacer(), pasos + 1);
    EXPECT_TRUE(se(u"tub_puntas"_s));
    EXPECT_FALSE(se(u"tub_flujo"_s));
}

TEST_F(SeccionTuberiaPanel, EnElPanelEstrechoLosSegmentadosCabenYEligenLoMismo)
{
    // El ancho del panel con la ventana por debajo de 1200 px (una de 900, por ejemplo), con la barra de
    // desplazamiento que sale por lo largo de la sección.
    montar({}, {}, QSize(EditorPagina::CuerpoEditor::panelEstrecho, 600));
    EXPECT_EQ(ApoyoPanel::segmentadosCortados(panel.get()), "");
    auto* segmentado =
        static_cast<Propiedades::Segmentado*>(fila<Propiedades::Fila>(u"tub_estilo"_s)->control());
    // Fitting in the narrow panel isn't enough: the click must still land on the second option
    // when the segments are squeezed. The check for clipped segments is then repeated because an
    // arrow shows different rows.
    UtilWidgets::clic(segmentado, segmentado->rectOpcion(1).center().toPoint());
    UtilWidgets::procesar();
    EXPECT_EQ(t()->estilo(), EstiloConexion::flecha);
    EXPECT_EQ(ApoyoPanel::segmentadosCortados(panel.get()), "") << "la sección de la flecha";
}

// An arrow's slider ends at 20, yet a stored 30 is neither rewritten nor hidden: the thumb waits
// at the end, the number reads 30, and the document changes only when the user moves the slider.
TEST_F(SeccionTuberiaPanel, UnGrosorFueraDelRangoSeVeLimitadoYSeGuardaHastaMoverlo)
{
    montar(R"(,"estilo":"flecha","grosor":30)");
    auto* grosor = fila<Propiedades::Deslizador>(u"tub_grosor"_s);
    ASSERT_TRUE(grosor);
    // El pulgar en el tope de la derecha; el número, el guardado.
    EXPECT_GE(grosor->barra()->xPulgar(), grosor->barra()->width() * 0.85);
    EXPECT_EQ(grosor->valor()->textoVisto(), u"30"_s);
    EXPECT_DOUBLE_EQ(t()->grosor(), 30);
    const qsizetype pasos = c->pasosDeshacer();
    arrastrar(grosor, 0.3);
    EXPECT_LE(t()->grosor(), 20);
    // The slider delivers whole numbers, so rounding the thickness must not change it.
    EXPECT_EQ(t()->grosor(), std::round(t()->grosor()));
    EXPECT_EQ(c->pasosDeshacer(), pasos + 1) << "un arrastre, un paso";
    // Undo restores 30, a value the slider itself can't reach, so the step has to keep the earlier
    // value and not a limited one.
    c->deshacer();
    EXPECT_DOUBLE_EQ(t()->grosor(), 30);
}

TEST_F(SeccionTuberiaPanel, RodearSigueACodosYFlujoNuncaEscondeSusFilasMenosLasFlechas)
{
    // The option to go around obstacles is stored as on from the start. Its row depends on the
    // right-angle switch, so turning that off hides the row without clearing the setting, and
    // turning it on again shows it.
    montar(R"(,"esquivar":true)");
    EXPECT_TRUE(se(u"tub_esquivar"_s));
    UtilWidgets::clic(fila<Propiedades::Interruptor>(u"tub_ortogonal"_s)->boton());
    UtilWidgets::procesar();
    EXPECT_FALSE(t()->ortogonal());
    EXPECT_FALSE(se(u"tub_esquivar"_s));
    EXPECT_TRUE(t()->esquivar()) << "lo guardado se queda";
    UtilWidgets::clic(fila<Propiedades::Interruptor>(u"tub_ortogonal"_s)->boton());
    UtilWidgets::procesar();
    EXPECT_TRUE(se(u"tub_esquivar"_s));

    for (const QString& k :
         {u"tub_invertir"_s, u"tub_al_reves_poner"_s, u"tub_velocidad"_s, u"tub_fuente_velocidad"_s})
        EXPECT_TRUE(se(k)) << k.toStdString();
    auto* flujo = fila<Propiedades::FilaDesplegable>(u"tub_flujo"_s)->desplegable();
    // The list is opened before choosing, as a user would do, and index 2 is picked from it.
    flujo->abrir();
    flujo->elegir(2); // "Nunca"
    UtilWidgets::procesar(200);
    EXPECT_EQ(t()->flujo(), FlujoTuberia::nunca);
    for (const QString& k : {u"tub_invertir"_s, u"tub_al_reves_poner"_s, u"tub_velocidad"_s,
                             u"tub_fuente_velocidad"_s, u"tub_fuente_flujo"_s})
        EXPECT_FALSE(se(k)) << k.toStdString();
    // The arrows row doesn't depend on the flow setting, so it stays while the rows for direction,
    // speed and their sources disappear.
    EXPECT_TRUE(se(u"tub_flechas"_s));
}

// Zero is refused as the top value for the speed: pressing Enter on it leaves both the stored 50
// and the undo history untouched.
TEST_F(SeccionTuberiaPanel, UnCeroEnLaVelocidadPorValorNoSeGuarda)
{
    montar(
        R"(,"fuenteVelocidad":{"controlUuid":"d","parametroId":7,"nombre":"Caudal"},"valorVelocidadMax":50)");
    auto* campo = fila<Propiedades::CampoNumero>(u"tub_velocidad_max"_s);
    ASSERT_TRUE(campo);
    EXPECT_FALSE(se(u"tub_ayuda_velocidad"_s));
    const qsizetype pasos = c->pasosDeshacer();
    QLineEdit* linea = campo->linea();
    linea->setFocus();
    linea->selectAll();
    QTest::keyClicks(linea, u"0"_s);
    QTest::keyClick(linea, Qt::Key_Return);
    UtilWidgets::procesar();
    EXPECT_DOUBLE_EQ(t()->valorVelocidadMax(), 50);
    EXPECT_EQ(c->pasosDeshacer(), pasos);
    // Selects everything again so that the new number replaces whatever the field shows after the
    // refused entry.
    linea->selectAll();
    // The field takes a decimal comma: "80,5" is stored as 80.5, in one step.
    QTest::keyClicks(linea, u"80,5"_s);
    QTest::keyClick(linea, Qt::Key_Return);
    UtilWidgets::procesar();
    EXPECT_DOUBLE_EQ(t()->valorVelocidadMax(), 80.5);
    EXPECT_EQ(c->pasosDeshacer(), pasos + 1);
}

TEST_F(SeccionTuberiaPanel, UnExtremoEnganchadoAAlgoQueYaNoEstaSeLeeSueltoYSePuedeSoltar)
{
    montar(R"(,"inicio":{"elemento":"eq","fx":1,"fy":0.5},"fin":{"elemento":"eq","fx":0,"fy":0.5})");
    // As loaded, both ends point to "eq", which exists, so the controller keeps the two anchors.
    ASSERT_TRUE(t()->fin());
    auto* inicio = fila<Propiedades::FilaExtremo>(u"tub_inicio"_s);
    ASSERT_TRUE(inicio);
    EXPECT_EQ(inicio->nombre(), u"Caldera"_s);
    EXPECT_TRUE(inicio->anclado());
    // El controlador suelta al cargar lo que apunta a algo que no existe: la sección de una copia cuyo final
    // apunta a un elemento que ya no está en la pantalla, en una lista propia.
    const auto copia = t()->copyWith({.fin = AnclajeTuberia(u"ya_no_esta"_s, 0, 0.5)});
    // The rows are built with the panel's own context, so their buttons edit the real document
    // even though the copy being shown isn't in it. As a local, the list is destroyed before the
    // panel and the controller.
    Propiedades::ListaFilas lista;
    lista.mostrarFilas(Propiedades::seccionTuberia(panel->contexto(), copia));
    UtilWidgets::mostrar(&lista, QSize(380, 2400));
    auto* fin = ApoyoPanel::fila<Propiedades::FilaExtremo>(&lista, u"tub_fin"_s);
    ASSERT_TRUE(fin);
    EXPECT_EQ(fin->nombre(), u"Suelto"_s);
    // The name reads loose but the anchor is still there, and it is the anchor that decides
    // whether the detach button shows. Otherwise the user would have no way to clear it.
    EXPECT_TRUE(fin->anclado());
    EXPECT_TRUE(fin->soltar()->isVisible());
    EXPECT_EQ(fin->soltar()->toolTip(), u"Soltar del equipo"_s);
    const qsizetype pasos = c->pasosDeshacer();
    UtilWidgets::clic(fin->soltar());
    UtilWidgets::procesar();
    // The click clears the end of the pipe in the document, which until now pointed to "eq", and
    // leaves the start anchored.
    EXPECT_FALSE(t()->fin());
    EXPECT_TRUE(t()->inicio());
    EXPECT_EQ(c->pasosDeshacer(), pasos + 1);
    auto* finPanel = fila<Propiedades::FilaExtremo>(u"tub_fin"_s);
    EXPECT_FALSE(finPanel->anclado());
    EXPECT_EQ(finPanel->nombre(), u"Suelto"_s);
    EXPECT_FALSE(finPanel->soltar()->isVisible());
}

// A label made of spaces counts as empty, so its position and size sliders make no sense and stay
// hidden until there is real text.
TEST_F(SeccionTuberiaPanel, UnaEtiquetaEnBlancoEscondeSusDeslizadoresYTeclearEsUnPaso)
{
    montar(R"(,"etiqueta":"   ")");
    EXPECT_FALSE(se(u"tub_pos_etiqueta"_s));
    EXPECT_FALSE(se(u"tub_tam_etiqueta"_s));
    auto* campo = fila<Propiedades::CampoTexto>(u"etiqueta_t1"_s);
    ASSERT_TRUE(campo);
    const qsizetype pasos = c->pasosDeshacer();
    QLineEdit* linea = campo->linea();
    linea->setFocus();
    linea->selectAll();
    // Replaces the selected spaces. The fake clock doesn't move between the keys, so the three of
    // them fall in the same burst.
    QTest::keyClicks(linea, u"Ida"_s);
    UtilWidgets::procesar();
    EXPECT_EQ(t()->etiqueta(), u"Ida"_s);
    EXPECT_EQ(c->pasosDeshacer(), pasos + 1) << "una ráfaga de teclas, un paso";
    EXPECT_TRUE(se(u"tub_pos_etiqueta"_s));
    auto* posicion = fila<Propiedades::Deslizador>(u"tub_pos_etiqueta"_s);
    EXPECT_EQ(posicion->valor()->textoVisto(), u"50%"_s);
    arrastrar(posicion, 0.9);
    const double pos = t()->posEtiqueta();
    EXPECT_GT(pos, 0.7);
    // The position is stored as a fraction but moves in whole percentages, so multiplied by 100 it
    // must come out whole.
    EXPECT_DOUBLE_EQ(pos * 100, std::round(pos * 100));
    // One step for the typing and another for the drag.
    EXPECT_EQ(c->pasosDeshacer(), pasos + 2);
}

// Once a source decides the colour, the fixed fluid colour no longer applies and its row gives way
// to the scale editor. Removing the source brings it back.
TEST_F(SeccionTuberiaPanel, UnaFuenteDelColorEscondeElColorDelFluidoYLaPruebaMueveElMarcador)
{
    AccionesPanelPropiedades acciones;
    acciones.elegirFuente = [] {
        return fuenteElegidaTuberia(ReferenciaParametro::deParametro(u"d"_s, 3, u"Impulsión"_s));
    };
    // The two colours are 0xFF2B7FD8 and 0xFFE53935 written in decimal, over a range of 20 to 60.
    montar(R"(,"escalaColor":{"minimo":20,"maximo":60,"colores":[4281040856,4293212469]})",
           std::move(acciones));
    EXPECT_TRUE(se(u"tub_color_fluido"_s));
    auto* fuente = fila<Propiedades::FuenteIcono>(u"tub_fuente_color"_s);
    ASSERT_TRUE(fuente);
    UtilWidgets::clic(fuente->elegir());
    UtilWidgets::procesar();
    ASSERT_TRUE(t()->fuenteColor());
    // The key joins the control and the parameter with "#", and the test field's row key below is
    // built on it.
    EXPECT_EQ(t()->fuenteColor()->clave(), u"d#3"_s);
    EXPECT_FALSE(se(u"tub_color_fluido"_s));
    EXPECT_FALSE(se(u"tub_ayuda_color"_s));
    auto* escala = fila<Propiedades::EditorEscala>(u"tub_escala"_s);
    ASSERT_TRUE(escala);
    EXPECT_FALSE(escala->barra()->posicionMarcador()) << "sin valor de prueba, sin marcador";

    auto* prueba = fila<Propiedades::CampoPrueba>(u"prueba_tub_d#3"_s);
    ASSERT_TRUE(prueba);
    const qsizetype pasos = c->pasosDeshacer();
    // The keys arrive one at a time: "3" is below 20 and puts the marker at 0, then "30" sends it
    // to (30 - 20) / (60 - 20) = 0.25.
    QTest::keyClicks(prueba->linea(), u"30"_s);
    UtilWidgets::procesar();
    EXPECT_EQ(c->pasosDeshacer(), pasos) << "la prueba no es del documento";
    escala = fila<Propiedades::EditorEscala>(u"tub_escala"_s);
    // This is where the marker is heading, which is fixed at once, whereas its position travels
    // there with the clock. As the fake clock hasn't moved, the marker is still sliding.
    EXPECT_DOUBLE_EQ(*escala->barra()->destinoMarcador(), 0.25);
    EXPECT_TRUE(escala->barra()->deslizando()) << "de 3 a 30 pasa por 0,0..0,25";
    // Moving the fake clock 300 ms is enough to finish the animation without any real waiting, and
    // the position then matches the destination.
    reloj.avanzar(300ms);
    EXPECT_FALSE(escala->barra()->deslizando());
    EXPECT_DOUBLE_EQ(*escala->barra()->posicionMarcador(), 0.25);

    // Las escalas hechas conservan el rango; quitar la fuente vuelve a enseñar el color fijo.
    UtilWidgets::clic(escala->fichas()[1]);
    UtilWidgets::procesar();
    EXPECT_EQ(t()->escalaColor().colores().size(), 3);
    EXPECT_DOUBLE_EQ(t()->escalaColor().minimo(), 20);
    // The chosen scale has three colours, so one can now be removed; with the two it was mounted
    // with, that would have been the minimum.
    EXPECT_TRUE(fila<Propiedades::EditorEscala>(u"tub_escala"_s)->quitar()->isEnabled());
    UtilWidgets::clic(fila<Propiedades::FuenteIcono>(u"tub_fuente_color"_s)->quitar());
    UtilWidgets::procesar();
    EXPECT_FALSE(t()->fuenteColor());
    EXPECT_TRUE(se(u"tub_color_fluido"_s));
}

// Covers the whole life of the condition that reverses the flow: it is created by choosing a
// source, tried with a value, and removed, after which the button to add it returns.
TEST_F(SeccionTuberiaPanel, LaCondicionDelRevesConSusTextosYSuPrueba)
{
    AccionesPanelPropiedades acciones;
    acciones.elegirFuente = [] {
        return fuenteElegidaTuberia(ReferenciaParametro::deParametro(u"v"_s, 9, u"Válvula"_s));
    };
    montar(R"(,"invertir":true)", std::move(acciones));
    auto* poner = fila<QAbstractButton>(u"tub_al_reves_poner"_s);
    ASSERT_TRUE(poner);
    UtilWidgets::clic(poner);
    UtilWidgets::procesar();
    ASSERT_TRUE(t()->alRevesSi());
    // The new condition starts as "equal to 1" on the chosen source, ready to use without filling
    // anything else in.
    EXPECT_EQ(t()->alRevesSi()->operador(), OperadorRegla::igual);
    EXPECT_DOUBLE_EQ(t()->alRevesSi()->valor().valor(), 1);
    EXPECT_FALSE(t()->alRevesSi()->irAElla());
    auto* regla = fila<Propiedades::ReglaHoja>(u"al_reves_t1"_s);
    ASSERT_TRUE(regla);
    EXPECT_EQ(regla->prefijo()->text(), u"Al revés si"_s);
    EXPECT_EQ(regla->quitar()->toolTip(), u"Quitar (sentido fijo)"_s);
    // Asks about visibility relative to the rule itself, so the answer doesn't depend on whether
    // the panel or another ancestor is showing.
    EXPECT_FALSE(regla->irAElla()->isVisibleTo(regla));
    ASSERT_TRUE(regla->prueba());
    // Nothing has been typed yet, so there is no result to show, neither met nor unmet.
    EXPECT_FALSE(regla->prueba()->resultado());
    QTest::keyClicks(regla->prueba()->linea(), u"1"_s);
    UtilWidgets::procesar();
    // Corre ya al revés: cumplirse lo pone al derecho.
    EXPECT_EQ(fila<Propiedades::ReglaHoja>(u"al_reves_t1"_s)->prueba()->resultado(),
              std::optional<QString>(u"Corre al derecho"_s));
    // The rule is looked up once more because typing the test value may have rebuilt the rows.
    UtilWidgets::clic(fila<Propiedades::ReglaHoja>(u"al_reves_t1"_s)->quitar());
    UtilWidgets::procesar();
    EXPECT_FALSE(t()->alRevesSi());
    EXPECT_TRUE(se(u"tub_al_reves_poner"_s));
}
