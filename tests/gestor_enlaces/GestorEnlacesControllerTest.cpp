// El estado de "Mis Instalaciones" contra el servidor local del backend y el simulador del cloud, con
// el reloj simulado: qué enlaces ve cada usuario (también lo que el servidor deja leer), enlaces y
// grupos deshabilitados, el fallo de la carga, la apertura de una tarjeta y su cierre a los 600 s, las
// escrituras optimistas que se deshacen, los fijados únicos y los valores de portada con 4 peticiones
// a la vez como mucho.

#include "Main/Navegacion/Pestanas/GestorEnlaces/MisInstalaciones/GestorEnlacesController.h"
#include "Dravium/DraviumCliente.h"
#include "Main/Navegacion/Pestanas/GestorEnlaces/MisInstalaciones/ValorPortada.h"
#include "Plataforma/Backend/AuthBackend.h"
#include "Plataforma/Backend/ClienteBackend.h"
#include "Plataforma/Backend/ConsultaTabla.h"
#include "Plataforma/Toolkit/Temporizador.h"
#include "Vivo/Controles/ControlesController.h"

#include "BaseDatosPrueba.h"
#include "Esperar.h"
#include "NubePrueba.h"
#include "RelojFalso.h"
#include "ServidorBackendPrueba.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using Json = nlohmann::ordered_json;

namespace GestorEnlacesControllerTestInterno {

// Both accounts are registered with these credentials by SetUpTestSuite, and sesion logs in with
// the same ones.
const char* const correoAdmin = "admin.gestor@velmora.test";
const char* const correoUsuario = "usuario.gestor@velmora.test";
const char* const clave = "Secreto-Gestor1";

// Each test gets freshly seeded tables, its own cloud simulator and a simulated clock, while the
// backend server is shared. A test first shapes the data with the static helpers, then calls
// abrir, which logs in, builds the controller and waits for its first load. Since the controller
// reads the tables during that load, a row changed afterwards only shows up after a reload such as
// cargarLinks or recargarGrupos.
class GestorEstado : public ::testing::Test
{
protected:
    // Google Test calls this once per suite rather than once per test. Visibles inherits it, so
    // that suite runs it again and assigns both ids anew.
    static void SetUpTestSuite()
    {
        auto& s = ServidorBackendPrueba::instancia();
        idAdmin = s.crearUsuario(correoAdmin, clave, "admin", "Ana");
        idUsuario = s.crearUsuario(correoUsuario, clave, "usuario", "Luis");
    }

    // The simulator must be listening before its address is handed to DraviumCliente, and the
    // address must be set before a test builds a controller. The member initialiser covers the
    // first and the constructor, which runs before SetUp, covers the second.
    GestorEstado() : nube(NubePrueba::dispositivosPrueba()) { DraviumCliente::setUrlBase(nube.url()); }

    void SetUp() override
    {
        // Rows that refer to links or installations are deleted before the links and installations
        // themselves, so the tables empty from the dependent side inwards.
        auto& bd = BaseDatosPrueba::instancia();
        bd.ejecutar(
            "DELETE FROM public.usuarios_enlaces_fijados; DELETE FROM public.instalaciones_enlaces_grupos;"
            "DELETE FROM public.usuario_instalacion_permisos; DELETE FROM public.instalaciones_enlaces;"
            "DELETE FROM public.instalaciones;");
        // The users outlive the individual tests, so whatever an earlier test saved in their
        // columns is put back by hand. The starting point is no visible list, a cloud token
        // present, and no stored order or card size.
        bd.consultar(
            "UPDATE public.usuarios SET instalaciones_visibles_ids = NULL, cloud_dravium_token = "
            "'token-prueba', orden_tarjetas = NULL, tamano_tarjetas = NULL WHERE id IN ($1, $2) RETURNING id",
            {idAdmin, idUsuario});
        // The second argument is SQL text, hence the inner quotes around the device names and the
        // bare NULL. "Uno" and "Tres" share disp-1, but "Tres" is marked as baja, and "Cuatro" has
        // no device at all.
        uno = instalacion("Uno", "'disp-1'");
        dos = instalacion("Dos", "'disp-lista'");
        baja = instalacion("Tres", "'disp-1'", true);
        sinNube = instalacion("Cuatro", "NULL");
        // Creation order matters: the table has just been emptied, so these five links get orden 0
        // to 4. An administrator ends up with four of them, because "De baja" hangs from the
        // installation marked baja, while the inactive "Apagado" still counts.
        sala10 = enlace(uno, "Sala 10", "interno");
        sala2 = enlace(uno, "Sala 2", "interno");
        camaras = enlace(dos, "Cámaras", "externo", "https://example.org/");
        deBaja = enlace(baja, "De baja", "interno");
        apagado = enlace(sinNube, "Apagado", "interno", "", false);
    }

    void TearDown() override
    {
        // The controller holds a raw pointer to the backend client, so it has to go first.
        estado.reset();
        backend.reset();
        // Handling one deferred deletion or event can queue another, so the queue is drained three
        // times before the next test starts.
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QCoreApplication::processEvents();
        }
    }

