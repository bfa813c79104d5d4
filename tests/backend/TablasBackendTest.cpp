// Tablas a través del cliente y el servidor local: filtros, orden, relaciones, errores, escrituras,
// reglas de fila e intentos de inyección.

#include "ApoyoBackend.h"

#include <functional>

using namespace Qt::StringLiterals;
using namespace ApoyoBackend;

namespace TablasBackendTest {

// Tabla de prueba propia, creada una vez por proceso.
void prepararTablaFiltros()
{
    // Several suites call this function from SetUpTestSuite and the table outlives them, so the
    // flag lets the CREATE TABLE run once per process. A second run would fail because the table
    // already exists.
    static bool hecho = false;
    if (hecho)
        return;
    // Set before the SQL runs, so a later call returns at once even if this run stops halfway.
    hecho = true;
    // The rows are picked for their edge cases: row 3 has NULL in edad and activo and an empty
    // array, row 5 has a NULL array, and row 4 has a NULL date and a name with a comma and quotes.
    // Row 5's date has offset +01, so it is 09:00 in UTC. The expected ids of the filter cases
    // rest on these values, and the UNIQUE on codigo is what the upsert test uses as its conflict
    // target.
    BaseDatosPrueba::instancia().ejecutar(R"SQL(
        CREATE TABLE public.prueba_filtros (
            id int PRIMARY KEY, nombre text, edad int, etiquetas text[], activo boolean, creado timestamptz,
            codigo text UNIQUE);
        GRANT SELECT, INSERT, UPDATE, DELETE ON public.prueba_filtros TO anon, authenticated;
        INSERT INTO public.prueba_filtros VALUES
            (1, 'Ana', 30, '{a,b}', true, '2025-01-01T10:00:00+00', 'A1'),
            (2, 'ana maría', 25, '{b}', false, '2025-02-01T10:00:00+00', 'A2'),
            (3, 'Luis', NULL, '{}', NULL, '2025-03-01T10:00:00+00', 'L3'),
            (4, 'Pedro, el "grande"', 40, '{a,c}', true, NULL, 'P4'),
            (5, 'Zoe', 18, NULL, false, '2025-04-01T10:00:00+01', 'Z5');
    )SQL");
    // The table was created directly in the database, so the reload has to come after the DDL and
    // before a client asks for the new table.
    ServidorBackendPrueba::instancia().recargarEsquema();
}

// Keeps the order of the answer, so comparing the result with a vector checks the sorting as well
// as the set of rows. The query must have selected id as a number, otherwise get<int> has nothing
// valid to read.
std::vector<int> ids(const nlohmann::ordered_json& filas)
{
    std::vector<int> r;
    for (const auto& f : filas)
        r.push_back(f["id"].get<int>());
    return r;
}

// Counts directly in the database, without going through the client under test. The text is pasted
// after "FROM public.", so a caller can add a condition, as in "prueba_filtros WHERE id IN (70,
// 71)"; pass only fixed text written in the tests.
int filasDe(const std::string& tabla)
{
    return std::stoi(
        BaseDatosPrueba::instancia().consultar("SELECT count(*) FROM public." + tabla).at(0).at(0));
}

} // namespace TablasBackendTest

// One filter case: aplicar adds filters and sorting to a query that already selects id, and
// esperados holds the ids that must come back.
struct CasoFiltro
{
    const char* nombre;
    std::function<void(ConsultaTabla&)> aplicar;
    // Order matters here. NULL never satisfies a comparison, so Neq with edad 30 gives 2, 4, 5 and
    // leaves out row 3. OrdenDosClaves sorts activo descending with nulls last, then id
    // descending: true gives 4, 1, false gives 5, 2 and NULL gives 3. FechaConDesfase asks from
    // 11:00+01, which is 10:00 UTC, so row 3 matches exactly and row 5 is later.
    std::vector<int> esperados;
};

// GoogleTest finds this overload by argument-dependent lookup and uses it to print the parameter;
// without it a failure would show the raw bytes of the struct.
inline void PrintTo(const CasoFiltro& c, std::ostream* os)
{
    *os << c.nombre;
}

// Takes its cases from the INSTANTIATE_TEST_SUITE_P below, which also names each test after the
// case's nombre. Names must therefore be unique and made of letters and digits.
class FiltrosBackend : public testing::TestWithParam<CasoFiltro>
{
protected:
    // Runs once before the first case of the suite, so the table exists by the time any query is
    // sent.
    static void SetUpTestSuite() { TablasBackendTest::prepararTablaFiltros(); }
};

TEST_P(FiltrosBackend, DevuelveLasFilasEsperadasEnOrden)
{
    auto cliente = nuevoCliente();
    auto consulta = cliente->desde(u"prueba_filtros"_s).select(u"id"_s);
    // The case receives the query by reference and changes it in place, so the filters are still
    // there when the same object is executed on the next line.
    GetParam().aplicar(consulta);
    auto r = esperar(consulta.ejecutar());
    // Must be an ASSERT: the next line reads valor(), which only makes sense for a successful
    // answer.
    ASSERT_TRUE(r.ok()) << r.error().texto().toStdString();
    EXPECT_EQ(TablasBackendTest::ids(r.valor().datos), GetParam().esperados);
}

