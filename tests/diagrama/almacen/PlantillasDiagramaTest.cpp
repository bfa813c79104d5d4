// Biblioteca de plantillas del diagrama: normalización de elementos y conjuntos, lectura de filas y
// las operaciones de plantillas y grupos contra el servidor local, con sus reglas de fila.

#include "RepositorioPrueba.h"

#include "Diagrama/Almacen/PlantillaDiagrama.h"
#include "Plataforma/Backend/ConsultaTabla.h"

#include <QSet>

using namespace Qt::StringLiterals;
using json = nlohmann::ordered_json;
using namespace RepositorioPrueba;

namespace PlantillasDiagramaTest {

// Builds an unlocked 40 by 30 shape turned 15 degrees. The extra text is pasted in after the
// frame, so it must begin with a comma and hold complete JSON members, such as ,"bloqueado":true.
// The id is pasted in without escaping.
PunteroElemento elemento(const std::string& id, double x, double y, const std::string& extra = {})
{
    return ElementoDiagrama::desdeJson(json::parse(R"({"id":")" + id + R"(","tipo":"forma","marco":{"x":)" +
                                                   std::to_string(x) + R"(,"y":)" + std::to_string(y) +
                                                   R"(,"ancho":40,"alto":30,"rotacion":15})" + extra + "}"));
}

// Sums up each element as id@x,y in drawing list order, so one comparison checks the order and the
// positions together: "a" at 0,100 gives a@0,100.
QStringList ids(const PantallaDiagrama& p)
{
    QStringList r;
    for (const auto& e : p.elementos())
        r << e->id() + u'@' + QString::number(e->marco().x()) + u',' + QString::number(e->marco().y());
    return r;
}

} // namespace PlantillasDiagramaTest

using namespace PlantillasDiagramaTest;

// The corner is the smallest x and the smallest y, which may come from different elements. Here x
// 100 comes from "a" and y 200 from "b", so "a" goes from 100,300 to 0,100 and "b" from 400,200 to
// 300,0.
TEST(PlantillaDiagrama, ElConjuntoSeLlevaALaEsquinaYConservaSoloSusGrupos)
{
    const QList<PunteroElemento> elementos = {elemento("a", 100, 300, R"(,"bloqueado":true,"grupo":"g1")"),
                                              elemento("b", 400, 200)};
    const auto conjunto = PlantillaDiagrama::normalizarConjunto(
        elementos, {GrupoElementos(u"g2"_s, u"Dos"_s), GrupoElementos(u"g1"_s, u"Uno"_s)});
    EXPECT_EQ(ids(conjunto), QStringList({u"a@0,100"_s, u"b@300,0"_s}));
    // The lock is dropped, while rotation and group membership stay. Group g2 disappears because
    // no element belongs to it.
    EXPECT_FALSE(conjunto.elementos()[0]->bloqueado());
    EXPECT_EQ(conjunto.elementos()[0]->marco().rotacion(), 15.0);
    EXPECT_EQ(conjunto.elementos()[0]->grupo(), std::optional<QString>(u"g1"_s));
    ASSERT_EQ(conjunto.grupos().size(), 1);
    EXPECT_EQ(conjunto.grupos()[0].id(), u"g1"_s);
    EXPECT_EQ(conjunto.id(), u"conjunto"_s);
    EXPECT_EQ(conjunto.nombre(), u"Conjunto"_s);
    // Zero is fully transparent, so the set has no background of its own.
    EXPECT_EQ(conjunto.fondo().color(), QRgb(0));
    const auto j = conjunto.aJson();
    // The size is not stored but worked out from the frames: 300 + 40 wide and 100 + 30 high. The
    // 15 degree rotation does not widen it.
    EXPECT_FALSE(j.contains("tamano"));
    EXPECT_EQ(PlantillaDiagrama::tamanoConjunto(conjunto), QSizeF(340, 130));
}

