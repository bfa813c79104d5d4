// La sección de una tarjeta en el panel sobre un controlador de verdad: el título y la descripción en ráfagas
// (un paso por ráfaga sobre el reloj falso), "Mostrar" imagen o modelo 3D y vuelta, el modelo elegido que
// borra la vista inicial y quitarlo, quitar el icono (sus colores se guardan), "Animar" apagado, "Actúa como
// botón" apagado, la paleta con su muestra marcada y el anillo de "Otro color", y las seis miniaturas de los
// estilos: un cambio del título las vuelve a dibujar todas y el arrastre de otro elemento ninguna.

#include "ApoyoEdicion.h"
#include "ApoyoPanel.h"
#include "Esperar.h"
#include "RelojFalso.h"
#include "UtilWidgets.h"

#include "Diagrama/Documento/ElementoTarjeta.h"
#include "Diagrama/Edicion/ActualizarElementos.h"
#include "Diagrama/Edicion/EditorDiagramaController.h"
#include "Diagrama/Escena/TarjetaDiagrama.h"
#include "Editor/Color/SelectorColor.h"
#include "Editor/Propiedades/CamposPropiedades.h"
#include "Editor/Propiedades/FilasTipo.h"
#include "Editor/Propiedades/PanelPropiedades.h"
#include "Editor/Propiedades/SeccionEfectosImagen.h"
#include "Editor/Propiedades/SeccionIcono.h"
#include "Editor/Propiedades/SeccionTarjeta.h"
#include "Editor/Propiedades/VistaImagen.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using namespace ApoyoEdicion;

namespace SeccionTarjetaTest {

// Stands in for the model gallery. The coroutine awaits nothing, so its answer is ready as soon as
// it runs, and taking the URL by value gives the coroutine its own copy even if the caller's
// string changes or goes away.
QCoro::Task<std::optional<QString>> modeloElegidoTarjeta(QString url)
{
    co_return url;
}

// La vista que "elige" el diálogo, y el modelo sobre el que se abrió.
QCoro::Task<std::optional<VistaCamara>>
vistaElegidaTarjeta(std::shared_ptr<std::optional<Elemento3D>> abierto, Elemento3D modelo)
{
    *abierto = modelo;
    // By this point the model is already noted in the shared optional, so a test can check which
    // model the dialog was opened on as well as the view that came back.
    co_return VistaCamara(u"v1"_s, u"Elegida"_s, u"30deg 60deg 3m"_s, u"auto auto auto"_s, u"auto"_s);
}

// A bare JSON member with no comma of its own: whoever joins it after another member has to supply
// the comma, as the two calls that append it do by ending their own fragment with one.
const std::string vista =
    R"("vista3D":{"id":"vw","nombre":"Frente","orbita":"0deg 75deg 2m","objetivo":"auto auto auto","campo":"auto"})";

} // namespace SeccionTarjetaTest

using namespace SeccionTarjetaTest;

// Fixes the rules that the thumbnails and the palette rely on, without a panel. The source card is
// deliberately unlike a thumbnail: it measures 200x120 and has its animation off.
TEST(TarjetaReglas, LaCopiaDeLaMiniaturaYElColorFueraDePaleta)
{
    auto t = std::make_shared<const ElementoTarjeta>()->copyWith(
        {.comunes = {.marco = Marco(40, 50, 200, 120)}, .titulo = u"Sala"_s, .animarAlPasar = false});
    // The copy changes the style, switches the animation on and resizes to 320x480, but keeps the
    // 40,50 position and the title. Giving each thumbnail the same size makes the styles
    // comparable whatever the real card measures.
    const auto copia = Propiedades::copiaMiniaturaTarjeta(*t, EstiloTarjeta::noche);
    EXPECT_EQ(copia->estilo(), EstiloTarjeta::noche);
    EXPECT_TRUE(copia->animarAlPasar());
    EXPECT_EQ(copia->marco(), Marco(40, 50, 320, 480));
    EXPECT_EQ(copia->titulo(), u"Sala"_s);
    EXPECT_EQ(Propiedades::estilosTarjeta().size(), 6);
    // Each palette colour has to count as inside the palette, or the "other colour" ring would
    // show next to a swatch that is already marked. 0xFF123456 is the counterexample.
    for (const ColorPaletaTarjeta& p : paletaTarjeta())
        EXPECT_FALSE(Propiedades::colorFueraDePaleta(p.color)) << p.nombre.toStdString();
    EXPECT_TRUE(Propiedades::colorFueraDePaleta(0xFF123456));
    EXPECT_EQ(paletaTarjeta().first().color, ElementoTarjeta().color()) << "el primero es el de por defecto";
}