// Sin orden explícito se ordena por id para comparar.
INSTANTIATE_TEST_SUITE_P(
    TablasBackend, FiltrosBackend,
    testing::Values(
        CasoFiltro{"Eq", [](auto& c) { c.eq(u"nombre"_s, u"Luis"_s); }, {3}},
        CasoFiltro{"Neq", [](auto& c) { c.neq(u"edad"_s, 30).ordenar(u"id"_s); }, {2, 4, 5}},
        CasoFiltro{"Gt", [](auto& c) { c.gt(u"edad"_s, 25).ordenar(u"id"_s); }, {1, 4}},
        CasoFiltro{"Gte", [](auto& c) { c.gte(u"edad"_s, 25).ordenar(u"id"_s); }, {1, 2, 4}},
        CasoFiltro{"Lt", [](auto& c) { c.lt(u"edad"_s, 25).ordenar(u"id"_s); }, {5}},
        CasoFiltro{"Lte", [](auto& c) { c.lte(u"edad"_s, 25).ordenar(u"id"_s); }, {2, 5}},
        CasoFiltro{"Like", [](auto& c) { c.like(u"nombre"_s, u"%a%"_s).ordenar(u"id"_s); }, {1, 2, 4}},
        CasoFiltro{
            "LikeConAsterisco", [](auto& c) { c.like(u"nombre"_s, u"*o*"_s).ordenar(u"id"_s); }, {4, 5}},
        CasoFiltro{"Ilike", [](auto& c) { c.ilike(u"nombre"_s, u"ana*"_s).ordenar(u"id"_s); }, {1, 2}},
        CasoFiltro{"IsNull", [](auto& c) { c.es(u"edad"_s, std::nullopt); }, {3}},
        CasoFiltro{"IsTrue", [](auto& c) { c.es(u"activo"_s, true).ordenar(u"id"_s); }, {1, 4}},
        CasoFiltro{"InConComillas",
                   [](auto& c) {
                       // Row 4's name contains a comma and double quotes, both of which have
                       // meaning in a list filter. It has to arrive as one value, or row 4 would
                       // be missing from the result.
                       c.en(u"nombre"_s, {u"Zoe"_s, u"Pedro, el \"grande\""_s}).ordenar(u"id"_s);
                   },
                   {4, 5}},
        CasoFiltro{"InNumeros",
                   [](auto& c) {
                       // No row has id 9; a list value without a match adds nothing and is not an
                       // error, so the result is 1, 3.
                       c.en(u"id"_s, {1, 3, 9}).ordenar(u"id"_s);
                   },
                   {1, 3}},
        CasoFiltro{"ContieneArray",
                   [](auto& c) { c.contiene(u"etiquetas"_s, QStringList{u"a"_s}).ordenar(u"id"_s); },
                   {1, 4}},
        CasoFiltro{"NoEq", [](auto& c) { c.no(u"activo"_s, u"eq"_s, true).ordenar(u"id"_s); }, {2, 5}},
        CasoFiltro{"NoIn", [](auto& c) { c.no(u"id"_s, u"in"_s, u"(1,2,3)"_s).ordenar(u"id"_s); }, {4, 5}},
        CasoFiltro{"NoIsNull",
                   [](auto& c) { c.no(u"creado"_s, u"is"_s, u"null"_s).ordenar(u"id"_s); },
                   {1, 2, 3, 5}},
        CasoFiltro{"O", [](auto& c) { c.o(u"edad.lt.20,nombre.eq.Luis"_s).ordenar(u"id"_s); }, {3, 5}},
        CasoFiltro{"OConYAnidado",
                   [](auto& c) { c.o(u"id.eq.1,and(edad.gt.30,activo.is.true)"_s).ordenar(u"id"_s); },
                   {1, 4}},
        CasoFiltro{"OConValorEntreComillas",
                   [](auto& c) { c.o(u"nombre.eq.\"Pedro, el \\\"grande\\\"\",id.eq.5"_s).ordenar(u"id"_s); },
                   {4, 5}},
        CasoFiltro{"FechaConDesfase",
                   [](auto& c) { c.gte(u"creado"_s, u"2025-03-01T11:00:00+01:00"_s).ordenar(u"id"_s); },
                   {3, 5}},
        CasoFiltro{
            "OrdenDescNulosPrimero", [](auto& c) { c.ordenar(u"edad"_s, false, true); }, {3, 4, 1, 2, 5}},
        CasoFiltro{
            "OrdenAscNulosPrimero", [](auto& c) { c.ordenar(u"edad"_s, true, true); }, {3, 5, 2, 1, 4}},
        CasoFiltro{
            "OrdenDescNulosAlFinal", [](auto& c) { c.ordenar(u"edad"_s, false, false); }, {4, 1, 2, 5, 3}},
        CasoFiltro{"OrdenDosClaves",
                   [](auto& c) { c.ordenar(u"activo"_s, false, false).ordenar(u"id"_s, false); },
                   {4, 1, 5, 2, 3}},
        CasoFiltro{"Limite", [](auto& c) { c.ordenar(u"id"_s).limite(2); }, {1, 2}},
        CasoFiltro{"Rango", [](auto& c) { c.ordenar(u"id"_s).rango(1, 3); }, {2, 3, 4}}),
    [](const auto& info) { return std::string(info.param.nombre); });

// Fixture for the single tests on prueba_filtros. They share the table with the parameterised
// suites, so a test that writes must remove its rows before it ends.
class TablasBackend : public testing::Test
{
protected:
    static void SetUpTestSuite() { TablasBackendTest::prepararTablaFiltros(); }
};

TEST_F(TablasBackend, CuentaExactaConRango)
{
    auto cliente = nuevoCliente();
    // The range is zero-based and includes both ends, so rango(0, 1) asks for two rows.
    auto r = esperar(
        cliente->desde(u"prueba_filtros"_s).select(u"id"_s).gte(u"id"_s, 2).rango(0, 1).contar().ejecutar());
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.valor().datos.size(), 2u);
    // The count follows the filter and ignores the range: ids 2 to 5 match, which gives 4,
    // although only two rows came back.
    EXPECT_EQ(r.valor().cuenta, 4);
    // With true only the count is requested, and datos is then null instead of an empty list.
    auto soloCabecera = esperar(cliente->desde(u"prueba_filtros"_s).select(u"id"_s).contar(true).ejecutar());
    ASSERT_TRUE(soloCabecera.ok());
    // Five is the number of rows inserted at set-up, so this holds only while the writing tests
    // clean up after themselves.
    EXPECT_EQ(soloCabecera.valor().cuenta, 5);
    EXPECT_TRUE(soloCabecera.valor().datos.is_null());
}

