// Grupos de enlaces contra el servidor local del backend: lo que ve cada usuario tras guardar y borrar
// grupos, el guardado que falla a medias y no deja nada, el guardado repetido, quien no es
// administrador, las filas de permisos tal como se escriben, y las portadas (recorte, ruta, borrado).

#include "Kit/Efectos/EfectoShell.h"
#include "Main/Navegacion/Pestanas/GestorEnlaces/AsistenteGrupo/EstadoAsistenteGrupo.h"
#include "Main/Navegacion/Pestanas/GestorEnlaces/AsistenteGrupo/GrupoEnlacesController.h"
#include "Main/Navegacion/Pestanas/GestorEnlaces/AsistenteGrupo/ImagenesGrupo.h"
#include "Main/Navegacion/Pestanas/GestorEnlaces/AsistenteGrupo/RepositorioGrupo.h"
#include "Main/Navegacion/Pestanas/GestorEnlaces/GuardadoInstalaciones/GruposEnlacesVisibilidad.h"
#include "Main/Navegacion/Pestanas/GestorEnlaces/ListaInstalaciones/ListaInstalacionesScreen.h"
#include "Main/Navegacion/Pestanas/GestorEnlaces/MisInstalaciones/GestorEnlacesRepositorio.h"
#include "Plataforma/Backend/AuthBackend.h"
#include "Plataforma/Backend/ClienteBackend.h"
#include "Plataforma/Backend/ConsultaTabla.h"
#include "Plataforma/Backend/CuboAlmacenamiento.h"

#include "BaseDatosPrueba.h"
#include "Esperar.h"
#include "RelojFalso.h"
#include "ServidorBackendPrueba.h"
#include "UtilWidgets.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QWheelEvent>

using namespace Qt::StringLiterals;
using Json = nlohmann::ordered_json;

namespace GruposEnlacesTestInterno {

// These accounts are created once for the whole suite and share the one password below, so
// `sesion` needs just an e-mail to switch from one user to another.
const char* const correoAdmin = "admin.grupos@velmora.test";
const char* const correoAna = "ana.grupos@velmora.test";
const char* const correoLuis = "luis.grupos@velmora.test";
const char* const clave = "Secreto-Grupos1";

class GruposEnlaces : public ::testing::Test
{
protected:
    // Runs once before the first test. The three users outlive each test, which is why their ids
    // are static and why `SetUp` has to clean what earlier tests left on their rows.
    static void SetUpTestSuite()
    {
        auto& s = ServidorBackendPrueba::instancia();
        idAdmin = s.crearUsuario(correoAdmin, clave, "admin", "Admin");
        idAna = s.crearUsuario(correoAna, clave, "usuario", "Ana");
        idLuis = s.crearUsuario(correoLuis, clave, "usuario", "Luis");
    }

    // Leaves the same starting point for each test: no groups, permissions or covers, four
    // installations and five links. It doesn't rely on the previous test having finished well, so
    // it also drops the failing trigger that some tests install.
    void SetUp() override
    {
        auto& bd = BaseDatosPrueba::instancia();
        // The trigger goes first, since a leftover one would make later saves fail. Links and
        // permissions are deleted before the installations they refer to. Group items and members
        // have no DELETE of their own here: they go with their group, as the first test checks.
        bd.ejecutar("DROP TRIGGER IF EXISTS fallo_inyectado ON public.instalaciones_enlaces_grupos_usuarios;"
                    "DELETE FROM public.instalaciones_enlaces_grupos; DELETE FROM "
                    "public.usuario_instalacion_permisos;"
                    "DELETE FROM public.instalaciones_enlaces; DELETE FROM public.instalaciones;"
                    "DELETE FROM storage.objects WHERE bucket_id = 'ge-enlaces';");
        // The users aren't recreated, so a visible list or a limit saved by an earlier test would
        // still be on their rows. NULL puts them back to "never recalculated", which `visibles`
        // tells apart from an empty list.
        bd.consultar(
            "UPDATE public.usuarios SET instalaciones_visibles_ids = NULL, alarmas_severidades = NULL, "
            "alarmas_dias_max = NULL, graficas_minutos_max = NULL WHERE id IN ($1, $2) RETURNING id",
            {idAna, idLuis});
        // The positions matter, because the tests speak of installations by index: 0 is Uno, 1 is
        // Dos, 2 is Tres and 3 is Cuatro. Links are shifted by one from there on: `enl[0]` and
        // `enl[1]` belong to `inst[0]`, `enl[2]` to `inst[1]`, `enl[3]` to `inst[2]` and `enl[4]`
        // to `inst[3]`.
        for (const char* n : {"Uno", "Dos", "Tres", "Cuatro"})
            inst.push_back(bd.consultar("INSERT INTO public.instalaciones (nombre) VALUES ($1) RETURNING id",
                                        {n})[0][0]);
        // Dos enlaces de la primera instalación, uno de cada una de las demás.
        enl = {enlace(inst[0], "Uno A"), enlace(inst[0], "Uno B"), enlace(inst[1], "Dos"),
               enlace(inst[2], "Tres"), enlace(inst[3], "Cuatro")};
    }

    // Clears the trigger even when the test stopped at a failed ASSERT, because gtest still calls
    // this method then. Whatever else uses the same database would otherwise meet the injected
    // failure.
    void TearDown() override
    {
        BaseDatosPrueba::instancia().ejecutar(
            "DROP TRIGGER IF EXISTS fallo_inyectado ON public.instalaciones_enlaces_grupos_usuarios;");
        // The client goes first, so that whatever its destruction leaves for `deleteLater` is
        // collected in the next line. Deferred deletions are sent explicitly because
        // `processEvents` alone doesn't deliver them.
        backend.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }

    // Inserts a link straight into the table and returns its id as text, the form in which the
    // tests keep ids until `ids` or `std::stoll` turns them into numbers.
    static std::string enlace(const std::string& instalacion, const std::string& titulo)
    {
        return BaseDatosPrueba::instancia().consultar(
            "INSERT INTO public.instalaciones_enlaces (instalacion_id, titulo) VALUES ($1, $2) RETURNING id",
            {instalacion, titulo})[0][0];
    }

    // Replaces the client with a new one signed in as that user. The previous client is destroyed,
    // so anything still holding its raw pointer must not be used afterwards. The ASSERT inside
    // leaves this helper only: after a failed sign-in the test itself goes on.
    void sesion(const char* correo)
    {
        ClienteBackend::Opciones opciones;
        opciones.tiempoLimiteMs = 10000;
        backend = std::make_unique<ClienteBackend>(ServidorBackendPrueba::instancia().url(),
                                                   ServidorBackendPrueba::instancia().claveAnon(), opciones);
        ASSERT_TRUE(esperar(backend->auth()->iniciarSesionConContrasena(QString::fromUtf8(correo),
                                                                        QString::fromUtf8(clave)))
                        .ok());
    }

    // Un asistente con los enlaces y usuarios del backend cargados, y el grupo `editar` si se da.
    EstadoAsistenteGrupo asistente(std::optional<std::string> editar = std::nullopt)
    {
        // Without `editar` the row stays empty and the state is that of a new group. With it, the
        // row carries just id and title; links and members come from the load below. The id must
        // exist, since the first row of the query is read without checking.
        std::optional<Json> fila;
        if (editar)
            fila = Json{{"id", std::stoll(*editar)},
                        {"titulo", BaseDatosPrueba::instancia().consultar(
                                       "SELECT titulo FROM public.instalaciones_enlaces_grupos WHERE id = $1",
                                       {*editar})[0][0]}};
        EstadoAsistenteGrupo e(fila);
        // `e.idGrupo()` tells the load which group's selection to bring, so the state has to be
        // built before loading. EXPECT is used instead of ASSERT because this function returns a
        // value, and a failed ASSERT can only leave a void one.
        auto carga = esperar(RepositorioGrupo::cargar(backend.get(), e.idGrupo()));
        EXPECT_TRUE(carga.ok());
        if (carga.ok())
            e.aplicarCarga(carga.valor().enlaces, carga.valor().usuarios, carga.valor().seleccionados,
                           carga.valor().miembros);
        return e;
    }

