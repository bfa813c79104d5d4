// Guardado de instalaciones contra el servidor local del backend: crear, actualizar, dar de baja y borrar
// con enlaces, carpetas y accesos; un guardado que falla a medias no deja nada; repetir un guardado con la
// misma clave no cambia nada más; quien no es administrador no pasa ni por la función ni por las tablas; las
// partes que no se cargaron quedan como están; y las lecturas de accesos y carpetas.

#include "Main/Navegacion/Pestanas/GestorEnlaces/GuardadoInstalaciones/Instalaciones.h"
#include "Plataforma/Backend/AuthBackend.h"
#include "Plataforma/Backend/ClienteBackend.h"
#include "Plataforma/Backend/ConsultaTabla.h"

#include "BaseDatosPrueba.h"
#include "Esperar.h"
#include "ServidorBackendPrueba.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

using namespace Qt::StringLiterals;
using Json = nlohmann::ordered_json;
using Filas = std::vector<std::vector<std::string>>;

namespace GuardadoInstalacionesTestInterno {

// The addresses stay the same for all tests here. verInstalacion takes the address itself, and the
// address read back for Ana is compared with correoAna.
const char* const correoAdmin = "admin.instalaciones@velmora.test";
const char* const correoAna = "ana.instalaciones@velmora.test";
const char* const correoLuis = "luis.instalaciones@velmora.test";
const char* const clave = "Secreto-Inst1";
// A fixed key, so that a second Instalaciones object built with it can repeat a save made by the
// fixture's object. An object built without a key makes its own, which differs from this one.
const QString claveGuardado = u"00000000-0000-4000-8000-0000000000a1"_s;

// Fixture with two ways into the same data: instalaciones and backend go through the client with
// the rights of whoever is signed in, while sql() and its helpers go to the database through
// BaseDatosPrueba. Tests set up rows and check results by the second way, so a mistake in the code
// under test can't hide itself, and switching user with sesion() doesn't change what the checks
// can read.
class GuardadoInstalaciones : public ::testing::Test
{
protected:
    // GoogleTest runs this once per test suite. FilaMala inherits it and is a suite of its own, so
    // it runs there too and assigns the three static ids again.
    static void SetUpTestSuite()
    {
        auto& s = ServidorBackendPrueba::instancia();
        idAdmin = s.crearUsuario(correoAdmin, clave, "admin", "Admin");
        idAna = s.crearUsuario(correoAna, clave, "usuario", "ana");
        idLuis = s.crearUsuario(correoLuis, clave, "usuario", "Luis");
    }

    // Leaves the same start for each test: no installations, two folders, Ana and Luis without
    // limits or visible list, and an open administrator session. The session comes last, once the
    // rows are in place.
    void SetUp() override
    {
        auto& bd = BaseDatosPrueba::instancia();
        // Rows that point to installations go before the installations themselves. Folder items
        // and folder members aren't named here, yet they must be gone as well: some tests read the
        // whole item table and expect just their own rows.
        bd.ejecutar("DELETE FROM public.instalaciones_enlaces_grupos; DELETE FROM "
                    "public.usuario_instalacion_permisos;"
                    "DELETE FROM public.instalaciones_enlaces; DELETE FROM public.instalaciones;");
        // Users outlive the tests, so what an earlier test left in these columns is put back to
        // NULL by hand. NULL isn't the same as an empty list: visibles() tells them apart. Writes
        // sent through consultar end in RETURNING and so give back rows, as a SELECT does.
        bd.consultar(
            "UPDATE public.usuarios SET instalaciones_visibles_ids = NULL, alarmas_severidades = NULL, "
            "alarmas_dias_max = NULL, graficas_minutos_max = NULL WHERE id IN ($1, $2) RETURNING id",
            {idAna, idLuis});
        // Dos carpetas: "Norte" con Luis de miembro y "Sur" sin miembros.
        norte = bd.consultar(
            "INSERT INTO public.instalaciones_enlaces_grupos (titulo) VALUES ('Norte') RETURNING id")[0][0];
        sur = bd.consultar(
            "INSERT INTO public.instalaciones_enlaces_grupos (titulo) VALUES ('Sur') RETURNING id")[0][0];
        bd.consultar(
            "INSERT INTO public.instalaciones_enlaces_grupos_usuarios (grupo_id, usuario_id) VALUES ($1, $2) "
            "RETURNING grupo_id",
            {norte, idLuis});
        sesion(correoAdmin);
    }

    // instalaciones goes first because it holds the raw pointer of backend. Objects released with
    // deleteLater wait for an event loop that isn't running at this point, and processEvents alone
    // doesn't delete them, so their DeferredDelete events are sent explicitly. Otherwise they
    // could live on into the next test.
    void TearDown() override
    {
        instalaciones.reset();
        backend.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }

    // Signs in as the given user and builds a new client and a new Instalaciones on top of it.
    // ASSERT_TRUE leaves this method alone, not its caller: if the sign-in fails, instalaciones
    // stays null. When that happens inside SetUp, GoogleTest skips the test body.
    void sesion(const char* correo)
    {
        // Must come before backend is assigned below, since that assignment destroys the old
        // client this object still points to.
        instalaciones.reset();
        ClienteBackend::Opciones opciones;
        // Ten seconds, in milliseconds, so a server that doesn't answer ends in an error.
        opciones.tiempoLimiteMs = 10000;
        backend = std::make_unique<ClienteBackend>(ServidorBackendPrueba::instancia().url(),
                                                   ServidorBackendPrueba::instancia().claveAnon(), opciones);
        ASSERT_TRUE(esperar(backend->auth()->iniciarSesionConContrasena(QString::fromUtf8(correo),
                                                                        QString::fromUtf8(clave)))
                        .ok());
        instalaciones = std::make_unique<Instalaciones>(backend.get(), claveGuardado);
    }

