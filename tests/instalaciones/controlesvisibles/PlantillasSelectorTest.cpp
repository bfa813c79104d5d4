// Las plantillas desde el selector de controles visibles, contra el servidor local del backend y el simulador
// del cloud, con el reloj del proyecto simulado: el menú de cada equipo según su modelo y su plantilla,
// guardar como plantilla un equipo sin números de biblioteca, aplicar a todos con fallos de algunos o de
// todos (forzados en el servidor), todo apagado mientras corre una operación, y el editor de los parámetros
// de una plantilla: sin equipo de referencia, conservando lo que el catálogo no lista, y guardando aunque
// la pantalla se cierre en medio.

#include "Main/Navegacion/Pestanas/Instalaciones/ControlesVisibles/ControlesVisiblesSelector.h"
#include "Main/Navegacion/Pestanas/Instalaciones/ControlesVisibles/ControlesVisiblesSelectorController.h"
#include "Main/Navegacion/Pestanas/Instalaciones/ControlesVisibles/DialogosPlantillas.h"
#include "Main/Navegacion/Pestanas/Instalaciones/ControlesVisibles/MenuParametrosDialog.h"
#include "Main/Navegacion/Pestanas/Instalaciones/ControlesVisibles/PlantillasControlesRepositorio.h"

#include "Dravium/DraviumCliente.h"
#include "Kit/Marco/SnackBarUtils.h"
#include "Plataforma/Backend/AuthBackend.h"
#include "Plataforma/Backend/ClienteBackend.h"

#include "ApoyoPantallas.h"
#include "BaseDatosPrueba.h"
#include "Esperar.h"
#include "NubePrueba.h"
#include "ServidorBackendPrueba.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QMenu>
#include <QVBoxLayout>

#include <libpq-fe.h>

#include <memory>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using Filas = std::vector<std::vector<std::string>>;
using Entrada = ControlesVisiblesSelectorController::EntradaMenuPlantillas;
using Estado = ControlesVisiblesSelectorController::ResultadoOperacion::Estado;

namespace PlantillasSelectorTest {

// The single account of this suite, created as an administrator because most tests write
// templates.
const char* const correo = "plantillas.selector@velmora.test";
const char* const clave = "Secreto-Ps1";

class PlantillasSelector : public testing::Test, public ApoyoPantallas::ConNavegador
{
protected:
    // The base URL is set through a static call and so is shared by the process. Each test starts
    // its own cloud simulator and points the client at it here, before any screen can ask for
    // data.
    PlantillasSelector()
        : nube(QString::fromUtf8(VELMORA_DIR_DATOS_PRUEBA) + u"/nube/plantillas_selector.json"_s)
    {
        DraviumCliente::setUrlBase(nube.url());
    }

    static void SetUpTestSuite()
    {
        // Runs once, and the cloud token is written straight into the user's row before any test
        // signs in. SetUp does not delete users, so it holds for the whole suite.
        const std::string id = ServidorBackendPrueba::instancia().crearUsuario(correo, clave, "admin", "Pía");
        BaseDatosPrueba::instancia().consultar(
            "UPDATE public.usuarios SET cloud_dravium_token = 'tk-ps' WHERE id = $1 RETURNING id", {id});
    }

    void SetUp() override
    {
        auto& bd = BaseDatosPrueba::instancia();
        bd.ejecutar(
            "DELETE FROM public.instalacion_controles_visibles; DELETE FROM public.instalacion_actividad;"
            "DELETE FROM public.plantillas_controles; DELETE FROM public.instalacion_control_mapa;"
            "DELETE FROM public.instalaciones;");
        // The installation carries the cloud identifier 'inst-ps', the same one that cargar()
        // passes to the selector and that plantilla() uses as its default reference.
        instalacion = std::stoll(bd.consultar("INSERT INTO public.instalaciones (nombre, cloud_dravium_uuid) "
                                              "VALUES ('Frío Sur', 'inst-ps') RETURNING id")[0][0]);
        ClienteBackend::Opciones opciones;
        opciones.tiempoLimiteMs = 10000;
        backend = std::make_unique<ClienteBackend>(ServidorBackendPrueba::instancia().url(),
                                                   ServidorBackendPrueba::instancia().claveAnon(), opciones);
        ASSERT_TRUE(esperar(backend->auth()->iniciarSesionConContrasena(QString::fromUtf8(correo),
                                                                        QString::fromUtf8(clave)))
                        .ok());
    }

    void TearDown() override
    {
        // The view is destroyed while the client is still alive, because the client is a member
        // and goes later. In tests that never load the selector the pointer is null and the delete
        // does nothing.
        delete vista.data();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }

    // El selector en la página del navegador, cargado.
    void cargar()
    {
        // Mounts the real selector in the browser page. The view is laid out first and receives
        // its installation afterwards, then the simulated clock runs until loading ends.
        controlador = new ControlesVisiblesSelectorController(backend.get());
        vista = new ControlesVisiblesSelector(controlador, {}, pagina);
        auto* capa = new QVBoxLayout(pagina);
        capa->addWidget(vista);
        montar();
        controlador->setEntradas(instalacion, u"inst-ps"_s);
        // A failed assertion leaves only this helper, so callers wrap it in
        // ASSERT_NO_FATAL_FAILURE; otherwise the test would go on with a half-loaded selector.
        ASSERT_TRUE(hastaQue([this] { return !controlador->cargando(); }));
        avanzar(300ms);
    }

    // Atiende el reloj y los eventos hasta que se cumpla.
    bool hastaQue(const std::function<bool()>& cumple) { return reloj.esperarAcompasado(cumple); }

    // Static, so lambdas that capture nothing can query the database too, as the one that watches
    // for a blocked session does.
    static Filas sql(const std::string& consulta, const std::vector<std::string>& parametros = {})
    {
        return BaseDatosPrueba::instancia().consultar(consulta, parametros);
    }

    // Una plantilla con sus parámetros ("número:nombre" o "número:nombre*" si se grafica); su id.
    static qint64 plantilla(const std::string& nombre, const std::string& library,
                            const std::vector<std::string>& parametros,
                            const std::string& referenciaCloud = "inst-ps",
                            const std::string& referenciaControl = "eq-a")
    {
        // Written by SQL rather than through the repository, so a test can start from any stored
        // state without depending on the code it checks.
        const qint64 id = std::stoll(sql(
            "INSERT INTO public.plantillas_controles (nombre, library, modelo_nombre, referencia_cloud_uuid, "
            "referencia_control_uuid) VALUES ($1, $2, 'Modelo', $3, $4) RETURNING id",
            {nombre, library, referenciaCloud, referenciaControl})[0][0]);
        for (const std::string& p : parametros) {
            // For "101:Sonda*" the colon is at 3 and the size is 10, so the name has 10 - 3 - 1 -
            // 1 = 5 characters, "Sonda". The last subtraction applies only when there is an
            // asterisk. Each string needs a colon and must not be empty, since back() is read
            // without a check.
            const auto dos = p.find(':');
            const bool grafica = p.back() == '*';
            const std::string nombreParametro = p.substr(dos + 1, p.size() - dos - 1 - (grafica ? 1 : 0));
            sql("INSERT INTO public.plantillas_controles_parametros (plantilla_id, library_parameter, "
                "nombre, "
                "modo_grafica) VALUES ($1, $2, $3, $4) RETURNING id",
                {std::to_string(id), p.substr(0, dos), nombreParametro, grafica ? "true" : "false"});
        }
        return id;
    }

    // Creates only the link. Unlike applying a template, it does not touch the visible parameters,
    // so the device follows the template while still showing whatever it had.
    void seguir(const std::string& control, qint64 plantillaId) const
    {
        sql("INSERT INTO public.instalacion_control_plantilla (instalacion_id, control_uuid, plantilla_id, "
            "control_nombre) VALUES ($1, $2, $3, 'Equipo') RETURNING plantilla_id",
            {std::to_string(instalacion), control, std::to_string(plantillaId)});
    }

    // Marks a parameter as shown by hand, without a graph and without any template involved.
    void visible(const std::string& control, int parametro) const
    {
        sql("INSERT INTO public.instalacion_controles_visibles (instalacion_id, control_uuid, parametro_id, "
            "modo_grafica) VALUES ($1, $2, $3, false) RETURNING parametro_id",
            {std::to_string(instalacion), control, std::to_string(parametro)});
    }

    // La plantilla que sigue cada equipo de la instalación, "equipo=nombre", por equipo.
    std::vector<std::string> seguidores() const
    {
        // Returns names instead of ids so the expected values can be written literally, as in
        // "eq-e=XR60 B". Sorting by device keeps the comparison independent of the order of
        // application.
        std::vector<std::string> r;
        for (const auto& f :
             sql("SELECT c.control_uuid || '=' || p.nombre FROM public.instalacion_control_plantilla c "
                 "JOIN public.plantillas_controles p ON p.id = c.plantilla_id WHERE "
                 "c.instalacion_id = $1 ORDER BY c.control_uuid",
                 {std::to_string(instalacion)}))
            r.push_back(f[0]);
        return r;
    }

    // Los parámetros guardados de una plantilla, "número:nombre" con "*" si se grafica, por número.
    static std::vector<std::string> parametrosDe(qint64 plantillaId)
    {
        // Sorted by library number, so these checks do not depend on the order in which the editor
        // saved the list. A null name comes out empty, as in "7:".
        std::vector<std::string> r;
        for (const auto& f :
             sql("SELECT library_parameter::text || ':' || coalesce(nombre, '') || CASE WHEN "
                 "modo_grafica THEN '*' ELSE '' END FROM public.plantillas_controles_parametros "
                 "WHERE plantilla_id = $1 ORDER BY library_parameter",
                 {std::to_string(plantillaId)}))
            r.push_back(f[0]);
        return r;
    }