    // Returns the new id as text. The uuid is concatenated into the statement instead of being
    // bound, which lets callers pass either a quoted literal or NULL.
    static std::string instalacion(const std::string& nombre, const std::string& uuid, bool deBaja = false)
    {
        return BaseDatosPrueba::instancia().consultar(
            "INSERT INTO public.instalaciones (nombre, cloud_dravium_uuid, baja) VALUES ($1, " + uuid +
                ", $2) RETURNING id",
            {nombre, deBaja ? "true" : "false"})[0][0];
    }

    // An empty url is stored as NULL through nullif. The orden value is the number of links
    // present before the insert, so each new link is placed after the existing ones.
    static std::string enlace(const std::string& inst, const std::string& titulo, const std::string& modo,
                              const std::string& url = "", bool activo = true)
    {
        return BaseDatosPrueba::instancia().consultar(
            "INSERT INTO public.instalaciones_enlaces (instalacion_id, titulo, modo_diagrama, url, activo, "
            "orden) "
            "VALUES ($1, $2, $3, nullif($4, ''), $5, (SELECT count(*) FROM public.instalaciones_enlaces)) "
            "RETURNING id",
            {inst, titulo, modo, url, activo ? "true" : "false"})[0][0];
    }

    // The group row goes in first because its id is needed for the item rows. With an empty list
    // only the group is created, which is how a test gets a group without links.
    static std::string grupo(const std::string& titulo, const std::vector<std::string>& enlaces,
                             bool activo = true)
    {
        auto& bd = BaseDatosPrueba::instancia();
        const auto id =
            bd.consultar("INSERT INTO public.instalaciones_enlaces_grupos (titulo, activo) VALUES "
                         "($1, $2) RETURNING id",
                         {titulo, activo ? "true" : "false"})[0][0];
        for (const auto& e : enlaces)
            bd.consultar(
                "INSERT INTO public.instalaciones_enlaces_grupo_items (grupo_id, enlace_id) VALUES ($1, $2) "
                "RETURNING id",
                {id, e});
        return id;
    }

    // Takes the list as SQL text, for example ARRAY['7'] or '{}', and applies it to the ordinary
    // user only. The administrator's column stays as SetUp left it.
    static void visibles(const std::string& lista)
    {
        BaseDatosPrueba::instancia().consultar("UPDATE public.usuarios SET instalaciones_visibles_ids = " +
                                                   lista + " WHERE id = $1 RETURNING id",
                                               {idUsuario});
    }

    // Grants the ordinary user rights over one installation; modificar_controles is always stored
    // as false. An installation without a call to this has no permission row for that user.
    static void permisos(const std::string& inst, bool alarmas, bool controles, bool actividad)
    {
        BaseDatosPrueba::instancia().consultar(
            "INSERT INTO public.usuario_instalacion_permisos (usuario_id, instalacion_id, ver_alarmas, "
            "ver_controles, "
            "modificar_controles, ver_actividad) VALUES ($1, $2, $3, $4, false, $5) RETURNING usuario_id",
            {idUsuario, inst, alarmas ? "true" : "false", controles ? "true" : "false",
             actividad ? "true" : "false"});
    }

    // Replaces the current client. A test that opens a second session must call estado.reset()
    // first, because the existing controller would otherwise keep a pointer to the client
    // destroyed here. The function returns void because the ASSERT macros require it.
    void sesion(const char* correo)
    {
        ClienteBackend::Opciones opciones;
        opciones.tiempoLimiteMs = 10000;
        backend = std::make_unique<ClienteBackend>(servidor.url(), servidor.claveAnon(), opciones);
        ASSERT_TRUE(esperar(backend->auth()->iniciarSesionConContrasena(QString::fromUtf8(correo),
                                                                        QString::fromUtf8(clave)))
                        .ok());
    }

    // Inicia sesión, crea el estado y espera a su primera carga.
    void abrir(bool admin, std::optional<qint64> pendiente = std::nullopt)
    {
        sesion(admin ? correoAdmin : correoUsuario);
        GestorEnlacesController::Dependencias d;
        d.backend = backend.get();
        d.sinSilenciadas = true;
        // The callback given to the controller only counts its calls in consumidos, so a test can
        // check that a pending link was reported exactly once.
        estado = std::make_unique<GestorEnlacesController>(
            QString::fromStdString(admin ? idAdmin : idUsuario), admin, pendiente, [this] { ++consumidos; },
            d);
        // Using the controller itself as context ends the connection when it is destroyed. The
        // list of messages belongs to the fixture and is not cleared here, so a test that opens
        // twice accumulates the messages of both controllers.
        QObject::connect(estado.get(), &GestorEnlacesController::mensaje, estado.get(),
                         [this](const GestorEnlacesController::Mensaje& m) { mensajes << m.texto; });
        // The load is asynchronous; waiting for it lets tests index enlaces() and grupos()
        // straight away.
        ASSERT_TRUE(esperarQue([&] { return !estado->cargando(); }));
    }

    QStringList titulos() const
    {
        QStringList t;
        for (const Json& e : estado->enlaces())
            t << QString::fromStdString(e.value("titulo", std::string()));
        return t;
    }

