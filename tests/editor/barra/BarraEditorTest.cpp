// La barra del editor sobre una sesión de edición de verdad contra el servidor local, en un navegador del
// ancho de la ventana que se prueba: qué se ve en cada ancho, el estado del borrador de una publicación a un
// fallo con su reintento, el punto y el girador del botón de publicar, los pasos del zoom hasta sus dos
// topes, las marcas del menú del lienzo y la vista previa con lo no publicado.

#include "ApoyoPantallas.h"
#include "RepositorioPrueba.h"

#include "Diagrama/Edicion/AjustesLienzo.h"
#include "Diagrama/Edicion/ComandosPantallas.h"
#include "Diagrama/Edicion/EditorDiagramaController.h"
#include "Editor/Barra/BarraEditor.h"
#include "Editor/Barra/BotonGuardar.h"
#include "Editor/Barra/EstadoGuardado.h"
#include "Editor/Barra/MenuLienzo.h"
#include "Editor/Barra/OtrosEditando.h"
#include "Editor/Barra/PiezasBarra.h"
#include "Editor/Barra/SelectorPantallaCompacto.h"
#include "Editor/Barra/VistaPrevia.h"
#include "Editor/Insertar/BotonInsertar.h"
#include "Editor/Sesion/SesionEdicionDiagrama.h"
#include "Kit/Dialogos/DesplegableEditor.h"
#include "Vivo/Visor/DiagramaVisor.h"

#include <QElapsedTimer>
#include <QMenu>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using namespace ApoyoPantallas;
using Estado = SesionEdicionDiagrama::EstadoBorrador;

namespace BarraEditorTest {

// El navegador y su reloj falso antes que el cliente (sus temporizadores se cancelan en ese reloj); la
// sesión y la barra, después, para irse antes que el cliente.
class BarraDelEditor : public ConNavegador, public RepositorioDiagramas
{
protected:
    // AjustesLienzo is a single instance shared by the whole process, so it is reset on both sides
    // of a test. Without that, the grid switched on in one test would change the icon and menu
    // marks that another expects at its start.
    void SetUp() override
    {
        RepositorioDiagramas::SetUp();
        AjustesLienzo::instancia().restablecer();
    }
    // The bar goes first because it was built with a raw pointer to the session, and the session
    // before the client it was given. If the page has already destroyed the bar, the QPointer is
    // null and the delete does nothing.
    void TearDown() override
    {
        delete barra.data();
        sesion.reset();
        AjustesLienzo::instancia().restablecer();
    }