// Covers the two single-row modes with zero, one and several rows. With zero rows unico fails
// while quizaUnico succeeds with null; with several rows quizaUnico fails too.
TEST_F(TablasBackend, UnicoYQuizaUnico)
{
    auto cliente = nuevoCliente();
    auto ninguno = esperar(cliente->desde(u"prueba_filtros"_s).select().eq(u"id"_s, 99).unico().ejecutar());
    ASSERT_FALSE(ninguno.ok());
    EXPECT_EQ(ninguno.error().codigo, u"PGRST116"_s);
    EXPECT_EQ(ninguno.error().estado, 406);
    // detalles is optional, so its presence is asserted before it is dereferenced.
    ASSERT_TRUE(ninguno.error().detalles.has_value());
    EXPECT_TRUE(ninguno.error().detalles->contains(u"0 rows"_s));

    auto uno = esperar(
        cliente->desde(u"prueba_filtros"_s).select(u"id, nombre"_s).eq(u"id"_s, 1).unico().ejecutar());
    ASSERT_TRUE(uno.ok());
    // The result is the object itself, not a list with one element. ordered_json also compares the
    // order of the keys, so the columns must come in the order of the select.
    EXPECT_EQ(uno.valor().datos, nlohmann::ordered_json::parse(R"({"id":1,"nombre":"Ana"})"));

    auto nulo = esperar(cliente->desde(u"prueba_filtros"_s).select().eq(u"id"_s, 99).quizaUnico().ejecutar());
    ASSERT_TRUE(nulo.ok());
    EXPECT_TRUE(nulo.valor().datos.is_null());

    // There is no filter, so the whole table matches and more than one row is an error even in the
    // tolerant mode.
    auto varios = esperar(cliente->desde(u"prueba_filtros"_s).select().quizaUnico().ejecutar());
    ASSERT_FALSE(varios.ok());
    EXPECT_EQ(varios.error().codigo, u"PGRST116"_s);
}

// One failure case. Unlike CasoFiltro it builds the whole query from the client, because the table
// name or the kind of operation may be what is wrong.
struct CasoFalta
{
    const char* nombre;
    std::function<ConsultaTabla(ClienteBackend&)> consulta;
    const char* codigo;
    int estado;
    // Only a fragment that the message must contain, namely the missing name, so the rest of the
    // wording may change.
    const char* enMensaje;
};

inline void PrintTo(const CasoFalta& c, std::ostream* os)
{
    *os << c.nombre;
}

class FaltasBackend : public testing::TestWithParam<CasoFalta>
{
protected:
    static void SetUpTestSuite() { TablasBackendTest::prepararTablaFiltros(); }
};

// The cases mix two families of codes: 42703 is PostgreSQL's own code for an undefined column,
// while the PGRST codes belong to the REST layer.
TEST_P(FaltasBackend, DanElCodigoYElEstadoDelServicio)
{
    auto cliente = nuevoCliente();
    auto r = esperar(GetParam().consulta(*cliente).ejecutar());
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error().codigo.toStdString(), GetParam().codigo);
    EXPECT_EQ(r.error().estado, GetParam().estado);
    EXPECT_TRUE(r.error().mensaje.contains(QString::fromUtf8(GetParam().enMensaje)))
        << r.error().mensaje.toStdString();
    // Whatever the code, the client must recognise the failure as a missing column or table, so a
    // new code in the cases also has to be known to faltaColumnaOTabla.
    EXPECT_TRUE(r.error().faltaColumnaOTabla());
}

INSTANTIATE_TEST_SUITE_P(
    TablasBackend, FaltasBackend,
    testing::Values(
        CasoFalta{"ColumnaDesconocida",
                  [](ClienteBackend& c) { return c.desde(u"prueba_filtros"_s).select(u"id, borrador"_s); },
                  "42703", 400, "borrador"},
        CasoFalta{
            "FiltroSobreColumnaDesconocida",
            [](ClienteBackend& c) { return c.desde(u"prueba_filtros"_s).select().eq(u"padre_id"_s, 1); },
            "42703", 400, "padre_id"},
        CasoFalta{"TablaDesconocida", [](ClienteBackend& c) { return c.desde(u"no_existe"_s).select(); },
                  "PGRST205", 404, "no_existe"},
        CasoFalta{"InsertarColumnaDesconocida",
                  [](ClienteBackend& c) {
                      // nlohmann turns a braced list into an object when its elements are pairs
                      // that start with a string, so this is one row with two columns.
                      return c.desde(u"prueba_filtros"_s).insertar({{"id", 50}, {"padre_id", 1}});
                  },
                  "PGRST204", 400, "padre_id"}),
    [](const auto& info) { return std::string(info.param.nombre); });

// The first upsert finds no conflict and inserts; the second meets the same codigo and updates. A
// plain insert of the same row must then fail.
TEST_F(TablasBackend, UpsertDosVecesDejaUnaFila)
{
    auto cliente = nuevoCliente();
    const nlohmann::ordered_json fila = {{"id", 60}, {"nombre", "Primera"}, {"codigo", "U60"}};
    ASSERT_TRUE(esperar(cliente->desde(u"prueba_filtros"_s).upsert(fila).ejecutar()).ok());
    // The conflict is resolved on codigo instead of the default target. The keys are deliberately
    // in another order than the columns of devolver, which decide the order of the answer.
    auto segunda = esperar(cliente->desde(u"prueba_filtros"_s)
                               .upsert({{"codigo", "U60"}, {"id", 60}, {"nombre", "Segunda"}}, u"codigo"_s)
                               .devolver(u"id, nombre, edad"_s)
                               .ejecutar());
    ASSERT_TRUE(segunda.ok()) << segunda.error().texto().toStdString();
    // edad was never written, so it comes back as null, and even a single row arrives inside a
    // list because unico was not used.
    EXPECT_EQ(segunda.valor().datos,
              nlohmann::ordered_json::parse(R"([{"id":60,"nombre":"Segunda","edad":null}])"));
    // Read directly from the database, to prove that the change was stored and not just echoed in
    // the answer.
    const auto filas =
        BaseDatosPrueba::instancia().consultar("SELECT nombre FROM public.prueba_filtros WHERE id = 60");
    ASSERT_EQ(filas.size(), 1u);
    EXPECT_EQ(filas[0][0], "Segunda");
    // Un conflicto sin upsert es 23505 con estado 409.
    auto duplicado = esperar(cliente->desde(u"prueba_filtros"_s).insertar(fila).ejecutar());
    ASSERT_FALSE(duplicado.ok());
    EXPECT_EQ(duplicado.error().codigo, u"23505"_s);
    EXPECT_EQ(duplicado.error().estado, 409);
    // La tabla es de todas las pruebas de filtros del proceso.
    BaseDatosPrueba::instancia().ejecutar("DELETE FROM public.prueba_filtros WHERE id = 60");
}

