// Los grupos y los árboles de subcarpetas contra el servidor local, por sus sockets: un grupo creado,
// renombrado y borrado con todas sus filas, un miembro añadido dos veces que deja una fila, los derechos de
// una carpeta raíz tal como dicen las casillas (también editar sin ver y tres cambios seguidos), una
// subcarpeta honda concedida con sus antepasados en orden y sin la raíz, una escritura que falla a mitad y
// vuelve, dos cambios rápidos en el árbol de un usuario que dejan una fila con el último valor, el derecho
// efectivo del usuario que sigue al de su grupo, y quien no es administrador rechazado en cada escritura.

#include "ApoyoBackend.h"

#include "Main/Navegacion/Pestanas/Usuarios/GruposController.h"
#include "Main/Navegacion/Pestanas/Usuarios/GruposRepositorio.h"
#include "Main/Navegacion/Pestanas/Usuarios/PermisosSubcarpetaController.h"
#include "Main/Navegacion/Pestanas/Usuarios/UsuarioDetalle/GruposService.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using json = nlohmann::ordered_json;
using ApoyoBackend::esperar;

namespace GruposBackendPrueba {

std::string columna(const std::string& sql, const std::vector<std::string>& parametros = {})
{
    const auto f = BaseDatosPrueba::instancia().consultar(sql, parametros);
    return f.empty() || f[0].empty() ? std::string() : f[0][0];
}

using Variante = PermisosSubcarpetaController::Variante;

class Grupos : public ::testing::Test
{
protected:
    void SetUp() override
    {
        auto& bd = BaseDatosPrueba::instancia();
        limpiar();
        // gb-r ── gb-a ── gb-a1 ── gb-a11 ── gb-a111 ; gb-r ── gb-b
        bd.ejecutar(
            "INSERT INTO public.carpetas (id, parent_id, nombre) VALUES ('gb-r', NULL, 'Raíz'), "
            "('gb-a', 'gb-r', 'Obras'), ('gb-b', 'gb-r', 'Facturas'), ('gb-a1', 'gb-a', 'Planos'), "
            "('gb-a11', 'gb-a1', 'Eléctrico'), ('gb-a111', 'gb-a11', 'Cuadro');"
            "INSERT INTO public.formularios_builder (id, nombre) VALUES ('gb-f1', 'Revisión');"
            "INSERT INTO public.grupos (nombre) VALUES ('gb-grupo');"
            "CREATE TABLE public.gb_orden (n serial PRIMARY KEY, carpeta text, ver boolean);"
            "CREATE FUNCTION public.gb_anotar() RETURNS trigger LANGUAGE plpgsql SECURITY DEFINER AS $$ "
            "BEGIN INSERT INTO public.gb_orden (carpeta, ver) VALUES (NEW.carpeta_id, NEW.puede_ver); "
            "RETURN NEW; END $$;"
            "CREATE TRIGGER gb_anotar AFTER INSERT OR UPDATE ON public.permisos_grupos FOR EACH ROW "
            "WHEN (NEW.carpeta_id LIKE 'gb-%') EXECUTE FUNCTION public.gb_anotar();"
            "CREATE TRIGGER gb_anotar AFTER INSERT OR UPDATE ON public.permisos_carpetas FOR EACH ROW "
            "WHEN (NEW.carpeta_id LIKE 'gb-%') EXECUTE FUNCTION public.gb_anotar()");
        admin = ApoyoBackend::clienteConSesion("admin@gruposbackend.test", "Secreto-Grupos1", "admin");
        tecnico = ApoyoBackend::clienteConSesion("tecnico@gruposbackend.test", "Secreto-Grupos2");
        ana = columna("SELECT id FROM auth.users WHERE email = 'tecnico@gruposbackend.test'");
        grupo = columna("SELECT id FROM public.grupos WHERE nombre = 'gb-grupo'");
        repo = std::make_unique<GruposRepositorio>(admin.get());
        repoTecnico = std::make_unique<GruposRepositorio>(tecnico.get());
    }
    void TearDown() override
    {
        repo.reset();
        repoTecnico.reset();
        limpiar();
    }