    // The tests keep ids as text while the loaded JSON has them as numbers, so the number is
    // converted before comparing. Gives -1 when the link is not loaded. The index is only good
    // until the next reload, so tests ask for it again each time.
    int posicion(const std::string& id) const
    {
        for (int i = 0; i < estado->enlaces().size(); ++i)
            if (std::to_string(estado->enlaces()[i].value("id", qint64(0))) == id)
                return i;
        return -1;
    }

    // Counts the requests recorded by the simulator whose path contains the fragment. The
    // simulator is new for each test, so the count starts at zero unless the test opens a second
    // controller, and then olvidarPeticiones is needed in between.
    int peticionesCon(const QString& trozo)
    {
        int n = 0;
        for (const auto& p : nube.peticiones())
            if (QString::fromStdString(p.value("ruta", std::string())).contains(trozo))
                ++n;
        return n;
    }

    static inline std::string idAdmin;
    static inline std::string idUsuario;
    // Members are destroyed in reverse order, so the clock and the simulator, declared first,
    // outlive the client and the controller that work against them.
    RelojFalso reloj;
    NubePrueba nube;
    ServidorBackendPrueba& servidor = ServidorBackendPrueba::instancia();
    std::unique_ptr<ClienteBackend> backend;
    std::unique_ptr<GestorEnlacesController> estado;
    QStringList mensajes;
    int consumidos = 0;
    std::string uno, dos, baja, sinNube;
    std::string sala10, sala2, camaras, deBaja, apagado;
};

// ── Qué enlaces ve cada usuario ──────────────────────────────────────────────────────────────────

struct CasoVisibles
{
    const char* nombre;
    bool admin;
    const char* lista; // SQL de instalaciones_visibles_ids; {uno} y {dos} se sustituyen
    // Expected titles in display order, joined with a vertical bar; an empty string means no link
    // at all.
    const char* titulos;
};

// Adds a parameter to the same fixture, so each row of the table below runs as its own test with
// fresh data.
class Visibles : public GestorEstado, public ::testing::WithParamInterface<CasoVisibles>
{
};

TEST_P(Visibles, VeLosEnlacesDeSusInstalaciones)
{
    const auto& c = GetParam();
    std::string lista = c.lista;
    // The installation ids only exist once SetUp has run, so the table holds marks that are
    // swapped for real ids here. With uno = 7, ARRAY['{uno}'] becomes ARRAY['7']. Only the first
    // occurrence of each mark is replaced, and a list without marks passes unchanged. The first
    // pair spells out its type, which fixes the type of the braced second one.
    for (auto [marca, id] : {std::pair{std::string("{uno}"), uno}, {std::string("{dos}"), dos}})
        if (const auto p = lista.find(marca); p != std::string::npos)
            lista.replace(p, marca.size(), id);
    visibles(lista);
    abrir(c.admin);
    EXPECT_EQ(titulos().join(u'|'), QString::fromUtf8(c.titulos));
    EXPECT_TRUE(mensajes.isEmpty()) << mensajes.join(u'|').toStdString();
}

// "ConDos" lists the installations in reverse, yet the titles are expected in link order: the
// visible list decides what is seen, not where it appears. The two empty cases show that a NULL
// list and an empty one give an ordinary user the same result, whereas NULL does not restrict the
// administrator.
INSTANTIATE_TEST_SUITE_P(
    Casos, Visibles,
    ::testing::Values(CasoVisibles{"Administrador", true, "NULL", "Sala 10|Sala 2|Cámaras|Apagado"},
                      CasoVisibles{"ListaNulaNoVeNada", false, "NULL", ""},
                      CasoVisibles{"ListaVaciaNoVeNada", false, "'{}'", ""},
                      CasoVisibles{"ConLista", false, "ARRAY['{uno}']", "Sala 10|Sala 2"},
                      CasoVisibles{"ConDos", false, "ARRAY['{dos}', '{uno}']", "Sala 10|Sala 2|Cámaras"}),
    [](const auto& info) { return std::string(info.param.nombre); });

// Queries the tables directly through the client, without a controller, so what is measured is the
// server's own row filtering.
TEST_F(GestorEstado, SinListaElServidorNoDejaLeerEnlacesGruposNiInstalaciones)
{
    grupo("Todo", {sala10, camaras});
    sesion(correoUsuario);
    for (const char* tabla : {"instalaciones_enlaces", "instalaciones_enlaces_grupos", "instalaciones",
                              "instalaciones_enlaces_grupo_items"}) {
        // A filtered read is a successful answer with zero rows, not an error, which is why ok()
        // and the size are checked separately.
        auto r = esperar(backend->desde(QString::fromUtf8(tabla)).select(u"id"_s).ejecutar());
        ASSERT_TRUE(r.ok()) << tabla;
        EXPECT_EQ(r.valor().datos.size(), 0u) << tabla;
    }
    // The change takes effect on the session already open. Only installation uno becomes visible,
    // which gives its two links, and the group counts as readable although just one of its two
    // links, sala10, belongs to that installation.
    visibles("ARRAY['" + uno + "']");
    auto enlaces = esperar(backend->desde(u"instalaciones_enlaces"_s).select(u"id"_s).ejecutar());
    ASSERT_TRUE(enlaces.ok());
    EXPECT_EQ(enlaces.valor().datos.size(), 2u);
    auto grupos = esperar(backend->desde(u"instalaciones_enlaces_grupos"_s).select(u"id"_s).ejecutar());
    ASSERT_TRUE(grupos.ok());
    EXPECT_EQ(grupos.valor().datos.size(), 1u);
}