TEST_F(TablasBackend, InsertarActualizarYBorrarDevolviendoFilas)
{
    auto cliente = nuevoCliente();
    // The two objects have different keys: row 70 has no edad and row 71 has no nombre. Both must
    // fit in one insert, and the columns left out come back as null.
    auto insertadas = esperar(
        cliente->desde(u"prueba_filtros"_s)
            .insertar(nlohmann::ordered_json::array(
                {{{"id", 70}, {"nombre", "Siete"}, {"etiquetas", {"x", "y"}}}, {{"id", 71}, {"edad", 7}}}))
            .devolver(u"id, nombre, edad, etiquetas"_s)
            .ejecutar());
    ASSERT_TRUE(insertadas.ok()) << insertadas.error().texto().toStdString();
    // An insert answers 201, not 200.
    EXPECT_EQ(insertadas.valor().estado, 201);
    EXPECT_EQ(
        insertadas.valor().datos,
        nlohmann::ordered_json::parse(R"([{"id":70,"nombre":"Siete","edad":null,"etiquetas":["x","y"]},)"
                                      R"({"id":71,"nombre":null,"edad":7,"etiquetas":null}])"));
    // devolver asks for the changed row and unico unwraps it, so the comparison below is with an
    // object and not with a list.
    auto cambiada = esperar(cliente->desde(u"prueba_filtros"_s)
                                .actualizar({{"edad", 77}})
                                .eq(u"id"_s, 71)
                                .devolver(u"id, edad"_s)
                                .unico()
                                .ejecutar());
    ASSERT_TRUE(cambiada.ok());
    EXPECT_EQ(cambiada.valor().datos, nlohmann::ordered_json::parse(R"({"id":71,"edad":77})"));
    // This is both the check of borrar and the clean-up: other tests expect exactly the five
    // initial rows.
    auto borradas = esperar(
        cliente->desde(u"prueba_filtros"_s).borrar().en(u"id"_s, {70, 71}).devolver(u"id"_s).ejecutar());
    ASSERT_TRUE(borradas.ok());
    EXPECT_EQ(TablasBackendTest::ids(borradas.valor().datos), (std::vector<int>{70, 71}));
    EXPECT_EQ(TablasBackendTest::filasDe("prueba_filtros WHERE id IN (70, 71)"), 0);
}

// One case with hostile text in some part of the query: a value, a column name, the sort key, a
// list or a logical group.
struct CasoInyeccion
{
    const char* nombre;
    std::function<ConsultaTabla(ClienteBackend&)> consulta;
};

inline void PrintTo(const CasoInyeccion& c, std::ostream* os)
{
    *os << c.nombre;
}

class InyeccionBackend : public testing::TestWithParam<CasoInyeccion>
{
protected:
    static void SetUpTestSuite() { TablasBackendTest::prepararTablaFiltros(); }
};

// Two outcomes are accepted, an error from 400 up or a success without rows. The number of rows
// before and after must be equal in both.
TEST_P(InyeccionBackend, DaErrorONadaYNoCambiaNada)
{
    auto cliente = nuevoCliente();
    const int antes = TablasBackendTest::filasDe("prueba_filtros");
    auto r = esperar(GetParam().consulta(*cliente).ejecutar());
    // empty() is also true for a null JSON value, so a write that returns no rows passes this
    // check even if it deleted something. The count after it is what detects that.
    if (r.ok())
        EXPECT_TRUE(r.valor().datos.empty()) << r.valor().datos.dump();
    else
        EXPECT_GE(r.error().estado, 400);
    EXPECT_EQ(TablasBackendTest::filasDe("prueba_filtros"), antes);
    EXPECT_EQ(TablasBackendTest::filasDe("usuarios") >= 0, true);
}

INSTANTIATE_TEST_SUITE_P(
    TablasBackend, InyeccionBackend,
    testing::Values(
        CasoInyeccion{"ValorConComilla",
                      [](ClienteBackend& c) {
                          // The quotes must stay part of the value compared with nombre. No row
                          // has that name, so a successful answer is empty; read as SQL, the
                          // condition would match the whole table.
                          return c.desde(u"prueba_filtros"_s).select().eq(u"nombre"_s, u"x' OR '1'='1"_s);
                      }},
        CasoInyeccion{
            "ValorConSentencia",
            [](ClienteBackend& c) {
                // id is an int column, and this text as a whole is not an integer.
                return c.desde(u"prueba_filtros"_s).select().eq(u"id"_s, u"1; DELETE FROM prueba_filtros"_s);
            }},
        CasoInyeccion{
            "NombreDeColumna",
            [](ClienteBackend& c) {
                // The double quote would close a quoted SQL identifier, so this tests the column
                // name and not a value.
                return c.desde(u"prueba_filtros"_s).select(u"id\"; DELETE FROM prueba_filtros; --"_s);
            }},
        CasoInyeccion{"ColumnaDeFiltro",
                      [](ClienteBackend& c) {
                          return c.desde(u"prueba_filtros"_s).select().eq(u"id = 1 OR true; --"_s, 1);
                      }},
        CasoInyeccion{
            "Orden",
            [](ClienteBackend& c) {
                return c.desde(u"prueba_filtros"_s).select().ordenar(u"id; DELETE FROM prueba_filtros"_s);
            }},
        CasoInyeccion{"BorrarConFiltroMalicioso",
                      [](ClienteBackend& c) {
                          // A delete makes the mistake visible: if the text became a condition,
                          // 1=1 would reach the whole table and the row count would drop.
                          return c.desde(u"prueba_filtros"_s).borrar().eq(u"nombre"_s, u"' OR 1=1 --"_s);
                      }},
        CasoInyeccion{"ValorEnLista",
                      [](ClienteBackend& c) {
                          // The parenthesis and quote try to close the list early. Taken as one
                          // value it matches no nombre and nothing is deleted.
                          return c.desde(u"prueba_filtros"_s).borrar().en(u"nombre"_s, {u"a') OR (1=1"_s});
                      }},
        CasoInyeccion{"GrupoO",
                      [](ClienteBackend& c) {
                          // The extra parentheses try to leave the logical group and add a
                          // condition that is always true. Row 1 exists, so accepting even the
                          // first part would change the count.
                          return c.desde(u"prueba_filtros"_s).borrar().o(u"id.eq.1)) OR ((true"_s);
                      }}),
    [](const auto& info) { return std::string(info.param.nombre); });