// Mounts a real controller with the card "C" selected, beside a text element "otro", and a panel
// on top. The panel works on a raw pointer to the controller, so it must be destroyed first. The
// member order ensures that, as members are destroyed in reverse: panel, controller, clock.
class SeccionTarjetaPanel : public ApoyoPanel::ConCajaTemporal
{
protected:
    // Can be called again within a test to start over with another card. The extra text goes
    // inside the card's JSON object after the description, so it must be empty or begin with a
    // comma.
    void montar(const std::string& extra, AccionesPanelPropiedades acciones = {})
    {
        // The old panel has to go before the controller is replaced below, since it still points
        // to that controller.
        panel.reset();
        const std::string tarjeta = R"({"id":"C","tipo":"tarjeta",)" + marco(0, 0, 240, 320) +
                                    R"(,"titulo":"Sala","descripcion":"Dos calderas")" + extra + "}";
        c = std::make_unique<EditorDiagramaController>(
            leer(documento(pantalla("p1", "Sala", tarjeta + "," + texto("otro", 400, 0)))));
        // Selecting before the panel is built means that the card's section is there from the
        // first build, with no selection change to wait for.
        c->seleccionar(u"C"_s);
        panel = std::make_unique<PanelPropiedades>(c.get(), std::move(acciones));
        // The window is made very tall so that a long section has room for its rows, because the
        // tests click on real positions and ask whether buttons are visible.
        UtilWidgets::mostrar(panel.get(), QSize(380, 4200));
        // Qt gives keyboard focus only within the active window, and the tests that type call
        // setFocus on the fields.
        QApplication::setActiveWindow(panel.get());
    }
    // Destroys the panel and then runs the pending events while the controller is still alive,
    // because the fixture's members are not destroyed until after TearDown.
    void TearDown() override
    {
        panel.reset();
        UtilWidgets::procesar();
    }
    template <class W = QWidget> W* fila(const QString& clave)
    {
        // Rows taken off the list are deleted later through a posted event. Delivering those
        // events first keeps the search from finding a row that has already left. It also means
        // that a pointer to a removed row dangles after the next lookup.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return ApoyoPanel::fila<W>(panel->lista(), clave);
    }
    bool se(const QString& clave) { return fila(clave) != nullptr; }
    // Reads the card from the current screen on each call. Elements are handled as shared constant
    // objects and an edit puts a new one in place, so a pointer kept from before an edit would go
    // on showing the old values.
    std::shared_ptr<const ElementoTarjeta> t()
    {
        return std::dynamic_pointer_cast<const ElementoTarjeta>(buscar(c->pantalla(), u"C"_s));
    }
    // Clicks the middle of the option, counted from 0. The cast is unchecked: the key must belong
    // to an existing row whose control is a Segmentado.
    void elegirSegmento(const QString& clave, int opcion)
    {
        auto* s = static_cast<Propiedades::Segmentado*>(fila<Propiedades::Fila>(clave)->control());
        UtilWidgets::clic(s, s->rectOpcion(opcion).center().toPoint());
        UtilWidgets::procesar();
    }

    RelojFalso reloj;
    std::unique_ptr<EditorDiagramaController> c;
    std::unique_ptr<PanelPropiedades> panel;
};

