// Los grupos en manos de un administrador, desde "Usuarios y Configuración": crea un grupo, le añade dos
// miembros con el selector, le da ver y editar sobre "Manuales técnicos", abre sus subcarpetas, busca una
// honda y se la concede (con las de encima, sin tocar la raíz); después, en la ficha del técnico, el árbol
// de subcarpetas de esa carpeta la enseña como suya por el grupo.

#include "Fotogramas.h"
#include "Recorrido.h"

#include "BaseDatosPrueba.h"

#include "Kit/Marco/BrandAppBar.h"
#include "Main/Navegacion/Pestanas/Usuarios/GruposController.h"
#include "Main/Navegacion/Pestanas/Usuarios/GruposScreen.h"
#include "Main/Navegacion/Pestanas/Usuarios/PermisosSubcarpetaScreen.h"
#include "Main/Navegacion/Pestanas/Usuarios/PiezasUsuarios.h"
#include "Main/Navegacion/Pestanas/Usuarios/UsuarioDetalle/PiezasUsuarioDetalle.h"
#include "Main/Navegacion/Pestanas/Usuarios/UsuarioDetalle/UsuarioDetalleScreen.h"
#include "Main/Navegacion/Pestanas/Usuarios/UsuariosController.h"
#include "Main/Navegacion/Pestanas/Usuarios/UsuariosScreen.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QScrollArea>
#include <QTest>
#include <QTimer>
#include <QWindow>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace GruposRecorridoTest {

// Drives one long scenario through the real widgets and checks each write twice: on screen and
// with SQL, which columna() runs straight against the test database. The fixture seeds a small
// folder tree under "demo-manuales" and removes it again, and the single test walks from login to
// the technician's page. Each stage feeds the next: the group id read after creation names the
// card to click and filters the later queries, and the rights granted there are what the
// technician's tree shows at the end. Writes can rebuild cards, so the code waits for the
// controller to be idle, settles, and looks widgets up again before clicking.
std::string columna(const std::string& sql, const std::vector<std::string>& parametros = {})
{
    const auto f = BaseDatosPrueba::instancia().consultar(sql, parametros);
    // No rows and an empty first value both come back as an empty string, so the
    // ASSERT_FALSE(x.empty()) checks on ids mean "the row exists".
    return f.empty() || f[0].empty() ? std::string() : f[0][0];
}

// Pulsa una opción de un menú emergente cuando se ve (el menú corre dentro de su propio bucle).
class ContestadorMenu : public QObject
{
public:
    // Build this before the click that opens the menu: the click may not return until the menu
    // closes, and only a timer served by the menu's own loop can answer it meanwhile.
    explicit ContestadorMenu(QString opcion) : _opcion(std::move(opcion))
    {
        connect(&_mirar, &QTimer::timeout, this, [this] { mirar(); });
        _mirar.start(50);
    }
    bool contestado() const { return _contestado; }

private:
    void mirar()
    {
        // A popup menu is a window of its own, not a child of the main one, so it is searched for
        // among the top-level widgets.
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* m = qobject_cast<QMenu*>(w);
            // The click is sent to the native window, so it has to exist and be exposed, not
            // merely flagged visible.
            if (!m || !m->isVisible() || !m->windowHandle() || !m->windowHandle()->isExposed())
                continue;
            for (QAction* a : m->actions())
                if (a->text() == _opcion) {
                    // Ticks come every 50 ms and the first five that find the option only count,
                    // so the click goes out on the sixth, about 250 ms after the first sighting.
                    if (++_vistas < 6) // que termine de abrirse
                        return;
                    // Stopped and marked before clicking: the click may run the action inside a
                    // nested event loop, where a live timer would fire again and click twice.
                    _mirar.stop();
                    _contestado = true;
                    // actionGeometry() is in menu coordinates, which are also the window's because
                    // the menu is top-level.
                    QTest::mouseClick(m->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                                      m->actionGeometry(a).center());
                    return;
                }
        }
    }

    QString _opcion;
    QTimer _mirar;
    int _vistas = 0;
    bool _contestado = false;
};