    // Reads the texts of the notices currently on screen, so a test has to let the clock run until
    // they appear. Labels of one character or less are left out and do not count as messages.
    QStringList mensajes() const
    {
        QStringList textos;
        for (QWidget* w : navegador.findChildren<QWidget*>(QString::fromLatin1(SnackBarUtils::nombreTarjeta)))
            for (QLabel* l : w->findChildren<QLabel*>())
                if (l->text().size() > 1)
                    textos << l->text();
        return textos;
    }

    // El menú de parámetros abierto arriba, o nulo.
    MenuParametrosDialog* menuAbierto() const
    {
        // The menu can be the open dialog itself or sit inside it, so both are tried. With no
        // dialog open the cast gives null and the second line returns null too.
        if (auto* m = qobject_cast<MenuParametrosDialog*>(dialogo()))
            return m;
        return dialogo() ? dialogo()->findChild<MenuParametrosDialog*>() : nullptr;
    }

    // Espera a que se abra un diálogo del kit.
    void esperarDialogo()
    {
        // Waits for the dialog to exist and then lets 300 ms of simulated time pass before the
        // test touches it. Like cargar(), it asserts internally and has to be called through
        // ASSERT_NO_FATAL_FAILURE.
        ASSERT_TRUE(hastaQue([this] { return dialogo() != nullptr; }));
        avanzar(300ms);
    }

