// Repositorio de diagramas contra el servidor local del backend: carga con límite, edición con y sin
// columnas de borrador, borradores, publicación con versión y limpieza de notas, comprobación de
// publicaciones ajenas e historial.

#include "BaseDatosPrueba.h"
#include "RelojFalso.h"
#include "ServidorBackendPrueba.h"

#include "Main/Navegacion/Pestanas/GestorEnlaces/Diagrama/Almacen/DiagramaRepositorio.h"
#include "Plataforma/Backend/AuthBackend.h"
#include "Plataforma/Backend/ClienteBackend.h"
#include "Plataforma/Backend/ConsultaTabla.h"
#include "Plataforma/Backend/SesionBackend.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

#include <QCoroTask>

#include <memory>
#include <optional>

using namespace Qt::StringLiterals;
using json = nlohmann::ordered_json;

namespace DiagramaRepositorioTest {

// Awaits the task and builds its result in place, so T needs no default constructor. The task is
// moved into the coroutine frame, but destino is a bare pointer: the optional must outlive the
// coroutine, which matters in the time limit test, where nobody waits for it.
template <typename T> QCoro::Task<> guardarEn(QCoro::Task<T> tarea, std::optional<T>* destino)
{
    destino->emplace(co_await std::move(tarea));
}

// Turns a coroutine into a plain call: waitFor keeps the event loop running until guardarEn has
// filled r, so network replies are still handled and the dereference finds a value.
template <typename T> T esperar(QCoro::Task<T> tarea)
{
    std::optional<T> r;
    QCoro::waitFor(guardarEn(std::move(tarea), &r));
    return std::move(*r);
}

// Reads the first cell of the first row straight from the database, bypassing the repository under
// test. No rows gives an empty string, the same as a cell holding empty text.
std::string sql(const std::string& consulta)
{
    const auto filas = BaseDatosPrueba::instancia().consultar(consulta);
    return filas.empty() || filas[0].empty() ? std::string() : filas[0][0];
}

// Documento con una pantalla de nombre dado, para distinguir versiones.
Diagrama documento(const std::string& nombre)
{
    // The name is pasted into the JSON unescaped, so it must not contain quotes or backslashes.
    return Diagrama::desdeJson(json::parse(R"({"version":1,"pantallas":[{"id":"p1","nombre":")" + nombre + R"("}]})"));
}

// Gives an empty string for a diagram without screens, so a comparison fails cleanly instead of
// reading a first element that is not there.
std::string nombrePantalla(const Diagrama& d)
{
    return d.pantallas().isEmpty() ? std::string() : d.pantallas().first().nombre().toStdString();
}

} // namespace DiagramaRepositorioTest

using namespace DiagramaRepositorioTest;

// Each test works on its own users and its own link, so rows left behind by earlier tests do not
// disturb it and nothing is deleted afterwards.
class RepositorioDiagramas : public testing::Test
{
protected:
    void SetUp() override
    {
        auto& servidor = ServidorBackendPrueba::instancia();
        // Static, so it keeps counting across tests in the process, derived fixtures included: the
        // first test gets repo1 and otro1, the next repo2 and otro2.
        static int n = 0;
        const auto sufijo = std::to_string(++n);
        // Administrador: en el servidor local solo él lee el nombre de otros usuarios.
        _nombre = "Repo " + sufijo;
        _usuario = servidor.crearUsuario("repo" + sufijo + "@velmora.test", "Secreto-1", "admin", _nombre);
        // The spaces around the name are deliberate: the test of foreign publications expects
        // plain "Berta" back.
        _otro = servidor.crearUsuario("otro" + sufijo + "@velmora.test", "Secreto-1", "usuario", "  Berta  ");
        // One statement creates the installation and its link, and returns the link's id. If
        // nothing were inserted, sql would give an empty string and stoll would throw.
        _enlace = std::stoll(sql("WITH i AS (INSERT INTO public.instalaciones (nombre) VALUES ('Planta " + sufijo
                                 + "') RETURNING id) INSERT INTO public.instalaciones_enlaces (instalacion_id, titulo) "
                                   "SELECT id, 'Diagrama' FROM i RETURNING id"));
        ClienteBackend::Opciones opciones;
        opciones.tiempoLimiteMs = 10000;
        _cliente = std::make_unique<ClienteBackend>(servidor.url(), servidor.claveAnon(), opciones);
        // Signs in as _usuario, whose id the tests later expect in borrador_por and
        // actualizado_por.
        auto r = esperar(_cliente->auth()->iniciarSesionConContrasena(
            QString::fromStdString("repo" + sufijo + "@velmora.test"), u"Secreto-1"_s));
        ASSERT_TRUE(r.ok());
        _repositorio = std::make_unique<DiagramaRepositorio>(_cliente.get());
    }