TEST(PlantillaDiagrama, TamanoDeConjuntoNuncaBajaDeUno)
{
    const auto fino = elemento("f", 0, 0)->conMarco(Marco(0, 0, 50, 0.5));
    EXPECT_EQ(PlantillaDiagrama::tamanoConjunto(
                  PantallaDiagrama().copyWith({.elementos = QList<PunteroElemento>{fino}})),
              QSizeF(50, 1));
    EXPECT_EQ(PlantillaDiagrama::tamanoConjunto(PantallaDiagrama()), QSizeF(1, 1));
    // Sin normalizar cuenta el hueco desde el origen.
    EXPECT_EQ(PlantillaDiagrama::tamanoConjunto(
                  PantallaDiagrama().copyWith({.elementos = QList<PunteroElemento>{elemento("x", 100, 50)}})),
              QSizeF(140, 80));
}

// One row to read and the summary it must give. The word "error" in the last field means that the
// row must be rejected.
struct CasoFila
{
    // Also used as the test's name suffix, so it must be unique and made of letters and digits.
    const char* nombre;
    const char* fila;
    const char* esperado;
};

// GoogleTest finds this through the argument's namespace, so it has to stay in the same one as the
// struct. Without it, failures would print the struct as raw bytes.
inline void PrintTo(const CasoFila& c, std::ostream* os)
{
    *os << c.nombre;
}

class FilaPlantilla : public testing::TestWithParam<CasoFila>
{
};

// Resumen: clase de plantilla, nombre, calculados, cloud de origen y grupo.
TEST_P(FilaPlantilla, SeLeeSinFallarPorElContenido)
{
    const auto r = PlantillaDiagrama::desdeFila(json::parse(GetParam().fila));
    // A rejected row has no value to sum up, so the test ends here. The opposite mismatch is
    // caught at the end, since a summary with bars can never equal "error".
    if (!r.ok()) {
        EXPECT_STREQ(GetParam().esperado, "error");
        return;
    }
    const auto& p = r.valor();
    // The order matters: the single element is dereferenced only once the screen and the set have
    // been ruled out.
    const QString clase = p.pantalla() ? u"pantalla"_s : p.conjunto() ? u"conjunto"_s : p.elemento()->tipo();
    // A dash stands for an absent cloud or group, which keeps it apart from an empty text or a
    // zero.
    const QString resumen = clase + u'|' + p.nombre() + u'|' + QString::number(p.calculados().size()) + u'|' +
                            p.cloudOrigen().value_or(u"-"_s) + u'|' +
                            (p.grupoId() ? QString::number(*p.grupoId()) : u"-"_s);
    EXPECT_EQ(resumen.toStdString(), GetParam().esperado);
}

// The rows show what reading tolerates. Of the three calculated entries in the set, the 7 is
// skipped and two remain, and group 2.0 is read as 2. A null name becomes "Plantilla", a screen
// whose content is an array still reads, and an unknown type is kept as an element of that type.
// Only the non-numeric id rejects the row.
INSTANTIATE_TEST_SUITE_P(
    PlantillaDiagrama, FilaPlantilla,
    testing::Values(
        CasoFila{
            "PantallaIgnoraCalculados",
            R"({"id":1,"nombre":"P","tipo":"pantalla","elemento":{"pantalla":{},"calculados":[{"id":"c"}],"cloudOrigen":"k"},"grupo_id":4})",
            "pantalla|P|0|k|4"},
        CasoFila{
            "ElementoIgnoraCloudOrigen",
            R"({"id":2,"nombre":"E","tipo":"forma","elemento":{"tipo":"forma","cloudOrigen":"k"},"grupo_id":null})",
            "forma|E|0|-|-"},
        CasoFila{
            "ConjuntoConCalculados",
            R"({"id":3,"nombre":"C","tipo":"conjunto","elemento":{"conjunto":{},"calculados":[{"id":"c1"},7,{"id":"c2"}]},"grupo_id":2.0})",
            "conjunto|C|2|-|2"},
        CasoFila{"NombreNulo", R"({"id":4,"nombre":null,"tipo":"pantalla","elemento":[]})",
                 "pantalla|Plantilla|0|-|-"},
        CasoFila{"TipoDesconocido", R"({"id":5,"nombre":"U","tipo":"raro","elemento":{"tipo":"raro","k":1}})",
                 "raro|U|0|-|-"},
        CasoFila{"IdNoNumerico", R"({"id":"x","nombre":"U","tipo":"forma","elemento":{}})", "error"}),
    [](const auto& info) { return std::string(info.param.nombre); });

