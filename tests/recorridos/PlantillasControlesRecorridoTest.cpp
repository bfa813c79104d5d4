// La gestión de las plantillas de controles en manos de una persona, abierta como lo hace el asistente: desde
// el botón "Plantillas" del selector de controles visibles de la instalación de demostración "Supermercado
// Centro", con la sesión del administrador. Se busca, se pliega y se abre una sección, se arrastra una
// plantilla por su asa a otro grupo, se mira dónde se aplica otra, y se renombra y se borra un grupo. Bajo el
// Xvfb de las pruebas, con las animaciones puestas, el ratón y el teclado de verdad y la comprobación de que
// lo que enseña la ventana es lo que pinta de nuevo el mismo estado.

#include "Recorrido.h"
#include "VentanaRecorrido.h"

#include "BaseDatosPrueba.h"
#include "Esperar.h"
#include "ServidorBackendPrueba.h"

#include "Dravium/DraviumCliente.h"
#include "Kit/Marco/SnackBarUtils.h"
#include "Main/Navegacion/Pestanas/Instalaciones/ControlesVisibles/ControlesVisiblesSelector.h"
#include "Main/Navegacion/Pestanas/Instalaciones/ControlesVisibles/ControlesVisiblesSelectorController.h"
#include "Main/Navegacion/Pestanas/Instalaciones/PlantillasControles/FilaPlantilla.h"
#include "Main/Navegacion/Pestanas/Instalaciones/PlantillasControles/PaginaPlantillasControles.h"
#include "Main/Navegacion/Pestanas/Instalaciones/PlantillasControles/PlantillasControlesController.h"
#include "Main/Navegacion/Pestanas/Instalaciones/PlantillasControles/PlantillasControlesScreen.h"
#include "Main/Navegacion/Pestanas/Instalaciones/PlantillasControles/UsosPlantillaDialog.h"
#include "Plataforma/Backend/AuthBackend.h"
#include "Plataforma/Backend/ClienteBackend.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QVBoxLayout>

#include <memory>

using namespace std::chrono_literals;
using namespace Qt::StringLiterals;

namespace PlantillasControlesRecorridoTest {

// Drives the control templates page through real window events and checks the widgets, the
// database and the painted frames. The suite setup loads shared demonstration data once; SetUp
// then signs in and rebuilds the template tables, so the counts in the test are fixed. The helpers
// look widgets up by visible text, because the page can change them between steps. The test is one
// chain: the drag empties "Cámaras", which is what lets that group be deleted later without a
// question.
class PlantillasControlesRecorrido : public VentanaRecorrido
{
protected:
    // Runs once for the whole suite, before the first SetUp. What it loads is shared, so SetUp
    // puts back just the template tables that the test changes.
    static void SetUpTestSuite()
    {
        ServidorBackendPrueba::usarDispositivosNube(std::string(VELMORA_RAIZ_FUENTES) +
                                                    "/devstack/nube/dispositivos.json");
        Recorrido::cargarDemostracion(ServidorBackendPrueba::instancia());
    }