    std::string e() const { return std::to_string(_enlace); }

    std::string _nombre;
    std::string _usuario;
    std::string _otro;
    qint64 _enlace = 0;
    // Declared before the repository, which is built on a raw pointer to it: members are destroyed
    // in reverse order, so the client goes last.
    std::unique_ptr<ClienteBackend> _cliente;
    std::unique_ptr<DiagramaRepositorio> _repositorio;
};

// Having no row is not an error: every query must succeed and come back without a value.
TEST_F(RepositorioDiagramas, EnlaceSinFilaNoTieneNada)
{
    auto publicado = esperar(_repositorio->cargar(_enlace));
    ASSERT_TRUE(publicado.ok()) << publicado.error().texto().toStdString();
    EXPECT_FALSE(publicado.valor().has_value());
    auto edicion = esperar(_repositorio->cargarEdicion(_enlace));
    ASSERT_TRUE(edicion.ok());
    EXPECT_FALSE(edicion.valor().contenido);
    EXPECT_FALSE(edicion.valor().borrador);
    EXPECT_FALSE(_repositorio->ultimaPublicacion());
    auto ajena = esperar(_repositorio->publicadoPorOtro(_enlace));
    ASSERT_TRUE(ajena.ok());
    EXPECT_FALSE(ajena.valor());
}

TEST_F(RepositorioDiagramas, ContenidoQueNoEsObjetoNoSeCarga)
{
    // An array is valid JSON, so the column accepts it; cargar must then report success with no
    // diagram instead of an error.
    BaseDatosPrueba::instancia().ejecutar("INSERT INTO public.diagramas (enlace_id, contenido) VALUES (" + e()
                                          + ", '[1,2]')");
    auto publicado = esperar(_repositorio->cargar(_enlace));
    ASSERT_TRUE(publicado.ok());
    EXPECT_FALSE(publicado.valor().has_value());
}

TEST_F(RepositorioDiagramas, BorradorSinPublicarYDescarte)
{
    ASSERT_TRUE(esperar(_repositorio->guardarBorrador(_enlace, documento("borrador"))).ok());
    EXPECT_EQ(sql("SELECT borrador_por FROM public.diagramas WHERE enlace_id = " + e()), _usuario);
    // An uncast boolean arrives as "t", while the ::text cast used in other queries gives "true";
    // the expected strings differ for that reason.
    EXPECT_EQ(sql("SELECT contenido IS NULL FROM public.diagramas WHERE enlace_id = " + e()), "t");
    // A draft alone does not count as published, although the row now exists.
    EXPECT_FALSE(esperar(_repositorio->cargar(_enlace)).valor().has_value());
    auto edicion = esperar(_repositorio->cargarEdicion(_enlace));
    ASSERT_TRUE(edicion.ok());
    EXPECT_FALSE(edicion.valor().contenido);
    ASSERT_TRUE(edicion.valor().borrador);
    EXPECT_EQ(nombrePantalla(*edicion.valor().borrador), "borrador");
    EXPECT_TRUE(edicion.valor().borradorEn);

    ASSERT_TRUE(esperar(_repositorio->descartarBorrador(_enlace)).ok());
    // Discarding must empty the three columns and keep the row: if the row were gone, sql would
    // return an empty string and not "true".
    EXPECT_EQ(sql("SELECT (borrador IS NULL AND borrador_en IS NULL AND borrador_por IS NULL)::text FROM "
                  "public.diagramas WHERE enlace_id = " + e()),
              "true");
}

