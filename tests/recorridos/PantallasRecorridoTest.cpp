// El panel de pantallas junto al lienzo en manos de una persona, en una ventana de prueba (la página del
// editor aún no existe): cinco pantallas, elementos arrastrados en el lienzo sobre la tarjeta de otra
// pantalla (se ilumina con "Mover aquí" y destella al llegar), una tarjeta reordenada arrastrándola, el menú
// de una tarjeta y su renombre, y los tres selectores (pantallas, diagrama de otro enlace contra el
// servidor de pruebas, equipo contra su simulador del cloud). Bajo el Xvfb de las pruebas, con las
// animaciones puestas, el ratón y el teclado de verdad y la comprobación de que lo que enseña la ventana
// es lo que pinta de nuevo el mismo estado.

#include "BaseDatosPrueba.h"
#include "Fotogramas.h"
#include "PantallaEdicion.h"
#include "RelojFalso.h"
#include "ServidorBackendPrueba.h"

#include "Diagrama/Almacen/DiagramaRepositorio.h"
#include "Diagrama/Edicion/ComandosPantallas.h"
#include "Diagrama/Edicion/EditorDiagramaController.h"
#include "Dravium/DraviumCliente.h"
#include "Editor/Lienzo/DestinosPantallas.h"
#include "Editor/Lienzo/LienzoEditor.h"
#include "Editor/Lienzo/VueloPantalla.h"
#include "Editor/Pantallas/ElegirDiagramaOrigen.h"
#include "Editor/Pantallas/ElegirPantallas.h"
#include "Editor/Pantallas/PanelPantallas.h"
#include "Editor/Pantallas/PiezasEleccion.h"
#include "Editor/Pantallas/SelectorEquipo.h"
#include "Editor/Pantallas/TarjetaPantalla.h"
#include "Plataforma/Backend/AuthBackend.h"
#include "Plataforma/Backend/ClienteBackend.h"
#include "Plataforma/Toolkit/Navegador.h"
#include "Plataforma/Toolkit/Ruta.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QWindow>

#include <QCoroTask>

#include <memory>

using namespace std::chrono_literals;
using namespace Qt::StringLiterals;

