// Almacén de actividad contra el servidor local del backend: la función que anota pone el usuario de
// quien llama y nadie escribe filas por otra vía; páginas de 40, filtros y nombres; el texto de los
// valores.

#include "Vivo/Actividad/ActividadRepositorio.h"
#include "Vivo/Actividad/ValorLegible.h"

#include "Plataforma/Backend/AuthBackend.h"
#include "Plataforma/Backend/ClienteBackend.h"
#include "Plataforma/Backend/ConsultaTabla.h"

#include "BaseDatosPrueba.h"
#include "Esperar.h"
#include "ServidorBackendPrueba.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using Json = nlohmann::ordered_json;

namespace ActividadRepositorioTestInterno {

// Only the unit and the labels vary between callers; both are taken by value and moved in. A test
// that needs another name or category overwrites the field on the returned copy, as the one with
// "Diferencial" does.
ParametroControl parametro(QString unidad, QList<MetadatoValorParametro> etiquetas = {})
{
    ParametroControl p;
    p.id = 5;
    p.nombre = u"Consigna"_s;
    p.categoria = CategoriaParametro::consigna;
    p.unidad = std::move(unidad);
    p.metadatos = std::move(etiquetas);
    return p;
}

struct CasoValor
{
    double valor;
    // UTF-8 bytes, like `texto`: the º sign takes two of them, so both go through
    // QString::fromUtf8 before they are compared.
    const char* unidad;
    bool conEtiqueta;
    const char* texto;
};

class ValorLegibleTest : public ::testing::TestWithParam<CasoValor>
{
};

TEST_P(ValorLegibleTest, EscribeElValorComoLoGuardaLaActividad)
{
    const CasoValor caso = GetParam();
    QList<MetadatoValorParametro> etiquetas;
    // The label is built with {1, 2} and the one labelled case has the value 2. The expected text
    // is then "Marcha" alone: the label replaces the number and also the unit "ºC" that the
    // parameter still carries.
    if (caso.conEtiqueta)
        etiquetas.append(MetadatoValorParametro{{1, 2}, u"Marcha"_s});
    EXPECT_EQ(valorLegible(parametro(QString::fromUtf8(caso.unidad), etiquetas), caso.valor),
              QString::fromUtf8(caso.texto));
}

// The cases fix the decimal comma (21,5), no trailing zeros (21.0 gives "21 ºC"), no space left
// behind by an empty unit ("-3,25") and no exponent or digit grouping for large values (1e20 is a
// 1 with twenty zeros). The generated names keep to letters and digits because googletest accepts
// no spaces or dots there.
INSTANTIATE_TEST_SUITE_P(Casos, ValorLegibleTest,
                         ::testing::Values(CasoValor{21.5, "ºC", false, "21,5 ºC"},
                                           CasoValor{21.0, "ºC", false, "21 ºC"},
                                           CasoValor{2, "ºC", true, "Marcha"},
                                           CasoValor{-3.25, "", false, "-3,25"},
                                           CasoValor{0.1, "bar", false, "0,1 bar"},
                                           CasoValor{1e20, "", false, "100000000000000000000"}),
                         [](const auto& info) { return "caso" + std::to_string(info.index); });

// Each field has its own fallback when the JSON type is not the expected one: a null name becomes
// "Usuario", the string "true" does not count as a boolean, a null type is an empty string and an
// array as detail becomes an empty object. The row has no previous value at all, which reads as
// nullopt.
TEST(EntradaActividadTest, UnaFilaIncompletaTomaLosValoresPorDefecto)
{
    const auto e = EntradaActividad::desdeFila(Json::parse(
        R"({"id": 7, "usuario_nombre": null, "usuario_es_admin": "true", "tipo": null, "detalle": [1],
            "created_at": "2025-01-15T09:30:00.123456+00:00"})"));
    EXPECT_EQ(e.id, 7);
    EXPECT_EQ(e.usuarioNombre, u"Usuario"_s);
    EXPECT_FALSE(e.usuarioEsAdmin);
    EXPECT_EQ(e.tipo, QString());
    EXPECT_EQ(e.detalle, Json::object());
    EXPECT_EQ(e.valorAnterior, std::nullopt);
    // The microseconds are cut to milliseconds: .123456 becomes 123. Converting to UTC keeps the
    // check independent of the time zone of the machine.
    EXPECT_EQ(e.creadoEn.toUTC(), QDateTime(QDate(2025, 1, 15), QTime(9, 30, 0, 123), Qt::UTC));
    // QDateTime equality compares instants, so the check above would also pass with a UTC date;
    // that the entry is given in local time needs its own check.
    EXPECT_EQ(e.creadoEn.timeSpec(), Qt::LocalTime);
}

class ActividadRepositorioTest : public ::testing::Test
{
protected:
    // Runs once for the suite, since the users live in the shared server. The display names given
    // here are the ones the tests later expect in the rows, and the third argument sets the role
    // that separates the two users.
    static void SetUpTestSuite()
    {
        auto& servidor = ServidorBackendPrueba::instancia();
        servidor.crearUsuario("actividad@velmora.test", "Secreto-1", "usuario", "Luis Actividad");
        servidor.crearUsuario("admin.actividad@velmora.test", "Secreto-1", "admin", "Marta Admin");
    }