TEST_F(RepositorioDiagramas, PublicarApuntaVersionConNotaRecortadaYQuitaElBorrador)
{
    // The draft is saved first so that its removal by publishing can be seen.
    ASSERT_TRUE(esperar(_repositorio->guardarBorrador(_enlace, documento("borrador"))).ok());
    ASSERT_TRUE(esperar(_repositorio->guardar(_enlace, documento("uno"), u"  primera  "_s)).ok());
    ASSERT_TRUE(esperar(_repositorio->guardar(_enlace, documento("dos"), u""_s)).ok());
    // Joins both checks in one string: "true" for the missing draft, followed by the id of whoever
    // published.
    EXPECT_EQ(sql("SELECT (borrador IS NULL)::text || actualizado_por FROM public.diagramas WHERE enlace_id = " + e()),
              "true" + _usuario);
    auto publicado = esperar(_repositorio->cargar(_enlace));
    ASSERT_TRUE(publicado.ok() && publicado.valor());
    EXPECT_EQ(nombrePantalla(*publicado.valor()), "dos");

    auto versiones = esperar(_repositorio->listarVersiones(_enlace));
    ASSERT_TRUE(versiones.ok()) << versiones.error().texto().toStdString();
    ASSERT_EQ(versiones.valor().size(), 2);
    // Versions come newest first, so index 0 is "dos" with its empty note and index 1 is "uno"
    // with its note trimmed.
    EXPECT_EQ(nombrePantalla(versiones.valor()[0].contenido), "dos");
    EXPECT_EQ(versiones.valor()[0].nota, u""_s);
    EXPECT_EQ(versiones.valor()[1].nota, u"primera"_s);
    EXPECT_EQ(versiones.valor()[1].autor.toStdString(), _nombre);
}

TEST_F(RepositorioDiagramas, PublicarBorraLasNotasDePorcionesQueYaNoEstan)
{
    // The published document has no charts, so the 'serie' portion of g1 no longer exists and its
    // note must go. The note with a NULL portion belongs to no portion and stays.
    BaseDatosPrueba::instancia().ejecutar(
        "INSERT INTO public.notas_graficas (enlace_id, elemento_id, marca, texto, porcion) VALUES (" + e()
        + ", 'g1', now(), 'perdida', 'serie') , (" + e() + ", 'g1', now(), 'sin porcion', NULL)");
    ASSERT_TRUE(esperar(_repositorio->guardar(_enlace, documento("sin graficas"), u"n"_s)).ok());
    EXPECT_EQ(sql("SELECT string_agg(texto, ',') FROM public.notas_graficas WHERE enlace_id = " + e()), "sin porcion");
}

TEST_F(RepositorioDiagramas, HistorialLimitadoALasCincuentaMasNuevas)
{
    // Note vN is N minutes old, so v1 is the newest of the 55. The extra row holds a JSON string
    // instead of an object. The limit of 50 counts rows before unreadable ones are skipped: the
    // bad row takes one place and v50 drops out.
    BaseDatosPrueba::instancia().ejecutar(
        "INSERT INTO public.diagramas_versiones (enlace_id, contenido, nota, publicado_en) SELECT " + e()
        + ", '{\"pantallas\":[]}', 'v' || g, now() - (g || ' minutes')::interval FROM generate_series(1, 55) g;"
          "INSERT INTO public.diagramas_versiones (enlace_id, contenido, nota) VALUES (" + e() + ", '\"texto\"', 'mala')");
    auto versiones = esperar(_repositorio->listarVersiones(_enlace));
    ASSERT_TRUE(versiones.ok());
    // La fila mala es la más nueva y se salta: quedan 49, de v1 a v49.
    ASSERT_EQ(versiones.valor().size(), 49);
    EXPECT_EQ(versiones.valor().first().nota, u"v1"_s);
    EXPECT_EQ(versiones.valor().last().nota, u"v49"_s);
    for (int i = 1; i < versiones.valor().size(); ++i)
        EXPECT_GT(versiones.valor()[i - 1].publicadoEn, versiones.valor()[i].publicadoEn);
}

