// El panel de propiedades sobre un controlador de verdad: qué lista muestra y cuándo la cambia con un
// fundido, los títulos por tipo, las filas comunes de un elemento con lo que llaman del controlador y
// cuántos pasos de deshacer deja cada fila, un campo con el foco a través del aviso de su propia edición, y
// las filas de un elemento construidas solo con el contexto de las secciones, sin panel.

#include "ApoyoEdicion.h"
#include "ApoyoPanel.h"
#include "Diagrama/Edicion/ActualizarElementos.h"
#include "Diagrama/Edicion/ComandosArrastre.h"
#include "Diagrama/Edicion/ComandosSeleccion.h"

#include "Editor/Color/SelectorColor.h"
#include "Editor/Propiedades/CamposPropiedades.h"
#include "Editor/Propiedades/FilasElemento.h"
#include "Editor/Propiedades/PanelPropiedades.h"
#include "Editor/Propiedades/SeccionesPropiedades.h"

#include "NombreCaso.h"
#include "UtilWidgets.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace ApoyoEdicion;
using namespace Propiedades;

namespace PanelPropiedadesTestInterno {

// The fragment starts with a comma because pantalla() appends it after the fields it has already
// written. It declares the group "g" that element B names; the group row appears only when the id
// an element carries is declared by its screen.
const std::string grupos = R"(,"grupos":[{"id":"g","nombre":"Bombas"}])";

// Dos pantallas: en la primera dos textos (B en el grupo "Bombas"), una forma, un contenedor con un texto
// en su primer hueco, un elemento de tipo desconocido, una tubería y una flecha; la segunda vacía.
Diagrama muestra(int pantallasMas = 1)
{
    // The order here is the drawing order, so A is at the bottom and B starts at index 1, which
    // the layer test moves around. The optional last argument of each helper is raw JSON with its
    // own leading comma. H names K as its container and counts slots from zero, so its "hueco":0
    // is the slot the panel calls number 1.
    const std::string elementos =
        texto("A", 10, 20, 100, 50) + "," + texto("B", 200, 20, 100, 50, R"(,"grupo":"g")") + "," +
        texto("L", 10, 300, 100, 50, R"(,"bloqueado":true)") + "," + forma("F", 400, 20, 80, 80) + "," +
        R"({"id":"K","tipo":"contenedor",)" + marco(600, 400, 400, 300) + R"(,"huecos":4},)" +
        texto("H", 0, 0, 10, 10, R"(,"contenedor":"K","hueco":0)") + "," +
        R"({"id":"D","tipo":"cosa_futura",)" + marco(50, 500, 60, 60) + "}," +
        tubo("T", {{0, 600}, {200, 600}}) + "," + tubo("W", {{0, 700}, {200, 700}}, R"(,"estilo":"flecha")");
    std::string pantallas = pantalla("p1", "Sala", elementos, grupos);
    // Ids continue after p1, so i = 0 writes p2 and i = 1 writes p3. With pantallasMas at 0 the
    // loop adds nothing and the document has a single screen.
    for (int i = 0; i < pantallasMas; ++i)
        pantallas += "," + pantalla("p" + std::to_string(i + 2), "Otra " + std::to_string(i + 2));
    return leer(documento(pantallas));
}

class Panel : public ApoyoPanel::ConCajaTemporal
{
protected:
    explicit Panel(int pantallasMas = 1) : c(muestra(pantallasMas)) {}

    PanelPropiedades& abrir(AccionesPanelPropiedades acciones = {})
    {
        // On a second call the new panel is built before the assignment destroys the previous one.
        // The controller is kept, so the selection made before reopening is still there. Actions
        // left at their default are empty, which the tests use to see buttons without a callback.
        panel = std::make_unique<PanelPropiedades>(&c, std::move(acciones));
        UtilWidgets::mostrar(panel.get(), QSize(340, 900));
        panel->activateWindow();
        // Qt gives hasFocus() as true only inside the active window, so the tests on fields that
        // keep or lose the focus depend on this activation.
        QApplication::setActiveWindow(panel.get());
        return *panel;
    }
    // Searches the list shown at the moment of the call. After a change of key, ask for the row
    // again, since a pointer obtained earlier belongs to the previous list. A missing row gives
    // nullptr, and several tests check exactly that.
    template <class W> W* fila(const QString& clave) { return ApoyoPanel::fila<W>(panel->lista(), clave); }
    // Looks the element up again on each call. Edits put a new element in the document, as the
    // lambdas returning conGrupo() or conCaja() show, so a pointer taken before an edit does not
    // tell what the document holds after it.
    PunteroElemento elemento(const QString& id) { return buscar(c.pantalla(), id); }
    AccionesElemento* acciones(const QString& titulo)
    {
        // The block is found by its visible title, which depends on the element type: "TEXTO" for
        // A, "FORMA" for F. A wrong title gives nullptr, and so does a section whose header holds
        // some other widget.
        SeccionDesplegable* s = panel->lista()->seccion(titulo);
        return s ? qobject_cast<AccionesElemento*>(s->acciones()) : nullptr;
    }

