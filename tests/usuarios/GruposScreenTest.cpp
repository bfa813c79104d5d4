// Los grupos y los árboles de subcarpetas sin pantalla, contra el servidor local: las secciones del panel
// de un grupo guardado y de uno nuevo, el selector de miembros cuando todos lo son ya, las insignias
// "Acceso" y "Grupo" del árbol de un usuario y su ausencia en el de un grupo, y la búsqueda que despliega.

#include "ApoyoBackend.h"

#include "Kit/Marco/SnackBarUtils.h"
#include "Main/Navegacion/Pestanas/Usuarios/GruposController.h"
#include "Main/Navegacion/Pestanas/Usuarios/GruposRepositorio.h"
#include "Main/Navegacion/Pestanas/Usuarios/GruposScreen.h"
#include "Main/Navegacion/Pestanas/Usuarios/PermisosSubcarpetaScreen.h"
#include "Main/Navegacion/Pestanas/Usuarios/UsuarioDetalle/PiezasUsuarioDetalle.h"
#include "Plataforma/Toolkit/Navegador.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using json = nlohmann::ordered_json;
using ApoyoBackend::esperar;

namespace GruposScreenPrueba {

// Runs the query and returns the first field of the first row. No rows and a row without columns
// both give an empty string, so a caller cannot tell "no match" from an empty value.
std::string columna(const std::string& sql, const std::vector<std::string>& parametros = {})
{
    const auto f = BaseDatosPrueba::instancia().consultar(sql, parametros);
    return f.empty() || f[0].empty() ? std::string() : f[0][0];
}

// Collects the label texts found inside the snack bar cards below raiz, skipping those of one or
// two characters. It reads the widget tree as it is at that moment, so callers poll it until the
// expected text turns up.
QStringList mensajes(QWidget* raiz)
{
    QStringList r;
    for (QWidget* w : raiz->findChildren<QWidget*>(QString::fromLatin1(SnackBarUtils::nombreTarjeta)))
        for (QLabel* l : w->findChildren<QLabel*>())
            if (l->text().size() > 2)
                r << l->text();
    return r;
}

// ASSERT_TRUE leaves just this helper: with a null widget the test is marked as failed and no
// click is sent, but the calling test goes on. The click lands at the centre, in the widget's own
// coordinates.
void pulsar(QWidget* w)
{
    ASSERT_TRUE(w);
    QTest::mouseClick(w, Qt::LeftButton, {}, QRect(QPoint(), w->size()).center());
}

// Rebuilds the same rows before each test and removes them afterwards. The expected counts and
// badges in the tests follow from this data, so a folder, membership or permission added in SetUp
// changes them.
class GruposPantalla : public ::testing::Test
{
protected:
    void SetUp() override
    {
        auto& bd = BaseDatosPrueba::instancia();
        // Rows left by an interrupted run would clash with the fixed ids inserted next, so
        // cleaning comes first as well as in TearDown.
        limpiar();
        // Five folders hang from gp-r: Obras, with Planos and, inside that, Cuadro general; and
        // Facturas, with Propias. The depth of gp-a11 is what the search test relies on.
        bd.ejecutar(
            "INSERT INTO public.carpetas (id, parent_id, nombre) VALUES ('gp-r', NULL, 'Proyectos'), "
            "('gp-a', 'gp-r', 'Obras'), ('gp-b', 'gp-r', 'Facturas'), ('gp-a1', 'gp-a', 'Planos'), "
            "('gp-a11', 'gp-a1', 'Cuadro general'), ('gp-b1', 'gp-b', 'Propias');"
            "INSERT INTO public.formularios_builder (id, nombre, activo) VALUES ('gp-f1', 'Revisión', true);"
            "INSERT INTO public.grupos (nombre, descripcion) VALUES ('gp-grupo', 'Obra norte')");
        admin = ApoyoBackend::clienteConSesion("admin@grupospantalla.test", "Secreto-GrupP1", "admin");
        // The returned client is dropped; this call is here for Ana's account, whose id the next
        // line looks up by email.
        ApoyoBackend::clienteConSesion("ana@grupospantalla.test", "Secreto-GrupP2");
        ana = columna("SELECT id FROM auth.users WHERE email = 'ana@grupospantalla.test'");
        // The id is read back as text, which is why the later statements cast it with ::bigint.
        grupo = columna("SELECT id FROM public.grupos WHERE nombre = 'gp-grupo'");
        // Ana ve Obras por el grupo y Facturas por su propia fila.
        bd.consultar("INSERT INTO public.usuarios_grupos (usuario_id, grupo_id) VALUES ($1, $2::bigint) "
                     "RETURNING usuario_id",
                     {ana, grupo});
        bd.consultar("INSERT INTO public.permisos_grupos (grupo_id, carpeta_id, puede_ver) VALUES "
                     "($1::bigint, 'gp-a', true) RETURNING id",
                     {grupo});
        bd.consultar("INSERT INTO public.permisos_carpetas (usuario_id, carpeta_id, puede_ver) VALUES "
                     "($1, 'gp-b', true) RETURNING id",
                     {ana});
        repo = std::make_unique<GruposRepositorio>(admin.get());
        ventana = std::make_unique<Navegador>();
        ventana->resize(1000, 800);
    }
    void TearDown() override
    {
        // The window goes before the repository because the screens pushed into it were given a
        // raw pointer to that repository.
        ventana.reset();
        repo.reset();
        limpiar();
    }
    static void limpiar()
    {
        // Folders are deleted from the bottom up: the deepest one, then those with a gp- parent,
        // and finally the root gp-r, whose parent is NULL.
        BaseDatosPrueba::instancia().ejecutar(
            "DELETE FROM auth.users WHERE email LIKE '%@grupospantalla.test';"
            "DELETE FROM public.grupos WHERE nombre LIKE 'gp-%';"
            "DELETE FROM public.formularios_builder WHERE id LIKE 'gp-%';"
            "DELETE FROM public.carpetas WHERE id = 'gp-a11';"
            "DELETE FROM public.carpetas WHERE parent_id LIKE 'gp-%';"
            "DELETE FROM public.carpetas WHERE id LIKE 'gp-%'");
    }
    // Pushes the screen without a transition, so tests have no animation to wait for, and returns
    // it with its concrete type. A second call in the same test pushes onto the same window.
    template <typename W> W* montar(W* w)
    {
        ventana->empujar(w, Transicion::ninguna());
        ventana->show();
        return w;
    }
    // Builds by hand the row that abrirDetalle takes, with the id as a number. std::stoll throws
    // if grupo is empty.
    json filaGrupo() const
    {
        return json{{"id", std::stoll(grupo)}, {"nombre", "gp-grupo"}, {"descripcion", "Obra norte"}};
    }

