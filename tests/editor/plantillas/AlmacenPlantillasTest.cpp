// El almacén de plantillas de la sesión de edición contra el servidor local: la carga, el árbol de grupos que
// se deduce de lo leído (con huérfanos y un ciclo hechos en los datos), los guardados y altas ordenados sin
// mirar mayúsculas, los movimientos que se ven antes de contestar el backend y que, si falla, vuelven atrás
// solo lo movido, el borrado de un grupo que falla a medias y vuelve a leer, los derechos de quien no
// administra y una carga que acaba tras `dispose`.

#include "RepositorioPrueba.h"

#include "Editor/Plantillas/PlantillasDiagrama.h"

#include <QSignalSpy>

using namespace Qt::StringLiterals;
using json = nlohmann::ordered_json;
using namespace RepositorioPrueba;

namespace AlmacenPlantillasTest {

// The element is always locked and callers choose its position, so the test that saves one off the
// origin can see that the stored copy has lost both the position and the lock.
PunteroElemento texto(const std::string& id, double x, double y)
{
    return ElementoDiagrama::desdeJson(json{{"id", id},
                                            {"tipo", "texto"},
                                            {"marco", {{"x", x}, {"y", y}, {"ancho", 120}, {"alto", 40}}},
                                            {"bloqueado", true},
                                            {"texto", "Hola"}});
}

// Una fila de grupo o de plantilla escrita directamente en la base (sin reglas ni claves ajenas cuando
// `sinComprobar`: así se hacen huérfanos y ciclos que el cliente nunca haría).
std::string grupoSql(const std::string& nombre, const std::string& padre = "NULL")
{
    // `padre` goes in as SQL text, so it takes an id or the word NULL, and the default gives a
    // top-level group. The new id comes back as text, ready to be joined into another query or
    // turned into a number with `std::stoll`.
    return sql("INSERT INTO public.diagrama_plantillas_grupos (nombre, padre_id) VALUES ('" + nombre + "', " +
               padre + ") RETURNING id");
}
std::string plantillaSql(const std::string& nombre, const std::string& grupo = "NULL")
{
    return sql("INSERT INTO public.diagrama_plantillas (nombre, tipo, elemento, grupo_id) VALUES ('" +
               nombre + "', 'texto', '{\"id\":\"e\",\"tipo\":\"texto\"}', " + grupo + ") RETURNING id");
}
void sinComprobar(const std::string& consulta)
{
    // With the `replica` role PostgreSQL skips ordinary triggers, among them the ones that enforce
    // foreign keys. The role goes back to `origin` in the same call, because it would otherwise
    // stay set for whatever that connection runs next.
    BaseDatosPrueba::instancia().ejecutar("SET session_replication_role = replica; " + consulta +
                                          "; SET session_replication_role = origin;");
}

// Makes the backend refuse some updates of one table. `condicion` is written over OLD and NEW and
// evaluated for each row: a row that meets it raises an exception and the whole statement is
// undone, while other updates go through.
void fallarCuando(const std::string& tabla, const std::string& condicion)
{
    // The function can be replaced but the trigger is created plainly, so a second call on the
    // same table needs the first trigger dropped, which SetUp and TearDown do by this name.
    // Trigger names belong to their table, so one on each table can coexist.
    BaseDatosPrueba::instancia().ejecutar(
        "CREATE OR REPLACE FUNCTION public.fallo_inyectado() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
        "RAISE EXCEPTION 'fallo inyectado'; END $$;"
        "CREATE TRIGGER fallo_inyectado BEFORE UPDATE ON public." +
        tabla + " FOR EACH ROW WHEN (" + condicion + ") EXECUTE FUNCTION public.fallo_inyectado();");
}

// The names keep the order of the list received, so comparing them checks the sorting as well as
// the content.
QStringList nombres(const QList<GrupoPlantillas>& grupos)
{
    QStringList r;
    for (const auto& g : grupos)
        r << g.nombre;
    return r;
}
QStringList nombres(const QList<PlantillaDiagrama>& plantillas)
{
    QStringList r;
    for (const auto& p : plantillas)
        r << p.nombre();
    return r;
}

// Each test starts with both tables empty and a store that has not loaded yet. Rows are inserted
// first and `cargar` is called afterwards, since the store learns of rows written by SQL when it
// reads.
class AlmacenPlantillas : public RepositorioDiagramas
{
protected:
    void SetUp() override
    {
        // The triggers are dropped here too, not just in TearDown, so a run that was cut short
        // cannot leave its injected failure to the next one. Templates are deleted before the
        // groups they point to.
        BaseDatosPrueba::instancia().ejecutar(
            "DROP TRIGGER IF EXISTS fallo_inyectado ON public.diagrama_plantillas;"
            "DROP TRIGGER IF EXISTS fallo_inyectado ON public.diagrama_plantillas_grupos;"
            "DELETE FROM public.diagrama_plantillas; DELETE FROM public.diagrama_plantillas_grupos;");
        RepositorioDiagramas::SetUp();
        // The store receives a bare pointer and `_plantillas` keeps the ownership, so the
        // repository has to stay alive for as long as the store uses it.
        almacen = std::make_unique<PlantillasDiagrama>(_plantillas.get());
    }
    void TearDown() override
    {
        BaseDatosPrueba::instancia().ejecutar(
            "DROP TRIGGER IF EXISTS fallo_inyectado ON public.diagrama_plantillas;"
            "DROP TRIGGER IF EXISTS fallo_inyectado ON public.diagrama_plantillas_grupos;");
        almacen.reset();
    }
    // A failed ASSERT returns from this helper but not from the test that called it, which is why
    // the tests wrap the call in ASSERT_NO_FATAL_FAILURE. A load that went well leaves no error
    // and a list that is present, even if it has no rows.
    void cargar()
    {
        QCoro::waitFor(almacen->cargar());
        ASSERT_FALSE(almacen->error());
        ASSERT_TRUE(almacen->plantillas());
    }
    // The SQL helpers give ids as text and the store uses numbers, so the conversion is done here.
    // The result is empty when the store has no such group.
    std::optional<GrupoPlantillas> grupo(const std::string& id) const
    {
        return almacen->grupo(std::stoll(id));
    }
    // Gives a copy of what the store holds at this moment, so it has to be asked again after each
    // change. It needs a finished load, because it dereferences the list. A missing name marks the
    // test as failed and returns a default template instead of stopping.
    PlantillaDiagrama plantilla(const QString& nombre) const
    {
        for (const auto& p : *almacen->plantillas())
            if (p.nombre() == nombre)
                return p;
        ADD_FAILURE() << nombre.toStdString();
        return {};
    }