// Relaciones embebidas sobre las tablas de la aplicación.
class RelacionesBackend : public testing::Test
{
protected:
    // Order matters: the company and the user must exist before the UPDATE that links them. An
    // UPDATE whose email matched no row would change nothing without raising an error.
    static void SetUpTestSuite()
    {
        auto& bd = BaseDatosPrueba::instancia();
        // Installation 900 has two links, 901 and 902 one each. The sort values 1 and 2 of the
        // first two run in the same direction as their ids, so a descending sort is visible in the
        // result. Only 901 has baja set to true.
        bd.ejecutar(R"SQL(
            INSERT INTO public.empresas (id, nombre) VALUES (900, 'Frío Norte SL');
            INSERT INTO public.instalaciones (id, nombre, cliente, latitud, longitud, baja) VALUES
                (900, 'Planta Norte', 'Frío Norte', 43.3, -3.8, false),
                (901, 'Almacén Sur', NULL, NULL, NULL, true),
                (902, 'Oficinas', 'Frío Norte', 40.4, -3.7, false);
            INSERT INTO public.instalaciones_enlaces (id, instalacion_id, titulo, orden) VALUES
                (900, 900, 'Sala de máquinas', 1), (901, 900, 'Cámaras', 2), (902, 901, 'Muelle', 0),
                (903, 902, NULL, 5);
        )SQL");
        ServidorBackendPrueba::instancia().crearUsuario("rel.tablas@velmora.test", "Secreto-Rel1");
        // Quien no es administrador solo ve las instalaciones de su lista.
        bd.ejecutar(
            "UPDATE public.usuarios SET empresa_id = 900, instalaciones_visibles_ids = '{900,901,902}' "
            "WHERE email = 'rel.tablas@velmora.test'");
    }
};

TEST_F(RelacionesBackend, AUnoEsObjetoYAVariosEsListaOrdenada)
{
    auto cliente = clienteConSesion("rel.tablas@velmora.test", "Secreto-Rel1");
    // unico works without a filter because this user can read only their own row. The foreign key
    // is in usuarios, so empresas comes as an object and not as a list.
    auto usuario =
        esperar(cliente->desde(u"usuarios"_s).select(u"nombre, empresas(nombre)"_s).unico().ejecutar());
    ASSERT_TRUE(usuario.ok()) << usuario.error().texto().toStdString();
    EXPECT_EQ(usuario.valor().datos["empresas"],
              nlohmann::ordered_json::parse(R"({"nombre":"Frío Norte SL"})"));

    // The first ordenar sorts the installations; the last one names the embedded table and sorts
    // only the links inside each installation. Descending by orden puts link 901 (2) before link
    // 900 (1).
    auto r = esperar(cliente->desde(u"instalaciones"_s)
                         .select(u"id, nombre, instalaciones_enlaces(id, titulo)"_s)
                         .en(u"id"_s, {900, 901})
                         .ordenar(u"id"_s)
                         .ordenar(u"orden"_s, false, false, u"instalaciones_enlaces"_s)
                         .ejecutar());
    ASSERT_TRUE(r.ok()) << r.error().texto().toStdString();
    EXPECT_EQ(
        r.valor().datos,
        nlohmann::ordered_json::parse(
            R"([{"id":900,"nombre":"Planta Norte","instalaciones_enlaces":[)"
            R"({"id":901,"titulo":"Cámaras"},{"id":900,"titulo":"Sala de máquinas"}]},)"
            R"({"id":901,"nombre":"Almacén Sur","instalaciones_enlaces":[{"id":902,"titulo":"Muelle"}]}])"));
}

TEST_F(RelacionesBackend, InnerFiltraPadresYCountCuenta)
{
    auto cliente = clienteConSesion("rel.tablas@velmora.test", "Secreto-Rel1");
    // With !inner a condition on the embedded table also removes parent rows. Link 902 belongs to
    // installation 901, which has baja true, so 900, 901 and 903 remain.
    auto r = esperar(cliente->desde(u"instalaciones_enlaces"_s)
                         .select(u"id, instalaciones!inner(nombre, baja)"_s)
                         .eq(u"instalaciones.baja"_s, false)
                         .gte(u"id"_s, 900)
                         .ordenar(u"id"_s)
                         .ejecutar());
    ASSERT_TRUE(r.ok()) << r.error().texto().toStdString();
    EXPECT_EQ(TablasBackendTest::ids(r.valor().datos), (std::vector<int>{900, 901, 903}));

    // Without !inner the filter acts only on the embedded part: the four links are still returned,
    // and those whose installation is not Oficinas carry null in its place.
    auto sinInner = esperar(cliente->desde(u"instalaciones_enlaces"_s)
                                .select(u"id, instalaciones(nombre)"_s)
                                .eq(u"instalaciones.nombre"_s, u"Oficinas"_s)
                                .gte(u"id"_s, 900)
                                .ordenar(u"id"_s)
                                .ejecutar());
    ASSERT_TRUE(sinInner.ok());
    // An ASSERT, because the next lines read positions 0 and 3 of the list.
    ASSERT_EQ(sinInner.valor().datos.size(), 4u);
    EXPECT_TRUE(sinInner.valor().datos[0]["instalaciones"].is_null());
    EXPECT_EQ(sinInner.valor().datos[3]["instalaciones"]["nombre"], "Oficinas");

    // count inside an embedded table counts the related rows. Installation 900 has two links, and
    // the result is still a list holding one object.
    auto cuenta = esperar(cliente->desde(u"instalaciones"_s)
                              .select(u"id, instalaciones_enlaces(count)"_s)
                              .eq(u"id"_s, 900)
                              .unico()
                              .ejecutar());
    ASSERT_TRUE(cuenta.ok()) << cuenta.error().texto().toStdString();
    EXPECT_EQ(cuenta.valor().datos["instalaciones_enlaces"],
              nlohmann::ordered_json::parse(R"([{"count":2}])"));
}