struct CasoAjena
{
    const char* nombre;
    // Added to the time of the user's own publication to get the actualizado_en written to the
    // row.
    int desfaseMs;
    bool deOtro;
    bool avisa;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// CasoAjena; failures then show the case name instead of raw bytes.
inline void PrintTo(const CasoAjena& c, std::ostream* os)
{
    *os << c.nombre;
}

// Takes only the parameter interface, because the base fixture already derives from testing::Test
// and TestWithParam would bring in a second copy.
class PublicacionAjenaDiagrama : public RepositorioDiagramas, public testing::WithParamInterface<CasoAjena>
{
};

// With another user as author, 0 and 800 ms stay silent and 1500 ms warns. The user's own row
// stays silent even 5000 ms later.
TEST_P(PublicacionAjenaDiagrama, AvisaSoloPasadoElSegundoDeMargen)
{
    ASSERT_TRUE(esperar(_repositorio->guardar(_enlace, documento("mia"), {})).ok());
    const auto propia = _repositorio->ultimaPublicacion()->toUTC();
    // UTC text with milliseconds keeps the instant independent of the database time zone; without
    // the milliseconds, the 800 and 1500 ms offsets would be cut and the exact date comparison
    // below would fail.
    const auto guardada = propia.addMSecs(GetParam().desfaseMs).toString(Qt::ISODateWithMs).toStdString();
    // Written directly to the table, so the repository still remembers its own publication as the
    // last one.
    BaseDatosPrueba::instancia().ejecutar("UPDATE public.diagramas SET actualizado_en = '" + guardada
                                          + "', actualizado_por = '" + (GetParam().deOtro ? _otro : _usuario)
                                          + "' WHERE enlace_id = " + e());
    auto ajena = esperar(_repositorio->publicadoPorOtro(_enlace));
    ASSERT_TRUE(ajena.ok());
    ASSERT_EQ(ajena.valor().has_value(), GetParam().avisa);
    if (GetParam().avisa) {
        EXPECT_EQ(ajena.valor()->nombre, std::optional<QString>(u"Berta"_s));
        EXPECT_EQ(ajena.valor()->fecha.toUTC(), propia.addMSecs(GetParam().desfaseMs));
    }
}

// The case name becomes the test's suffix, so names must be unique and contain only letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(RepositorioDiagramas, PublicacionAjenaDiagrama,
                         testing::Values(CasoAjena{"MismaHora", 0, true, false},
                                         CasoAjena{"OchoDecimas", 800, true, false},
                                         CasoAjena{"SegundoYMedio", 1500, true, true},
                                         CasoAjena{"PropiaMasTarde", 5000, false, false}),
                         [](const auto& info) { return std::string(info.param.nombre); });

TEST_F(RepositorioDiagramas, NoSePublicaEnNombreDeOtro)
{
    // Goes through the client and not the repository, to check that the server itself refuses a
    // foreign author, even from an administrator.
    auto r = esperar(_cliente->desde(u"diagramas"_s)
                         .upsert(json{{"enlace_id", _enlace}, {"actualizado_por", _otro}})
                         .ejecutar());
    EXPECT_FALSE(r.ok());
    auto v = esperar(_cliente->desde(u"diagramas_versiones"_s)
                         .insertar(json{{"enlace_id", _enlace}, {"contenido", json::object()}, {"publicado_por", _otro}})
                         .ejecutar());
    EXPECT_FALSE(v.ok());
}

TEST_F(RepositorioDiagramas, ElHistorialNoSeBorra)
{
    ASSERT_TRUE(esperar(_repositorio->guardar(_enlace, documento("uno"), {})).ok());
    // The reply is ignored because a delete blocked by row rules may still report success with
    // zero rows affected; the count read from the database decides.
    auto r = esperar(_cliente->desde(u"diagramas_versiones"_s).borrar().eq(u"enlace_id"_s, _enlace).ejecutar());
    (void)r;
    EXPECT_EQ(sql("SELECT count(*) FROM public.diagramas_versiones WHERE enlace_id = " + e()), "1");
}

// Variante del esquema sin las columnas de borrador: se renombran durante la prueba.
class RepositorioSinBorrador : public RepositorioDiagramas
{
protected:
    void SetUp() override
    {
        // The base goes first, since it creates the users, the link and the session. Only borrador
        // is renamed; the server must then reload its schema to notice.
        RepositorioDiagramas::SetUp();
        BaseDatosPrueba::instancia().ejecutar(
            "ALTER TABLE public.diagramas RENAME COLUMN borrador TO borrador_oculto");
        ServidorBackendPrueba::instancia().recargarEsquema();
    }
    void TearDown() override
    {
        // Renaming back keeps the data and restores the shared schema for later tests. GoogleTest
        // runs this even when an assertion in the test body has failed.
        BaseDatosPrueba::instancia().ejecutar(
            "ALTER TABLE public.diagramas RENAME COLUMN borrador_oculto TO borrador");
        ServidorBackendPrueba::instancia().recargarEsquema();
    }
};

