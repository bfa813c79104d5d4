// La pantalla de las plantillas de controles contra el servidor local del backend, con el reloj del proyecto
// simulado: vacía, con grupos sin plantillas y una búsqueda que no deja nada, la búsqueda sin quitar acentos,
// un grupo plegado que se abre al recibir una plantilla, un movimiento que falla (forzado en el servidor) y
// vuelve atrás, borrar un grupo durante una búsqueda, un grupo nuevo ordenado sin recargar, una carga que
// acaba tras un movimiento, y las líneas de estado del diálogo de dónde se aplica. Aparte, sin servidor, las
// secciones, la búsqueda y el paso del desplazamiento automático como tablas.

#include "Main/Navegacion/Pestanas/Instalaciones/PlantillasControles/PlantillasControlesScreen.h"
#include "Main/Navegacion/Pestanas/Instalaciones/ControlesVisibles/PlantillasControlesRepositorio.h"
#include "Main/Navegacion/Pestanas/Instalaciones/PlantillasControles/FilaPlantilla.h"
#include "Main/Navegacion/Pestanas/Instalaciones/PlantillasControles/PlantillasControlesController.h"
#include "Main/Navegacion/Pestanas/Instalaciones/PlantillasControles/SeccionesPlantillas.h"
#include "Main/Navegacion/Pestanas/Instalaciones/PlantillasControles/UsosPlantillaDialog.h"

#include "Kit/Dialogos/MarcoDialogoEditor.h"
#include "Kit/Marco/SnackBarUtils.h"
#include "Plataforma/Backend/AuthBackend.h"
#include "Plataforma/Backend/ClienteBackend.h"

#include "ApoyoPantallas.h"
#include "BaseDatosPrueba.h"
#include "Esperar.h"
#include "ServidorBackendPrueba.h"

#include <gtest/gtest.h>

#include <QEnterEvent>
#include <QLineEdit>
#include <QTextDocumentFragment>
#include <QVBoxLayout>

#include <memory>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using Filas = std::vector<std::vector<std::string>>;