// The same empty group is hidden from the ordinary user and shown to the administrator, who
// receives it with an empty list of links.
TEST_F(GestorEstado, VaciaMuestraLaVistaVaciaYUnAdministradorVeGruposSinEnlaces)
{
    grupo("Vacío", {});
    visibles("'{}'");
    abrir(false);
    EXPECT_TRUE(estado->enlaces().isEmpty());
    EXPECT_TRUE(estado->grupos().isEmpty());
    estado.reset();
    abrir(true);
    ASSERT_EQ(estado->grupos().size(), 1);
    EXPECT_EQ(estado->grupos()[0]["enlaces"].size(), 0u);
}

TEST_F(GestorEstado, UnUnicoGrupoConTodoSeAbreSoloYNoSeDeja)
{
    // The group holds both links of installation uno, the only one visible, so nothing is left
    // outside it. That is the condition for opening it automatically, and it also makes volverRaiz
    // leave it open.
    grupo("Supermercado", {sala10, sala2});
    visibles("ARRAY['" + uno + "']");
    abrir(false);
    ASSERT_TRUE(estado->grupoAbierto());
    EXPECT_TRUE(estado->grupoUnicoForzado());
    EXPECT_EQ(estado->contextoOrden(),
              u"grupo:"_s + QString::fromStdString(std::to_string(estado->grupoAbierto()->value("id", 0))));
    estado->volverRaiz();
    EXPECT_TRUE(estado->grupoAbierto());
    // Con un enlace suelto la pestaña se queda en la raíz.
    estado.reset();
    visibles("ARRAY['" + uno + "', '" + dos + "']");
    abrir(false);
    EXPECT_FALSE(estado->grupoAbierto());
}

TEST_F(GestorEstado, DeshabilitadosNoSeAbren)
{
    const auto g = grupo("Parado", {sala10}, false);
    abrir(true);
    // The disabled link is in the loaded list, so its position is valid and the refusal comes from
    // the selection itself, with a message instead of an open card.
    estado->seleccionarCard(posicion(apagado));
    EXPECT_FALSE(estado->indiceSeleccionado());
    ASSERT_EQ(estado->grupos().size(), 1);
    estado->abrirGrupo(estado->grupos()[0]);
    EXPECT_FALSE(estado->grupoAbierto());
    EXPECT_EQ(mensajes,
              (QStringList{u"Este enlace está deshabilitado"_s, u"Este grupo está deshabilitado"_s}));
}

TEST_F(GestorEstado, FalloDeLaCargaConservaLoAnterior)
{
    abrir(true);
    ASSERT_EQ(estado->enlaces().size(), 4);
    // The failure hits the reload, not the first load, so there are four links to preserve. The
    // test checks that the loading flag goes down even on this path, and that exactly one message
    // is issued.
    servidor.forzarRespuesta("/rest/v1/usuarios", 500);
    QCoro::waitFor(estado->cargarLinks());
    EXPECT_FALSE(estado->cargando());
    EXPECT_EQ(estado->enlaces().size(), 4);
    EXPECT_EQ(mensajes, QStringList{u"Error al cargar enlaces"_s});
}

TEST_F(GestorEstado, EnlacePendienteSeAbreTrasLaCarga)
{
    // The pending id is given before anything is loaded, so the controller can only resolve it
    // once the list arrives. After that the callback has run once and the pending id is empty.
    abrir(true, std::stoll(camaras));
    ASSERT_TRUE(estado->indiceSeleccionado());
    EXPECT_EQ(*estado->indiceSeleccionado(), posicion(camaras));
    EXPECT_EQ(consumidos, 1);
    EXPECT_FALSE(estado->enlacePendienteId());
    // Uno que no está cargado sigue pendiente.
    estado->cerrarCard();
    // The card was closed just before, so an empty selection here shows that the unknown id opened
    // nothing.
    estado->actualizar(999999, {});
    EXPECT_EQ(estado->enlacePendienteId(), 999999);
    EXPECT_FALSE(estado->indiceSeleccionado());
}