    // Each test gets an installation of its own, so the rows that another test wrote never enter
    // its counts. The id comes back as text and is kept as a number.
    void SetUp() override
    {
        instalacion = std::stoll(BaseDatosPrueba::instancia().consultar(
            "INSERT INTO public.instalaciones (nombre) VALUES ('Actividad') RETURNING id")[0][0]);
        // Only the ordinary user gets a permission row, with the right to see and to modify. The
        // administrator gets none here, so what that user manages to write does not come from such
        // a row.
        BaseDatosPrueba::instancia().consultar(
            "INSERT INTO public.usuario_instalacion_permisos (usuario_id, instalacion_id, ver_controles, "
            "modificar_controles) SELECT id, $1::bigint, true, true FROM public.usuarios "
            "WHERE email = 'actividad@velmora.test' RETURNING usuario_id",
            {std::to_string(instalacion)});
        BaseDatosPrueba::instancia().verInstalacion("actividad@velmora.test", std::to_string(instalacion));
    }

    // Uses EXPECT and not ASSERT because the function returns a value, and ASSERT only compiles in
    // functions that return void. After a failed sign-in the client is still returned, and the
    // test goes on with it.
    std::unique_ptr<ClienteBackend> entrar(const QString& email)
    {
        ClienteBackend::Opciones opciones;
        opciones.tiempoLimiteMs = 5000;
        auto backend = std::make_unique<ClienteBackend>(servidor.url(), servidor.claveAnon(), opciones);
        EXPECT_TRUE(esperar(backend->auth()->iniciarSesionConContrasena(email, u"Secreto-1"_s)).ok());
        return backend;
    }

    // Reads the table straight from the database, not through the repository under test. Columns
    // by index: 0 type, 1 name, 2 administrator as "true" or "false", 3 detail, 4 grouping key; a
    // null in the last two reads "<nulo>". Ordering by id puts the rows in the order they were
    // written.
    std::vector<std::vector<std::string>> filas()
    {
        return BaseDatosPrueba::instancia().consultar(
            "SELECT tipo, usuario_nombre, usuario_es_admin::text, coalesce(detalle::text, '<nulo>'), "
            "coalesce(clave_agrupacion, '<nulo>') FROM public.instalacion_actividad WHERE instalacion_id = "
            "$1 "
            "ORDER BY id",
            {std::to_string(instalacion)});
    }