    // Parameters travel as text whatever the column type, which is why ids are kept as std::string
    // throughout the fixture.
    static Filas sql(const std::string& consulta, const std::vector<std::string>& parametros = {})
    {
        return BaseDatosPrueba::instancia().consultar(consulta, parametros);
    }

    // Lo guardado de todas las tablas que toca un guardado, para ver que nada cambió.
    static Filas todo()
    {
        // Gives one row of three texts per record: a letter for the table, an id, and the watched
        // columns joined. A permission on installation 7 with direct access and ver_alarmas NULL
        // reads "7true-". Joining with NULL would turn the whole text into NULL, hence the
        // coalesce calls. UNION ALL promises no order, so ORDER BY makes two snapshots comparable.
        // A column missing from this list can change without the comparison noticing, so a new
        // column that matters has to be added here.
        return sql(
            "SELECT 'i', id::text, nombre || coalesce(cliente, '') || baja::text FROM public.instalaciones "
            "UNION ALL SELECT 'e', id::text, coalesce(titulo, '') || orden::text || instalacion_id::text "
            "FROM public.instalaciones_enlaces "
            "UNION ALL SELECT 'g', grupo_id::text, enlace_id::text || '@' || orden::text "
            "FROM public.instalaciones_enlaces_grupo_items "
            "UNION ALL SELECT 'p', usuario_id::text, instalacion_id::text || coalesce(acceso_directo::text, "
            "'-') "
            "|| coalesce(ver_alarmas::text, '-') FROM public.usuario_instalacion_permisos "
            "UNION ALL SELECT 'u', id::text, coalesce(array_to_string(instalaciones_visibles_ids, ','), '-') "
            "|| coalesce(array_to_string(alarmas_severidades, ','), '-') || coalesce(alarmas_dias_max::text, "
            "'-') "
            "|| coalesce(graficas_minutos_max::text, '-') FROM public.usuarios WHERE id IN ($1, $2) "
            "ORDER BY 1, 2, 3",
            {idAna, idLuis});
    }

    // A card without id, so saving it is a creation. The three dates differ from one another, so
    // swapped columns show up. They are local midnights: in a zone one hour ahead of UTC, 1 March
    // 00:00 is 28 February 23:00 UTC, so a careless conversion would come back as the day before.
    static Tarjeta nueva(const QString& nombre)
    {
        Tarjeta::Campos c;
        c.nombre = nombre;
        c.cliente = u"Frutas Roca"_s;
        c.puestaenmarcha = QDateTime(QDate(2025, 3, 1), QTime(0, 0), Qt::LocalTime);
        c.renovacion = QDateTime(QDate(2025, 4, 1), QTime(0, 0), Qt::LocalTime);
        c.activaciondravium = QDateTime(QDate(2025, 3, 2), QTime(0, 0), Qt::LocalTime);
        c.garantiaanterior = true;
        c.mantenimientoanterior = false;
        c.latitud = 41.5;
        c.longitud = 2.25;
        c.cloudDraviumUuid = u"nube-1"_s;
        return Tarjeta(c);
    }

    // La tarjeta guardada tal como la lee la aplicación.
    static Tarjeta leida(const std::string& id)
    {
        // The whole row becomes one JSON object with column names as keys, which is what desdeMapa
        // parses. If the row doesn't exist, the EXPECT below records it and f.at(0) then throws,
        // so the test stops there and doesn't read past the end.
        const auto f = sql("SELECT row_to_json(i)::text FROM public.instalaciones i WHERE id = $1", {id});
        EXPECT_EQ(f.size(), 1u);
        auto t = Tarjeta::desdeMapa(Json::parse(f.at(0).at(0)));
        EXPECT_TRUE(t.ok());
        return t.valor();
    }

    // Builds a link as the save receives it. With id it stands for an existing link to update;
    // without it, for a new one to insert. The id has to be a JSON number, hence the conversion
    // from text.
    static Json enlace(const char* titulo, std::optional<std::string> id = std::nullopt)
    {
        Json e = {{"titulo", titulo}, {"url", "https://velmora.test/"}};
        if (id)
            e["id"] = std::stoll(*id);
        return e;
    }

    // Writes straight to the table, past the code under test, and returns the new id. Nobody's
    // visible list is recalculated by this.
    static std::string insertarEnlace(const std::string& instalacion, const std::string& titulo, int orden)
    {
        return sql(
            "INSERT INTO public.instalaciones_enlaces (instalacion_id, titulo, orden) VALUES ($1, $2, $3) "
            "RETURNING id",
            {instalacion, titulo, std::to_string(orden)})[0][0];
    }

    // Sets just the name; the other columns keep what the table gives them.
    static std::string insertarInstalacion(const std::string& nombre)
    {
        return sql("INSERT INTO public.instalaciones (nombre) VALUES ($1) RETURNING id", {nombre})[0][0];
    }

    // Sets two rights and leaves the rest of AccesoDirecto at its defaults. politicaCambiada isn't
    // touched, so a test that wants the alarm and chart limits saved has to set it itself.
    static AccesoDirecto acceso(const std::string& usuario, bool alarmas = true)
    {
        AccesoDirecto a;
        a.usuario_id = QString::fromStdString(usuario);
        a.ver_alarmas = alarmas;
        a.ver_controles = true;
        return a;
    }

    static QSet<qint64> ids(std::initializer_list<std::string> lista)
    {
        QSet<qint64> s;
        for (const auto& i : lista)
            s.insert(std::stoll(i));
        return s;
    }

    // Tells a NULL list from an empty one: NULL gives "-", an empty list gives "", and a list with
    // 7 and 9 gives "7,9".
    static std::string visibles(const std::string& usuario)
    {
        return sql(
            "SELECT coalesce(array_to_string(instalaciones_visibles_ids, ','), '-') FROM public.usuarios "
            "WHERE id = $1",
            {usuario})[0][0];
    }