    NubePrueba nube;
    qint64 instalacion = 0;
    std::unique_ptr<ClienteBackend> backend;
    // QPointer becomes null by itself when the object is destroyed, so a view already removed
    // along with its parent page is not deleted a second time in TearDown.
    QPointer<ControlesVisiblesSelectorController> controlador;
    QPointer<ControlesVisiblesSelector> vista;
};

TEST_F(PlantillasSelector, ElMenuDeCadaEquipoSegunSuModeloYSuPlantilla)
{
    // The templates are chosen so that every device falls in a different case: one template for
    // the XR75 model, two for XR60 and none for the evaporator. The chamber, eq-b, has no library
    // model at all.
    const qint64 xr75 = plantilla("Frío XR75", "XR75", {"101:Sonda*"});
    plantilla("XR60 A", "XR60", {"201:Presión"});
    plantilla("XR60 B", "XR60", {});
    seguir("eq-c", xr75);
    // Gives eq-a something marked, which is what turns its save entry from the disabled "marca
    // algo primero" wording into the active one.
    visible("eq-a", 1);
    ASSERT_NO_FATAL_FAILURE(cargar());

    // Sin biblioteca: solo la entrada apagada, y nunca candidato.
    EXPECT_EQ(
        controlador->entradasMenuPlantillas(u"eq-b"_s),
        (QList<Entrada>{{.valor = u"nada"_s,
                         .texto = u"Este equipo no admite plantillas (no viene de la biblioteca del cloud)"_s,
                         .habilitada = false}}));
    // Nada marcado: no se guarda como plantilla; dos plantillas del modelo: se elige entre ellas.
    EXPECT_EQ(controlador->entradasMenuPlantillas(u"eq-e"_s),
              (QList<Entrada>{{.valor = u"guardar"_s,
                               .texto = u"Guardar como plantilla (marca algo primero)"_s,
                               .habilitada = false},
                              {.valor = u"aplicar"_s, .texto = u"Aplicar plantilla…"_s}}));
    // Position 1 is the apply entry. With no template for the model it stays in the menu, disabled
    // and with the reason in its text.
    EXPECT_EQ(controlador->entradasMenuPlantillas(u"eq-d"_s).value(1),
              (Entrada{.valor = u"aplicar"_s,
                       .texto = u"Aplicar plantilla (no hay de este modelo)"_s,
                       .habilitada = false}));
    EXPECT_EQ(controlador->entradasMenuPlantillas(u"eq-a"_s).value(0).texto, u"Guardar como plantilla…"_s);
    // Sigue una plantilla sin excepciones: "Restablecer" apagado.
    EXPECT_EQ(controlador->entradasMenuPlantillas(u"eq-c"_s).mid(2),
              (QList<Entrada>{
                  {.valor = u"editar"_s, .texto = u"Editar plantilla «Frío XR75»"_s, .separadorAntes = true},
                  {.valor = u"restablecer"_s, .texto = u"Restablecer a la plantilla"_s, .habilitada = false},
                  {.valor = u"quitar"_s, .texto = u"Quitar plantilla"_s, .peligro = true}}));

    // Candidato solo la central: la vitrina ya la sigue, la condensadora tiene dos y la cámara ninguna.
    const QList<CandidatoPlantilla> candidatos = controlador->candidatosAplicarTodos();
    // Applying to everything at once needs exactly one template for the model and a device that
    // does not follow it yet. Devices with two possible templates are left out because someone has
    // to choose.
    ASSERT_EQ(candidatos.size(), 1);
    EXPECT_EQ(candidatos[0].equipo.uuid, u"eq-a"_s);
    EXPECT_EQ(candidatos[0].plantilla.id, xr75);
    // isVisibleTo() asks whether the banner would show if the selector did, so the answer does not
    // depend on the window itself being on screen.
    ASSERT_TRUE(vista->bannerAplicarTodos()->isVisibleTo(vista));
    EXPECT_EQ(vista->bannerAplicarTodos()->texto()->text(),
              u"Hay una plantilla para 1 equipo de esta instalación."_s);

    // El menú abierto de la cámara: una sola entrada, apagada.
    QMenu* menu = vista->abrirMenuPlantillas(u"eq-b"_s);
    ASSERT_TRUE(menu);
    ASSERT_EQ(menu->actions().size(), 1);
    EXPECT_FALSE(menu->actions()[0]->isEnabled());
    menu->close();

    // Con una excepción, "Restablecer" se enciende.
    sql("INSERT INTO public.instalacion_control_excepciones (instalacion_id, control_uuid, "
        "library_parameter) "
        "VALUES ($1, 'eq-c', 103) RETURNING library_parameter",
        {std::to_string(instalacion)});
    // The exception was written directly in the database, so the controller has to reload before
    // its menu reflects it. Position 3 is the reset entry, after save, apply and edit.
    ASSERT_TRUE(esperar(controlador->recargarTrasPlantilla()).ok());
    EXPECT_TRUE(controlador->entradasMenuPlantillas(u"eq-c"_s).value(3).habilitada);
}

TEST_F(PlantillasSelector, DosPlantillasDelModeloSeEligenEnUnDialogoYLaElegidaSeAplica)
{
    // Both templates fit the same model and differ only in whether 201 is graphed. The device
    // starts on the first one, so choosing the second is a real change and gives the two options
    // different usage counts.
    const qint64 a = plantilla("XR60 A", "XR60", {"201:Presión"});
    const qint64 b = plantilla("XR60 B", "XR60", {"201:Presión*"});
    seguir("eq-e", a);
    ASSERT_NO_FATAL_FAILURE(cargar());
    // With a single template this entry could apply it directly; with two it opens a dialog, and
    // nothing is written until an option is clicked.
    vista->elegirEnMenuPlantillas(u"eq-e"_s, u"aplicar"_s);
    ASSERT_NO_FATAL_FAILURE(esperarDialogo());
    EXPECT_EQ(marco()->etiquetaTitulo()->text(), u"Aplicar plantilla a «Condensadora»"_s);
    const QList<QAbstractButton*> opciones = dialogo()->findChildren<QAbstractButton*>(u"opcionPlantilla"_s);
    // En el orden de la lista de plantillas, de la Z a la A.
    ASSERT_EQ(opciones.size(), 2);
    EXPECT_EQ(opciones[0]->text(), u"XR60 B"_s);
    EXPECT_EQ(opciones[1]->text(), u"XR60 A"_s);
    EXPECT_EQ(opciones[0]->accessibleDescription(), u"1 parámetro · en 0 equipos"_s);
    EXPECT_EQ(opciones[1]->accessibleDescription(), u"1 parámetro · en 1 equipo"_s);
    // The screenshot is taken only when the environment variable names a folder; no check depends
    // on it.
    const QString carpeta = qEnvironmentVariable("VELMORA_CAPTURAS_SELECTOR");
    if (!carpeta.isEmpty())
        UtilWidgets::guardarCaptura(&navegador, carpeta + u"/elegir_plantilla.png"_s);
    UtilWidgets::clic(opciones[0]);
    // Two waits are needed: the new link can be seen in the database before the controller has
    // reloaded, and plantillaDe() is reliable only once it is no longer busy.
    ASSERT_TRUE(hastaQue([this] { return seguidores() == std::vector<std::string>{"eq-e=XR60 B"}; }));
    ASSERT_TRUE(hastaQue([this] { return !controlador->ocupado(); }));
    EXPECT_EQ(controlador->plantillaDe(u"eq-e"_s)->id, b);
    EXPECT_TRUE(mensajes().contains(u"Plantilla «XR60 B» aplicada"_s))
        << mensajes().join(u" | "_s).toStdString();
    // Dos plantillas del modelo: la condensadora no es candidata aunque quede suelta.
    EXPECT_TRUE(controlador->candidatosAplicarTodos().isEmpty());
}

TEST_F(PlantillasSelector, GuardarComoPlantillaSinNumerosDeBibliotecaCreaUnaVaciaYLaAplica)
{
    // Neither of these two parameters has a library number. They are enough to enable the save
    // entry, but a template stores library numbers, so it will have nothing to keep.
    visible("eq-d", 9);
    visible("eq-d", 10);
    ASSERT_NO_FATAL_FAILURE(cargar());
    vista->elegirEnMenuPlantillas(u"eq-d"_s, u"guardar"_s);
    ASSERT_NO_FATAL_FAILURE(esperarDialogo());
    auto* campo = enDialogo<QLineEdit>(u"campoPedirTexto"_s);
    ASSERT_TRUE(campo);
    // The field starts filled in with a suggested name, which the test then replaces.
    EXPECT_EQ(campo->text(), u"Evaporador"_s);
    EXPECT_TRUE(enDialogo<QLabel>(u"explicacionPedirTexto"_s));
    // Un nombre de solo blancos no se acepta, ni con el botón ni con Intro.
    campo->setText(u"   "_s);
    ASSERT_NO_FATAL_FAILURE(pulsar(u"aceptarPedirTexto"_s));
    // The accept button and the Return key are separate ways into the same check, so both are
    // tried with blanks. The clock then moves on, giving the dialog time to close if it had
    // wrongly accepted.
    UtilWidgets::tecla(campo, Qt::Key_Return);
    avanzar(300ms);
    ASSERT_TRUE(dialogo());
    // The surrounding spaces must be trimmed: the template is looked up below as exactly
    // "Evaporadores".
    campo->setText(u"  Evaporadores  "_s);
    UtilWidgets::tecla(campo, Qt::Key_Return);
    ASSERT_TRUE(hastaQue([this] { return seguidores().size() == 1; }));
    ASSERT_TRUE(hastaQue([this] { return !controlador->ocupado(); }));

    EXPECT_EQ(seguidores(), std::vector<std::string>{"eq-d=Evaporadores"});
    const Filas p =
        sql("SELECT id, library, modelo_nombre, referencia_cloud_uuid, referencia_control_uuid FROM "
            "public.plantillas_controles WHERE nombre = 'Evaporadores'");
    ASSERT_EQ(p.size(), 1U);
    // The id is not known beforehand, so it is compared with itself and only the other four
    // columns are really checked: the model and the device that serves as reference.
    EXPECT_EQ(p[0], (std::vector<std::string>{p[0][0], "EV3", "Evaporador", "inst-ps", "eq-d"}));
    // The template is empty and yet the device follows it, so creating and applying do not depend
    // on having parameters to copy.
    EXPECT_TRUE(parametrosDe(std::stoll(p[0][0])).empty());
    ASSERT_TRUE(controlador->plantillaDe(u"eq-d"_s));
    EXPECT_EQ(controlador->plantillaDe(u"eq-d"_s)->nombre, u"Evaporadores"_s);
    EXPECT_TRUE(mensajes().contains(u"Plantilla «Evaporadores» creada y aplicada a este equipo"_s));
}

TEST_F(PlantillasSelector, MientrasCorreUnaOperacionTodoMenuYElAvisoEstanApagados)
{
    const qint64 xr75 = plantilla("Frío XR75", "XR75", {"101:Sonda"});
    ASSERT_NO_FATAL_FAILURE(cargar());
    ASSERT_TRUE(vista->bannerAplicarTodos()->isVisibleTo(vista));
    // lanzar() starts the operation without waiting for it, which lets the test look at the screen
    // while the request is still under way.
    const auto aplicada = ApoyoPantallas::lanzar(
        controlador->aplicarPlantilla(u"eq-a"_s, xr75, u"No se pudo aplicar la plantilla"_s));
    // If the operation had already finished, the checks below would be looking at an idle screen,
    // so this stops the test early.
    ASSERT_FALSE(aplicada->terminada);
    EXPECT_TRUE(controlador->ocupado());
    EXPECT_TRUE(vista->barraOcupado()->ocupado());
    EXPECT_FALSE(vista->bannerAplicarTodos()->boton()->isEnabled());
    for (FilaEquipoSelector* f : vista->filas())
        EXPECT_FALSE(f->menuPlantillas()->isEnabled()) << f->datos().equipo.uuid.toStdString();
    // Otra operación a la vez no corre.
    const auto otra = ApoyoPantallas::lanzar(controlador->quitarPlantilla(u"eq-c"_s, u"No se pudo quitar"_s));
    ASSERT_TRUE(otra->terminada);
    EXPECT_EQ(otra->valor.estado, Estado::ignorada);

    ASSERT_TRUE(hastaQue([&] { return aplicada->terminada; }));
    EXPECT_EQ(aplicada->valor.estado, Estado::hecha);
    // Once the first operation ends, the busy state is lifted and every row's menu can be used
    // again.
    EXPECT_FALSE(controlador->ocupado());
    for (FilaEquipoSelector* f : vista->filas())
        EXPECT_TRUE(f->menuPlantillas()->isEnabled());
    EXPECT_EQ(seguidores(), std::vector<std::string>{"eq-a=Frío XR75"});
}

// Aplicar a todos con las primeras `fallos` llamadas de aplicar forzadas a fallar en el servidor.
struct CasoAplicarTodos
{
    // Used as the suffix of the generated test name, so it has to be unique and made only of
    // letters, digits or underscores.
    std::string nombre;
    // How many calls fail, counted from the first. As devices are handled in order, 1 affects only
    // eq-a.
    int fallos;
    QString mensaje;
    std::vector<std::string> seguidores;
};

class AplicarATodos : public PlantillasSelector, public testing::WithParamInterface<CasoAplicarTodos>
{
};

TEST_P(AplicarATodos, DiceCuantosQuedaronSinAplicar)
{
    plantilla("Frío XR75", "XR75", {"101:Sonda"});
    ASSERT_NO_FATAL_FAILURE(cargar());
    // Two devices share the XR75 model, eq-a and eq-c, and neither follows a template yet. That
    // makes them the smallest group in which some can fail while others succeed.
    ASSERT_EQ(controlador->candidatosAplicarTodos().size(), 2);
    // The server answers 500 to the first calls of the apply function and behaves normally
    // afterwards. With 0 nothing is forced.
    if (GetParam().fallos > 0)
        ServidorBackendPrueba::instancia().forzarRespuesta("/rest/v1/rpc/aplicar_plantilla_controles", 500,
                                                           GetParam().fallos);
    UtilWidgets::clic(vista->bannerAplicarTodos()->boton());
    ASSERT_NO_FATAL_FAILURE(esperarDialogo());
    const QList<QLabel*> lineas = dialogo()->findChildren<QLabel*>(u"lineaAplicarTodas"_s);
    ASSERT_EQ(lineas.size(), 2);
    EXPECT_EQ(lineas[0]->text(), u"<b>Central</b>  →  Frío XR75"_s);
    ASSERT_NO_FATAL_FAILURE(pulsar(u"aceptarAplicarTodas"_s));
    ASSERT_TRUE(hastaQue([this] { return !controlador->ocupado(); }));
    // The notice may appear slightly after the controller stops being busy, so it gets its own
    // wait.
    ASSERT_TRUE(hastaQue([this] { return !mensajes().isEmpty(); }));
    // The full list is compared, so one operation must give one summary and not a notice per
    // device.
    EXPECT_EQ(mensajes(), QStringList{GetParam().mensaje});
    EXPECT_EQ(seguidores(), GetParam().seguidores);
}

INSTANTIATE_TEST_SUITE_P(
    PlantillasSelector, AplicarATodos,
    testing::Values(
        CasoAplicarTodos{"TodosBien", 0, u"Plantillas aplicadas"_s, {"eq-a=Frío XR75", "eq-c=Frío XR75"}},
        CasoAplicarTodos{"UnoFalla", 1, u"Plantillas aplicadas · 1 sin aplicar"_s, {"eq-c=Frío XR75"}},
        CasoAplicarTodos{"TodosFallan", 2, u"No se pudieron aplicar las plantillas"_s, {}}),
    [](const testing::TestParamInfo<CasoAplicarTodos>& i) { return i.param.nombre; });

TEST_F(PlantillasSelector, SinEquipoDeReferenciaOConSuNubeEnBlancoAcabaEnSuAvisoSinPedirNada)
{
    ASSERT_NO_FATAL_FAILURE(montar());
    PlantillasControlesRepositorio repo(backend.get());
    // An absent cloud reference and a blank one are separate cases with separate notices: the
    // first means there is no reference device, the second that its installation cannot be
    // identified.
    struct Caso
    {
        std::optional<QString> nube;
        QString mensaje;
    };
    for (const Caso& caso :
         {Caso{std::nullopt, u"Esta plantilla no tiene equipo de referencia del que leer el catálogo"_s},
          Caso{u"  "_s, u"No se pudo leer el catálogo del equipo de referencia: "_s +
                            MotivoErrorDravium(MotivoErrorDravium::sinIdInstalacion).titulo()}}) {
        // Clears the simulator's log on each turn, so the final check covers only the current
        // case.
        nube.olvidarPeticiones();
        PlantillaControles p;
        p.id = 1;
        p.nombre = u"Frío XR75"_s;
        p.library = u"XR75"_s;
        p.referenciaCloudUuid = caso.nube;
        p.referenciaControlUuid = u"eq-a"_s;
        const auto editada = ApoyoPantallas::lanzar(editarParametrosPlantilla(pagina, p, &repo));
        ASSERT_TRUE(hastaQue([&] { return editada->terminada; }));
        avanzar(400ms);
        EXPECT_FALSE(editada->valor);
        EXPECT_EQ(dialogo(), nullptr);
        // Looks for the notice among those on screen instead of comparing the whole list, because
        // the one from the previous turn may still be showing.
        EXPECT_TRUE(mensajes().contains(caso.mensaje)) << mensajes().join(u" | "_s).toStdString();
        EXPECT_TRUE(nube.peticiones().empty());
    }
}

TEST_F(PlantillasSelector, ElEditorLeeElCatalogoDeReferenciaYConservaLoQueElCatalogoNoLista)
{
    // 999 no está en el catálogo de la central.
    const qint64 id = plantilla("Frío XR75", "XR75", {"101:Sonda*", "999:Contador*"});
    // One follower is what makes the editor ask for confirmation before saving; a template without
    // followers is saved directly, as the next test shows.
    seguir("eq-c", id);
    ASSERT_NO_FATAL_FAILURE(montar());
    PlantillasControlesRepositorio repo(backend.get());
    // The template is read through the repository so that its usage count comes filled in, as the
    // editor needs it for the confirmation.
    const auto lista = esperar(repo.listar());
    ASSERT_TRUE(lista.ok());
    ASSERT_EQ(lista.valor().size(), 1);
    const PlantillaControles p = lista.valor()[0];
    ASSERT_EQ(p.usos, 1);

    // No catalogue is passed, so the editor has to read it from the reference device in the cloud
    // simulator.
    const auto editada = ApoyoPantallas::lanzar(editarParametrosPlantilla(pagina, p, &repo));
    ASSERT_TRUE(hastaQue([this] { return menuAbierto() != nullptr; }));
    avanzar(300ms);
    MenuParametrosDialog* menu = menuAbierto();
    EXPECT_EQ(menu->titulo()->text(), u"Frío XR75"_s);
    ASSERT_TRUE(menu->botonGuardar());
    EXPECT_EQ(menu->botonGuardar()->text(), u"Guardar plantilla"_s);
    ListaMenuParametros* l = menu->lista();
    // Rows are looked up by cloud parameter id, 1 and 2, while the template stores the library
    // numbers 101 and 102. The probe being already marked shows that the translation between them
    // worked.
    const auto sonda = l->filaDe(1);
    const auto humedad = l->filaDe(2);
    ASSERT_TRUE(sonda && humedad);
    EXPECT_TRUE(l->marcada(*sonda));
    EXPECT_FALSE(l->marcada(*humedad));
    // Se marca la humedad y se guarda, confirmando para el único equipo que la sigue.
    UtilWidgets::clic(l->viewport(), l->rectEntrada(*humedad).center() - QPoint(60, 0));
    EXPECT_TRUE(l->marcada(*humedad));
    UtilWidgets::clic(menu->botonGuardar());
    // The save button does not write yet. It opens a second dialog, and the template changes only
    // after that one is accepted.
    ASSERT_TRUE(hastaQue([this] { return enDialogo<QLabel>(u"mensajeConfirmar"_s) != nullptr; }));
    avanzar(300ms);
    EXPECT_EQ(marco()->etiquetaTitulo()->text(), u"Se aplicará a todos sus equipos"_s);
    EXPECT_EQ(enDialogo<QAbstractButton>(u"aceptarConfirmar"_s)->text(), u"Aplicar a 1 equipo"_s);
    ASSERT_NO_FATAL_FAILURE(pulsar(u"aceptarConfirmar"_s));
    ASSERT_TRUE(hastaQue([&] { return editada->terminada; }));
    EXPECT_TRUE(editada->valor);
    // Number 101 keeps its graph mark but takes its current name from the catalogue, "Sonda de
    // ambiente". 102 is the one just marked, not graphed. 999 is not in the catalogue, so the user
    // never saw it, and it is kept with its name and mark.
    EXPECT_EQ(parametrosDe(id),
              (std::vector<std::string>{"101:Sonda de ambiente*", "102:Humedad", "999:Contador*"}));
    EXPECT_TRUE(mensajes().contains(u"Plantilla guardada · 1 equipo actualizado"_s))
        << mensajes().join(u" | "_s).toStdString();
}

TEST_F(PlantillasSelector, UnGuardadoTrasCerrarseLaPantallaGuardaYNoEnsenaNada)
{
    const qint64 id = plantilla("Frío XR75", "XR75", {"101:Sonda"});
    ASSERT_NO_FATAL_FAILURE(montar());
    PlantillasControlesRepositorio repo(backend.get());
    PlantillaControles p = esperar(repo.listar()).valor().value(0);
    ASSERT_EQ(p.id, id);
    // With no followers the save goes ahead without the confirmation dialog, so a single click is
    // enough to start it.
    ASSERT_EQ(p.usos, 0);
    // The catalogue is built by hand and passed to the editor, so this test does not need a
    // reading from the cloud.
    ParametroControl sonda;
    sonda.id = 1;
    sonda.nombre = u"Temperatura"_s;
    sonda.parametroLibreria = 101;
    ParametroControl consigna;
    consigna.id = 3;
    consigna.nombre = u"Consigna"_s;
    consigna.parametroLibreria = 103;
    // A separate widget plays the part of the screen, so it can be destroyed in mid-save while the
    // page and its notices stay alive to be inspected.
    auto* hoja = new QWidget(pagina);
    const auto editada = ApoyoPantallas::lanzar(
        editarParametrosPlantilla(hoja, p, &repo, QList<ParametroControl>{sonda, consigna}));
    ASSERT_TRUE(hastaQue([this] { return menuAbierto() != nullptr; }));
    avanzar(300ms);
    MenuParametrosDialog* menu = menuAbierto();
    ListaMenuParametros* l = menu->lista();
    UtilWidgets::clic(l->viewport(), l->rectEntrada(*l->filaDe(3)).center() - QPoint(60, 0));

    // La plantilla bloqueada en otra sesión: el guardado espera en la base hasta soltarla.
    PGconn* otra = PQconnectdb(BaseDatosPrueba::instancia().conninfo().c_str());
    // Checked before any statement is sent: without this second connection there would be no lock,
    // and the save could finish before the screen is closed.
    ASSERT_EQ(PQstatus(otra), CONNECTION_OK);
    // The row lock taken next lasts as long as its transaction, so it is the COMMIT further down
    // that lets the save continue. Each PQexec result has to be freed with PQclear.
    PQclear(PQexec(otra, "BEGIN"));
    PQclear(PQexec(
        otra, ("SELECT 1 FROM public.plantillas_controles WHERE id = " + std::to_string(id) + " FOR UPDATE")
                  .c_str()));
    UtilWidgets::clic(menu->botonGuardar());
    // Waits until exactly one session of this database is blocked on a lock. That shows the save
    // has reached the server and is held there, so the screen is closed in the middle of it and
    // not before.
    const bool esperando = hastaQue([] {
        return sql("SELECT count(*) FROM pg_stat_activity WHERE datname = current_database() AND "
                   "wait_event_type = 'Lock'")[0][0] == "1";
    });
    // The coroutine is still suspended on the save when its parent widget disappears. It has to
    // resume without touching the destroyed screen.
    delete hoja;
    PQclear(PQexec(otra, "COMMIT"));
    PQfinish(otra);
    // Checked only after the lock is released and the connection closed. Asserting earlier would
    // return from the test with the template still locked and the connection open.
    ASSERT_TRUE(esperando);
    ASSERT_TRUE(hastaQue([&] { return editada->terminada; }));
    // Gives a notice time to appear before checking that there is none; right after the save an
    // empty list would prove little.
    avanzar(400ms);
    // The result still reports that the template was saved, even though nobody is left to see it.
    EXPECT_TRUE(editada->valor);
    EXPECT_EQ(parametrosDe(id), (std::vector<std::string>{"101:Temperatura", "103:Consigna"}));
    EXPECT_TRUE(mensajes().isEmpty()) << mensajes().join(u" | "_s).toStdString();
}

} // namespace PlantillasSelectorTest