    ServidorBackendPrueba& servidor = ServidorBackendPrueba::instancia();
    qint64 instalacion = 0;
};

TEST_F(ActividadRepositorioTest, LaFuncionPoneElUsuarioDelTokenYNoHayOtraViaDeEscribir)
{
    ControlDravium equipo;
    equipo.nombre = u"Cámara A"_s;
    ParametroControl diferencial = parametro(u"K"_s);
    diferencial.nombre = u"Diferencial"_s;
    diferencial.categoria = CategoriaParametro::configuracion;

    auto usuario = entrar(u"actividad@velmora.test"_s);
    // The temporary repository lives until the end of the full expression, so it outlasts the task
    // that waitFor runs. The call hands back nothing to check; the proof is in the rows read
    // further down.
    QCoro::waitFor(ActividadRepositorio(usuario.get())
                       .registrarConsigna(std::nullopt, diferencial, equipo, instalacion, 2.5));
    auto admin = entrar(u"admin.actividad@velmora.test"_s);
    QCoro::waitFor(ActividadRepositorio(admin.get()).registrarComando(parametro({}), equipo, instalacion));

    // Ni los parámetros de la llamada ni una inserción directa ponen otro usuario.
    Json ajeno = Json::object();
    ajeno["p_instalacion_id"] = instalacion;
    ajeno["p_tipo"] = "comando";
    ajeno["p_usuario_nombre"] = "Otro";
    // This user does hold the right to modify this installation, so a lack of permission cannot be
    // what makes the call fail.
    EXPECT_FALSE(esperar(usuario->rpc(u"registrar_actividad_control"_s, ajeno)).ok());
    Json fila = Json::object();
    fila["instalacion_id"] = instalacion;
    fila["tipo"] = "comando";
    fila["usuario_nombre"] = "Otro";
    fila["usuario_es_admin"] = true;
    const auto insercion = esperar(usuario->desde(u"instalacion_actividad"_s).insertar(fila).ejecutar());
    ASSERT_FALSE(insercion.ok());
    EXPECT_EQ(insercion.error().estado, 403);

    // Exactly two rows: neither the rejected call nor the rejected insertion left anything behind.
    const auto anotadas = filas();
    ASSERT_EQ(anotadas.size(), 2u);
    // The detail is compared as text, so key order and spacing count. The order control,
    // categoria, parametro is the one jsonb keeps: shorter keys first, then by bytes.
    EXPECT_EQ(anotadas[0], (std::vector<std::string>{
                               "consigna", "Luis Actividad", "false",
                               std::string(R"({"control": "Cámara A", "categoria": "configuracion", )"
                                           R"("parametro": "Diferencial"})"),
                               "<nulo>"}));
    EXPECT_EQ(anotadas.back()[0], "comando");
    EXPECT_EQ(anotadas.back()[1], "Marta Admin");
    EXPECT_EQ(anotadas.back()[2], "true");
}

TEST_F(ActividadRepositorioTest, SoloQuienPuedeModificarLosControlesAnotaYLasVistasElAdministrador)
{
    auto usuario = entrar(u"actividad@velmora.test"_s);
    Json vista = Json::object();
    vista["p_instalacion_id"] = instalacion;
    vista["p_tipo"] = "vista_control";
    // The right to modify controls is not enough for this type: the same user who can write a
    // "consigna" here gets a 403 for "vista_control".
    const auto sinAdmin = esperar(usuario->rpc(u"registrar_actividad_control"_s, vista));
    ASSERT_FALSE(sinAdmin.ok());
    EXPECT_EQ(sinAdmin.error().estado, 403);

    // El derecho sobre una instalación no vale para otra.
    const std::string otra = BaseDatosPrueba::instancia().consultar(
        "INSERT INTO public.instalaciones (nombre) VALUES ('Otra') RETURNING id")[0][0];
    Json consigna = Json::object();
    consigna["p_instalacion_id"] = std::stoll(otra);
    consigna["p_tipo"] = "consigna";
    consigna["p_nuevo"] = "4";
    EXPECT_FALSE(esperar(usuario->rpc(u"registrar_actividad_control"_s, consigna)).ok());

    // The right is withdrawn while the session stays open. The next call with that same session is
    // refused, so the permission is checked on each call and not fixed at sign-in.
    BaseDatosPrueba::instancia().consultar("UPDATE public.usuario_instalacion_permisos SET "
                                           "modificar_controles = false WHERE instalacion_id = $1 "
                                           "RETURNING usuario_id",
                                           {std::to_string(instalacion)});
    consigna["p_instalacion_id"] = instalacion;
    const auto sinDerecho = esperar(usuario->rpc(u"registrar_actividad_control"_s, consigna));
    ASSERT_FALSE(sinDerecho.ok());
    EXPECT_EQ(sinDerecho.error().estado, 403);
    EXPECT_TRUE(filas().empty());
    // filas() only looks at the installation of the test, so the other one needs its own count.
    EXPECT_EQ(
        BaseDatosPrueba::instancia().consultar(
            "SELECT count(*) FROM public.instalacion_actividad WHERE instalacion_id = $1", {otra})[0][0],
        "0");
}

TEST_F(ActividadRepositorioTest, UnaVistaSinCambiosSeAnotaConDetalleNuloYSinBackendNoFalla)
{
    // Los controles visibles los elige el administrador.
    auto usuario = entrar(u"admin.actividad@velmora.test"_s);
    ActividadRepositorio repositorio(usuario.get());
    // With the four lists empty the detail is stored as a database null, not as an empty object;
    // the grouping key is stored all the same.
    QCoro::waitFor(
        repositorio.registrarVistaControl(u"vista:1:eq-a"_s, u"Cámara A"_s, instalacion, {}, {}, {}, {}));
    // Only the first and last lists have content, and only their keys, "mostrados" and
    // "grafica_off", appear in the detail; an empty list leaves no key.
    QCoro::waitFor(repositorio.registrarVistaControl(u"vista:1:eq-a"_s, u"Cámara A"_s, instalacion,
                                                     {u"Consigna"_s}, {}, {}, {u"Temperatura"_s}));
    const auto anotadas = filas();
    ASSERT_EQ(anotadas.size(), 2u);
    EXPECT_EQ(anotadas[0][3], "<nulo>");
    EXPECT_EQ(anotadas[0][4], "vista:1:eq-a");
    EXPECT_EQ(
        Json::parse(anotadas[1][3]),
        Json::parse(R"({"control": "Cámara A", "mostrados": ["Consigna"], "grafica_off": ["Temperatura"]})"));

    // With the server down, recording must end without an exception, which waitFor would rethrow
    // here, and must add no row.
    servidor.parar();
    QCoro::waitFor(repositorio.registrarComando(parametro({}), ControlDravium(), instalacion));
    // The server is shared by the whole suite, so it has to be running again before the next test
    // signs in.
    servidor.reiniciar();
    EXPECT_EQ(filas().size(), 2u);
}

// Row n is dated n minutes after 08:00, except 45, which shares 08:44 with 44. The first page
// therefore holds rows 45 down to 6 and the second 5 down to 1.
TEST_F(ActividadRepositorioTest, ListaPaginasDe40DeLaMasRecienteALaMasAntiguaYFiltra)
{
    auto& base = BaseDatosPrueba::instancia();
    const std::string inst = std::to_string(instalacion);
    // 45 filas, un minuto entre cada una; las dos últimas con la misma hora.
    base.consultar(
        "INSERT INTO public.instalacion_actividad (instalacion_id, usuario_nombre, tipo, created_at) "
        "SELECT $1::bigint, CASE WHEN n % 3 = 0 THEN 'beatriz' WHEN n % 3 = 1 THEN 'Ana' ELSE NULL END, "
        "CASE WHEN n % 2 = 0 THEN 'consigna' ELSE 'comando' END, "
        "timestamptz '2025-01-15 08:00:00+00' + least(n, 44) * interval '1 minute' "
        "FROM generate_series(1, 45) n RETURNING id",
        {inst});
    auto usuario = entrar(u"actividad@velmora.test"_s);
    ActividadRepositorio repositorio(usuario.get());

    const auto primera = esperar(repositorio.listar(instalacion, 0));
    ASSERT_TRUE(primera.ok());
    ASSERT_EQ(primera.valor().size(), 40);
    // Equal dates are ordered by id, highest first. Without that second criterion, rows with the
    // same time could change places between two requests and be repeated or skipped at a page
    // edge.
    EXPECT_GT(primera.valor()[0].id, primera.valor()[1].id);
    EXPECT_EQ(primera.valor()[0].creadoEn, primera.valor()[1].creadoEn);
    EXPECT_GT(primera.valor()[1].creadoEn, primera.valor()[2].creadoEn);
    // The second argument counts rows to skip, not pages: 40 leaves the last five.
    const auto segunda = esperar(repositorio.listar(instalacion, 40));
    ASSERT_TRUE(segunda.ok());
    ASSERT_EQ(segunda.valor().size(), 5);
    EXPECT_GT(primera.valor().back().creadoEn, segunda.valor()[0].creadoEn);

    // Row 10 is dated exactly 08:10 and is among the four expected, so the start of the range is
    // inclusive.
    const auto filtradas = esperar(repositorio.listar(instalacion, 0, QStringList{u"consigna"_s}, u"Ana"_s,
                                                      QDateTime(QDate(2025, 1, 15), QTime(8, 10), Qt::UTC),
                                                      QDateTime(QDate(2025, 1, 15), QTime(8, 30), Qt::UTC)));
    ASSERT_TRUE(filtradas.ok());
    // n par, n % 3 == 1 y 10 <= n <= 30: 10, 16, 22, 28.
    ASSERT_EQ(filtradas.valor().size(), 4);
    for (const auto& e : filtradas.valor()) {
        EXPECT_EQ(e.tipo, u"consigna"_s);
        EXPECT_EQ(e.usuarioNombre, u"Ana"_s);
    }

    // Each name appears in 15 rows but is listed once, and the 15 rows with a null name add no
    // entry, not even the "Usuario" that a listed row would show.
    const auto nombres = esperar(repositorio.usuarios(instalacion));
    ASSERT_TRUE(nombres.ok());
    EXPECT_EQ(nombres.valor(), (QStringList{u"Ana"_s, u"beatriz"_s}));
}

} // namespace ActividadRepositorioTestInterno