    void SetUp() override
    {
        auto& servidor = ServidorBackendPrueba::instancia();
        DraviumCliente::setUrlBase(QUrl(servidor.urlNube()));
        _cliente = std::make_unique<ClienteBackend>(servidor.url(), servidor.claveAnon(),
                                                    ClienteBackend::Opciones{});
        const auto admin = Recorrido::administrador();
        // A failed sign-in is fatal here: SetUp returns before seeding and googletest skips the
        // test body, though TearDown still runs.
        ASSERT_TRUE(esperar(_cliente->auth()->iniciarSesionConContrasena(admin.correo, admin.clave)).ok());
        auto& bd = BaseDatosPrueba::instancia();
        // Rows left by another test would break the exact counts checked below. Templates go
        // before groups because they refer to them through grupo_id.
        bd.ejecutar(
            "DELETE FROM public.plantillas_controles; DELETE FROM public.plantillas_controles_grupos;");
        // The id comes back as text, in the first column of the first returned row; that is why
        // the later inserts cast it with $1::bigint.
        const std::string centrales = bd.consultar(
            "INSERT INTO public.plantillas_controles_grupos (nombre) VALUES ('Centrales') RETURNING id")[0]
                                                                                                        [0];
        const std::string camaras = bd.consultar(
            "INSERT INTO public.plantillas_controles_grupos (nombre) VALUES ('Cámaras') RETURNING id")[0][0];
        // No template is put in this group, so its id is not kept. It still has to appear as a
        // section, and it is the one folded first.
        bd.consultar(
            "INSERT INTO public.plantillas_controles_grupos (nombre) VALUES ('Murales') RETURNING id");
        const std::string xr75 =
            bd.consultar("INSERT INTO public.plantillas_controles (nombre, library, modelo_nombre, grupo_id) "
                         "VALUES ('Centrales XR75', 'XR75', 'Dixell XR75CX', $1::bigint) RETURNING id",
                         {centrales})[0][0];
        bd.consultar("INSERT INTO public.plantillas_controles (nombre, library, modelo_nombre, grupo_id) "
                     "VALUES ('Cámara XR60', 'XR60', 'Dixell XR60CX', $1::bigint) RETURNING id",
                     {camaras});
        // Leaving out grupo_id stores a template without a group. This accounts for the fourth
        // section: three groups plus the ungrouped templates.
        bd.consultar("INSERT INTO public.plantillas_controles (nombre, library, modelo_nombre) "
                     "VALUES ('Mural abierto', 'EWPLUS', 'Eliwell EW Plus') RETURNING id");
        bd.consultar(
            "INSERT INTO public.plantillas_controles_parametros (plantilla_id, library_parameter, nombre, "
            "modo_grafica) VALUES ($1, 101, 'Sonda', true), ($1, 102, 'Consigna', false) RETURNING id",
            {xr75});
        // $1 serves as both the control's identifier and its name. These two controls in
        // installation 1, plus the one inserted below for installation 2, give the "3 equipos en 2
        // instalaciones" expected from the usage dialog.
        for (const char* control : {"eq-centro-1", "eq-centro-2"})
            bd.consultar("INSERT INTO public.instalacion_control_plantilla (instalacion_id, control_uuid, "
                         "plantilla_id, control_nombre) VALUES (1, $1, $2, $1) RETURNING plantilla_id",
                         {control, xr75});
        bd.consultar(
            "INSERT INTO public.instalacion_control_plantilla (instalacion_id, control_uuid, plantilla_id, "
            "control_nombre) VALUES (2, 'eq-puerto-1', $1, 'Central del puerto') RETURNING plantilla_id",
            {xr75});
    }

    // The base teardown comes before the client is released, because the selector's controller and
    // the page opener hold the raw pointer from _cliente.get().
    void TearDown() override
    {
        VentanaRecorrido::TearDown();
        _cliente.reset();
        BaseDatosPrueba::instancia().ejecutar(
            "DELETE FROM public.plantillas_controles; DELETE FROM public.plantillas_controles_grupos;");
    }

    // La captura a mano, en la carpeta que diga VELMORA_CAPTURAS_PLANTILLAS (si la hay).
    void guardar(const QString& nombre)
    {
        const QString carpeta = qEnvironmentVariable("VELMORA_CAPTURAS_PLANTILLAS");
        if (!carpeta.isEmpty())
            ventana()->grab().save(QDir(carpeta).filePath(nombre + u".png"_s));
    }