namespace PlantillasSelectorTest {

// La lista nueva de una plantilla tras editarla sobre un catálogo.
TEST(ParametrosEditados, LoQueElCatalogoNoListaSeQuedaYLoSinNumeroNoEntra)
{
    // Builds a catalogue row. The id identifies it on screen and the library number, which may be
    // missing, links it to the template.
    const auto parametro = [](qint64 id, const QString& nombre, std::optional<qint64> numero,
                              const QString& descripcion = {}) {
        ParametroControl p;
        p.id = id;
        p.nombre = nombre;
        p.descripcion = descripcion;
        p.parametroLibreria = numero;
        return p;
    };
    // Each row covers one case: 1 has a description, 2 has only a name, 3 has no library number,
    // and 4 has a name different from the one stored in the template.
    const QList<ParametroControl> catalogo{parametro(1, u"T1"_s, 101, u"Sonda"_s), parametro(2, u"T2"_s, 102),
                                           parametro(3, u"Libre"_s, std::nullopt),
                                           parametro(4, u"T4"_s, 104)};
    PlantillaControles p;
    // The stored order, 104, 900, 101, matches neither the catalogue nor the numbers, so the order
    // of the result below can only come from the function.
    p.parametros = {{.libraryParameter = 104, .nombre = u"Viejo"_s, .modoGrafica = false},
                    {.libraryParameter = 900, .nombre = u"Fuera"_s, .modoGrafica = true},
                    {.libraryParameter = 101, .nombre = u"Sonda"_s, .modoGrafica = true}};
    // Turns library numbers into catalogue ids: 104 becomes 4 and 101 becomes 1. Number 900 has no
    // row to mark, so it is left out of the marks, and only 1 is graphed.
    const DialogosPlantillas::Marcas marcas = DialogosPlantillas::marcasSobreCatalogo(catalogo, p);
    EXPECT_EQ(marcas.visibles, (QSet<qint64>{1, 4}));
    EXPECT_EQ(marcas.graficados, QSet<qint64>{1});

    // Se quita la 4, se marca la 2 y la 3 (sin número: no entra).
    DialogosPlantillas::Marcas editadas{.visibles = {1, 2, 3}, .graficados = {1, 3}};
    // The catalogue is walked in its own order: 1 gives 101 with its graph, 2 gives 102 under its
    // catalogue name, 3 is skipped for lack of a number although it is marked and graphed, and 4
    // is unmarked, so 104 is dropped. Then 900, which the catalogue does not list, is added at the
    // end unchanged.
    EXPECT_EQ(
        DialogosPlantillas::parametrosEditados(catalogo, p, editadas),
        (QList<ParametroPlantilla>{{.libraryParameter = 101, .nombre = u"Sonda"_s, .modoGrafica = true},
                                   {.libraryParameter = 102, .nombre = u"T2"_s, .modoGrafica = false},
                                   {.libraryParameter = 900, .nombre = u"Fuera"_s, .modoGrafica = true}}));
}

} // namespace PlantillasSelectorTest