    // Carga los permisos del usuario como lo hace su panel.
    void cargarPermisos(EstadoAsistenteGrupo& e, const std::string& usuario)
    {
        // The list of installations is taken once and given both to the query and to
        // `aplicarPermisos`. An installation with no stored row is missing from the result, and
        // only that list shows that it was asked for. The tests choose the links before calling
        // this, because the installations come from them.
        const QString u = QString::fromStdString(usuario);
        const auto insts = e.instalacionesSinCargar(u);
        auto r = esperar(RepositorioGrupo::cargarPermisos(backend.get(), u, insts));
        ASSERT_TRUE(r.ok());
        e.aplicarPermisos(u, insts, r.valor().filas, r.valor().limites);
    }

    // Saves with a fixed key unless the test gives another. Two creations in one test need
    // different keys: repeating a key returns the group that was already created, as
    // `RepetirElMismoGuardadoNoCambiaNadaMas` checks.
    ResultadoBackend<qint64> guardar(const EstadoAsistenteGrupo& e,
                                     const QString& claveGuardado = u"00000000-0000-4000-8000-000000000001"_s)
    {
        return esperar(RepositorioGrupo::guardar(backend.get(),
                                                 e.parametrosGuardado(claveGuardado, e.portadaSinSubir())));
    }

    // Keeps the order in which the ids are given. That order counts, because it becomes the stored
    // order of the links in the group.
    static QList<qint64> ids(std::initializer_list<std::string> lista)
    {
        QList<qint64> r;
        for (const auto& s : lista)
            r.append(std::stoll(s));
        return r;
    }

    // La lista visible de un usuario ordenada, como texto ("{1,2}"; "NULL" sin lista).
    static std::string visibles(const std::string& usuario)
    {
        // `array_agg` gives NULL both for a list without elements and for no list at all, so the
        // CASE looks at the column again: '{}' for the first, 'NULL' for the second. Sorting as
        // bigint puts 9 before 10; as text it would be the other way round and wouldn't match
        // `lista`.
        return BaseDatosPrueba::instancia().consultar(
            "SELECT coalesce((SELECT array_agg(x ORDER BY x::bigint) FROM unnest(instalaciones_visibles_ids) "
            "x)::text, "
            "CASE WHEN instalaciones_visibles_ids IS NULL THEN 'NULL' ELSE '{}' END) FROM public.usuarios "
            "WHERE id = $1",
            {usuario})[0][0];
    }

    // Builds the text that `visibles` should return from positions in `inst`. With ids 11 and 12
    // for Uno and Dos, `lista({1, 0})` gives "{11,12}": it sorts by number, so the order of the
    // indices doesn't matter. No indices give "{}".
    std::string lista(const std::vector<int>& indices) const
    {
        std::vector<long long> v;
        for (int i : indices)
            v.push_back(std::stoll(inst[static_cast<size_t>(i)]));
        std::sort(v.begin(), v.end());
        std::string s = "{";
        for (size_t i = 0; i < v.size(); ++i)
            s += (i ? "," : "") + std::to_string(v[i]);
        return s + "}";
    }

    // Todo lo que un guardado puede tocar, en texto, para comparar antes y después.
    static std::string foto()
    {
        // Each query sorts its rows, so two pictures differ only if the data does. In SQL, joining
        // text with NULL gives NULL and `string_agg` skips it, so a group without a description
        // would vanish from the picture; the inner `coalesce` calls prevent that. The outer ones
        // turn "no rows" into an empty text.
        auto& bd = BaseDatosPrueba::instancia();
        std::string s;
        for (const char* sql :
             {"SELECT coalesce(string_agg(id || ':' || titulo || ':' || coalesce(descripcion, '') || ':' || "
              "activo, ';' "
              "ORDER BY id), '') FROM public.instalaciones_enlaces_grupos",
              "SELECT coalesce(string_agg(grupo_id || '/' || enlace_id || '/' || orden, ';' ORDER BY "
              "grupo_id, enlace_id), "
              "'') FROM public.instalaciones_enlaces_grupo_items",
              "SELECT coalesce(string_agg(grupo_id || '/' || usuario_id, ';' ORDER BY grupo_id, usuario_id), "
              "'') FROM "
              "public.instalaciones_enlaces_grupos_usuarios",
              "SELECT coalesce(string_agg(p::text, ';' ORDER BY usuario_id, instalacion_id), '') FROM "
              "public.usuario_instalacion_permisos p",
              "SELECT coalesce(string_agg(id || '=' || coalesce(instalaciones_visibles_ids::text, 'NULL') || "
              "'/' || "
              "coalesce(alarmas_dias_max::text, '-'), ';' ORDER BY id), '') FROM public.usuarios"})
            s += bd.consultar(sql)[0][0] + "\n";
        return s;
    }

    // Static because gtest builds a new fixture object for each test, while the users are created
    // once. The vectors below belong to the object and start empty, so `SetUp` can append to them
    // without clearing.
    inline static std::string idAdmin;
    inline static std::string idAna;
    inline static std::string idLuis;
    std::vector<std::string> inst;
    std::vector<std::string> enl;
    // Null until the test calls `sesion`. Controllers and screens receive it as a raw pointer, so
    // they have to be gone before `TearDown` releases it.
    std::unique_ptr<ClienteBackend> backend;
};

} // namespace GruposEnlacesTestInterno

using GruposEnlacesTestInterno::clave;
using GruposEnlacesTestInterno::correoAdmin;
using GruposEnlacesTestInterno::correoAna;
using GruposEnlacesTestInterno::correoLuis;
using GruposEnlacesTestInterno::GruposEnlaces;

// Follows two users through creating, editing and deleting groups that overlap. What each one sees
// must be the union of the installations of their groups, without repeats, and must be
// recalculated for those who leave a group as well as for those who enter.
TEST_F(GruposEnlaces, ListasVisiblesTrasGuardarYBorrarGrupos)
{
    sesion(correoAdmin);
    const QString ana = QString::fromStdString(idAna);
    const QString luis = QString::fromStdString(idLuis);

    // G1: los dos enlaces de Uno y el de Dos, para Ana.
    auto g1 = asistente();
    g1.titulo = u"Norte"_s;
    g1.enlacesSeleccionados = ids({enl[0], enl[1], enl[2]});
    g1.usuariosSeleccionados = {ana};
    const auto r1 = guardar(g1, u"00000000-0000-4000-8000-0000000000a1"_s);
    ASSERT_TRUE(r1.ok()) << r1.error().texto().toStdString();
    // Three links give two installations: Uno A and Uno B both lead to Uno.
    EXPECT_EQ(visibles(idAna), lista({0, 1}));
    // Luis no es de ningún grupo y no se recalculó: sigue sin lista.
    EXPECT_EQ(visibles(idLuis), "NULL");

    // G2: Dos y Tres, para Ana y Luis. Dos llega por dos grupos y cuenta una vez.
    auto g2 = asistente();
    g2.titulo = u"Sur"_s;
    g2.enlacesSeleccionados = ids({enl[2], enl[3]});
    g2.usuariosSeleccionados = {ana, luis};
    const auto r2 = guardar(g2, u"00000000-0000-4000-8000-0000000000a2"_s);
    ASSERT_TRUE(r2.ok());
    EXPECT_EQ(visibles(idAna), lista({0, 1, 2}));
    EXPECT_EQ(visibles(idLuis), lista({1, 2}));

    // Editar G1: sale Ana, entra Luis. Ana pierde Uno; Luis lo gana.
    auto e1 = asistente(std::to_string(r1.valor()));
    // The wizard for an existing group has to start with what was saved. If the load brought an
    // empty selection, saving again would empty the group.
    EXPECT_EQ(e1.usuariosSeleccionados, QStringList{ana});
    EXPECT_EQ(e1.enlacesSeleccionados.size(), 3);
    e1.usuariosSeleccionados = {luis};
    // Ana is no longer in the selection being saved, yet her list has to change too, so the
    // recalculation must cover the former members and not just the ones sent. She keeps Dos and
    // Tres through G2, while Luis adds Uno from G1 to the two he had.
    ASSERT_TRUE(guardar(e1).ok());
    EXPECT_EQ(visibles(idAna), lista({1, 2}));
    EXPECT_EQ(visibles(idLuis), lista({0, 1, 2}));

    // Borrar G2: sus miembros pierden lo que solo él daba; sus filas se van con él.
    ASSERT_TRUE(esperar(RepositorioGrupo::eliminar(backend.get(), r2.valor())).ok());
    // Ana has no groups left, and her list is empty rather than NULL. Having been recalculated
    // once is different from never having had a list, as Luis had after G1.
    EXPECT_EQ(visibles(idAna), "{}");
    EXPECT_EQ(visibles(idLuis), lista({0, 1}));
    auto& bd = BaseDatosPrueba::instancia();
    EXPECT_EQ(
        bd.consultar("SELECT count(*) FROM public.instalaciones_enlaces_grupo_items WHERE grupo_id = $1",
                     {std::to_string(r2.valor())})[0][0],
        "0");
    EXPECT_EQ(
        bd.consultar("SELECT count(*) FROM public.instalaciones_enlaces_grupos_usuarios WHERE grupo_id = $1",
                     {std::to_string(r2.valor())})[0][0],
        "0");
    // Los enlaces no se borran con el grupo.
    EXPECT_EQ(bd.consultar("SELECT count(*) FROM public.instalaciones_enlaces")[0][0], "5");
}