TEST(GrupoPlantillas, FilaSinNombreEsGrupo)
{
    const auto g = GrupoPlantillas::desdeFila(json::parse(R"({"id":7,"nombre":null,"padre_id":3})"));
    ASSERT_TRUE(g.ok());
    EXPECT_EQ(g.valor().nombre, u"Grupo"_s);
    EXPECT_EQ(g.valor().padreId, std::optional<qint64>(3));
    // A missing parent is a valid root group, whereas a null id rejects the whole row.
    const auto sinPadre = GrupoPlantillas::desdeFila(json::parse(R"({"id":8,"nombre":"N"})"));
    ASSERT_TRUE(sinPadre.ok());
    EXPECT_FALSE(sinPadre.valor().padreId);
    EXPECT_FALSE(GrupoPlantillas::desdeFila(json::parse(R"({"id":null,"nombre":"N"})")).ok());
}

// Un número que no cabe en un entero de 64 bits no es un id: sin convertirlo (no estaría definido).
TEST(GrupoPlantillas, IdsFueraDeRangoNoSonIds)
{
    // These are a huge value, 2^63 written as a decimal (one above the largest signed 64-bit
    // integer), a value below the smallest one, and 2^64 - 1, which fits only unsigned.
    for (const char* id : {"1e300", "9223372036854775808.0", "-9.3e18", "18446744073709551615"}) {
        const std::string texto = std::string(R"({"id":)") + id + R"(,"nombre":"N","padre_id":)" + id + "}";
        EXPECT_FALSE(GrupoPlantillas::desdeFila(json::parse(texto)).ok()) << id;
        EXPECT_FALSE(PlantillaDiagrama::desdeFila(json::parse(std::string(R"({"id":)") + id + "}")).ok())
            << id;
        // A bad reference is treated differently from a bad id: the row still reads and only the
        // group or parent is left empty.
        const auto conGrupo =
            PlantillaDiagrama::desdeFila(json::parse(std::string(R"({"id":1,"grupo_id":)") + id + "}"));
        ASSERT_TRUE(conGrupo.ok()) << id;
        EXPECT_FALSE(conGrupo.valor().grupoId()) << id;
        const auto hijo =
            GrupoPlantillas::desdeFila(json::parse(std::string(R"({"id":2,"padre_id":)") + id + "}"));
        ASSERT_TRUE(hijo.ok()) << id;
        EXPECT_FALSE(hijo.valor().padreId) << id;
    }
    // Being written in floating point is not what rules an id out. This one is above the minimum,
    // about -9.22e18, and converts exactly.
    EXPECT_EQ(GrupoPlantillas::desdeFila(json::parse(R"({"id":-9.2e18})")).valor().id,
              qint64(-9200000000000000000));
}