TEST_F(GestorEstado, RecargarSigueALaTarjetaAbiertaYLaCierraSiSeFue)
{
    abrir(true);
    // Cámaras starts at index 2, after Sala 10 and Sala 2. Deleting Sala 2 moves it to 1, so a
    // selection kept as a bare index would end up on Apagado; the reload has to find the link
    // again by its identity.
    estado->seleccionarCard(posicion(camaras));
    ASSERT_TRUE(estado->indiceSeleccionado());
    // Otro enlace desaparece: la tarjeta abierta es la misma en su nueva posición.
    BaseDatosPrueba::instancia().consultar(
        "DELETE FROM public.instalaciones_enlaces WHERE id = $1 RETURNING id", {sala2});
    QCoro::waitFor(estado->cargarLinks());
    ASSERT_TRUE(estado->indiceSeleccionado());
    EXPECT_EQ(*estado->indiceSeleccionado(), posicion(camaras));
    // Se va el suyo: se cierra.
    BaseDatosPrueba::instancia().consultar(
        "DELETE FROM public.instalaciones_enlaces WHERE id = $1 RETURNING id", {camaras});
    QCoro::waitFor(estado->cargarLinks());
    EXPECT_FALSE(estado->indiceSeleccionado());
}

TEST_F(GestorEstado, RecargarGruposSinElAbiertoNoDejaNingunoAbierto)
{
    const auto g = grupo("Uno", {sala10});
    abrir(true);
    ASSERT_EQ(estado->grupos().size(), 1);
    estado->abrirGrupo(estado->grupos()[0]);
    ASSERT_TRUE(estado->grupoAbierto());
    BaseDatosPrueba::instancia().consultar(
        "DELETE FROM public.instalaciones_enlaces_grupos WHERE id = $1 RETURNING id", {g});
    QCoro::waitFor(estado->recargarGrupos());
    // Once the open group is missing from the new list, the order context must go back to the root
    // as well, or later reorderings would be filed under a group that is gone.
    EXPECT_TRUE(estado->grupos().isEmpty());
    EXPECT_FALSE(estado->grupoAbierto());
    EXPECT_EQ(estado->contextoOrden(), u"raiz"_s);
}

// ── Tarjeta abierta ──────────────────────────────────────────────────────────────────────────────

TEST_F(GestorEstado, LaTarjetaSeCierraSolaA600sParaQuienNoEsAdministrador)
{
    visibles("ARRAY['" + uno + "', '" + dos + "']");
    // Alarms and controls are granted and activity is not, which yields three tabs out of the four
    // an administrator gets.
    permisos(uno, true, true, false);
    abrir(false);
    estado->seleccionarCard(posicion(sala2));
    ASSERT_TRUE(estado->indiceSeleccionado());
    EXPECT_TRUE(estado->detalleListo());
    EXPECT_FALSE(estado->cargandoPagina());
    QStringList tabs;
    for (const auto& [id, titulo] : estado->tabsOfrecidas())
        tabs << titulo;
    EXPECT_EQ(tabs, (QStringList{u"Diagrama"_s, u"Alarmas"_s, u"Control"_s}));
    // Polling of the controls follows the tab: it starts on entering "control" and stops on
    // leaving it, even though the card stays open.
    estado->setTabDetalle(u"control"_s);
    EXPECT_TRUE(estado->controlesController()->sondeoActivo());
    estado->setTabDetalle(u"resumen"_s);
    EXPECT_FALSE(estado->controlesController()->sondeoActivo());
    // If the count did not restart, the second card would close 300 s after being opened. Instead
    // it is still open after 599 s and closes with the following second, exactly at 600.
    reloj.avanzar(300s);
    // Abrir otra tarjeta cuenta de nuevo los 600 s.
    estado->seleccionarCard(posicion(sala10));
    reloj.avanzar(599s);
    EXPECT_TRUE(estado->indiceSeleccionado());
    reloj.avanzar(1s);
    EXPECT_FALSE(estado->indiceSeleccionado());
    // Sin permisos sobre la instalación: solo el resumen.
    estado->seleccionarCard(posicion(camaras));
    EXPECT_EQ(estado->tabsOfrecidas().size(), 1);
}

TEST_F(GestorEstado, UnAdministradorNoTieneCierreYVeLasCuatroPestanas)
{
    abrir(true);
    estado->seleccionarCard(posicion(sala10));
    EXPECT_EQ(estado->tabsOfrecidas().size(), 4);
    // Goes 100 s beyond the limit applied to other users.
    reloj.avanzar(700s);
    EXPECT_TRUE(estado->indiceSeleccionado());
}

TEST_F(GestorEstado, PaginaWebSoloHttp)
{
    const auto malo = enlace(dos, "Malo", "externo", "javascript:alert(1)");
    const auto fichero = enlace(dos, "Fichero", "externo", "file:///etc/passwd");
    abrir(true);
    for (const auto& id : {malo, fichero}) {
        // A rejected address puts the card in its final state at once, with error and detail
        // ready, since no page load will follow. The valid address further down gives the
        // opposite: no error, detail not ready and loading in progress.
        estado->seleccionarCard(posicion(id));
        EXPECT_TRUE(estado->errorPagina()) << id;
        EXPECT_TRUE(estado->detalleListo());
    }
    estado->seleccionarCard(posicion(camaras));
    EXPECT_FALSE(estado->errorPagina());
    EXPECT_FALSE(estado->detalleListo());
    EXPECT_TRUE(estado->cargandoPagina());
    // An http scheme is not enough without a host. Surrounding spaces and an upper-case scheme, on
    // the other hand, are accepted.
    EXPECT_FALSE(GestorEnlacesController::urlSegura(u"http:///sin-host"_s));
    EXPECT_TRUE(GestorEnlacesController::urlSegura(u" HTTPS://example.org/a?b=1 "_s));
}