    // Searches the window on each call and gives null when there is no such page. The section and
    // row helpers dereference the result, so they may be called only while the page exists.
    PlantillasControlesScreen* pantalla() const { return ventana()->findChild<PlantillasControlesScreen*>(); }
    // Matches the current name exactly and returns null if no section has it. After a rename, the
    // section must be asked for by its new name.
    SeccionPlantillas* seccion(const QString& nombre) const
    {
        for (SeccionPlantillas* s : pantalla()->secciones())
            if (s->nombre() == nombre)
                return s;
        return nullptr;
    }
    // findChildren also returns hidden widgets, so the visibility test is needed to get a row that
    // the pointer can really reach.
    FilaPlantilla* fila(const QString& nombre) const
    {
        for (FilaPlantilla* f : pantalla()->findChildren<FilaPlantilla*>())
            if (f->isVisible() && f->plantilla().nombre == nombre)
                return f;
        return nullptr;
    }
    // Reads the stored group instead of what the window shows, which proves that a move reached
    // the database. The left join keeps ungrouped templates and reports them as "-". The template
    // must exist, since the first row is read unchecked.
    static std::string grupoDe(const std::string& plantilla)
    {
        return BaseDatosPrueba::instancia().consultar(
            "SELECT coalesce(g.nombre, '-') FROM public.plantillas_controles p LEFT JOIN "
            "public.plantillas_controles_grupos g ON g.id = p.grupo_id WHERE p.nombre = $1",
            {plantilla})[0][0];
    }
    // Gathers the label texts of the snack bar cards now in the window. Texts of zero or one
    // character are skipped.
    QStringList mensajes() const
    {
        QStringList textos;
        for (QWidget* w :
             ventana()->findChildren<QWidget*>(QString::fromLatin1(SnackBarUtils::nombreTarjeta)))
            for (QLabel* l : w->findChildren<QLabel*>())
                if (l->text().size() > 1)
                    textos << l->text();
        return textos;
    }
    // Abre el menú con el puntero y elige la entrada de ese texto.
    void elegirEnMenu(QAbstractButton* boton, const QString& nombreMenu, const QString& texto)
    {
        clic(boton);
        QMenu* menu = nullptr;
        // The menu appears some time after the click, so it is polled until visible. A fatal
        // assertion in a helper leaves only that helper, which is why callers wrap these calls in
        // ASSERT_NO_FATAL_FAILURE.
        ASSERT_TRUE(hasta([&] {
            menu = pantalla()->findChild<QMenu*>(nombreMenu);
            return menu && menu->isVisible();
        }));
        avanzar(200ms);
        QAction* elegida = nullptr;
        for (QAction* a : menu->actions())
            if (a->text() == texto)
                elegida = a;
        ASSERT_TRUE(elegida) << texto.toStdString();
        // actionGeometry gives coordinates within the menu, so the move and the click below are
        // sent to the menu and not to the main window.
        const QPoint centro = menu->actionGeometry(elegida).center();
        QTest::mouseMove(menu, centro);
        avanzar(48ms);
        QTest::mouseClick(menu, Qt::LeftButton, {}, centro);
        avanzar(300ms);
    }
    void pulsarEnDialogo(const QString& nombre)
    {
        // Waits for the button itself, not just for a dialog, since a dialog may be present before
        // its contents. The button is looked up again after the pause instead of keeping a pointer
        // across it.
        ASSERT_TRUE(hasta([&] { return dialogo() && dialogo()->findChild<QAbstractButton*>(nombre); }));
        avanzar(300ms);
        clic(dialogo()->findChild<QAbstractButton*>(nombre));
    }
    void escribirNombre(const QString& nombre)
    {
        ASSERT_TRUE(
            hasta([this] { return dialogo() && dialogo()->findChild<QLineEdit*>(u"campoPedirTexto"_s); }));
        avanzar(300ms);
        // Selects the current name so that typing replaces it; otherwise the new text would be
        // added to the old. The keys go to the window, so the field must already have the focus.
        QTest::keyClick(ventana()->windowHandle(), Qt::Key_A, Qt::ControlModifier);
        avanzar(32ms);
        teclear(nombre);
        ASSERT_NO_FATAL_FAILURE(pulsarEnDialogo(u"aceptarPedirTexto"_s));
    }