// Checks the rule behind the visible list: the installations given by the groups, minus the hidden
// ones, plus those with direct access. Direct access wins over hiding, and hiding something that
// wasn't there changes nothing.
TEST_F(GruposEnlaces, OcultarYAccesoDirectoAlRecalcular)
{
    sesion(correoAdmin);
    auto& bd = BaseDatosPrueba::instancia();
    auto g = asistente();
    g.titulo = u"Todo"_s;
    g.enlacesSeleccionados = ids({enl[0], enl[2], enl[3]});
    g.usuariosSeleccionados = {QString::fromStdString(idAna)};
    ASSERT_TRUE(guardar(g).ok());
    ASSERT_EQ(visibles(idAna), lista({0, 1, 2}));

    // (instalación, ocultar, directo) → lo que ve.
    const std::vector<std::pair<std::string, std::vector<int>>> casos = {
        // Oculta una de los grupos: fuera.
        {"(0,true,false)", {1, 2}},
        // Oculta y con acceso directo: dentro.
        {"(0,true,true)", {0, 1, 2}},
        // Acceso directo a una que ningún grupo da: dentro.
        {"(3,false,true)", {0, 1, 2, 3}},
        // Ocultar lo que ningún grupo da no cambia nada.
        {"(3,true,false)", {0, 1, 2}},
    };
    // Each case starts without permission rows, but the visible list from the previous case stays.
    // The sync therefore has to rebuild it whole: after the second case leaves {0,1,2}, the third
    // must add 3, and the fourth must take it away again.
    for (const auto& [filas, esperado] : casos) {
        bd.ejecutar("DELETE FROM public.usuario_instalacion_permisos;");
        // The case text is also its data. The index is the single digit after the parenthesis.
        // "true," can only match the hide flag, as the last flag is followed by ")", and ",true)"
        // can only match the last one. "(3,false,true)" thus gives index 3, not hidden, with
        // direct access.
        const int i = filas[1] - '0';
        const bool ocultar = filas.find("true,") != std::string::npos;
        const bool directo = filas.find(",true)") != std::string::npos;
        bd.consultar(
            "INSERT INTO public.usuario_instalacion_permisos (usuario_id, instalacion_id, "
            "ocultar_instalacion, "
            "acceso_directo) VALUES ($1, $2, $3, $4) RETURNING usuario_id",
            {idAna, inst[static_cast<size_t>(i)], ocultar ? "true" : "false", directo ? "true" : "false"});
        // The row was written with SQL, without going through a group save, so the recalculation
        // is asked for here explicitly.
        ASSERT_TRUE(
            esperar(sincronizarInstalacionesVisiblesPorGrupos(backend.get(), {QString::fromStdString(idAna)}))
                .ok());
        EXPECT_EQ(visibles(idAna), lista(esperado)) << filas;
    }
    // Un conjunto vacío acaba bien sin tocar nada.
    EXPECT_TRUE(esperar(sincronizarInstalacionesVisiblesPorGrupos(backend.get(), {})).ok());
}

// A save touches groups, items, members, permissions, limits and visible lists. The test makes it
// fail partway and compares pictures of the tables, so that a write outside the common transaction
// would show up.
TEST_F(GruposEnlaces, UnFalloAMitadDeGuardarNoDejaNada)
{
    sesion(correoAdmin);
    auto g = asistente();
    g.titulo = u"Antes"_s;
    g.enlacesSeleccionados = ids({enl[0], enl[2]});
    g.usuariosSeleccionados = {QString::fromStdString(idAna)};
    const auto r = guardar(g);
    ASSERT_TRUE(r.ok());
    const std::string antes = foto();

    // El guardado escribe datos y elementos y falla al escribir los miembros.
    BaseDatosPrueba::instancia().ejecutar("CREATE OR REPLACE FUNCTION public.fallo_inyectado() RETURNS "
                                          "trigger LANGUAGE plpgsql AS $$ BEGIN RAISE "
                                          "EXCEPTION 'fallo inyectado'; END $$;"
                                          "CREATE TRIGGER fallo_inyectado BEFORE INSERT ON "
                                          "public.instalaciones_enlaces_grupos_usuarios FOR EACH ROW "
                                          "EXECUTE FUNCTION public.fallo_inyectado();");
    auto e = asistente(std::to_string(r.valor()));
    // The edit changes title, description, links, members, a permission and a limit at once.
    // Whichever of them were kept after the failure, `foto` would come out different from `antes`.
    e.titulo = u"Después"_s;
    e.descripcion = u"cambiada"_s;
    e.enlacesSeleccionados = ids({enl[3]});
    e.usuariosSeleccionados = {QString::fromStdString(idLuis)};
    // Goes after choosing the links: `enl[3]` puts Tres in the group, and it is Tres, `inst[2]`,
    // whose permission is switched on next.
    cargarPermisos(e, idLuis);
    e.alternarPermiso(QString::fromStdString(idLuis), QString::fromStdString(inst[2]), u"ver_alarmas"_s,
                      true);
    e.diasAlarmasPorUsuario.insert(QString::fromStdString(idLuis), 7);
    const auto fallido = guardar(e);
    EXPECT_FALSE(fallido.ok());
    EXPECT_EQ(foto(), antes);

    // Creando, el grupo nuevo tampoco queda.
    auto nuevo = asistente();
    nuevo.titulo = u"Nuevo"_s;
    nuevo.usuariosSeleccionados = {QString::fromStdString(idAna)};
    // The key is a new one because the default was already used to create the first group, and
    // here the attempt has to be a real creation that fails.
    EXPECT_FALSE(guardar(nuevo, u"00000000-0000-4000-8000-0000000000f1"_s).ok());
    EXPECT_EQ(foto(), antes);
}

// Goes through the same cycle with the controller that the wizard uses, instead of calling the
// repository directly: load, choose, save, open again and delete.
TEST_F(GruposEnlaces, ControladorDelAsistenteCargaGuardaYBorra)
{
    sesion(correoAdmin);
    GrupoEnlacesController crear(std::nullopt, backend.get());
    int avisos = 0;
    QObject::connect(&crear, &GrupoEnlacesController::cambiado, [&] { ++avisos; });
    ASSERT_TRUE(esperar(crear.cargar()));
    // One load gives exactly two notices, so a listener neither misses a change of state nor
    // redraws more than needed.
    EXPECT_EQ(avisos, 2);
    EXPECT_FALSE(crear.estado().cargando);
    EXPECT_FALSE(crear.estado().cargaFallida);
    // A reference to the controller's own state, not a copy: what is written here is what
    // `crear.guardar()` sends. It is valid while `crear` lives.
    auto& e = crear.estado();
    e.titulo = u"Desde el controlador"_s;
    e.enlacesSeleccionados = ids({enl[0], enl[3]});
    e.usuariosSeleccionados = {QString::fromStdString(idAna)};
    ASSERT_TRUE(esperar(crear.cargarPermisos(QString::fromStdString(idAna))));
    EXPECT_TRUE(e.permisosCargados(QString::fromStdString(idAna)));
    ASSERT_TRUE(esperar(crear.guardar()));
    // Guardado: sigue «guardando» hasta que el asistente se cierra; repetirlo no crea otro grupo.
    EXPECT_TRUE(e.guardando);
    // The second call answers true as well, so pressing save twice doesn't look like an error, and
    // the query below finds a single group with that title.
    ASSERT_TRUE(esperar(crear.guardar()));
    const auto filas = BaseDatosPrueba::instancia().consultar(
        "SELECT id FROM public.instalaciones_enlaces_grupos WHERE titulo = 'Desde el controlador'");
    ASSERT_EQ(filas.size(), 1u);
    // `enl[0]` belongs to Uno and `enl[3]` to Tres, hence positions 0 and 2.
    EXPECT_EQ(visibles(idAna), lista({0, 2}));

    // Al editarlo, la carga trae lo guardado; borrarlo lo quita.
    GrupoEnlacesController editar(Json{{"id", std::stoll(filas[0][0])}, {"titulo", "Desde el controlador"}},
                                  backend.get());
    ASSERT_TRUE(esperar(editar.cargar()));
    EXPECT_EQ(editar.estado().enlacesSeleccionados, ids({enl[0], enl[3]}));
    ASSERT_TRUE(esperar(editar.eliminar()));
    EXPECT_TRUE(
        BaseDatosPrueba::instancia()
            .consultar("SELECT id FROM public.instalaciones_enlaces_grupos WHERE id = $1", {filas[0][0]})
            .empty());
}

