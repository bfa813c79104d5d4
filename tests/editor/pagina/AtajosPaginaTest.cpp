// Los atajos de la página del editor como teclas de verdad (QTest) sobre el foco: modificadores exactos,
// letras con Mayúsculas o con el bloqueo de mayúsculas, repeticiones, una letra en un campo del panel y
// Ctrl+S allí, Intro solo dibujando, Escape que cancela el dibujo y luego la selección, las flechas con
// Control y con Mayúsculas, y los atajos de la pantalla principal, que no saltan dentro del editor.

#include "ApoyoPagina.h"
#include "Diagrama/Edicion/ComandosPantallas.h"
#include "Diagrama/Edicion/ComandosSeleccion.h"
#include "Diagrama/Edicion/ConsultasEdicion.h"

#include "Editor/Propiedades/FilasTipo.h"
#include "Kit/Marco/AtajosBus.h"
#include "Main/Navegacion/AtajosPrincipal.h"

#include <QKeyEvent>
#include <QSignalSpy>

using namespace Qt::StringLiterals;
using namespace ApoyoPantallas;
using namespace ApoyoPagina;

namespace AtajosPaginaTestInterno {

// Una pulsación: tecla, modificadores, el texto que escribe (vacío: el de QTest) y repeticiones.
struct Pulsacion
{
    // Goes into each QKeyEvent as it stands. The character the key types travels apart in texto,
    // so a case can pair Key_U with "U" as Caps Lock would.
    Qt::Key tecla;
    Qt::KeyboardModifiers modificadores = Qt::NoModifier;
    // Handed to QKeyEvent unchanged, so an empty string reaches the page as a key that types
    // nothing, as in the arrow cases.
    QString texto = {};
    // Extra presses after the first one, sent as auto-repeat. With 3, the page gets four KeyPress
    // events and a single release.
    int repeticiones = 0;
};

// One row of the table: antes prepares the controller, the key presses are sent in order, and the
// remaining fields describe the state once the last one has been handled.
struct CasoTecla
{
    // Also serves as the suffix of the generated test name, so it must be unique in the table and
    // hold only letters, digits or underscores.
    const char* nombre;
    // Lo que se deja hecho antes (sobre el controlador).
    std::function<void(EditorDiagramaController&)> antes;
    // Only the last entry decides the value compared with usada; the earlier ones count through
    // the state they leave.
    QList<Pulsacion> pulsaciones;
    // Cómo queda: la x de la forma f1 (-1 si ya no está), si hay dibujo, la selección y si la última tecla
    // se usó.
    double x;
    bool dibujando;
    // Sin valor: la selección no se mira.
    std::optional<QStringList> seleccion;
    // True unless the row says otherwise, so rows for keys the editor must leave alone end with an
    // explicit false.
    bool usada = true;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// CasoTecla. Without it, a failing case would print the raw bytes of the struct.
void PrintTo(const CasoTecla& c, std::ostream* os)
{
    *os << c.nombre;
}

// Looks through all the screens of the document, not just the current one, so the result doesn't
// depend on which screen a key press leaves in view. The -1 stands for an element that no screen
// holds, as after Delete.
double xDe(const EditorDiagramaController& c, const QString& id)
{
    for (const PantallaDiagrama& p : c.diagrama()->pantallas())
        if (PunteroElemento e = ApoyoEdicion::buscar(p, id))
            return e->marco().x();
    return -1;
}

// Leaves f1 at x = 305 (300 from the document plus 5) with one step to undo. The selection must
// come first, because the move acts on whatever the state has selected.
void moverF1(EditorDiagramaController& c)
{
    c.seleccionar(u"f1"_s);
    c.aplicar(Edicion::desplazarSeleccion(c.estado(), 5, 0));
}

} // namespace AtajosPaginaTestInterno

namespace A = AtajosPaginaTestInterno;

// Adds to the editor page fixture a way of sending keys with exact text, modifiers and repeat
// flag. Each row runs with its own fixture, so no row sees the changes of another.
class TeclasPagina : public PaginaEditorPrueba, public testing::WithParamInterface<A::CasoTecla>
{
protected:
    // Envía la pulsación al control con el foco como lo haría la ventana (con su paso por los atajos); la
    // última dice si alguien la usó.
    bool pulsar(const A::Pulsacion& p)
    {
        // Read once per key press: the repeats and the release go to this same widget even if the
        // first press moves the focus.
        QWidget* foco = QApplication::focusWidget();
        // EXPECT and not ASSERT, because ASSERT returns without a value and this method returns
        // bool. The check below then avoids sending events to a null widget.
        EXPECT_TRUE(foco);
        if (!foco)
            return false;
        bool usada = false;
        // The <= makes the first press plus the repeats: 0 sends one press, 3 sends four. From the
        // second on, i > 0 marks the event as auto-repeat.
        for (int i = 0; i <= p.repeticiones; ++i) {
            // Qt offers a key as ShortcutOverride before the KeyPress, so that the focused widget
            // can claim it ahead of the window's shortcuts. Code that relies on that step would
            // not run if only the KeyPress were sent.
            QKeyEvent sobre(QEvent::ShortcutOverride, p.tecla, p.modificadores, p.texto, i > 0);
            QApplication::sendEvent(foco, &sobre);
            QKeyEvent evento(QEvent::KeyPress, p.tecla, p.modificadores, p.texto, i > 0);
            QApplication::sendEvent(foco, &evento);
            // Qt passes an ignored key from the focused widget up through its parents, so this
            // stays true only if one of them accepted it. Each repeat overwrites the value of the
            // one before.
            usada = evento.isAccepted();
        }
        QKeyEvent suelta(QEvent::KeyRelease, p.tecla, p.modificadores, p.texto);
        QApplication::sendEvent(foco, &suelta);
        avanzar(20ms);
        return usada;
    }
};

// The order matters: the document is published before the page opens, antes runs on the loaded
// controller, and only then does the body take the focus, because preparing the case could have
// moved it.
TEST_P(TeclasPagina, Tabla)
{
    publicar(documentoTres());
    auto* p = abrirEditor();
    ASSERT_TRUE(p);
    auto* c = p->controlador();
    const A::CasoTecla& caso = GetParam();
    // Rows with {} carry an empty std::function, and calling it would throw.
    if (caso.antes)
        caso.antes(*c);
    avanzar(50ms);
    p->cuerpo()->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), p->cuerpo());
    bool usada = false;
    for (const A::Pulsacion& pulsacion : caso.pulsaciones)
        usada = pulsar(pulsacion);
    EXPECT_DOUBLE_EQ(A::xDe(*c, u"f1"_s), caso.x);
    EXPECT_EQ(c->tuberias().dibujo().has_value(), caso.dibujando);
    // No value and an empty list are different things: {} skips the check, while QStringList{}
    // demands that nothing is selected.
    if (caso.seleccion)
        EXPECT_EQ(c->idsSeleccionados(), *caso.seleccion);
    EXPECT_EQ(usada, caso.usada);
}