// Both names go in one select, but the server finds no relationship between them, which is an
// error of the request and not an empty list.
TEST_F(RelacionesBackend, RelacionDesconocidaDaPgrst200)
{
    auto cliente = clienteConSesion("rel.tablas@velmora.test", "Secreto-Rel1");
    auto r = esperar(cliente->desde(u"instalaciones"_s).select(u"id, diagrama_plantillas(id)"_s).ejecutar());
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error().codigo, u"PGRST200"_s);
    EXPECT_EQ(r.error().estado, 400);
}

// Reglas de fila que decide el backend.
TEST(ReglasBackend, UnUsuarioSoloLeeSuFilaYNoSubeSuRol)
{
    auto& servidor = ServidorBackendPrueba::instancia();
    // Exists only so that there is a row belonging to someone else; its id is used in the attempts
    // below.
    const auto otro = servidor.crearUsuario("otro.reglas@velmora.test", "Secreto-Otro1");
    auto cliente = clienteConSesion("normal.reglas@velmora.test", "Secreto-Normal1");
    const auto propio = cliente->auth()->sesionActual()->usuarioId();

    // A row hidden by a row rule is not an error: the answer succeeds and is empty, as if the id
    // did not exist.
    auto ajena = esperar(
        cliente->desde(u"usuarios"_s).select(u"id"_s).eq(u"id"_s, QString::fromStdString(otro)).ejecutar());
    ASSERT_TRUE(ajena.ok());
    EXPECT_TRUE(ajena.valor().datos.empty());
    auto todas = esperar(cliente->desde(u"usuarios"_s).select(u"id"_s).ejecutar());
    ASSERT_TRUE(todas.ok());
    // No filter was sent, so the single row shows that the restriction comes from the backend and
    // not from the query.
    ASSERT_EQ(todas.valor().datos.size(), 1u);
    EXPECT_EQ(todas.valor().datos[0]["id"], propio.toStdString());

    // The user may update their own row but not this column, so the filter matches and the write
    // itself is refused. With a session the status is 403.
    auto subir =
        esperar(cliente->desde(u"usuarios"_s).actualizar({{"rol", "admin"}}).eq(u"id"_s, propio).ejecutar());
    ASSERT_FALSE(subir.ok());
    EXPECT_EQ(subir.error().codigo, u"42501"_s);
    EXPECT_EQ(subir.error().estado, 403);
    auto pestana = esperar(cliente->desde(u"usuarios"_s)
                               .actualizar({{"ver_tab_usuarios", true}})
                               .eq(u"id"_s, propio)
                               .ejecutar());
    ASSERT_FALSE(pestana.ok());
    EXPECT_EQ(pestana.error().codigo, u"42501"_s);
    // Confirms in the database that neither refused update left a trace. coalesce turns NULL into
    // an empty text, which differs from the 'true' or 'false' of a stored boolean.
    const auto fila = BaseDatosPrueba::instancia().consultar(
        "SELECT rol, coalesce(ver_tab_usuarios::text, '') FROM public.usuarios WHERE id = $1",
        {propio.toStdString()});
    EXPECT_EQ(fila.at(0).at(0), "usuario");
    EXPECT_EQ(fila.at(0).at(1), "");

    // Cambiar su nombre sí puede; cambiar la fila de otro no cambia nada.
    auto nombre = esperar(cliente->desde(u"usuarios"_s)
                              .actualizar({{"nombre", "Normal"}, {"app_version", "2.3.7"}})
                              .eq(u"id"_s, propio)
                              .ejecutar());
    EXPECT_TRUE(nombre.ok());
    // The filter points to a row this user cannot see, so the update succeeds with no rows
    // affected. ok() alone proves nothing here, hence the direct read of the other user's name.
    auto ajenaCambio = esperar(cliente->desde(u"usuarios"_s)
                                   .actualizar({{"nombre", "X"}})
                                   .eq(u"id"_s, QString::fromStdString(otro))
                                   .ejecutar());
    EXPECT_TRUE(ajenaCambio.ok());
    EXPECT_EQ(BaseDatosPrueba::instancia()
                  .consultar("SELECT nombre FROM public.usuarios WHERE id = $1", {otro})
                  .at(0)
                  .at(0),
              "otro.reglas@velmora.test");
}

// The counterpart of the previous test: the same column that a normal user cannot change is
// changed here in another user's row.
TEST(ReglasBackend, UnAdministradorLeeYCambiaOtrasFilas)
{
    auto& servidor = ServidorBackendPrueba::instancia();
    const auto otro = servidor.crearUsuario("subordinado.reglas@velmora.test", "Secreto-Sub1");
    auto admin = clienteConSesion("jefa.reglas@velmora.test", "Secreto-Jefa1", "admin");
    // unico is part of the check: an update that reached no row would succeed with an empty list,
    // but with unico it becomes an error.
    auto r = esperar(admin->desde(u"usuarios"_s)
                         .actualizar({{"ver_tab_usuarios", true}})
                         .eq(u"id"_s, QString::fromStdString(otro))
                         .devolver(u"id, ver_tab_usuarios"_s)
                         .unico()
                         .ejecutar());
    ASSERT_TRUE(r.ok()) << r.error().texto().toStdString();
    EXPECT_EQ(r.valor().datos["ver_tab_usuarios"], true);
}