namespace PlantillasControlesScreenTest {

// ─── Sin servidor ───────────────────────────────────────────────────────────────────────────────

PlantillaControles plantilla(qint64 id, const QString& nombre, std::optional<QString> modelo,
                             std::optional<qint64> grupo = std::nullopt, int usos = 0)
{
    // Only the fields that the tests without a server set are filled in. The library is the same
    // for all of them, so no case can be decided by it.
    PlantillaControles p;
    p.id = id;
    p.nombre = nombre;
    p.library = u"XR"_s;
    p.modeloNombre = std::move(modelo);
    p.grupoId = grupo;
    p.usos = usos;
    return p;
}

// tecleado is the raw text, blanks and capitals included; coincide is the verdict expected once it
// has been normalised. An empty modelo leaves the name as the one text to match.
struct CasoBusqueda
{
    QString tecleado;
    QString nombre;
    std::optional<QString> modelo;
    bool coincide;
};

TEST(SeccionesPlantillas, LaBusquedaMiraNombreYModeloEnMinusculasSinQuitarAcentos)
{
    const CasoBusqueda casos[] = {
        {u"  FRIO  "_s, u"Central"_s, u"Expansión FrIo XR"_s, true},
        {u"  FRIO  "_s, u"Central"_s, u"Cámara de frío"_s, false},
        {u"frío"_s, u"Cámara de frío"_s, std::nullopt, true},
        {u"xr75"_s, u"Central XR75"_s, std::nullopt, true},
        {u"xr75"_s, u"Central"_s, std::nullopt, false},
        {u""_s, u"Cualquiera"_s, std::nullopt, true},
    };
    for (const CasoBusqueda& c : casos) {
        // coincide takes text that has already been normalised, so both steps run in this order. "
        // FRIO  " becomes "frio", which is in "Expansión FrIo XR" once lowered, but not in "Cámara
        // de frío", because í and i stay different letters. Empty text matches any template.
        const QString b = SeccionesPlantillas::normalizarBusqueda(c.tecleado);
        EXPECT_EQ(SeccionesPlantillas::coincide(plantilla(1, c.nombre, c.modelo), b), c.coincide)
            << c.tecleado.toStdString() << " / " << c.nombre.toStdString();
    }
}

TEST(SeccionesPlantillas, OrdenDeGruposSinGrupoDetrasYUnaDeGrupoPerdidoEnSinGrupo)
{
    // No group here has id 99, the one that template 2 asks for; that is what makes it an orphan.
    const QList<GrupoPlantillasControles> grupos = {
        {10, u"Cámaras"_s}, {20, u"Centrales"_s}, {30, u"Vacío"_s}};
    // Como las da el almacén: por nombre de la Z a la A.
    const QList<PlantillaControles> plantillas = {
        plantilla(1, u"Zeta"_s, std::nullopt, 20, 2), plantilla(2, u"Huérfana"_s, std::nullopt, 99, 1),
        plantilla(3, u"Alfa"_s, std::nullopt, 20, 3), plantilla(4, u"Suelta"_s, u"Frio"_s, std::nullopt, 0)};
    // secciones receives the group of each template through this map as a separate argument. Here
    // it copies each grupoId, so 2 points to the unknown 99 and 4 to no group.
    QHash<qint64, std::optional<qint64>> mapa;
    for (const PlantillaControles& p : plantillas)
        mapa.insert(p.id, p.grupoId);

    // Flattens the sections to "name[templates]teams", so that one string comparison covers their
    // order, their contents and their sums.
    auto resumen = [&](const QString& busqueda) {
        QStringList r;
        for (const auto& s : SeccionesPlantillas::secciones(plantillas, grupos, mapa, busqueda)) {
            QStringList nombres;
            // A section holds indexes into the list given to secciones, not ids or copies, so they
            // must be read against that same list.
            for (qsizetype i : s.plantillas)
                nombres << plantillas[i].nombre;
            r << s.nombre + u"["_s + nombres.join(u","_s) + u"]"_s + QString::number(s.equipos);
        }
        return r.join(u" "_s);
    };
    // Without a search the empty groups stay. Centrales adds 2 + 3 = 5 teams and "Sin grupo" 1 + 0
    // = 1. Inside a section the order of the incoming list is kept, so Zeta goes before Alfa.
    EXPECT_EQ(resumen({}), u"Cámaras[]0 Centrales[Zeta,Alfa]5 Vacío[]0 Sin grupo[Huérfana,Suelta]1"_s);
    // The group name is not searched: Cámaras contains an "a" but has no templates, so it drops
    // out like any group left without matches.
    EXPECT_EQ(resumen(u"a"_s), u"Centrales[Zeta,Alfa]5 Sin grupo[Huérfana,Suelta]1"_s);
    // The model "Frio" of Suelta is the one match. The sum falls from 1 to 0 because it counts the
    // teams of the matching templates, not those of the whole section.
    EXPECT_EQ(resumen(u"frio"_s), u"Sin grupo[Suelta]0"_s);
    EXPECT_EQ(resumen(u"nada"_s), u""_s);
    // A group id that is not in the list reads as no group, the same rule that sends Huérfana to
    // the last section.
    EXPECT_EQ(SeccionesPlantillas::grupoMostrado(mapa, grupos, 2), std::nullopt);
    // 2 + 1 + 3 + 0 = 6: the orphan counts as well.
    EXPECT_EQ(SeccionesPlantillas::equiposConPlantilla(plantillas), 6);
}

TEST(SeccionesPlantillas, SubtitulosContadosEnSingularYPlural)
{
    // With no templates and no teams the second part is left out, instead of saying "en 0
    // equipos".
    EXPECT_EQ(SeccionesPlantillas::subtitulo(0, 0), u"0 plantillas"_s);
    EXPECT_EQ(SeccionesPlantillas::subtitulo(1, 1), u"1 plantilla · en 1 equipo"_s);
    EXPECT_EQ(SeccionesPlantillas::subtitulo(2, 5), u"2 plantillas · en 5 equipos"_s);
}

// y is the height of the pointer and paso the expected step: negative near the top edge, positive
// near the bottom one, zero between the two bands.
struct CasoPaso
{
    double y;
    double paso;
};

TEST(SeccionesPlantillas, PasoDelDesplazamientoAutomatico)
{
    // La lista de 100 a 600 en coordenadas globales.
    const CasoPaso casos[] = {
        {50, -16},  // por encima del borde: a toda velocidad
        {100, -16}, // en el borde
        {140, -8},  // a 40 de los 80
        {180, 0},   // en el límite de la franja
        {350, 0},   // en medio
        {520, 0},   // en el límite de abajo
        {560, 8},   {600, 16}, {700, 16},
    };
    // 100 is the top of the list and 500 its height, so the bottom edge is at 600 and the lower
    // band starts at 520. The step grows in proportion to the depth in the band: at 560 it is 16 ×
    // 40 / 80 = 8. Beyond the edge it stays at 16, as with 700.
    for (const CasoPaso& c : casos)
        EXPECT_DOUBLE_EQ(SeccionesPlantillas::pasoDesplazamiento(c.y, 100, 500), c.paso) << c.y;
}

TEST(SeccionesPlantillas, LaEntradaEscalonadaSeTopaEnLaPosicionOcho)
{
    // Each position adds 60 ms to a base of 320: position 3 gives 320 + 180 = 500 and position 8
    // gives 320 + 480 = 800. Later positions stay at 800, and a negative one counts as 0.
    EXPECT_EQ(SeccionesPlantillas::duracionEntradaMs(0), 320);
    EXPECT_EQ(SeccionesPlantillas::duracionEntradaMs(3), 500);
    EXPECT_EQ(SeccionesPlantillas::duracionEntradaMs(8), 800);
    EXPECT_EQ(SeccionesPlantillas::duracionEntradaMs(12), 800);
    EXPECT_EQ(SeccionesPlantillas::duracionEntradaMs(-1), 320);
}

// Al soltar un arrastre las filas cambian de sitio bajo un puntero quieto, y a la que se va no le llega
// salida: el tinte sigue al último punto visto, no a la última entrada.
TEST(FilaPlantilla, ElTinteDeEncimaSeVaConLaFilaQueSeApartaDelPuntero)
{
    QWidget padre;
    padre.resize(600, 300);
    auto* fila = new FilaPlantilla(&padre);
    fila->setPlantilla(plantilla(1, u"Central"_s, u"XR75"_s));
    fila->setGeometry(0, 0, 600, 68);
    padre.show();
    const QPointF dentro(200, 30);
    // The event carries the same point in row, window and screen coordinates. It is the only enter
    // event sent in this test, so the later changes of encima() come from moving or hiding the
    // row.
    QEnterEvent entrada(dentro, fila->mapTo(&padre, dentro), fila->mapToGlobal(dentro));
    QCoreApplication::sendEvent(fila, &entrada);
    EXPECT_TRUE(fila->encima());
    fila->move(0, 120); // la sección de arriba crece: el puntero queda encima de otra fila
    // The row is 68 px high, so after the move it starts at y 120 and the point at y 30 is outside
    // it.
    EXPECT_FALSE(fila->encima());
    fila->move(0, 0);
    // Back at y 0 the row covers the remembered point again, so the tint returns with no new enter
    // event.
    EXPECT_TRUE(fila->encima());
    fila->hide();
    fila->show();
    // Hiding forgets the point. The row reappears in the same place, yet it stays untinted until
    // the pointer is seen again.
    EXPECT_FALSE(fila->encima());
}

TEST(SeccionesPlantillas, LineaDeEstadoYFiltroDeLosUsos)
{
    auto uso = [](qint64 inst, const QString& nombre, std::optional<QString> cliente, const QString& equipo) {
        UsoPlantilla u;
        u.instalacionId = inst;
        u.instalacionNombre = nombre;
        u.cliente = std::move(cliente);
        u.controlNombre = equipo;
        return u;
    };
    const QList<UsoPlantilla> usos = {uso(1, u"Frío Sur"_s, u"Mercasur"_s, u"Central"_s),
                                      uso(1, u"Frío Sur"_s, u"Mercasur"_s, u"Cámara 1"_s),
                                      uso(2, u"Norte"_s, std::nullopt, u"Mural"_s)};
    // Installations are counted by distinct id, not by row: the ids 1, 1 and 2 make 3 teams in 2
    // installations.
    EXPECT_EQ(UsosPlantillaDialog::lineaEstadoDe(usos), u"3 equipos en 2 instalaciones"_s);
    EXPECT_EQ(UsosPlantillaDialog::lineaEstadoDe(usos.mid(0, 1)), u"1 equipo en 1 instalación"_s);
    // An empty list gets its own sentence rather than a count of zero.
    EXPECT_EQ(UsosPlantillaDialog::lineaEstadoDe({}), u"No está aplicada en ningún equipo"_s);
    // Un filtro que solo casa con el cliente deja todos los equipos de sus instalaciones.
    EXPECT_EQ(UsosPlantillaDialog::filtrar(usos, u"mercasur"_s).size(), 2);
    // A match on the team name keeps that team alone, unlike a match on the client, which brings
    // in both teams of Frío Sur.
    EXPECT_EQ(UsosPlantillaDialog::filtrar(usos, u"mural"_s).size(), 1);
    EXPECT_TRUE(UsosPlantillaDialog::filtrar(usos, u"zzz"_s).isEmpty());
}

// ─── Contra el servidor ─────────────────────────────────────────────────────────────────────────

// Si el movimiento se guardó.
QCoro::Task<bool> moverBien(PlantillasControlesController* c, qint64 plantilla, std::optional<qint64> grupo)
{
    // The result is reduced to a bool so that a test can launch the move, go on looking at the
    // screen and read the outcome later. The controller is held as a raw pointer and must outlive
    // the task.
    const auto r = co_await c->mover(plantilla, grupo);
    co_return r.ok();
}

const char* const correo = "plantillas.pantalla@velmora.test";
const char* const clave = "Secreto-Pp1";

// Each test starts with empty tables and a signed-in client. A test inserts its rows by SQL and
// arms any failure of the load before calling abrir, because opening the screen is what brings the
// data in. After that it acts on the screen or on its controller, and compares what is shown with
// what the database holds.
class PlantillasPantalla : public testing::Test, public ApoyoPantallas::ConNavegador
{
protected:
    static void SetUpTestSuite()
    {
        ServidorBackendPrueba::instancia().crearUsuario(correo, clave, "admin", "Pau");
    }