TEST_F(GestorEstado, AccesoAlarmasSoloDeInstalacionesCargadas)
{
    abrir(true);
    const auto [uuid, puede] = estado->accesoAlarmas(QString::fromStdString(uno));
    EXPECT_EQ(uuid, u"disp-1"_s);
    EXPECT_TRUE(puede);
    // An id that is not among the loaded installations yields neither a device nor permission,
    // even for an administrator.
    const auto [ninguno, nada] = estado->accesoAlarmas(u"123456"_s);
    EXPECT_FALSE(ninguno);
    EXPECT_FALSE(nada);
}

// ── Orden, fijados y tamaño ──────────────────────────────────────────────────────────────────────

TEST_F(GestorEstado, FijarYDesfijarTocaSoloSuFila)
{
    abrir(false);
    estado.reset();
    visibles("ARRAY['" + uno + "', '" + dos + "']");
    abrir(false);
    const qint64 id = std::stoll(sala10);
    QCoro::waitFor(estado->alternarFijado(false, id));
    EXPECT_TRUE(estado->fijadosEnlaces().contains(id));
    QCoro::waitFor(estado->alternarFijado(false, std::stoll(camaras)));
    auto& bd = BaseDatosPrueba::instancia();
    EXPECT_EQ(bd.consultar("SELECT count(*) FROM public.usuarios_enlaces_fijados WHERE usuario_id = $1",
                           {idUsuario})[0][0],
              "2");
    // The second toggle on the same link removes it. Exactly the Cámaras row must remain, so the
    // deletion is limited to one link and does not clear everything the user had pinned.
    QCoro::waitFor(estado->alternarFijado(false, id));
    EXPECT_FALSE(estado->fijadosEnlaces().contains(id));
    const auto filas = bd.consultar(
        "SELECT enlace_id FROM public.usuarios_enlaces_fijados WHERE usuario_id = $1", {idUsuario});
    ASSERT_EQ(filas.size(), 1u);
    EXPECT_EQ(filas[0][0], camaras);
    EXPECT_EQ(mensajes, (QStringList{u"Fijado al inicio de la lista"_s, u"Fijado al inicio de la lista"_s,
                                     u"Desfijado"_s}));
    // La hora la pone el servidor y la carga la lee.
    QCoro::waitFor(estado->cargarLinks());
    EXPECT_TRUE(estado->fijadosEnlaces().value(std::stoll(camaras)).isValid());
}

TEST_F(GestorEstado, FijadosUnicosPorUsuarioYEnlace)
{
    auto& bd = BaseDatosPrueba::instancia();
    bd.consultar(
        "INSERT INTO public.usuarios_enlaces_fijados (usuario_id, enlace_id) VALUES ($1, $2) RETURNING id",
        {idAdmin, sala10});
    // The uniqueness is enforced by the table itself, so the duplicate fails even when inserted by
    // plain SQL; consultar reports it as std::runtime_error.
    EXPECT_THROW(
        bd.consultar("INSERT INTO public.usuarios_enlaces_fijados (usuario_id, enlace_id) VALUES ($1, $2) "
                     "RETURNING id",
                     {idAdmin, sala10}),
        std::runtime_error);
    // Otro usuario sí puede fijar el mismo enlace.
    bd.consultar(
        "INSERT INTO public.usuarios_enlaces_fijados (usuario_id, enlace_id) VALUES ($1, $2) RETURNING id",
        {idUsuario, sala10});
    // Desde la aplicación, fijar dos veces deja una fila y deshace el segundo intento.
    abrir(true);
    // The row inserted before opening arrives with the first load, without any toggle.
    EXPECT_TRUE(estado->fijadosEnlaces().contains(std::stoll(sala10)));
    QCoro::waitFor(estado->alternarFijado(false, std::stoll(sala2)));
    // Swaps the pinned row for a newly inserted one without telling the controller, which still
    // regards sala2 as pinned. The next toggle therefore unpins and the one after pins again,
    // leaving a single row.
    BaseDatosPrueba::instancia().consultar(
        "DELETE FROM public.usuarios_enlaces_fijados WHERE usuario_id = $1 AND enlace_id = $2 RETURNING id",
        {idAdmin, sala2});
    bd.consultar(
        "INSERT INTO public.usuarios_enlaces_fijados (usuario_id, enlace_id) VALUES ($1, $2) RETURNING id",
        {idAdmin, sala2});
    QCoro::waitFor(estado->alternarFijado(false, std::stoll(sala2))); // desfija
    QCoro::waitFor(estado->alternarFijado(false, std::stoll(sala2))); // fija
    EXPECT_EQ(bd.consultar("SELECT count(*) FROM public.usuarios_enlaces_fijados WHERE usuario_id = $1 AND "
                           "enlace_id = $2",
                           {idAdmin, sala2})[0][0],
              "1");
}