namespace PantallasRecorridoTest {

// Awaits the task and leaves its result where the test can look at it while it keeps moving the
// mouse. The outer optional stays empty until the coroutine ends, so a pending dialog differs from
// one that ended with an empty answer. The destination is shared by value, which keeps it alive in
// the coroutine even if the test returns early on a failed assertion.
template <typename T> QCoro::Task<> guardarEn(QCoro::Task<T> tarea, std::shared_ptr<std::optional<T>> destino)
{
    destino->emplace(co_await std::move(tarea));
}

// Builds a window with the panel and the canvas on one controller, so a change made in either can
// be checked in the other. Time is driven by the false clock through avanzar and esperarA, and
// mouse input goes to the window in window coordinates, which en and enTarjeta work out.
class PantallasRecorrido : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(Fotogramas::prepararVentanaDePrueba());
        _reloj = std::make_unique<RelojFalso>(QDateTime::currentDateTimeUtc());
        controller = std::make_unique<EditorDiagramaController>(PantallaEdicion::documento());
        const QString primera = controller->pantallaId();
        // Cinco pantallas: la de muestra, dos copias suyas y dos vacías.
        controller->aplicar(Edicion::duplicarPantalla(controller->estado(), primera));
        // The state is read again for each command, because the previous one has already changed
        // it.
        controller->aplicar(Edicion::duplicarPantalla(controller->estado(), primera));
        controller->aplicar(Edicion::anadirPantalla(controller->estado()));
        controller->aplicar(Edicion::anadirPantalla(controller->estado()));
        // Back to the sample screen, whichever one the commands above left as current: the test
        // drags one of its elements and expects the other four in the chooser.
        controller->irAPantalla(primera);
        _ventana = std::make_unique<QWidget>();
        _ventana->setWindowTitle(u"Panel de pantallas"_s);
        navegador = new Navegador(_ventana.get());
        navegador->setGeometry(0, 0, 1400, 960);
        auto* pagina = new QWidget;
        // The page gets a pointer to the fixture's destinos, so that member has to outlive the
        // page. It does, because TearDown destroys the window first.
        new AmbitoDestinosPantallas(pagina, &destinos);
        panel = new PanelPantallas(controller.get(), {}, {}, pagina);
        panel->setGeometry(0, 0, 240, 960);
        lienzo = new LienzoEditor(controller.get(), pagina);
        // The canvas starts where the panel ends: 240 + 1160 = 1400, the full width of the window.
        lienzo->setGeometry(240, 0, 1160, 960);
        navegador->empujar(pagina);
        _ventana->setGeometry(QRect(QPoint(10, 10), QSize(1400, 960)));
        _ventana->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(_ventana.get()));
        // Only exposure is required. Activation is waited for up to two seconds and its result is
        // dropped.
        _ventana->activateWindow();
        (void)QTest::qWaitForWindowActive(_ventana.get(), 2000);
        avanzar(600ms);
    }

    void TearDown() override
    {
        // The capture has to come before the window is destroyed.
        if (HasFailure())
            captura(u"fallo"_s);
        // The window goes before the controller, because the panel and the canvas inside it hold a
        // plain pointer to that controller.
        _ventana.reset();
        controller.reset();
        // A plain processEvents call may leave deferred deletions pending, so they are sent
        // explicitly. Several rounds are made because one deletion can post further events.
        for (int i = 0; i < 5; ++i) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QCoreApplication::processEvents();
        }
    }

    // Moves the false clock in 16 ms steps and handles events after each, so animations pass
    // through their intermediate frames without real waiting. The time is rounded up to whole
    // steps: 48 ms is 3 steps, and 50 ms is 4 steps, or 64 ms.
    void avanzar(std::chrono::milliseconds ms)
    {
        for (auto hecho = 0ms; hecho < ms; hecho += 16ms) {
            _reloj->saltar(16ms);
            QCoreApplication::processEvents();
        }
    }
    // For what depends on real replies, such as the server's. The 10 second limit is real time,
    // while the false clock also advances on each turn. The condition runs many times, so it must
    // have no side effects.
    bool esperarA(const std::function<bool()>& cumple)
    {
        QElapsedTimer t;
        t.start();
        while (!cumple() && t.elapsed() < 10000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            _reloj->saltar(16ms);
        }
        // Lets animations settle, then the condition is evaluated again: one that held only for a
        // moment returns false.
        avanzar(400ms);
        return cumple();
    }

    QWindow* ventana() const { return _ventana->windowHandle(); }
    // Del punto de la pantalla del diagrama al de la ventana.
    QPoint en(QPointF p) const
    {
        // Scales the point, adds the corner of the sheet and maps the result to the window. With a
        // scale of 0.5 and the sheet at (20, 10), the point (100, 40) becomes (70, 30) within the
        // canvas content.
        ContenidoLienzo* c = lienzo->contenido();
        return c->mapTo(_ventana.get(), (c->hoja().topLeft() + p * c->escala()).toPoint());
    }
    // The position is a fraction of the card's size, and the index is its current place in the
    // panel. After a reorder the same index means another card, which is why the test keeps ids.
    QPoint enTarjeta(int indice, QPointF relativo = {0.5, 0.4}) const
    {
        TarjetaPantalla* t = panel->tarjetas()[indice];
        return t->mapTo(_ventana.get(),
                        QPointF(t->width() * relativo.x(), t->height() * relativo.y()).toPoint());
    }
    // Pulsa en `desde` y lleva el puntero hasta `hasta` (de la ventana) en pasos, sin soltar.
    void llevar(QPoint desde, QPoint hasta, Qt::KeyboardModifiers m = {})
    {
        QTest::mouseMove(ventana(), desde);
        avanzar(48ms);
        QTest::mousePress(ventana(), Qt::LeftButton, m, desde);
        avanzar(32ms);
        // Multiplying before dividing makes step 14 land exactly on the target. The intermediate
        // moves matter because a drag is followed through its move events, not by a single jump.
        for (int i = 1; i <= 14; ++i) {
            QTest::mouseMove(ventana(), desde + (hasta - desde) * i / 14);
            avanzar(16ms);
        }
        // The button is still down here, so the effects of hovering over the target can finish
        // before they are checked.
        avanzar(300ms);
    }
    void soltar(QPoint p, Qt::KeyboardModifiers m = {})
    {
        QTest::mouseRelease(ventana(), Qt::LeftButton, m, p);
    }
    void clic(QPoint p)
    {
        QTest::mouseMove(ventana(), p);
        avanzar(48ms);
        QTest::mouseClick(ventana(), Qt::LeftButton, {}, p);
        avanzar(300ms);
    }
    // Page of the top route if it is modal, otherwise null. Null therefore also serves to check
    // that a dialog has closed.
    QWidget* dialogo() const
    {
        Ruta* r = navegador->rutaSuperior();
        return r && r->esModal() ? r->pagina() : nullptr;
    }
    template <typename W = QWidget> W* enDialogo(const QString& nombre) const
    {
        return dialogo() ? dialogo()->findChild<W*>(nombre) : nullptr;
    }
    // A negative x in the local point means the centre of the widget. The assertion on a null
    // widget only leaves this helper: the failure is recorded, but the calling test goes on.
    void clicEn(QWidget* w, QPoint local = QPoint(-1, -1))
    {
        ASSERT_TRUE(w);
        clic(w->mapTo(_ventana.get(), local.x() < 0 ? w->rect().center() : local));
    }

    void comprobarFotograma(const QString& nombre) { Fotogramas::comprobarVentana(_ventana.get(), nombre); }
    void captura(const QString& nombre) { Fotogramas::capturaVentana(_ventana.get(), nombre); }

    DestinosPantallas destinos;
    std::unique_ptr<EditorDiagramaController> controller;
    Navegador* navegador = nullptr;
    PanelPantallas* panel = nullptr;
    LienzoEditor* lienzo = nullptr;

