// La página del editor contra el servidor local: el cuerpo a cada lado de sus anchos de corte, el tirador
// de la columna izquierda con su ancho guardado, la pestaña que sobrevive a una ventana estrecha, el aviso
// del borrador, pegar en las pantallas elegidas con sus avisos, el siguiente elemento pendiente, el doble
// clic que lleva al campo de texto, volver atrás con cambios y el aviso de otro editor que llega.

#include "ApoyoPagina.h"
#include "Diagrama/Edicion/ComandosPantallas.h"
#include "Diagrama/Edicion/ComandosSeleccion.h"

#include "Editor/Pantallas/ElegirPantallas.h"
#include "Editor/Propiedades/FilasTipo.h"
#include "Editor/Sesion/PresenciaEdicion.h"

#include "Kit/Efectos/FundidoCruzado.h"

#include <QMouseEvent>

using namespace Qt::StringLiterals;
using namespace ApoyoPantallas;
using namespace ApoyoPagina;
using EditorPagina::CuerpoEditor;
using EditorPagina::Pestana;

namespace PaginaEditorTestInterno {

// Drives the real editor page in widget tests and checks what a user would see. Each test stores
// its document first and opens the page second, because the page loads whatever is stored. From
// there it acts through mouse events, page methods or the hooks that the canvas and the panel
// expose, lets time run with avanzar or esperarA, and reads back the widgets, the controller or
// the messages. The two parameterised suites run one body over a table of cases: body widths on
// one side, saved column widths on the other.
struct CasoAncho
{
    int ancho;
    // Expected visibility of both the left column and its drag handle, which appear and vanish
    // together.
    bool columna;
    // Expected width of the right column in pixels.
    int propiedades;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// CasoAncho. Without it, a failure would show the parameter as raw bytes instead of the width.
void PrintTo(const CasoAncho& c, std::ostream* os)
{
    *os << c.ancho;
}

} // namespace PaginaEditorTestInterno

// WithParamInterface is mixed in instead of TestWithParam because the base fixture already derives
// from testing::Test, and a second Test base would be ambiguous.
class AnchosCuerpo : public PaginaEditorPrueba,
                     public testing::WithParamInterface<PaginaEditorTestInterno::CasoAncho>
{
};

TEST_P(AnchosCuerpo, ColumnaTiradorYPropiedades)
{
    publicar(documentoTres());
    auto* p = abrirEditor();
    ASSERT_TRUE(p);
    const PaginaEditorTestInterno::CasoAncho caso = GetParam();
    anchoVentana(caso.ancho);
    CuerpoEditor* cuerpo = p->cuerpo();
    // The sums below use the case's width as the width of the body, so the test stops here if the
    // two differ.
    ASSERT_EQ(cuerpo->width(), caso.ancho) << "el cuerpo ocupa todo el ancho";
    EXPECT_EQ(cuerpo->columnaIzquierda()->isVisible(), caso.columna);
    EXPECT_EQ(cuerpo->tirador()->isVisible(), caso.columna);
    EXPECT_EQ(cuerpo->columnaDerecha()->width(), caso.propiedades);
    // QRect::right() is left plus width minus 1, so a column flush with the edge of a 1200 pixel
    // body ends at 1199.
    EXPECT_EQ(cuerpo->columnaDerecha()->geometry().right(), caso.ancho - 1);
    // Space taken to the left of the canvas: 220 for a column with no saved width plus the handle,
    // or nothing when both are hidden.
    const int izquierda = caso.columna ? 220 + EditorPagina::TiradorAncho::ancho : 0;
    EXPECT_EQ(p->lienzo()->geometry().left(), izquierda);
    // The canvas gets exactly what the sides leave. At 979 that is 979 - 270 - 0 = 709; at 1200 it
    // is 1200 - 310 - 220 = 670, less the handle.
    EXPECT_EQ(p->lienzo()->width(), caso.ancho - caso.propiedades - izquierda);
    if (caso.columna) {
        EXPECT_EQ(cuerpo->columnaIzquierda()->width(), 220);
        EXPECT_EQ(cuerpo->tirador()->geometry().left(), 220);
    }
}

// Two pairs, each one pixel apart. Going from 979 to 980 brings in the left column and leaves the
// right one at 270; going from 1199 to 1200 only widens the right one to 310. If a cut-off moves,
// its pair has to move with it.
INSTANTIATE_TEST_SUITE_P(Pagina, AnchosCuerpo,
                         testing::Values(PaginaEditorTestInterno::CasoAncho{979, false, 270},
                                         PaginaEditorTestInterno::CasoAncho{980, true, 270},
                                         PaginaEditorTestInterno::CasoAncho{1199, true, 270},
                                         PaginaEditorTestInterno::CasoAncho{1200, true, 310}),
                         [](const testing::TestParamInfo<PaginaEditorTestInterno::CasoAncho>& i) {
                             // Test name suffixes must be unique and free of punctuation; the
                             // width meets both as long as no two cases share it.
                             return std::to_string(i.param.ancho);
                         });

// Follows one width through the drag, the lower limit, the saved preference and the reset,
// comparing the page's value with the real widget at each stop.
TEST_F(PaginaEditorPrueba, ElTiradorSeParaEnDoscientosYElDobleClicVuelveAlDeSiempre)
{
    publicar(documentoTres());
    auto* p = abrirEditor();
    ASSERT_TRUE(p);
    auto* tirador = p->cuerpo()->tirador();
    const QPoint centro = tirador->rect().center();
    QTest::mousePress(tirador, Qt::LeftButton, {}, centro);
    EXPECT_TRUE(tirador->arrastrando());
    // Se arrastra a trozos: la columna sigue al puntero y se para en 200.
    for (int dx = -10; dx >= -150; dx -= 10) {
        // The event is built by hand so that it carries the left button as held. The global
        // position is worked out from where the handle is now, so once the handle has moved with
        // the column, the global steps grow larger than 10 pixels.
        QMouseEvent mover(QEvent::MouseMove, QPointF(centro + QPoint(dx, 0)),
                          QPointF(tirador->mapToGlobal(centro + QPoint(dx, 0))), Qt::NoButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(tirador, &mover);
        // The first step must give 220 - 10 = 210 with no wait in between, so the width has to
        // change while the event is handled. The remaining steps go far past the 20 pixels
        // available and test the limit.
        if (dx == -10)
            EXPECT_EQ(p->cuerpo()->columnaIzquierda()->width(), 210);
    }
    avanzar(50ms);
    EXPECT_EQ(p->anchoIzquierda(), 200);
    EXPECT_EQ(p->cuerpo()->columnaIzquierda()->width(), 200);
    QTest::mouseRelease(tirador, Qt::LeftButton, {}, centro);
    EXPECT_FALSE(tirador->arrastrando());
    Caja* caja = EditorPagina::preferencias();
    ASSERT_TRUE(caja);
    // Read after the release, and it holds the limited 200, not the distance the pointer
    // travelled.
    EXPECT_EQ(caja->obtener(EditorPagina::claveAnchoIzquierda), Caja::Json(200.0));
    // The reset must also reach the preference without a new drag, otherwise the next opening
    // would bring back 200.
    QTest::mouseDClick(tirador, Qt::LeftButton, {}, centro);
    avanzar(50ms);
    EXPECT_EQ(p->anchoIzquierda(), 220);
    EXPECT_EQ(p->cuerpo()->columnaIzquierda()->width(), 220);
    EXPECT_EQ(caja->obtener(EditorPagina::claveAnchoIzquierda), Caja::Json(220.0));
}

struct CasoGuardado
{
    // Becomes the test name suffix, so it must be unique and made of letters, digits or
    // underscores.
    const char* nombre;
    // The raw JSON value placed in the preferences; it need not be a number.
    Caja::Json guardado;
    // Kept as a double because the page preserves fractions, as in the 333.5 case.
    double ancho;
};

class AnchoGuardado : public PaginaEditorPrueba, public testing::WithParamInterface<CasoGuardado>
{
};

TEST_P(AnchoGuardado, SeLeeAlAbrirYSeLimita)
{
    Caja* caja = EditorPagina::preferencias();
    ASSERT_TRUE(caja);
    // Stored before the page opens, since the test is about the value read at opening.
    ASSERT_TRUE(caja->poner(EditorPagina::claveAnchoIzquierda, GetParam().guardado));
    publicar(documentoTres());
    auto* p = abrirEditor();
    ASSERT_TRUE(p);
    EXPECT_EQ(p->anchoIzquierda(), GetParam().ancho);
    // The page keeps the exact value while a widget needs whole pixels: 333.5 stays 333.5 in the
    // page and the column measures 334.
    EXPECT_EQ(p->cuerpo()->columnaIzquierda()->width(), qRound(GetParam().ancho));
}

// Numbers are held between 200 and 460, so 100 becomes 200 and 900.5 becomes 460. Anything that is
// not a JSON number gives 220: the text "300" is not parsed and the list holding 300 is not
// unpacked.
INSTANTIATE_TEST_SUITE_P(Pagina, AnchoGuardado,
                         testing::Values(CasoGuardado{"Corto", Caja::Json(100), 200},
                                         CasoGuardado{"Largo", Caja::Json(900.5), 460},
                                         CasoGuardado{"Dentro", Caja::Json(333.5), 333.5},
                                         CasoGuardado{"Texto", Caja::Json("300"), 220},
                                         CasoGuardado{"Lista", Caja::Json::array({300}), 220}),
                         [](const testing::TestParamInfo<CasoGuardado>& i) { return i.param.nombre; });

TEST_F(PaginaEditorPrueba, LaPestanaSobreviveAUnaVentanaEstrechaConSuFundido)
{
    publicar(documentoTres());
    auto* p = abrirEditor();
    ASSERT_TRUE(p);
    auto* columna = p->cuerpo()->columnaIzquierda();
    auto* pestanas = columna->pestanas();
    EXPECT_EQ(columna->panelVisible(), columna->panelPantallas());
    EXPECT_TRUE(columna->panelPantallas()->isVisible());
    // Un clic en la mitad de "Plantillas".
    QTest::mouseClick(pestanas, Qt::LeftButton, {}, pestanas->mitad(Pestana::plantillas).center());
    EXPECT_EQ(p->pestana(), Pestana::plantillas);
    // Looked up before any time passes, to catch the fade at its start. It is found through the
    // parent of the panel, not the panel itself.
    EXPECT_NE(FundidoCruzado::de(columna->panelPlantillas()->parentWidget()), nullptr)
        << "cambia con fundido";
    avanzar(110ms);
    // At 110 ms the thumb must be strictly between its two ends, which an instant jump would fail;
    // by 310 ms it must have arrived at 1.
    EXPECT_GT(pestanas->posicionPulgar(), 0.0);
    EXPECT_LT(pestanas->posicionPulgar(), 1.0);
    avanzar(200ms);
    EXPECT_DOUBLE_EQ(pestanas->posicionPulgar(), 1.0);
    EXPECT_TRUE(columna->panelPlantillas()->isVisible());
    EXPECT_FALSE(columna->panelPantallas()->isVisible());

    // 900 is below the 980 cut-off and 1280 above it, so the column is hidden and shown again.
    anchoVentana(900);
    EXPECT_FALSE(columna->isVisible());
    anchoVentana(1280);
    EXPECT_TRUE(columna->isVisible());
    EXPECT_EQ(p->pestana(), Pestana::plantillas);
    // isVisible is false for any widget with a hidden ancestor, so the panels can only be compared
    // once the column is back.
    EXPECT_TRUE(columna->panelPlantillas()->isVisible());
    EXPECT_FALSE(columna->panelPantallas()->isVisible());
    QTest::mouseClick(pestanas, Qt::LeftButton, {}, pestanas->mitad(Pestana::pantallas).center());
    avanzar(300ms);
    EXPECT_TRUE(columna->panelPantallas()->isVisible());
    EXPECT_DOUBLE_EQ(pestanas->posicionPulgar(), 0.0);
}

TEST_F(PaginaEditorPrueba, ElAvisoDelBorradorSeDespliegaYSeCierraHastaLaProximaCarga)
{
    // The row is written directly so that it has a draft with a fixed time. Content and draft are
    // the same document, so the notice must depend on a draft being there, not on a difference
    // between the two.
    BaseDatosPrueba::instancia().ejecutar(
        "INSERT INTO public.diagramas (enlace_id, contenido, borrador, borrador_en) VALUES (" + e() + ", '" +
        documentoTres() + "', '" + documentoTres() + "', '2025-03-04 09:05:00+00')");
    auto* p = abrirEditor();
    ASSERT_TRUE(p);
    auto* aviso = p->avisoBorrador();
    ASSERT_TRUE(p->sesion()->avisoBorrador());
    EXPECT_TRUE(aviso->mostrado());
    // The notice is already fully unfolded once the page is open; only closing it is followed
    // through an animation here.
    EXPECT_DOUBLE_EQ(aviso->fraccion(), 1.0);
    EXPECT_TRUE(aviso->isVisible());
    ASSERT_TRUE(p->sesion()->borradorCargadoEn());
    // The date is compared through the same function that writes it, and only the words around it
    // are spelled out, so the test does not depend on how the date is formatted.
    EXPECT_EQ(aviso->textoMostrado(), EditorPagina::AvisoBorrador::texto(p->sesion()->borradorCargadoEn()));
    EXPECT_TRUE(aviso->textoMostrado().startsWith(u"Estás editando un borrador sin publicar del "_s));
    EXPECT_TRUE(aviso->textoMostrado().endsWith(u". Los usuarios aún ven la versión publicada."_s));
    // Full height taken before closing, as the reference for the half-way check.
    const int lleno = aviso->height();
    EXPECT_GT(lleno, 20);
    auto* cerrar = aviso->findChild<QAbstractButton*>(u"cerrarAvisoBorrador"_s);
    ASSERT_TRUE(cerrar);
    EXPECT_EQ(cerrar->toolTip(), u"Cerrar aviso"_s);
    UtilWidgets::clic(cerrar);
    avanzar(110ms);
    EXPECT_GT(aviso->height(), 0);
    EXPECT_LT(aviso->height(), lleno) << "a media animación";
    avanzar(200ms);
    EXPECT_FALSE(aviso->isVisible());
    // The session flag has to go down along with the widget, as the flag is what says whether a
    // notice is due.
    EXPECT_FALSE(p->sesion()->avisoBorrador());
    // With no date the sentence drops the "del" part instead of leaving a gap.
    EXPECT_EQ(EditorPagina::AvisoBorrador::texto(std::nullopt),
              u"Estás editando un borrador sin publicar. Los usuarios aún ven la versión publicada."_s);
}

TEST_F(PaginaEditorPrueba, PegarEnLasElegidasListaLasDemasYAvisaCuantas)
{
    publicar(documentoTres());
    auto* p = abrirEditor();
    ASSERT_TRUE(p);
    auto* c = p->controlador();
    c->seleccionar(u"f1"_s);
    // The task stays suspended while the dialog is open, so it is launched and polled instead of
    // awaited. Passing true works straight from the selection, with no copy made beforehand.
    auto uno = lanzarTarea(p->_pegarEnElegidas(true));
    avanzar(300ms);
    ASSERT_TRUE(marco());
    EXPECT_EQ(marco()->opciones().titulo, u"Poner en otras pantallas"_s);
    EXPECT_EQ(marco()->opciones().subtitulo, u"En el mismo sitio. Marca las pantallas que quieras."_s);
    QStringList listadas;
    for (auto* b : dialogo()->findChildren<QAbstractButton*>())
        if (b->objectName().startsWith(u"tarjetaEleccion_"_s))
            listadas << b->objectName().mid(16);
    listadas.sort();
    // The current screen, p1, is not offered. Sorting removes any dependence on the order in which
    // the widgets are found.
    EXPECT_EQ(listadas, (QStringList{u"p2"_s, u"p3"_s}));
    pulsar(u"tarjetaEleccion_p2"_s);
    pulsar(u"tarjetaEleccion_p3"_s);
    pulsar(u"aceptarPantallas"_s);
    ASSERT_TRUE(esperarA([&uno] { return *uno; }));
    EXPECT_EQ(c->diagrama()->pantallas()[1].elementos().size(), 1);
    EXPECT_EQ(c->diagrama()->pantallas()[2].elementos().size(), 1);
    EXPECT_TRUE(mensajes().contains(u"Puesto en 2 pantallas más, en el mismo sitio (Ctrl+Z lo deshace)"_s))
        << mensajes().join(u" | "_s).toStdString();

    // La siguiente vez empiezan marcadas las de antes: se deja solo una.
    auto otra = lanzarTarea(p->_pegarEnElegidas(false));
    avanzar(300ms);
    ASSERT_TRUE(marco());
    // Cards toggle and p2 and p3 start marked, so this press unmarks p3. Only p2 receives a second
    // copy, which gives counts of 2 and 1.
    pulsar(u"tarjetaEleccion_p3"_s);
    pulsar(u"aceptarPantallas"_s);
    // Passing false reuses what the first call copied, although nothing is copied again in
    // between.
    ASSERT_TRUE(esperarA([&otra] { return *otra; }));
    EXPECT_EQ(c->diagrama()->pantallas()[1].elementos().size(), 2);
    EXPECT_EQ(c->diagrama()->pantallas()[2].elementos().size(), 1);
    EXPECT_TRUE(mensajes().contains(u"Puesto en 1 pantalla más, en el mismo sitio (Ctrl+Z lo deshace)"_s));
}

TEST_F(PaginaEditorPrueba, PegarSinPortapapelesOConUnaSolaPantalla)
{
    using namespace ApoyoEdicion;
    publicar(documento(ApoyoEdicion::pantalla("p1", "Una", texto("t1", 0, 0)) + "," +
                       ApoyoEdicion::pantalla("p2", "Dos")));
    auto* p = abrirEditor();
    ASSERT_TRUE(p);
    auto r = lanzarTarea(p->_pegarEnElegidas(false));
    avanzar(300ms);
    // The task must finish on its own: a selector left waiting would never complete it.
    EXPECT_TRUE(*r);
    EXPECT_FALSE(dialogo()) << "no hay nada que pegar: sin selector";
    EXPECT_EQ(mensajes(), QStringList{u"Copia algo primero (Ctrl+C)"_s});
    // Con una sola pantalla, aunque haya algo copiado.
    p->controlador()->aplicar(Edicion::borrarPantalla(p->controlador()->estado(), u"p2"_s));
    p->controlador()->seleccionar(u"t1"_s);
    auto s = lanzarTarea(p->_pegarEnElegidas(true));
    avanzar(300ms);
    EXPECT_TRUE(*s);
    EXPECT_FALSE(dialogo());
    EXPECT_TRUE(mensajes().contains(u"Solo hay una pantalla"_s));
    // Both calls report zero screens pasted; the second argument, the number of screens, decides
    // the reason given. With 1 there was nowhere to paste, with 3 there was nothing to paste.
    EXPECT_EQ(DiagramaEditorScreen::textoPegado(0, 1), u"Solo hay una pantalla"_s);
    EXPECT_EQ(DiagramaEditorScreen::textoPegado(0, 3), u"Copia algo primero (Ctrl+C)"_s);
}

TEST_F(PaginaEditorPrueba, PonerEnTodasDesdeElPanelAvisaConLaCuenta)
{
    publicar(documentoTres());
    auto* p = abrirEditor();
    ASSERT_TRUE(p);
    p->controlador()->seleccionar(u"t1"_s);
    const auto& acciones = p->cuerpo()->panel()->acciones();
    // Both hooks must be connected before one is called directly.
    ASSERT_TRUE(acciones.ponerEnTodas);
    ASSERT_TRUE(acciones.ponerEnElegidas);
    acciones.ponerEnTodas();
    avanzar(100ms);
    EXPECT_TRUE(mensajes().contains(u"Puesto en 2 pantallas más, en el mismo sitio (Ctrl+Z lo deshace)"_s));
    EXPECT_EQ(p->controlador()->diagrama()->pantallas()[2].elementos().size(), 1);
    // Compares pointers: the panel and the page must share one focus object, or a request made by
    // the page would never reach the field in the panel.
    EXPECT_EQ(acciones.focoTexto, p->focoTexto());
}

TEST_F(PaginaEditorPrueba, ElSiguientePendienteRecorreLasPantallasYVuelveAlPrincipio)
{
    using namespace ApoyoEdicion;
    // Three elements point to equipment and two do not. "otro" sits between b1 and b2 so that the
    // walk has something to skip.
    publicar(
        documento(ApoyoEdicion::pantalla("p1", "Una", texto("libre", 0, 0) + "," + ajeno("a1", 200)) + "," +
                  ApoyoEdicion::pantalla(
                      "p2", "Dos", ajeno("b1", 0) + "," + texto("otro", 0, 300) + "," + ajeno("b2", 300))));
    auto* p = abrirEditor();
    ASSERT_TRUE(p);
    auto* c = p->controlador();
    // La instalación no tiene equipos: todo lo que apunta a uno es de otra.
    c->pruebas().fijarCatalogo(CatalogoInstalacion{});
    ASSERT_EQ(c->pruebas().elementosPendientes().size(), 3);
    // Starts on the second screen with nothing selected. The first stop is still a1 on p1, so
    // without a selection the walk begins at the start of the document, not at the current screen.
    c->irAPantalla(u"p2"_s);
    c->seleccionar(std::nullopt);
    // The fourth entry repeats the first to prove that the walk wraps round after b2.
    const QList<std::pair<QString, QString>> esperado{
        {u"p1"_s, u"a1"_s}, {u"p2"_s, u"b1"_s}, {u"p2"_s, u"b2"_s}, {u"p1"_s, u"a1"_s}};
    for (const auto& [pantalla, elemento] : esperado) {
        p->_irAlSiguientePendiente();
        EXPECT_EQ(c->pantallaId(), pantalla);
        EXPECT_EQ(c->idsSeleccionados(), QStringList{elemento});
    }
}

TEST_F(PaginaEditorPrueba, DobleClicEnUnTextoLlevaAlCampoYEnUnaFormaNo)
{
    publicar(documentoTres());
    auto* p = abrirEditor();
    ASSERT_TRUE(p);
    auto* c = p->controlador();
    auto* lienzo = p->lienzo();
    ASSERT_TRUE(lienzo->alDobleClic);
    c->seleccionar(u"f1"_s);
    avanzar(300ms);
    // Focus is parked on the body so that any unwanted move shows up in the check that follows.
    p->cuerpo()->setFocus();
    lienzo->alDobleClic(ApoyoEdicion::buscar(c->pantalla(), u"f1"_s));
    avanzar(300ms);
    EXPECT_EQ(QApplication::focusWidget(), p->cuerpo()) << "una forma no mueve el foco";
    // No request may be left waiting either, or it could take the focus later, when a text is
    // selected.
    EXPECT_FALSE(p->focoTexto()->pendiente());
    c->seleccionar(u"t1"_s);
    lienzo->alDobleClic(ApoyoEdicion::buscar(c->pantalla(), u"t1"_s));
    avanzar(400ms);
    // The field is checked before its focus is compared, because a null field would equal a null
    // focusWidget and the test would pass for nothing.
    ASSERT_TRUE(p->focoTexto()->campo());
    EXPECT_EQ(QApplication::focusWidget(), p->focoTexto()->campo());
    EXPECT_TRUE(p->_escribiendoEnCampo());
}

TEST_F(PaginaEditorPrueba, VolverConCambiosPreguntaComoSalirYSinCambiosCierra)
{
    publicar(documentoTres());
    auto* p = abrirEditor();
    ASSERT_TRUE(p);
    p->controlador()->seleccionar(u"f1"_s);
    p->controlador()->aplicar(Edicion::desplazarSeleccion(p->controlador()->estado(), 5, 0));
    ASSERT_FALSE(p->puedeCerrarseDirectamente());
    // The refusal is returned at once, while the question appears later, hence the wait before
    // looking for the dialog.
    EXPECT_FALSE(navegador.atras()) << "con cambios sin publicar la página se queda";
    avanzar(400ms);
    ASSERT_TRUE(marco()) << "pregunta como \"Salir del editor\"";
    EXPECT_EQ(pantalla(), p);
    // Takes away the question, which is on top, and leaves the page open underneath.
    navegador.sacar();
    avanzar(400ms);
    // Undoing the only change makes the page count as unchanged again, so the same request to go
    // back now closes it.
    p->controlador()->deshacer();
    ASSERT_TRUE(p->puedeCerrarseDirectamente());
    EXPECT_TRUE(navegador.atras());
    ASSERT_TRUE(esperarA([this] { return _resultado->terminada; }));
    EXPECT_FALSE(_resultado->valor);
}

TEST_F(PaginaEditorPrueba, LaVistaDeCargaGiraYLaDeErrorVuelveAtras)
{
    // A draft marked as version 2 is enough to make loading fail with the newer-version text.
    BaseDatosPrueba::instancia().ejecutar("INSERT INTO public.diagramas (enlace_id, borrador) VALUES (" +
                                          e() +
                                          R"(, '{"version":2,"pantallas":[{"id":"p","nombre":"futuro"}]}'))");
    _resultado =
        lanzar(DiagramaEditorScreen::abrir(pagina, dependenciasEditor(_cliente.get()), _enlace, u"Sala"_s));
    ASSERT_TRUE(esperarA([this] { return pantalla() != nullptr; }));
    auto* p = pantalla();
    auto* girador = p->findChild<QWidget*>(u"giradorCargaEditor"_s);
    ASSERT_TRUE(girador);
    // Loading may already be over by the time the page is found, so the spinner is only required
    // while the session says it is loading.
    if (p->sesion()->cargando())
        EXPECT_TRUE(girador->isVisible());
    ASSERT_TRUE(esperarA([p] { return !p->sesion()->cargando(); }));
    EXPECT_FALSE(girador->isVisible());
    EXPECT_TRUE(p->findChild<QWidget*>(u"iconoErrorEditor"_s)->isVisible());
    EXPECT_TRUE(p->findChild<QWidget*>(u"reintentarEditor"_s)->isVisible());
    EXPECT_EQ(p->findChild<QLabel*>(u"estadoCargaEditor"_s)->text(),
              SesionEdicionDiagrama::textoVersionNueva);
    UtilWidgets::clic(p->findChild<QAbstractButton*>(u"volverCargaEditor"_s));
    ASSERT_TRUE(esperarA([this] { return _resultado->terminada; }));
    EXPECT_FALSE(_resultado->valor);
}

TEST_F(PaginaEditorPrueba, ElZoomSeLimitaYLlegaAlLienzo)
{
    publicar(documentoTres());
    auto* p = abrirEditor();
    ASSERT_TRUE(p);
    EXPECT_EQ(p->zoom(), 1);
    p->_zoomA(2.5);
    EXPECT_EQ(p->zoom(), 2.5);
    EXPECT_EQ(p->lienzo()->zoom(), 2.5);
    p->_zoomA(9);
    // Zoom is held between 0.25 and 4: 9 becomes 4 and 0.1 becomes 0.25, and the canvas receives
    // the limited value.
    EXPECT_EQ(p->zoom(), 4);
    p->_zoomA(0.1);
    EXPECT_EQ(p->zoom(), 0.25);
    EXPECT_EQ(p->lienzo()->zoom(), 0.25);
    // La rueda del lienzo pasa por el mismo sitio.
    ASSERT_TRUE(p->lienzo()->alCambiarZoom);
    p->lienzo()->alCambiarZoom(1.5);
    EXPECT_EQ(p->zoom(), 1.5);
}

TEST_F(PaginaEditorPrueba, LaLineaDeSubidaAparecenConFundido)
{
    publicar(documentoTres());
    auto* p = abrirEditor();
    ASSERT_TRUE(p);
    auto* linea = p->lineaSubida();
    EXPECT_EQ(linea->height(), 2);
    // The line keeps its 2 pixels of height at opacity 0, so it shows and hides by fading, not by
    // changing size.
    EXPECT_EQ(linea->opacidad(), 0);
    p->fijarSubiendo(true);
    avanzar(100ms);
    EXPECT_GT(linea->opacidad(), 0);
    EXPECT_LT(linea->opacidad(), 1);
    avanzar(150ms);
    EXPECT_EQ(linea->opacidad(), 1);
    p->fijarSubiendo(false);
    avanzar(250ms);
    EXPECT_EQ(linea->opacidad(), 0);
}

// Otro editor que abre el mismo diagrama: la página lo avisa con su nombre.
TEST_F(PaginaEditorPrueba, AvisaDeOtroEditorQueLlega)
{
    publicar(documentoTres());
    auto* p = abrirEditor();
    ASSERT_TRUE(p);
    // The page's own presence must be synchronised first, so that the second editor joins
    // afterwards and counts as an arrival.
    ASSERT_TRUE(esperarA([p] { return p->presencia() && p->presencia()->sincronizada(); }));
    auto& servidor = ServidorBackendPrueba::instancia();
    servidor.crearUsuario("llega" + _sufijo + "@velmora.test", "Secreto-1", "admin", "Marta Gil");
    auto otro = RepositorioPrueba::clienteCon("llega" + _sufijo + "@velmora.test");
    // Only the presence of the second editor is created, not a second page. It is built on the raw
    // client pointer, so the client is declared first and therefore destroyed last.
    std::unique_ptr<PresenciaEdicion> presencia(esperar(PresenciaEdicion::conSupabase(otro.get(), _enlace)));
    ASSERT_TRUE(presencia);
    presencia->iniciar();
    ASSERT_TRUE(esperarA([p] { return !p->presencia()->otros().isEmpty(); }));
    ASSERT_TRUE(esperarA([this] { return !mensajes().isEmpty(); }));
    const QString esperado = PresenciaEdicion::mensajeLlegada(p->presencia()->otros().first());
    EXPECT_TRUE(esperado.startsWith(u"Marta Gil"_s));
    // An exact match: one arrival gives one message, and the page does not announce its own user.
    EXPECT_EQ(mensajes(), QStringList{esperado});
    EXPECT_EQ(PresenciaEdicion::consejo(p->presencia()->otros()), u"Marta Gil también está editando"_s);
    presencia->cerrar();
}