TEST_F(GestorEstado, EscriturasOptimistasSeDeshacenAlFallar)
{
    abrir(true);
    // Fijado.
    servidor.forzarRespuesta("/rest/v1/usuarios_enlaces_fijados", 500);
    // waitFor returns once the write has failed and been undone, so the pinned set can be checked
    // immediately. A forced reply is set up again before each write that should fail.
    QCoro::waitFor(estado->alternarFijado(false, std::stoll(sala10)));
    EXPECT_FALSE(estado->fijadosEnlaces().contains(std::stoll(sala10)));
    // Tamaño.
    servidor.forzarRespuesta("/rest/v1/usuarios", 500);
    QCoro::waitFor(estado->cambiarTamano(TamanoTarjeta::pequeno));
    // SetUp left the stored size as NULL and the controller reads that as grande, so this is the
    // value it must return to.
    EXPECT_EQ(estado->tamanoTarjeta(), TamanoTarjeta::grande);
    // Orden tras un arrastre: el contexto pierde la entrada que no tenía.
    const auto raiz = estado->clavesCompletas(u"raiz"_s);
    QStringList invertido(raiz.crbegin(), raiz.crend());
    servidor.forzarRespuesta("/rest/v1/usuarios", 500);
    // This call is not awaited. The new order is therefore visible right away, and the test waits
    // for the third message to know that the failed write has been undone.
    estado->reordenarTarjetas(u"raiz"_s, invertido);
    EXPECT_TRUE(OrdenTarjetas::buscar(estado->ordenTarjetas(), u"raiz"_s));
    ASSERT_TRUE(esperarQue([&] { return mensajes.size() == 3; }));
    // Undoing means the entry disappears altogether: there was no stored order for the root
    // before, so restoring an empty one would not be the same state.
    EXPECT_FALSE(OrdenTarjetas::buscar(estado->ordenTarjetas(), u"raiz"_s));
    EXPECT_EQ(mensajes,
              (QStringList{u"Error al fijar el enlace"_s, u"Error al cambiar el tamaño de las tarjetas"_s,
                           u"No se pudo guardar el orden"_s}));
    // Sin fallo se guarda.
    QCoro::waitFor(estado->cambiarTamano(TamanoTarjeta::mediano));
    EXPECT_EQ(BaseDatosPrueba::instancia().consultar(
                  "SELECT tamano_tarjetas FROM public.usuarios WHERE id = $1", {idAdmin})[0][0],
              "mediano");
}

TEST_F(GestorEstado, DosCambiosDeOrdenSeguidosLleganEnSuOrden)
{
    abrir(true);
    const auto raiz = estado->clavesCompletas(u"raiz"_s);
    QStringList invertido(raiz.crbegin(), raiz.crend());
    // The three changes are launched back to back without waiting for any write. The database must
    // settle on what the controller holds in memory after the last one.
    estado->reordenarTarjetas(u"raiz"_s, invertido);
    estado->restablecerOrden();
    estado->reordenarTarjetas(u"raiz"_s, invertido);
    const std::string esperado = OrdenTarjetas::escribirOrdenTarjetas(estado->ordenTarjetas()).dump();
    auto leido = [] {
        return BaseDatosPrueba::instancia().consultar(
            "SELECT orden_tarjetas::text FROM public.usuarios WHERE id = $1", {idAdmin})[0][0];
    };
    // The empty check comes first because the column may still be NULL, and parsing an empty
    // string would throw. Parsing and dumping again removes the spacing of the database text from
    // the comparison.
    ASSERT_TRUE(esperarQue([&] { return !leido().empty() && Json::parse(leido()).dump() == esperado; }));
    // Y restablecer escribe nulo, no un objeto vacío.
    estado->restablecerOrden();
    ASSERT_TRUE(esperarQue([&] { return leido().empty(); }));
    EXPECT_TRUE(mensajes.contains(u"Orden alfabético restablecido"_s));
}

// ── Valores de portada ───────────────────────────────────────────────────────────────────────────

void ponerValores(const std::string& enlace, int controles)
{
    // Gives the link the controls ctrl-0 to ctrl-(n-1), each with parameter 1, replacing any
    // previous list. Call it before abrir so that the first load picks it up.
    Json lista = Json::array();
    for (int i = 0; i < controles; ++i)
        lista.push_back(
            Json{{"controlUuid", "ctrl-" + std::to_string(i)}, {"parametroId", 1}, {"nombre", "T"}});
    BaseDatosPrueba::instancia().consultar(
        "UPDATE public.instalaciones_enlaces SET valores_portada = $2::jsonb WHERE id = $1 RETURNING id",
        {enlace, lista.dump()});
}