// The group's id is not known beforehand, so limpiar() finds the group by its name; changing that
// name in the test means changing it there too. The folders use fixed ids with the "rg-" prefix.
class GruposRecorrido : public Recorrido::Prueba
{
protected:
    void SetUp() override
    {
        // Clears what an interrupted run may have left; the fixed ids would otherwise collide with
        // the INSERT below.
        limpiar();
        // Manuales técnicos ── Equipos ── Bombas ── Bomba de calor norte ; Manuales técnicos ── Fichas
        BaseDatosPrueba::instancia().ejecutar(
            "INSERT INTO public.carpetas (id, parent_id, nombre) VALUES "
            "('rg-equipos', 'demo-manuales', 'Equipos'), ('rg-fichas', 'demo-manuales', 'Fichas'), "
            "('rg-bombas', 'rg-equipos', 'Bombas'), ('rg-norte', 'rg-bombas', 'Bomba de calor norte')");
        // The folders go in before the base set-up and come out after its tear-down, so they exist
        // for as long as the base fixture is active.
        Recorrido::Prueba::SetUp();
    }
    void TearDown() override
    {
        Recorrido::Prueba::TearDown();
        limpiar();
    }
    static void limpiar()
    {
        // Folders go from the deepest up, so no parent is deleted while a child still points to
        // it: rg-norte, rg-bombas, then the siblings rg-equipos and rg-fichas together. Deleting
        // nothing is fine, which lets SetUp() call this on a fresh database.
        BaseDatosPrueba::instancia().ejecutar(
            "DELETE FROM public.grupos WHERE nombre = 'Mantenimiento norte';"
            "DELETE FROM public.carpetas WHERE id = 'rg-norte';"
            "DELETE FROM public.carpetas WHERE id = 'rg-bombas';"
            "DELETE FROM public.carpetas WHERE id LIKE 'rg-%'");
    }

    // Desplaza su lista hasta que se ve y lo pulsa.
    void verYClic(QWidget* w)
    {
        ASSERT_TRUE(w);
        // Only the nearest scroll area is moved, leaving a 20 px margin around the widget; with
        // none above it, the widget is clicked where it is.
        for (QWidget* p = w->parentWidget(); p; p = p->parentWidget())
            if (auto* area = qobject_cast<QScrollArea*>(p)) {
                area->ensureWidgetVisible(w, 20, 20);
                break;
            }
        // Lo que se asienta puede rehacer la lista: entonces quien llama lo buscó antes de tiempo.
        const QPointer<QWidget> vivo(w);
        asentar();
        // QPointer turns null when its widget is destroyed, so a list rebuilt during asentar()
        // gives this message instead of a click on a dangling pointer.
        ASSERT_TRUE(vivo) << "se rehízo mientras se asentaba";
        clic(w);
    }

    UsuariosScreen* usuarios()
    {
        // The window may hold more than one of these screens; the first one on view counts, and
        // null means that none is showing yet, so callers poll.
        for (auto* u : ventana()->findChildren<UsuariosScreen*>())
            if (Recorrido::seVe(u))
                return u;
        return nullptr;
    }

    // Abre el selector de miembros y elige al de ese id.
    void agregarMiembro(GrupoDetallePanel* panel, const std::string& id)
    {
        verYClic(panel->findChild<QWidget*>(u"agregarMiembro"_s));
        QWidget* candidato = nullptr;
        ASSERT_TRUE(esperarQue([&] {
            return (candidato = llamado(u"candidato_"_s + QString::fromStdString(id))) != nullptr;
        })) << "no se abre el selector";
        asentar();
        captura(u"grupos_selector"_s);
        verYClic(candidato);
        // Waits for the new row and also for the selector to go away, because a second call
        // straight after needs the panel's own button uncovered.
        ASSERT_TRUE(esperarQue([&] {
            return panel->findChild<QWidget*>(u"miembro_"_s + QString::fromStdString(id)) != nullptr &&
                   !llamado(u"selectorMiembros"_s);
        }));
        asentar();
    }
};