const QStringList f1{u"f1"_s};

// The expected x is traced from 300. Left with 3 repeats is four moves of 1, so 296; Shift+Right
// gives 310; Ctrl+Alt+Z must not undo, so the earlier move stays at 305. The letter rows show that
// the typed character decides: Key_U with "U" does nothing, with or without Shift, while "/" works
// even though Shift is held.
INSTANTIATE_TEST_SUITE_P(
    Pagina, TeclasPagina,
    testing::Values(
        A::CasoTecla{
            "CtrlZDeshace", A::moverF1, {{Qt::Key_Z, Qt::ControlModifier, u"\x1a"_s}}, 300, false, {}},
        A::CasoTecla{"CtrlMayusZRehace",
                     [](EditorDiagramaController& c) {
                         // Moves to 305 and undoes to 300, so there is a step to redo and the key
                         // must bring back 305.
                         A::moverF1(c);
                         c.deshacer();
                     },
                     {{Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier, u"\x1a"_s}},
                     305,
                     false,
                     {}},
        A::CasoTecla{"CtrlYRehace",
                     [](EditorDiagramaController& c) {
                         A::moverF1(c);
                         c.deshacer();
                     },
                     {{Qt::Key_Y, Qt::ControlModifier, u"\x19"_s}},
                     305,
                     false,
                     {}},
        A::CasoTecla{"CtrlAltZNada",
                     A::moverF1,
                     {{Qt::Key_Z, Qt::ControlModifier | Qt::AltModifier, u"\x1a"_s}},
                     305,
                     false,
                     {},
                     false},
        A::CasoTecla{"CtrlZRepetidoDeshaceCadaVez",
                     [](EditorDiagramaController& c) {
                         c.seleccionar(u"f1"_s);
                         c.aplicar(Edicion::desplazarSeleccion(c.estado(), 5, 0));
                         // A second step on top of the move. The two undos, one press and one
                         // repeat, first remove this screen and then take f1 from 305 to 300. If
                         // the repeat were ignored, x would stay at 305. The calls that follow
                         // must not add steps of their own.
                         c.aplicar(Edicion::anadirPantalla(c.estado()));
                         c.irAPantalla(u"p1"_s);
                         c.seleccionar(u"f1"_s);
                     },
                     {{Qt::Key_Z, Qt::ControlModifier, u"\x1a"_s, 1}},
                     300,
                     false,
                     {}},
        A::CasoTecla{"UEmpiezaUnaTuberia", {}, {{Qt::Key_U, Qt::NoModifier, u"u"_s}}, 300, true, {}},
        A::CasoTecla{"FEmpiezaUnaFlecha", {}, {{Qt::Key_F, Qt::NoModifier, u"f"_s}}, 300, true, {}},
        A::CasoTecla{"MayusUNoEsU", {}, {{Qt::Key_U, Qt::ShiftModifier, u"U"_s}}, 300, false, {}, false},
        A::CasoTecla{
            "BloqueoDeMayusculasNoEsU", {}, {{Qt::Key_U, Qt::NoModifier, u"U"_s}}, 300, false, {}, false},
        A::CasoTecla{
            "BarraConMayusculasVale", {}, {{Qt::Key_Slash, Qt::ShiftModifier, u"/"_s}}, 300, false, {}, true},
        A::CasoTecla{"CtrlUNoEsU", {}, {{Qt::Key_U, Qt::ControlModifier, u"\x15"_s}}, 300, false, {}, false},
        A::CasoTecla{"IntroSinDibujoNoEsDelEditor",
                     {},
                     {{Qt::Key_Return, Qt::NoModifier, u"\r"_s}},
                     300,
                     false,
                     {},
                     false},
        A::CasoTecla{"IntroTerminaElDibujo",
                     [](EditorDiagramaController& c) { c.tuberias().herramientaTuberia(false); },
                     {{Qt::Key_Enter, Qt::KeypadModifier, u"\r"_s}},
                     300,
                     false,
                     {}},
        A::CasoTecla{"EscapeCancelaSoloElDibujo",
                     [](EditorDiagramaController& c) {
                         // Drawing and selection are both active, so the row shows which one
                         // Escape takes first: the drawing ends and f1 stays selected.
                         c.tuberias().herramientaTuberia(false);
                         c.seleccionar(u"f1"_s);
                     },
                     {{Qt::Key_Escape, Qt::NoModifier, u"\x1b"_s}},
                     300,
                     false,
                     f1},
        A::CasoTecla{
            "ElSegundoEscapeQuitaLaSeleccion",
            [](EditorDiagramaController& c) {
                // Same start as the previous row, with two presses: the first ends the drawing,
                // the second finds none and clears the selection.
                c.tuberias().herramientaTuberia(false);
                c.seleccionar(u"f1"_s);
            },
            {{Qt::Key_Escape, Qt::NoModifier, u"\x1b"_s}, {Qt::Key_Escape, Qt::NoModifier, u"\x1b"_s}},
            300,
            false,
            QStringList{}},
        A::CasoTecla{"FlechaMueveUno",
                     [](EditorDiagramaController& c) { c.seleccionar(u"f1"_s); },
                     {{Qt::Key_Right, Qt::NoModifier, u""_s}},
                     301,
                     false,
                     f1},
        A::CasoTecla{"FlechaRepetidaMueveCadaVez",
                     [](EditorDiagramaController& c) { c.seleccionar(u"f1"_s); },
                     {{Qt::Key_Left, Qt::NoModifier, u""_s, 3}},
                     296,
                     false,
                     f1},
        A::CasoTecla{"MayusFlechaMueveDiez",
                     [](EditorDiagramaController& c) { c.seleccionar(u"f1"_s); },
                     {{Qt::Key_Right, Qt::ShiftModifier, u""_s}},
                     310,
                     false,
                     f1},
        A::CasoTecla{"CtrlFlechaNada",
                     [](EditorDiagramaController& c) { c.seleccionar(u"f1"_s); },
                     {{Qt::Key_Right, Qt::ControlModifier, u""_s}},
                     300,
                     false,
                     f1,
                     false},
        A::CasoTecla{"SuprimirBorra",
                     [](EditorDiagramaController& c) { c.seleccionar(u"f1"_s); },
                     {{Qt::Key_Delete, Qt::NoModifier, u"\x7f"_s}},
                     -1,
                     false,
                     QStringList{}},
        A::CasoTecla{"CtrlASeleccionaTodo",
                     {},
                     {{Qt::Key_A, Qt::ControlModifier, u"\x01"_s}},
                     300,
                     false,
                     QStringList{u"t1"_s, u"f1"_s}},
        A::CasoTecla{"CtrlGConUnoNoAgrupa",
                     [](EditorDiagramaController& c) { c.seleccionar(u"f1"_s); },
                     {{Qt::Key_G, Qt::ControlModifier, u"\x07"_s}},
                     300,
                     false,
                     f1}),
    [](const testing::TestParamInfo<A::CasoTecla>& i) { return i.param.nombre; });