    // Declared before the panel on purpose: members are destroyed in reverse order, so the panel
    // goes while the controller it points to is still alive.
    EditorDiagramaController c;
    std::unique_ptr<PanelPropiedades> panel;
};

// ─── La lista, su clave y su fundido ───────────────────────────────────────────────────────────

TEST_F(Panel, LaClaveYElFundidoSoloCuandoCambiaDeLista)
{
    abrir();
    // With nothing selected the key is "pantalla_" plus the id of the current screen. The first
    // list appears without counting as a fade.
    EXPECT_EQ(panel->clave(), u"pantalla_p1"_s);
    EXPECT_EQ(panel->fundidos(), 0);

    c.seleccionar(u"A"_s);
    EXPECT_EQ(panel->clave(), u"A"_s);
    EXPECT_EQ(panel->fundidos(), 1);
    // Checked before the event loop has had time to run, so the fade is still in progress. Any
    // wait placed above this line could let it finish.
    EXPECT_LT(panel->progresoFundido(), 1.0);
    ListaFilas* lista = panel->lista();
    auto* nombre = fila<CampoTexto>(u"nombre_capa_A"_s);
    ASSERT_NE(nombre, nullptr);

    // Editar el elemento mostrado: la misma lista y la misma fila, sin fundido.
    c.aplicar(Edicion::renombrarElemento(c.estado(), u"A"_s, u"Bomba 1"_s));
    // Only x changes, from 10 to 15. The checks that follow compare pointers as well as values:
    // the same list and the same row must survive both edits, and the row must show the new
    // number.
    c.aplicar(Edicion::cambiarMarco(c.estado(), u"A"_s, Marco(15, 20, 100, 50)));
    EXPECT_EQ(panel->fundidos(), 1);
    EXPECT_EQ(panel->lista(), lista);
    EXPECT_EQ(fila<CampoTexto>(u"nombre_capa_A"_s), nombre);
    EXPECT_EQ(nombre->texto(), u"Bomba 1"_s);
    EXPECT_EQ(fila<ParCamposNumero>(u"marco_posicion"_s)->izquierdo()->linea()->text(), u"15"_s);

    // Otro elemento del mismo tipo: otra clave, otra lista.
    c.seleccionar(u"B"_s);
    // The key is the element id and not its type, so going from one text to another still replaces
    // the list.
    EXPECT_EQ(panel->clave(), u"B"_s);
    EXPECT_EQ(panel->fundidos(), 2);
    EXPECT_NE(panel->lista(), lista);

    // Dos seleccionados y luego un tercero: "varios" las dos veces, sin fundido entre ellas.
    c.seleccionarVarios({u"A"_s, u"B"_s});
    // The key does not depend on how many are selected. The count of fades goes 1 for A, 2 for B
    // and 3 here, and stays at 3 when F joins the selection.
    EXPECT_EQ(panel->clave(), u"varios"_s);
    lista = panel->lista();
    c.seleccionarVarios({u"A"_s, u"B"_s, u"F"_s});
    EXPECT_EQ(panel->fundidos(), 3);
    EXPECT_EQ(panel->lista(), lista);

    // Un id que no es de la pantalla actual: las propiedades de la pantalla.
    c.seleccionar(u"A"_s);
    c.irAPantalla(u"p2"_s);
    // A lives in p1 and the current screen is p2. The controller keeps the id as selected, but the
    // panel does not find it in the screen and falls back to the screen's own list.
    c.seleccionarVarios({u"A"_s});
    EXPECT_EQ(c.idsSeleccionados(), QStringList{u"A"_s});
    EXPECT_EQ(panel->clave(), u"pantalla_p2"_s);

    // The extra 80 ms leave room for the last frame. Once the fade ends the list must have no
    // graphics effect left on it, not merely one at full opacity.
    QTest::qWait(PanelPropiedades::duracionFundidoMs + 80);
    EXPECT_DOUBLE_EQ(panel->progresoFundido(), 1.0);
    EXPECT_EQ(panel->lista()->graphicsEffect(), nullptr);
}

TEST_F(Panel, BorrarDesdeSuPropioBotonCambiaDeListaSinRomperse)
{
    abrir();
    c.seleccionar(u"A"_s);
    AccionesElemento* a = acciones(u"TEXTO"_s);
    ASSERT_NE(a, nullptr);
    // The button that receives the click belongs to the list that the deletion replaces, so the
    // panel changes lists while the click is still being handled. After this line the pointer a
    // must not be used.
    QTest::mouseClick(a->eliminar(), Qt::LeftButton);
    EXPECT_EQ(elemento(u"A"_s), nullptr);
    EXPECT_EQ(panel->clave(), u"pantalla_p1"_s);
    // Runs the event loop until the fade is over, so that a failure while the old list goes away
    // would show up inside this test.
    QTest::qWait(PanelPropiedades::duracionFundidoMs + 80);
}

struct CasoTitulo
{
    const char* id;
    // The title is UTF-16 because one of them, "TUBERÍA", is not ASCII; the ids are plain and are
    // read as UTF-8.
    const char16_t* titulo;
};

class TitulosPanel : public Panel, public testing::WithParamInterface<CasoTitulo>
{
};

TEST_P(TitulosPanel, ElBloqueDelElementoLlevaElTituloDeSuTipo)
{
    const QString id = QString::fromUtf8(GetParam().id);
    const QString titulo = QString::fromUtf16(GetParam().titulo);
    // The static function is checked first, with no panel yet. The panel must then use the same
    // title for its block, which is also the key that seccion() searches by.
    EXPECT_EQ(PanelPropiedades::nombreTipo(*elemento(id)), titulo);
    abrir();
    c.seleccionar(id);
    ASSERT_NE(panel->lista()->seccion(titulo), nullptr);
    EXPECT_EQ(panel->lista()->seccion(titulo)->cabecera()->titulo(), titulo);
}

// T and W come from the same tubo() helper and differ in "estilo":"flecha", which is enough to
// change the title. D has a type the program does not know and gets the generic "ELEMENTO".
INSTANTIATE_TEST_SUITE_P(Casos, TitulosPanel,
                         testing::Values(CasoTitulo{"A", u"TEXTO"}, CasoTitulo{"F", u"FORMA"},
                                         CasoTitulo{"K", u"CONTENEDOR"}, CasoTitulo{"D", u"ELEMENTO"},
                                         CasoTitulo{"T", u"TUBERÍA"}, CasoTitulo{"W", u"FLECHA"}),
                         NombreCaso());

// ─── Filas de un elemento ──────────────────────────────────────────────────────────────────────

TEST_F(Panel, UnElementoBloqueadoMuestraElCandadoCerradoYPulsarloDesbloquea)
{
    abrir();
    c.seleccionar(u"L"_s);
    Accion* candado = acciones(u"TEXTO"_s)->bloqueo();
    // The tooltip names what a click will do, while activo() and the icon tell the present state.
    // A locked element therefore says "Desbloquear" and is active.
    EXPECT_EQ(candado->toolTip(), u"Desbloquear"_s);
    EXPECT_TRUE(candado->activo());
    EXPECT_EQ(candado->icono(), IconosPanel::candado);
    QTest::mouseClick(candado, Qt::LeftButton);
    EXPECT_FALSE(elemento(u"L"_s)->bloqueado());
    // The selection has not changed, so the button must be the same object brought up to date, not
    // a new one.
    EXPECT_EQ(acciones(u"TEXTO"_s)->bloqueo(), candado);
    EXPECT_EQ(candado->toolTip(), u"Bloquear"_s);
    EXPECT_FALSE(candado->activo());
}

class PanelPantallas : public Panel, public testing::WithParamInterface<int>
{
protected:
    // The parameter is the total number of screens and Panel expects those beyond the first, so 1,
    // 2 and 3 become 0, 1 and 2.
    PanelPantallas() : Panel(GetParam() - 1) {}
};

TEST_P(PanelPantallas, LasAccionesDePonerEnOtrasPantallasSegunCuantasHay)
{
    int todas = 0;
    int elegidas = 0;
    AccionesPanelPropiedades entradas;
    entradas.ponerEnTodas = [&] { ++todas; };
    entradas.ponerEnElegidas = [&] { ++elegidas; };
    abrir(entradas);
    c.seleccionar(u"A"_s);
    AccionesElemento* a = acciones(u"TEXTO"_s);
    const int n = GetParam();
    // Putting the element in all screens needs at least one other screen, and choosing among them
    // needs at least two others. With two screens only the first button is visible.
    EXPECT_EQ(a->ponerEnTodas()->isVisible(), n > 1);
    EXPECT_EQ(a->ponerEnElegidas()->isVisible(), n > 2);
    // Clicks happen only when both buttons are visible. With two screens nothing is pressed, so
    // both counters are expected to stay at 0 even though the first button can be seen.
    if (n > 2) {
        QTest::mouseClick(a->ponerEnTodas(), Qt::LeftButton);
        QTest::mouseClick(a->ponerEnElegidas(), Qt::LeftButton);
        EXPECT_EQ(a->ponerEnTodas()->toolTip(), u"Poner en todas las pantallas, en el mismo sitio"_s);
        EXPECT_EQ(a->ponerEnElegidas()->toolTip(), u"Poner en las pantallas que elijas (Ctrl+Alt+V)"_s);
    }
    EXPECT_EQ(todas, n > 2 ? 1 : 0);
    EXPECT_EQ(elegidas, n > 2 ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Pantallas, PanelPantallas, testing::Values(1, 2, 3));

TEST_F(Panel, UnElementoDesconocidoConservaMarcoYCajaSinPlantillaNiSeccionesDeTipo)
{
    abrir();
    c.seleccionar(u"D"_s);
    EXPECT_NE(fila<ParCamposNumero>(u"marco_posicion"_s), nullptr);
    EXPECT_NE(fila<Deslizador>(u"caja_opacidad"_s), nullptr);
    // findChildren() also counts hidden buttons, such as the one for chosen screens, which exists
    // but is not shown with two screens. A template button would make them six.
    EXPECT_EQ(panel->lista()->seccion(u"ELEMENTO"_s)->acciones()->findChildren<Accion*>().size(), 5);
}

TEST_F(Panel, GuardarComoPlantillaVaDelanteEnLaCabeceraSalvoEnUnTipoDesconocido)
{
    QStringList guardados;
    AccionesPanelPropiedades entradas;
    entradas.guardarComoPlantilla = [&](const PunteroElemento& e) { guardados << e->id(); };
    abrir(entradas);
    c.seleccionar(u"A"_s);
    AccionesElemento* a = acciones(u"TEXTO"_s);
    ASSERT_NE(a, nullptr);
    Accion* plantilla = a->plantilla();
    ASSERT_NE(plantilla, nullptr);
    // The first item of the layout, so the template button comes before the other buttons in the
    // header.
    EXPECT_EQ(a->layout()->itemAt(0)->widget(), plantilla);
    EXPECT_TRUE(plantilla->isVisible());
    EXPECT_TRUE(plantilla->isEnabled());
    EXPECT_EQ(plantilla->toolTip(), u"Guardar como plantilla"_s);
    EXPECT_EQ(plantilla->icono(), IconoMaterial(0xe598));
    QTest::mouseClick(plantilla, Qt::LeftButton);
    EXPECT_EQ(guardados, QStringList{u"A"_s});
    // La forma también; el de tipo desconocido no lo tiene.
    c.seleccionar(u"F"_s);
    ASSERT_NE(acciones(u"FORMA"_s), nullptr);
    ASSERT_NE(acciones(u"FORMA"_s)->plantilla(), nullptr);
    QTest::mouseClick(acciones(u"FORMA"_s)->plantilla(), Qt::LeftButton);
    EXPECT_EQ(guardados, (QStringList{u"A"_s, u"F"_s}));
    c.seleccionar(u"D"_s);
    EXPECT_EQ(acciones(u"ELEMENTO"_s)->plantilla(), nullptr);

    // Sin quien guarde, está pero no se pulsa.
    abrir();
    // The panel has just been opened again without callbacks. The button must still exist for a
    // known type, but disabled, which is different from D, where it does not exist at all.
    c.seleccionar(u"A"_s);
    ASSERT_NE(acciones(u"TEXTO"_s)->plantilla(), nullptr);
    EXPECT_FALSE(acciones(u"TEXTO"_s)->plantilla()->isEnabled());
}

TEST_F(Panel, UnContenedorNoTieneGiroYLoQueEstaEnUnHuecoMuestraSuCajaYSale)
{
    abrir();
    c.seleccionar(u"K"_s);
    EXPECT_NE(fila<ParCamposNumero>(u"marco_tamano"_s), nullptr);
    // The size row above proves that the frame section is there; only the rotation is left out for
    // a container.
    EXPECT_EQ(fila<Deslizador>(u"marco_rotacion"_s), nullptr);

    c.seleccionar(u"H"_s);
    EXPECT_EQ(panel->lista()->seccion(u"POSICIÓN Y TAMAÑO"_s), nullptr);
    auto* hueco = fila<CajaHueco>(u"hueco"_s);
    ASSERT_NE(hueco, nullptr);
    EXPECT_EQ(hueco->texto(), u"En un contenedor, hueco 1. Su posición y tamaño los decide el contenedor."_s);
    ASSERT_NE(fila<Ayuda>(u"animaciones_hueco"_s), nullptr);
    // The frame is copied before the click because the expected position is relative to it:
    // leaving the slot adds 40 to x and to y, whatever the values were.
    const Marco antes = elemento(u"H"_s)->marco();
    QTest::mouseClick(hueco->sacar(), Qt::LeftButton);
    const PunteroElemento fuera = elemento(u"H"_s);
    EXPECT_FALSE(fuera->enContenedor());
    EXPECT_EQ(fuera->marco().x(), antes.x() + 40);
    EXPECT_EQ(fuera->marco().y(), antes.y() + 40);
    // Ya suelto: sus filas de marco vuelven.
    EXPECT_NE(fila<ParCamposNumero>(u"marco_posicion"_s), nullptr);
}

TEST_F(Panel, LaFilaDelGrupoSoloConUnGrupoDeLaPantallaYSacarDesagrupa)
{
    abrir();
    c.seleccionar(u"A"_s);
    EXPECT_EQ(fila<FilaGrupo>(u"grupo"_s), nullptr);
    // The element now carries a group id that the screen does not declare. The id alone must not
    // bring up the row.
    Edicion::actualizarElemento(c, u"A"_s,
                                [](const PunteroElemento& e) { return e->conGrupo(u"no_existe"_s); });
    EXPECT_EQ(fila<FilaGrupo>(u"grupo"_s), nullptr);
    c.seleccionar(u"B"_s);
    auto* grupo = fila<FilaGrupo>(u"grupo"_s);
    ASSERT_NE(grupo, nullptr);
    EXPECT_EQ(grupo->texto(), u"En el grupo «Bombas»"_s);
    QTest::mouseClick(grupo->sacar(), Qt::LeftButton);
    EXPECT_FALSE(elemento(u"B"_s)->grupo().has_value());
    // Taking B out keeps it selected, so the same list must drop the row when it refreshes.
    EXPECT_EQ(fila<FilaGrupo>(u"grupo"_s), nullptr);
}

TEST_F(Panel, LaCapaMueveElOrdenDeDibujo)
{
    abrir();
    c.seleccionar(u"B"_s);
    auto* capa = fila<FilaCapa>(u"capa"_s);
    ASSERT_NE(capa, nullptr);
    // The first id is the one drawn at the bottom and the last the one on top. B goes to index 0,
    // up to 1, then to the end, and finally one place below it. The same row object is used for
    // the four moves, so it has to survive each edit.
    QTest::mouseClick(capa->alFondo(), Qt::LeftButton);
    EXPECT_EQ(ids(c.pantalla()).first(), u"B"_s);
    QTest::mouseClick(capa->subir(), Qt::LeftButton);
    EXPECT_EQ(ids(c.pantalla()).indexOf(u"B"_s), 1);
    QTest::mouseClick(capa->alFrente(), Qt::LeftButton);
    EXPECT_EQ(ids(c.pantalla()).last(), u"B"_s);
    QTest::mouseClick(capa->bajar(), Qt::LeftButton);
    EXPECT_EQ(ids(c.pantalla()).indexOf(u"B"_s), ids(c.pantalla()).size() - 2);
}

TEST_F(Panel, LaCajaSeTitulaEstiloEnUnaFormaYLaOpacidadSeGuardaEnPorcentajeEntero)
{
    abrir();
    c.seleccionar(u"F"_s);
    // For a shape the box section takes the title "ESTILO", and "CAJA" must not appear as well.
    EXPECT_NE(panel->lista()->seccion(u"ESTILO"_s), nullptr);
    EXPECT_EQ(panel->lista()->seccion(u"CAJA"_s), nullptr);
    auto* opacidad = fila<Deslizador>(u"caja_opacidad"_s);
    ASSERT_NE(opacidad, nullptr);
    EXPECT_EQ(opacidad->valor()->textoVisto(), u"100%"_s);
    // Un arrastre hasta 42,6: el paso lo abre el gesto.
    const qsizetype pasos = c.pasosDeshacer();
    BarraDeslizador* barra = opacidad->barra();
    // The track leaves 14 pixels free at each end, 28 in all. On a bar 228 pixels wide this gives
    // 14 + 200 × 0.426 = 99.2, and the pointer is pressed at pixel 99.
    const double x42 = 14 + (barra->width() - 28) * 0.426;
    QTest::mousePress(barra, Qt::LeftButton, {}, QPoint(qRound(x42), barra->height() / 2));
    QTest::mouseRelease(barra, Qt::LeftButton, {}, QPoint(qRound(x42), barra->height() / 2));
    // Rounding to a whole pixel moves the value a little away from 42.6, so the expected opacity
    // comes from what the bar itself reads at that pixel. It is rounded to a whole percentage and
    // stored divided by 100.
    const double v = barra->valorEn(qRound(x42));
    EXPECT_DOUBLE_EQ(elemento(u"F"_s)->caja().opacidad(), std::round(v) / 100.0);
    EXPECT_EQ(c.pasosDeshacer(), pasos + 1);
    // Deselecting and selecting again changes the key twice, so the second half works on a newly
    // built row. That is why the slider is looked up again.
    c.seleccionar(std::nullopt);
    c.seleccionar(u"F"_s);
    // Lo mismo con un valor exacto escrito.
    auto* otra = fila<Deslizador>(u"caja_opacidad"_s);
    QTest::mouseClick(otra->valor(), Qt::LeftButton);
    QTest::keyClicks(otra->valor()->linea(), u"42,6"_s);
    QTest::keyClick(otra->valor()->linea(), Qt::Key_Return);
    // The comma works as decimal separator. 42.6 rounds to 43 before it is stored, and the text
    // shown is the stored value, not the one typed.
    EXPECT_DOUBLE_EQ(elemento(u"F"_s)->caja().opacidad(), 0.43);
    EXPECT_EQ(otra->valor()->textoVisto(), u"43%"_s);
}

TEST_F(Panel, LasFilasDeCajaCambianLaCajaDelElemento)
{
    abrir();
    c.seleccionar(u"A"_s);
    struct Caso
    {
        const char16_t* clave;
        const char16_t* escrito;
        // Reads the number from the box of the stored element, so each case checks the document
        // and not what the slider shows.
        std::function<double(const EstiloCaja&)> leer;
        double esperado;
    };
    // The cases cover rounding and limits: 7.4 becomes 7, 25 stops at the maximum thickness of 20,
    // 12.5 goes up to 13, and an opacity of -4 stops at 0. Both comma and point are accepted. The
    // second thickness case starts from the 7 left by the first.
    const Caso casos[] = {
        {u"caja_grosor", u"7,4", [](const EstiloCaja& b) { return b.bordeAncho(); }, 7},
        {u"caja_grosor", u"25", [](const EstiloCaja& b) { return b.bordeAncho(); }, 20},
        {u"caja_esquinas", u"12.5", [](const EstiloCaja& b) { return b.radio(); }, 13},
        {u"caja_sombra", u"9", [](const EstiloCaja& b) { return b.sombra(); }, 9},
        {u"caja_margen", u"100", [](const EstiloCaja& b) { return b.padding(); }, 100},
        {u"caja_opacidad", u"-4", [](const EstiloCaja& b) { return b.opacidad(); }, 0},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(QString::fromUtf16(k.clave).toStdString() + " " +
                     QString::fromUtf16(k.escrito).toStdString());
        auto* d = fila<Deslizador>(QString::fromUtf16(k.clave));
        ASSERT_NE(d, nullptr);
        // A click on the value opens its text line, and Return confirms what was typed there.
        QTest::mouseClick(d->valor(), Qt::LeftButton);
        QTest::keyClicks(d->valor()->linea(), QString::fromUtf16(k.escrito));
        QTest::keyClick(d->valor()->linea(), Qt::Key_Return);
        EXPECT_DOUBLE_EQ(k.leer(elemento(u"A"_s)->caja()), k.esperado);
    }
    // El relleno y el borde pasan por la muestra de color, que se pone al día con el documento.
    Edicion::actualizarElemento(c, u"A"_s, [](const PunteroElemento& e) {
        return e->conCaja(e->caja().copyWith({.relleno = 0xFF123456u, .bordeColor = 0xFF00FF00u}));
    });
    EXPECT_EQ(fila<FilaColor>(u"caja_relleno"_s)->muestra()->color(), std::optional<QRgb>(0xFF123456u));
    EXPECT_EQ(fila<FilaColor>(u"caja_borde"_s)->muestra()->color(), std::optional<QRgb>(0xFF00FF00u));
}

// ─── Pasos de deshacer por fila y el foco ──────────────────────────────────────────────────────

TEST_F(Panel, ArrastrarElGiroEsUnPasoYEscribirDosCamposSonDos)
{
    abrir();
    c.seleccionar(u"A"_s);
    auto* giro = fila<Deslizador>(u"marco_rotacion"_s);
    ASSERT_NE(giro, nullptr);
    BarraDeslizador* barra = giro->barra();
    const int y = barra->height() / 2;
    const int centro = barra->width() / 2;
    const qsizetype antes = c.pasosDeshacer();
    // The press at the centre of the track stands for 0 degrees, and the right end, 14 pixels
    // before the edge, for 180.
    QTest::mousePress(barra, Qt::LeftButton, {}, QPoint(centro, y));
    for (int x = centro; x <= barra->width() - 14; x += 7)
        QTest::mouseMove(barra, QPoint(x, y));
    // Steps of 7 pixels can stop short of the end. From 170 to 326 the last one lands on 324, so
    // this extra move reaches the exact end and makes 180 certain.
    QTest::mouseMove(barra, QPoint(barra->width() - 14, y));
    QTest::mouseRelease(barra, Qt::LeftButton, {}, QPoint(barra->width() - 14, y));
    EXPECT_EQ(elemento(u"A"_s)->marco().rotacion(), 180);
    // All the moves between press and release form one gesture and one step. The undo below must
    // go straight back to 0, with no angle in between.
    EXPECT_EQ(c.pasosDeshacer(), antes + 1);
    EXPECT_EQ(giro->valor()->textoVisto(), u"180º"_s);
    c.deshacer();
    EXPECT_EQ(elemento(u"A"_s)->marco().rotacion(), 0);

    auto* posicion = fila<ParCamposNumero>(u"marco_posicion"_s);
    const qsizetype antesCampos = c.pasosDeshacer();
    // Inside this loop, texto is the string to type and hides the helper of the same name that
    // builds elements. Each field is confirmed with Return, which gives two separate steps.
    for (auto [campo, texto] :
         {std::pair{posicion->izquierdo(), u"15"_s}, std::pair{posicion->derecho(), u"30"_s}}) {
        campo->linea()->setFocus();
        campo->linea()->selectAll();
        QTest::keyClicks(campo->linea(), texto);
        QTest::keyClick(campo->linea(), Qt::Key_Return);
    }
    EXPECT_EQ(elemento(u"A"_s)->marco(), Marco(15, 30, 100, 50));
    EXPECT_EQ(c.pasosDeshacer(), antesCampos + 2);
    // Undoes only the second field: y returns from 30 to 20 and x stays at 15.
    c.deshacer();
    EXPECT_EQ(elemento(u"A"_s)->marco(), Marco(15, 20, 100, 50));
}

TEST_F(Panel, UnCampoConElFocoConservaTextoYCursorTrasElAvisoDeSuPropiaEdicion)
{
    abrir();
    c.seleccionar(u"A"_s);
    auto* ancho = fila<ParCamposNumero>(u"marco_tamano"_s)->izquierdo();
    ancho->linea()->setFocus();
    ancho->linea()->selectAll();
    QTest::keyClicks(ancho->linea(), u"0,5"_s);
    // Places the cursor between the 0 and the comma. Setting the text again would move it to the
    // end, so the position gives away a rewrite even when the text looks the same.
    ancho->linea()->setCursorPosition(1);
    const int reconstrucciones = panel->reconstrucciones();
    QTest::keyClick(ancho->linea(), Qt::Key_Return);
    // Por debajo del mínimo: se guarda 1; el aviso reconstruye el panel y el campo sigue como estaba.
    EXPECT_EQ(elemento(u"A"_s)->marco().ancho(), 1);
    // Exactly one rebuild, which proves that the notice did reach the panel. The field kept its
    // text because it has the focus, not because nothing happened.
    EXPECT_EQ(panel->reconstrucciones(), reconstrucciones + 1);
    EXPECT_EQ(fila<ParCamposNumero>(u"marco_tamano"_s)->izquierdo(), ancho);
    EXPECT_TRUE(ancho->linea()->hasFocus());
    EXPECT_EQ(ancho->linea()->text(), u"0,5"_s);
    EXPECT_EQ(ancho->linea()->cursorPosition(), 1);

    // El nombre, en vivo: cada tecla renombra (recortado) y lo escrito no se pisa.
    auto* nombre = fila<CampoTexto>(u"nombre_capa_A"_s);
    nombre->linea()->setFocus();
    // The trailing space matters: the document gets "Bomba", but the line must keep "Bomba ". If
    // the trimmed name were written back, typing 2 next would give "Bomba2".
    QTest::keyClicks(nombre->linea(), u"Bomba "_s);
    EXPECT_EQ(elemento(u"A"_s)->nombreCapa(), u"Bomba"_s);
    EXPECT_EQ(nombre->linea()->text(), u"Bomba "_s);
    EXPECT_EQ(nombre->linea()->cursorPosition(), 6);
    QTest::keyClicks(nombre->linea(), u"2"_s);
    EXPECT_EQ(elemento(u"A"_s)->nombreCapa(), u"Bomba 2"_s);
    // Sin foco, lo que otro cambió se ve.
    ancho->linea()->setFocus();
    c.aplicar(Edicion::renombrarElemento(c.estado(), u"A"_s, u"Otra"_s));
    EXPECT_EQ(nombre->texto(), u"Otra"_s);
}

TEST_F(Panel, LoEscritoSinConfirmarSeConfirmaAlCambiarDeElemento)
{
    abrir();
    c.seleccionar(u"A"_s);
    auto* x = fila<ParCamposNumero>(u"marco_posicion"_s)->izquierdo();
    x->linea()->setFocus();
    x->linea()->selectAll();
    // There is no Return after typing, so the 77 exists only in the text line when the selection
    // changes.
    QTest::keyClicks(x->linea(), u"77"_s);
    // La lista de A se va y el campo pierde el foco: su edición llega al controlador mientras el panel
    // cambia de lista, y el panel acaba mostrando B con el documento ya cambiado.
    c.seleccionar(u"B"_s);
    // The value must reach A, the element the field was built for, although B is already the one
    // being selected. B keeps its own x of 200.
    EXPECT_EQ(elemento(u"A"_s)->marco().x(), 77);
    EXPECT_EQ(panel->clave(), u"B"_s);
    EXPECT_EQ(fila<ParCamposNumero>(u"marco_posicion"_s)->izquierdo()->linea()->text(), u"200"_s);
    QTest::qWait(PanelPropiedades::duracionFundidoMs + 80);
}

// ─── Los bloques del panel ─────────────────────────────────────────────────────────────────────

TEST_F(Panel, PlegarLaCajaSeRecuerdaParaOtroElementoYOtroPanel)
{
    abrir();
    c.seleccionar(u"A"_s);
    QTest::mouseClick(panel->lista()->seccion(u"CAJA"_s)->cabecera(), Qt::LeftButton);
    EXPECT_FALSE(panel->lista()->seccion(u"CAJA"_s)->desplegada());
    c.seleccionar(u"K"_s);
    // The folded state goes with the section title, so the "CAJA" of a container also opens
    // folded, while "CONTENEDOR" is not affected.
    EXPECT_FALSE(panel->lista()->seccion(u"CAJA"_s)->desplegada());
    EXPECT_TRUE(panel->lista()->seccion(u"CONTENEDOR"_s)->desplegada());
    // The panel goes away before the store is opened again, so what the next panel shows must come
    // from the saved state.
    panel.reset();
    abrirAlmacen();
    abrir();
    c.seleccionar(u"A"_s);
    EXPECT_FALSE(panel->lista()->seccion(u"CAJA"_s)->desplegada());
    EXPECT_TRUE(panel->lista()->seccion(u"POSICIÓN Y TAMAÑO"_s)->desplegada());
}

TEST_F(Panel, LosBotonesDeLaCabeceraDelElementoNoPliegan)
{
    abrir();
    c.seleccionar(u"A"_s);
    QTest::mouseClick(acciones(u"TEXTO"_s)->duplicar(), Qt::LeftButton);
    // Duplicar selecciona la copia: otra clave, la cabecera sigue desplegada.
    EXPECT_EQ(c.pantalla().elementos().size(), muestra().pantallas().first().elementos().size() + 1);
    EXPECT_TRUE(panel->lista()->seccion(u"TEXTO"_s)->desplegada());
    // The click on the button must not also count as a click on the header that contains it;
    // otherwise a folded section would be recorded.
    EXPECT_TRUE(EstadoSecciones::instancia().cerradas().isEmpty());
}

// ─── A la vista ────────────────────────────────────────────────────────────────────────────────

// El panel solo en su ventana para la pantalla, un texto y un elemento bloqueado con su caja plegada: al
// acabar cada fundido lo que se ve es lo mismo que un pintado nuevo. Con VELMORA_CAPTURAS_PANEL (una
// carpeta) guarda las capturas para mirarlas (bajo Xvfb, con QT_QPA_PLATFORM=xcb).
TEST_F(Panel, ALaVistaLoQueSeVeEsUnPintadoNuevo)
{
    abrir();
    const QString carpeta = qEnvironmentVariable("VELMORA_CAPTURAS_PANEL");
    struct Paso
    {
        const char* nombre;
        std::function<void()> hacer;
    };
    // The order matters: the last step leaves "CAJA" folded, and the two checks after the loop
    // rely on it.
    const Paso pasos[] = {
        {"pantalla", [] {}},
        {"texto", [&] { c.seleccionar(u"A"_s); }},
        {"bloqueado_caja_plegada",
         [&] {
             c.seleccionar(u"L"_s);
             QTest::mouseClick(panel->lista()->seccion(u"CAJA"_s)->cabecera(), Qt::LeftButton);
         }},
    };
    for (const Paso& p : pasos) {
        SCOPED_TRACE(p.nombre);
        p.hacer();
        // A longer margin than in the other tests, because the last step also folds a section and
        // both movements must have finished before the image is taken.
        QTest::qWait(PanelPropiedades::duracionFundidoMs + 300);
        const QImage vista = panel->grab().toImage();
        // Asks for a repaint and lets it happen before the second image. Anything still moving or
        // half faded would make the two images differ.
        panel->update();
        QTest::qWait(20);
        EXPECT_EQ(vista, panel->grab().toImage());
        if (!carpeta.isEmpty())
            vista.save(carpeta + u"/panel_"_s + QString::fromUtf8(p.nombre) + u".png"_s);
    }
    EXPECT_FALSE(panel->lista()->seccion(u"CAJA"_s)->desplegada());
    // A closed section must also have given up its height, so the fold has finished and not just
    // begun.
    EXPECT_EQ(panel->lista()->seccion(u"CAJA"_s)->altoCuerpo(), 0);
}

// ─── Sin panel ─────────────────────────────────────────────────────────────────────────────────

struct CasoSinPanel
{
    const char* id;
    // Una fila que solo pone la sección de su tipo (o la caja, en uno desconocido).
    const char16_t* fila;
};

class SinPanel : public Panel, public testing::WithParamInterface<CasoSinPanel>
{
};

TEST_P(SinPanel, LasFilasDeUnElementoSeMuestranYEditanSoloConElContexto)
{
    const QString id = QString::fromUtf8(GetParam().id);
    // abrir() is not called here, so panel stays null. The fixture's fila() and acciones() go
    // through it and cannot be used; the rows are searched in the local list instead.
    c.seleccionar(id);
    const ContextoSeccion contexto{&c, {}, nullptr};
    ListaFilas lista;
    // Fills the list once from the element as it is now. There is no panel to refresh it after an
    // edit, so the checks after each click read the controller.
    lista.mostrarFilas(propiedadesElemento(contexto, elemento(id)));
    // The window is very tall so that every row fits without scrolling and can receive the click.
    UtilWidgets::mostrar(&lista, QSize(340, 3000));
    EXPECT_NE(ApoyoPanel::fila(&lista, QString::fromUtf16(GetParam().fila)), nullptr);
    // Lo que está en un hueco no tiene capa: sale del contenedor.
    if (auto* hueco = ApoyoPanel::fila<CajaHueco>(&lista, u"hueco"_s)) {
        QTest::mouseClick(hueco->sacar(), Qt::LeftButton);
        EXPECT_FALSE(elemento(id)->enContenedor());
        return;
    }
    auto* capa = ApoyoPanel::fila<FilaCapa>(&lista, u"capa"_s);
    ASSERT_NE(capa, nullptr);
    QTest::mouseClick(capa->alFondo(), Qt::LeftButton);
    EXPECT_EQ(ids(c.pantalla()).first(), id);
}

INSTANTIATE_TEST_SUITE_P(Casos, SinPanel,
                         testing::Values(CasoSinPanel{"A", u"texto_A"}, CasoSinPanel{"F", u"caja_relleno"},
                                         CasoSinPanel{"K", u"relleno_contenedor"},
                                         CasoSinPanel{"H", u"texto_H"}, CasoSinPanel{"D", u"caja_relleno"},
                                         CasoSinPanel{"T", u"tub_estilo"}, CasoSinPanel{"W", u"tub_puntas"}),
                         [](const testing::TestParamInfo<CasoSinPanel>& info) {
                             // The case takes the element id as its name, so ids must be unique in
                             // the list and made of characters GoogleTest allows in names.
                             return std::string(info.param.id);
                         });

} // namespace PanelPropiedadesTestInterno