class PlantillasRepositorio : public RepositorioDiagramas
{
protected:
    // Reads one row straight from the database, so tests check what was stored and not what the
    // repository returned. The columns are pasted in as SQL, which allows expressions and
    // count(*).
    std::string fila(const std::string& columnas, qint64 id, const std::string& tabla = "diagrama_plantillas")
    {
        return sql("SELECT " + columnas + " FROM public." + tabla + " WHERE id = " + std::to_string(id));
    }
    // Adds the suffix to the name. ASSERT cannot be used in a function that returns a value, so a
    // failure is recorded, an empty group is returned and the test goes on.
    GrupoPlantillas crearGrupo(const std::string& nombre, std::optional<qint64> padre = std::nullopt)
    {
        auto g = esperar(_plantillas->crearGrupoPlantillas(QString::fromStdString(nombre + _sufijo), padre));
        EXPECT_TRUE(g.ok()) << g.error().texto().toStdString();
        return g.ok() ? g.valor() : GrupoPlantillas{};
    }
};

// A single element loses its position and its lock on saving but keeps its id, size and rotation:
// 250,120 becomes 0,0 and the size stays 40 by 30.
TEST_F(PlantillasRepositorio, ElElementoSeGuardaSueltoEnElOrigen)
{
    const auto e = elemento("el", 250, 120, R"(,"bloqueado":true)");
    auto p = esperar(_plantillas->guardarPlantilla(u"Caja"_s, e, std::nullopt));
    ASSERT_TRUE(p.ok()) << p.error().texto().toStdString();
    ASSERT_TRUE(p.valor().elemento());
    EXPECT_EQ(p.valor().elemento()->marco(), Marco(0, 0, 40, 30, 15));
    EXPECT_FALSE(p.valor().elemento()->bloqueado());
    EXPECT_EQ(p.valor().elemento()->id(), u"el"_s);
    EXPECT_EQ(p.valor().tamano(), QSizeF(40, 30));
    // The cast to float makes 0 and 0.0 print alike. "no" appears only if the lock key is absent
    // or null, as a stored false would read "false". The author was never passed in, yet it is the
    // session's user.
    EXPECT_EQ(fila("tipo || ' ' || ((elemento->'marco'->>'x')::float)::text || ' ' || "
                   "coalesce(elemento->>'bloqueado', 'no') || ' ' || "
                   "coalesce(grupo_id::text, 'raiz') || ' ' || creado_por",
                   p.valor().id()),
              "forma 0 no raiz " + _usuario);
}