    // Static because SetUpTestSuite, which fills them, has no fixture object; they are shared by
    // the tests of the suite.
    static inline std::string idAdmin, idAna, idLuis;
    // Folder ids, new for each test because SetUp inserts the folders again.
    std::string norte, sur;
    // Declared before instalaciones on purpose: members are destroyed in reverse order, so the
    // client outlives the object that points to it even if TearDown doesn't run.
    std::unique_ptr<ClienteBackend> backend;
    std::unique_ptr<Instalaciones> instalaciones;
};

// Creates everything in one save and then checks table by table, including the visible lists of
// both users, which the save doesn't receive and has to work out.
TEST_F(GuardadoInstalaciones, CreaConEnlacesCarpetasYAccesosEnUnaLlamada)
{
    auto ana = acceso(idAna);
    // Without this flag the two limits below wouldn't be written to the user's row.
    ana.politicaCambiada = true;
    ana.alarmas_severidades = QSet<SeveridadAlarma>{SeveridadAlarma::critica, SeveridadAlarma::alta};
    ana.alarmas_dias_max = 7;
    Instalaciones::Guardado g;
    g.tarjeta = nueva(u"Almacén Este"_s);
    // Has a title and nothing else, to see what the save fills in: url stays NULL, mode "externo",
    // empty lists, and active. The next link gives its own values for mode, capas and activo, so
    // it shows that those defaults don't overwrite what is sent.
    Json sinNada = {{"titulo", "Sin nada"}};
    Json interno = enlace("Sala");
    interno["modo_diagrama"] = "interno";
    interno["activo"] = false;
    interno["capas"] = Json::array({Json{{"tipo", "texto"}}});
    g.enlaces = QList<Json>{enlace("Fachada"), sinNada, interno};
    g.carpetas = Instalaciones::Carpetas{ids({norte}), {}};
    g.accesos = Instalaciones::Accesos{{ana}, {}};
    const auto r = esperar(instalaciones->guardarInstalacion(g));
    ASSERT_TRUE(r.ok()) << r.error().texto().toStdString();
    const std::string id = std::to_string(r.valor());

    const Tarjeta t = leida(id);
    EXPECT_EQ(t.nombre(), u"Almacén Este"_s);
    EXPECT_EQ(t.cliente(), u"Frutas Roca"_s);
    EXPECT_EQ(t.puestaenmarcha().date(), QDate(2025, 3, 1));
    EXPECT_EQ(t.renovacion().date(), QDate(2025, 4, 1));
    EXPECT_FALSE(t.mantenimientoanterior());
    EXPECT_EQ(t.latitud(), 41.5);
    EXPECT_EQ(t.cloudDraviumUuid(), u"nube-1"_s);
    EXPECT_FALSE(t.baja());

    // orden comes from the position in the list sent, counted from 0; the links themselves carry
    // no order.
    EXPECT_EQ(
        sql("SELECT titulo, coalesce(url, '-'), modo_diagrama, capas::text, valores_portada::text, "
            "activo::text, orden::text FROM public.instalaciones_enlaces WHERE instalacion_id = $1 ORDER BY "
            "orden",
            {id}),
        (Filas{{"Fachada", "https://velmora.test/", "externo", "[]", "[]", "true", "0"},
               {"Sin nada", "-", "externo", "[]", "[]", "true", "1"},
               {"Sala", "https://velmora.test/", "interno", R"([{"tipo": "texto"}])", "[]", "false", "2"}}));
    // La carpeta recibe los enlaces del de mayor orden al de menor.
    EXPECT_EQ(sql("SELECT e.titulo, i.orden::text FROM public.instalaciones_enlaces_grupo_items i "
                  "JOIN public.instalaciones_enlaces e ON e.id = i.enlace_id WHERE i.grupo_id = $1 ORDER BY "
                  "i.orden",
                  {norte}),
              (Filas{{"Sala", "0"}, {"Sin nada", "1"}, {"Fachada", "2"}}));
    // modificar_controles was never set on the access, so it is stored as false and not as NULL.
    EXPECT_EQ(
        sql("SELECT acceso_directo::text, ver_alarmas::text, ver_controles::text, modificar_controles::text "
            "FROM public.usuario_instalacion_permisos WHERE usuario_id = $1 AND instalacion_id = $2",
            {idAna, id}),
        (Filas{{"true", "true", "true", "false"}}));
    // The expected order is "high,critical" although the values come from a QSet, whose iteration
    // order isn't fixed, so the save can't just write them as it walks the set. The chart limit
    // wasn't given and stays NULL, shown as "-".
    EXPECT_EQ(sql("SELECT array_to_string(alarmas_severidades, ','), alarmas_dias_max::text, "
                  "coalesce(graficas_minutos_max::text, '-') FROM public.usuarios WHERE id = $1",
                  {idAna}),
              (Filas{{"high,critical", "7", "-"}}));
    // Lo que ven: Ana por su acceso directo, Luis por ser miembro de la carpeta.
    EXPECT_EQ(visibles(idAna), id);
    EXPECT_EQ(visibles(idLuis), id);
}

// The list sent replaces the one stored, matched by id. From Uno (0) and Dos (1), sending Dos with
// its id and Tres without one leaves "Dos bis" (0) and "Tres" (1); Uno, which isn't in the list,
// is deleted.
TEST_F(GuardadoInstalaciones, ActualizarInsertaActualizaYBorraLosEnlaces)
{
    const std::string id = insertarInstalacion("Vieja");
    const std::string uno = insertarEnlace(id, "Uno", 0);
    const std::string dos = insertarEnlace(id, "Dos", 1);
    Tarjeta t = leida(id);
    // A card is built from Campos, so changing the name means filling a new set of fields. The id
    // makes it an update, and the dates are carried over from the card just read.
    Tarjeta::Campos c;
    c.id = t.id();
    c.nombre = u"Renovada"_s;
    c.puestaenmarcha = t.puestaenmarcha();
    c.renovacion = t.renovacion();
    c.activaciondravium = t.activaciondravium();
    auto r = esperar(instalaciones->actualizarInstalacion(
        Tarjeta(c), QList<Json>{enlace("Dos bis", dos), enlace("Tres")}));
    ASSERT_TRUE(r.ok()) << r.error().texto().toStdString();
    EXPECT_EQ(leida(id).nombre(), u"Renovada"_s);
    // Comparing the id inside the query shows that "Dos bis" is still the same row and not a new
    // one. This column isn't cast to text, so PostgreSQL returns "t" or "f", whereas a boolean
    // cast to text gives "true" or "false".
    EXPECT_EQ(sql("SELECT id::text = $2, titulo, orden::text FROM public.instalaciones_enlaces "
                  "WHERE instalacion_id = $1 ORDER BY orden",
                  {id, dos}),
              (Filas{{"t", "Dos bis", "0"}, {"f", "Tres", "1"}}));
    EXPECT_TRUE(sql("SELECT 1 FROM public.instalaciones_enlaces WHERE id = $1", {uno}).empty());

    // Una lista vacía los borra todos.
    r = esperar(instalaciones->actualizarInstalacion(leida(id), QList<Json>{}));
    ASSERT_TRUE(r.ok());
    EXPECT_TRUE(sql("SELECT 1 FROM public.instalaciones_enlaces WHERE instalacion_id = $1", {id}).empty());
}

// Covers the difference between a part that is absent and one that is empty: no list of links
// leaves them alone, while an empty list deletes them all.
TEST_F(GuardadoInstalaciones, EnlacesYAccesosSinCargarQuedanComoEstan)
{
    const std::string id = insertarInstalacion("Con enlaces");
    insertarEnlace(id, "Uno", 0);
    insertarEnlace(id, "Dos", 1);
    sql("INSERT INTO public.usuario_instalacion_permisos (usuario_id, instalacion_id, acceso_directo, "
        "ver_alarmas) "
        "VALUES ($1, $2, true, true) RETURNING 1",
        {idAna, id});
    Tarjeta::Campos c;
    c.id = std::stoll(id);
    c.nombre = u"Otro nombre"_s;
    c.puestaenmarcha = c.renovacion = c.activaciondravium = QDateTime(QDate(2025, 1, 1), QTime(0, 0));
    // enlaces, carpetas and accesos are left unset, which means they weren't loaded; the id and
    // the card are all this save carries.
    Instalaciones::Guardado g;
    g.id = c.id;
    g.tarjeta = Tarjeta(c);
    const auto r = esperar(instalaciones->guardarInstalacion(g));
    ASSERT_TRUE(r.ok()) << r.error().texto().toStdString();
    EXPECT_EQ(leida(id).nombre(), u"Otro nombre"_s);
    EXPECT_EQ(
        sql("SELECT titulo FROM public.instalaciones_enlaces WHERE instalacion_id = $1 ORDER BY orden", {id}),
        (Filas{{"Uno"}, {"Dos"}}));
    EXPECT_EQ(
        sql("SELECT acceso_directo::text FROM public.usuario_instalacion_permisos WHERE instalacion_id = $1",
            {id}),
        (Filas{{"true"}}));

    // Lo mismo por actualizarInstalacion sin lista de enlaces.
    ASSERT_TRUE(esperar(instalaciones->actualizarInstalacion(leida(id), std::nullopt)).ok());
    EXPECT_EQ(sql("SELECT count(*)::text FROM public.instalaciones_enlaces WHERE instalacion_id = $1", {id}),
              (Filas{{"2"}}));
}

// One bad link for FilaMala. nombre becomes part of the test's name, so it has to be unique and
// made of letters, digits or underscores.
struct CasoFilaMala
{
    const char* nombre;
    // JSON text of the link. It may hold the mark AJENO where an id goes, because that id isn't
    // known until the test runs; until it is replaced, the text isn't valid JSON.
    const char* enlace;
};

class FilaMala : public GuardadoInstalaciones, public testing::WithParamInterface<CasoFilaMala>
{
};

// Prepares rows in each of the tables a save touches, sends a save that would change all of them
// but carries one bad link, and expects the snapshot to be identical afterwards. It holds only if
// the whole save is undone together.
TEST_P(FilaMala, UnEnlaceMaloDejaTodasLasTablasComoEstaban)
{
    const std::string id = insertarInstalacion("Intacta");
    const std::string otra = insertarInstalacion("Ajena");
    const std::string propio = insertarEnlace(id, "Propio", 0);
    const std::string ajeno = insertarEnlace(otra, "Ajeno", 0);
    sql("INSERT INTO public.instalaciones_enlaces_grupo_items (grupo_id, enlace_id, orden) VALUES ($1, $2, "
        "0) "
        "RETURNING 1",
        {sur, propio});
    sql("INSERT INTO public.usuario_instalacion_permisos (usuario_id, instalacion_id, acceso_directo, "
        "ver_alarmas) "
        "VALUES ($1, $2, true, true) RETURNING 1",
        {idAna, id});
    // Taken after the preparation and before the save; any row inserted between this line and the
    // comparison would make the test fail.
    const Filas antes = todo();

    std::string texto = GetParam().enlace;
    // 5 is the length of "AJENO". The mark has no quotes around it, so with a foreign link of id
    // 12 the text becomes {"id": 12, "titulo": "Robado"}, with the id as a number.
    if (const auto p = texto.find("AJENO"); p != std::string::npos)
        texto.replace(p, 5, ajeno);
    Tarjeta t = leida(id);
    Tarjeta::Campos c;
    c.id = t.id();
    c.nombre = u"Cambiada"_s;
    c.puestaenmarcha = t.puestaenmarcha();
    c.renovacion = t.renovacion();
    c.activaciondravium = t.activaciondravium();
    // A policy change for Luis, so the users table would also differ if any part of the save
    // remained.
    auto luis = acceso(idLuis);
    luis.politicaCambiada = true;
    luis.alarmas_dias_max = 3;
    Instalaciones::Guardado g;
    g.id = c.id;
    g.tarjeta = Tarjeta(c);
    // La fila mala va entre dos buenas, tras la instalación y antes de carpetas y accesos.
    g.enlaces = QList<Json>{enlace("Nuevo"), Json::parse(texto), enlace("Propio", propio)};
    // Moves the installation from one folder to the other: its link is in "Sur" now, so both
    // adding and removing would leave a trace.
    g.carpetas = Instalaciones::Carpetas{ids({norte}), ids({sur})};
    g.accesos = Instalaciones::Accesos{{luis}, {QString::fromStdString(idAna)}};
    const auto r = esperar(instalaciones->guardarInstalacion(g));
    EXPECT_FALSE(r.ok());
    EXPECT_EQ(todo(), antes);
    // Also read as a card, so a failure here says plainly that the name got through.
    EXPECT_EQ(leida(id).nombre(), u"Intacta"_s);
}

// Three ways for a link to be bad: an id that belongs to another installation, a value of the
// wrong type, and an id that doesn't exist. The last one has to fail too, and not turn into an
// insertion. The lambda names each case after its nombre.
INSTANTIATE_TEST_SUITE_P(
    Instalaciones, FilaMala,
    testing::Values(CasoFilaMala{"EnlaceDeOtraInstalacion", R"({"id": AJENO, "titulo": "Robado"})"},
                    CasoFilaMala{"ActivoQueNoEsBooleano", R"({"titulo": "Raro", "activo": "quizá"})"},
                    CasoFilaMala{"EnlaceQueNoExiste", R"({"id": 999999999, "titulo": "Fantasma"})"}),
    [](const testing::TestParamInfo<CasoFilaMala>& i) { return std::string(i.param.nombre); });

// Sends the same save several times with the same key, each time from a new object, and checks
// that there is still one installation. The links are sent without id, so without the key each
// repetition would look like a new creation.
TEST_F(GuardadoInstalaciones, RepetirElGuardadoConLaMismaClaveNoCambiaNadaMas)
{
    Instalaciones::Guardado g;
    g.tarjeta = nueva(u"Repetida"_s);
    g.enlaces = QList<Json>{enlace("Uno"), enlace("Dos")};
    g.carpetas = Instalaciones::Carpetas{ids({norte, sur}), {}};
    g.accesos = Instalaciones::Accesos{{acceso(idAna)}, {}};
    const auto primera = esperar(instalaciones->guardarInstalacion(g));
    ASSERT_TRUE(primera.ok()) << primera.error().texto().toStdString();
    const Filas antes = todo();
    const auto enlacesAntes =
        sql("SELECT id::text, created_at::text FROM public.instalaciones_enlaces ORDER BY id");

    // La respuesta se perdió y el asistente lo vuelve a mandar tal cual: otro objeto, la misma clave.
    Instalaciones otra(backend.get(), claveGuardado);
    const auto segunda = esperar(otra.guardarInstalacion(g));
    ASSERT_TRUE(segunda.ok()) << segunda.error().texto().toStdString();
    EXPECT_EQ(segunda.valor(), primera.valor());
    EXPECT_EQ(todo(), antes);
    EXPECT_EQ(sql("SELECT id::text, created_at::text FROM public.instalaciones_enlaces ORDER BY id"),
              enlacesAntes);

    // La respuesta se perdió otra vez y el asistente lo manda cambiado: con la misma clave y otro nombre,
    // escribe en la instalación que creó, no en una nueva.
    Instalaciones sinRespuesta(backend.get(), claveGuardado);
    // It needs an object that hasn't saved yet: otra has already had its answer, and an object
    // that has seen its installation created moves on to another key.
    g.tarjeta = nueva(u"Repetida y cambiada"_s);
    const auto tercera = esperar(sinRespuesta.guardarInstalacion(g));
    ASSERT_TRUE(tercera.ok());
    EXPECT_EQ(tercera.valor(), primera.valor());
    EXPECT_EQ(sql("SELECT nombre FROM public.instalaciones"), (Filas{{"Repetida y cambiada"}}));
    // Uno and Dos went out again without id, and there are still two links, not four: they
    // replaced the earlier ones.
    EXPECT_EQ(sql("SELECT count(*)::text FROM public.instalaciones_enlaces"), (Filas{{"2"}}));

    // Otra clave es otro guardado: otra instalación.
    Instalaciones nuevaClave(backend.get());
    // No key was passed to nuevaClave, so it generated its own.
    EXPECT_NE(nuevaClave.clave(), instalaciones->clave());
    const auto cuarta = esperar(nuevaClave.crearInstalacion(nueva(u"Segunda"_s), {}));
    ASSERT_TRUE(cuarta.ok());
    EXPECT_NE(cuarta.valor(), primera.valor());
}

// Un objeto que ya vio creada su instalación no la pisa con la siguiente alta: cada una queda con sus
// enlaces.
TEST_F(GuardadoInstalaciones, DosAltasPorElMismoObjetoDejanDosInstalacionesConSusEnlaces)
{
    const auto primera = esperar(instalaciones->crearInstalacion(nueva(u"Primera"_s), {enlace("Uno")}));
    ASSERT_TRUE(primera.ok()) << primera.error().texto().toStdString();
    const auto segunda = esperar(instalaciones->crearInstalacion(nueva(u"Segunda"_s), {enlace("Dos")}));
    ASSERT_TRUE(segunda.ok()) << segunda.error().texto().toStdString();
    EXPECT_NE(segunda.valor(), primera.valor());
    // Each installation has to appear with its own link. Had the second creation written over the
    // first, the result would be a single row, "Segunda" with "Dos".
    EXPECT_EQ(sql("SELECT i.nombre, e.titulo FROM public.instalaciones i JOIN public.instalaciones_enlaces e "
                  "ON e.instalacion_id = i.id ORDER BY i.id"),
              (Filas{{"Primera", "Uno"}, {"Segunda", "Dos"}}));
    // La misma alta otra vez también es otra instalación: la clave ya no es la de la primera.
    const auto tercera = esperar(instalaciones->crearInstalacion(nueva(u"Segunda"_s), {enlace("Dos")}));
    ASSERT_TRUE(tercera.ok());
    EXPECT_NE(tercera.valor(), segunda.valor());
    EXPECT_EQ(sql("SELECT count(*)::text FROM public.instalaciones"), (Filas{{"3"}}));
}

// Mientras un alta espera su respuesta, otra por el mismo objeto se rechaza sin petición: las dos irían con
// la misma clave y la segunda escribiría en la primera.
TEST_F(GuardadoInstalaciones, UnaAltaMientrasOtraEsperaSeRechaza)
{
    // Not waited for on purpose. No events are processed between this call and the next, so the
    // first creation is still pending when the second one is asked for.
    auto primera = instalaciones->crearInstalacion(nueva(u"Primera"_s), {enlace("Uno")});
    const auto segunda = esperar(instalaciones->crearInstalacion(nueva(u"Segunda"_s), {enlace("Dos")}));
    EXPECT_FALSE(segunda.ok());
    // The rejection mustn't disturb the pending creation, which still has to finish well and be
    // the one installation in the table.
    const auto r = esperar(std::move(primera));
    ASSERT_TRUE(r.ok()) << r.error().texto().toStdString();
    EXPECT_EQ(sql("SELECT nombre FROM public.instalaciones"), (Filas{{"Primera"}}));
}

// Tries as Ana the save functions first and then direct writes to the tables. Each attempt has to
// return an error, and the final snapshot confirms that none of them left anything behind.
TEST_F(GuardadoInstalaciones, QuienNoEsAdministradorNoPasaNiPorLaFuncionNiPorLasTablas)
{
    const std::string id = insertarInstalacion("Ajena");
    insertarEnlace(id, "Uno", 0);
    // Goes before the snapshot, so whatever it writes for Ana is already counted in antes.
    BaseDatosPrueba::instancia().verInstalacion(correoAna, id);
    const Filas antes = todo();
    sesion(correoAna);

    Instalaciones::Guardado g;
    g.tarjeta = nueva(u"Intrusa"_s);
    g.accesos = Instalaciones::Accesos{{acceso(idAna)}, {}};
    const auto creada = esperar(instalaciones->guardarInstalacion(g));
    ASSERT_FALSE(creada.ok());
    // 42501 is PostgreSQL's code for insufficient privilege. Checking it makes sure the save was
    // refused for lack of rights and not because of some other error in the data.
    EXPECT_EQ(creada.error().codigo, u"42501"_s);
    auto ana = acceso(idAna);
    ana.politicaCambiada = true;
    ana.alarmas_dias_max = 9999;
    const auto accesos = esperar(instalaciones->guardarAccesosDirectos(std::stoll(id), {ana}, {}));
    ASSERT_FALSE(accesos.ok());
    EXPECT_EQ(accesos.error().codigo, u"42501"_s);
    EXPECT_FALSE(esperar(instalaciones->cambiarBajaInstalacion(std::stoll(id), true)).ok());

    // Ni escribiendo las tablas a mano.
    const Json permiso = {{"usuario_id", idAna},
                          {"instalacion_id", std::stoll(id)},
                          {"acceso_directo", true},
                          {"modificar_controles", true}};
    EXPECT_FALSE(
        esperar(backend->desde(u"usuario_instalacion_permisos"_s).insertar(permiso).ejecutar()).ok());
    // One column per request: if they went together, a single protected column would be enough to
    // refuse the update and would hide that another one was open.
    for (const char* columna : {"alarmas_dias_max", "graficas_minutos_max", "alarmas_severidades"}) {
        // The severities column takes a list and the other two a number, so the refusal isn't
        // caused by a value of the wrong shape.
        const Json cambio = {
            {columna, std::string(columna) == "alarmas_severidades" ? Json::array() : Json(1)}};
        // It is Ana's own row, and an error is required: an update that is accepted but changes no
        // rows wouldn't pass.
        EXPECT_FALSE(esperar(backend->desde(u"usuarios"_s)
                                 .actualizar(cambio)
                                 .eq(u"id"_s, QString::fromStdString(idAna))
                                 .ejecutar())
                         .ok())
            << columna;
    }
    const Json instalacion = {{"nombre", "A mano"}};
    EXPECT_FALSE(esperar(backend->desde(u"instalaciones"_s).insertar(instalacion).ejecutar()).ok());
    EXPECT_FALSE(
        esperar(
            backend->desde(u"instalaciones"_s).actualizar(instalacion).eq(u"id"_s, std::stoll(id)).ejecutar())
            .ok());
    EXPECT_EQ(todo(), antes);
}

// "Norte" already has a link at position 4, with a gap before it. The new ones start at 5, after
// the highest position and not after the number of items, and go in from the highest orden to the
// lowest: Dos 5, Uno 6, Cero 7. "Sur" loses Uno, the one item it had.
TEST_F(GuardadoInstalaciones, CarpetasAnadidasVanTrasLasPosicionesQueYaHabia)
{
    const std::string id = insertarInstalacion("Con tres");
    const std::string e0 = insertarEnlace(id, "Cero", 0);
    const std::string e1 = insertarEnlace(id, "Uno", 1);
    const std::string e2 = insertarEnlace(id, "Dos", 2);
    const std::string otra = insertarInstalacion("Otra");
    const std::string ya = insertarEnlace(otra, "Ya estaba", 0);
    sql("INSERT INTO public.instalaciones_enlaces_grupo_items (grupo_id, enlace_id, orden) VALUES ($1, $2, "
        "4), "
        "($3, $4, 0) RETURNING 1",
        {norte, ya, sur, e1});
    const auto r =
        esperar(instalaciones->guardarCarpetasInstalacion(std::stoll(id), ids({norte}), ids({sur})));
    ASSERT_TRUE(r.ok()) << r.error().texto().toStdString();
    EXPECT_EQ(sql("SELECT grupo_id::text, enlace_id::text, orden::text FROM "
                  "public.instalaciones_enlaces_grupo_items "
                  "ORDER BY grupo_id, orden"),
              (Filas{{norte, ya, "4"}, {norte, e2, "5"}, {norte, e1, "6"}, {norte, e0, "7"}}));
    // Luis es miembro de "Norte": su lista se recalculó.
    EXPECT_EQ(visibles(idLuis), otra + "," + id);

    // Sin enlaces no se escribe nada ni se recalcula a nadie.
    const std::string vacia = insertarInstalacion("Vacía");
    // "marca" is no installation id, so a recalculation would replace it; finding it afterwards
    // proves that Luis's list wasn't written.
    sql("UPDATE public.usuarios SET instalaciones_visibles_ids = '{marca}' WHERE id = $1 RETURNING 1",
        {idLuis});
    ASSERT_TRUE(esperar(instalaciones->guardarCarpetasInstalacion(std::stoll(vacia), ids({sur}), {})).ok());
    EXPECT_EQ(visibles(idLuis), "marca");
    EXPECT_EQ(
        sql("SELECT count(*)::text FROM public.instalaciones_enlaces_grupo_items WHERE grupo_id = $1", {sur}),
        (Filas{{"0"}}));
}

// One user enters and another leaves in the same save. Leaving turns acceso_directo off and keeps
// the row with its other rights.
TEST_F(GuardadoInstalaciones, AccesosQuitadosConservanSuFilaYLaPoliticaSoloSiCambio)
{
    const std::string id = insertarInstalacion("Accesos");
    sql("INSERT INTO public.usuario_instalacion_permisos (usuario_id, instalacion_id, acceso_directo, "
        "ver_alarmas, "
        "ver_actividad) VALUES ($1, $2, true, true, true) RETURNING 1",
        {idAna, id});
    sql("UPDATE public.usuarios SET alarmas_dias_max = 30 WHERE id = $1 RETURNING 1", {idLuis});
    // Luis entra con otros derechos y la política sin tocar; Ana sale.
    auto luis = acceso(idLuis, false);
    luis.modificar_controles = true;
    // Set without politicaCambiada, so it mustn't be written: the 30 stored above has to survive.
    luis.alarmas_dias_max = 1;
    const auto r = esperar(
        instalaciones->guardarAccesosDirectos(std::stoll(id), {luis}, {QString::fromStdString(idAna)}));
    ASSERT_TRUE(r.ok()) << r.error().texto().toStdString();
    // false sorts before true, so Ana's row comes first. Her modificar_controles was never given a
    // value, and consultar returns that NULL as an empty text. Her ver_alarmas and ver_actividad
    // are still true, although she no longer has direct access.
    EXPECT_EQ(
        sql("SELECT usuario_id::text, acceso_directo::text, ver_alarmas::text, modificar_controles::text, "
            "ver_actividad::text FROM public.usuario_instalacion_permisos WHERE instalacion_id = $1 "
            "ORDER BY acceso_directo",
            {id}),
        (Filas{{idAna, "false", "true", "", "true"}, {idLuis, "true", "false", "true", "false"}}));
    EXPECT_EQ(sql("SELECT alarmas_dias_max::text FROM public.usuarios WHERE id = $1", {idLuis}),
              (Filas{{"30"}}));
    // Empty and not "-": the list was recalculated and nothing was left in it, which is different
    // from never having been calculated.
    EXPECT_EQ(visibles(idAna), "");
    EXPECT_EQ(visibles(idLuis), id);
}

// Compares the snapshot after going out and back. Ana's permission was inserted by hand, so her
// visible list is still NULL; if either change recalculated it, the "-" in the snapshot would be
// different.
TEST_F(GuardadoInstalaciones, BajaYReactivacionSoloCambianBaja)
{
    const std::string id = insertarInstalacion("Baja");
    insertarEnlace(id, "Uno", 0);
    sql("INSERT INTO public.usuario_instalacion_permisos (usuario_id, instalacion_id, acceso_directo) "
        "VALUES ($1, $2, true) RETURNING 1",
        {idAna, id});
    const auto antes = todo();
    ASSERT_TRUE(esperar(instalaciones->cambiarBajaInstalacion(std::stoll(id), true)).ok());
    EXPECT_TRUE(leida(id).baja());
    ASSERT_TRUE(esperar(instalaciones->cambiarBajaInstalacion(std::stoll(id), false)).ok());
    EXPECT_FALSE(leida(id).baja());
    EXPECT_EQ(todo(), antes);
}

// Deletes an installation Ana can see and checks that her list is worked out again from the
// permissions that remain.
TEST_F(GuardadoInstalaciones, EliminarBorraConSusEnlacesYRecalculaLosAccesosDirectos)
{
    const std::string id = insertarInstalacion("Se va");
    const std::string queda = insertarInstalacion("Se queda");
    insertarEnlace(id, "Uno", 0);
    // Carries no card, just the id and the accesses. It goes through the save and not through
    // sql() so that Ana's visible list gets calculated.
    Instalaciones::Guardado g;
    g.id = std::stoll(id);
    g.accesos = Instalaciones::Accesos{{acceso(idAna)}, {}};
    ASSERT_TRUE(esperar(instalaciones->guardarInstalacion(g)).ok());
    // Written by hand, so Ana's list doesn't know about it yet, as the check below confirms. After
    // the deletion the list has to contain it; merely taking the deleted id out would leave the
    // list empty.
    sql("INSERT INTO public.usuario_instalacion_permisos (usuario_id, instalacion_id, acceso_directo) "
        "VALUES ($1, $2, true) RETURNING 1",
        {idAna, queda});
    ASSERT_EQ(visibles(idAna), id);
    const auto r = esperar(instalaciones->eliminarInstalacion(std::stoll(id)));
    ASSERT_TRUE(r.ok()) << r.error().texto().toStdString();
    EXPECT_TRUE(sql("SELECT 1 FROM public.instalaciones WHERE id = $1", {id}).empty());
    EXPECT_TRUE(sql("SELECT 1 FROM public.instalaciones_enlaces WHERE instalacion_id = $1", {id}).empty());
    EXPECT_EQ(visibles(idAna), queda);
}

// Prepares missing names, NULL rights, an empty list of severities and a row without direct
// access, and checks how each one is read.
TEST_F(GuardadoInstalaciones, CargarAccesosLeeLasTresCosasYCarpetasDeZaA)
{
    const std::string id = insertarInstalacion("Leída");
    const std::string enlaceId = insertarEnlace(id, "Uno", 0);
    const std::string otra = insertarInstalacion("Otra");
    const std::string ajeno = insertarEnlace(otra, "Ajeno", 0);
    const std::string alfa =
        sql("INSERT INTO public.instalaciones_enlaces_grupos (titulo) VALUES ('Alfa') RETURNING id")[0][0];
    // "Alfa" receives a link from the other installation. It has to appear among the folders, but
    // not among those of this installation.
    sql("INSERT INTO public.instalaciones_enlaces_grupo_items (grupo_id, enlace_id) VALUES ($1, $2), ($3, "
        "$4) "
        "RETURNING 1",
        {sur, enlaceId, alfa, ajeno});
    sql("INSERT INTO public.instalaciones_enlaces_grupos_usuarios (grupo_id, usuario_id) VALUES ($1, $2) "
        "RETURNING 1",
        {sur, idAna});
    // Luis sin nombre; Ana con la lista de severidades vacía (ninguna, no todas).
    sql("UPDATE public.usuarios SET nombre = NULL WHERE id = $1 RETURNING 1", {idLuis});
    sql("UPDATE public.usuarios SET alarmas_severidades = '{}', graficas_minutos_max = 120 WHERE id = $1 "
        "RETURNING 1",
        {idAna});
    // The parameters are $1 Luis, $2 Ana, $3 the installation and $4 the administrator. The
    // administrator's row has acceso_directo false, so two accesses are expected and not three.
    // Luis has ver_controles NULL and Ana ver_actividad NULL; both have to be read as false.
    sql("INSERT INTO public.usuario_instalacion_permisos (usuario_id, instalacion_id, acceso_directo, "
        "ver_alarmas, "
        "ver_controles, modificar_controles, ver_actividad) VALUES ($1, $3, true, true, NULL, false, true), "
        "($2, $3, true, false, true, true, NULL), ($4, $3, false, true, true, true, true) RETURNING 1",
        {idLuis, idAna, id, idAdmin});

    const auto r = esperar(instalaciones->cargarAccesosInstalacion(std::stoll(id)));
    ASSERT_TRUE(r.ok()) << r.error().texto().toStdString();
    const auto& g = r.valor();
    // Por nombre en minúsculas: "ana" antes que "Usuario".
    ASSERT_EQ(g.accesos.size(), 2);
    // Comes first because case is ignored: comparing the raw characters would put the capital U of
    // "Usuario" before the a of "ana".
    const AccesoDirecto& a = g.accesos[0];
    EXPECT_EQ(a.usuario_id, QString::fromStdString(idAna));
    EXPECT_EQ(a.nombre, u"ana"_s);
    EXPECT_EQ(a.email, QString::fromUtf8(correoAna));
    EXPECT_FALSE(a.ver_alarmas);
    EXPECT_TRUE(a.ver_controles);
    EXPECT_TRUE(a.modificar_controles);
    EXPECT_FALSE(a.ver_actividad);
    // An empty list stored in the database arrives as a value that is empty, while NULL arrives as
    // no value, as with Luis below. Mixing them up would change which alarms the user gets.
    ASSERT_TRUE(a.alarmas_severidades.has_value());
    EXPECT_TRUE(a.alarmas_severidades->isEmpty());
    EXPECT_EQ(a.graficas_minutos_max, 120);
    EXPECT_FALSE(a.alarmas_dias_max.has_value());
    EXPECT_FALSE(a.politicaCambiada);
    const AccesoDirecto& l = g.accesos[1];
    // Luis has no name in the database, so this text takes its place, and it is also the one used
    // for sorting.
    EXPECT_EQ(l.nombre, u"Usuario"_s);
    EXPECT_TRUE(l.ver_alarmas);
    EXPECT_FALSE(l.ver_controles);
    EXPECT_TRUE(l.ver_actividad);
    EXPECT_FALSE(l.alarmas_severidades.has_value());

    EXPECT_EQ(g.carpetasDeInstalacion, ids({sur}));
    // De la Z a la A.
    ASSERT_EQ(g.carpetas.size(), 3);
    EXPECT_EQ(g.carpetas[0].titulo, u"Sur"_s);
    EXPECT_EQ(g.carpetas[0].miembros, QStringList{u"ana"_s});
    EXPECT_EQ(g.carpetas[1].titulo, u"Norte"_s);
    // El miembro sin nombre no aparece.
    EXPECT_TRUE(g.carpetas[1].miembros.isEmpty());
    EXPECT_EQ(g.carpetas[2].titulo, u"Alfa"_s);
}

} // namespace GuardadoInstalacionesTestInterno