    std::unique_ptr<PlantillasDiagrama> almacen;
};

} // namespace AlmacenPlantillasTest

using namespace AlmacenPlantillasTest;

TEST_F(AlmacenPlantillas, ArbolConHuerfanosYUnCicloCuentasYMovimientosPosibles)
{
    // Recién hecho: cargando, sin grupos, "Sin grupo" abierto y nada que contar.
    EXPECT_TRUE(almacen->cargando());
    EXPECT_TRUE(almacen->grupos().isEmpty());
    EXPECT_TRUE(almacen->abierto(std::nullopt));
    EXPECT_EQ(almacen->contar(std::nullopt), 0);

    // Each parent is inserted before its child, whose row needs the id just returned: Equipos
    // holds Murales and Murales holds Cámaras.
    const std::string equipos = grupoSql("Equipos");
    const std::string murales = grupoSql("Murales", equipos);
    const std::string camaras = grupoSql("Cámaras", murales);
    const std::string otros = grupoSql("Otros");
    // Un huérfano (su padre no existe) y dos grupos que son padre uno del otro.
    sinComprobar(
        "INSERT INTO public.diagrama_plantillas_grupos (nombre, padre_id) VALUES ('Huérfano', 999999)");
    // `sinComprobar` returns nothing, so the orphan's id has to be looked up by its name.
    const std::string huerfano =
        sql("SELECT id FROM public.diagrama_plantillas_grupos WHERE nombre = 'Huérfano'");
    const std::string uno = grupoSql("Ciclo uno");
    const std::string dos = grupoSql("Ciclo dos", uno);
    // This closes the cycle. Both rows already exist, so the foreign key accepts it and the checks
    // need not be turned off.
    sql("UPDATE public.diagrama_plantillas_grupos SET padre_id = " + dos + " WHERE id = " + uno +
        " RETURNING id");
    for (const char* n : {"e1", "e2"})
        plantillaSql(n, equipos);
    for (const char* n : {"m1", "m2", "m3"})
        plantillaSql(n, murales);
    plantillaSql("c1", camaras);
    plantillaSql("suelta");
    plantillaSql("en el ciclo", uno);
    sinComprobar(
        "INSERT INTO public.diagrama_plantillas (nombre, tipo, elemento, grupo_id) VALUES ('perdida', "
        "'texto', '{}', 888888)");

    QSignalSpy avisos(almacen.get(), &PlantillasDiagrama::cambiado);
    // Las dos lecturas: el aviso de que carga y el del resultado.
    ASSERT_NO_FATAL_FAILURE(cargar());
    EXPECT_EQ(avisos.size(), 2);

    // The orphan rises to the top because its parent 999999 is not among the groups read. The two
    // in the cycle do not appear, since each has a parent that does exist.
    EXPECT_EQ(nombres(almacen->hijos(std::nullopt)), QStringList({u"Equipos"_s, u"Huérfano"_s, u"Otros"_s}));
    EXPECT_EQ(nombres(almacen->hijos(std::stoll(equipos))), QStringList({u"Murales"_s}));
    // The count covers the whole branch: 2 in Equipos, 3 in Murales and 1 in Cámaras make 6. From
    // Murales down it is 3 + 1 = 4.
    EXPECT_EQ(almacen->contar(std::stoll(equipos)), 6);
    EXPECT_EQ(almacen->contar(std::stoll(murales)), 4);
    EXPECT_EQ(almacen->contar(std::nullopt), 1) << "arriba solo cuentan las plantillas sin grupo";
    // Unlike an orphan group, a template whose group does not exist is not moved to the top:
    // "perdida" is left out of both this list and the count above.
    EXPECT_EQ(nombres(almacen->de(std::nullopt)), QStringList({u"suelta"_s}));
    // The set includes the starting group, and the walk has to stop at a group already seen, or
    // uno, dos, uno would never end. For the same reason the template in the cycle counts once.
    EXPECT_EQ(almacen->descendientes(std::stoll(uno)), (QSet<qint64>{std::stoll(uno), std::stoll(dos)}));
    EXPECT_EQ(almacen->contar(std::stoll(uno)), 1);

    struct Caso
    {
        const char* que;
        std::string grupo;
        std::optional<std::string> destino;
        bool puede;
    };
    // A move is possible when the destination is neither the group itself nor one of its
    // descendants, and when it would change where the group is seen. That is why the orphan cannot
    // go to the top: its stored parent is 999999, but it is already shown there.
    const std::vector<Caso> casos = {
        {"bajo sí mismo", equipos, equipos, false},
        {"bajo su nieto", equipos, camaras, false},
        {"bajo su padre de ahora", murales, equipos, false},
        {"bajo otro", murales, otros, true},
        {"un nieto bajo su abuelo", camaras, equipos, true},
        {"arriba, desde dentro", camaras, std::nullopt, true},
        {"arriba, ya arriba", equipos, std::nullopt, false},
        {"arriba, el huérfano", huerfano, std::nullopt, false},
    };
    for (const Caso& c : casos) {
        const auto g = grupo(c.grupo);
        ASSERT_TRUE(g) << c.que;
        const PlantillasDiagrama::IdGrupo destino =
            c.destino ? PlantillasDiagrama::IdGrupo(std::stoll(*c.destino)) : std::nullopt;
        EXPECT_EQ(almacen->puedeMoverGrupo(*g, destino), c.puede) << c.que;
    }

    // Un movimiento imposible no llama al backend ni avisa.
    avisos.clear();
    // Cámaras is a grandchild of Equipos. The answer is still ok, so a caller cannot tell from it
    // whether anything was moved.
    EXPECT_TRUE(esperar(almacen->moverGrupo(*grupo(equipos), std::stoll(camaras))).ok());
    EXPECT_TRUE(avisos.isEmpty());
    EXPECT_EQ(grupo(equipos)->padreId, std::nullopt);
}