TEST_F(GestorEstado, ValoresDePortadaConCuatroPeticionesALaVezComoMucho)
{
    // Seis pares (dispositivo, control) en dos enlaces, repetidos en el segundo: seis peticiones.
    ponerValores(sala10, 4);
    // The first link has ctrl-0 to ctrl-3 and this one ctrl-2 to ctrl-5, both on disp-1. That
    // makes eight entries but six distinct pairs, since ctrl-2 and ctrl-3 appear twice.
    Json lista = Json::array();
    for (int i = 2; i < 6; ++i)
        lista.push_back(Json{{"controlUuid", "ctrl-" + std::to_string(i)}, {"parametroId", 1}});
    BaseDatosPrueba::instancia().consultar(
        "UPDATE public.instalaciones_enlaces SET valores_portada = $2::jsonb WHERE id = $1 RETURNING id",
        {sala2, lista.dump()});
    // Makes the simulator hold the answers for these controls, so the requests in flight pile up
    // and can be counted.
    for (int i = 0; i < 6; ++i)
        nube.falloControl(u"disp-1"_s, u"ctrl-"_s + QString::number(i), u"timeout"_s);
    abrir(true);
    ASSERT_TRUE(nube.esperarRetenidas(4));
    // Four held requests alone do not prove a ceiling, because a fifth could still be on its way.
    // These turns of the event loop give it time to arrive before counting.
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_EQ(nube.retenidas(), 4);
    EXPECT_EQ(nube.soltar(), 4);
    // Releasing the first four frees room for the remaining two: 4 + 2 = 6, which matches the
    // total of requests below.
    ASSERT_TRUE(nube.esperarRetenidas(2));
    EXPECT_EQ(nube.soltar(), 2);
    EXPECT_EQ(peticionesCon(u"/parameters?property=status"_s), 6);
}

TEST_F(GestorEstado, ValoresDePortadaSinTokenNoPidenNada)
{
    ponerValores(sala10, 2);
    BaseDatosPrueba::instancia().consultar(
        "UPDATE public.usuarios SET cloud_dravium_token = NULL WHERE id = $1 RETURNING id", {idAdmin});
    abrir(true);
    // Awaits an explicit read, so the zero below is checked after the attempt has finished rather
    // than before it began.
    QCoro::waitFor(estado->cargarValoresPortada());
    EXPECT_EQ(peticionesCon(u"/parameters"_s), 0);
    EXPECT_TRUE(estado->valoresPortada().isEmpty());
}

TEST_F(GestorEstado, ValoresDePortadaLlenanLaCacheYSoloConPermiso)
{
    // disp-1 tiene ctrl-1 con parámetros en el simulador de pruebas.
    Json lista = Json::array({Json{{"controlUuid", "ctrl-1"}, {"parametroId", 1}}});
    // The same list goes to an active link and to the disabled one, so the request count tells
    // whether the latter was skipped.
    BaseDatosPrueba::instancia().consultar("UPDATE public.instalaciones_enlaces SET valores_portada = "
                                           "$2::jsonb WHERE id IN ($1, $3) RETURNING id",
                                           {sala10, lista.dump(), apagado});
    abrir(true);
    ASSERT_TRUE(esperarQue([&] { return !estado->valoresPortada().isEmpty(); }));
    // The cache key includes the device, whereas the readings of a single link are keyed by
    // control and parameter only, as in ctrl-1#1.
    const QString clave = ValoresPortadaLectura::claveCache(u"disp-1"_s, u"ctrl-1"_s, 1);
    EXPECT_TRUE(estado->valoresPortada().contains(clave));
    EXPECT_TRUE(estado->lecturasDe(estado->enlaces()[posicion(sala10)]).contains(u"ctrl-1#1"_s));
    // El enlace deshabilitado (y sin dispositivo) no se lee: una sola petición.
    EXPECT_EQ(peticionesCon(u"/parameters"_s), 1);
    // Un usuario sin "ver_controles" no lee ni ve números.
    estado.reset();
    // The simulator survives the change of controller, so the administrator's request is dropped
    // before counting those of the user.
    nube.olvidarPeticiones();
    visibles("ARRAY['" + uno + "']");
    permisos(uno, true, false, false);
    abrir(false);
    QCoro::waitFor(estado->cargarValoresPortada());
    EXPECT_EQ(peticionesCon(u"/parameters"_s), 0);
    EXPECT_TRUE(estado->lecturasDe(estado->enlaces()[0]).isEmpty());
}

TEST_F(GestorEstado, ElRefrescoDePortadaEsperaSinTarjetaAbierta)
{
    Json lista = Json::array({Json{{"controlUuid", "ctrl-1"}, {"parametroId", 1}}});
    BaseDatosPrueba::instancia().consultar(
        "UPDATE public.instalaciones_enlaces SET valores_portada = $2::jsonb WHERE id = $1 RETURNING id",
        {sala10, lista.dump()});
    abrir(true);
    // Waits for the first round to be both counted and stored, so the 60 s below are measured from
    // a finished round.
    ASSERT_TRUE(
        esperarQue([&] { return estado->generacionValores() == 1 && !estado->valoresPortada().isEmpty(); }));
    estado->seleccionarCard(posicion(sala10));
    // With a card open the interval passes without a new round, and the generation stays at 1.
    // After closing it, another 60 s brings it to 2.
    reloj.avanzar(60s);
    EXPECT_EQ(estado->generacionValores(), 1);
    estado->cerrarCard();
    reloj.avanzar(60s);
    EXPECT_EQ(estado->generacionValores(), 2);
}

} // namespace GestorEnlacesControllerTestInterno