// Each operation that fails must return false and also clear its "in progress" mark. If the mark
// stayed, the wizard would be blocked and the user couldn't try again.
TEST_F(GruposEnlaces, ControladorDelAsistenteRespondeAlFalloYLoDejaReintentar)
{
    // Sin servidor: la carga falla y lo marca.
    ClienteBackend::Opciones opciones;
    opciones.tiempoLimiteMs = 5000;
    // Nothing is expected to listen on that local port, so requests fail without leaving the
    // machine, and the time limit bounds the wait. The client is declared before the controller
    // that points to it and is therefore destroyed after it.
    ClienteBackend muerto(u"http://127.0.0.1:1"_s, u"k"_s, opciones);
    GrupoEnlacesController sinServidor(std::nullopt, &muerto);
    EXPECT_FALSE(esperar(sinServidor.cargar()));
    EXPECT_TRUE(sinServidor.estado().cargaFallida);
    EXPECT_FALSE(sinServidor.estado().cargando);
    EXPECT_FALSE(esperar(sinServidor.cargarPermisos(QString::fromStdString(idAna))));
    EXPECT_FALSE(sinServidor.estado().cargandoPermisos.contains(QString::fromStdString(idAna)));
    // Sin grupo que editar no hay nada que borrar.
    EXPECT_FALSE(esperar(sinServidor.eliminar()));
    EXPECT_FALSE(sinServidor.estado().guardando);

    // Un guardado que el backend rechaza vuelve a dejar guardar y no escribe nada.
    sesion(correoAdmin);
    GrupoEnlacesController c(std::nullopt, backend.get());
    ASSERT_TRUE(esperar(c.cargar()));
    c.estado().titulo = u"Rechazado"_s;
    // At least one member is needed for the save to reach the trigger and be rejected.
    c.estado().usuariosSeleccionados = {QString::fromStdString(idAna)};
    BaseDatosPrueba::instancia().ejecutar("CREATE OR REPLACE FUNCTION public.fallo_inyectado() RETURNS "
                                          "trigger LANGUAGE plpgsql AS $$ BEGIN RAISE "
                                          "EXCEPTION 'fallo inyectado'; END $$;"
                                          "CREATE TRIGGER fallo_inyectado BEFORE INSERT ON "
                                          "public.instalaciones_enlaces_grupos_usuarios FOR EACH ROW "
                                          "EXECUTE FUNCTION public.fallo_inyectado();");
    const std::string antes = foto();
    EXPECT_FALSE(esperar(c.guardar()));
    EXPECT_FALSE(c.estado().guardando);
    EXPECT_EQ(foto(), antes);
    BaseDatosPrueba::instancia().ejecutar(
        "DROP TRIGGER IF EXISTS fallo_inyectado ON public.instalaciones_enlaces_grupos_usuarios;");
    // The same controller, with the same selection, saves once the trigger is gone: the failure
    // left its state usable, with no need to load again.
    EXPECT_TRUE(esperar(c.guardar()));
}

// A save can be sent twice, for example when its answer is lost. The key identifies the attempt:
// with the same key the second call must return the same group and write nothing more.
TEST_F(GruposEnlaces, RepetirElMismoGuardadoNoCambiaNadaMas)
{
    sesion(correoAdmin);
    auto g = asistente();
    g.titulo = u"Una vez"_s;
    // The links are chosen the other way round from how they were created. That way the order
    // check further down can tell the order of the selection from the order of the ids.
    g.enlacesSeleccionados = ids({enl[1], enl[0]});
    g.usuariosSeleccionados = {QString::fromStdString(idAna)};
    // Inside this test the name hides the password `clave` of the namespace. `sesion` still uses
    // the password, because it resolves the name in its own scope.
    const auto clave = u"00000000-0000-4000-8000-0000000000b1"_s;
    const auto r1 = guardar(g, clave);
    ASSERT_TRUE(r1.ok());
    const std::string tras1 = foto();
    const auto r2 = guardar(g, clave);
    ASSERT_TRUE(r2.ok());
    EXPECT_EQ(r2.valor(), r1.valor());
    EXPECT_EQ(foto(), tras1);
    // Los elementos, en el orden de la selección desde 0.
    EXPECT_EQ(BaseDatosPrueba::instancia().consultar(
                  "SELECT string_agg(enlace_id || '@' || orden, ',' ORDER BY orden) FROM "
                  "public.instalaciones_enlaces_grupo_items WHERE grupo_id = $1",
                  {std::to_string(r1.valor())})[0][0],
              enl[1] + "@0," + enl[0] + "@1");
    // Otra clave es otro guardado: otro grupo.
    const auto r3 = guardar(g, u"00000000-0000-4000-8000-0000000000b2"_s);
    ASSERT_TRUE(r3.ok());
    EXPECT_NE(r3.valor(), r1.valor());
}

// The permission has to be enforced by the backend, since a user can send the requests without the
// wizard. Saving, deleting and recalculating are tried with Ana's session, and none may leave a
// trace.
TEST_F(GruposEnlaces, QuienNoEsAdministradorNoPuede)
{
    sesion(correoAdmin);
    auto g = asistente();
    g.titulo = u"Protegido"_s;
    g.enlacesSeleccionados = ids({enl[0]});
    g.usuariosSeleccionados = {QString::fromStdString(idAna)};
    const auto r = guardar(g);
    ASSERT_TRUE(r.ok());
    const std::string antes = foto();

    // Changes the session but keeps `g`, which holds only data loaded earlier by the
    // administrator. The save therefore reaches the backend complete and is refused because of who
    // sends it, not because something is missing.
    sesion(correoAna);
    g.usuariosSeleccionados = {QString::fromStdString(idAna), QString::fromStdString(idLuis)};
    const auto guardado = guardar(g, u"00000000-0000-4000-8000-0000000000c1"_s);
    ASSERT_FALSE(guardado.ok());
    // 42501 is the PostgreSQL code for insufficient privilege. Checking it rules out that the call
    // failed for another reason, such as a malformed parameter.
    EXPECT_EQ(guardado.error().codigo, u"42501"_s);
    const auto borrado = esperar(RepositorioGrupo::eliminar(backend.get(), r.valor()));
    ASSERT_FALSE(borrado.ok());
    EXPECT_EQ(borrado.error().codigo, u"42501"_s);
    const auto sincronizado =
        esperar(sincronizarInstalacionesVisiblesPorGrupos(backend.get(), {QString::fromStdString(idLuis)}));
    ASSERT_FALSE(sincronizado.ok());
    EXPECT_EQ(sincronizado.error().codigo, u"42501"_s);
    // Ni escribiendo su propia lista.
    auto propia = backend->desde(u"usuarios"_s)
                      .actualizar(Json{{"instalaciones_visibles_ids", Json::array({inst[3]})}})
                      .eq(u"id"_s, QString::fromStdString(idAna));
    EXPECT_FALSE(esperar(propia.ejecutar()).ok());
    EXPECT_EQ(foto(), antes);
}