TEST_F(AlmacenPlantillas, AltasYNombresSeOrdenanSinMirarMayusculasYAbrenSuSeccion)
{
    ASSERT_NO_FATAL_FAILURE(cargar());
    auto bodega = esperar(almacen->crearGrupo(u"Bodega"_s));
    ASSERT_TRUE(bodega.ok());
    auto almacenGrupo = esperar(almacen->crearGrupo(u"almacén"_s));
    ASSERT_TRUE(almacenGrupo.ok());
    auto hijo = esperar(almacen->crearGrupo(u"Sótano"_s, bodega.valor().id));
    ASSERT_TRUE(hijo.ok());
    EXPECT_EQ(hijo.valor().padreId, std::optional<qint64>(bodega.valor().id));
    // Comparing bytes would put "Bodega" before "almacén", because capitals come first. The list
    // is flat: Sótano takes its place by name and not behind its parent Bodega.
    EXPECT_EQ(nombres(almacen->grupos()), QStringList({u"almacén"_s, u"Bodega"_s, u"Sótano"_s}));
    EXPECT_TRUE(almacen->abierto(bodega.valor().id));
    EXPECT_TRUE(almacen->abierto(hijo.valor().id));

    // This copy is compared at the end of the test, once a group has been renamed, to check that
    // the store's changes do not reach lists already handed out.
    const QList<GrupoPlantillas> antes = almacen->grupos();
    auto uno = esperar(almacen->guardar(u"Zeta"_s, texto("z", 300, 200), hijo.valor().id));
    ASSERT_TRUE(uno.ok());
    auto dos = esperar(almacen->guardar(u"alfa"_s, texto("a", 10, 10), std::nullopt));
    ASSERT_TRUE(dos.ok());
    EXPECT_EQ(nombres(*almacen->plantillas()), QStringList({u"alfa"_s, u"Zeta"_s}));
    // El elemento queda guardado suelto en el origen.
    const json guardado =
        json::parse(sql("SELECT elemento::text FROM public.diagrama_plantillas WHERE id = " +
                        std::to_string(uno.valor().id())));
    // The default of -1 makes a missing coordinate fail instead of passing for 0. With `bloqueado`
    // it is the other way round: a missing key counts as unlocked.
    EXPECT_EQ(guardado["marco"].value("x", -1.0), 0.0);
    EXPECT_EQ(guardado["marco"].value("y", -1.0), 0.0);
    EXPECT_FALSE(guardado.value("bloqueado", false));

    // Renombrar reordena; la lista que se tenía no cambia.
    const auto lista = *almacen->plantillas();
    ASSERT_TRUE(esperar(almacen->renombrar(plantilla(u"alfa"_s), u"Omega"_s)).ok());
    EXPECT_EQ(nombres(*almacen->plantillas()), QStringList({u"Omega"_s, u"Zeta"_s}));
    EXPECT_EQ(nombres(lista), QStringList({u"alfa"_s, u"Zeta"_s}));
    // This rename does change the order: the group goes from first place to last.
    ASSERT_TRUE(esperar(almacen->renombrarGrupo(*almacen->grupo(almacenGrupo.valor().id), u"Zócalo"_s)).ok());
    EXPECT_EQ(nombres(almacen->grupos()), QStringList({u"Bodega"_s, u"Sótano"_s, u"Zócalo"_s}));
    EXPECT_EQ(nombres(antes), QStringList({u"almacén"_s, u"Bodega"_s, u"Sótano"_s}));
}