    void SetUp() override
    {
        // The tables are emptied whole because the tests compare exact figures, such as a count of
        // 6 templates. Templates go before their groups, and the rows tied to an installation
        // before the installation.
        BaseDatosPrueba::instancia().ejecutar(
            "DELETE FROM public.instalacion_controles_visibles; DELETE FROM public.instalacion_actividad;"
            "DELETE FROM public.plantillas_controles; DELETE FROM public.plantillas_controles_grupos;"
            "DELETE FROM public.instalacion_control_mapa; DELETE FROM public.instalaciones;");
        ClienteBackend::Opciones opciones;
        opciones.tiempoLimiteMs = 10000;
        backend = std::make_unique<ClienteBackend>(ServidorBackendPrueba::instancia().url(),
                                                   ServidorBackendPrueba::instancia().claveAnon(), opciones);
        // If the sign-in fails, the fatal failure in SetUp makes gtest skip the test body, while
        // TearDown still runs with no screen opened.
        ASSERT_TRUE(esperar(backend->auth()->iniciarSesionConContrasena(QString::fromUtf8(correo),
                                                                        QString::fromUtf8(clave)))
                        .ok());
        // The repository keeps working through this raw backend pointer, so the backend has to
        // live longer than the repository.
        repo = std::make_unique<PlantillasControlesRepositorio>(backend.get());
    }