// Checks which permission rows a save writes, changes, deletes or leaves alone, starting from
// stored rows of different kinds. Only the installations of the group may be touched.
TEST_F(GruposEnlaces, FilasDePermisosTalComoSeEscriben)
{
    auto& bd = BaseDatosPrueba::instancia();
    // Luis tiene guardado: acceso directo en Uno, ver alarmas en Dos y una fila en Cuatro, que no es del
    // grupo.
    bd.consultar("INSERT INTO public.usuario_instalacion_permisos (usuario_id, instalacion_id, ver_alarmas, "
                 "acceso_directo) VALUES ($1, $2, false, true), ($1, $3, true, false), ($1, $4, true, false) "
                 "RETURNING usuario_id",
                 {idLuis, inst[0], inst[1], inst[3]});
    sesion(correoAdmin);
    auto g = asistente();
    g.titulo = u"Permisos"_s;
    g.enlacesSeleccionados = ids({enl[0], enl[1], enl[2], enl[3]});
    const QString luis = QString::fromStdString(idLuis);
    g.usuariosSeleccionados = {luis};
    // The stored rows must be loaded before switching anything: the save writes the whole row, so
    // Uno's direct access survives only if the state already knows about it.
    cargarPermisos(g, idLuis);
    // Una instalación con dos enlaces elegidos es una sola fila del panel.
    ASSERT_EQ(g.instalacionesDelGrupo().size(), 3u);
    EXPECT_TRUE(g.indicadores(luis, QString::fromStdString(inst[0])).valor(u"acceso_directo"_s));
    // Uno: solo cambia ver controles; el acceso directo se conserva.
    g.alternarPermiso(luis, QString::fromStdString(inst[0]), u"ver_controles"_s, true);
    // Dos: se apaga lo único que tenía: la fila desaparece.
    g.alternarPermiso(luis, QString::fromStdString(inst[1]), u"ver_alarmas"_s, false);
    // Tres: oculta.
    g.alternarPermiso(luis, QString::fromStdString(inst[2]), u"ocultar_instalacion"_s, true);
    // The days limit is left alone on purpose: it has to stay NULL while the severities and
    // minutes are written.
    g.severidadesPorUsuario.insert(luis,
                                   QSet<SeveridadAlarma>{SeveridadAlarma::alta, SeveridadAlarma::critica});
    g.minutosGraficasPorUsuario.insert(luis, 1440);
    ASSERT_TRUE(guardar(g).ok());

    const auto filas = bd.consultar("SELECT instalacion_id, ver_alarmas, ver_controles, modificar_controles, "
                                    "ver_actividad, ocultar_instalacion, "
                                    "acceso_directo FROM public.usuario_instalacion_permisos WHERE "
                                    "usuario_id = $1 ORDER BY instalacion_id",
                                    {idLuis});
    // The columns follow the SELECT: alarms, controls, modify controls, activity, hide and direct
    // access. Rows written by the panel carry "f" where nothing was chosen, while an empty text is
    // a NULL. Dos has no row because all its permissions ended up off.
    const std::vector<std::vector<std::string>> esperado = {
        {inst[0], "f", "t", "f", "f", "f", "t"},
        {inst[2], "f", "f", "f", "f", "t", "f"},
        // La de fuera del grupo no se toca (sus nulos siguen nulos).
        {inst[3], "t", "", "", "", "", "f"},
    };
    EXPECT_EQ(filas, esperado);
    const auto limites = bd.consultar("SELECT alarmas_severidades::text, coalesce(alarmas_dias_max::text, "
                                      "'NULL'), graficas_minutos_max FROM "
                                      "public.usuarios WHERE id = $1",
                                      {idLuis});
    // A QSet has no fixed order, but the expected text does, so the severities must be put in
    // order before they are written.
    EXPECT_EQ(limites[0], (std::vector<std::string>{"{high,critical}", "NULL", "1440"}));
    // El recálculo leyó lo recién escrito: Tres oculta fuera, Uno y Dos dentro.
    EXPECT_EQ(visibles(idLuis), lista({0, 1}));
}

// There is no call to `cargarPermisos` here, as when the administrator saves without opening the
// user's panel. The state then doesn't know what is stored, and writing its default values would
// erase Ana's alarm permission and her 30 days.
TEST_F(GruposEnlaces, SinAbrirElPanelNoSeEscribenPermisos)
{
    auto& bd = BaseDatosPrueba::instancia();
    bd.consultar(
        "INSERT INTO public.usuario_instalacion_permisos (usuario_id, instalacion_id, ver_alarmas) VALUES "
        "($1, $2, true) RETURNING usuario_id",
        {idAna, inst[0]});
    bd.consultar("UPDATE public.usuarios SET alarmas_dias_max = 30 WHERE id = $1 RETURNING id", {idAna});
    sesion(correoAdmin);
    auto g = asistente();
    g.titulo = u"Sin panel"_s;
    g.enlacesSeleccionados = ids({enl[0]});
    g.usuariosSeleccionados = {QString::fromStdString(idAna)};
    ASSERT_TRUE(guardar(g).ok());
    EXPECT_EQ(
        bd.consultar("SELECT ver_alarmas FROM public.usuario_instalacion_permisos WHERE usuario_id = $1",
                     {idAna})[0][0],
        "t");
    EXPECT_EQ(bd.consultar("SELECT alarmas_dias_max FROM public.usuarios WHERE id = $1", {idAna})[0][0],
              "30");
}

// ─── Portadas ────────────────────────────────────────────────────────────────────────────────

namespace GruposEnlacesTestInterno {

// Imagen con una franja vertical de 1 px roja en la columna `x` (para ver por dónde se recortó).
QByteArray imagen(int w, int h, const char* formato = "PNG", int marcaX = -1, int marcaY = -1)
{
    // Grey background with red marks. Coordinate -1 means no mark, and `marcaY` draws a row just
    // as `marcaX` draws a column. PNG keeps the colours exact, which the edge checks need; JPG
    // serves to test another input format.
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(0xFF808080);
    if (marcaX >= 0)
        for (int y = 0; y < h; ++y)
            img.setPixel(marcaX, y, 0xFFFF0000);
    if (marcaY >= 0)
        for (int x = 0; x < w; ++x)
            img.setPixel(x, marcaY, 0xFFFF0000);
    QByteArray b;
    QBuffer buf(&b);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, formato);
    return b;
}

} // namespace GruposEnlacesTestInterno

using GruposEnlacesTestInterno::imagen;

// Covers come out at 2:1, cut from the centre and at most 1200 px wide. Narrower ones aren't
// enlarged: 1000 × 1000 becomes 1000 × 500.
TEST(ImagenesGrupo, RecorteA2x1YAncho)
{
    struct Caso
    {
        int w, h;
        QSize esperado;
        // Columna o fila original que debe quedar en el borde izquierdo o superior del recorte.
        int marcaX, marcaY;
        bool reducida;
    };
    const std::vector<Caso> casos = {
        {4000, 1000, {1200, 600}, 1000, -1, true}, // 4:1 → 2000 × 1000 desde x = 1000, luego 1200 × 600
        {1000, 1000, {1000, 500}, -1, 250, false}, // 1:1 → desde y = 250
        {1200, 600, {1200, 600}, 0, -1, false},    // ya 2:1 y 1200: nada
        {1201, 300, {600, 300}, 301, -1, false},   // (1201 − 600) / 2 = 300,5 → 301
    };
    for (const auto& c : casos) {
        const auto r = ImagenesGrupo::recortarYComprimir(imagen(c.w, c.h, "PNG", c.marcaX, c.marcaY));
        ASSERT_TRUE(r.has_value()) << c.w << "x" << c.h;
        EXPECT_EQ(r->extension, u"png"_s);
        EXPECT_EQ(r->contentType, u"image/png"_s);
        const QImage salida = QImage::fromData(r->bytes, "PNG");
        EXPECT_EQ(salida.size(), c.esperado) << c.w << "x" << c.h;
        // When the image is also scaled down, the 1 px mark blends with its grey neighbours and
        // its exact colour can't be checked, so only the size is. In the other cases a cut
        // displaced by one pixel would give grey, 128 in both channels, instead of 255 and 0.
        if (!c.reducida) {
            // Sin reducción, el borde del recorte cae justo sobre la marca.
            const QRgb borde =
                c.marcaX >= 0 ? salida.pixel(0, salida.height() / 2) : salida.pixel(salida.width() / 2, 0);
            EXPECT_EQ(qRed(borde), 255) << c.w << "x" << c.h;
            EXPECT_EQ(qGreen(borde), 0) << c.w << "x" << c.h;
        }
    }
}