TEST_F(PlantillasRepositorio, PantallaYConjuntoGuardanCloudYCalculadosSoloSiLosHay)
{
    const auto grupo = crearGrupo("Equipos");
    const auto pantalla = PantallaDiagrama::desdeJson(
        json::parse(R"({"id":"p9","nombre":"Sala","tamano":{"ancho":800,"alto":600}})"));
    auto conCloud =
        esperar(_plantillas->guardarPlantillaPantalla(u"Sala"_s, pantalla, u"cloud-7"_s, grupo.id));
    ASSERT_TRUE(conCloud.ok()) << conCloud.error().texto().toStdString();
    EXPECT_EQ(conCloud.valor().cloudOrigen(), std::optional<QString>(u"cloud-7"_s));
    EXPECT_EQ(conCloud.valor().grupoId(), std::optional<qint64>(grupo.id));
    ASSERT_TRUE(conCloud.valor().pantalla());
    EXPECT_EQ(conCloud.valor().pantalla()->id(), u"p9"_s);
    EXPECT_EQ(conCloud.valor().tamano(), QSizeF(800, 600));

    auto sinCloud =
        esperar(_plantillas->guardarPlantillaPantalla(u"Sala 2"_s, pantalla, std::nullopt, std::nullopt));
    ASSERT_TRUE(sinCloud.ok());
    EXPECT_FALSE(sinCloud.valor().cloudOrigen());
    // Tests for the key itself, since a null stored under it would look just as empty when read
    // back through the repository.
    EXPECT_EQ(fila("(elemento ? 'cloudOrigen')::text || ' ' || tipo", sinCloud.valor().id()),
              "false pantalla");

    // The corner is 10,10, so "a" lands on 0,0 and "b" on 50,10. That gives the 90 by 40 checked
    // below: 50 + 40 and 10 + 30.
    const auto conjunto =
        PlantillaDiagrama::normalizarConjunto({elemento("a", 10, 10), elemento("b", 60, 20)}, {});
    auto vacio =
        esperar(_plantillas->guardarPlantillaConjunto(u"Par"_s, conjunto, {}, std::nullopt, std::nullopt));
    ASSERT_TRUE(vacio.ok()) << vacio.error().texto().toStdString();
    // An empty list of calculated values is not written as an empty array: the key is left out,
    // like that of the cloud.
    EXPECT_EQ(fila("(elemento ? 'calculados')::text || (elemento ? 'cloudOrigen')::text || tipo",
                   vacio.valor().id()),
              "falsefalseconjunto");
    const QList<ParametroCalculado> calculados = {
        ParametroCalculado(u"c1"_s, u"Suma"_s, u"a+b"_s, {}, u"kW"_s)};
    auto lleno = esperar(
        _plantillas->guardarPlantillaConjunto(u"Par 2"_s, conjunto, calculados, u"cloud-7"_s, grupo.id));
    ASSERT_TRUE(lleno.ok());
    ASSERT_TRUE(lleno.valor().conjunto());
    EXPECT_EQ(ids(*lleno.valor().conjunto()), QStringList({u"a@0,0"_s, u"b@50,10"_s}));
    ASSERT_EQ(lleno.valor().calculados().size(), 1);
    EXPECT_EQ(lleno.valor().calculados()[0].expresion(), u"a+b"_s);
    EXPECT_EQ(lleno.valor().cloudOrigen(), std::optional<QString>(u"cloud-7"_s));
    EXPECT_EQ(lleno.valor().tamano(), QSizeF(90, 40));

    auto lista = esperar(_plantillas->listarPlantillas());
    ASSERT_TRUE(lista.ok()) << lista.error().texto().toStdString();
    // The listing covers the whole library, so it is cut down to the names saved here. They carry
    // no suffix, so another template with one of these names would break the comparison.
    const QSet<QString> propias = {u"Par"_s, u"Par 2"_s, u"Sala"_s, u"Sala 2"_s};
    QStringList nombres;
    for (const auto& p : lista.valor())
        if (propias.contains(p.nombre()))
            nombres << p.nombre();
    // The screens were saved before the sets, so this order shows that the list is sorted by name
    // and not by creation.
    EXPECT_EQ(nombres, QStringList({u"Par"_s, u"Par 2"_s, u"Sala"_s, u"Sala 2"_s}));
}

TEST_F(PlantillasRepositorio, RenombrarMoverYBorrarPlantillas)
{
    const auto grupo = crearGrupo("G");
    auto p = esperar(_plantillas->guardarPlantilla(u"Uno"_s, elemento("u", 5, 5), std::nullopt));
    ASSERT_TRUE(p.ok());
    // The second template is the control: after the deletion, the count over both ids must be 1.
    auto q = esperar(_plantillas->guardarPlantilla(u"Dos"_s, elemento("d", 5, 5), std::nullopt));
    ASSERT_TRUE(q.ok());
    const auto id = p.valor().id();
    ASSERT_TRUE(esperar(_plantillas->renombrarPlantilla(id, u"Primera"_s)).ok());
    ASSERT_TRUE(esperar(_plantillas->moverPlantilla(id, grupo.id)).ok());
    EXPECT_EQ(fila("nombre || ' ' || grupo_id", id), "Primera " + std::to_string(grupo.id));
    // No group means the root, stored as NULL.
    ASSERT_TRUE(esperar(_plantillas->moverPlantilla(id, std::nullopt)).ok());
    EXPECT_EQ(fila("(grupo_id IS NULL)::text", id), "true");
    ASSERT_TRUE(esperar(_plantillas->borrarPlantilla(id)).ok());
    EXPECT_EQ(sql("SELECT count(*) FROM public.diagrama_plantillas WHERE id IN (" + std::to_string(id) +
                  ", " + std::to_string(q.valor().id()) + ")"),
              "1");
}