    // La sesión cargada y la barra en la página de un navegador de `ancho` (la ventana entera).
    void abrir(int ancho = 1600)
    {
        // The session's questions are answered on the spot, so no test stops at a dialog: the note
        // is an empty string, which is still an answer and not an empty optional, and both
        // confirmations say yes. Error texts pile up in `errores`.
        PreguntasSesionEdicion p;
        p.pedirNotaPublicacion = []() -> QCoro::Task<std::optional<QString>> { co_return QString(); };
        p.confirmarPisarPublicacion = [](PublicacionAjena) -> QCoro::Task<bool> { co_return true; };
        p.confirmarDescartar = []() -> QCoro::Task<bool> { co_return true; };
        p.avisarError = [this](QString t) { errores.append(t); };
        p.avisarExito = [](QString) {};
        p.cerrar = [](bool) {};
        sesion = std::make_unique<SesionEdicionDiagrama>(_cliente.get(), _enlace, std::move(p));
        QCoro::waitFor(sesion->cargar());
        // A fatal assertion leaves this function but not the test that called it, which is why
        // callers wrap abrir in ASSERT_NO_FATAL_FAILURE. Otherwise they would go on with a null
        // bar.
        ASSERT_TRUE(sesion->controlador());
        // The zoom and the upload flag live in the fixture and the bar reaches them through these
        // functions. A test can therefore read `zoom` after a click and compare it with the text
        // in the box.
        AccionesBarra acciones;
        acciones.zoom = [this] { return zoom; };
        acciones.zoomA = [this](double z) { zoom = z; };
        acciones.subiendo = [this] { return subiendo; };
        // The page becomes the bar's parent and may destroy it; the fixture keeps just a weak
        // pointer. The session is lent, so it has to outlive the bar.
        barra = new BarraEditor(sesion.get(), nullptr, u"Sala de máquinas"_s, std::move(acciones), pagina);
        auto* columna = new QVBoxLayout(pagina);
        // With no margins the bar spans the whole width of the page, and the stretch below keeps
        // it at the top instead of letting it fill the height.
        columna->setContentsMargins(0, 0, 0, 0);
        columna->addWidget(barra);
        columna->addStretch();
        montar(QSize(ancho, 700));
    }
    // Gives back whether the condition came true, so a wait that runs out shows up as a failed
    // assertion where it was called.
    bool esperarA(const std::function<bool()>& cumple) { return reloj.esperarAcompasado(cumple); }
    template <typename W = QWidget> W* en(const QString& nombre) const
    {
        // Looks up by object name among the bar's descendants and gives null when the name or the
        // type W doesn't match.
        return barra->findChild<W*>(nombre);
    }
    bool seVe(const QString& nombre) const
    {
        auto* w = en(nombre);
        // isVisibleTo asks about visibility relative to the browser, so the answer doesn't depend
        // on the browser itself being on screen. A widget that doesn't exist counts as not seen: a
        // false here doesn't tell hidden from never created.
        return w && w->isVisibleTo(&navegador);
    }
    // Asked of the session every time and not stored, because discarding the draft replaces the
    // controller and a kept pointer would be the old one.
    EditorDiagramaController* controlador() const { return sesion->controlador(); }
    void cambiar(const QString& nombre)
    {
        // The rename goes through aplicar like a user's edit, so it adds an undo step and sets the
        // draft saving in motion. Callers can still read "Guardando…" right after it returns.
        controlador()->aplicar(
            Edicion::renombrarPantalla(controlador()->estado(), controlador()->pantalla().id(), nombre));
        QApplication::processEvents();
    }
    QString estado() const { return barra->estadoGuardado()->fila().texto; }