TEST(ReglasBackend, AnonimoSoloPidePeticionesPendientes)
{
    auto cliente = nuevoCliente();
    // devolver is not used because an anonymous client cannot read this table, as the select
    // further down shows, and returning rows needs permission to read them.
    auto bien =
        esperar(cliente->desde(u"usuarios_peticion"_s)
                    .insertar({{"nombre", "Eva"},
                               {"email", "eva@velmora.test"},
                               {"empresa", "Frío"},
                               {"password", "$2b$10$abcdefghijklmnopqrstuuAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA"},
                               {"estado", "pendiente"},
                               {"fecha_solicitud", "2025-03-01T10:15:30.123"}})
                    .ejecutar());
    ASSERT_TRUE(bien.ok()) << bien.error().texto().toStdString();
    EXPECT_EQ(bien.valor().estado, 201);
    // The only value that matters here is estado: an anonymous client may not file a request that
    // is already approved.
    auto aprobada = esperar(cliente->desde(u"usuarios_peticion"_s)
                                .insertar({{"nombre", "Eva"},
                                           {"email", "eva2@velmora.test"},
                                           {"password", "x"},
                                           {"estado", "aprobada"}})
                                .ejecutar());
    ASSERT_FALSE(aprobada.ok());
    EXPECT_EQ(aprobada.error().codigo, u"42501"_s);
    // Same code 42501 as for a signed-in user, but the status is 401 because there is no session.
    EXPECT_EQ(aprobada.error().estado, 401);
    auto leer = esperar(cliente->desde(u"usuarios_peticion"_s).select().ejecutar());
    ASSERT_FALSE(leer.ok());
    EXPECT_EQ(leer.error().codigo, u"42501"_s);
    // The pattern covers both addresses used above, so a count of 1 means that the first request
    // was stored and the second was not.
    EXPECT_EQ(BaseDatosPrueba::instancia()
                  .consultar("SELECT count(*) FROM public.usuarios_peticion WHERE email LIKE 'eva%'")
                  .at(0)
                  .at(0),
              "1");
}

// Lo que arma el servidor local con el texto de cada columna, leído por el cliente, es lo mismo que
// la conversión a JSON de PostgreSQL: mismos valores, mismos tipos de número y mismo orden.
TEST(FormaJsonBackend, LasFilasSonLasDeLaConversionDePostgres)
{
    auto& bd = BaseDatosPrueba::instancia();
    // The values sit at the limits of the conversion. -9007199254740993 is beyond 2^53 and would
    // lose its last digit as a double, and 9223372036854775807 is the largest bigint. NaN and the
    // infinities have no JSON number, a jsonb 'null' differs from a column that is NULL, and
    // '{NULL}' is an array with one null element. The second table has no GRANT on purpose.
    bd.ejecutar(R"SQL(
        CREATE TABLE public.prueba_forma (
            id int PRIMARY KEY, texto text, grande bigint, real double precision, numero numeric, activo boolean,
            creado timestamptz, momento timestamp, dia date, datos jsonb, etiquetas text[], codigo varchar(20));
        CREATE TABLE public.prueba_forma_cerrada (id int);
        GRANT SELECT ON public.prueba_forma TO anon, authenticated;
        INSERT INTO public.prueba_forma VALUES
            (1, 'Comillas "dobles", \barra/ y Instalación', -9007199254740993, 1.5, 3.0, true,
             '2025-01-01T10:00:00+00', '2025-01-01 10:00:00', '2025-01-01',
             '{"a": [1, 2.5, null, true], "b": {"c": "ñ"}, "d": -0}', '{x,"y z","co\"milla"}', 'A1'),
            (2, E'líneas\n\ttab\r y control \x01 \x1f \b \f', 0, -0.0, -12.50, false,
             '2025-06-01 12:34:56.789012+02', 'infinity', '0099-12-31', '[]', '{}', ''),
            (3, '😀 ñ 中', 9223372036854775807, 1e300, 'NaN', NULL, NULL, NULL, NULL, 'null', NULL, NULL),
            (4, NULL, NULL, 'Infinity', 0.000001, true, '-infinity', '2025-01-01 00:00:00.5', NULL,
             '"texto"', '{NULL}', 'Z');
    )SQL");
    ServidorBackendPrueba::instancia().recargarEsquema();

    auto cliente = nuevoCliente();
    auto r = esperar(cliente->desde(u"prueba_forma"_s).select().ordenar(u"id"_s).ejecutar());
    ASSERT_TRUE(r.ok()) << r.error().texto().toStdString();
    // The text of a timestamptz depends on the time zone of the connection, so the one used for
    // the expected value is fixed first. Row 2, written as 12:34:56.789012+02, is 10:34:56.789012
    // in UTC.
    bd.ejecutar("SET TIME ZONE 'UTC'");
    // PostgreSQL converts whole rows by itself; the ORDER BY inside json_agg matches the order
    // requested by the client.
    const auto esperado = nlohmann::ordered_json::parse(
        bd.consultar("SELECT json_agg(t ORDER BY id)::text FROM public.prueba_forma t").at(0).at(0));
    // Compares the dumped text because == treats 3 and 3.0 as equal; the text also shows a
    // difference in number type or key order.
    EXPECT_EQ(r.valor().datos.dump(), esperado.dump());

    // Una lectura que falla en la base de datos no deja la transacción abierta para la siguiente.
    auto cerrada = esperar(cliente->desde(u"prueba_forma_cerrada"_s).select().ejecutar());
    // The anonymous role has no permission on this table, so PostgreSQL itself refuses the read.
    // The query that follows must work right after that failure.
    ASSERT_FALSE(cerrada.ok());
    EXPECT_EQ(cerrada.error().codigo, u"42501"_s);
    auto otra = esperar(cliente->desde(u"prueba_forma"_s).select(u"id"_s).eq(u"id"_s, 2).ejecutar());
    ASSERT_TRUE(otra.ok()) << otra.error().texto().toStdString();
    EXPECT_EQ(otra.valor().datos.dump(), R"([{"id":2}])");
}

namespace TablasBackendTest {

// Hijos de prueba_filtros, para escrituras con recursos embebidos.
void prepararTablaHijos()
{
    // The parent table must exist first, because prueba_hijos has a foreign key to it.
    prepararTablaFiltros();
    static bool hecho = false;
    if (hecho)
        return;
    hecho = true;
    // The children point to parents 1, 2 and 4. None points to 5, which lets the write test use 5
    // as a mark for changed rows.
    BaseDatosPrueba::instancia().ejecutar(R"SQL(
        CREATE TABLE public.prueba_hijos (id int PRIMARY KEY, padre int REFERENCES public.prueba_filtros (id));
        GRANT SELECT, INSERT, UPDATE, DELETE ON public.prueba_hijos TO anon, authenticated;
        INSERT INTO public.prueba_hijos VALUES (1, 1), (2, 2), (3, 4);
    )SQL");
    // Besides the new table, the server needs its foreign key to be able to embed prueba_filtros
    // in prueba_hijos.
    ServidorBackendPrueba::instancia().recargarEsquema();
}

// Builds nested text of about the requested size by repeating the opening, adding the centre once
// and closing the same number of times, so the parentheses are balanced and only the depth is
// unusual.
std::string anidado(const std::string& abre, const std::string& dentro, const std::string& cierra,
                    std::size_t bytes)
{
    // Integer division, and the centre is not counted. "prueba_filtros(" and ")" add up to 16
    // characters, so 60000 gives 3750 levels; "and(" and ")" add up to 5, so 80000 gives 16000.
    // abre and cierra must not both be empty, or this divides by zero.
    const std::size_t niveles = bytes / (abre.size() + cierra.size());
    std::string r;
    for (std::size_t i = 0; i < niveles; ++i)
        r += abre;
    r += dentro;
    for (std::size_t i = 0; i < niveles; ++i)
        r += cierra;
    return r;
}

} // namespace TablasBackendTest