TEST_F(RepositorioSinBorrador, LaEdicionCaeALoPublicadoYApagaBorradoresYVersiones)
{
    BaseDatosPrueba::instancia().ejecutar("INSERT INTO public.diagramas (enlace_id, contenido) VALUES (" + e()
                                          + ", '{\"pantallas\":[{\"id\":\"p\",\"nombre\":\"publicado\"}]}')");
    // This load must come first: it meets the missing column, falls back to the published content
    // and switches drafts off, and the calls below rely on that state.
    auto edicion = esperar(_repositorio->cargarEdicion(_enlace));
    ASSERT_TRUE(edicion.ok()) << edicion.error().texto().toStdString();
    EXPECT_FALSE(_repositorio->borradoresDisponibles());
    ASSERT_TRUE(edicion.valor().contenido);
    EXPECT_EQ(nombrePantalla(*edicion.valor().contenido), "publicado");
    EXPECT_FALSE(edicion.valor().borrador);

    // With drafts off, saving one reports success even though the column is not there to receive
    // it.
    EXPECT_TRUE(esperar(_repositorio->guardarBorrador(_enlace, documento("x"))).ok());
    EXPECT_TRUE(esperar(_repositorio->listarVersiones(_enlace)).valor().isEmpty());
    ASSERT_TRUE(esperar(_repositorio->guardar(_enlace, documento("nuevo"), u"nota"_s)).ok())
        << "la publicación no debe mandar columnas de borrador";
    // Publishing still updates the diagram but adds no version row.
    EXPECT_EQ(sql("SELECT count(*) FROM public.diagramas_versiones WHERE enlace_id = " + e()), "0");
    EXPECT_EQ(sql("SELECT contenido->'pantallas'->0->>'nombre' FROM public.diagramas WHERE enlace_id = " + e()),
              "nuevo");
}

struct CasoFalta
{
    const char* codigo;
    const char* mensaje;
    bool falta;
};

class FaltaColumnaDiagrama : public testing::TestWithParam<CasoFalta>
{
};

TEST_P(FaltaColumnaDiagrama, ReconoceLasColumnasQueFaltan)
{
    ErrorBackend error;
    error.codigo = QString::fromUtf8(GetParam().codigo);
    error.mensaje = QString::fromUtf8(GetParam().mensaje);
    // The same status in every case, so the answer has to come from the code or the message.
    error.estado = 400;
    EXPECT_EQ(DiagramaRepositorio::faltaColumna(error), GetParam().falta);
}

// The first three are recognised with a code for a missing table or column, PGRST204 even with an
// empty message. The last has an unrelated code and is recognised by the word borrador in its
// text; the duplicate key matches neither way.
INSTANTIATE_TEST_SUITE_P(RepositorioDiagramas, FaltaColumnaDiagrama,
                         testing::Values(CasoFalta{"42P01", "relation does not exist", true},
                                         CasoFalta{"42703", "column x does not exist", true},
                                         CasoFalta{"PGRST204", "", true},
                                         CasoFalta{"23505", "duplicate key", false},
                                         CasoFalta{"XX000", "no borrador here", true}));

TEST(RepositorioDiagramasLimite, LaCargaPublicadaSeCortaALosVeinteSegundos)
{
    RelojFalso reloj(QDateTime::currentDateTimeUtc());
    // Servidor que acepta conexiones y nunca contesta.
    QTcpServer mudo;
    // Port 0 lets the system choose a free one, read back below through serverPort.
    ASSERT_TRUE(mudo.listen(QHostAddress::LocalHost, 0));
    QList<QTcpSocket*> abiertos;
    QObject::connect(&mudo, &QTcpServer::newConnection, [&] {
        while (auto* s = mudo.nextPendingConnection())
            abiertos.append(s);
    });
    ClienteBackend cliente(u"http://127.0.0.1:%1"_s.arg(mudo.serverPort()), u"clave"_s, {});
    DiagramaRepositorio repositorio(&cliente);
    std::optional<ResultadoBackend<std::optional<Diagrama>>> r;
    // The coroutine starts running at once and is left pending while the test moves the clock; r
    // stays empty until it finishes.
    auto tarea = guardarEn(repositorio.cargar(7), &r);
    // Waits up to 2.5 s of real time (500 rounds of 5 ms) for the connection, so that the fake
    // clock only advances once the request is under way.
    for (int i = 0; i < 500 && abiertos.isEmpty(); ++i) {
        QCoreApplication::processEvents();
        QThread::msleep(5);
    }
    ASSERT_FALSE(abiertos.isEmpty());
    // 19900 ms must not end the load; the 100 ms added next reach exactly 20000 and must end it.
    reloj.avanzar(std::chrono::milliseconds(19900));
    QCoreApplication::processEvents();
    EXPECT_FALSE(r.has_value());
    reloj.avanzar(std::chrono::milliseconds(100));
    // The clock is fake but the events are real, so the cancelled request gets up to one second to
    // deliver its error.
    for (int i = 0; i < 200 && !r; ++i) {
        QCoreApplication::processEvents();
        QThread::msleep(5);
    }
    ASSERT_TRUE(r.has_value());
    ASSERT_FALSE(r->ok());
    EXPECT_EQ(r->error().codigo, u"tiempo_agotado"_s);
}
