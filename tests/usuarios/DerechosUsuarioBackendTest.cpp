// Los derechos de la ficha de un usuario contra el servidor local, por sus sockets: los derechos efectivos
// de todas las carpetas con su decisión propia, guardar y devolver una carpeta, "Dar ver a todas" en una
// sola sentencia, un formulario fijado con las filas de la regla (también dos cambios seguidos y un fallo
// a mitad), los grupos sin filas repetidas, el registro de accesos por páginas con un id que no puede
// añadir condiciones, la hora del servidor, y lo que no puede quien no es administrador.

#include "ApoyoBackend.h"

#include "Main/Navegacion/Pestanas/Usuarios/UsuarioDetalle/AccesoRegistrado.h"
#include "Main/Navegacion/Pestanas/Usuarios/UsuarioDetalle/GruposService.h"
#include "Main/Navegacion/Pestanas/Usuarios/UsuarioDetalle/UsuarioDetalleRepositorio.h"
#include "Plataforma/Backend/AuthBackend.h"
#include "Plataforma/Backend/ClienteBackend.h"
#include "Plataforma/Backend/ConsultaTabla.h"
#include "Plataforma/Backend/HoraServidor.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using json = nlohmann::ordered_json;
using ApoyoBackend::esperar;

namespace DerechosUsuarioBackendPrueba {

std::string columna(const std::string& sql, const std::vector<std::string>& parametros = {})
{
    const auto f = BaseDatosPrueba::instancia().consultar(sql, parametros);
    return f.empty() || f[0].empty() ? std::string() : f[0][0];
}

class DerechosUsuario : public ::testing::Test
{
protected:
    void SetUp() override
    {
        auto& bd = BaseDatosPrueba::instancia();
        limpiar();
        bd.ejecutar(
            "INSERT INTO public.carpetas (id, parent_id, nombre) VALUES ('du-a', NULL, 'A'), "
            "('du-a1', 'du-a', 'A1'), ('du-b', NULL, 'B'), ('du-c', NULL, 'C');"
            "INSERT INTO public.formularios_builder (id, nombre) VALUES ('du-f1', 'F1'), ('du-f2', 'F2');"
            "INSERT INTO public.grupos (nombre) VALUES ('du-grupo'), ('du-otro')");
        admin = ApoyoBackend::clienteConSesion("admin@derechos.test", "Secreto-Derechos1", "admin");
        tecnico = ApoyoBackend::clienteConSesion("tecnico@derechos.test", "Secreto-Derechos2");
        ApoyoBackend::clienteConSesion("ana@derechos.test", "Secreto-Derechos3");
        ana = columna("SELECT id FROM auth.users WHERE email = 'ana@derechos.test'");
        idTecnico = columna("SELECT id FROM auth.users WHERE email = 'tecnico@derechos.test'");
        grupo = columna("SELECT id FROM public.grupos WHERE nombre = 'du-grupo'");
        otroGrupo = columna("SELECT id FROM public.grupos WHERE nombre = 'du-otro'");
        // El grupo de Ana ve y edita B y da el formulario F1.
        bd.consultar("INSERT INTO public.usuarios_grupos (usuario_id, grupo_id) VALUES ($1, $2::bigint) "
                     "RETURNING usuario_id",
                     {ana, grupo});
        bd.consultar("INSERT INTO public.permisos_grupos (grupo_id, carpeta_id, puede_ver, puede_editar) "
                     "VALUES ($1::bigint, 'du-b', true, true) RETURNING id",
                     {grupo});
        bd.consultar("INSERT INTO public.formularios_permisos_grupos (formulario_id, grupo_id) "
                     "VALUES ('du-f1', $1::bigint) RETURNING id",
                     {grupo});
        repo = std::make_unique<UsuarioDetalleRepositorio>(admin.get());
        repoTecnico = std::make_unique<UsuarioDetalleRepositorio>(tecnico.get());
    }
    void TearDown() override { limpiar(); }