    void TearDown() override
    {
        // The screen goes first, while the repository that its controller was given is still
        // alive: the members of the fixture are destroyed only after TearDown. If abrir was never
        // reached the pointer is null, and deleting null does nothing.
        delete pantalla.data();
        // processEvents does not by itself run the deletions queued with deleteLater. They are
        // flushed here by type, so that no object from this test lasts into the next one.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }

    // Goes on once the load has ended, well or badly. Any view other than Cargando ends the wait,
    // which is what lets the test of the failed load reach its error view.
    void abrir(QSize tamano = QSize(1000, 720))
    {
        pantalla = new PlantillasControlesScreen(new PlantillasControlesController(repo.get()), pagina);
        auto* capa = new QVBoxLayout(pagina);
        capa->setContentsMargins(0, 0, 0, 0);
        capa->addWidget(pantalla);
        montar(tamano);
        ASSERT_TRUE(
            hastaQue([this] { return pantalla->vista() != PlantillasControlesScreen::Vista::Cargando; }));
        // The longest staggered entrance lasts 800 ms, so 900 leaves the rows at rest before a
        // test measures or clicks anything.
        avanzar(900ms);
    }

    // Meant for what depends on the server, where no fixed time is enough; avanzar is for
    // animations of known length. A false result means that the condition was not met, so callers
    // must check it.
    bool hastaQue(const std::function<bool()>& cumple) { return reloj.esperarAcompasado(cumple); }
    // Needs an open screen: before abrir the pointer is null.
    PlantillasControlesController* c() const { return pantalla->controlador(); }

    // Parameters and cells travel as text, so numbers go through to_string on the way in and stoll
    // on the way out.
    static Filas sql(const std::string& consulta, const std::vector<std::string>& parametros = {})
    {
        return BaseDatosPrueba::instancia().consultar(consulta, parametros);
    }
    static qint64 grupo(const std::string& nombre)
    {
        // The database assigns the id, so it is read back from the single row that RETURNING
        // gives; without that clause there would be no [0][0] to read.
        return std::stoll(
            sql("INSERT INTO public.plantillas_controles_grupos (nombre) VALUES ($1) RETURNING id",
                {nombre})[0][0]);
    }
    static qint64 nueva(const std::string& nombre, std::optional<qint64> grupoId = {},
                        const std::string& modelo = "Modelo")
    {
        // No group travels as an empty string, and NULLIF turns it into NULL before the cast,
        // since '' is not a valid bigint. The default model contains neither "frio" nor "xr", so
        // in the tests that keep it those searches are decided by the name.
        return std::stoll(
            sql("INSERT INTO public.plantillas_controles (nombre, library, modelo_nombre, grupo_id) "
                "VALUES ($1, 'XR', $2, NULLIF($3, '')::bigint) RETURNING id",
                {nombre, modelo, grupoId ? std::to_string(*grupoId) : std::string()})[0][0]);
    }
    static std::string grupoEnBase(qint64 plantillaId)
    {
        // Reads what was really saved, apart from what the controller believes. NULL comes back as
        // "-" so that it can be compared as text. The template must exist, because the first row
        // is read without checking.
        return sql("SELECT coalesce(grupo_id::text, '-') FROM public.plantillas_controles WHERE id = $1",
                   {std::to_string(plantillaId)})[0][0];
    }
    // Un equipo de una instalación nueva (o de la dada) que sigue la plantilla; la instalación.
    static qint64 seguir(qint64 plantillaId, const std::string& control,
                         std::optional<qint64> instalacion = {},
                         const std::string& nombreInstalacion = "Frío Sur")
    {
        // With a given installation nombreInstalacion is ignored. That is how several teams are
        // placed in the same one: the first call returns its id and the next ones pass it in.
        if (!instalacion)
            instalacion = std::stoll(sql("INSERT INTO public.instalaciones (nombre, cliente) VALUES ($1, "
                                         "'Mercasur') RETURNING id",
                                         {nombreInstalacion})[0][0]);
        // $2 serves as both the identifier and the name of the team, which is why the dialog of
        // uses shows "eq-1" as it was given.
        sql("INSERT INTO public.instalacion_control_plantilla (instalacion_id, control_uuid, plantilla_id, "
            "control_nombre) VALUES ($1, $2, $3, $2) RETURNING plantilla_id",
            {std::to_string(*instalacion), control, std::to_string(plantillaId)});
        return *instalacion;
    }

    QStringList mensajes() const
    {
        // Gathers the texts of all the notice cards present, so an exact comparison also fails if
        // an unexpected second notice appears. Labels with an empty or one-character text are
        // skipped.
        QStringList textos;
        for (QWidget* w : navegador.findChildren<QWidget*>(QString::fromLatin1(SnackBarUtils::nombreTarjeta)))
            for (QLabel* l : w->findChildren<QLabel*>())
                if (l->text().size() > 1)
                    textos << l->text();
        return textos;
    }
    QStringList nombresSecciones() const
    {
        // The names come in the order of the screen and cover just the sections it holds at that
        // moment, so a search changes the list.
        QStringList r;
        for (SeccionPlantillas* s : pantalla->secciones())
            r << s->nombre();
        return r;
    }
    void teclearBusqueda(const QString& texto)
    {
        // The text goes in key by key, as a user would type it. An empty text just clears the
        // field, which is how the tests end a search. The 300 ms let the list follow before it is
        // read.
        pantalla->campoBusqueda()->setFocus();
        pantalla->campoBusqueda()->clear();
        QTest::keyClicks(pantalla->campoBusqueda(), texto);
        avanzar(300ms);
    }
    // El texto de la confirmación abierta, sin el marcado con que la pinta el kit.
    QString mensajeConfirmar() const
    {
        // With no confirmation open it returns an empty text, so the comparison fails with a clear
        // message instead of the test crashing.
        auto* l = enDialogo<QLabel>(u"mensajeConfirmar"_s);
        return l ? QTextDocumentFragment::fromHtml(l->text()).toPlainText() : QString();
    }
    void esperarDialogo()
    {
        // A fatal assertion leaves only this helper, not the test that calls it. That is why the
        // calls are wrapped in ASSERT_NO_FATAL_FAILURE.
        ASSERT_TRUE(hastaQue([this] { return dialogo() != nullptr; }));
        avanzar(300ms);
    }

    // Members are destroyed in reverse order, so the repository goes before the backend it points
    // to. Keep this order of declaration.
    std::unique_ptr<ClienteBackend> backend;
    std::unique_ptr<PlantillasControlesRepositorio> repo;
    // Becomes null by itself if something else destroys the screen, so the delete in TearDown
    // cannot hit it twice.
    QPointer<PlantillasControlesScreen> pantalla;
};

TEST_F(PlantillasPantalla, SinPlantillasNiGruposCifrasACeroYSinPista)
{
    ASSERT_NO_FATAL_FAILURE(abrir());
    // An empty database is neither an error nor a view of its own: the view is still Lista, with
    // the empty-state texts in it.
    EXPECT_EQ(pantalla->vista(), PlantillasControlesScreen::Vista::Lista);
    EXPECT_EQ(pantalla->cifras(), (QList<int>{0, 0, 0}));
    EXPECT_EQ(pantalla->etiquetasCifras(),
              (QStringList{u"Plantillas"_s, u"Grupos"_s, u"Equipos con plantilla"_s}));
    EXPECT_FALSE(pantalla->pistaVisible());
    EXPECT_EQ(pantalla->tituloVacio(), u"Todavía no hay plantillas"_s);
    EXPECT_EQ(pantalla->textoVacio(),
              u"Abre una instalación, ve a \"Controles visibles\", configura un equipo y "
              u"elige \"Guardar como plantilla\" en su menú."_s);
    EXPECT_TRUE(pantalla->secciones().isEmpty());
}

TEST_F(PlantillasPantalla, GruposSinPlantillasYUnaBusquedaQueLosDejaSinResultados)
{
    grupo("Bodegas");
    grupo("Centrales");
    ASSERT_NO_FATAL_FAILURE(abrir(QSize(640, 720)));
    EXPECT_EQ(nombresSecciones(), (QStringList{u"Bodegas"_s, u"Centrales"_s}));
    EXPECT_EQ(pantalla->secciones()[0]->textoHueco(), u"Grupo vacío: arrastra aquí una plantilla"_s);
    EXPECT_EQ(pantalla->secciones()[0]->subtitulo(), u"0 plantillas"_s);
    // The figures are templates, groups and teams, in that order.
    EXPECT_EQ(pantalla->cifras(), (QList<int>{0, 2, 0}));
    // Estrecha, la tercera cifra se llama "Equipos".
    EXPECT_EQ(pantalla->etiquetasCifras().last(), u"Equipos"_s);
    ASSERT_NO_FATAL_FAILURE(teclearBusqueda(u"  BoDEga  "_s));
    // "Bodegas" contains the text searched for and still disappears: the search looks at
    // templates, not at group names.
    EXPECT_TRUE(pantalla->secciones().isEmpty());
    EXPECT_EQ(pantalla->tituloVacio(), u"Sin resultados"_s);
    // The message quotes the normalised text, not the typed "  BoDEga  ".
    EXPECT_EQ(pantalla->textoVacio(), u"Ninguna plantilla coincide con \"bodega\"."_s);
}

TEST_F(PlantillasPantalla, LaBusquedaCasaFrioConMayusculasPeroNoFrioConAcento)
{
    nueva("Central", {}, "Expansión FRIO");
    nueva("Cámara", {}, "Cámara de frío");
    ASSERT_NO_FATAL_FAILURE(abrir());
    ASSERT_NO_FATAL_FAILURE(teclearBusqueda(u"  FRIO "_s));
    ASSERT_EQ(nombresSecciones(), QStringList{u"Sin grupo"_s});
    ASSERT_EQ(pantalla->secciones()[0]->filas().size(), 1);
    EXPECT_EQ(pantalla->secciones()[0]->filas()[0]->plantilla().nombre, u"Central"_s);
    // Las cifras no miran la búsqueda.
    EXPECT_EQ(pantalla->cifras()[0], 2);
}

TEST_F(PlantillasPantalla, UnGrupoPlegadoSeAbreAlRecibirUnaPlantillaQueQuedaDestacada)
{
    // camaras holds the id of the group called Bodegas, so that is the name to expect in the list
    // of sections.
    const qint64 camaras = grupo("Bodegas");
    const qint64 centrales = grupo("Centrales");
    const qint64 xr = nueva("XR75", camaras);
    ASSERT_NO_FATAL_FAILURE(abrir());
    SeccionPlantillas* destino = pantalla->seccion(centrales);
    ASSERT_TRUE(destino);
    UtilWidgets::clic(destino, destino->cabecera().center());
    // 400 ms let the folding finish, so the unfolded fraction can be compared with exactly 0.0.
    avanzar(400ms);
    EXPECT_TRUE(destino->plegada());
    EXPECT_DOUBLE_EQ(destino->despliegue(), 0.0);
    // Durante una búsqueda se ve abierta; al quitarla vuelve a estar plegada.
    ASSERT_NO_FATAL_FAILURE(teclearBusqueda(u"xr"_s));
    EXPECT_EQ(nombresSecciones(), QStringList{u"Bodegas"_s});
    ASSERT_NO_FATAL_FAILURE(teclearBusqueda(u""_s));
    // The section is looked up again by id instead of through destino, because the search had
    // taken it off the screen and the old pointer may no longer hold.
    EXPECT_TRUE(pantalla->seccion(centrales)->plegada());

    // The move is launched without waiting for it. After 16 ms the target must already be
    // unfolding and the row highlighted; whether it was saved is checked later.
    const auto movida = ApoyoPantallas::lanzar(moverBien(c(), xr, centrales));
    avanzar(16ms);
    EXPECT_FALSE(pantalla->seccion(centrales)->plegada());
    EXPECT_TRUE(pantalla->fila(xr)->destacada());
    ASSERT_TRUE(hastaQue([&] { return movida->terminada; }));
    EXPECT_TRUE(movida->valor);
    EXPECT_EQ(grupoEnBase(xr), std::to_string(centrales));
    avanzar(400ms);
    EXPECT_DOUBLE_EQ(pantalla->seccion(centrales)->despliegue(), 1.0);
    EXPECT_EQ(pantalla->seccion(centrales)->filas().size(), 1);
    // The highlight is temporary: it is there right after the move and gone once the 400 and these
    // 1300 ms have passed.
    avanzar(1300ms);
    EXPECT_FALSE(pantalla->fila(xr)->destacada());
}

TEST_F(PlantillasPantalla, ArrastrarPorElAsaAOtroGrupo)
{
    const qint64 camaras = grupo("Bodegas");
    const qint64 centrales = grupo("Centrales");
    const qint64 xr = nueva("XR75", camaras);
    ASSERT_NO_FATAL_FAILURE(abrir());
    FilaPlantilla* f = pantalla->fila(xr);
    ASSERT_TRUE(f);
    AsaPlantilla* asa = f->asa();
    QTest::mousePress(asa, Qt::LeftButton, {}, asa->rect().center());
    // The event says that no button changed (NoButton) while the left one is held (LeftButton),
    // which is how Qt describes a move during a drag. The 6 px shift is what turns the press into
    // a drag.
    QMouseEvent mov(QEvent::MouseMove, QPointF(asa->rect().center() + QPoint(0, 6)),
                    QPointF(asa->mapToGlobal(asa->rect().center() + QPoint(0, 6))), Qt::NoButton,
                    Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(asa, &mov);
    avanzar(50ms);
    EXPECT_EQ(c()->arrastrada(), xr);
    EXPECT_TRUE(pantalla->tarjetaArrastre());
    // The original row stays in its place, faded, while a separate card follows the pointer.
    EXPECT_DOUBLE_EQ(f->opacidad(), 0.35);
    EXPECT_EQ(pantalla->seccion(centrales)->arrastre(), SeccionPlantillas::Arrastre::Posible);
    // The group that the template already belongs to is not offered as a target.
    EXPECT_EQ(pantalla->seccion(camaras)->arrastre(), SeccionPlantillas::Arrastre::Ninguno);
    SeccionPlantillas* destino = pantalla->seccion(centrales);
    const QPoint sobre = destino->mapToGlobal(destino->cabecera().center());
    // The handle that took the press goes on receiving the events, even with the pointer over
    // another section. The target is therefore turned into screen coordinates and then into those
    // of the handle, where it may fall outside its rectangle.
    QMouseEvent encima(QEvent::MouseMove, QPointF(asa->mapFromGlobal(sobre)), QPointF(sobre), Qt::NoButton,
                       Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(asa, &encima);
    avanzar(200ms);
    EXPECT_EQ(destino->arrastre(), SeccionPlantillas::Arrastre::Encima);
    EXPECT_EQ(destino->subtitulo(), u"Suelta para mover aquí"_s);
    EXPECT_EQ(destino->textoHueco(), u"Suelta aquí"_s);
    QTest::mouseRelease(asa, Qt::LeftButton, {}, asa->mapFromGlobal(sobre));
    avanzar(16ms);
    EXPECT_FALSE(c()->arrastrada());
    EXPECT_FALSE(pantalla->tarjetaArrastre());
    // Automatic scrolling has to stop on release, or the list would keep moving with nothing being
    // dragged.
    EXPECT_FALSE(pantalla->autodesplazando());
    // The drop hands the test no task to wait for, so the database itself is polled until the new
    // group appears in it.
    ASSERT_TRUE(hastaQue([&] { return grupoEnBase(xr) == std::to_string(centrales); }));
    EXPECT_EQ(pantalla->seccion(centrales)->filas().size(), 1);
    EXPECT_DOUBLE_EQ(pantalla->fila(xr)->opacidad(), 1.0);
}

TEST_F(PlantillasPantalla, UnMovimientoQueFallaVuelveLaPlantillaASuGrupo)
{
    const qint64 camaras = grupo("Bodegas");
    const qint64 centrales = grupo("Centrales");
    const qint64 xr = nueva("XR75", camaras);
    ASSERT_NO_FATAL_FAILURE(abrir());
    // Armed before the launch, since the request may leave as soon as the move starts.
    ServidorBackendPrueba::instancia().forzarRespuesta("/rest/v1/rpc/mover_plantilla_controles", 500);
    // En seguida en su sitio nuevo y destacada, antes de que responda el backend.
    const auto movida = ApoyoPantallas::lanzar(moverBien(c(), xr, centrales));
    // No time is advanced between the launch and this line, so the controller must have changed
    // its own state before waiting for the reply.
    EXPECT_EQ(c()->grupoDe(xr), centrales);
    EXPECT_TRUE(c()->destacadas().contains(xr));
    ASSERT_TRUE(hastaQue([&] { return movida->terminada; }));
    EXPECT_FALSE(movida->valor);
    avanzar(16ms);
    EXPECT_EQ(c()->grupoDe(xr), camaras);
    // The row must hang from the widget of its old section again, not just be listed there.
    EXPECT_EQ(pantalla->fila(xr)->parentWidget(), pantalla->seccion(camaras));
    EXPECT_EQ(grupoEnBase(xr), std::to_string(camaras));
    // Por el menú de mover, el aviso del fallo.
    ServidorBackendPrueba::instancia().forzarRespuesta("/rest/v1/rpc/mover_plantilla_controles", 500);
    pantalla->elegirEnMenuPlantilla(xr, u"mover"_s);
    ASSERT_NO_FATAL_FAILURE(esperarDialogo());
    EXPECT_EQ(marco()->etiquetaTitulo()->text(), u"Mover «XR75»"_s);
    QStringList opciones;
    for (QAbstractButton* b : dialogo()->findChildren<QAbstractButton*>(u"opcionGrupo"_s))
        opciones << b->text();
    // The groups come first in their order, then "Sin grupo" and last the entry that creates one.
    // The click below relies on this, as it takes index 2.
    EXPECT_EQ(opciones, (QStringList{u"Bodegas"_s, u"Centrales"_s, u"Sin grupo"_s, u"Nuevo grupo…"_s}));
    UtilWidgets::clic(dialogo()->findChildren<QAbstractButton*>(u"opcionGrupo"_s)[2]);
    ASSERT_TRUE(hastaQue([this] { return mensajes().contains(u"No se pudo mover la plantilla"_s); }));
    // The failed choice was "Sin grupo", so a move that was not undone would show here as an empty
    // group.
    EXPECT_EQ(c()->grupoDe(xr), camaras);
}

TEST_F(PlantillasPantalla, BorrarUnGrupoDuranteUnaBusquedaPreguntaPorTodasYLasPasaASinGrupo)
{
    const qint64 centrales = grupo("Centrales");
    QList<qint64> ids;
    for (const char* n : {"Frio A", "Frio B", "Otra C", "Otra D", "Otra E"})
        ids << nueva(n, centrales);
    const qint64 suelta = nueva("Suelta");
    ASSERT_NO_FATAL_FAILURE(abrir());
    // "Sin grupo" plegada: al borrar el grupo se abre.
    UtilWidgets::clic(pantalla->seccion(std::nullopt), pantalla->seccion(std::nullopt)->cabecera().center());
    avanzar(400ms);
    ASSERT_NO_FATAL_FAILURE(teclearBusqueda(u"frio"_s));
    // The search leaves 2 of the 5 in sight. The question and the notice must still say 5, because
    // deleting acts on the whole group and not on what the filter shows.
    ASSERT_EQ(pantalla->seccion(centrales)->filas().size(), 2);
    pantalla->elegirEnMenuGrupo(centrales, u"borrar"_s);
    ASSERT_NO_FATAL_FAILURE(esperarDialogo());
    EXPECT_EQ(marco()->etiquetaTitulo()->text(), u"¿Borrar el grupo «Centrales»?"_s);
    EXPECT_EQ(mensajeConfirmar(),
              u"Sus 5 plantillas pasan a \"Sin grupo\". No se borra ninguna plantilla."_s);
    ASSERT_NO_FATAL_FAILURE(pulsar(u"aceptarConfirmar"_s));
    ASSERT_TRUE(hastaQue([this] { return !mensajes().isEmpty(); }));
    EXPECT_EQ(mensajes(), QStringList{u"Grupo borrado · 5 plantillas movidas a \"Sin grupo\""_s});
    for (qint64 id : ids) {
        EXPECT_EQ(grupoEnBase(id), "-");
        EXPECT_TRUE(c()->destacadas().contains(id));
    }
    // Suelta was already without a group, so nothing happened to it and it is not highlighted.
    EXPECT_FALSE(c()->destacadas().contains(suelta));
    ASSERT_NO_FATAL_FAILURE(teclearBusqueda(u""_s));
    ASSERT_TRUE(hastaQue([this] { return pantalla->secciones().size() == 1; }));
    EXPECT_FALSE(pantalla->seccion(std::nullopt)->plegada());
    // The 5 that were moved plus Suelta make 6.
    EXPECT_EQ(pantalla->seccion(std::nullopt)->filas().size(), 6);
    EXPECT_EQ(sql("SELECT count(*) FROM public.plantillas_controles")[0][0], "6");
}

TEST_F(PlantillasPantalla, BorrarUnGrupoVacioNoPreguntaYRenombrarloRecarga)
{
    const qint64 vacio = grupo("Vacío");
    ASSERT_NO_FATAL_FAILURE(abrir());
    pantalla->elegirEnMenuGrupo(vacio, u"renombrar"_s);
    ASSERT_NO_FATAL_FAILURE(esperarDialogo());
    auto* campo = enDialogo<QLineEdit>(u"campoPedirTexto"_s);
    ASSERT_TRUE(campo);
    EXPECT_EQ(campo->text(), u"Vacío"_s);
    campo->setText(u"  Vacío  "_s);
    (void)ServidorBackendPrueba::instancia().peticiones();
    // The requests made so far were read just before and discarded, so the loop below looks at
    // what accepting the dialog sends.
    ASSERT_NO_FATAL_FAILURE(pulsar(u"aceptarPedirTexto"_s));
    // That something is not sent cannot be awaited with a condition, so a fixed span is given for
    // a request to show up.
    avanzar(300ms);
    // El mismo nombre con blancos no manda nada.
    for (const auto& [metodo, ruta] : ServidorBackendPrueba::instancia().peticiones())
        EXPECT_NE(metodo, "PATCH") << ruta;
    pantalla->elegirEnMenuGrupo(vacio, u"renombrar"_s);
    ASSERT_NO_FATAL_FAILURE(esperarDialogo());
    enDialogo<QLineEdit>(u"campoPedirTexto"_s)->setText(u"Murales"_s);
    ASSERT_NO_FATAL_FAILURE(pulsar(u"aceptarPedirTexto"_s));
    ASSERT_TRUE(hastaQue([this] { return nombresSecciones() == QStringList{u"Murales"_s}; }));
    pantalla->elegirEnMenuGrupo(vacio, u"borrar"_s);
    ASSERT_TRUE(hastaQue([this] { return !mensajes().isEmpty(); }));
    // With no templates inside there is nothing to warn about: the notice comes without a dialog,
    // and it already uses the new name.
    EXPECT_EQ(dialogo(), nullptr);
    EXPECT_EQ(mensajes(), QStringList{u"Grupo «Murales» borrado"_s});
    ASSERT_TRUE(hastaQue([this] { return pantalla->tituloVacio() == u"Todavía no hay plantillas"_s; }));
}

TEST_F(PlantillasPantalla, UnGrupoNuevoEntraEnSuSitioSinRecargar)
{
    // Capitals do not count in the order: comparing character codes would put "Delta" before
    // "beta", and the new "Cámaras" must fall between them. The loose XR75 adds the "Sin grupo"
    // section, so 3 groups give 4 sections.
    grupo("beta");
    grupo("Delta");
    nueva("XR75");
    ASSERT_NO_FATAL_FAILURE(abrir());
    (void)ServidorBackendPrueba::instancia().peticiones();
    UtilWidgets::clic(pantalla->botonNuevoGrupo());
    ASSERT_NO_FATAL_FAILURE(esperarDialogo());
    enDialogo<QLineEdit>(u"campoPedirTexto"_s)->setText(u"Cámaras"_s);
    ASSERT_NO_FATAL_FAILURE(pulsar(u"aceptarPedirTexto"_s));
    ASSERT_TRUE(hastaQue([this] { return pantalla->secciones().size() == 4; }));
    EXPECT_EQ(nombresSecciones(), (QStringList{u"beta"_s, u"Cámaras"_s, u"Delta"_s, u"Sin grupo"_s}));
    // The server gives the new group its id, so it is taken from its position, 1, between beta and
    // Delta.
    EXPECT_EQ(pantalla->seccion(c()->grupos()[1].id)->textoHueco(),
              u"Grupo vacío: arrastra aquí una plantilla"_s);
    // This also gives time for a late reload to appear in the request log. The loop that follows
    // rejects any GET whose path contains "plantillas_controles", which covers the groups too.
    avanzar(800ms);
    // "Sin grupo" is a section but not a group, so the figure is 3 and not 4.
    EXPECT_EQ(pantalla->cifras()[1], 3);
    for (const auto& [metodo, ruta] : ServidorBackendPrueba::instancia().peticiones())
        EXPECT_FALSE(metodo == "GET" && ruta.find("plantillas_controles") != std::string::npos) << ruta;
}

TEST_F(PlantillasPantalla, UnaCargaQueAcabaTrasUnMovimientoNoLoDeshace)
{
    const qint64 camaras = grupo("Bodegas");
    const qint64 centrales = grupo("Centrales");
    const qint64 xr = nueva("XR75", camaras);
    ASSERT_NO_FATAL_FAILURE(abrir());
    const auto movida = ApoyoPantallas::lanzar(moverBien(c(), xr, centrales));
    // Launched right after the move, with no time advanced in between, so the load may read the
    // old group. Its result must not overwrite the newer local one, whichever of the two ends
    // first.
    const auto cargada = ApoyoPantallas::lanzar(c()->cargar());
    ASSERT_TRUE(hastaQue([&] { return movida->terminada && cargada->terminada; }));
    EXPECT_EQ(c()->grupoDe(xr), centrales);
    EXPECT_EQ(grupoEnBase(xr), std::to_string(centrales));
    // Y una que empieza después del movimiento ya lee lo guardado.
    const auto otra = ApoyoPantallas::lanzar(c()->cargar());
    ASSERT_TRUE(hastaQue([&] { return otra->terminada; }));
    EXPECT_EQ(c()->grupoDe(xr), centrales);
}

TEST_F(PlantillasPantalla, UnaCargaFallidaEnseñaElErrorYReintentarCarga)
{
    nueva("XR75");
    ServidorBackendPrueba::instancia().forzarRespuesta("/rest/v1/plantillas_controles", 500);
    ASSERT_NO_FATAL_FAILURE(abrir());
    EXPECT_EQ(pantalla->vista(), PlantillasControlesScreen::Vista::Error);
    UtilWidgets::clic(pantalla->botonReintentar());
    // The forced 500 was spent on the first load, so the retry gets the real answer without
    // anything being reset.
    ASSERT_TRUE(hastaQue([this] { return pantalla->vista() == PlantillasControlesScreen::Vista::Lista; }));
    EXPECT_EQ(nombresSecciones(), QStringList{u"Sin grupo"_s});
}

TEST_F(PlantillasPantalla, LineasDeEstadoDelDialogoDeDondeSeAplica)
{
    const qint64 tres = nueva("Tres");
    // eq-1 and eq-2 share this installation and eq-3 goes to another, which gives the 3 teams in
    // 2. The seven of the other template all go to the first one.
    const qint64 inst = seguir(tres, "eq-1");
    seguir(tres, "eq-2", inst);
    seguir(tres, "eq-3", std::nullopt, "Norte");
    const qint64 siete = nueva("Siete");
    for (int i = 0; i < 7; ++i)
        seguir(siete, "eq-s" + std::to_string(i), inst);
    const qint64 ninguna = nueva("Ninguna");
    ASSERT_NO_FATAL_FAILURE(abrir());

    // falla arms a 500 before the dialog opens, and busqueda says whether the search field must
    // exist. An empty cuerpo means that the list is not compared with a single text.
    struct Caso
    {
        qint64 plantilla;
        bool falla;
        QString estado;
        bool busqueda;
        QString cuerpo;
    };
    const Caso casos[] = {
        {tres, false, u"3 equipos en 2 instalaciones"_s, false, {}},
        {siete, false, u"7 equipos en 1 instalación"_s, true, {}},
        {ninguna, false, u"No está aplicada en ningún equipo"_s, false,
         u"Aplícala desde \"Controles visibles\" de una instalación, en el menú de un equipo del mismo modelo."_s},
        {tres, true, u""_s, false, u"No se pudo cargar dónde se aplica."_s},
    };
    for (const Caso& caso : casos) {
        // The last case opens tres for a second time, now failing, so an answer kept from the
        // first opening would be noticed.
        if (caso.falla)
            ServidorBackendPrueba::instancia().forzarRespuesta("/rest/v1/instalacion_control_plantilla", 500);
        pantalla->elegirEnMenuPlantilla(caso.plantilla, u"usos"_s);
        ASSERT_NO_FATAL_FAILURE(esperarDialogo());
        // The dialog of uses may be inside the dialog found or be that very widget, so both are
        // tried.
        auto* usos = dialogo()->findChild<UsosPlantillaDialog*>();
        if (!usos)
            usos = qobject_cast<UsosPlantillaDialog*>(dialogo());
        ASSERT_TRUE(usos);
        ASSERT_TRUE(hastaQue([&] { return usos->lineaEstado() != u"Cargando…"_s; }));
        avanzar(300ms);
        EXPECT_EQ(usos->lineaEstado(), caso.estado);
        // The search field appears with 7 teams and not with 3 or none; the cases do not fix the
        // exact threshold.
        EXPECT_EQ(usos->busqueda() != nullptr, caso.busqueda);
        if (!caso.cuerpo.isEmpty())
            EXPECT_EQ(usos->textosLista(), QStringList{caso.cuerpo});
        // Each installation gives a heading followed by its teams: 2 headings and 3 teams make 5
        // lines.
        if (caso.plantilla == tres && !caso.falla)
            EXPECT_EQ(usos->textosLista(),
                      (QStringList{u"Frío Sur  ·  Mercasur"_s, u"eq-1 | Igual que la plantilla"_s,
                                   u"eq-2 | Igual que la plantilla"_s, u"Norte  ·  Mercasur"_s,
                                   u"eq-3 | Igual que la plantilla"_s}));
        if (caso.busqueda) {
            QTest::keyClicks(usos->busqueda(), u"ZZZ"_s);
            avanzar(300ms);
            EXPECT_EQ(usos->textosLista(), QStringList{u"Nada coincide."_s});
            usos->busqueda()->clear();
            avanzar(300ms);
            // One heading plus the 7 teams: clearing the search brings everything back.
            EXPECT_EQ(usos->textosLista().size(), 8);
            // La cuenta del estado es la de la lista entera.
            EXPECT_EQ(usos->lineaEstado(), caso.estado);
        }
        ASSERT_NO_FATAL_FAILURE(pulsar(u"cerrarUsos"_s));
        // The dialog must be gone before the next turn, or esperarDialogo would find this one and
        // the next case would read old texts.
        ASSERT_TRUE(hastaQue([this] { return dialogo() == nullptr; }));
    }
}

TEST_F(PlantillasPantalla, LaAlarmaSinEquipoDeReferenciaLoDiceYBorrarPreguntaPorSusEquipos)
{
    const qint64 xr = nueva("XR75");
    const qint64 inst = seguir(xr, "eq-1");
    seguir(xr, "eq-2", inst);
    seguir(xr, "eq-3", inst);
    ASSERT_NO_FATAL_FAILURE(abrir());
    // The row that nueva inserts names no reference team, so this choice ends in a notice.
    pantalla->elegirEnMenuPlantilla(xr, u"alarma"_s);
    ASSERT_TRUE(hastaQue([this] { return !mensajes().isEmpty(); }));
    EXPECT_EQ(mensajes(),
              QStringList{u"Esta plantilla no tiene un equipo de referencia del que leer el modelo."_s});
    pantalla->elegirEnMenuPlantilla(xr, u"borrar"_s);
    ASSERT_NO_FATAL_FAILURE(esperarDialogo());
    EXPECT_EQ(marco()->etiquetaTitulo()->text(), u"¿Borrar «XR75»?"_s);
    // The 3 are the teams that follow the template, all of them in one installation here; the
    // installation is not mentioned.
    EXPECT_EQ(mensajeConfirmar(),
              u"Está aplicada en 3 equipos. No se les quita nada: se quedan con lo que muestran ahora, como "
              u"configuración manual."_s);
    ASSERT_NO_FATAL_FAILURE(pulsar(u"aceptarConfirmar"_s));
    ASSERT_TRUE(hastaQue([this] { return pantalla->tituloVacio() == u"Todavía no hay plantillas"_s; }));
    // The empty screen could come from local state alone, so the deletion is also checked in the
    // database.
    EXPECT_EQ(sql("SELECT count(*) FROM public.plantillas_controles")[0][0], "0");
}

} // namespace PlantillasControlesScreenTest