TEST(ImagenesGrupo, UnJpegQuedaEnPngYLoQueNoEsImagenSeRechaza)
{
    const auto jpeg = ImagenesGrupo::recortarYComprimir(imagen(800, 800, "JPG"));
    ASSERT_TRUE(jpeg.has_value());
    // Looks at the signature of the bytes and not only at the declared extension. The `\x89`
    // escape ends by itself there, because P isn't a hexadecimal digit.
    EXPECT_TRUE(jpeg->bytes.startsWith("\x89PNG"));
    EXPECT_EQ(QImage::fromData(jpeg->bytes).size(), QSize(800, 400));
    // Bytes that can't be decoded and an empty array both give no value, so whoever calls has a
    // single case to handle.
    EXPECT_FALSE(ImagenesGrupo::recortarYComprimir(QByteArray("esto no es una imagen")).has_value());
    EXPECT_FALSE(ImagenesGrupo::recortarYComprimir(QByteArray()).has_value());
}

TEST(ImagenesGrupo, EnSegundoPlanoDaLoMismoYNoSueltaLosBytesDeQuienLlama)
{
    // Los bytes que se pasan comparten los datos con los de quien llama: la tarea los lleva al hilo de
    // trabajo y, al acabar, suelta solo su parte.
    const QByteArray original = imagen(1000, 1000, "PNG", -1, 250);
    // This constructor copies the bytes. Writing `copia = original` would share them, and
    // comparing the two at the end would prove nothing if the task had altered the shared data.
    const QByteArray copia(original.constData(), original.size());
    const auto directa = ImagenesGrupo::recortarYComprimir(copia);
    const auto enSegundoPlano = esperar(ImagenesGrupo::recortarYComprimirEnSegundoPlano(original));
    ASSERT_TRUE(directa.has_value());
    ASSERT_TRUE(enSegundoPlano.has_value());
    // Byte for byte and not just the same size: working on another thread mustn't change the
    // result.
    EXPECT_EQ(enSegundoPlano->bytes, directa->bytes);
    EXPECT_EQ(original, copia);
    EXPECT_FALSE(esperar(ImagenesGrupo::recortarYComprimirEnSegundoPlano(QByteArray("no es una imagen"))));
}

TEST(ImagenesGrupo, RutaEnElCuboYPortadaDeGrupo)
{
    // The address is only text to take apart; nothing is requested from it. The first "ge-enlaces"
    // after "public" is the bucket, and the second, in the group covers, is a folder inside it.
    const QString base = u"http://127.0.0.1:1/storage/v1/object/public/ge-enlaces/"_s;
    const std::vector<std::pair<QString, std::optional<QString>>> casos = {
        {base + u"ge-enlaces/grupos/abc.png?t=1&x=2"_s, u"ge-enlaces/grupos/abc.png"_s},
        {base + u"ge-enlaces/grupos/con%20blanco.png"_s, u"ge-enlaces/grupos/con blanco.png"_s},
        {base + u"enlaces/7.png"_s, u"enlaces/7.png"_s},
        {base, std::nullopt},
        {u"http://127.0.0.1:1/storage/v1/object/public/otro/ge-enlaces/grupos/a.png"_s, std::nullopt},
    };
    // The query string is dropped and %20 becomes a space, because the path has to match the
    // stored object's name. With nothing after the bucket there is no path. In another bucket
    // there is none either, even if "ge-enlaces/" appears further along.
    for (const auto& [url, ruta] : casos)
        EXPECT_EQ(ImagenesGrupo::rutaEnBucket(url), ruta) << url.toStdString();
    EXPECT_TRUE(ImagenesGrupo::esPortadaDeGrupo(casos[0].first));
    // La portada de un enlace nunca es de grupo.
    EXPECT_FALSE(ImagenesGrupo::esPortadaDeGrupo(casos[2].first));
    EXPECT_FALSE(ImagenesGrupo::esPortadaDeGrupo(std::nullopt));
    EXPECT_FALSE(ImagenesGrupo::esPortadaDeGrupo(u""_s));
    // Rutas nuevas: aleatorias, nunca la hora en milisegundos.
    const ImagenesGrupo::ImagenProcesada p;
    const QString a = ImagenesGrupo::rutaNueva(p);
    const QString b = ImagenesGrupo::rutaNueva(p);
    EXPECT_NE(a, b);
    EXPECT_TRUE(QRegularExpression(u"^ge-enlaces/grupos/[0-9a-z]+\\.png$"_s).match(a).hasMatch())
        << a.toStdString();
    EXPECT_FALSE(QRegularExpression(u"^ge-enlaces/grupos/[0-9]{13}\\.png$"_s).match(a).hasMatch());
}

// Deleting a cover must not leave another row pointing to a missing image. The test takes away the
// uses one at a time and checks that the object disappears only when no group or link uses it.
TEST_F(GruposEnlaces, SubidaYBorradoDePortadasSinUso)
{
    sesion(correoAdmin);
    auto& bd = BaseDatosPrueba::instancia();
    const auto img = ImagenesGrupo::recortarYComprimir(imagen(400, 400));
    ASSERT_TRUE(img);
    const auto subida = esperar(ImagenesGrupo::subirPortada(backend.get(), *img));
    ASSERT_TRUE(subida.ok()) << subida.error().texto().toStdString();
    const QString& url = subida.valor();
    const auto ruta = ImagenesGrupo::rutaEnBucket(url);
    ASSERT_TRUE(ruta);
    EXPECT_TRUE(ruta->startsWith(u"ge-enlaces/grupos/"_s));
    EXPECT_EQ(
        bd.consultar("SELECT metadata->>'mimetype' FROM storage.objects WHERE bucket_id = 'ge-enlaces' AND "
                     "name = $1",
                     {ruta->toStdString()})[0][0],
        "image/png");
    // Asks the storage table each time, so it shows the state after the last deletion attempt. The
    // deletion gives this test no result to check, and this count is how its effect is seen.
    auto objetos = [&] {
        return bd.consultar(
            "SELECT count(*) FROM storage.objects WHERE bucket_id = 'ge-enlaces' AND name = $1",
            {ruta->toStdString()})[0][0];
    };

    // Usada por otro grupo: se queda.
    bd.consultar("INSERT INTO public.instalaciones_enlaces_grupos (titulo, imagen_url) VALUES ('Otro', $1) "
                 "RETURNING id",
                 {url.toStdString()});
    QCoro::waitFor(ImagenesGrupo::borrarPortadaHuerfana(backend.get(), url));
    EXPECT_EQ(objetos(), "1");
    // Usada por un enlace: se queda.
    bd.ejecutar("DELETE FROM public.instalaciones_enlaces_grupos;");
    bd.consultar("UPDATE public.instalaciones_enlaces SET imagen_url = $1 WHERE id = $2 RETURNING id",
                 {url.toStdString(), enl[0]});
    QCoro::waitFor(ImagenesGrupo::borrarPortadaHuerfana(backend.get(), url));
    EXPECT_EQ(objetos(), "1");
    // Sin uso: se borra.
    bd.ejecutar("UPDATE public.instalaciones_enlaces SET imagen_url = NULL;");
    QCoro::waitFor(ImagenesGrupo::borrarPortadaHuerfana(backend.get(), url));
    EXPECT_EQ(objetos(), "0");

    // La portada de un enlace sin uso no se borra nunca por aquí.
    const auto deEnlace = esperar(
        backend->cubo(u"ge-enlaces"_s).subir(u"enlaces/1.png"_s, img->bytes, {u"image/png"_s, 3600, true}));
    ASSERT_TRUE(deEnlace.ok());
    QCoro::waitFor(ImagenesGrupo::borrarPortadaHuerfana(
        backend.get(), backend->cubo(u"ge-enlaces"_s).urlPublica(u"enlaces/1.png"_s)));
    EXPECT_EQ(bd.consultar("SELECT count(*) FROM storage.objects WHERE bucket_id = 'ge-enlaces' AND name = "
                           "'enlaces/1.png'")[0][0],
              "1");
}

// ─── Lista de instalaciones ──────────────────────────────────────────────────────────────────