TEST_F(PlantillasRepositorio, GruposEnArbolOrdenadosPorNombre)
{
    const auto raiz = crearGrupo("B raiz");
    const auto hijo = crearGrupo("A hijo", raiz.id);
    EXPECT_EQ(hijo.padreId, std::optional<qint64>(raiz.id));
    EXPECT_EQ(hijo.nombre.toStdString(), "A hijo" + _sufijo);
    ASSERT_TRUE(esperar(_plantillas->renombrarGrupoPlantillas(hijo.id, u"C hijo"_s)).ok());
    // The child must go to the root before the old root is put under it. The other way round, each
    // group would for a moment be the parent of the other.
    ASSERT_TRUE(esperar(_plantillas->moverGrupoPlantillas(hijo.id, std::nullopt)).ok());
    ASSERT_TRUE(esperar(_plantillas->moverGrupoPlantillas(raiz.id, hijo.id)).ok());
    auto grupos = esperar(_plantillas->listarGruposPlantillas());
    ASSERT_TRUE(grupos.ok()) << grupos.error().texto().toStdString();
    EXPECT_TRUE(_plantillas->gruposConPadre());
    // The question mark stands for an unexpected parent, so a wrong move shows in the text. The
    // result is sorted by name alone: "B raiz" comes before "C hijo" although it now hangs from
    // it.
    QStringList vistos;
    for (const auto& g : grupos.valor())
        if (g.id == raiz.id || g.id == hijo.id)
            vistos << g.nombre + u'>' +
                          (g.padreId ? (*g.padreId == hijo.id ? u"hijo"_s : u"?"_s) : u"raiz"_s);
    EXPECT_EQ(vistos,
              QStringList({QString::fromStdString("B raiz" + _sufijo) + u">hijo"_s, u"C hijo>raiz"_s}));
}

// The groups form a chain, tres > siete > nieto > bisnieto, with one template in siete and another
// in nieto, so direct contents can be told apart from deeper ones.
TEST_F(PlantillasRepositorio, BorrarUnGrupoPasaSuContenidoAlReceptorSinBorrarNadaMas)
{
    const auto tres = crearGrupo("tres");
    const auto siete = crearGrupo("siete", tres.id);
    const auto nieto = crearGrupo("nieto", siete.id);
    const auto bisnieto = crearGrupo("bisnieto", nieto.id);
    auto enSiete = esperar(_plantillas->guardarPlantilla(u"en siete"_s, elemento("s", 0, 0), siete.id));
    auto enNieto = esperar(_plantillas->guardarPlantilla(u"en nieto"_s, elemento("n", 0, 0), nieto.id));
    ASSERT_TRUE(enSiete.ok() && enNieto.ok());

    // Only what hung directly from the deleted group changes parent: nieto and the first template
    // go to tres. The group bisnieto and the second template still point to nieto.
    ASSERT_TRUE(esperar(_plantillas->borrarGrupoPlantillas(siete.id, tres.id)).ok());
    EXPECT_EQ(fila("count(*)", siete.id, "diagrama_plantillas_grupos"), "0");
    EXPECT_EQ(fila("padre_id", nieto.id, "diagrama_plantillas_grupos"), std::to_string(tres.id));
    EXPECT_EQ(fila("padre_id", bisnieto.id, "diagrama_plantillas_grupos"), std::to_string(nieto.id))
        << "el subárbol sube entero";
    EXPECT_EQ(fila("grupo_id", enSiete.valor().id()), std::to_string(tres.id));
    EXPECT_EQ(fila("grupo_id", enNieto.valor().id()), std::to_string(nieto.id));

    // Un grupo de la raíz con receptor ninguno: su contenido queda en la raíz.
    ASSERT_TRUE(esperar(_plantillas->borrarGrupoPlantillas(tres.id, std::nullopt)).ok());
    EXPECT_EQ(fila("(padre_id IS NULL)::text", nieto.id, "diagrama_plantillas_grupos"), "true");
    EXPECT_EQ(fila("(grupo_id IS NULL)::text", enSiete.valor().id()), "true");
    // Counting both templates, and then both remaining groups, shows that neither deletion
    // cascaded to the contents.
    EXPECT_EQ(sql("SELECT count(*) FROM public.diagrama_plantillas WHERE id IN (" +
                  std::to_string(enSiete.valor().id()) + ", " + std::to_string(enNieto.valor().id()) + ")"),
              "2");
    EXPECT_EQ(sql("SELECT count(*) FROM public.diagrama_plantillas_grupos WHERE id IN (" +
                  std::to_string(nieto.id) + ", " + std::to_string(bisnieto.id) + ")"),
              "2");
}