    static void limpiar()
    {
        BaseDatosPrueba::instancia().ejecutar(
            "DROP TRIGGER IF EXISTS gb_anotar ON public.permisos_grupos;"
            "DROP TRIGGER IF EXISTS gb_anotar ON public.permisos_carpetas;"
            "DROP TRIGGER IF EXISTS gb_falla ON public.permisos_grupos;"
            "DROP FUNCTION IF EXISTS public.gb_anotar();"
            "DROP FUNCTION IF EXISTS public.gb_falla();"
            "DROP TABLE IF EXISTS public.gb_orden;"
            "DELETE FROM auth.users WHERE email LIKE '%@gruposbackend.test';"
            "DELETE FROM public.grupos WHERE nombre LIKE 'gb-%';"
            "DELETE FROM public.formularios_builder WHERE id LIKE 'gb-%';"
            "DELETE FROM public.carpetas WHERE id = 'gb-a111';"
            "DELETE FROM public.carpetas WHERE id = 'gb-a11';"
            "DELETE FROM public.carpetas WHERE id = 'gb-a1';"
            "DELETE FROM public.carpetas WHERE parent_id = 'gb-r';"
            "DELETE FROM public.carpetas WHERE id = 'gb-r'");
    }

    static std::string orden()
    {
        return columna(
            "SELECT coalesce(string_agg(carpeta || ':' || ver, ',' ORDER BY n), '') FROM public.gb_orden");
    }

    std::string filasGrupo() const
    {
        return columna(
            "SELECT coalesce(string_agg(carpeta_id || ':' || puede_ver || '/' || puede_editar, ',' "
            "ORDER BY carpeta_id COLLATE \"C\"), '') FROM public.permisos_grupos WHERE grupo_id = $1::bigint",
            {grupo});
    }