// The list has 40 shortcuts at rest and 41 while a pipe is being drawn, when Return joins them.
// Order is compared too, so adding or moving a shortcut means updating this list.
TEST_F(PaginaEditorPrueba, LaTablaTieneSusCuarentaYUnAtajosEnOrdenEIntroSoloDibujando)
{
    publicar(documentoTres());
    auto* p = abrirEditor();
    ASSERT_TRUE(p);
    using EditorPagina::CaracterAtajo;
    using EditorPagina::TeclaAtajo;
    // Turns either kind of trigger into text. Characters are quoted so that 'g', matched by what
    // is typed, can't be confused with a key such as the G in Ctrl+G.
    auto describir = [](const EditorPagina::AtajoEditor& a) -> QString {
        // PortableText keeps the names the same whatever the language or platform of the machine
        // running the test.
        if (const auto* t = std::get_if<TeclaAtajo>(&a.activador))
            return QKeySequence(t->tecla | int(t->modificadores)).toString(QKeySequence::PortableText);
        return u"'"_s + std::get<CaracterAtajo>(a.activador).caracter + u"'"_s;
    };
    QStringList sinDibujo;
    for (const auto& a : p->_atajos())
        sinDibujo << describir(a);
    const QStringList esperado{
        u"Del"_s,          u"Backspace"_s,  u"Esc"_s,         u"Ctrl+Z"_s,   u"Ctrl+Y"_s,
        u"Ctrl+Shift+Z"_s, u"Ctrl+D"_s,     u"Ctrl+C"_s,      u"Ctrl+V"_s,   u"Ctrl+Shift+V"_s,
        u"Ctrl+Alt+V"_s,   u"Ctrl+S"_s,     u"Ctrl+F"_s,      u"Ctrl+G"_s,   u"Ctrl+Shift+G"_s,
        u"Ctrl+A"_s,       u"'/'"_s,        u"'t'"_s,         u"'i'"_s,      u"'b'"_s,
        u"'m'"_s,          u"'p'"_s,        u"'g'"_s,         u"'o'"_s,      u"'a'"_s,
        u"'c'"_s,          u"'n'"_s,        u"'r'"_s,         u"'e'"_s,      u"'l'"_s,
        u"'u'"_s,          u"'f'"_s,        u"Left"_s,        u"Right"_s,    u"Up"_s,
        u"Down"_s,         u"Shift+Left"_s, u"Shift+Right"_s, u"Shift+Up"_s, u"Shift+Down"_s};
    EXPECT_EQ(sinDibujo, esperado);
    p->controlador()->tuberias().herramientaTuberia(false);
    QStringList dibujando;
    // The table is asked for again, because its content depends on whether a drawing is in
    // progress at the time of the call.
    for (const auto& a : p->_atajos())
        dibujando << describir(a);
    QStringList conIntro = esperado;
    // Position 3 is right after Del, Backspace and Esc, and before Ctrl+Z.
    conIntro.insert(3, u"Return"_s);
    EXPECT_EQ(dibujando, conIntro);

    // "/" abre el menú de insertar por el gancho de la barra, aunque pida Mayúsculas.
    int menus = 0;
    p->abrirMenuInsertar = [&menus] { ++menus; };
    p->controlador()->tuberias().cancelarDibujo();
    p->cuerpo()->setFocus();
    QKeyEvent barra(QEvent::KeyPress, Qt::Key_Slash, Qt::ShiftModifier, u"/"_s);
    QApplication::sendEvent(p->cuerpo(), &barra);
    EXPECT_EQ(menus, 1);
    EXPECT_TRUE(barra.isAccepted());
}