TEST_F(AlmacenPlantillas, UnMovimientoQueFallaDeshaceSoloLoMovidoYNoLoRenombradoMientras)
{
    const std::string a = grupoSql("A");
    const std::string b = grupoSql("B");
    plantillaSql("Mover", a);
    plantillaSql("Otra", a);
    ASSERT_NO_FATAL_FAILURE(cargar());
    // The condition looks at the group alone, so moving a template fails while renaming it still
    // works.
    fallarCuando("diagrama_plantillas", "OLD.grupo_id IS DISTINCT FROM NEW.grupo_id");

    QSignalSpy avisos(almacen.get(), &PlantillasDiagrama::cambiado);
    // The task is kept without waiting for it. The call has already changed the list by the time
    // it returns, which the next check relies on.
    auto movimiento = almacen->mover(plantilla(u"Mover"_s), std::stoll(b));
    // Se ve ya en B, antes de que conteste el backend; mientras, se renombran ella y la otra.
    EXPECT_EQ(plantilla(u"Mover"_s).grupoId(), std::optional<qint64>(std::stoll(b)));
    // The copy passed here already says group B, although the row in the database is still in A.
    // The rename succeeds because its update leaves `grupo_id` alone; sending B along with the
    // name would set off the trigger.
    auto renombre = almacen->renombrar(plantilla(u"Mover"_s), u"Movida"_s);
    auto otro = almacen->renombrar(plantilla(u"Otra"_s), u"Cambiada"_s);
    const auto r = esperar(std::move(movimiento));
    EXPECT_FALSE(r.ok());
    ASSERT_TRUE(esperar(std::move(renombre)).ok());
    ASSERT_TRUE(esperar(std::move(otro)).ok());
    // Going back restores the group and nothing else. Putting back the whole template as it was
    // before the move would also lose the name "Movida".
    EXPECT_EQ(plantilla(u"Movida"_s).grupoId(), std::optional<qint64>(std::stoll(a)));
    EXPECT_EQ(nombres(*almacen->plantillas()), QStringList({u"Cambiada"_s, u"Movida"_s}));
    EXPECT_TRUE(almacen->abierto(std::stoll(b))) << "el destino sigue abierto";
    EXPECT_EQ(avisos.size(), 4) << "el cambio a la vista, los dos nombres y la vuelta atrás";

    // Lo mismo con un grupo: vuelve a su padre y conserva el nombre que le dieron mientras.
    fallarCuando("diagrama_plantillas_grupos", "OLD.padre_id IS DISTINCT FROM NEW.padre_id");
    // B goes from no parent to A, that is, from NULL to a value. IS DISTINCT FROM treats that as a
    // change, whereas a plain `<>` would give NULL and the trigger would not fire.
    auto grupoMovido = almacen->moverGrupo(*grupo(b), std::stoll(a));
    EXPECT_EQ(grupo(b)->padreId, std::optional<qint64>(std::stoll(a)));
    auto nombreGrupo = almacen->renombrarGrupo(*grupo(b), u"Be"_s);
    EXPECT_FALSE(esperar(std::move(grupoMovido)).ok());
    ASSERT_TRUE(esperar(std::move(nombreGrupo)).ok());
    EXPECT_EQ(grupo(b)->padreId, std::nullopt);
    EXPECT_EQ(grupo(b)->nombre, u"Be"_s);
    // Checks the row itself and not just the store. Without `coalesce` the NULL parent would turn
    // the whole joined text into NULL.
    EXPECT_EQ(
        sql("SELECT nombre || ':' || coalesce(padre_id::text, '-') FROM public.diagrama_plantillas_grupos "
            "WHERE id = " +
            b),
        "Be:-");
}