// Typing is grouped by time and by field: keys close together share one undo step, while a long
// pause or a change of field opens another.
TEST_F(SeccionTarjetaPanel, ElTituloYLaDescripcionEnRafagasSonUnPasoPorRafaga)
{
    montar({});
    auto* titulo = fila<Propiedades::CampoTexto>(u"tarjeta_titulo_C"_s);
    auto* descripcion = fila<Propiedades::CampoTexto>(u"tarjeta_descripcion_C"_s);
    ASSERT_TRUE(titulo && descripcion);
    const qsizetype pasos = c->pasosDeshacer();
    titulo->linea()->setFocus();
    // Moves the cursor to the end without selecting, so that the keys extend "Sala" and don't
    // replace it.
    titulo->linea()->end(false);
    // Three keys 300 ms apart: the document changes with each one, but they add a single step.
    for (QChar ch : u" de"_s) {
        reloj.avanzar(300ms);
        QTest::keyClick(titulo->linea(), ch.toLatin1());
    }
    EXPECT_EQ(t()->titulo(), u"Sala de"_s);
    EXPECT_EQ(c->pasosDeshacer(), pasos + 1);
    // With the 200 ms before the next key, 1500 ms pass since the last one, enough to close the
    // first burst. The nine keys that follow make the second step.
    reloj.avanzar(1300ms);
    for (QChar ch : u" calderas"_s) {
        reloj.avanzar(200ms);
        QTest::keyClick(titulo->linea(), ch.toLatin1());
    }
    EXPECT_EQ(t()->titulo(), u"Sala de calderas"_s);
    EXPECT_EQ(c->pasosDeshacer(), pasos + 2);

    descripcion->multilinea()->setFocus();
    descripcion->multilinea()->moveCursor(QTextCursor::End);
    // The first key here comes just 250 ms after the last one in the title, too soon for the pause
    // to split them. The third step therefore comes from the change of field.
    for (QChar ch : u" y bomba"_s) {
        reloj.avanzar(250ms);
        QTest::keyClick(descripcion->multilinea(), ch.toLatin1());
    }
    EXPECT_EQ(t()->descripcion(), u"Dos calderas y bomba"_s);
    EXPECT_EQ(c->pasosDeshacer(), pasos + 3) << "la descripción agrupa con su propia clave";
    // The first undo removes the whole " y bomba". The second removes " calderas" and stops at
    // "Sala de", which shows where the first burst ended.
    c->deshacer();
    EXPECT_EQ(t()->descripcion(), u"Dos calderas"_s);
    c->deshacer();
    EXPECT_EQ(t()->titulo(), u"Sala de"_s);
}

