// "Al pulsar" en el panel sobre un controlador de verdad: la elección de la acción con sus opciones y sus
// avisos, el destino borrado que conserva su id, el archivo que se pierde al pasar por una pantalla y se
// conserva entre "Diagrama" y "Ventana", dos pulsaciones seguidas que suben un solo archivo (al
// almacenamiento del backend de pruebas), la línea del archivo, la caja del archivo que cambia de alto al
// cambiar de aspecto, y la contraseña: una nueva recuerda, cambiarla conserva lo que había, y dos con la
// misma contraseña tienen sal y huella distintas. También "Actúa como botón" de una imagen, un modelo 3D y
// una tarjeta, con la ayuda de cada uno y el giro que enciende la primera acción de un modelo.

#include "ApoyoEdicion.h"
#include "ApoyoPanel.h"
#include "Esperar.h"
#include "RelojFalso.h"
#include "ServidorBackendPrueba.h"
#include "UtilWidgets.h"

#include "Diagrama/Almacen/ArchivosDiagramaRepositorio.h"
#include "Diagrama/Documento/Elemento3D.h"
#include "Diagrama/Documento/ElementoBoton.h"
#include "Diagrama/Documento/ElementoImagen.h"
#include "Diagrama/Documento/ElementoParametro.h"
#include "Diagrama/Documento/ElementoTarjeta.h"
#include "Diagrama/Edicion/ActualizarElementos.h"
#include "Diagrama/Edicion/EditorDiagramaController.h"
#include "Editor/Propiedades/BotonAccion.h"
#include "Editor/Propiedades/CamposPropiedades.h"
#include "Editor/Propiedades/ContrasenaDialogo.h"
#include "Editor/Propiedades/FilasTipo.h"
#include "Editor/Propiedades/PanelPropiedades.h"
#include "Kit/Dialogos/BotonDialogoEditor.h"
#include "Kit/Dialogos/DesplegableEditor.h"
#include "Plataforma/Backend/AuthBackend.h"
#include "Plataforma/Backend/ClienteBackend.h"
#include "Plataforma/Toolkit/Navegador.h"
#include "Plataforma/Toolkit/Ruta.h"
#include "Vivo/Visor/ArchivoBotonVisor.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using namespace ApoyoEdicion;
using namespace Propiedades;

// --- Sin widgets ---

TEST(AccionBotonPanel, AvisosDeDestinoYArchivo)
{
    // The destinations that exist for this test. An action that goes to a screen is compared
    // against this list, so the id "borrada", which is not in it, warns exactly like an action
    // with no destination at all, while "p2" does not warn.
    const QList<DestinoAccion> pantallas{{u"p1"_s, u"Sala"_s}, {u"p2"_s, u"Cámara"_s}};
    struct Caso
    {
        // The two fields are the input and the expected warning; nullopt means that no warning may
        // appear, which is different from an empty text.
        AccionBoton accion;
        std::optional<QString> aviso;
    };
    const Caso casos[] = {
        {accionNuevaBoton(), u"Sin destino: el botón no hará nada."_s},
        {AccionBoton(TipoAccionBoton::irAPantalla, u"borrada"_s), u"Sin destino: el botón no hará nada."_s},
        {AccionBoton(TipoAccionBoton::irAPantalla, u"p2"_s), std::nullopt},
        {AccionBoton(TipoAccionBoton::volver), std::nullopt},
        {AccionBoton(TipoAccionBoton::abrirArchivo), u"Sin archivo: el botón no hará nada."_s},
        {AccionBoton(TipoAccionBoton::abrirArchivo, std::nullopt, ArchivoBoton(u"r"_s, u"a.pdf"_s)),
         std::nullopt},
    };
    // The type is printed as a number to help find the failing row. The first three rows share
    // irAPantalla, so for those the number alone does not tell them apart and the compared texts
    // do.
    for (const Caso& c : casos)
        EXPECT_EQ(avisoAccion(c.accion, pantallas), c.aviso) << int(c.accion.tipo());
    // Encender "Actúa como botón" da una acción que ya avisa.
    EXPECT_EQ(accionNuevaBoton().tipo(), TipoAccionBoton::irAPantalla);
    // A new action has no destination id, rather than an empty one. The panel tests below compare
    // whole elements against accionNuevaBoton(), so a change in these defaults also changes what
    // they expect.
    EXPECT_FALSE(accionNuevaBoton().pantallaId().has_value());
    EXPECT_EQ(accionNuevaBoton().modoVisor(), ModoVisorArchivo::diagrama);
}

TEST(AccionBotonPanel, LineaDelArchivo)
{
    // Sizes use steps of 1024 and a decimal comma: 3500000 / 1048576 = 3.34, shown as "3,3 MB".
    // Steps of 1000 would give 3,5 and fail here.
    EXPECT_EQ(lineaArchivoBoton(ArchivoBoton(u"r"_s, u"Manual.PDF"_s, 3500000)), u"PDF · 3,3 MB"_s);
    // With no known size the line is just the type, without the separating dot.
    EXPECT_EQ(lineaArchivoBoton(ArchivoBoton(u"r"_s, u"Manual.PDF"_s)), u"PDF"_s);
    // The type comes from what follows the last dot, in capitals, so "planos.v2.dwg.html" gives
    // HTML and not DWG. 2048 bytes are exactly 2 KB and carry no decimals.
    EXPECT_EQ(lineaArchivoBoton(ArchivoBoton(u"r"_s, u"planos.v2.dwg.html"_s, 2048)), u"HTML · 2 KB"_s);
}