    std::unique_ptr<ClienteBackend> _cliente;
    // Becomes null by itself if the selector is destroyed, so the last check can tell a living
    // selector from a lost one.
    QPointer<ControlesVisiblesSelector> _selector;
};

TEST_F(PlantillasControlesRecorrido, DesdeElSelectorBuscarPlegarArrastrarUsosYGrupos)
{
    ASSERT_NO_FATAL_FAILURE(abrirVentana(
        [this] {
            auto* pagina = new QWidget;
            auto* capa = new QVBoxLayout(pagina);
            capa->setContentsMargins(32, 28, 32, 28);
            auto* controlador = new ControlesVisiblesSelectorController(_cliente.get());
            // The opener has to be passed to the selector's constructor before the selector
            // exists. This shared box breaks the circle: the lambda keeps the box, and the box
            // receives the selector just after construction, before any click can run the lambda.
            auto propio = std::make_shared<QPointer<QWidget>>();
            ClienteBackend* cliente = _cliente.get();
            _selector = new ControlesVisiblesSelector(
                controlador,
                [propio, cliente]() -> QCoro::Task<> {
                    return abrirPaginaPlantillasControles(*propio, cliente);
                },
                pagina);
            *propio = _selector;
            _selector->setEntradas(1, u"7c1e4a52-0001-4b8e-9a10-5f3c2d1e0001"_s);
            capa->addWidget(_selector);
            return pagina;
        },
        u"Plantillas de controles"_s, QSize(1000, 820)));
    // The page is built before its data arrives, so the test waits for the two rows before
    // touching the selector.
    ASSERT_TRUE(hasta([this] { return _selector->filas().size() == 2; }));
    avanzar(300ms);

    // El botón "Plantillas" del selector abre la página.
    ASSERT_TRUE(_selector->botonPlantillas());
    clic(_selector->botonPlantillas());
    ASSERT_TRUE(hasta(
        [this] { return pantalla() && pantalla()->vista() == PlantillasControlesScreen::Vista::Lista; }));
    avanzar(1200ms);
    // Matches the seeded data: three templates, three groups and three controls with a template
    // assigned.
    EXPECT_EQ(pantalla()->cifras(), (QList<int>{3, 3, 3}));
    ASSERT_EQ(pantalla()->secciones().size(), 4);

    // Plegar "Murales" con un clic en su cabecera.
    SeccionPlantillas* murales = seccion(u"Murales"_s);
    // The point is relative to the section, and 30 pixels down falls on its header. The same
    // height is used later as the drop target.
    clic(murales, QPoint(120, 30));
    avanzar(400ms);
    EXPECT_TRUE(murales->plegada());
    guardar(u"pantalla"_s);
    comprobarFotograma(u"pantalla"_s);

    // Buscar: solo queda la cámara.
    clic(pantalla()->campoBusqueda());
    teclear(u"XR60"_s);
    avanzar(300ms);
    // Sections without a match disappear, empty groups included: of the four, just the one holding
    // "Cámara XR60" stays.
    ASSERT_EQ(pantalla()->secciones().size(), 1);
    EXPECT_EQ(pantalla()->secciones()[0]->nombre(), u"Cámaras"_s);
    comprobarFotograma(u"busqueda"_s);
    QTest::keyClick(ventana()->windowHandle(), Qt::Key_A, Qt::ControlModifier);
    tecla(Qt::Key_Backspace);
    avanzar(300ms);
    ASSERT_EQ(pantalla()->secciones().size(), 4);
    // Folding must survive a search. The section is looked up again because the filter had removed
    // it from the list.
    EXPECT_TRUE(seccion(u"Murales"_s)->plegada());

    // Plegar y abrir "Centrales".
    SeccionPlantillas* centrales = seccion(u"Centrales"_s);
    clic(centrales, QPoint(120, 30));
    avanzar(400ms);
    EXPECT_TRUE(centrales->plegada());
    clic(centrales, QPoint(120, 30));
    avanzar(400ms);
    EXPECT_FALSE(centrales->plegada());
    EXPECT_DOUBLE_EQ(centrales->despliegue(), 1.0);

    // Arrastrar la cámara por su asa hasta "Centrales".
    FilaPlantilla* camara = fila(u"Cámara XR60"_s);
    ASSERT_TRUE(camara);
    // The handle's position is turned into window coordinates because the whole drag is sent to
    // the window, which lets the pointer leave the row it started from.
    const QPoint desde = enVentana(camara->asa());
    QTest::mouseMove(ventana()->windowHandle(), desde);
    avanzar(48ms);
    QTest::mousePress(ventana()->windowHandle(), Qt::LeftButton, Qt::NoModifier, desde);
    avanzar(32ms);
    const QPoint hasta_ = centrales->mapTo(ventana(), QPoint(200, 30));
    // Moves in twelve steps so that the page sees a continuous drag and not a jump. With an offset
    // of (120, -240), step 3 is at (30, -60) from the start and step 12 lands exactly on the
    // target.
    for (int i = 1; i <= 12; ++i) {
        QTest::mouseMove(ventana()->windowHandle(), desde + (hasta_ - desde) * i / 12);
        avanzar(32ms);
    }
    avanzar(200ms);
    // Checked while the button is still held, because the floating card and the drop hint exist
    // only during the drag.
    EXPECT_TRUE(pantalla()->tarjetaArrastre());
    EXPECT_EQ(centrales->arrastre(), SeccionPlantillas::Arrastre::Encima);
    EXPECT_EQ(centrales->subtitulo(), u"Suelta para mover aquí"_s);
    guardar(u"arrastre"_s);
    QTest::mouseRelease(ventana()->windowHandle(), Qt::LeftButton, Qt::NoModifier, hasta_);
    avanzar(100ms);
    EXPECT_FALSE(pantalla()->tarjetaArrastre());
    // The release starts a save that ends later, so the database is polled before the sections are
    // counted. "Centrales" then has two rows, and "Cámaras", having lost its single template,
    // shows its empty text.
    ASSERT_TRUE(hasta([] { return grupoDe("Cámara XR60") == "Centrales"; }));
    EXPECT_EQ(seccion(u"Centrales"_s)->filas().size(), 2);
    EXPECT_EQ(seccion(u"Cámaras"_s)->textoHueco(), u"Grupo vacío: arrastra aquí una plantilla"_s);
    avanzar(1800ms);
    // Solo la fila que ha quedado bajo el puntero lleva el tinte de encima.
    for (FilaPlantilla* f : pantalla()->findChildren<FilaPlantilla*>())
        EXPECT_EQ(f->encima(), f->isVisible() && f->rect().contains(f->mapFrom(ventana(), hasta_)))
            << f->plantilla().nombre.toStdString();
    comprobarFotograma(u"movida"_s);

    // Dónde se aplica la central: su etiqueta de equipos.
    FilaPlantilla* central = fila(u"Centrales XR75"_s);
    ASSERT_TRUE(central);
    EtiquetaPlantilla* usos = nullptr;
    // A row carries several labels; the one that can be clicked is the one that opens the usage
    // dialog.
    for (EtiquetaPlantilla* e : central->etiquetas())
        if (e->tocable())
            usos = e;
    ASSERT_TRUE(usos);
    EXPECT_EQ(usos->texto(), u"3 equipos"_s);
    clic(usos);
    UsosPlantillaDialog* dialogoUsos = nullptr;
    // findChild looks at descendants and never at the object itself, so the cast covers the case
    // where the dialog is the usage widget. The wait goes on until the loading text is replaced;
    // reading the totals sooner would fail.
    ASSERT_TRUE(hasta([&] {
        dialogoUsos = dialogo() ? dialogo()->findChild<UsosPlantillaDialog*>() : nullptr;
        if (!dialogoUsos)
            dialogoUsos = qobject_cast<UsosPlantillaDialog*>(dialogo());
        return dialogoUsos && dialogoUsos->lineaEstado() != u"Cargando…"_s;
    }));
    avanzar(500ms);
    EXPECT_EQ(dialogoUsos->lineaEstado(), u"3 equipos en 2 instalaciones"_s);
    guardar(u"usos"_s);
    comprobarFotograma(u"usos"_s);
    ASSERT_NO_FATAL_FAILURE(pulsarEnDialogo(u"cerrarUsos"_s));
    // The dialog must be gone before the next click, which is aimed at a group's menu button
    // beneath it.
    ASSERT_TRUE(hasta([this] { return dialogo() == nullptr; }));
    avanzar(300ms);

    // Renombrar "Cámaras", ya vacío, y borrarlo sin pregunta.
    ASSERT_NO_FATAL_FAILURE(
        elegirEnMenu(seccion(u"Cámaras"_s)->botonMenu(), u"menuGrupo"_s, u"Renombrar grupo"_s));
    ASSERT_NO_FATAL_FAILURE(escribirNombre(u"Camaras frigorificas"_s));
    ASSERT_TRUE(hasta([this] { return seccion(u"Camaras frigorificas"_s) != nullptr; }));
    avanzar(900ms);
    comprobarFotograma(u"renombrado"_s);
    ASSERT_NO_FATAL_FAILURE(
        elegirEnMenu(seccion(u"Camaras frigorificas"_s)->botonMenu(), u"menuGrupo"_s, u"Borrar grupo"_s));
    // The message is checked before the long pause below, while its card is still on screen. The
    // section count then drops from four to three.
    ASSERT_TRUE(hasta([this] { return mensajes().contains(u"Grupo «Camaras frigorificas» borrado"_s); }));
    ASSERT_TRUE(hasta([this] { return pantalla()->secciones().size() == 3; }));
    avanzar(3600ms);
    comprobarFotograma(u"borrado"_s);

    // La flecha de la barra cierra la página y vuelve al selector.
    ventana()->sacar();
    // Leaving may destroy the page or just hide it, and either one counts as closed.
    ASSERT_TRUE(hasta([this] { return !pantalla() || !pantalla()->isVisible(); }));
    avanzar(300ms);
    EXPECT_TRUE(_selector && _selector->isVisible());
}

} // namespace PlantillasControlesRecorridoTest