TEST_F(PlantillasRepositorio, SoloQuienEditaDiagramasCambiaLaBiblioteca)
{
    const auto grupo = crearGrupo("Compartido");
    auto p = esperar(_plantillas->guardarPlantilla(u"Compartida"_s, elemento("c", 0, 0), grupo.id));
    ASSERT_TRUE(p.ok());

    // A second session with its own user, so the server judges these calls by that user's rights
    // and not by those of the fixture's client.
    auto cliente = clienteCon("otro" + _sufijo + "@velmora.test");
    PlantillasDiagramaRepositorio ajeno(cliente.get());
    auto lista = esperar(ajeno.listarPlantillas());
    ASSERT_TRUE(lista.ok()) << "todos los usuarios con sesión leen la biblioteca";
    EXPECT_FALSE(lista.valor().isEmpty());
    EXPECT_TRUE(esperar(ajeno.listarGruposPlantillas()).ok());

    // Inserts without the right come back as errors. Updates and deletions may simply match no
    // rows under row rules, so their results are ignored below and the rows are checked instead.
    EXPECT_FALSE(esperar(ajeno.guardarPlantilla(u"Mia"_s, elemento("m", 0, 0), std::nullopt)).ok());
    EXPECT_FALSE(esperar(ajeno.crearGrupoPlantillas(u"Mio"_s, std::nullopt)).ok());
    // Cambios y borrados sin derecho no tocan ninguna fila.
    (void)esperar(ajeno.renombrarPlantilla(p.valor().id(), u"Cambiada"_s));
    (void)esperar(ajeno.borrarPlantilla(p.valor().id()));
    (void)esperar(ajeno.borrarGrupoPlantillas(grupo.id, std::nullopt));
    // Name, group and existence are checked together: had the deletion worked, there would be no
    // row to read.
    EXPECT_EQ(fila("nombre || ' ' || grupo_id", p.valor().id()), "Compartida " + std::to_string(grupo.id));
    EXPECT_EQ(fila("nombre", grupo.id, "diagrama_plantillas_grupos"), "Compartido" + _sufijo);

    // Ni el administrador guarda una plantilla en nombre de otro ni cambia su autor.
    auto suplantada = esperar(
        _cliente->desde(u"diagrama_plantillas"_s)
            .insertar(
                json{{"nombre", "x"}, {"tipo", "forma"}, {"elemento", json::object()}, {"creado_por", _otro}})
            .ejecutar());
    // This insert goes straight to the table and not through the repository, so it is the server
    // that has to refuse the foreign author.
    EXPECT_FALSE(suplantada.ok());
    auto autor = esperar(_cliente->desde(u"diagrama_plantillas"_s)
                             .actualizar(json{{"creado_por", _otro}})
                             .eq(u"id"_s, p.valor().id())
                             .ejecutar());
    // Unlike the changes without rights above, this one must come back as an error: the user may
    // edit the row, but not hand it to another author.
    EXPECT_FALSE(autor.ok());
    EXPECT_EQ(fila("creado_por", p.valor().id()), _usuario);
}