// Follows a card from image to model and back. Switching the centre only changes which of the two
// is shown: the data of the hidden one stays in the document.
TEST_F(SeccionTarjetaPanel, MostrarModeloYVolverGuardaLaImagenYElModeloBorraLaVista)
{
    AccionesPanelPropiedades acciones;
    acciones.elegirModelo3D = [] {
        return modeloElegidoTarjeta(u"https://m/modelos/bomba%20de%20calor.glb"_s);
    };
    auto abierto = std::make_shared<std::optional<Elemento3D>>();
    acciones.elegirVistaInicial3D = [abierto](Elemento3D e) {
        return vistaElegidaTarjeta(abierto, std::move(e));
    };
    montar(R"(,"imagen":"https://m/c.png","ajuste":"estirar")", std::move(acciones));
    ASSERT_TRUE(fila<Propiedades::VistaImagen>(u"tarjeta_imagen"_s));
    EXPECT_TRUE(fila<Propiedades::VistaImagen>(u"tarjeta_imagen"_s)->conMedio());
    EXPECT_TRUE(se(u"tarjeta_ajuste"_s));

    // Option 1 is the 3D model and option 0 the image.
    elegirSegmento(u"tarjeta_centro"_s, 1);
    EXPECT_EQ(t()->centro(), CentroTarjeta::modelo3d);
    EXPECT_EQ(t()->imagen(), u"https://m/c.png"_s);
    EXPECT_EQ(t()->ajuste(), AjusteImagen::estirar);
    EXPECT_FALSE(se(u"tarjeta_imagen"_s));
    auto* modelo = fila<Propiedades::FilaModeloTarjeta>(u"tarjeta_modelo"_s);
    auto* filaVista = fila<Propiedades::FilaVistaTarjeta>(u"tarjeta_vista"_s);
    ASSERT_TRUE(modelo && filaVista);
    EXPECT_EQ(modelo->nombre()->toolTip(), u"Sin modelo"_s);
    EXPECT_TRUE(modelo->elegir()->isVisible());
    EXPECT_FALSE(modelo->quitar()->isVisible());
    // An initial view is chosen on a model, so while there is none the button stays disabled.
    EXPECT_FALSE(filaVista->elegir()->isEnabled());

    UtilWidgets::clic(modelo->elegir());
    // The choice comes back through a coroutine, so the test waits for the model to reach the
    // document before it looks at the rows.
    ASSERT_TRUE(esperarQue([&] { return !t()->modelo3D().isEmpty(); }));
    // The row is looked up again because the change rebuilds the panel. The name shown is the last
    // part of the URL with its escapes decoded: "bomba%20de%20calor.glb" reads "bomba de
    // calor.glb".
    EXPECT_EQ(fila<Propiedades::FilaModeloTarjeta>(u"tarjeta_modelo"_s)->nombre()->toolTip(),
              u"bomba de calor.glb"_s);
    EXPECT_TRUE(fila<Propiedades::FilaVistaTarjeta>(u"tarjeta_vista"_s)->elegir()->isEnabled());
    // "Elegir" abre el diálogo sobre el modelo de la tarjeta ("_3d") y guarda la vista en un paso.
    const qsizetype pasos = c->pasosDeshacer();
    UtilWidgets::clic(fila<Propiedades::FilaVistaTarjeta>(u"tarjeta_vista"_s)->elegir());
    ASSERT_TRUE(esperarQue([&] { return t()->vista3D().has_value(); }));
    // This checks the optional inside the shared pointer: it is empty until the fake dialog has
    // been opened.
    ASSERT_TRUE(*abierto);
    EXPECT_EQ((*abierto)->id(), u"C_3d"_s);
    // The dialog receives the URL as it is stored, still escaped; decoding is just for display.
    EXPECT_EQ((*abierto)->url(), u"https://m/modelos/bomba%20de%20calor.glb"_s);
    EXPECT_EQ(t()->vista3D()->orbita(), u"30deg 60deg 3m"_s);
    EXPECT_EQ(c->pasosDeshacer(), pasos + 1);
    EXPECT_EQ(fila<Propiedades::FilaVistaTarjeta>(u"tarjeta_vista"_s)->texto()->text(),
              u"Vista inicial elegida"_s);
    // La cruz vuelve al encuadre automático.
    UtilWidgets::clic(fila<Propiedades::FilaVistaTarjeta>(u"tarjeta_vista"_s)->automatica());
    UtilWidgets::procesar();
    EXPECT_FALSE(t()->vista3D());

    // Back to the image with nothing chosen again: the picture returns from the data that was kept
    // while the model was showing.
    elegirSegmento(u"tarjeta_centro"_s, 0);
    EXPECT_TRUE(fila<Propiedades::VistaImagen>(u"tarjeta_imagen"_s)->conMedio());
    EXPECT_EQ(t()->modelo3D(), u"https://m/modelos/bomba%20de%20calor.glb"_s) << "el modelo se queda";
}

// A view is an orbit around one particular model, so it is dropped when the model changes or is
// removed, but not when the same model is picked again.
TEST_F(SeccionTarjetaPanel, OtroModeloBorraLaVistaElMismoLaGuardaYQuitarloBorraAmbos)
{
    AccionesPanelPropiedades acciones;
    // Shared with the picker, which reads it on each call. The test can then change the next
    // answer although the panel already owns the callback.
    auto elegido = std::make_shared<QString>(u"https://m/a.glb"_s);
    acciones.elegirModelo3D = [elegido] { return modeloElegidoTarjeta(*elegido); };
    montar(R"(,"centro":"modelo3d","modelo3D":"https://m/a.glb",)" + vista, std::move(acciones));
    ASSERT_TRUE(t()->vista3D());
    auto* filaVista = fila<Propiedades::FilaVistaTarjeta>(u"tarjeta_vista"_s);
    EXPECT_EQ(filaVista->texto()->text(), u"Vista inicial elegida"_s);
    EXPECT_TRUE(filaVista->automatica()->isVisible());

    // El mismo modelo: la vista sigue.
    UtilWidgets::clic(fila<Propiedades::FilaModeloTarjeta>(u"tarjeta_modelo"_s)->cambiar());
    // There is no change to wait for here, so processing the pending events is enough to let a
    // mistaken deletion show up.
    UtilWidgets::procesar();
    EXPECT_TRUE(t()->vista3D());
    *elegido = u"https://m/b.glb"_s;
    UtilWidgets::clic(fila<Propiedades::FilaModeloTarjeta>(u"tarjeta_modelo"_s)->cambiar());
    ASSERT_TRUE(esperarQue([&] { return t()->modelo3D() == u"https://m/b.glb"; }));
    // The wait above ends as soon as the new model is in the document, so this also requires the
    // view to be gone by then and not in a later edit.
    EXPECT_FALSE(t()->vista3D());
    EXPECT_EQ(fila<Propiedades::FilaVistaTarjeta>(u"tarjeta_vista"_s)->texto()->text(),
              u"Vista inicial: automática"_s);

    // Mounted again without callbacks. Changing the model needs the gallery and is disabled, while
    // removing it works directly on the document and stays available.
    montar(R"(,"centro":"modelo3d","modelo3D":"https://m/a.glb",)" + vista);
    auto* modelo = fila<Propiedades::FilaModeloTarjeta>(u"tarjeta_modelo"_s);
    EXPECT_FALSE(modelo->cambiar()->isEnabled()) << "sin galería, desactivado";
    ASSERT_TRUE(modelo->quitar()->isVisible());
    UtilWidgets::clic(modelo->quitar());
    UtilWidgets::procesar();
    EXPECT_TRUE(t()->modelo3D().isEmpty());
    EXPECT_FALSE(t()->vista3D());
    EXPECT_FALSE(fila<Propiedades::FilaVistaTarjeta>(u"tarjeta_vista"_s)->elegir()->isEnabled());
    EXPECT_EQ(fila<Propiedades::FilaModeloTarjeta>(u"tarjeta_modelo"_s)->nombre()->toolTip(),
              u"Sin modelo"_s);
}

TEST_F(SeccionTarjetaPanel, QuitarElIconoEscondeSusColoresYLosGuarda)
{
    // JSON has no hexadecimal numbers, so the colour is written in decimal: 4294901760 is
    // 0xFFFF0000, the value expected at the end.
    montar(R"(,"icono":{"icono":"caldera"},"iconoPlano":true,"colorIcono":4294901760)");
    for (const QString& k : {u"tarjeta_colores_icono"_s, u"tarjeta_color_icono"_s, u"tarjeta_ayuda_icono"_s})
        EXPECT_TRUE(se(k)) << k.toStdString();
    auto* cabecera = fila<Propiedades::CabeceraIcono>(u"icono_cabecera"_s);
    ASSERT_TRUE(cabecera && cabecera->quitar()->isVisible());
    UtilWidgets::clic(cabecera->quitar());
    UtilWidgets::procesar();
    EXPECT_FALSE(t()->icono());
    for (const QString& k : {u"tarjeta_colores_icono"_s, u"tarjeta_color_icono"_s, u"tarjeta_ayuda_icono"_s})
        EXPECT_FALSE(se(k)) << k.toStdString();
    // The icon is gone but its settings remain in the card, so adding an icon later finds them as
    // they were.
    EXPECT_TRUE(t()->iconoPlano());
    EXPECT_EQ(t()->colorIcono(), 0xFFFF0000u);
}

// The two switches treat their data differently. Turning the animation off only hides the effect,
// which stays stored, whereas turning the button off deletes both the action and the password.
TEST_F(SeccionTarjetaPanel, AnimarApagadoEscondeElEfectoYActuaComoBotonApagadoQuitaAccionYContrasena)
{
    montar(R"(,"efecto":"elevar","accion":{"tipo":"volver"},"contrasena":{"huella":"ab12","sal":"c2Fs"})");
    ASSERT_TRUE(se(u"tarjeta_efecto"_s));
    // Compares only the beginning, so the help row is free to add more text after the effect's own
    // explanation.
    EXPECT_TRUE(fila<Propiedades::Ayuda>(u"tarjeta_ayuda_efecto"_s)
                    ->texto()
                    .startsWith(ayudaEfectoTarjeta(EfectoTarjeta::elevar)));
    const qsizetype pasos = c->pasosDeshacer();
    UtilWidgets::clic(fila<Propiedades::Interruptor>(u"tarjeta_animar"_s)->boton());
    UtilWidgets::procesar();
    EXPECT_FALSE(t()->animarAlPasar());
    EXPECT_FALSE(se(u"tarjeta_efecto"_s));
    EXPECT_FALSE(se(u"tarjeta_ayuda_efecto"_s));
    EXPECT_EQ(t()->efecto(), EfectoTarjeta::elevar);
    EXPECT_EQ(c->pasosDeshacer(), pasos + 1);

    // Both must be present beforehand; otherwise finding them empty after the click would prove
    // nothing.
    ASSERT_TRUE(t()->accion() && t()->contrasena());
    auto* boton = fila<Propiedades::Interruptor>(u"como_boton_C_activo"_s);
    ASSERT_TRUE(boton && boton->valor());
    UtilWidgets::clic(boton->boton());
    UtilWidgets::procesar();
    EXPECT_FALSE(t()->accion());
    EXPECT_FALSE(t()->contrasena());
}

TEST_F(SeccionTarjetaPanel, LaPaletaMarcaSuColorYElAnilloDeOtroColor)
{
    montar(R"(,"color":4286205910)"); // 0xFF7A4FD6, "Morado"
    auto* paleta = fila<Propiedades::PaletaTarjeta>(u"tarjeta_paleta"_s);
    ASSERT_TRUE(paleta);
    // Collects the names of the marked swatches rather than checking one, so a second mark left on
    // by mistake would also fail.
    QStringList marcadas;
    for (auto* m : paleta->muestras())
        if (m->actual())
            marcadas << m->toolTip();
    EXPECT_EQ(marcadas, QStringList{u"Morado"_s});
    EXPECT_FALSE(paleta->anilloVisible());
    EXPECT_EQ(paleta->otro()->toolTip(), u"Otro color"_s);
    // The "other colour" button carries the card's current colour even when that colour belongs to
    // the palette and the ring is hidden.
    EXPECT_EQ(paleta->otro()->color(), 0xFF7A4FD6u);

    // Swatch 3 is 0xFFF08A24 and swatch 4 is the "Morado" marked until now. The same palette
    // pointer is read after the click, so the row has to survive the rebuild and move its mark.
    UtilWidgets::clic(paleta->muestras()[3]);
    UtilWidgets::procesar();
    EXPECT_EQ(t()->color(), 0xFFF08A24u);
    EXPECT_TRUE(paleta->muestras()[3]->actual());
    EXPECT_FALSE(paleta->muestras()[4]->actual());

    // Mounting again destroys the previous panel together with its palette, so the pointer must be
    // fetched anew.
    montar(R"(,"color":4279383126)"); // 0xFF123456, fuera de la paleta
    paleta = fila<Propiedades::PaletaTarjeta>(u"tarjeta_paleta"_s);
    for (auto* m : paleta->muestras())
        EXPECT_FALSE(m->actual()) << m->toolTip().toStdString();
    EXPECT_TRUE(paleta->anilloVisible());
}

// Counts real drawings of the thumbnails at rest. They are redrawn when their card changes, not
// each time the panel is rebuilt, which keeps a drag elsewhere on the screen cheap.
TEST_F(SeccionTarjetaPanel, UnTituloNuevoRedibujaLasSeisMiniaturasYElArrastreDeOtroNinguna)
{
    montar(R"(,"animarAlPasar":false,"estilo":"cristal")");
    auto* selector = fila<Propiedades::SelectorEstiloTarjeta>(u"tarjeta_estilos"_s);
    ASSERT_TRUE(selector);
    // An assertion that stops the test, because the lines below index up to miniature 5.
    ASSERT_EQ(selector->miniaturas().size(), 6);
    // Tres por fila en dos filas, del mismo ancho.
    const auto m = selector->miniaturas();
    EXPECT_EQ(m[0]->y(), m[2]->y());
    EXPECT_GT(m[3]->y(), m[0]->y());
    EXPECT_EQ(m[3]->x(), m[0]->x());
    EXPECT_EQ(m[0]->width(), m[5]->width());
    EXPECT_TRUE(m[2]->actual());
    EXPECT_EQ(m[2]->nombre()->text(), u"Cristal"_s);
    EXPECT_EQ(m[4]->toolTip(), ayudaEstiloTarjeta(EstiloTarjeta::foto));
    // Sin animación en la tarjeta, las miniaturas la llevan.
    for (auto* mini : m)
        EXPECT_TRUE(mini->viva()->vista()->animable());

    // Grabbing the widget forces it to paint. The total has to be 6, one drawing per style, even
    // if showing the window had painted it before.
    selector->grab();
    const int antes = selector->dibujosReposo();
    EXPECT_EQ(antes, 6);
    selector->grab();
    EXPECT_EQ(selector->dibujosReposo(), antes) << "la misma tarjeta, sin dibujar otra vez";

    // El arrastre de otro elemento: el panel se rehace y las miniaturas no se dibujan.
    const int rehechos = panel->reconstrucciones();
    c->iniciarGesto();
    // Five moves within one gesture, taking "otro" from x = 410 to x = 450 while the selected card
    // stays untouched.
    for (int i = 1; i <= 5; ++i)
        Edicion::actualizarElemento(*c, u"otro"_s, moverA(400 + 10 * i, 0), std::nullopt, false);
    UtilWidgets::procesar();
    // Without this check the unchanged count could simply mean that the panel never noticed the
    // drag.
    EXPECT_GT(panel->reconstrucciones(), rehechos);
    // The row must be the very same widget: a new selector would have its own counter, and
    // comparing it with the earlier figure would be meaningless.
    ASSERT_EQ(fila<Propiedades::SelectorEstiloTarjeta>(u"tarjeta_estilos"_s), selector);
    selector->grab();
    EXPECT_EQ(selector->dibujosReposo(), antes);

    auto* titulo = fila<Propiedades::CampoTexto>(u"tarjeta_titulo_C"_s);
    titulo->linea()->setFocus();
    QTest::keyClick(titulo->linea(), 'X');
    UtilWidgets::procesar();
    selector->grab();
    // The title appears in each thumbnail, so one key redraws the six of them and takes the count
    // from 6 to 12.
    EXPECT_EQ(selector->dibujosReposo(), antes + 6);
    for (auto* mini : selector->miniaturas())
        EXPECT_EQ(mini->viva()->vista()->tarjeta().titulo(), u"SalaX"_s);

    // Elegir otro estilo: un paso, y la miniatura pasa a ser la actual.
    const qsizetype pasos = c->pasosDeshacer();
    // Miniature 5 is "noche" and miniature 2 is "cristal", the style the card was mounted with.
    UtilWidgets::clic(selector->miniaturas()[5]);
    UtilWidgets::procesar();
    EXPECT_EQ(t()->estilo(), EstiloTarjeta::noche);
    EXPECT_EQ(c->pasosDeshacer(), pasos + 1);
    EXPECT_TRUE(selector->miniaturas()[5]->actual());
    EXPECT_FALSE(selector->miniaturas()[2]->actual());
    EXPECT_EQ(fila<Propiedades::Ayuda>(u"tarjeta_ayuda_estilo"_s)->texto(),
              ayudaEstiloTarjeta(EstiloTarjeta::noche));
}