TEST_F(AlmacenPlantillas, BorrarUnGrupoLlevaSuContenidoArribaYSiFallaAMediasVuelveALeer)
{
    const std::string raiz = grupoSql("Raíz");
    const std::string hijo = grupoSql("Hijo", raiz);
    const std::string nieto = grupoSql("Nieto", hijo);
    plantillaSql("En raíz", raiz);
    plantillaSql("En hijo", hijo);
    ASSERT_NO_FATAL_FAILURE(cargar());

    // El hijo: su nieto pasa a la raíz y su plantilla también.
    ASSERT_TRUE(esperar(almacen->borrarGrupo(*grupo(hijo))).ok());
    EXPECT_FALSE(grupo(hijo));
    // The content goes up one level, to the parent of the deleted group, and not straight to the
    // top.
    EXPECT_EQ(grupo(nieto)->padreId, std::optional<qint64>(std::stoll(raiz)));
    EXPECT_EQ(plantilla(u"En hijo"_s).grupoId(), std::optional<qint64>(std::stoll(raiz)));
    EXPECT_FALSE(almacen->abierto(std::stoll(hijo)));

    // La raíz, con la segunda petición (las plantillas) fallando: el nieto ya subió en el backend y el
    // almacén lo enseña tras volver a leer.
    fallarCuando("diagrama_plantillas", "true");
    // By now Raíz holds Nieto, which came up in the previous deletion, and both templates.
    const auto r = esperar(almacen->borrarGrupo(*grupo(raiz)));
    EXPECT_FALSE(r.ok());
    // The new read may still be under way when `borrarGrupo` answers, and the list is absent until
    // it ends, so the checks below have to wait for it.
    ASSERT_TRUE(esperarQue([this] { return almacen->plantillas().has_value(); }));
    EXPECT_TRUE(grupo(raiz)) << "el grupo no se llegó a borrar";
    EXPECT_EQ(grupo(nieto)->padreId, std::nullopt);
    EXPECT_EQ(plantilla(u"En raíz"_s).grupoId(), std::optional<qint64>(std::stoll(raiz)));
}