TEST(AccionBotonPanel, ElArchivoSePierdeAlPasarPorUnaPantalla)
{
    const ArchivoBoton plano(u"7/plano.pdf"_s, u"plano.pdf"_s, 10);
    // The mode is deliberately not the default one (diagrama), so that the checks below can tell a
    // mode that was kept from one that was reset.
    const AccionBoton conArchivo(TipoAccionBoton::abrirArchivo, std::nullopt, plano,
                                 ModoVisorArchivo::ventana);
    // The option key joins a prefix and the screen id, here "pantalla:" and "p2". The expected
    // action is built from the type and the id alone, so it carries neither the file nor the
    // window mode.
    const AccionBoton pantalla = accionElegida(conArchivo, u"pantalla:p2"_s);
    EXPECT_EQ(pantalla, AccionBoton(TipoAccionBoton::irAPantalla, u"p2"_s));
    // This starts from the result of the previous choice, which no longer holds the file, so
    // choosing "archivo" has nothing to bring back.
    EXPECT_FALSE(accionElegida(pantalla, u"archivo"_s).archivo().has_value());
    // Elegir otra vez "Abrir archivo" con él puesto lo conserva, con su modo.
    EXPECT_EQ(accionElegida(conArchivo, u"archivo"_s), conArchivo);
    EXPECT_EQ(accionElegida(conArchivo, u"volver"_s), AccionBoton(TipoAccionBoton::volver));
}

// --- En el panel ---