    static void limpiar()
    {
        BaseDatosPrueba::instancia().ejecutar(
            "DROP TRIGGER IF EXISTS cuenta_prueba ON public.permisos_carpetas;"
            "DROP TRIGGER IF EXISTS falla_prueba ON public.formularios_permisos_usuarios;"
            "DROP FUNCTION IF EXISTS public.cuenta_prueba();"
            "DROP FUNCTION IF EXISTS public.falla_prueba();"
            "DROP TABLE IF EXISTS public.cuenta_prueba_sentencias;"
            "DELETE FROM auth.users WHERE email LIKE '%@derechos.test';"
            "DELETE FROM public.registro_accesos WHERE dispositivo LIKE 'du-%';"
            "DELETE FROM public.grupos WHERE nombre LIKE 'du-%';"
            "DELETE FROM public.formularios_builder WHERE id LIKE 'du-%';"
            "DELETE FROM public.carpetas WHERE parent_id LIKE 'du-%';"
            "DELETE FROM public.carpetas WHERE id LIKE 'du-%'");
    }

    // Las filas propias de Ana en sus formularios: "id:permitido" ordenadas.
    std::string filasFormulario(const std::string& formulario)
    {
        return columna("SELECT coalesce(string_agg(formulario_id || ':' || permitido::text, ',' "
                       "ORDER BY id), '') FROM public.formularios_permisos_usuarios "
                       "WHERE usuario_id = $1 AND formulario_id = $2",
                       {ana, formulario});
    }
    std::string filaCarpeta(const std::string& carpeta)
    {
        return columna("SELECT coalesce(string_agg(puede_ver::text || '/' || puede_editar::text, ','), '-') "
                       "FROM public.permisos_carpetas WHERE usuario_id = $1 AND carpeta_id = $2",
                       {ana, carpeta});
    }
    QString qana() const { return QString::fromStdString(ana); }