TEST_F(GruposRecorrido, CreaUnGrupoConMiembrosDerechosYUnaSubcarpetaHonda)
{
    const std::string tecnico =
        columna("SELECT id FROM auth.users WHERE email = $1", {Recorrido::tecnico().correo.toStdString()});
    const std::string admin = columna("SELECT id FROM auth.users WHERE email = $1",
                                      {Recorrido::administrador().correo.toStdString()});
    ASSERT_FALSE(tecnico.empty());
    cambiarTamano(QSize(1280, 820));
    iniciarSesion(Recorrido::administrador());
    irAPestana(u"Usuarios y Configuración"_s);
    ASSERT_TRUE(esperarQue([&] { return conTexto(u"Gestionar grupos"_s) != nullptr; }));
    asentar();
    clicEn(u"Gestionar grupos"_s);
    GruposScreen* g = nullptr;
    ASSERT_TRUE(esperarQue([&] {
        g = llamado<GruposScreen>(u"gruposScreen"_s);
        // An idle controller is not enough: at least one card must be drawn too, so an empty list
        // fails here with its own message.
        return g && !g->controlador()->cargando() && !g->tarjetas().isEmpty();
    })) << "la lista de grupos no carga";
    asentar();
    EXPECT_TRUE(conTexto(u"Oficina"_s));
    comprobarFotograma(u"grupos_lista"_s);
    captura(u"grupos_lista"_s);

    // Crear el grupo: el panel entra, se escribe y "Crear grupo" lo cierra y la lista lo trae.
    clic(llamado(u"crearGrupo"_s));
    // deslizado() reaches 1.0 when the panel has finished sliding in; earlier clicks would aim at
    // fields still moving.
    ASSERT_TRUE(esperarQue([&] { return g->panel() && g->deslizado() >= 1.0; }));
    asentar();
    EXPECT_TRUE(conTexto(u"Nuevo grupo"_s));
    clic(g->panel()->campoNombre());
    teclear(u"Mantenimiento norte"_s);
    clic(g->panel()->campoDescripcion());
    teclear(u"Equipo de la zona norte"_s);
    clic(g->panel()->botonGuardar());
    ASSERT_TRUE(esperarQue([&] { return !g->panel() && !g->controlador()->cargando(); })) << "no se cierra";
    // limpiar() removed any group with this name, so the row found is the one just created. The id
    // is kept as text for the widget names, hence the ::bigint cast in the queries.
    const std::string grupo = columna("SELECT id FROM public.grupos WHERE nombre = 'Mantenimiento norte'");
    ASSERT_FALSE(grupo.empty());
    EXPECT_EQ(columna("SELECT descripcion FROM public.grupos WHERE id = $1::bigint", {grupo}),
              "Equipo de la zona norte");
    QWidget* tarjeta = nullptr;
    ASSERT_TRUE(esperarQue(
        [&] { return (tarjeta = llamado(u"tarjetaGrupo_"_s + QString::fromStdString(grupo))) != nullptr; }));
    asentar();
    verYClic(tarjeta);
    GrupoDetallePanel* panel = nullptr;
    ASSERT_TRUE(esperarQue([&] {
        // Asked for again because the creation panel was closed; this one belongs to the group
        // just clicked.
        panel = g->panel();
        return panel && !panel->controlador()->cargando() && g->deslizado() >= 1.0 &&
               panel->findChild<QWidget*>(u"agregarMiembro"_s);
    }));
    asentar();
    EXPECT_TRUE(conTexto(u"Sin miembros en este grupo"_s));

    // Dos miembros con el selector.
    agregarMiembro(panel, tecnico);
    agregarMiembro(panel, admin);
    EXPECT_EQ(columna("SELECT count(*) FROM public.usuarios_grupos WHERE grupo_id = $1::bigint", {grupo}),
              "2");

    // Ver y editar sobre "Manuales técnicos".
    QWidget* manuales = panel->findChild<QWidget*>(u"carpeta_demo-manuales"_s);
    ASSERT_TRUE(manuales);
    verYClic(manuales->findChild<QWidget*>(u"puedeVer"_s));
    ASSERT_TRUE(esperarQue([&] { return !panel->controlador()->escribiendo(); }));
    asentar(); // la escritura hecha rehace las tarjetas
    // The old pointer may belong to a card that no longer exists, so it is fetched anew before the
    // second switch.
    manuales = panel->findChild<QWidget*>(u"carpeta_demo-manuales"_s);
    verYClic(manuales->findChild<QWidget*>(u"puedeEditar"_s));
    const auto derecho = [&](const char* carpeta) {
        // Booleans join as words: view without edit reads "true/false", and a folder with no row
        // gives an empty string, so the three cases stay distinct.
        return columna("SELECT puede_ver || '/' || puede_editar FROM public.permisos_grupos WHERE grupo_id = "
                       "$1::bigint AND carpeta_id = $2",
                       {grupo, carpeta});
    };
    // Waits on the database as well as the controller, so an idle moment before the write starts
    // cannot pass for success.
    ASSERT_TRUE(esperarQue(
        [&] { return !panel->controlador()->escribiendo() && derecho("demo-manuales") == "true/true"; }));
    asentar();
    comprobarFotograma(u"grupos_panel"_s);
    captura(u"grupos_panel"_s);

    // Sus subcarpetas: buscar la honda y concederla.
    manuales = panel->findChild<QWidget*>(u"carpeta_demo-manuales"_s);
    verYClic(manuales->findChild<QWidget*>(u"subcarpetas_demo-manuales"_s));
    PermisosSubcarpetaGrupoScreen* arbol = nullptr;
    ASSERT_TRUE(esperarQue([&] {
        arbol = panel->subcarpetas();
        return arbol && !arbol->controlador()->cargando() && arbol->nodo(u"rg-equipos"_s) &&
               Recorrido::seVe(arbol);
    }));
    asentar();
    // rg-equipos hangs directly from the root and shows at once; rg-bombas is one level further
    // down and has no node until its parent is unfolded.
    EXPECT_FALSE(arbol->nodo(u"rg-bombas"_s)) << "plegado al abrir";
    clic(arbol->campoBusqueda());
    teclear(u"norte"_s);
    QWidget* norte = nullptr;
    ASSERT_TRUE(esperarQue([&] { return (norte = arbol->nodo(u"rg-norte"_s)) != nullptr; }));
    // "Fichas" neither matches "norte" nor has anything below it that does, so the search drops
    // it.
    EXPECT_FALSE(arbol->nodo(u"rg-fichas"_s));
    asentar();
    comprobarFotograma(u"grupos_subcarpetas_busqueda"_s);
    captura(u"grupos_subcarpetas_busqueda"_s);
    verYClic(norte->findChild<QWidget*>(u"interruptorSubcarpeta"_s));
    ASSERT_TRUE(esperarQue([&] { return !arbol->controlador()->escribiendo(); }));
    // Reading by id makes the expected text check the order of the rows too. One switch on
    // rg-norte adds three rows with view only, while the root keeps the "true/true" given earlier.
    EXPECT_EQ(
        columna("SELECT string_agg(carpeta_id || ':' || puede_ver || '/' || puede_editar, ',' ORDER BY id) "
                "FROM public.permisos_grupos WHERE grupo_id = $1::bigint",
                {grupo}),
        "demo-manuales:true/true,rg-bombas:true/false,rg-equipos:true/false,rg-norte:true/false")
        << "los de encima del más cercano al más lejano, la carpeta al final y la raíz sin tocar";
    asentar();
    // The three are rg-equipos, rg-bombas and rg-norte; the root has rights as well but is not
    // counted.
    EXPECT_EQ(Recorrido::textoDe(arbol->findChild<QWidget*>(u"chipConAcceso"_s)), u"3 Con acceso"_s);
    comprobarFotograma(u"grupos_subcarpetas_concedida"_s);
    captura(u"grupos_subcarpetas_concedida"_s);

    // Volver al panel y a la lista (la lista cuenta los dos miembros), y a los usuarios.
    clic(arbol->findChild<QWidget*>(u"volverSubcarpetas"_s));
    ASSERT_TRUE(
        esperarQue([&] { return !panel->subcarpetas() && panel->findChild<QWidget*>(u"agregarMiembro"_s); }));
    asentar();
    clic(g->barra()->botonAtras());
    ASSERT_TRUE(esperarQue([&] { return !g->panel() && !g->controlador()->cargando(); }));
    ASSERT_TRUE(esperarQue([&] {
        // The card is looked up on every attempt, since a reload may replace it between polls.
        QWidget* t = llamado(u"tarjetaGrupo_"_s + QString::fromStdString(grupo));
        return t && Recorrido::textoDe(t->findChild<QWidget*>(u"miembrosGrupo"_s)) == u"2 miembros"_s;
    }));
    asentar();
    // The same back button does two jobs: with a panel open it closed the panel, and now it leaves
    // the groups for the users.
    clic(g->barra()->botonAtras());
    UsuariosScreen* p = nullptr;
    ASSERT_TRUE(esperarQue([&] {
        p = usuarios();
        return p && p->overlay() == UsuariosScreen::Overlay::Ninguna && !p->controlador()->cargando();
    }));
    asentar();

    // La ficha del técnico: sus carpetas y el árbol de "Manuales técnicos".
    PiezasUsuarios::FilaUsuario* fila = nullptr;
    ASSERT_TRUE(esperarQue([&] {
        // Reset on each attempt so that a row found in an earlier poll, perhaps already destroyed,
        // is never kept.
        fila = nullptr;
        for (auto* f : p->filas())
            if (QString::fromStdString(f->fila().value("id", std::string())) ==
                    QString::fromStdString(tecnico) &&
                Recorrido::seVe(f))
                fila = f;
        return fila != nullptr;
    }));
    verYClic(fila);
    UsuarioDetalleScreen* d = nullptr;
    ASSERT_TRUE(esperarQue([&] {
        // The cast gives null while there is no overlay or it is another kind of screen, so the
        // wait simply goes on.
        d = qobject_cast<UsuarioDetalleScreen*>(p->pantallaOverlay());
        return d && p->deslizado() >= 1.0 && !d->cargando();
    }));
    asentar();
    verYClic(d->enlaceDetalle(u"ver_tab_archivos"_s));
    QWidget* tarjetaManuales = nullptr;
    ASSERT_TRUE(esperarQue(
        [&] { return (tarjetaManuales = llamado(u"tarjetaCarpeta_demo-manuales"_s)) != nullptr; }));
    asentar();
    // El botón abre su menú en un bucle propio: la respuesta, cuando se ve, pulsa "Ver subcarpetas".
    ContestadorMenu contestador(u"Ver subcarpetas"_s);
    verYClic(tarjetaManuales->findChild<QWidget*>(u"menuCarpeta"_s));
    // This only says that the click was sent, not that the action has finished; the next wait is
    // what confirms the tree opened.
    ASSERT_TRUE(esperarQue([&] { return contestador.contestado(); })) << "no se abre el menú";
    PermisosSubcarpetaScreen* propio = nullptr;
    ASSERT_TRUE(esperarQue([&] {
        propio = llamado<PermisosSubcarpetaScreen>(u"permisosSubcarpeta"_s);
        return propio && !propio->controlador()->cargando() && propio->nodo(u"rg-equipos"_s);
    })) << "no se abre el árbol del técnico";
    asentar();
    // rg-norte lies below two folded levels, so its node exists only after unfolding them.
    clic(propio->findChild<QWidget*>(u"expandirTodo"_s));
    ASSERT_TRUE(esperarQue([&] { return propio->nodo(u"rg-norte"_s) != nullptr; }));
    asentar();
    QWidget* suNorte = propio->nodo(u"rg-norte"_s)->findChild<QWidget*>(u"tarjetaNodo"_s);
    ASSERT_TRUE(suNorte);
    EXPECT_TRUE(suNorte->findChild<QWidget*>(u"insigniaGrupo"_s)) << "le viene del grupo";
    EXPECT_TRUE(suNorte->findChild<QWidget*>(u"insigniaAcceso"_s));
    // The right comes from the group, so the card shows badges and offers no switch of its own.
    // rg-fichas, which the group was never granted, is the contrast below: there the switch is
    // present.
    EXPECT_FALSE(suNorte->findChild<QWidget*>(u"interruptorSubcarpeta"_s));
    QWidget* fichas = propio->nodo(u"rg-fichas"_s)->findChild<QWidget*>(u"tarjetaNodo"_s);
    EXPECT_TRUE(fichas->findChild<QWidget*>(u"interruptorSubcarpeta"_s));
    comprobarFotograma(u"usuario_subcarpetas"_s);
    captura(u"usuario_subcarpetas"_s);
    clic(propio->findChild<QWidget*>(u"volverSubcarpetas"_s));
    // Seeing the folder card again proves the way back leads to the technician's page.
    ASSERT_TRUE(esperarQue([&] { return llamado(u"tarjetaCarpeta_demo-manuales"_s) != nullptr; }));
    asentar();
}

} // namespace GruposRecorridoTest