    std::unique_ptr<SesionEdicionDiagrama> sesion;
    // Weak on purpose: the page is the owner, and this turns null if the bar is destroyed before
    // TearDown gets to it.
    QPointer<BarraEditor> barra;
    double zoom = 1.0;
    bool subiendo = false;
    QStringList errores;
};

// --- Anchos de la ventana -------------------------------------------------------------------------------

struct CasoAncho
{
    // Becomes the last part of the test's name through the generator below, so it has to be unique
    // and made of letters and digits.
    const char* nombre;
    int ancho;
    // Both flags false means the middle class; no case sets both.
    bool estrecha;
    bool ancha;
};

// Joins the fixture with the parameter, which TEST_P needs in order to reach GetParam and abrir
// from the same body.
class AnchosBarra : public BarraDelEditor, public testing::WithParamInterface<CasoAncho>
{
};

// Runs once per row of the table below. Comparing visibility with the flags, instead of writing
// true or false, lets one body check both what appears and what goes away in a class.
TEST_P(AnchosBarra, MuestraLoDeSuClaseDeAncho)
{
    const CasoAncho& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(abrir(c.ancho));
    // Settled first, so that a hidden draft status further down can be put down to the width and
    // not to drafts being unavailable.
    ASSERT_TRUE(sesion->borradoresDisponibles());
    EXPECT_EQ(seVe(u"selectorPantallaCompacto"_s), c.estrecha);
    EXPECT_EQ(barra->insertar()->compacto(), c.estrecha);
    EXPECT_EQ(seVe(u"alejar"_s), !c.estrecha);
    EXPECT_EQ(seVe(u"acercar"_s), !c.estrecha);
    EXPECT_EQ(seVe(u"exportarPantalla"_s), !c.estrecha);
    EXPECT_EQ(seVe(u"historialVersiones"_s), !c.estrecha);
    EXPECT_EQ(seVe(u"estadoGuardado"_s), c.ancha);
    // The two preview buttons take turns: at 1500 the one with text is seen, at 1499 the icon,
    // never both.
    EXPECT_EQ(seVe(u"vistaPreviaTexto"_s), c.ancha);
    EXPECT_EQ(seVe(u"vistaPreviaIcono"_s), !c.ancha);
    // Lo de siempre, en todos los anchos.
    for (const QString& n : {u"salirEditor"_s, u"botonInsertar"_s, u"deshacer"_s, u"rehacer"_s, u"cajaZoom"_s,
                             u"menuLienzo"_s, u"buscarDiagrama"_s, u"botonGuardar"_s})
        EXPECT_TRUE(seVe(n)) << n.toStdString();
    // The dropdown is examined just in the narrow class, where the selector is on view, and it
    // must already show the name of the screen being edited.
    if (c.estrecha) {
        auto* d = barra->selectorPantalla()->desplegable();
        ASSERT_TRUE(d);
        EXPECT_EQ(d->textoMostrado(), controlador()->pantalla().nombre());
    }
}

// The widths sit in pairs on either side of each limit: 979 is narrow and 980 is not, 1499 is not
// wide and 1500 is. Moving a limit by a single pixel makes a case fail.
INSTANTIATE_TEST_SUITE_P(Ventana, AnchosBarra,
                         testing::Values(CasoAncho{"estrecha979", 979, true, false},
                                         CasoAncho{"media980", 980, false, false},
                                         CasoAncho{"media1499", 1499, false, false},
                                         CasoAncho{"ancha1500", 1500, false, true}),
                         [](const auto& i) { return std::string(i.param.nombre); });

// Al estrechar la ventana, la barra cambia sin que nadie se lo pida; el selector va a la pantalla elegida
// y "Nueva pantalla" añade otra.
TEST_F(BarraDelEditor, CambiaConElAnchoDeLaVentanaYElSelectorCompactoManejaLasPantallas)
{
    ASSERT_NO_FATAL_FAILURE(abrir(1600));
    EXPECT_EQ(barra->clase(), BarraEditor::ClaseAncho::ancha);
    // The window is resized, not the bar, and nothing in the bar is called: the change of class
    // has to come from its own reaction.
    navegador.resize(900, 700);
    avanzar(50ms);
    EXPECT_EQ(barra->clase(), BarraEditor::ClaseAncho::estrecha);
    ASSERT_TRUE(seVe(u"selectorPantallaCompacto"_s));
    EXPECT_FALSE(seVe(u"estadoGuardado"_s));
    const QString primera = controlador()->pantalla().id();
    UtilWidgets::clic(barra->selectorPantalla()->nueva());
    avanzar(50ms);
    ASSERT_EQ(controlador()->diagrama()->pantallas().size(), 2);
    // The added screen also becomes the current one, so going back to the first through the
    // dropdown is a real change and not a choice of what was already chosen.
    EXPECT_NE(controlador()->pantalla().id(), primera);
    auto* d = barra->selectorPantalla()->desplegable();
    ASSERT_EQ(d->opciones().size(), 2u);
    // The order follows the diagram's screens: the first carries the house, the added one the
    // landscape frame, and index 1 is chosen because it has just been created.
    EXPECT_EQ(d->opciones()[0].icono, IconosBarra::casa);
    EXPECT_EQ(d->opciones()[1].icono, IconosBarra::marcoApaisado);
    EXPECT_EQ(d->indiceElegido(), 1);
    d->abrir();
    avanzar(200ms);
    d->elegir(0);
    avanzar(200ms);
    EXPECT_EQ(controlador()->pantalla().id(), primera);
    // The dropdown is asked for again instead of reusing `d`, so the check reads whatever the
    // selector holds after the change of screen.
    EXPECT_EQ(barra->selectorPantalla()->desplegable()->indiceElegido(), 0);
}

// Descartar el borrador trae otro controlador: la barra escucha al nuevo y deja al viejo.
TEST_F(BarraDelEditor, TrasDescartarElBorradorSigueAlControladorNuevo)
{
    ASSERT_NO_FATAL_FAILURE(abrir(1600));
    // The button is looked up once and used before and after the discard, so the same widget has
    // to follow the new controller.
    auto* deshacer = en<QAbstractButton>(u"deshacer"_s);
    EXPECT_FALSE(deshacer->isEnabled());
    cambiar(u"Borrador"_s);
    EXPECT_TRUE(deshacer->isEnabled());
    // Waits until the draft is stored, so that the discard has a saved draft to remove and doesn't
    // cross a save in progress.
    ASSERT_TRUE(esperarA([this] { return sesion->estadoBorrador() == Estado::guardado; }));
    // A weak pointer, since the discard may destroy the old controller. It would then be null, and
    // the comparison below still holds even if the new one landed at the same address.
    QPointer<EditorDiagramaController> viejo = controlador();
    QCoro::waitFor(sesion->descartarBorrador());
    avanzar(50ms);
    ASSERT_TRUE(controlador());
    ASSERT_NE(controlador(), viejo.data());
    EXPECT_FALSE(deshacer->isEnabled());
    EXPECT_EQ(estado(), u"Publicado"_s);
    cambiar(u"Otra vez"_s);
    EXPECT_TRUE(deshacer->isEnabled()) << "los avisos del controlador nuevo llegan a la barra";
    // One change was made on the new controller, so one undo empties its history: the button goes
    // off and the name is no longer the one just set.
    UtilWidgets::clic(deshacer);
    EXPECT_FALSE(deshacer->isEnabled());
    EXPECT_NE(controlador()->pantalla().nombre(), u"Otra vez"_s);
}

// --- Estado del borrador --------------------------------------------------------------------------------

TEST_F(BarraDelEditor, ElEstadoDelBorradorDeUnaPublicacionAUnFalloYSuReintento)
{
    // Walks through the status in the order a user would meet it: published, saving, draft with
    // its time, published again, failed, and saved after a retry. Each stage starts from the one
    // before, so the steps can't be reordered.
    ASSERT_NO_FATAL_FAILURE(abrir(1600));
    EXPECT_EQ(estado(), u"Publicado"_s);
    EXPECT_EQ(barra->estadoGuardado()->toolTip(), u"Los usuarios ven exactamente esto"_s);
    cambiar(u"Primera"_s);
    EXPECT_EQ(estado(), u"Guardando…"_s);
    ASSERT_TRUE(esperarA([this] { return sesion->estadoBorrador() == Estado::guardado; }));
    ASSERT_TRUE(sesion->horaBorrador());
    // The expected time comes from the session and not from the clock, so the check doesn't break
    // when the minute changes while waiting.
    EXPECT_EQ(estado(), u"Borrador · "_s + sesion->horaBorrador()->toString(u"HH:mm"_s));
    EXPECT_FALSE(barra->estadoGuardado()->fila().reintenta);

    // Publicar: otra vez lo que ven los usuarios.
    ASSERT_TRUE(QCoro::waitFor(sesion->guardar()));
    avanzar(50ms);
    EXPECT_EQ(estado(), u"Publicado"_s);

    // El usuario deja de ser administrador: el borrador falla y el estado lo dice.
    BaseDatosPrueba::instancia().ejecutar("UPDATE public.usuarios SET rol = 'usuario' WHERE id = '" +
                                          _usuario + "'");
    // The role has just been changed in the database behind the session's back, so this edit is
    // needed to start a save that the server turns down.
    cambiar(u"Segunda"_s);
    EXPECT_EQ(estado(), u"Guardando…"_s);
    ASSERT_TRUE(esperarA([this] { return sesion->estadoBorrador() == Estado::error; }));
    EXPECT_EQ(estado(), u"Borrador sin guardar"_s);
    EXPECT_EQ(barra->estadoGuardado()->toolTip(), u"Pulsa para reintentar"_s);
    EXPECT_TRUE(barra->estadoGuardado()->fila().reintenta);

    // Vuelve a serlo y el clic reintenta.
    BaseDatosPrueba::instancia().ejecutar("UPDATE public.usuarios SET rol = 'admin' WHERE id = '" + _usuario +
                                          "'");
    // The role has to be restored before this click, or the retry would meet the same refusal.
    UtilWidgets::clic(barra->estadoGuardado());
    ASSERT_TRUE(esperarA([this] { return sesion->estadoBorrador() == Estado::guardado; }));
    EXPECT_TRUE(estado().startsWith(u"Borrador · "_s));
    // Reads the stored draft itself: the retry has to send the content that failed earlier, with
    // no new edit in between.
    EXPECT_EQ(RepositorioPrueba::sql("SELECT borrador->'pantallas'->0->>'nombre' FROM public.diagramas WHERE "
                                     "enlace_id = " +
                                     e()),
              "Segunda");
}

// La tabla del estado en sus filas, con la primera que casa.
TEST(FilasEstadoGuardado, LaPrimeraFilaQueCasa)
{
    // A fixed local time with one-digit hour and minutes, so the expected 09:05 also proves the
    // padding with zeros.
    const QDateTime hora(QDate(2025, 3, 4), QTime(9, 5), Qt::LocalTime);
    // The second argument says whether there are unpublished changes. Without them a pending or
    // saved draft reads "Publicado", but an error wins even then, which shows that its row is
    // matched earlier.
    EXPECT_EQ(filaEstadoGuardado(Estado::pendiente, false, hora).texto, u"Publicado"_s);
    EXPECT_EQ(filaEstadoGuardado(Estado::guardado, false, hora).texto, u"Publicado"_s);
    EXPECT_EQ(filaEstadoGuardado(Estado::error, false, hora).texto, u"Borrador sin guardar"_s);
    EXPECT_EQ(filaEstadoGuardado(Estado::guardando, true, hora).texto, u"Guardando…"_s);
    EXPECT_EQ(filaEstadoGuardado(Estado::alDia, true, hora).texto, u"Borrador · 09:05"_s);
    // Without a time the text drops the separator too, instead of leaving "Borrador · " hanging.
    EXPECT_EQ(filaEstadoGuardado(Estado::alDia, true, std::nullopt).texto, u"Borrador"_s);
    const auto error = filaEstadoGuardado(Estado::error, true, hora);
    EXPECT_TRUE(error.reintenta);
    EXPECT_EQ(error.icono, IconosBarra::nubeTachada);
    EXPECT_FALSE(filaEstadoGuardado(Estado::guardado, true, hora).reintenta);
}

// --- Botón de publicar ----------------------------------------------------------------------------------

TEST_F(BarraDelEditor, ElPuntoDelBotonSoloConCambiosYElGiradorMientrasPublica)
{
    // The dot's size runs from 0 to 1 and is read halfway and at the end, so the test notices both
    // a jump and an animation that never finishes.
    ASSERT_NO_FATAL_FAILURE(abrir(1600));
    BotonGuardar* b = barra->botonGuardar();
    EXPECT_EQ(b->text(), u"Publicar"_s);
    EXPECT_TRUE(b->isEnabled()) << "sin cambios también";
    EXPECT_EQ(b->punto(), 0.0);
    cambiar(u"Con cambios"_s);
    avanzar(100ms);
    EXPECT_GT(b->punto(), 0.0);
    EXPECT_LT(b->punto(), 1.0) << "crece en 200 ms";
    // 100 ms plus 150 ms make 250, past the 200 ms of growth, so the value must be exactly 1.
    avanzar(150ms);
    EXPECT_EQ(b->punto(), 1.0);

    UtilWidgets::clic(b);
    // Publishing is caught while it is under way. Checking just the final state would not show
    // whether the button was blocked in the meantime.
    ASSERT_TRUE(esperarA([this] { return sesion->publicando(); }));
    EXPECT_TRUE(b->publicando());
    EXPECT_FALSE(b->isEnabled());
    ASSERT_TRUE(esperarA([this] { return !sesion->publicando(); }));
    EXPECT_TRUE(sesion->huboPublicacion());
    EXPECT_FALSE(b->publicando());
    EXPECT_TRUE(b->isEnabled());
    // The dot shrinks with an animation as well, so time has to pass after publishing before it
    // reads 0.
    avanzar(250ms);
    EXPECT_EQ(b->punto(), 0.0);
}

// --- Zoom -------------------------------------------------------------------------------------------------

TEST_F(BarraDelEditor, LosPasosDelZoomHastaSusDosTopes)
{
    // Each click multiplies or divides by 1.25 and the box shows the rounded percentage: 1, 1.25,
    // 1.5625 and 1.953 read 100%, 125%, 156% and 195%.
    ASSERT_NO_FATAL_FAILURE(abrir(1600));
    auto* caja = barra->cajaZoom();
    EXPECT_EQ(caja->text(), u"100%"_s);
    QStringList arriba;
    // Eight clicks are one more than needed to reach the top: the sixth gives 381%, the seventh
    // would give 477% and stays at 400%, and the eighth must not move it.
    for (int i = 0; i < 8; ++i) {
        UtilWidgets::clic(en(u"acercar"_s));
        arriba << caja->text();
    }
    EXPECT_EQ(arriba, (QStringList{u"125%"_s, u"156%"_s, u"195%"_s, u"244%"_s, u"305%"_s, u"381%"_s,
                                   u"400%"_s, u"400%"_s}));
    EXPECT_EQ(zoom, 4.0);
    // A click on the box returns to 100%. The way down needs that starting point, because from
    // 400% the steps would be others.
    UtilWidgets::clic(caja);
    EXPECT_EQ(caja->text(), u"100%"_s);
    EXPECT_EQ(zoom, 1.0);
    QStringList abajo;
    for (int i = 0; i < 8; ++i) {
        UtilWidgets::clic(en(u"alejar"_s));
        abajo << caja->text();
    }
    // Downwards the sixth step is 0.262, shown as 26%. The seventh would be 0.21 and stops at
    // 0.25, where the eighth leaves it.
    EXPECT_EQ(abajo,
              (QStringList{u"80%"_s, u"64%"_s, u"51%"_s, u"41%"_s, u"33%"_s, u"26%"_s, u"25%"_s, u"25%"_s}));
    EXPECT_EQ(zoom, 0.25);
}

// --- Menú del lienzo --------------------------------------------------------------------------------------

// Las marcas del menú abierto: valor de cada entrada marcable y si lo está.
QMap<QString, bool> marcas(QMenu* menu)
{
    // The key is the data of each action and not its text. Looking up a missing key yields false,
    // so an expected false also passes when the entry isn't there; the true ones do prove that it
    // exists.
    QMap<QString, bool> r;
    for (QAction* a : menu->actions())
        if (a->isCheckable())
            r[a->data().toString()] = a->isChecked();
    return r;
}

TEST_F(BarraDelEditor, ElegirUnPasoConLaCuadriculaApagadaLaEnciendeYCuadriculaLaApaga)
{
    ASSERT_NO_FATAL_FAILURE(abrir(1600));
    MenuLienzo* m = barra->menuLienzo();
    EXPECT_EQ(m->icono(), IconosBarra::sinCuadricula);
    int avisos = 0;
    // Counts the controller's notices, to check that one choice in the menu produces one notice
    // and not several.
    QObject::connect(controlador(), &EditorDiagramaController::cambiado, barra, [&avisos] { ++avisos; });

    UtilWidgets::clic(m);
    avanzar(100ms);
    ASSERT_TRUE(m->menu());
    QMap<QString, bool> antes = marcas(m->menu());
    EXPECT_TRUE(antes[u"guias"_s]);
    EXPECT_FALSE(antes[u"cuadricula"_s]);
    EXPECT_FALSE(antes[u"20"_s]) << "con la cuadrícula apagada, ningún paso marcado";
    QAction* cuarenta = nullptr;
    for (QAction* a : m->menu()->actions())
        if (a->data().toString() == u"40"_s)
            cuarenta = a;
    ASSERT_TRUE(cuarenta);
    EXPECT_EQ(cuarenta->text(), u"40 px"_s);
    // Triggering an action from code doesn't close the menu as a real click would, hence the
    // explicit close after it.
    cuarenta->trigger();
    m->menu()->close();
    avanzar(100ms);
    EXPECT_TRUE(AjustesLienzo::instancia().cuadriculaActiva());
    EXPECT_EQ(AjustesLienzo::instancia().pasoCuadricula(), 40.0);
    // Choosing 40 changes two settings, the step and the grid being on, yet the controller
    // announces it once.
    EXPECT_EQ(avisos, 1);
    EXPECT_EQ(m->icono(), IconosBarra::cuadricula);

    // Once closed, the menu is gone. The next click opens it anew, and its marks are read again
    // from the current settings.
    ASSERT_FALSE(m->menu());
    UtilWidgets::clic(m);
    avanzar(100ms);
    ASSERT_TRUE(m->menu());
    const auto conCuarenta = marcas(m->menu());
    EXPECT_TRUE(conCuarenta[u"cuadricula"_s]);
    EXPECT_TRUE(conCuarenta[u"40"_s]);
    EXPECT_FALSE(conCuarenta[u"20"_s]);
    for (QAction* a : m->menu()->actions())
        if (a->data().toString() == u"cuadricula"_s)
            a->trigger();
    m->menu()->close();
    avanzar(100ms);
    EXPECT_FALSE(AjustesLienzo::instancia().cuadriculaActiva());
    EXPECT_EQ(avisos, 2);

    UtilWidgets::clic(m);
    avanzar(100ms);
    ASSERT_TRUE(m->menu());
    const auto apagada = marcas(m->menu());
    EXPECT_FALSE(apagada[u"cuadricula"_s]);
    // The step's mark depends on the grid too: with the grid off, 40 loses the mark it had a
    // moment ago.
    EXPECT_FALSE(apagada[u"40"_s]);
    m->menu()->close();
    avanzar(100ms);

    // Sin guías ni cuadrícula, el icono en gris claro.
    m->elegir(u"guias"_s);
    EXPECT_FALSE(AjustesLienzo::instancia().guiasActivas());
    // The search button's colour serves as the reference for an ordinary icon, so no particular
    // grey is fixed here.
    EXPECT_NE(m->color(), barra->findChild<BotonIconoBarra*>(u"buscarDiagrama"_s)->color());
}

// --- Vista previa -----------------------------------------------------------------------------------------

TEST_F(BarraDelEditor, LaVistaPreviaMuestraLoNoPublicadoYAlCerrarNoCambiaElDocumento)
{
    ASSERT_NO_FATAL_FAILURE(abrir(1600));
    cambiar(u"Sin publicar"_s);
    // Kept before opening, together with the number of undo steps, to show at the end that looking
    // at the preview was not recorded as an edit.
    const auto documento = controlador()->diagrama();
    const qsizetype pasos = controlador()->pasosDeshacer();
    UtilWidgets::clic(en(u"vistaPreviaTexto"_s));
    avanzar(400ms);
    // Searched from the browser and not from the bar, because the preview covers the whole window
    // and isn't one of the bar's children.
    auto* contenido = navegador.findChild<QWidget*>(QString::fromUtf16(VistaPrevia::nombreContenido));
    ASSERT_TRUE(contenido);
    EXPECT_EQ(contenido->size(), navegador.size());
    auto* visor = contenido->findChild<DiagramaVisor*>(QString::fromUtf16(VistaPrevia::nombreVisor));
    ASSERT_TRUE(visor);
    ASSERT_EQ(visor->diagrama().pantallas().size(), 1);
    // The name was changed without publishing, so finding it in the viewer proves that the preview
    // takes the document being edited.
    EXPECT_EQ(visor->diagrama().pantallas().first().nombre(), u"Sin publicar"_s);
    ASSERT_TRUE(visor->pantallaActual());
    EXPECT_EQ(visor->pantallaActual()->nombre(), u"Sin publicar"_s);
    QPointer<QWidget> abierto(contenido);
    UtilWidgets::clic(contenido->findChild<QWidget*>(u"cerrarVistaPrevia"_s));
    EXPECT_TRUE(esperarA([&abierto] {
        // Objects released with deleteLater wait for an event that processing events by hand may
        // not deliver outside an event loop. Sending it here lets the wait see the content really
        // destroyed.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return !abierto;
    }));
    EXPECT_FALSE(dialogo());
    EXPECT_EQ(controlador()->diagrama(), documento);
    EXPECT_EQ(controlador()->pasosDeshacer(), pasos);
    EXPECT_TRUE(sesion->hayCambiosSinPublicar());
}

// Exportar abre la vista previa en la pantalla que se edita (no en la inicial) y, pintada, las opciones de
// la exportación encima.
TEST_F(BarraDelEditor, ExportarAbreLaVistaEnLaPantallaEditadaYLasOpcionesEncima)
{
    ASSERT_NO_FATAL_FAILURE(abrir(1600));
    // Adding a screen moves the editing to it. That makes the edited screen differ from the
    // initial one, without which the test could not tell which of the two the preview opened.
    controlador()->aplicar(Edicion::anadirPantalla(controlador()->estado()));
    const QString editada = controlador()->pantalla().id();
    ASSERT_NE(editada, controlador()->diagrama()->pantallaInicial()->id());
    UtilWidgets::clic(en(u"exportarPantalla"_s));
    avanzar(600ms);
    auto* visor = navegador.findChild<DiagramaVisor*>(QString::fromUtf16(VistaPrevia::nombreVisor));
    ASSERT_TRUE(visor);
    ASSERT_TRUE(visor->pantallaActual());
    EXPECT_EQ(visor->pantallaActual()->id(), editada);
    ASSERT_TRUE(dialogo());
    // The dialog on top has no viewer inside, so it is not the preview itself, while the viewer
    // found earlier must still be visible underneath.
    EXPECT_FALSE(dialogo()->findChild<DiagramaVisor*>()) << "las opciones de exportar, sobre la vista previa";
    EXPECT_TRUE(visor->isVisibleTo(&navegador));
    // Closes what was opened from the top down, giving each closing time to finish before the next
    // one.
    while (navegador.puedeSacar()) {
        navegador.sacar();
        avanzar(400ms);
    }
}

// --- Otros editores --------------------------------------------------------------------------------------

// Una presencia de verdad que recibe sincronizaciones del canal: el distintivo llega con ella, no ocupa sitio
// sin otros editores y crece en 250 ms hasta su píldora.
TEST_F(BarraDelEditor, ElDistintivoDeLosOtrosEditoresCreceConLaPresencia)
{
    ASSERT_NO_FATAL_FAILURE(abrir(1600));
    EXPECT_FALSE(barra->otrosEditando());
    // The bar is the parent, so the presence goes with it in TearDown, before the client it uses.
    auto* presencia =
        new PresenciaEdicion(_cliente.get(), _enlace, QString::fromStdString(_usuario), u"Ana"_s, barra);
    barra->fijarPresencia(presencia);
    avanzar(50ms);
    OtrosEditando* otros = barra->otrosEditando();
    ASSERT_TRUE(otros);
    EXPECT_EQ(otros->width(), 0);
    const auto editor = [](const std::string& clave, const std::string& usuario, const char* nombre,
                           int minuto) {
        // The minute is written after a fixed zero, so it must be a single digit from 0 to 9.
        return nlohmann::ordered_json{{"clave", clave},
                                      {"usuario", usuario},
                                      {"nombre", nombre},
                                      {"desde", "2025-01-15T09:0" + std::to_string(minuto) + ":00Z"}};
    };
    // The list includes this very window, recognised by its key and left out. The other entry has
    // the same user with a different key, and so is announced as another window and not as another
    // person.
    presencia->alCambiar(
        {editor(presencia->clave().toStdString(), _usuario, "Ana", 0), editor("otra", _usuario, "Ana", 1)});
    EXPECT_EQ(otros->etiqueta(), u"Otra ventana"_s);
    EXPECT_EQ(otros->toolTip(), u"Tú, en otra ventana"_s);
    avanzar(100ms);
    const int aMedias = otros->width();
    // At 100 of the 250 ms the width has to be somewhere in between; another 250 ms later it must
    // have reached its final value.
    EXPECT_GT(aMedias, 0);
    EXPECT_LT(aMedias, otros->anchoFinal());
    avanzar(250ms);
    EXPECT_EQ(otros->width(), otros->anchoFinal());
    // People are counted by key and not by user: three entries share `_otro` and still add up to
    // four with the other window. The tooltip gives each one its line.
    presencia->alCambiar({editor("otra", _usuario, "Ana", 1), editor("b", _otro, "Berta Gil", 2),
                          editor("c", _otro, "Carlos", 3), editor("d", _otro, "Dora", 4)});
    EXPECT_EQ(otros->otros().size(), 4);
    EXPECT_EQ(otros->etiqueta(), u"4 más editando"_s);
    EXPECT_EQ(otros->toolTip().split(u'\n').size(), 4);
    avanzar(300ms);
    EXPECT_EQ(otros->width(), otros->anchoFinal());
    // An empty list takes the badge back to zero width, so it stops taking up room without having
    // to be destroyed.
    presencia->alCambiar({});
    avanzar(300ms);
    EXPECT_EQ(otros->width(), 0);
}

} // namespace BarraEditorTest