    std::unique_ptr<ClienteBackend> admin;
    std::unique_ptr<ClienteBackend> tecnico;
    std::unique_ptr<UsuarioDetalleRepositorio> repo;
    std::unique_ptr<UsuarioDetalleRepositorio> repoTecnico;
    std::string ana;
    std::string idTecnico;
    std::string grupo;
    std::string otroGrupo;
};

// Una fila por cada carpeta del almacén (también las que no le da nada), con la decisión propia marcada.
TEST_F(DerechosUsuario, LosDerechosEfectivosTraenTodasLasCarpetasConSuOrigen)
{
    ASSERT_TRUE(esperar(repo->guardarPermisoCarpeta(qana(), u"du-a"_s, false, true)).ok());
    const auto r = esperar(repo->permisosEfectivos(qana()));
    ASSERT_TRUE(r.ok()) << r.error().texto().toStdString();
    QHash<QString, QString> vistas;
    for (const auto& f : r.valor()) {
        const QString id = UsuarioDetalleRepositorio::texto(f, "carpeta_id");
        if (id.startsWith(u"du-"_s))
            vistas.insert(id, QString::fromStdString(f["puede_ver"].dump() + "/" + f["puede_editar"].dump() +
                                                     "/" + f["es_override"].dump()));
    }
    EXPECT_EQ(vistas.value(u"du-a"_s), u"false/true/true"_s);
    EXPECT_EQ(vistas.value(u"du-a1"_s), u"false/false/false"_s);
    EXPECT_EQ(vistas.value(u"du-b"_s), u"true/true/false"_s);
    EXPECT_EQ(vistas.value(u"du-c"_s), u"false/false/false"_s);
}

// Guardar la misma carpeta dos veces deja una fila con lo último; devolverla al grupo la borra y vuelve lo
// que da el grupo.
TEST_F(DerechosUsuario, GuardarYDevolverUnaCarpeta)
{
    ASSERT_TRUE(esperar(repo->guardarPermisoCarpeta(qana(), u"du-b"_s, true, false)).ok());
    ASSERT_TRUE(esperar(repo->guardarPermisoCarpeta(qana(), u"du-b"_s, false, false)).ok());
    EXPECT_EQ(filaCarpeta("du-b"), "false/false");
    ASSERT_TRUE(esperar(repo->quitarOverride(qana(), u"du-b"_s)).ok());
    EXPECT_EQ(filaCarpeta("du-b"), "-");
    const auto r = esperar(repo->permisosEfectivos(qana()));
    ASSERT_TRUE(r.ok());
    for (const auto& f : r.valor())
        if (UsuarioDetalleRepositorio::texto(f, "carpeta_id") == u"du-b"_s)
            EXPECT_EQ(f["puede_ver"], true);
}

// "Dar ver a todas": todas las carpetas pasan a decisión propia con ver y el editar que tenían, en una
// sola sentencia de escritura.
TEST_F(DerechosUsuario, DarVerATodasEnUnaSolaSentencia)
{
    auto& bd = BaseDatosPrueba::instancia();
    ASSERT_TRUE(esperar(repo->guardarPermisoCarpeta(qana(), u"du-c"_s, false, true)).ok());
    bd.ejecutar("CREATE TABLE public.cuenta_prueba_sentencias (n int);"
                "CREATE FUNCTION public.cuenta_prueba() RETURNS trigger LANGUAGE plpgsql SECURITY DEFINER AS "
                "$$ BEGIN "
                "INSERT INTO public.cuenta_prueba_sentencias VALUES (1); RETURN NULL; END $$;"
                "CREATE TRIGGER cuenta_prueba AFTER INSERT ON public.permisos_carpetas "
                "FOR EACH STATEMENT EXECUTE FUNCTION public.cuenta_prueba()");
    const auto r = esperar(repo->darVerATodas(qana()));
    ASSERT_TRUE(r.ok()) << r.error().texto().toStdString();
    EXPECT_EQ(r.valor(), std::stoi(columna("SELECT count(*) FROM public.carpetas")));
    EXPECT_EQ(columna("SELECT count(*) FROM public.cuenta_prueba_sentencias"), "1");
    EXPECT_EQ(filaCarpeta("du-a"), "true/false");
    EXPECT_EQ(filaCarpeta("du-a1"), "true/false");
    EXPECT_EQ(filaCarpeta("du-b"), "true/true");
    EXPECT_EQ(filaCarpeta("du-c"), "true/true");
}

// La regla de un formulario fijado: con el grupo que lo da, quitarlo escribe una denegación; sin él, no
// deja fila; concederlo deja una propia. Dos cambios sin esperar acaban en las filas del último.
TEST_F(DerechosUsuario, UnFormularioFijadoDejaLasFilasDeLaRegla)
{
    struct Caso
    {
        const char* formulario;
        bool valor;
        const char* filas;
    };
    for (const Caso c :
         {Caso{"du-f1", false, "du-f1:false"}, Caso{"du-f1", true, "du-f1:true"},
          Caso{"du-f1", false, "du-f1:false"}, Caso{"du-f2", true, "du-f2:true"}, Caso{"du-f2", false, ""}}) {
        const auto r =
            esperar(repo->fijarPermisoFormulario(qana(), QString::fromLatin1(c.formulario), c.valor));
        ASSERT_TRUE(r.ok()) << r.error().texto().toStdString();
        EXPECT_EQ(filasFormulario(c.formulario), c.filas) << c.formulario << " " << c.valor;
    }
    // Dos cambios seguidos del mismo formulario sin esperar al primero: nunca dos filas ni ninguna de más.
    auto uno = repo->fijarPermisoFormulario(qana(), u"du-f1"_s, true);
    auto dos = repo->fijarPermisoFormulario(qana(), u"du-f1"_s, false);
    ASSERT_TRUE(esperar(std::move(uno)).ok());
    ASSERT_TRUE(esperar(std::move(dos)).ok());
    const std::string final = filasFormulario("du-f1");
    EXPECT_TRUE(final == "du-f1:false" || final == "du-f1:true") << final;

    const auto efectivos = esperar(repo->formulariosEfectivos(qana()));
    ASSERT_TRUE(efectivos.ok());
    EXPECT_TRUE(efectivos.valor().grupo.contains(u"du-f1"_s));
    EXPECT_EQ(efectivos.valor().efectivos.contains(u"du-f1"_s), final == "du-f1:true");
}

// Un fallo a mitad (al escribir la fila nueva) deja las filas de antes: el borrado no se queda hecho.
TEST_F(DerechosUsuario, UnFalloAMitadDejaLasFilasDeAntes)
{
    ASSERT_TRUE(esperar(repo->fijarPermisoFormulario(qana(), u"du-f2"_s, true)).ok());
    BaseDatosPrueba::instancia().ejecutar(
        "CREATE FUNCTION public.falla_prueba() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
        "RAISE EXCEPTION 'fallo de prueba'; END $$;"
        "CREATE TRIGGER falla_prueba BEFORE INSERT ON public.formularios_permisos_usuarios "
        "FOR EACH ROW EXECUTE FUNCTION public.falla_prueba()");
    const auto r = esperar(repo->fijarPermisoFormulario(qana(), u"du-f2"_s, true));
    EXPECT_FALSE(r.ok());
    EXPECT_EQ(filasFormulario("du-f2"), "du-f2:true");
}

// Añadir a un grupo dos veces deja una fila; quitarlo la borra.
TEST_F(DerechosUsuario, LosGruposSinFilasRepetidas)
{
    for (int i = 0; i < 2; ++i) {
        const auto r = esperar(
            GruposService::agregarUsuarioAGrupo(admin.get(), QString::fromStdString(otroGrupo), qana()));
        ASSERT_TRUE(r.ok()) << r.error().texto().toStdString();
    }
    EXPECT_EQ(
        columna("SELECT count(*) FROM public.usuarios_grupos WHERE usuario_id = $1 AND grupo_id = $2::bigint",
                {ana, otroGrupo}),
        "1");
    ASSERT_TRUE(
        esperar(GruposService::quitarUsuarioDeGrupo(admin.get(), QString::fromStdString(otroGrupo), qana()))
            .ok());
    EXPECT_EQ(
        columna("SELECT count(*) FROM public.usuarios_grupos WHERE usuario_id = $1 AND grupo_id = $2::bigint",
                {ana, otroGrupo}),
        "0");
}

// El registro por páginas de 150: una página llena deja pedir la siguiente; las filas en que Ana es quien
// actúa también salen; un id que no es un UUID no llega a la consulta.
TEST_F(DerechosUsuario, ElRegistroPorPaginasYUnIdHostil)
{
    auto& bd = BaseDatosPrueba::instancia();
    bd.consultar("INSERT INTO public.registro_accesos (usuario_id, evento, dispositivo, creado_en, cerrado) "
                 "SELECT $1::uuid, 'inicio_sesion', 'du-' || g, now() - g * interval '1 minute', true "
                 "FROM generate_series(1, 150) g RETURNING id",
                 {ana});
    bd.consultar(
        "INSERT INTO public.registro_accesos (usuario_id, actor_id, evento, dispositivo, creado_en, cerrado) "
        "VALUES ($1::uuid, $2::uuid, 'personificacion_inicio', 'du-actor', now() - interval '1 day', true) "
        "RETURNING id",
        {idTecnico, ana});
    const auto primera = esperar(repo->paginaAccesos(qana(), 0));
    ASSERT_TRUE(primera.ok()) << primera.error().texto().toStdString();
    EXPECT_EQ(primera.valor().size(), UsuarioDetalleRepositorio::filasPorPagina);
    EXPECT_EQ(UsuarioDetalleRepositorio::texto(primera.valor().constFirst(), "dispositivo"), u"du-1"_s);
    const auto segunda = esperar(repo->paginaAccesos(qana(), primera.valor().size()));
    ASSERT_TRUE(segunda.ok());
    ASSERT_EQ(segunda.valor().size(), 1);
    EXPECT_EQ(UsuarioDetalleRepositorio::texto(segunda.valor().constFirst(), "evento"),
              u"personificacion_inicio"_s);
    const auto nombres = esperar(repo->nombresUsuarios({QString::fromStdString(idTecnico)}));
    ASSERT_TRUE(nombres.ok());
    EXPECT_FALSE(nombres.valor().value(QString::fromStdString(idTecnico)).isEmpty());

    // Un id que trae otra condición (o que pide todas las filas) es un error antes de cualquier petición.
    for (const QString& hostil :
         QStringList{qana() + u",usuario_id.neq.null"_s, u"*"_s, u"\"),id.gt.(0"_s, QString()}) {
        EXPECT_FALSE(TextosAccesos::filtroUsuarioOActor(hostil)) << hostil.toStdString();
        const auto r = esperar(repo->paginaAccesos(hostil, 0));
        ASSERT_FALSE(r.ok()) << hostil.toStdString();
        EXPECT_EQ(r.error().estado, 0) << hostil.toStdString();
        EXPECT_FALSE(esperar(repo->ultimosInicios(hostil)).ok());
    }
    EXPECT_EQ(TextosAccesos::filtroUsuarioOActor(qana()),
              u"usuario_id.eq.\""_s + qana() + u"\",actor_id.eq.\""_s + qana() + u"\""_s);

    // Las respuestas traen la hora del servidor.
    HoraServidor::olvidar();
    ASSERT_TRUE(esperar(repo->ultimosInicios(qana())).ok());
    ASSERT_TRUE(HoraServidor::desfase().has_value());
    EXPECT_LT(std::abs(HoraServidor::desfase()->count()), 5000);
}

// Quien no es administrador lee solo su propio registro y no cambia derechos ni grupos de nadie.
TEST_F(DerechosUsuario, QuienNoEsAdministradorNoLeeNiCambiaNada)
{
    auto& bd = BaseDatosPrueba::instancia();
    bd.consultar(
        "INSERT INTO public.registro_accesos (usuario_id, evento, dispositivo, cerrado) VALUES "
        "($1::uuid, 'inicio_sesion', 'du-ana', true), ($2::uuid, 'inicio_sesion', 'du-tecnico', true) "
        "RETURNING id",
        {ana, idTecnico});
    const auto ajeno = esperar(repoTecnico->paginaAccesos(qana(), 0));
    ASSERT_TRUE(ajeno.ok());
    EXPECT_TRUE(ajeno.valor().isEmpty());
    const auto propio = esperar(repoTecnico->paginaAccesos(QString::fromStdString(idTecnico), 0));
    ASSERT_TRUE(propio.ok());
    ASSERT_EQ(propio.valor().size(), 1);
    EXPECT_EQ(UsuarioDetalleRepositorio::texto(propio.valor().constFirst(), "dispositivo"), u"du-tecnico"_s);

    const auto formulario =
        esperar(repoTecnico->fijarPermisoFormulario(QString::fromStdString(idTecnico), u"du-f2"_s, true));
    ASSERT_FALSE(formulario.ok());
    EXPECT_EQ(formulario.error().codigo, u"42501"_s);
    (void)esperar(
        repoTecnico->guardarPermisoCarpeta(QString::fromStdString(idTecnico), u"du-c"_s, true, true));
    (void)esperar(repoTecnico->darVerATodas(qana()));
    (void)esperar(GruposService::agregarUsuarioAGrupo(tecnico.get(), QString::fromStdString(grupo),
                                                      QString::fromStdString(idTecnico)));
    (void)esperar(GruposService::quitarUsuarioDeGrupo(tecnico.get(), QString::fromStdString(grupo), qana()));
    EXPECT_EQ(columna("SELECT count(*) FROM public.permisos_carpetas WHERE usuario_id IN ($1, $2)",
                      {ana, idTecnico}),
              "0");
    EXPECT_EQ(columna("SELECT count(*) FROM public.formularios_permisos_usuarios WHERE usuario_id = $1",
                      {idTecnico}),
              "0");
    EXPECT_EQ(columna("SELECT string_agg(usuario_id::text, ',') FROM public.usuarios_grupos WHERE grupo_id = "
                      "$1::bigint",
                      {grupo}),
              ana);
}

} // namespace DerechosUsuarioBackendPrueba