// Un filtro sobre un recurso embebido no puede entrar en el WHERE de un UPDATE o un DELETE: se rechaza
// la escritura, que si no alcanzaría todas las filas. Con !inner sí entra.
TEST(EscriturasBackend, UnFiltroEnUnEmbebidoRechazaLaEscrituraSinCambiarNada)
{
    // The three steps share the rows, so the order counts: the two refused writes go first, and
    // the accepted one, which moves child 1 to parent 5, goes last.
    TablasBackendTest::prepararTablaHijos();
    auto cliente = nuevoCliente();
    auto borrado = esperar(cliente->desde(u"prueba_hijos"_s)
                               .borrar()
                               .devolver(u"*,prueba_filtros(*)"_s)
                               .eq(u"prueba_filtros.id"_s, 1)
                               .ejecutar());
    ASSERT_FALSE(borrado.ok());
    EXPECT_EQ(borrado.error().estado, 400);
    // The three children must still be there; a delete that ignored the filter would leave none.
    EXPECT_EQ(TablasBackendTest::filasDe("prueba_hijos"), 3);
    auto cambio = esperar(cliente->desde(u"prueba_hijos"_s)
                              .actualizar({{"padre", 5}})
                              .devolver(u"*,prueba_filtros(*)"_s)
                              .eq(u"prueba_filtros.id"_s, 1)
                              .ejecutar());
    ASSERT_FALSE(cambio.ok());
    EXPECT_EQ(cambio.error().estado, 400);
    EXPECT_EQ(TablasBackendTest::filasDe("prueba_hijos WHERE padre = 5"), 0);
    // Here !inner turns the filter into a condition on the children themselves. Only child 1 has
    // parent 1, so exactly one row ends up with padre 5.
    auto interno = esperar(cliente->desde(u"prueba_hijos"_s)
                               .actualizar({{"padre", 5}})
                               .devolver(u"id,prueba_filtros!inner(id)"_s)
                               .eq(u"prueba_filtros.id"_s, 1)
                               .ejecutar());
    ASSERT_TRUE(interno.ok()) << interno.error().texto().toStdString();
    EXPECT_EQ(TablasBackendTest::filasDe("prueba_hijos WHERE padre = 5"), 1);
}

// One request that must be refused for its depth, its length or a character in it, before it can
// harm the queries that come later.
struct CasoConsultaMala
{
    const char* nombre;
    std::function<ConsultaTabla(ClienteBackend&)> consulta;
};

inline void PrintTo(const CasoConsultaMala& c, std::ostream* os)
{
    *os << c.nombre;
}

class ConsultaMalaBackend : public testing::TestWithParam<CasoConsultaMala>
{
protected:
    // Prepares both tables, since creating the children also creates prueba_filtros.
    static void SetUpTestSuite() { TablasBackendTest::prepararTablaHijos(); }
};

// Con solo la clave pública: un 400 y el servidor sigue contestando.
TEST_P(ConsultaMalaBackend, DaUn400YElServidorSigue)
{
    auto cliente = nuevoCliente();
    auto r = esperar(GetParam().consulta(*cliente).ejecutar());
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error().estado, 400) << r.error().texto().toStdString();
    // An ordinary query from the same client after the refused one shows that the server is still
    // running and answers correctly.
    auto despues = esperar(cliente->desde(u"prueba_filtros"_s).select(u"id"_s).eq(u"id"_s, 1).ejecutar());
    ASSERT_TRUE(despues.ok()) << despues.error().texto().toStdString();
    EXPECT_EQ(TablasBackendTest::ids(despues.valor().datos), (std::vector<int>{1}));
}

INSTANTIATE_TEST_SUITE_P(
    TablasBackend, ConsultaMalaBackend,
    testing::Values(
        CasoConsultaMala{"SelectAnidado60KB",
                         [](ClienteBackend& c) {
                             // Thousands of embedded levels would take a recursive reader just as
                             // deep, so the request has to end in a 400 and not in an exhausted
                             // stack.
                             return c.desde(u"prueba_hijos"_s)
                                 .select(QString::fromStdString(
                                     TablasBackendTest::anidado("prueba_filtros(", "id", ")", 60000)));
                         }},
        CasoConsultaMala{"ArbolLogico80KB",
                         [](ClienteBackend& c) {
                             // The same idea applied to the logical filter: and( inside and( with
                             // a single valid condition in the centre.
                             return c.desde(u"prueba_filtros"_s)
                                 .select(u"id"_s)
                                 .o(QString::fromStdString(
                                     TablasBackendTest::anidado("and(", "id.eq.1", ")", 80000)));
                         }},
        CasoConsultaMala{"NuloEnUnNombre",
                         [](ClienteBackend& c) {
                             // The null character is joined as a QChar so that it becomes part of
                             // the QString, between the a and the b of the name before the colon.
                             return c.desde(u"prueba_filtros"_s)
                                 .select(QStringLiteral("a") + QChar(u'\0') + QStringLiteral("b:id"));
                         }},
        CasoConsultaMala{
            "ConsultaDemasiadoLarga",
            [](ClienteBackend& c) {
                // There is nothing wrong here except the size: one valid equality filter whose
                // value has 70000 characters.
                return c.desde(u"prueba_filtros"_s).select(u"id"_s).eq(u"nombre"_s, QString(70000, u'x'));
            }}),
    [](const auto& info) { return std::string(info.param.nombre); });