TEST_F(PaginaEditorPrueba, UnaLetraEnUnCampoSeQuedaEnElCampoYCtrlSGuardaElBorrador)
{
    publicar(documentoTres());
    auto* p = abrirEditor();
    ASSERT_TRUE(p);
    auto* c = p->controlador();
    c->seleccionar(u"t1"_s);
    // The request is made by element id and is not served at once; the clock has to advance before
    // the field holds the focus.
    p->focoTexto()->pedir(u"t1"_s);
    avanzar(400ms);
    QWidget* campo = QApplication::focusWidget();
    ASSERT_TRUE(campo && campo == p->focoTexto()->campo());
    ASSERT_TRUE(p->_escribiendoEnCampo());
    QTest::keyClick(campo, Qt::Key_U, Qt::NoModifier);
    avanzar(50ms);
    EXPECT_FALSE(c->tuberias().dibujo()) << "la letra es del campo";
    EXPECT_EQ(Edicion::elementoSeleccionado(p->controlador()->estado())
                      ->aJson()
                      .value("texto", std::string())
                      .find('u') != std::string::npos,
              true);
    // These two conditions come first so that Ctrl+S has something to save: drafts are available
    // and the typed letter has left an autosave pending.
    ASSERT_TRUE(p->sesion()->borradoresDisponibles());
    ASSERT_TRUE(p->sesion()->autoguardadoPendiente());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(QApplication::focusWidget(), p->cuerpo()) << "Ctrl+S quita el foco del campo";
    // The save travels to the server, so its end is awaited; the query below then looks in the
    // database itself and not just at the session's state.
    ASSERT_TRUE(esperarA(
        [p] { return p->sesion()->estadoBorrador() == SesionEdicionDiagrama::EstadoBorrador::guardado; }));
    EXPECT_NE(RepositorioPrueba::sql("SELECT borrador::text FROM public.diagramas WHERE enlace_id = " + e()),
              "");
}