TEST_F(GruposEnlaces, ListaDeInstalacionesCuentasYOrdenDeZaA)
{
    auto& bd = BaseDatosPrueba::instancia();
    // Cuatro (1 enlace), Dos (1), Tres (1), Uno (2); más una sin enlaces y una de baja sin enlaces.
    bd.ejecutar("INSERT INTO public.instalaciones (nombre, cliente, baja, latitud, longitud) VALUES "
                "('Bárcena Sur', 'Frío Ñandú', false, 40.1, -3.2), ('Zeta vieja', NULL, true, NULL, NULL);");
    sesion(correoAdmin);
    bool cerrado = false;
    bool cambios = true;
    ListaInstalacionesScreen::Opciones o;
    // Stands in for the wizard and answers at once that a group was created, so the screen's
    // reaction can be tested without opening anything.
    o.nuevoGrupo = [](QWidget*) -> QCoro::Task<bool> { co_return true; };
    ListaInstalacionesScreen lista(
        new ListaInstalacionesController(backend.get()),
        [&](bool c) {
            cerrado = true;
            cambios = c;
        },
        o);
    // Before the first read ends there is no count at all. An empty optional keeps "not known yet"
    // apart from a real zero.
    EXPECT_FALSE(lista.total(ListaInstalacionesScreen::Filtro::activas).has_value());
    ASSERT_TRUE(esperarQue([&] { return !lista.cargando(); }));
    ASSERT_FALSE(lista.error());
    QStringList nombres;
    for (const auto& i : lista.instalaciones())
        nombres << i.tarjeta.nombre() + u'=' + QString::number(i.enlaces);
    EXPECT_EQ(nombres, (QStringList{u"Zeta vieja=0"_s, u"Uno=2"_s, u"Tres=1"_s, u"Dos=1"_s, u"Cuatro=1"_s,
                                    u"Bárcena Sur=0"_s}));
    using F = ListaInstalacionesScreen::Filtro;
    // Of the six installations, Zeta vieja is out of service and the other five are active. Zeta
    // also has no links, but it doesn't count under `sinEnlaces`, where only Bárcena Sur is left.
    EXPECT_EQ(lista.total(F::activas), 5);
    EXPECT_EQ(lista.total(F::sinEnlaces), 1);
    EXPECT_EQ(lista.total(F::baja), 1);

    // La búsqueda, sin acentos ni mayúsculas, mira nombre y cliente; no cambia las cuentas.
    lista.setBusqueda(u"nandu"_s);
    ASSERT_EQ(lista.filtradas().size(), 1);
    EXPECT_EQ(lista.filtradas()[0].tarjeta.nombre(), u"Bárcena Sur"_s);
    EXPECT_EQ(lista.total(F::activas), 5);
    lista.setBusqueda(u"nada de nada"_s);
    EXPECT_EQ(lista.textoVacio(), u"Ninguna coincide con la búsqueda"_s);
    // The search is cleared before changing the filter, as both narrow the same list and the old
    // text would leave nothing to show.
    lista.setBusqueda(u""_s);
    lista.setFiltro(F::baja);
    ASSERT_EQ(lista.filtradas().size(), 1);
    EXPECT_EQ(lista.filtradas()[0].tarjeta.nombre(), u"Zeta vieja"_s);

    UtilWidgets::mostrar(&lista, QSize(1000, 800));
    lista.setFiltro(F::activas);
    QDir().mkpath(u"/tmp/grupos"_s);
    UtilWidgets::procesar(700);
    UtilWidgets::guardarCaptura(&lista, u"/tmp/grupos/lista_instalaciones.png"_s);
    QStringList etiquetas;
    // Leaves out hidden labels, such as those of rows that no longer match the filter. The three
    // texts checked cover the singular for 1 and the plural for both 2 and 0.
    for (auto* l : lista.findChildren<QLabel*>(u"textoEtiqueta"_s))
        if (l->isVisibleTo(&lista))
            etiquetas << l->text();
    EXPECT_TRUE(etiquetas.contains(u"1 enlace"_s));
    EXPECT_TRUE(etiquetas.contains(u"2 enlaces"_s));
    EXPECT_TRUE(etiquetas.contains(u"0 enlaces"_s));

    // Un grupo nuevo solo marca cambios; cerrar los pasa.
    QCoro::waitFor(lista.nuevoGrupo());
    lista.cerrar();
    EXPECT_TRUE(cerrado);
    EXPECT_TRUE(cambios);

    // La ficha de una instalación: una fila exacta, o el error al que llama.
    GestorEnlacesRepositorio repositorio(backend.get());
    const auto t = esperar(repositorio.instalacion(std::stoll(inst[1])));
    ASSERT_TRUE(t.ok());
    EXPECT_EQ(t.valor().nombre(), u"Dos"_s);
    EXPECT_FALSE(esperar(repositorio.instalacion(987654321)).ok());
}

TEST_F(GruposEnlaces, ControladorDeLaListaLeeYAlRecargarConservaLasFilas)
{
    sesion(correoAdmin);
    ListaInstalacionesController controlador(backend.get());
    // Keeps what a listener would see at each notice. The checks compare the whole sequence, so an
    // extra notice or an intermediate state with the rows emptied makes them fail.
    QList<std::pair<bool, int>> avisos; // (cargando, filas) en cada aviso
    QObject::connect(&controlador, &ListaInstalacionesController::cambiado, [&] {
        avisos.append({controlador.cargando(), int(controlador.instalaciones().size())});
    });
    EXPECT_TRUE(controlador.cargando());
    QCoro::waitFor(controlador.cargar());
    ASSERT_FALSE(controlador.error());
    QStringList nombres;
    for (const auto& i : controlador.instalaciones())
        nombres << i.tarjeta.nombre() + u'=' + QString::number(i.enlaces);
    EXPECT_EQ(nombres, (QStringList{u"Uno=2"_s, u"Tres=1"_s, u"Dos=1"_s, u"Cuatro=1"_s}));
    // The first read announces itself without rows and then delivers the four. In the reload
    // below, the four old rows stay on view until the five new ones replace them.
    EXPECT_EQ(avisos, (QList<std::pair<bool, int>>{{true, 0}, {false, 4}}));

    // Una recarga con filas no vuelve a «cargando» y trae lo nuevo.
    BaseDatosPrueba::instancia().ejecutar("INSERT INTO public.instalaciones (nombre) VALUES ('Alfa');");
    avisos.clear();
    QCoro::waitFor(controlador.cargar());
    EXPECT_EQ(avisos, (QList<std::pair<bool, int>>{{false, 4}, {false, 5}}));
    EXPECT_EQ(controlador.instalaciones().last().tarjeta.nombre(), u"Alfa"_s);

    // Dos lecturas seguidas: solo se aplica la más nueva, una vez.
    avisos.clear();
    // Both reads are started before waiting for either, so they overlap. Two starts and one result
    // make three notices; a fourth would mean that the older answer was applied too.
    auto primera = controlador.cargar();
    auto segunda = controlador.cargar();
    // The tasks can be moved but not copied, hence the `std::move`.
    QCoro::waitFor(std::move(primera));
    QCoro::waitFor(std::move(segunda));
    EXPECT_EQ(avisos, (QList<std::pair<bool, int>>{{false, 5}, {false, 5}, {false, 5}}));
}

TEST_F(GruposEnlaces, ControladorDeLaListaMarcaElFalloSinPerderLoLeido)
{
    // Sin servidor al otro lado: fallo de red, ni filas ni «cargando».
    ClienteBackend::Opciones opciones;
    opciones.tiempoLimiteMs = 5000;
    ClienteBackend muerto(u"http://127.0.0.1:1"_s, u"k"_s, opciones);
    ListaInstalacionesController sinServidor(&muerto);
    QCoro::waitFor(sinServidor.cargar());
    EXPECT_TRUE(sinServidor.error());
    EXPECT_FALSE(sinServidor.cargando());
    EXPECT_TRUE(sinServidor.instalaciones().isEmpty());

    // Tras una lectura buena, perder el cliente deja las filas y marca el error.
    auto cliente = std::make_unique<ClienteBackend>(ServidorBackendPrueba::instancia().url(),
                                                    ServidorBackendPrueba::instancia().claveAnon(), opciones);
    ASSERT_TRUE(esperar(cliente->auth()->iniciarSesionConContrasena(QString::fromUtf8(correoAdmin),
                                                                    QString::fromUtf8(clave)))
                    .ok());
    ListaInstalacionesController controlador(cliente.get());
    QCoro::waitFor(controlador.cargar());
    ASSERT_FALSE(controlador.error());
    ASSERT_EQ(controlador.instalaciones().size(), 4);
    // The controller outlives its client here, so `cargar` has to notice that the client is gone
    // instead of using the old pointer. The four rows already read must survive the error.
    cliente.reset();
    QCoro::waitFor(controlador.cargar());
    EXPECT_TRUE(controlador.error());
    EXPECT_FALSE(controlador.cargando());
    EXPECT_EQ(controlador.instalaciones().size(), 4);
}