    // Members are destroyed in reverse order, so the client outlives the repository that holds its
    // raw pointer, and the repository outlives the window.
    std::unique_ptr<ClienteBackend> admin;
    std::unique_ptr<GruposRepositorio> repo;
    std::unique_ptr<Navegador> ventana;
    std::string ana;
    std::string grupo;
};

TEST_F(GruposPantalla, ElPanelEnsenaSusSeccionesYElDeUnoNuevoSoloLosDatos)
{
    auto* g = montar(new GruposScreen(repo.get(), [] {}));
    ASSERT_TRUE(esperarQue([&] { return !g->controlador()->cargando(); }));
    QWidget* tarjeta = g->findChild<QWidget*>(u"tarjetaGrupo_"_s + QString::fromStdString(grupo));
    ASSERT_TRUE(tarjeta);
    // The single member is Ana, added in SetUp.
    EXPECT_EQ(tarjeta->findChild<QLabel*>(u"miembrosGrupo"_s)->text(), u"1 miembro"_s);
    pulsar(tarjeta);
    ASSERT_TRUE(g->panel());
    // Waits for both the data and the end of the slide before the panel's contents are examined.
    ASSERT_TRUE(esperarQue([&] { return !g->panel()->controlador()->cargando() && g->deslizado() >= 1.0; }));
    ASSERT_TRUE(esperarQue([&] { return g->panel()->secciones().size() == 3; }));
    EXPECT_EQ(g->panel()->secciones(),
              (QStringList{u"Miembros"_s, u"Permisos por carpeta"_s, u"Formularios"_s}));
    EXPECT_EQ(g->panel()->botonGuardar()->text(), u"Guardar cambios"_s);
    EXPECT_TRUE(g->panel()->findChild<QWidget*>(u"eliminarGrupo"_s));
    EXPECT_TRUE(g->panel()->findChild<QWidget*>(u"miembro_"_s + QString::fromStdString(ana)));
    EXPECT_TRUE(g->panel()->findChild<QWidget*>(u"carpeta_gp-r"_s));
    EXPECT_TRUE(g->panel()->findChild<QWidget*>(u"formulario_gp-f1"_s));

    // Todos los usuarios ya son miembros: "Agregar" lo dice y no abre nada.
    BaseDatosPrueba::instancia().consultar(
        "INSERT INTO public.usuarios_grupos (usuario_id, grupo_id) SELECT id, "
        "$1::bigint FROM public.usuarios ON CONFLICT DO NOTHING RETURNING grupo_id",
        {grupo});
    // The memberships were written straight to the database, so the panel is closed and opened
    // again to load them. Ana's existing row is skipped by ON CONFLICT.
    esperar(g->cerrarDetalle());
    ASSERT_FALSE(g->panel());
    ASSERT_TRUE(esperarQue([&] { return !g->controlador()->cargando(); }));
    g->abrirDetalle(filaGrupo());
    ASSERT_TRUE(esperarQue([&] { return !g->panel()->controlador()->cargando(); }));
    ASSERT_TRUE(esperarQue([&] { return g->panel()->findChild<QWidget*>(u"agregarMiembro"_s) != nullptr; }));
    pulsar(g->panel()->findChild<QWidget*>(u"agregarMiembro"_s));
    ASSERT_TRUE(esperarQue(
        [&] { return mensajes(ventana.get()).contains(u"Todos los usuarios ya son miembros del grupo"_s); }));
    // An absence cannot be polled for, so this pause gives a selector opened by mistake time to
    // appear before the check.
    QTest::qWait(50);
    EXPECT_FALSE(ventana->findChild<QWidget*>(u"selectorMiembros"_s));

    // Uno nuevo: solo la tarjeta de datos, "Crear grupo" y ningún "Eliminar grupo".
    esperar(g->cerrarDetalle());
    ASSERT_TRUE(esperarQue([&] { return !g->controlador()->cargando(); }));
    // std::nullopt in place of a row opens the panel for a new group.
    g->abrirDetalle(std::nullopt);
    ASSERT_TRUE(esperarQue([&] { return !g->panel()->controlador()->cargando(); }));
    QTest::qWait(20);
    EXPECT_TRUE(g->panel()->secciones().isEmpty());
    EXPECT_EQ(g->panel()->botonGuardar()->text(), u"Crear grupo"_s);
    EXPECT_FALSE(g->panel()->findChild<QWidget*>(u"eliminarGrupo"_s));
}

TEST_F(GruposPantalla, ElArbolDelUsuarioLlevaInsigniasYElDelGrupoNo)
{
    auto* u = montar(new PermisosSubcarpetaScreen(repo.get(), u"gp-r"_s, u"Proyectos"_s,
                                                  QString::fromStdString(ana), [] {}));
    ASSERT_TRUE(esperarQue([&] { return !u->controlador()->cargando() && u->nodo(u"gp-a"_s); }));
    QWidget* obras = u->nodo(u"gp-a"_s)->findChild<QWidget*>(u"tarjetaNodo"_s);
    QStringList textos;
    for (auto* b : obras->findChildren<PiezasUsuarioDetalle::OrigenBadge*>())
        textos << b->texto();
    // Sorting makes the comparison independent of the order in which the badges are found.
    textos.sort();
    EXPECT_EQ(textos, (QStringList{u"Acceso"_s, u"Grupo"_s}))
        << "por el grupo: acceso y grupo, sin interruptor";
    EXPECT_FALSE(obras->findChild<QAbstractButton*>(u"interruptorSubcarpeta"_s));
    QWidget* facturas = u->nodo(u"gp-b"_s)->findChild<QWidget*>(u"tarjetaNodo"_s);
    textos.clear();
    for (auto* b : facturas->findChildren<PiezasUsuarioDetalle::OrigenBadge*>())
        textos << b->texto();
    EXPECT_EQ(textos, (QStringList{u"Acceso"_s})) << "su propia fila: acceso con interruptor";
    EXPECT_TRUE(facturas->findChild<QAbstractButton*>(u"interruptorSubcarpeta"_s));
    // Two with access: gp-a through the group and gp-b through Ana's own row. The total of five
    // leaves out the root gp-r and includes folders still folded.
    EXPECT_EQ(u->findChild<QLabel*>(u"chipConAcceso"_s)->text(), u"2 Con acceso"_s);
    EXPECT_EQ(u->findChild<QLabel*>(u"chipTotal"_s)->text(), u"5 Total"_s);

    auto* g = montar(new PermisosSubcarpetaGrupoScreen(u"gp-r"_s, u"Proyectos"_s,
                                                       QString::fromStdString(grupo), repo.get(), [] {}));
    ASSERT_TRUE(esperarQue([&] { return !g->controlador()->cargando() && g->nodo(u"gp-a"_s); }));
    QWidget* obrasGrupo = g->nodo(u"gp-a"_s)->findChild<QWidget*>(u"tarjetaNodo"_s);
    EXPECT_TRUE(obrasGrupo->findChildren<PiezasUsuarioDetalle::OrigenBadge*>().isEmpty());
    auto* s = obrasGrupo->findChild<QAbstractButton*>(u"interruptorSubcarpeta"_s);
    ASSERT_TRUE(s);
    EXPECT_TRUE(s->isChecked());
    // One here, since the group has a permission on gp-a alone; Ana's own row for gp-b does not
    // count for it.
    EXPECT_EQ(g->findChild<QLabel*>(u"chipConAcceso"_s)->text(), u"1 Con acceso"_s);
}

TEST_F(GruposPantalla, LaBusquedaDespliegaLaRamaQueCoincide)
{
    auto* u = montar(new PermisosSubcarpetaScreen(repo.get(), u"gp-r"_s, u"Proyectos"_s,
                                                  QString::fromStdString(ana), [] {}));
    ASSERT_TRUE(esperarQue([&] { return !u->controlador()->cargando() && u->nodo(u"gp-a"_s); }));
    EXPECT_FALSE(u->nodo(u"gp-a1"_s)) << "plegado al cargar";
    u->campoBusqueda()->setFocus();
    // The capitals match "Cuadro general" regardless of case. That folder is two levels below
    // Obras, so Planos has to unfold for its node to exist.
    QTest::keyClicks(u->campoBusqueda(), u"GENERAL"_s);
    ASSERT_TRUE(esperarQue([&] { return u->nodo(u"gp-a11"_s) != nullptr; }));
    EXPECT_TRUE(u->nodo(u"gp-a1"_s));
    EXPECT_FALSE(u->nodo(u"gp-b"_s)) << "la rama sin coincidencias no se ve";
    EXPECT_EQ(u->findChild<QLabel*>(u"chipTotal"_s)->text(), u"5 Total"_s)
        << "el total no depende de la búsqueda";
    // The keys are added to the text already there, giving "GENERALzz", which matches no folder.
    QTest::keyClicks(u->campoBusqueda(), u"zz"_s);
    ASSERT_TRUE(esperarQue([&] { return u->textoVacio() == u"Sin resultados"_s; }));
    pulsar(u->findChild<QWidget*>(u"limpiarBusqueda"_s));
    // The return of gp-b shows that the filter has been lifted; checking gp-a1 earlier could read
    // the tree as the search left it.
    ASSERT_TRUE(esperarQue([&] { return u->nodo(u"gp-b"_s) != nullptr; }));
    EXPECT_FALSE(u->nodo(u"gp-a1"_s)) << "sin texto, vuelve lo desplegado guardado";
    EXPECT_TRUE(u->campoBusqueda()->text().isEmpty());
}

} // namespace GruposScreenPrueba