    std::unique_ptr<ClienteBackend> admin;
    std::unique_ptr<ClienteBackend> tecnico;
    std::unique_ptr<GruposRepositorio> repo;
    std::unique_ptr<GruposRepositorio> repoTecnico;
    std::string ana;
    std::string grupo;
};

// Crear, renombrar (descripción en blanco: nula) y borrar: con el grupo se van sus miembros y derechos.
TEST_F(Grupos, CreaRenombraYBorraConSusFilas)
{
    GrupoDetalleController nuevo(repo.get(), json{{"id", nullptr}, {"nombre", ""}, {"descripcion", ""}});
    QSignalSpy mensajes(&nuevo, &GrupoDetalleController::mensaje);
    EXPECT_FALSE(esperar(nuevo.guardar(u"   "_s, u"x"_s)));
    ASSERT_EQ(mensajes.size(), 1);
    EXPECT_EQ(mensajes[0][0].toString(), u"El nombre del grupo es obligatorio"_s);
    ASSERT_TRUE(esperar(nuevo.guardar(u"  gb-nuevo  "_s, u"  Equipo de obra "_s)));
    const std::string id = columna("SELECT id FROM public.grupos WHERE nombre = 'gb-nuevo'");
    ASSERT_FALSE(id.empty()) << "el nombre se guarda recortado";
    EXPECT_EQ(columna("SELECT descripcion FROM public.grupos WHERE id = $1::bigint", {id}), "Equipo de obra");

    json fila{{"id", std::stoll(id)}, {"nombre", "gb-nuevo"}, {"descripcion", "Equipo de obra"}};
    GrupoDetalleController guardado(repo.get(), fila);
    ASSERT_TRUE(esperar(guardado.guardar(u"gb-renombrado"_s, u"   "_s)));
    EXPECT_EQ(
        columna(
            "SELECT nombre || ':' || coalesce(descripcion, 'NULL') FROM public.grupos WHERE id = $1::bigint",
            {id}),
        "gb-renombrado:NULL");

    const QString qid = QString::fromStdString(id);
    ASSERT_TRUE(
        esperar(GruposService::agregarUsuarioAGrupo(admin.get(), qid, QString::fromStdString(ana))).ok());
    ASSERT_TRUE(esperar(repo->guardarPermisoCarpeta(qid, u"gb-r"_s, true, false)).ok());
    ASSERT_TRUE(esperar(repo->guardarVerGrupo(qid, u"gb-a"_s, true)).ok());
    ASSERT_TRUE(esperar(repo->fijarFormulario(qid, u"gb-f1"_s, true)).ok());

    GruposController lista(repo.get());
    esperar(lista.cargar());
    bool visto = false;
    for (const auto& g : lista.grupos())
        if (g["id"].get<qint64>() == std::stoll(id)) {
            visto = true;
            EXPECT_EQ(g["_miembros"].get<int>(), 1);
        }
    EXPECT_TRUE(visto);

    ASSERT_TRUE(esperar(lista.eliminar(qid)).ok());
    EXPECT_EQ(columna("SELECT (SELECT count(*) FROM public.grupos WHERE id = $1::bigint) + "
                      "(SELECT count(*) FROM public.usuarios_grupos WHERE grupo_id = $1::bigint) + "
                      "(SELECT count(*) FROM public.permisos_grupos WHERE grupo_id = $1::bigint) + "
                      "(SELECT count(*) FROM public.formularios_permisos_grupos WHERE grupo_id = $1::bigint)",
                      {id}),
              "0");
    // Borrarlo otra vez no es un éxito: no queda fila.
    EXPECT_FALSE(esperar(lista.eliminar(qid)).ok());
}

// Dos altas del mismo miembro dejan una fila; quitar uno que no está no es un error.
TEST_F(Grupos, UnMiembroDosVecesEsUnaFila)
{
    const QString g = QString::fromStdString(grupo);
    for (int i = 0; i < 2; ++i)
        ASSERT_TRUE(
            esperar(GruposService::agregarUsuarioAGrupo(admin.get(), g, QString::fromStdString(ana))).ok());
    EXPECT_EQ(columna("SELECT count(*) FROM public.usuarios_grupos WHERE grupo_id = $1::bigint", {grupo}),
              "1");
    ASSERT_TRUE(
        esperar(GruposService::quitarUsuarioDeGrupo(admin.get(), g, QString::fromStdString(ana))).ok());
    EXPECT_TRUE(
        esperar(GruposService::quitarUsuarioDeGrupo(admin.get(), g, QString::fromStdString(ana))).ok());
    EXPECT_EQ(columna("SELECT count(*) FROM public.usuarios_grupos WHERE grupo_id = $1::bigint", {grupo}),
              "0");
}

// Las casillas de una carpeta raíz: cada una cambia solo su columna y las dos se escriben como se ven; tres
// cambios seguidos van uno tras otro y queda el último.
TEST_F(Grupos, LosDerechosDeUnaRaizComoDicenLasCasillas)
{
    GrupoDetalleController c(repo.get(), json{{"id", std::stoll(grupo)}, {"nombre", "gb-grupo"}});
    esperar(c.cargar());
    ASSERT_FALSE(c.cargando());
    EXPECT_EQ(c.permiso(u"gb-r"_s), (DatosPanelGrupo::Derecho{false, false}));
    c.cambiarPermisoCarpeta(u"gb-r"_s, u"editar"_s, true);
    ASSERT_TRUE(esperarQue([&] { return !c.escribiendo(); }));
    EXPECT_EQ(filasGrupo(), "gb-r:false/true") << "editar sin ver";

    c.cambiarPermisoCarpeta(u"gb-r"_s, u"ver"_s, true);
    c.cambiarPermisoCarpeta(u"gb-r"_s, u"ver"_s, false);
    c.cambiarPermisoCarpeta(u"gb-r"_s, u"editar"_s, false);
    c.cambiarPermisoCarpeta(u"gb-r"_s, u"ver"_s, true);
    ASSERT_TRUE(esperarQue([&] { return !c.escribiendo(); }));
    EXPECT_EQ(filasGrupo(), "gb-r:true/false");
    EXPECT_EQ(c.permiso(u"gb-r"_s), (DatosPanelGrupo::Derecho{true, false}));

    // Una escritura rechazada vuelve la casilla a lo guardado y lo dice.
    BaseDatosPrueba::instancia().ejecutar(
        "CREATE FUNCTION public.gb_falla() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
        "RAISE EXCEPTION 'fallo de prueba'; END $$;"
        "CREATE TRIGGER gb_falla BEFORE INSERT OR UPDATE ON public.permisos_grupos FOR EACH ROW "
        "WHEN (NEW.carpeta_id = 'gb-r') EXECUTE FUNCTION public.gb_falla()");
    QSignalSpy mensajes(&c, &GrupoDetalleController::mensaje);
    c.cambiarPermisoCarpeta(u"gb-r"_s, u"editar"_s, true);
    EXPECT_TRUE(c.permiso(u"gb-r"_s).editar) << "se ve al momento";
    ASSERT_TRUE(esperarQue([&] { return !c.escribiendo(); }));
    EXPECT_EQ(c.permiso(u"gb-r"_s), (DatosPanelGrupo::Derecho{true, false}));
    ASSERT_EQ(mensajes.size(), 1);
    EXPECT_TRUE(mensajes[0][0].toString().startsWith(u"Error al guardar permiso: "_s));
}

// Conceder una subcarpeta honda escribe sus antepasados sin acceso del más cercano hacia arriba y ella al
// final, nunca la raíz; todo con editar en falso. Quitar escribe solo esa carpeta.
TEST_F(Grupos, UnaConcesionHondaEscribeLosAntepasadosEnOrden)
{
    PermisosSubcarpetaController c(repo.get(), Variante::grupo, QString::fromStdString(grupo), u"gb-r"_s);
    esperar(c.cargar());
    ASSERT_EQ(c.arbol().total(), 5);
    c.cambiarPermiso(u"gb-a111"_s, true);
    ASSERT_TRUE(esperarQue([&] { return !c.escribiendo(); }));
    EXPECT_EQ(orden(), "gb-a11:true,gb-a1:true,gb-a:true,gb-a111:true");
    EXPECT_EQ(filasGrupo(), "gb-a:true/false,gb-a1:true/false,gb-a11:true/false,gb-a111:true/false");

    c.cambiarPermiso(u"gb-a1"_s, false);
    ASSERT_TRUE(esperarQue([&] { return !c.escribiendo(); }));
    EXPECT_EQ(filasGrupo(), "gb-a:true/false,gb-a1:false/false,gb-a11:true/false,gb-a111:true/false");

    // Con el padre ya concedido, solo la carpeta.
    BaseDatosPrueba::instancia().ejecutar("DELETE FROM public.gb_orden");
    c.cambiarPermiso(u"gb-a1"_s, true);
    ASSERT_TRUE(esperarQue([&] { return !c.escribiendo(); }));
    EXPECT_EQ(orden(), "gb-a1:true");
}

// Si una escritura de los antepasados falla, esa y las que faltaban vuelven a lo guardado y se avisa; las
// ya escritas se quedan.
TEST_F(Grupos, UnaConcesionQueFallaAMitadVuelve)
{
    BaseDatosPrueba::instancia().ejecutar(
        "CREATE FUNCTION public.gb_falla() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
        "RAISE EXCEPTION 'fallo de prueba'; END $$;"
        "CREATE TRIGGER gb_falla BEFORE INSERT OR UPDATE ON public.permisos_grupos FOR EACH ROW "
        "WHEN (NEW.carpeta_id = 'gb-a1') EXECUTE FUNCTION public.gb_falla()");
    PermisosSubcarpetaController c(repo.get(), Variante::grupo, QString::fromStdString(grupo), u"gb-r"_s);
    esperar(c.cargar());
    QSignalSpy mensajes(&c, &PermisosSubcarpetaController::mensaje);
    c.cambiarPermiso(u"gb-a111"_s, true);
    EXPECT_TRUE(c.arbol().permiso(u"gb-a"_s)) << "se ve al momento";
    ASSERT_TRUE(esperarQue([&] { return !c.escribiendo(); }));
    EXPECT_EQ(orden(), "gb-a11:true");
    EXPECT_TRUE(c.arbol().permiso(u"gb-a11"_s));
    for (const char* id : {"gb-a1", "gb-a", "gb-a111"})
        EXPECT_FALSE(c.arbol().permiso(QString::fromLatin1(id))) << id;
    ASSERT_EQ(mensajes.size(), 1);
    EXPECT_TRUE(mensajes[0][0].toString().startsWith(u"Error al guardar permisos: "_s));
}

// Dos cambios rápidos de una carpeta en el árbol de un usuario: una fila, con el último valor; el editar de
// una fila que ya existía no cambia.
TEST_F(Grupos, DosCambiosRapidosDelUsuarioDejanUnaFila)
{
    PermisosSubcarpetaController c(repo.get(), Variante::usuario, QString::fromStdString(ana), u"gb-r"_s);
    esperar(c.cargar());
    c.cambiarPermiso(u"gb-b"_s, true);
    c.cambiarPermiso(u"gb-b"_s, false);
    ASSERT_TRUE(esperarQue([&] { return !c.escribiendo(); }));
    EXPECT_EQ(columna("SELECT count(*) || ':' || bool_and(puede_ver) || '/' || bool_and(puede_editar) FROM "
                      "public.permisos_carpetas WHERE usuario_id = $1::uuid AND carpeta_id = 'gb-b'",
                      {ana}),
              "1:false/false");
    BaseDatosPrueba::instancia().consultar("UPDATE public.permisos_carpetas SET puede_editar = true WHERE "
                                           "usuario_id = $1::uuid AND carpeta_id = 'gb-b' "
                                           "RETURNING id",
                                           {ana});
    c.cambiarPermiso(u"gb-b"_s, true);
    ASSERT_TRUE(esperarQue([&] { return !c.escribiendo(); }));
    EXPECT_EQ(
        columna("SELECT puede_ver || '/' || puede_editar FROM public.permisos_carpetas WHERE usuario_id = "
                "$1::uuid AND carpeta_id = 'gb-b'",
                {ana}),
        "true/true");
}

// Lo que da el grupo llega al derecho efectivo del miembro, y su árbol lo enseña como de grupo.
TEST_F(Grupos, ElDerechoEfectivoSigueAlGrupo)
{
    const QString g = QString::fromStdString(grupo);
    ASSERT_TRUE(
        esperar(GruposService::agregarUsuarioAGrupo(admin.get(), g, QString::fromStdString(ana))).ok());
    PermisosSubcarpetaController arbolGrupo(repo.get(), Variante::grupo, g, u"gb-r"_s);
    esperar(arbolGrupo.cargar());
    arbolGrupo.cambiarPermiso(u"gb-a1"_s, true);
    ASSERT_TRUE(esperarQue([&] { return !arbolGrupo.escribiendo(); }));

    PermisosSubcarpetaController arbolUsuario(repo.get(), Variante::usuario, QString::fromStdString(ana),
                                              u"gb-r"_s);
    esperar(arbolUsuario.cargar());
    EXPECT_TRUE(arbolUsuario.arbol().permiso(u"gb-a1"_s));
    EXPECT_TRUE(arbolUsuario.arbol().porGrupo(u"gb-a1"_s));
    EXPECT_TRUE(arbolUsuario.arbol().porGrupo(u"gb-a"_s)) << "el antepasado concedido también";
    EXPECT_FALSE(arbolUsuario.arbol().permiso(u"gb-b"_s));
    // El propio técnico ve sus derechos efectivos: la subcarpeta le es visible.
    const auto visibles =
        esperar(tecnico->desde(u"carpetas"_s).select(u"id"_s).eq(u"id"_s, u"gb-a1"_s).ejecutar());
    ASSERT_TRUE(visibles.ok());
    EXPECT_EQ(visibles.valor().datos.size(), 1u);
    // Una carpeta que solo da el grupo no se cambia desde el árbol del usuario.
    arbolUsuario.cambiarPermiso(u"gb-a1"_s, false);
    EXPECT_TRUE(arbolUsuario.arbol().permiso(u"gb-a1"_s));
    EXPECT_FALSE(arbolUsuario.escribiendo());
}

// Quien no es administrador no escribe nada de grupos ni derechos.
TEST_F(Grupos, QuienNoEsAdministradorNoEscribe)
{
    const QString g = QString::fromStdString(grupo);
    const QString a = QString::fromStdString(ana);
    EXPECT_FALSE(esperar(repoTecnico->crearGrupo(u"gb-intruso"_s, std::nullopt)).ok());
    EXPECT_FALSE(esperar(repoTecnico->actualizarGrupo(g, u"gb-otro"_s, std::nullopt)).ok());
    EXPECT_FALSE(esperar(repoTecnico->eliminarGrupo(g)).ok());
    EXPECT_FALSE(esperar(repoTecnico->guardarPermisoCarpeta(g, u"gb-r"_s, true, true)).ok());
    EXPECT_FALSE(esperar(repoTecnico->fijarFormulario(g, u"gb-f1"_s, true)).ok());
    EXPECT_FALSE(esperar(repoTecnico->guardarVerGrupo(g, u"gb-a"_s, true)).ok());
    EXPECT_FALSE(esperar(repoTecnico->guardarVerUsuario(a, u"gb-a"_s, true)).ok());
    EXPECT_FALSE(esperar(GruposService::agregarUsuarioAGrupo(tecnico.get(), g, a)).ok());
    EXPECT_EQ(columna("SELECT (SELECT count(*) FROM public.grupos WHERE nombre LIKE 'gb-%') || ',' || "
                      "(SELECT nombre FROM public.grupos WHERE id = $1::bigint) || ',' || "
                      "(SELECT count(*) FROM public.gb_orden) || ',' || "
                      "(SELECT count(*) FROM public.usuarios_grupos WHERE grupo_id = $1::bigint) || ',' || "
                      "(SELECT count(*) FROM public.formularios_permisos_grupos WHERE grupo_id = $1::bigint)",
                      {grupo}),
              "1,gb-grupo,0,0,0");
}

} // namespace GruposBackendPrueba