// Pulling down with the wheel at the top of the list only reloads past a threshold. A short pull
// is undone after a pause, and a long one reads again without hiding the rows.
TEST_F(GruposEnlaces, ListaDeInstalacionesSeRecargaAlTirarHaciaAbajo)
{
    sesion(correoAdmin);
    auto lista = std::make_unique<ListaInstalacionesScreen>(new ListaInstalacionesController(backend.get()),
                                                            [](bool) {});
    UtilWidgets::mostrar(lista.get(), QSize(1000, 800));
    ASSERT_TRUE(esperarQue([&] { return !lista->cargando(); }));
    const auto antes = lista->instalaciones().size();
    BaseDatosPrueba::instancia().ejecutar(
        "INSERT INTO public.instalaciones (nombre, baja) VALUES ('Recién llegada', false);");
    auto* area = lista->findChild<QScrollArea*>();
    ASSERT_NE(area, nullptr);
    QWidget* visor = area->viewport();
    // A `dy` of 120 is one notch of an ordinary wheel. The event is sent straight to the viewport
    // and handled before `sendEvent` returns, so the pull can be checked on the next line.
    const auto rueda = [&](int dy) {
        QWheelEvent e(QPointF(200, 200), visor->mapToGlobal(QPointF(200, 200)), QPoint(), QPoint(0, dy),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(visor, &e);
    };
    auto* indicador = lista->findChild<QWidget*>(u"indicadorTiron"_s);
    ASSERT_NE(indicador, nullptr);
    {
        // The fake clock covers the pauses and lives only in this block. The list was loaded
        // before it, and the wait for the reload comes after it, with real time.
        RelojFalso reloj;
        // Dos muescas tiran 60 px y enseñan el indicador; parado 400 ms se suelta sin recargar.
        rueda(120);
        rueda(120);
        // Each notch pulls 30 px: two make 60 and stay under the threshold of 80, while the three
        // further down make 90 and pass it.
        EXPECT_DOUBLE_EQ(lista->tiron(), 60);
        EXPECT_TRUE(indicador->isVisible());
        reloj.avanzar(std::chrono::milliseconds(450));
        EXPECT_EQ(lista->tiron(), 0);
        EXPECT_FALSE(indicador->isVisible());
        // Gives a reload started by mistake the chance to show itself. The new installation is
        // already in the database, so the size would have changed.
        UtilWidgets::procesar(50);
        EXPECT_EQ(lista->instalaciones().size(), antes);
        // Tres muescas pasan de 80 px: recarga y, mientras, las filas siguen (no hay «Cargando…»).
        rueda(120);
        rueda(120);
        rueda(120);
        EXPECT_FALSE(lista->cargando());
        EXPECT_EQ(lista->tiron(), 0);
    }
    ASSERT_TRUE(esperarQue([&] { return lista->instalaciones().size() == antes + 1; }));
    // The screen is destroyed and its deferred deletions delivered here, while the client it uses
    // still exists.
    lista.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Checks with a controlled clock that the rows appear one after another, and then that a narrow
// window swaps the header buttons for floating ones that do the same.
TEST_F(GruposEnlaces, ListaDeInstalacionesEntraEscalonadaYEnCompactoFlota)
{
    sesion(correoAdmin);
    int grupos = 0;
    ListaInstalacionesScreen::Opciones o;
    o.nuevoGrupo = [&grupos](QWidget*) -> QCoro::Task<bool> {
        ++grupos;
        co_return false;
    };
    auto lista = std::make_unique<ListaInstalacionesScreen>(
        new ListaInstalacionesController(backend.get()), [](bool) {}, o);
    UtilWidgets::mostrar(lista.get(), QSize(1000, 800));
    ASSERT_TRUE(esperarQue([&] { return !lista->cargando(); }));
    ASSERT_FALSE(lista->error());
    {
        // Cambiar de filtro crea filas nuevas, que entran otra vez: ya con el reloj falso.
        RelojFalso reloj;
        // There are no installations out of service in this test, so the first change empties the
        // list and the second builds the four rows again, now timed by the fake clock.
        lista->setFiltro(ListaInstalacionesScreen::Filtro::baja);
        lista->setFiltro(ListaInstalacionesScreen::Filtro::activas);
        UtilWidgets::procesar();
        // Las cuatro activas, cada una tras min(índice, 12) × 28 ms y en 380 ms.
        QList<QWidget*> filas;
        // The outer loop goes by index, so `filas[0]` is the first to enter and `filas[3]` the
        // last, whatever order `findChildren` gives. The visibility check leaves out rows from
        // before the filter change.
        for (int i = 0; i < 4; ++i)
            for (QWidget* w : lista->findChildren<QWidget*>())
                if (w->objectName().startsWith(u"fila_0_"_s) && w->property("indice").toInt() == i &&
                    w->isVisibleTo(lista.get()))
                    filas.append(w);
        ASSERT_EQ(filas.size(), 4);
        auto opacidad = [](QWidget* w) {
            return dynamic_cast<EfectoShell*>(w->graphicsEffect())->opacidad();
        };
        for (QWidget* f : filas)
            EXPECT_LT(opacidad(f), 0.05);
        // Un fotograma de holgura: cada animación arranca en el fotograma que sigue a su espera.
        reloj.avanzar(std::chrono::milliseconds(380 + 20));
        EXPECT_DOUBLE_EQ(opacidad(filas[0]), 1.0);
        EXPECT_LT(opacidad(filas[3]), 1.0);
        reloj.avanzar(std::chrono::milliseconds(3 * 28));
        EXPECT_DOUBLE_EQ(opacidad(filas[3]), 1.0);

        // Ancha: los botones de la cabecera; estrecha (menos de 700 px): los flotantes, apilados abajo a
        // la derecha, el pequeño encima.
        auto* flotanteGrupo = lista->findChild<QAbstractButton*>(u"flotanteNuevoGrupo"_s);
        auto* flotanteNueva = lista->findChild<QAbstractButton*>(u"flotanteNueva"_s);
        ASSERT_NE(flotanteGrupo, nullptr);
        ASSERT_NE(flotanteNueva, nullptr);
        // Both floating buttons exist from the start and are just hidden while the window is wide,
        // so the same pointers serve after the resize.
        EXPECT_FALSE(flotanteGrupo->isVisible());
        EXPECT_FALSE(flotanteNueva->isVisible());
        lista->resize(600, 800);
        UtilWidgets::procesar();
        ASSERT_TRUE(lista->compacto());
        EXPECT_TRUE(flotanteGrupo->isVisible());
        EXPECT_TRUE(flotanteNueva->isVisible());
        EXPECT_EQ(flotanteGrupo->toolTip(), u"Nuevo grupo"_s);
        EXPECT_EQ(flotanteNueva->text(), u"Nueva"_s);
        EXPECT_LT(flotanteGrupo->geometry().bottom(), flotanteNueva->geometry().top());
        // The window is now 600 × 800 and the margin 16, so the right edge can't go beyond 584.
        // The bottom edge must reach at least 782, with 2 px of tolerance.
        EXPECT_LE(flotanteNueva->geometry().right(), 600 - 16);
        EXPECT_GE(flotanteNueva->geometry().bottom(), 800 - 16 - 2);
        // The header button with the same text has to be hidden, or the action would be offered
        // twice.
        for (QPushButton* b : lista->findChildren<QPushButton*>())
            if (b->text() == u"Nuevo grupo"_s)
                EXPECT_FALSE(b->isVisibleTo(lista.get()));
        // A real click on the floating button, so that its connection is tested too: it must call
        // the same `nuevoGrupo` option, and just once.
        flotanteGrupo->click();
        UtilWidgets::procesar();
        EXPECT_EQ(grupos, 1);
        UtilWidgets::guardarCaptura(lista.get(), u"/tmp/grupos/lista_instalaciones_compacta.png"_s);
        // La lista y sus animaciones se van antes que el reloj falso.
        lista.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}