// La pantalla principal pone Ctrl+F, F5, Ctrl+R y Ctrl+número en su ventana; dentro del editor no saltan y
// Ctrl+F es la búsqueda del editor.
TEST_F(PaginaEditorPrueba, LosAtajosDeLaPantallaPrincipalNoSaltanEnElEditor)
{
    publicar(documentoTres());
    AtajosPrincipal principal(&navegador);
    principal.poner(3);
    QSignalSpy navegar(&principal, &AtajosPrincipal::navegar);
    // Fuera del editor, sí.
    pagina->setFocusPolicy(Qt::StrongFocus);
    pagina->setFocus();
    // The bus counters are static and may carry counts from earlier tests, so the checks compare
    // against these starting values and not against zero.
    const int buscarAntes = AtajosBus::buscar();
    const int refrescarAntes = AtajosBus::refrescar();
    // Proves first that the main screen's shortcuts do fire in this window. Without this, the
    // later checks that nothing changed would also pass if the shortcuts had never been installed.
    QTest::keyClick(pagina, Qt::Key_F, Qt::ControlModifier);
    QTest::keyClick(pagina, Qt::Key_F5);
    QTest::keyClick(pagina, Qt::Key_2, Qt::ControlModifier);
    ASSERT_EQ(AtajosBus::buscar(), buscarAntes + 1) << "la prueba ve los atajos de la pantalla principal";
    ASSERT_EQ(AtajosBus::refrescar(), refrescarAntes + 1);
    ASSERT_EQ(navegar.count(), 1);

    auto* p = abrirEditor();
    ASSERT_TRUE(p);
    p->cuerpo()->setFocus();
    // The focused widget is looked up again for each key, since Ctrl+F opens a dialog that can
    // take the focus from the body.
    for (auto [tecla, mods] :
         {std::pair{Qt::Key_F, Qt::ControlModifier}, std::pair{Qt::Key_R, Qt::ControlModifier},
          std::pair{Qt::Key_F5, Qt::NoModifier}, std::pair{Qt::Key_1, Qt::ControlModifier}})
        QTest::keyClick(QApplication::focusWidget(), tecla, mods);
    avanzar(400ms);
    // Still one above the start, the count left by the presses made before the editor opened; a
    // shortcut that fired inside it would make it two.
    EXPECT_EQ(AtajosBus::buscar(), buscarAntes + 1);
    EXPECT_EQ(AtajosBus::refrescar(), refrescarAntes + 1);
    EXPECT_EQ(navegar.count(), 1);
    EXPECT_TRUE(dialogo()) << "Ctrl+F abre la búsqueda del editor";
}