private:
    std::unique_ptr<RelojFalso> _reloj;
    std::unique_ptr<QWidget> _ventana;
};

// The steps share one window and one diagram, and each starts from what the previous one left: the
// reordered card is the one renamed afterwards, and each dialog must be closed before the next
// opens.
TEST_F(PantallasRecorrido, SoltarEnOtraPantallaReordenarRenombrarYLosSelectores)
{
    ASSERT_EQ(panel->tarjetas().size(), 5);
    comprobarFotograma(u"panel"_s);
    captura(u"panel"_s);

    // Una tarjeta del lienzo llevada sobre la tarjeta de la cuarta pantalla: se ilumina y late.
    PunteroElemento tarjeta;
    // Elements inside a container are skipped. If several cards qualify, the last one is kept.
    for (const PunteroElemento& e : controller->pantalla().elementos())
        if (e->clase() == TipoElemento::tarjeta && !e->enContenedor())
            tarjeta = e;
    ASSERT_TRUE(tarjeta);
    const QPoint desde = en(tarjeta->marco().rect().center());
    clic(desde);
    // The id is kept to look the screen up in the diagram later, independently of its place in the
    // panel.
    const QString destino = panel->tarjetas()[3]->id();
    llevar(desde, enTarjeta(3), Qt::AltModifier);
    EXPECT_EQ(controller->arrastre().pantallaObjetivo(), destino);
    EXPECT_TRUE(panel->tarjetas()[3]->esDestino());
    EXPECT_GT(panel->tarjetas()[3]->opacidadVelo(), 0.99);
    comprobarFotograma(u"destino"_s);
    captura(u"destino"_s);

    // Al soltar, la tarjeta recibe los elementos y destella cuando llega la ficha que vuela hacia ella.
    const qsizetype antes = controller->diagrama()->pantalla(destino)->elementos().size();
    soltar(enTarjeta(3), Qt::AltModifier);
    // The arrival is a fraction of the flight's duration, so the wait is derived from both
    // constants. The extra 50 ms goes just past it, while the flash can still be seen.
    avanzar(std::chrono::milliseconds(static_cast<int>(Vuelo::duracionMs * Vuelo::llegada) + 50));
    EXPECT_GT(controller->diagrama()->pantalla(destino)->elementos().size(), antes);
    EXPECT_TRUE(panel->tarjetas()[3]->recibiendo());
    EXPECT_FALSE(panel->tarjetas()[3]->esDestino());
    comprobarFotograma(u"llegada"_s);
    captura(u"llegada"_s);
    // Lets the flash end so that it does not show in the reordering frames.
    avanzar(800ms);

    // La quinta, arrastrada hasta el segundo sitio.
    const QString quinta = panel->tarjetas()[4]->id();
    llevar(enTarjeta(4), enTarjeta(1, {0.5, 0.3}));
    comprobarFotograma(u"reordenando"_s);
    captura(u"reordenando"_s);
    // The release point is worked out again from the card that is at index 1 at that moment.
    soltar(enTarjeta(1, {0.5, 0.3}));
    avanzar(300ms);
    // The order is checked in the diagram and in the panel, since the panel has to follow the
    // model.
    EXPECT_EQ(controller->diagrama()->pantallas()[1].id(), quinta);
    EXPECT_EQ(panel->tarjetas()[1]->id(), quinta);

    // Su menú y "Renombrar": el nombre seleccionado, se teclea otro e Intro.
    TarjetaPantalla* t = panel->tarjetas()[1];
    clic(t->mapTo(panel->window(), t->rectOpciones().center().toPoint()));
    auto* menu = panel->lista()->findChild<QMenu*>(u"menuPantalla"_s);
    ASSERT_TRUE(menu);
    ASSERT_TRUE(menu->isVisible());
    Fotogramas::capturaVentana(nullptr, u"menu"_s);
    QAction* renombrar = menu->actions().value(0);
    ASSERT_TRUE(renombrar);
    EXPECT_EQ(renombrar->text(), u"Renombrar"_s);
    // The menu is a window of its own, so the click goes to it directly instead of through clic,
    // which targets the main window.
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(renombrar).center());
    avanzar(400ms);
    auto* campo = enDialogo<QLineEdit>(u"campoPedirTexto"_s);
    ASSERT_TRUE(campo);
    // With the whole name selected, typing replaces it instead of adding to it.
    EXPECT_EQ(campo->selectedText(), controller->diagrama()->pantalla(quinta)->nombre());
    comprobarFotograma(u"renombrar"_s);
    captura(u"renombrar"_s);
    // The keys go to whatever has the focus, so this also requires the dialog to have given it to
    // the field.
    QTest::keyClicks(QApplication::focusWidget(), u"Congelado norte"_s);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    avanzar(400ms);
    EXPECT_FALSE(dialogo());
    EXPECT_EQ(controller->diagrama()->pantalla(quinta)->nombre(), u"Congelado norte"_s);
    comprobarFotograma(u"renombrada"_s);

    // Poner en otras pantallas: dos marcadas con el ratón.
    auto elegidas = std::make_shared<std::optional<std::optional<QSet<QString>>>>();
    // The dialog stays open while the coroutine waits, and the test goes on to operate it. The
    // result has two levels: whether the choice has ended, and whether it brought a set of
    // screens.
    guardarEn(elegirPantallas(panel, controller->pantallaId(), controller->diagrama()->pantallas()),
              elegidas);
    avanzar(400ms);
    const QList<QAbstractButton*> cartas = dialogo()->findChildren<QAbstractButton*>();
    QList<QAbstractButton*> tarjetasEleccion;
    for (QAbstractButton* b : cartas)
        if (b->objectName().startsWith(u"tarjetaEleccion_"_s))
            tarjetasEleccion << b;
    // Five screens minus the current one, which is not offered as a destination. The name prefix
    // leaves out the dialog's other buttons.
    ASSERT_EQ(tarjetasEleccion.size(), 4);
    clicEn(tarjetasEleccion[0]);
    clicEn(tarjetasEleccion[2]);
    EXPECT_EQ(enDialogo<QAbstractButton>(u"aceptarPantallas"_s)->text(), u"Poner en 2 pantallas"_s);
    comprobarFotograma(u"elegirPantallas"_s);
    captura(u"elegirPantallas"_s);
    clicEn(enDialogo(u"aceptarPantallas"_s));
    avanzar(300ms);
    ASSERT_TRUE(*elegidas);
    ASSERT_TRUE(**elegidas);
    EXPECT_EQ((**elegidas)->size(), 2);

    // Traer de otro diagrama, contra el servidor de pruebas: la búsqueda sin acentos.
    auto& servidor = ServidorBackendPrueba::instancia();
    servidor.crearUsuario("recorrido-pantallas@velmora.test", "Secreto-1", "admin", "Recorrido");
    auto& bd = BaseDatosPrueba::instancia();
    // Each installation gets one link and each link a diagram: "Sala de máquinas" belongs to
    // Cámara Norte and "Frío" to Bodega Sur.
    bd.ejecutar(
        "WITH i AS (INSERT INTO public.instalaciones (nombre, cloud_dravium_uuid) VALUES "
        "('Cámara Norte', 'cloud-recorrido'), ('Bodega Sur', 'otro-cloud') RETURNING id, nombre), "
        "l AS (INSERT INTO public.instalaciones_enlaces (instalacion_id, titulo) SELECT id, "
        "CASE WHEN nombre = 'Bodega Sur' THEN 'Frío' ELSE 'Sala de máquinas' END FROM i RETURNING id) "
        "INSERT INTO public.diagramas (enlace_id, contenido) SELECT id, '{}' FROM l");
    ClienteBackend cliente(servidor.url(), servidor.claveAnon(), {});
    auto sesion = std::make_shared<std::optional<ResultadoBackend<SesionBackend>>>();
    guardarEn(
        cliente.auth()->iniciarSesionConContrasena(u"recorrido-pantallas@velmora.test"_s, u"Secreto-1"_s),
        sesion);
    // First that the request has ended, then that it succeeded: a rejected sign-in also fills the
    // optional.
    ASSERT_TRUE(esperarA([&] { return sesion->has_value(); }));
    ASSERT_TRUE((*sesion)->ok());
    DiagramaRepositorio repositorio(&cliente);
    auto diagrama = std::make_shared<std::optional<std::optional<DiagramaDeEnlace>>>();
    // The identifier is the one inserted for Cámara Norte, which is why its row is later marked as
    // this installation.
    guardarEn(elegirDiagramaOrigen(panel, u"cloud-recorrido"_s, repositorio.diagramasDeEnlaces(-1)),
              diagrama);
    ASSERT_TRUE(esperarA([&] { return !dialogo()->findChildren<FilaEleccion*>().isEmpty(); }));
    // The typed text is not in the title "Sala de máquinas": the row is found by its installation
    // name, "Cámara Norte", without the accent.
    QTest::keyClicks(QApplication::focusWidget(), u"camara"_s);
    avanzar(600ms);
    const QList<FilaEleccion*> filas = dialogo()->findChildren<FilaEleccion*>();
    ASSERT_EQ(filas.size(), 1);
    EXPECT_EQ(filas[0]->opciones().subtitulo, u"Cámara Norte · esta instalación"_s);
    // The pointer rests on the row before the frame check, so its hover state is compared too.
    QTest::mouseMove(ventana(), filas[0]->mapTo(panel->window(), filas[0]->rect().center()));
    avanzar(300ms);
    comprobarFotograma(u"elegirDiagrama"_s);
    captura(u"elegirDiagrama"_s);
    clicEn(filas[0]);
    ASSERT_TRUE(*diagrama);
    ASSERT_TRUE(**diagrama);
    EXPECT_EQ((**diagrama)->titulo, u"Sala de máquinas"_s);

    // El equipo, contra el simulador del cloud del servidor.
    DraviumCliente::setUrlBase(QUrl(servidor.urlNube()));
    auto equipo = std::make_shared<std::optional<std::optional<EquipoElegido>>>();
    guardarEn(elegirEquipo(panel, u"disp-1"_s, u"¿Alarmas de qué equipo?"_s, u"token-prueba"_s), equipo);
    ASSERT_TRUE(esperarA([&] { return dialogo()->findChildren<FilaEleccion*>().size() > 1; }));
    comprobarFotograma(u"elegirEquipo"_s);
    captura(u"elegirEquipo"_s);
    clicEn(enDialogo(u"todosLosEquipos"_s));
    ASSERT_TRUE(*equipo);
    ASSERT_TRUE(**equipo);
    // Choosing all devices is an answer without an identifier, not the absence of an answer: the
    // two assertions above require a value, and only its uuid is empty.
    EXPECT_FALSE((**equipo)->uuid);
    EXPECT_FALSE(dialogo());
    comprobarFotograma(u"final"_s);
}

} // namespace PantallasRecorridoTest