TEST_F(AlmacenPlantillas, QuienNoAdministraLeePeroNoEscribeYElAlmacenNoCambia)
{
    plantillaSql("Compartida");
    // The client, the repository and the store each point to the one before. Declared in this
    // order they are destroyed in reverse, so none outlives what it uses.
    auto cliente = clienteCon("otro" + _sufijo + "@velmora.test");
    PlantillasDiagramaRepositorio repositorio(cliente.get());
    PlantillasDiagrama ajeno(&repositorio);
    QCoro::waitFor(ajeno.cargar());
    ASSERT_TRUE(ajeno.plantillas());
    EXPECT_EQ(nombres(*ajeno.plantillas()), QStringList({u"Compartida"_s}));
    QSignalSpy avisos(&ajeno, &PlantillasDiagrama::cambiado);
    // A save or a new group waits for the backend before touching the lists, unlike a move. A
    // refusal therefore gives no notice and leaves nothing to undo.
    EXPECT_FALSE(esperar(ajeno.guardar(u"Mía"_s, texto("m", 0, 0), std::nullopt)).ok());
    EXPECT_FALSE(esperar(ajeno.crearGrupo(u"Mío"_s)).ok());
    EXPECT_TRUE(avisos.isEmpty());
    EXPECT_EQ(nombres(*ajeno.plantillas()), QStringList({u"Compartida"_s}));
    EXPECT_TRUE(ajeno.grupos().isEmpty());
}

TEST_F(AlmacenPlantillas, UnaCargaQueAcabaTrasDisposeNoTocaNada)
{
    plantillaSql("Una");
    QSignalSpy avisos(almacen.get(), &PlantillasDiagrama::cambiado);
    // The call runs as far as its first wait, so the notice that it is loading has already gone
    // out when it returns.
    auto carga = almacen->cargar();
    EXPECT_EQ(avisos.size(), 1);
    almacen->dispose();
    // The load is still awaited to its end after `dispose`, since the checks below mean nothing
    // until it has had its chance to write. The store object is alive all this time; what is
    // tested is that it stays silent.
    QCoro::waitFor(std::move(carga));
    EXPECT_EQ(avisos.size(), 1);
    // Neither a result nor an error is kept, so the store looks as if the load had never finished.
    EXPECT_FALSE(almacen->plantillas());
    EXPECT_FALSE(almacen->error());
}