namespace BotonAccionTestInterno {

// Teclea `texto` carácter a carácter (también los que no tienen tecla propia, como los acentuados).
void escribir(QWidget* campo, const QString& texto)
{
    // The text travels inside each event and the key code stays unknown, so "é" goes in without
    // depending on a keyboard layout. sendEvent delivers at once and does not take ownership,
    // which is why the events can live on the stack; postEvent would need them on the heap.
    for (QChar ch : texto) {
        QKeyEvent pulsada(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(campo, &pulsada);
        QKeyEvent soltada(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(campo, &soltada);
    }
}

// The document shared by the panel tests. "B" points to a screen that does not exist, and "N" is
// the one among I, Z, M, N and C that already has an action. The order of the screens p1, p2 and
// p3 also matters, because the tests choose destinations by their position in the list.
const std::string pantallas =
    pantalla("p1", "Sala",
             R"({"id":"B","tipo":"boton",)" + marco(10, 10, 160, 44) +
                 R"(,"texto":"Ir","accion":{"tipo":"irAPantalla","pantallaId":"borrada"}},)"
                 R"({"id":"P","tipo":"parametro",)" +
                 marco(10, 100, 200, 100) +
                 R"(,"controlUuid":"u1","parametroId":4,"nombre":"Consigna","equipo":"Central",)"
                 R"("categoria":"SET_POINT","permitirEscritura":true},)"
                 // Una imagen que no se amplía y otra que sí; un modelo que gira con el ratón y otro que no
                 // y ya vuelve atrás; una tarjeta.
                 R"({"id":"I","tipo":"imagen",)" +
                 marco(300, 10, 100, 100) + R"(,"url":""},)" + R"({"id":"Z","tipo":"imagen",)" +
                 marco(420, 10, 100, 100) + R"(,"url":"","efectos":{"ampliarAlPulsar":true}},)" +
                 R"({"id":"M","tipo":"modelo3d",)" + marco(300, 200, 200, 200) +
                 R"(,"url":"modelos/bomba.glb","autoRotar":false},)" + R"({"id":"N","tipo":"modelo3d",)" +
                 marco(520, 200, 200, 200) +
                 R"(,"url":"modelos/bomba.glb","autoRotar":false,"interactivo":false,)"
                 R"("accion":{"tipo":"volver"}},)"
                 R"({"id":"C","tipo":"tarjeta",)" +
                 marco(300, 450, 300, 200) + R"(,"titulo":"Cámaras"})") +
    "," + pantalla("p2", "Cámara 1") + "," + pantalla("p3", "Cámara 2");

// La acción de un elemento de los que pueden hacer de botón.
std::optional<AccionBoton> accionDe(const PunteroElemento& e)
{
    // Each cast gives null when the element is of another type, so the first one that fits
    // decides.
    if (auto i = std::dynamic_pointer_cast<const ElementoImagen>(e))
        return i->accion();
    if (auto m = std::dynamic_pointer_cast<const Elemento3D>(e))
        return m->accion();
    if (auto t = std::dynamic_pointer_cast<const ElementoTarjeta>(e))
        return t->accion();
    // A nullopt alone would look like "has no action", so an element of another type, or one that
    // was not found, is marked as a failure. The failure is not fatal and the caller goes on with
    // the nullopt.
    ADD_FAILURE() << "no hace de botón";
    return std::nullopt;
}

} // namespace BotonAccionTestInterno

class AccionEnPanel : public ApoyoPanel::ConCajaTemporal
{
protected:
    // Nothing is selected here: each test selects its element, and some of them edit the document
    // before doing so. The controller has to exist before the panel, which receives it as a plain
    // pointer.
    void SetUp() override
    {
        c = std::make_unique<EditorDiagramaController>(leer(documento(BotonAccionTestInterno::pantallas)));
        navegador.empujar(pagina);
        auto* capa = new QVBoxLayout(pagina);
        AccionesPanelPropiedades acciones;
        // The counter goes up before the first suspension and before the refusal check. It
        // therefore counts uploads that were started, refused ones included, and not those that
        // finished.
        acciones.subirArchivoBoton = [this]() -> QCoro::Task<std::optional<ArchivoBoton>> {
            ++subidas;
            // Una subida rechazada: el aviso es cosa de la pantalla del editor, aquí no llega nada.
            if (rechazar)
                co_return std::nullopt;
            auto subida = subir();
            co_return co_await std::move(subida);
        };
        panel = new PanelPropiedades(c.get(), std::move(acciones), pagina);
        capa->addWidget(panel);
        UtilWidgets::mostrar(&navegador, QSize(700, 1100));
        // Qt gives the keyboard focus to widgets of the active window, so the window is made
        // active without relying on the desktop to do it.
        QApplication::setActiveWindow(&navegador);
    }
    void TearDown() override
    {
        // A test can end with a dialog still open, for instance when an assertion cuts it short.
        // Each modal route is taken out and given 320 ms of fake time before looking at the next
        // one, and the page below is left in place.
        while (navegador.rutaSuperior() && navegador.rutaSuperior()->esModal()) {
            navegador.sacar();
            pasar(320ms);
        }
        pasar(320ms);
        UtilWidgets::procesar();
    }
    void pasar(std::chrono::milliseconds ms)
    {
        // Advances in frames of 16 ms plus whatever remains: 250 ms are 15 frames of 16 and one of
        // 10. Both calls to min see the same value, because the subtraction runs after the body.
        // Events are handled after each jump, so what one frame triggers is ready for the next;
        // with 0 ms nothing runs, not even the events.
        for (; ms > 0ms; ms -= std::min(ms, 16ms)) {
            reloj.saltar(std::min(ms, 16ms));
            UtilWidgets::procesar();
        }
    }
    // Gives null when no row has that key, and the tests use that to check that a row has gone.
    // They look rows up again after most edits instead of keeping the old pointer.
    template <class W> W* fila(const QString& clave) { return ApoyoPanel::fila<W>(panel->lista(), clave); }
    template <class E> std::shared_ptr<const E> elemento(const QString& id)
    {
        // Looks in the current screen on each call. Edits replace the element by a changed copy,
        // so a pointer kept from before still shows the old state; call this again after an edit.
        // It gives null if the id is missing or the type is another.
        return std::dynamic_pointer_cast<const E>(buscar(c->pantalla(), id));
    }
    void elegir(DesplegableEditor* d, int indice)
    {
        // A fatal assertion leaves just this helper, not the test that called it. That is why the
        // callers wrap it in ASSERT_NO_FATAL_FAILURE.
        ASSERT_NE(d, nullptr);
        // Chooses by position without opening the list, then leaves time for the panel to settle.
        d->elegir(indice);
        pasar(250ms);
    }
    static QStringList etiquetas(const DesplegableEditor* d)
    {
        // Keeps the order of the options, so comparing the result also checks the positions that
        // elegir() uses.
        QStringList r;
        for (const auto& o : d->opciones())
            r << o.etiqueta;
        return r;
    }
    // La subida de verdad: un PDF pequeño al almacenamiento de archivos de botón del backend de pruebas.
    QCoro::Task<std::optional<ArchivoBoton>> subir()
    {
        // The user, the session and the repository are created on the first upload of a test and
        // reused by later ones. The repository is stored once the login has succeeded, so after a
        // failed login the next call starts again with another user.
        if (!repositorio) {
            auto& servidor = ServidorBackendPrueba::instancia();
            // The counter separates the users of several tests in one process, and the process
            // number separates test programs that run at the same time against the same server.
            // The first user of process 1234 gets the name "boton-accion1x1234".
            static int n = 0;
            const std::string correo = "boton-accion" + std::to_string(++n) + "x" +
                                       std::to_string(QCoreApplication::applicationPid()) + "@velmora.test";
            servidor.crearUsuario(correo, "Secreto-1", "admin", "Botones");
            cliente = std::make_unique<ClienteBackend>(servidor.url(), servidor.claveAnon(),
                                                       ClienteBackend::Opciones{});
            auto sesion =
                cliente->auth()->iniciarSesionConContrasena(QString::fromStdString(correo), u"Secreto-1"_s);
            const auto r = co_await std::move(sesion);
            if (!r.ok())
                co_return std::nullopt;
            repositorio = std::make_unique<ArchivosDiagramaRepositorio>(cliente.get());
        }
        auto subida = subirArchivoBotonElegido(u"Manual.PDF"_s, pdf.size(), pdf, {}, 41, repositorio.get());
        auto r = co_await std::move(subida);
        // An error ends in the same nullopt as a refused upload, so the button keeps what it had.
        // A test that expects the file notices it because its wait is not fulfilled.
        if (!r.ok())
            co_return std::nullopt;
        co_return r.valor();
    }
    // Abre el diálogo con `abrir`, teclea la contraseña en los dos campos y pulsa "Proteger".
    void proteger(QAbstractButton* abrir, const QString& contrasena)
    {
        ASSERT_NE(abrir, nullptr);
        UtilWidgets::clic(abrir);
        // The dialog has to be open before it is searched for; clicking only starts the opening.
        pasar(320ms);
        auto* d = navegador.findChild<DialogoNueva*>();
        ASSERT_NE(d, nullptr);
        // Both fields get the same text. The keys are sent straight to each field, so it does not
        // matter which one has the focus.
        BotonAccionTestInterno::escribir(d->campo(), contrasena);
        BotonAccionTestInterno::escribir(d->repetida(), contrasena);
        UtilWidgets::clic(navegador.findChild<BotonDialogoPrincipal*>(u"protegerContrasenaNueva"_s));
        pasar(320ms);
        // The closed dialog may still be waiting for its deferred deletion. Without handling it
        // now, findChild could still find it and the next check would fail.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(navegador.findChild<DialogoNueva*>(), nullptr);
    }

    const QByteArray pdf = "%PDF-1.4 manual de la central";
    RelojFalso reloj;
    // Members are destroyed from last to first, so this order matters: repositorio goes before the
    // cliente it points to, and navegador, which shows the panel, goes before the controller that
    // the panel uses. The fake clock outlives them all.
    std::unique_ptr<EditorDiagramaController> c;
    Navegador navegador;
    QWidget* pagina = new QWidget;
    PanelPropiedades* panel = nullptr;
    std::unique_ptr<ClienteBackend> cliente;
    std::unique_ptr<ArchivosDiagramaRepositorio> repositorio;
    int subidas = 0;
    // When true, the upload action answers nullopt without reaching subir(), so no server is
    // needed.
    bool rechazar = false;
};

TEST_F(AccionEnPanel, OpcionesAvisosYDestinoBorrado)
{
    c->seleccionar(u"B"_s);
    UtilWidgets::procesar();
    auto* selector = fila<SelectorAccion>(u"accion"_s);
    ASSERT_NE(selector, nullptr);
    DesplegableEditor* d = selector->desplegable();
    // These positions are the ones passed to elegir() in the tests: 0 to 2 are the screens in
    // document order, with the current one marked, 3 is "Volver atrás" and 4 is "Abrir archivo".
    EXPECT_EQ(etiquetas(d), (QStringList{u"Sala (esta)"_s, u"Cámara 1"_s, u"Cámara 2"_s, u"Volver atrás"_s,
                                         u"Abrir archivo"_s}));
    // Un destino que ya no está: sin nada elegido, con su aviso, y el id sigue guardado.
    EXPECT_EQ(d->indiceElegido(), -1);
    EXPECT_EQ(d->textoMostrado(), u"Elegir destino…"_s);
    EXPECT_EQ(selector->textoAviso(), std::optional<QString>(u"Sin destino: el botón no hará nada."_s));
    EXPECT_EQ(elemento<ElementoBoton>(u"B"_s)->accion().pantallaId(), std::optional<QString>(u"borrada"_s));

    // Steps are compared with the count just before the change, so the test does not depend on
    // what the history already held. One choice must be one step to undo.
    const qsizetype pasos = c->pasosDeshacer();
    ASSERT_NO_FATAL_FAILURE(elegir(d, 1));
    EXPECT_EQ(elemento<ElementoBoton>(u"B"_s)->accion(), AccionBoton(TipoAccionBoton::irAPantalla, u"p2"_s));
    EXPECT_EQ(c->pasosDeshacer(), pasos + 1);
    selector = fila<SelectorAccion>(u"accion"_s);
    EXPECT_EQ(selector->desplegable()->indiceElegido(), 1);
    EXPECT_FALSE(selector->textoAviso().has_value());

    // "Abrir archivo" sin archivo: su caja para subirlo, "Se abre en" y el aviso.
    ASSERT_NO_FATAL_FAILURE(elegir(selector->desplegable(), 4));
    EXPECT_EQ(elemento<ElementoBoton>(u"B"_s)->accion().tipo(), TipoAccionBoton::abrirArchivo);
    selector = fila<SelectorAccion>(u"accion"_s);
    EXPECT_TRUE(selector->conArchivo());
    EXPECT_TRUE(selector->archivo()->isVisibleTo(selector));
    // The tests use three values of aspecto(): 0 while uploading, 1 with no file and 2 with a
    // file.
    EXPECT_EQ(selector->archivo()->aspecto(), 1);
    EXPECT_EQ(selector->textoAviso(), std::optional<QString>(u"Sin archivo: el botón no hará nada."_s));
    // Choosing "Abrir archivo" starts in the diagram mode, so this is the help text for that mode
    // and not the one for the window.
    EXPECT_EQ(selector->ayudaModo()->texto(), u"Ocupa todo el diagrama, sin tapar el resto de la app."_s);

    // "Volver atrás" no avisa y quita la caja del archivo.
    ASSERT_NO_FATAL_FAILURE(elegir(selector->desplegable(), 3));
    EXPECT_EQ(elemento<ElementoBoton>(u"B"_s)->accion(), AccionBoton(TipoAccionBoton::volver));
    selector = fila<SelectorAccion>(u"accion"_s);
    EXPECT_FALSE(selector->textoAviso().has_value());
    EXPECT_FALSE(selector->archivo()->isVisibleTo(selector));
}

TEST_F(AccionEnPanel, DosPulsacionesSubenUnArchivoQueSeConservaEntreModosYSePierdeConUnaPantalla)
{
    // The document is changed before selecting, so the panel already opens with the upload box
    // showing. The copy receives just the action and keeps the remaining fields; the unchecked
    // cast is valid because "B" is a button.
    Edicion::actualizarElemento(*c, u"B"_s, [](const PunteroElemento& e) -> PunteroElemento {
        return std::static_pointer_cast<const ElementoBoton>(e)->copyWith(
            {.accion = AccionBoton(TipoAccionBoton::abrirArchivo)});
    });
    c->seleccionar(u"B"_s);
    UtilWidgets::procesar();
    auto* selector = fila<SelectorAccion>(u"accion"_s);
    ASSERT_NE(selector, nullptr);
    ArchivoDeBoton* archivo = selector->archivo();
    // Dos pulsaciones seguidas, antes de que llegue nada: una sola subida.
    archivo->botonSubir()->click();
    // The busy state is set within the click itself. No events are handled between the two clicks,
    // so this state is what must stop the second one; setting it later would start two uploads.
    EXPECT_TRUE(archivo->subiendo());
    EXPECT_EQ(archivo->aspecto(), 0);
    archivo->botonSubir()->click();
    // The upload waits for real server replies, which the fake clock cannot bring forward. It
    // therefore waits for the condition instead of advancing a fixed time.
    ASSERT_TRUE(esperarQue([&] { return elemento<ElementoBoton>(u"B"_s)->accion().archivo().has_value(); }));
    EXPECT_EQ(subidas, 1);
    // A copy, because the element is replaced by the edits that follow and the same file must
    // still be found after them.
    const ArchivoBoton subido = *elemento<ElementoBoton>(u"B"_s)->accion().archivo();
    EXPECT_EQ(subido.nombre(), u"Manual.PDF"_s);
    EXPECT_EQ(subido.tamano(), std::optional<qint64>(pdf.size()));
    // Lo guardado en el almacenamiento es lo subido.
    auto bajada = esperar(repositorio->descargarArchivoBoton(subido.ruta()));
    ASSERT_TRUE(bajada.ok());
    EXPECT_EQ(bajada.valor(), pdf);

    selector = fila<SelectorAccion>(u"accion"_s);
    archivo = selector->archivo();
    EXPECT_FALSE(archivo->subiendo());
    EXPECT_EQ(archivo->aspecto(), 2);
    EXPECT_EQ(archivo->nombre()->text(), u"Manual.PDF"_s);
    // The expected size comes from the same formatting function, so this checks how the line is
    // put together. The number format itself is covered by LaLineaDelArchivo's fixed examples
    // above.
    EXPECT_EQ(archivo->linea()->text(), u"PDF · "_s + tamanoLegible(pdf.size()));
    EXPECT_FALSE(selector->textoAviso().has_value());

    // "Ventana" y de vuelta a "Diagrama": el archivo sigue.
    Segmentado* modo = selector->modo();
    // Option 1 is "Ventana" and option 0 is "Diagrama". The click goes to the centre of the
    // option's rectangle, since both belong to a single widget.
    UtilWidgets::clic(modo, modo->rectOpcion(1).center().toPoint());
    UtilWidgets::procesar();
    EXPECT_EQ(elemento<ElementoBoton>(u"B"_s)->accion(),
              AccionBoton(TipoAccionBoton::abrirArchivo, std::nullopt, subido, ModoVisorArchivo::ventana));
    selector = fila<SelectorAccion>(u"accion"_s);
    EXPECT_EQ(selector->ayudaModo()->texto(),
              u"En una ventana sobre el diagrama; al pulsar fuera, se cierra."_s);
    modo = selector->modo();
    UtilWidgets::clic(modo, modo->rectOpcion(0).center().toPoint());
    UtilWidgets::procesar();
    EXPECT_EQ(elemento<ElementoBoton>(u"B"_s)->accion().archivo(), std::optional<ArchivoBoton>(subido));

    // Por una pantalla y de vuelta a "Abrir archivo": sin archivo.
    ASSERT_NO_FATAL_FAILURE(elegir(fila<SelectorAccion>(u"accion"_s)->desplegable(), 2));
    ASSERT_NO_FATAL_FAILURE(elegir(fila<SelectorAccion>(u"accion"_s)->desplegable(), 4));
    // The whole action is compared, so the window mode and the destination must be gone as well as
    // the file.
    EXPECT_EQ(elemento<ElementoBoton>(u"B"_s)->accion(), AccionBoton(TipoAccionBoton::abrirArchivo));
    EXPECT_EQ(fila<SelectorAccion>(u"accion"_s)->archivo()->aspecto(), 1);
}

TEST_F(AccionEnPanel, ActuaComoBotonAvisaEnSeguidaYApagadoQuitaLaAccion)
{
    c->seleccionar(u"P"_s);
    UtilWidgets::procesar();
    auto* interruptor = fila<Interruptor>(u"como_boton_P_activo"_s);
    ASSERT_NE(interruptor, nullptr);
    EXPECT_FALSE(interruptor->valor());
    // Until the switch is on, the action row does not exist; it is not merely hidden.
    EXPECT_EQ(fila<SelectorAccion>(u"como_boton_P_accion"_s), nullptr);
    const qsizetype pasos = c->pasosDeshacer();
    UtilWidgets::clic(interruptor->boton());
    UtilWidgets::procesar();
    // Turning the switch on stores a complete action that has no destination yet, so the warning
    // appears before the user chooses anything.
    EXPECT_EQ(elemento<ElementoParametro>(u"P"_s)->accion(), std::optional<AccionBoton>(accionNuevaBoton()));
    EXPECT_EQ(c->pasosDeshacer(), pasos + 1);
    auto* selector = fila<SelectorAccion>(u"como_boton_P_accion"_s);
    ASSERT_NE(selector, nullptr);
    EXPECT_EQ(selector->textoAviso(), std::optional<QString>(u"Sin destino: el botón no hará nada."_s));
    // Se puede escribir el valor: la ayuda dice lo que hace en su lugar.
    auto* ayuda = fila<Ayuda>(u"como_boton_P_ayuda"_s);
    ASSERT_NE(ayuda, nullptr);
    // This text depends on "permitirEscritura" being true for "P" in the document.
    EXPECT_EQ(ayuda->texto(), u"Al pulsarlo hace esto en lugar de cambiar su valor."_s);

    UtilWidgets::clic(fila<Interruptor>(u"como_boton_P_activo"_s)->boton());
    UtilWidgets::procesar();
    EXPECT_FALSE(elemento<ElementoParametro>(u"P"_s)->accion().has_value());
    EXPECT_EQ(fila<SelectorAccion>(u"como_boton_P_accion"_s), nullptr);
}

TEST_F(AccionEnPanel, ContrasenaNuevaRecuerdaCambiarlaConservaYDosSonDistintas)
{
    c->seleccionar(u"B"_s);
    UtilWidgets::procesar();
    auto* seccion = fila<SeccionContrasena>(u"contrasena_B_cuerpo"_s);
    ASSERT_NE(seccion, nullptr);
    EXPECT_FALSE(seccion->protegida());
    ASSERT_NO_FATAL_FAILURE(proteger(seccion->proteger(), u"abre sésamo"_s));
    const auto primera = elemento<ElementoBoton>(u"B"_s)->contrasena();
    ASSERT_TRUE(primera.has_value());
    EXPECT_TRUE(primera->recordar());
    EXPECT_TRUE(primera->comprueba(u"abre sésamo"_s));
    // The check distinguishes accents: "sesamo" does not open what was protected with "sésamo".
    EXPECT_FALSE(primera->comprueba(u"abre sesamo"_s));

    // Sin recordar y después otra: la nueva sigue sin recordar.
    seccion = fila<SeccionContrasena>(u"contrasena_B_cuerpo"_s);
    ASSERT_TRUE(seccion->protegida());
    UtilWidgets::clic(seccion->recordar()->boton());
    UtilWidgets::procesar();
    const auto sinRecordar = elemento<ElementoBoton>(u"B"_s)->contrasena();
    ASSERT_TRUE(sinRecordar.has_value());
    EXPECT_FALSE(sinRecordar->recordar());
    // Changing whether it is remembered keeps the salt and the hash, so the password stays valid
    // without typing it again.
    EXPECT_EQ(sinRecordar->huella(), primera->huella());
    EXPECT_EQ(sinRecordar->sal(), primera->sal());
    ASSERT_NO_FATAL_FAILURE(
        proteger(fila<SeccionContrasena>(u"contrasena_B_cuerpo"_s)->cambiar(), u"abre sésamo"_s));
    const auto segunda = elemento<ElementoBoton>(u"B"_s)->contrasena();
    ASSERT_TRUE(segunda.has_value());
    EXPECT_FALSE(segunda->recordar());
    // La misma contraseña, con otra sal y otra huella.
    EXPECT_NE(segunda->sal(), primera->sal());
    // The salt is new for each password that is set, and it enters the hash. Equal passwords
    // therefore cannot be recognised by comparing the stored values, so the tests must use
    // comprueba() and not an equality of hashes.
    EXPECT_NE(segunda->huella(), primera->huella());
    EXPECT_TRUE(segunda->comprueba(u"abre sésamo"_s));

    // Quitarla, un paso.
    const qsizetype pasos = c->pasosDeshacer();
    UtilWidgets::clic(fila<SeccionContrasena>(u"contrasena_B_cuerpo"_s)->quitar());
    UtilWidgets::procesar();
    EXPECT_FALSE(elemento<ElementoBoton>(u"B"_s)->contrasena().has_value());
    EXPECT_EQ(c->pasosDeshacer(), pasos + 1);
    EXPECT_FALSE(fila<SeccionContrasena>(u"contrasena_B_cuerpo"_s)->protegida());
}

TEST_F(AccionEnPanel, UnaSubidaRechazadaNoCambiaElArchivoYDejaSubirOtraVez)
{
    const ArchivoBoton antes(u"5/antes.pdf"_s, u"antes.pdf"_s, 100);
    Edicion::actualizarElemento(*c, u"B"_s, [antes](const PunteroElemento& e) -> PunteroElemento {
        return std::static_pointer_cast<const ElementoBoton>(e)->copyWith(
            {.accion = AccionBoton(TipoAccionBoton::abrirArchivo, std::nullopt, antes)});
    });
    c->seleccionar(u"B"_s);
    UtilWidgets::procesar();
    rechazar = true;
    const qsizetype pasos = c->pasosDeshacer();
    ArchivoDeBoton* archivo = fila<SelectorAccion>(u"accion"_s)->archivo();
    EXPECT_EQ(archivo->aspecto(), 2);
    // The refused upload finishes without waiting for anything external, so handling the pending
    // events once is enough here.
    UtilWidgets::clic(archivo->botonCambiar());
    UtilWidgets::procesar();
    EXPECT_EQ(subidas, 1);
    EXPECT_FALSE(archivo->subiendo());
    EXPECT_EQ(archivo->aspecto(), 2);
    EXPECT_EQ(elemento<ElementoBoton>(u"B"_s)->accion().archivo(), std::optional<ArchivoBoton>(antes));
    // A refusal must not leave an empty step in the history, or the user would undo something that
    // changed nothing.
    EXPECT_EQ(c->pasosDeshacer(), pasos);
    // Sin el indicador puesto, otra pulsación vuelve a subir.
    UtilWidgets::clic(archivo->botonCambiar());
    UtilWidgets::procesar();
    EXPECT_EQ(subidas, 2);
}

TEST_F(AccionEnPanel, ActuaComoBotonEnImagenModelo3DYTarjetaConLaAyudaDeCadaUno)
{
    struct Caso
    {
        QString id;
        // nullopt means that there must be no help row at all.
        std::optional<QString> ayuda;
    };
    const Caso casos[] = {
        {u"I"_s, std::nullopt},
        {u"Z"_s, u"Al pulsarla hace esto en lugar de abrirse a pantalla completa."_s},
        {u"M"_s, u"Un toque hace esto; arrastrar lo sigue girando. Los puntos se ven, pero no se pulsan."_s},
        {u"N"_s, u"Un toque hace esto. Los puntos se ven, pero no se pulsan."_s},
        {u"C"_s, std::nullopt},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.id.toStdString());
        const QString clave = u"como_boton_"_s + caso.id;
        c->seleccionar(caso.id);
        UtilWidgets::procesar();
        auto* interruptor = fila<Interruptor>(clave + u"_activo"_s);
        ASSERT_NE(interruptor, nullptr);
        // True for "N" alone, which comes with "volver". For the others the test turns the switch
        // on first, so that from there on all five have an action.
        const bool teniaAccion = BotonAccionTestInterno::accionDe(buscar(c->pantalla(), caso.id)).has_value();
        EXPECT_EQ(interruptor->valor(), teniaAccion);
        if (!teniaAccion) {
            EXPECT_EQ(fila<SelectorAccion>(clave + u"_accion"_s), nullptr);
            // Encenderlo da una acción sin destino, un paso, y su aviso en seguida.
            const qsizetype pasos = c->pasosDeshacer();
            UtilWidgets::clic(interruptor->boton());
            UtilWidgets::procesar();
            EXPECT_EQ(BotonAccionTestInterno::accionDe(buscar(c->pantalla(), caso.id)),
                      std::optional<AccionBoton>(accionNuevaBoton()));
            EXPECT_EQ(c->pasosDeshacer(), pasos + 1);
        }
        auto* selector = fila<SelectorAccion>(clave + u"_accion"_s);
        ASSERT_NE(selector, nullptr);
        // The actions just turned on have no destination and warn; "volver" needs none and does
        // not.
        EXPECT_EQ(selector->textoAviso().has_value(), !teniaAccion);
        auto* ayuda = fila<Ayuda>(clave + u"_ayuda"_s);
        // A missing row is turned into nullopt, so a row that should not be there and a row that
        // is absent both show up in one comparison.
        EXPECT_EQ(ayuda ? std::optional<QString>(ayuda->texto()) : std::nullopt, caso.ayuda);
        EXPECT_NE(fila<SeccionContrasena>(clave + u"_contrasena_cuerpo"_s), nullptr);
        // Apagarlo la quita, otro paso.
        const qsizetype pasos = c->pasosDeshacer();
        UtilWidgets::clic(fila<Interruptor>(clave + u"_activo"_s)->boton());
        UtilWidgets::procesar();
        EXPECT_FALSE(BotonAccionTestInterno::accionDe(buscar(c->pantalla(), caso.id)).has_value());
        EXPECT_EQ(c->pasosDeshacer(), pasos + 1);
        EXPECT_EQ(fila<SelectorAccion>(clave + u"_accion"_s), nullptr);
    }
}

TEST_F(AccionEnPanel, LaPrimeraAccionDeUnModeloLoPoneAGirarYCambiarlaOQuitarlaNo)
{
    const auto modelo = [&](const QString& id) { return elemento<Elemento3D>(id); };
    // Sin acción ni giro: la primera acción enciende "Girar solo" en el mismo paso.
    c->seleccionar(u"M"_s);
    UtilWidgets::procesar();
    const qsizetype pasos = c->pasosDeshacer();
    UtilWidgets::clic(fila<Interruptor>(u"como_boton_M_activo"_s)->boton());
    UtilWidgets::procesar();
    ASSERT_TRUE(modelo(u"M"_s)->accion().has_value());
    EXPECT_TRUE(modelo(u"M"_s)->autoRotar());
    EXPECT_EQ(c->pasosDeshacer(), pasos + 1);
    // A single undo has to remove the action and the rotation together. If they were two steps,
    // one of these two checks would fail.
    c->deshacer();
    UtilWidgets::procesar();
    EXPECT_FALSE(modelo(u"M"_s)->accion().has_value());
    EXPECT_FALSE(modelo(u"M"_s)->autoRotar());

    // Con una acción ya puesta: otro destino y quitarla dejan el giro apagado.
    c->seleccionar(u"N"_s);
    UtilWidgets::procesar();
    // "N" already has "volver", so going to "p2" changes an action instead of adding the first
    // one, and the rotation must stay off.
    ASSERT_NO_FATAL_FAILURE(elegir(fila<SelectorAccion>(u"como_boton_N_accion"_s)->desplegable(), 1));
    EXPECT_EQ(modelo(u"N"_s)->accion(),
              std::optional<AccionBoton>(AccionBoton(TipoAccionBoton::irAPantalla, u"p2"_s)));
    EXPECT_FALSE(modelo(u"N"_s)->autoRotar());
    UtilWidgets::clic(fila<Interruptor>(u"como_boton_N_activo"_s)->boton());
    UtilWidgets::procesar();
    EXPECT_FALSE(modelo(u"N"_s)->accion().has_value());
    EXPECT_FALSE(modelo(u"N"_s)->autoRotar());
}

TEST_F(AccionEnPanel, ApagarActuaComoBotonEnUnaTarjetaQuitaLaAccionYSuContrasena)
{
    c->seleccionar(u"C"_s);
    UtilWidgets::procesar();
    UtilWidgets::clic(fila<Interruptor>(u"como_boton_C_activo"_s)->boton());
    UtilWidgets::procesar();
    auto* seccion = fila<SeccionContrasena>(u"como_boton_C_contrasena_cuerpo"_s);
    ASSERT_NE(seccion, nullptr);
    ASSERT_NO_FATAL_FAILURE(proteger(seccion->proteger(), u"tarjeta-1"_s));
    // This pointer keeps the element as it was with its password. After turning the switch off,
    // the test asks for the element again to see the new state.
    const auto conContrasena = elemento<ElementoTarjeta>(u"C"_s);
    ASSERT_TRUE(conContrasena->accion().has_value());
    ASSERT_TRUE(conContrasena->contrasena().has_value());
    EXPECT_TRUE(conContrasena->contrasena()->recordar());
    EXPECT_TRUE(fila<SeccionContrasena>(u"como_boton_C_contrasena_cuerpo"_s)->protegida());

    UtilWidgets::clic(fila<Interruptor>(u"como_boton_C_activo"_s)->boton());
    UtilWidgets::procesar();
    EXPECT_FALSE(elemento<ElementoTarjeta>(u"C"_s)->accion().has_value());
    // The password goes away with the action, so turning the switch on later cannot bring back an
    // old one.
    EXPECT_FALSE(elemento<ElementoTarjeta>(u"C"_s)->contrasena().has_value());
}

TEST_F(AccionEnPanel, LaCajaDelArchivoCambiaDeAltoAlCambiarDeAspecto)
{
    // Changes the file directly in the document, with no upload. The inner function copies the
    // value, so it does not depend on the parameter of the outer one.
    const auto ponerArchivo = [&](std::optional<ArchivoBoton> a) {
        Edicion::actualizarElemento(*c, u"B"_s, [a](const PunteroElemento& e) -> PunteroElemento {
            return std::static_pointer_cast<const ElementoBoton>(e)->copyWith(
                {.accion = AccionBoton(TipoAccionBoton::abrirArchivo, std::nullopt, a)});
        });
    };
    ponerArchivo(std::nullopt);
    c->seleccionar(u"B"_s);
    UtilWidgets::procesar();
    // Lets the opening animations finish, because the height measured next is the reference for
    // the whole test.
    pasar(400ms);
    ArchivoDeBoton* archivo = fila<SelectorAccion>(u"accion"_s)->archivo();
    ASSERT_EQ(archivo->aspecto(), 1);
    const int sinArchivo = archivo->height();
    EXPECT_EQ(sinArchivo, archivo->altoNatural()) << "mide lo que su aspecto, no más";

    // Con archivo: crece en 220 ms, a medio camino a la mitad.
    ponerArchivo(ArchivoBoton(u"5/plano.pdf"_s, u"plano.pdf"_s, 2048));
    UtilWidgets::procesar();
    // The panel must keep the same widget when the file changes. With a new one there would be no
    // height to animate from, and the pointer used below would be the old one.
    ASSERT_EQ(fila<SelectorAccion>(u"accion"_s)->archivo(), archivo);
    ASSERT_EQ(archivo->aspecto(), 2);
    const int conArchivo = archivo->altoNatural();
    // Leaves room for the margins of 4 used below. With a difference of 21, for example, a height
    // halfway may go from 5 to 16 above the initial one.
    ASSERT_GT(conArchivo, sinArchivo + 20);
    // Handling events does not move the fake clock, so the new aspect is already set while the
    // height is still the old one.
    EXPECT_LT(archivo->height(), sinArchivo + 4) << "el alto aún no ha cambiado";
    // 112 ms are seven whole frames, just past half of the 220 ms. The next 160 ms bring the total
    // to 272, beyond the end, so the final height can be compared exactly.
    pasar(112ms);
    EXPECT_GT(archivo->height(), sinArchivo + 4);
    EXPECT_LT(archivo->height(), conArchivo - 4);
    pasar(160ms);
    EXPECT_EQ(archivo->height(), conArchivo);

    // Sin él otra vez: mengua hasta el alto de "Subir archivo".
    ponerArchivo(std::nullopt);
    UtilWidgets::procesar();
    ASSERT_EQ(archivo->aspecto(), 1);
    pasar(112ms);
    EXPECT_LT(archivo->height(), conArchivo - 4);
    EXPECT_GT(archivo->height(), sinArchivo + 4);
    pasar(160ms);
    EXPECT_EQ(archivo->height(), sinArchivo);
}

TEST_F(AccionEnPanel, CadaAspectoDeLaContrasenaMideLoSuyo)
{
    c->seleccionar(u"B"_s);
    UtilWidgets::procesar();
    auto* seccion = fila<SeccionContrasena>(u"contrasena_B_cuerpo"_s);
    ASSERT_NE(seccion, nullptr);
    ASSERT_FALSE(seccion->protegida());
    // Sin contraseña, la ayuda mide su texto: no se estira hasta el alto de la caja de con contraseña.
    auto* ayuda = seccion->findChild<Ayuda*>();
    ASSERT_NE(ayuda, nullptr);
    ASSERT_TRUE(ayuda->isVisible());
    // A text that wraps has a height that depends on its width, so it is asked for the current
    // width; sizeHint is used when the widget has no such relation.
    const int altoAyuda =
        ayuda->hasHeightForWidth() ? ayuda->heightForWidth(ayuda->width()) : ayuda->sizeHint().height();
    EXPECT_EQ(ayuda->height(), altoAyuda);
    const int sin = seccion->height();
    ASSERT_NO_FATAL_FAILURE(proteger(seccion->proteger(), u"abre sésamo"_s));
    pasar(320ms);
    seccion = fila<SeccionContrasena>(u"contrasena_B_cuerpo"_s);
    ASSERT_TRUE(seccion->protegida());
    // The same help widget is still consulted here, so the section has to hide it when it becomes
    // protected rather than destroy it.
    EXPECT_FALSE(ayuda->isVisible());
    const int con = seccion->height();
    EXPECT_GT(con, sin);
    // Quitarla vuelve al alto de antes.
    UtilWidgets::clic(seccion->quitar());
    UtilWidgets::procesar();
    pasar(320ms);
    // The height must match exactly, so nothing of the protected state may keep taking up space
    // after the password is removed.
    EXPECT_EQ(fila<SeccionContrasena>(u"contrasena_B_cuerpo"_s)->height(), sin);
}
