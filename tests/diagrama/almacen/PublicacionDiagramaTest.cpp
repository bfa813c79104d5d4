// Publicación comprobada en el backend: la negativa cuando otro usuario publicó pasado el margen desde la
// referencia, la publicación forzada, la referencia con la hora del servidor aunque el reloj del cliente
// vaya desfasado, y el cuerpo con el documento ya escrito.

#include "RelojFalso.h"
#include "RepositorioPrueba.h"

#include "Plataforma/Backend/CuerpoJson.h"

#include <memory>

using namespace Qt::StringLiterals;
using json = nlohmann::ordered_json;
using namespace RepositorioPrueba;

namespace PublicacionDiagramaTest {

// Held by shared_ptr because publicar hands the same document first to serializar and then to the
// repository.
std::shared_ptr<const Diagrama> instantanea(const std::string& nombre)
{
    return std::make_shared<const Diagrama>(documento(nombre));
}

// One row of the refusal table. desfaseMs is added to the stored reference time, deOtro picks the
// account that signs the row, and niega is the expected outcome.
struct CasoPisar
{
    const char* nombre;
    int desfaseMs;
    bool deOtro;
    bool niega;
};

// GoogleTest finds this through the namespace of CasoPisar, so it has to stay beside the struct.
// Without it, a failure would print the raw bytes of the case instead of its name.
inline void PrintTo(const CasoPisar& c, std::ostream* os)
{
    *os << c.nombre;
}

} // namespace PublicacionDiagramaTest

using namespace PublicacionDiagramaTest;

// Serves both TEST_P and TEST_F. The TEST_F cases have no parameter, so they must not call
// GetParam, nor any helper that does.
class PublicacionComprobada : public RepositorioDiagramas, public testing::WithParamInterface<CasoPisar>
{
protected:
    // Three outcomes: an error if the call fails, a value if it was refused because of someone
    // else's publication, and ok with an empty optional if it was published. A call without pisar
    // leaves the reference to the repository.
    ResultadoBackend<std::optional<PublicacionAjena>> publicar(const std::string& nombre, bool forzar,
                                                               std::optional<QDateTime> pisar = {})
    {
        auto doc = instantanea(nombre);
        auto texto = esperar(DiagramaRepositorio::serializar(doc));
        return esperar(_repositorio->publicar(_enlace, doc, texto, u" nota "_s, forzar, pisar));
    }

    // Otro (o el mismo) usuario publica a la hora de la referencia más `desfaseMs`.
    void publicaOtro(int desfaseMs, bool deOtro)
    {
        // Needs an earlier successful publicar on this repository, because the optional is
        // dereferenced. In UTC the text ends in Z, so the database reads the same instant whatever
        // its time zone.
        const auto hora = _repositorio->ultimaPublicacion()->toUTC().addMSecs(desfaseMs);
        // Writes the row directly, past the repository. Its reference therefore stays at the
        // earlier time, and no row is added to diagramas_versiones.
        BaseDatosPrueba::instancia().ejecutar("UPDATE public.diagramas SET contenido = "
                                              "'{\"pantallas\":[{\"id\":\"p\",\"nombre\":\"ajena\"}]}', "
                                              "actualizado_en = '" +
                                              hora.toString(Qt::ISODateWithMs).toStdString() +
                                              "', actualizado_por = '" + (deOtro ? _otro : _usuario) +
                                              "' WHERE enlace_id = " + e());
    }

    std::string publicado() const
    {
        return sql("SELECT contenido->'pantallas'->0->>'nombre' FROM public.diagramas WHERE enlace_id = " +
                   e());
    }
    std::string versiones() const
    {
        return sql("SELECT count(*) FROM public.diagramas_versiones WHERE enlace_id = " + e());
    }
};

TEST_P(PublicacionComprobada, NiegaSoloLaDeOtroPasadoElSegundoYForzadaPublica)
{
    // Sets the reference that publicaOtro shifts, and leaves the first row in diagramas_versiones.
    ASSERT_TRUE(publicar("mia", false).ok());
    publicaOtro(GetParam().desfaseMs, GetParam().deOtro);
    auto r = publicar("segunda", false);
    ASSERT_TRUE(r.ok()) << r.error().texto().toStdString();
    // ok() is true in both branches: a refusal is a normal result that carries a value, not an
    // error.
    ASSERT_EQ(r.valor().has_value(), GetParam().niega);
    if (!GetParam().niega) {
        EXPECT_EQ(publicado(), "segunda");
        // Two rows: "mia" and "segunda". The direct UPDATE in between adds none.
        EXPECT_EQ(versiones(), "2");
        return;
    }
    // SetUp registers this user as "  Berta  ", so the name has to arrive trimmed.
    EXPECT_EQ(r.valor()->nombre, std::optional<QString>(u"Berta"_s));
    // Compared to the millisecond, because this date goes back as pisar further down and has to
    // identify the row that was seen.
    EXPECT_EQ(
        r.valor()->fecha.toUTC().toString(Qt::ISODateWithMs).toStdString(),
        sql("SELECT to_char(actualizado_en AT TIME ZONE 'UTC', 'YYYY-MM-DD\"T\"HH24:MI:SS.MS\"Z\"') FROM "
            "public.diagramas WHERE enlace_id = " +
            e()));
    EXPECT_EQ(publicado(), "ajena") << "negada, no escribe nada";
    EXPECT_EQ(versiones(), "1");

    // Aceptada esa publicación, se publica contra su hora; y forzada, siempre.
    auto pisando = publicar("pisa", false, r.valor()->fecha);
    ASSERT_TRUE(pisando.ok());
    EXPECT_FALSE(pisando.valor().has_value());
    EXPECT_EQ(publicado(), "pisa");
    // 5000 ms is past the one second margin, so without forzar this publication would be refused.
    publicaOtro(5000, true);
    auto forzada = publicar("forzada", true);
    ASSERT_TRUE(forzada.ok());
    EXPECT_FALSE(forzada.valor().has_value());
    EXPECT_EQ(publicado(), "forzada");
    // "mia", "pisa" and "forzada". Neither the refused attempt nor the direct updates count.
    EXPECT_EQ(versiones(), "3");
}

// 1000 and 1001 ms pin the limit as strict: exactly one second still publishes, one millisecond
// more is refused. The last row repeats the 60000 ms gap with the same user, which shows that the
// author matters and not just the time.
INSTANTIATE_TEST_SUITE_P(RepositorioDiagramas, PublicacionComprobada,
                         testing::Values(CasoPisar{"UnSegundoJusto", 1000, true, false},
                                         CasoPisar{"UnSegundoYUnaMilesima", 1001, true, true},
                                         CasoPisar{"MuchoDespues", 60000, true, true},
                                         CasoPisar{"ElMismoUsuario", 60000, false, false}),
                         [](const auto& info) { return std::string(info.param.nombre); });

TEST_F(PublicacionComprobada, LaReferenciaEsLaHoraDelServidorAunqueElRelojDelClienteMienta)
{
    // El reloj del cliente va un año y pico atrás: una comprobación con su hora vería ajena cualquier
    // publicación posterior, también la propia, y ninguna con la hora del servidor fallaría.
    RelojFalso reloj(QDateTime(QDate(2025, 1, 15), QTime(10, 0), Qt::UTC));
    ASSERT_TRUE(publicar("mia", false).ok());
    const auto servidor =
        sql("SELECT to_char(actualizado_en AT TIME ZONE 'UTC', "
            "'YYYY-MM-DD\"T\"HH24:MI:SS.MS\"Z\"') FROM public.diagramas WHERE enlace_id = " +
            e());
    EXPECT_EQ(_repositorio->ultimaPublicacion()->toUTC().toString(Qt::ISODateWithMs).toStdString(), servidor);
    // The equality above would also hold if both sides carried the client's time. Requiring less
    // than 600 seconds from the database's now() rules that out.
    EXPECT_EQ(
        sql("SELECT (abs(extract(epoch FROM actualizado_en - now())) < 600)::text FROM public.diagramas "
            "WHERE enlace_id = " +
            e()),
        "true");
    auto segunda = publicar("segunda", false);
    ASSERT_TRUE(segunda.ok());
    EXPECT_FALSE(segunda.valor().has_value());
    EXPECT_EQ(publicado(), "segunda");
}

TEST_F(PublicacionComprobada, SinReferenciaLaDeOtroSeNiega)
{
    // Quien abre un enlace sin diagrama no tiene referencia: cualquier publicación ajena cuenta.
    BaseDatosPrueba::instancia().ejecutar(
        "INSERT INTO public.diagramas (enlace_id, contenido, actualizado_en, actualizado_por) VALUES (" +
        e() + ", '{\"pantallas\":[]}', now(), '" + _otro + "')");
    // This repository has not published or loaded anything yet, so it has no time to compare with
    // and even a row written at now() is refused.
    auto r = publicar("mia", false);
    ASSERT_TRUE(r.ok());
    EXPECT_TRUE(r.valor().has_value());
}

TEST_F(PublicacionComprobada, SoloUnAdministradorPublicaConLaFuncion)
{
    // SetUp gives this account the role "usuario" and lets it see the installation, so what it
    // lacks is the administrator role, not access to the link.
    auto cliente = clienteCon("otro" + _sufijo + "@velmora.test");
    DiagramaRepositorio ajeno(cliente.get());
    auto doc = instantanea("intruso");
    // Forced, so the refusal cannot come from the comparison with a reference.
    auto r = esperar(ajeno.publicar(_enlace, doc, doc->aTexto(), {}, true));
    EXPECT_FALSE(r.ok());
    EXPECT_TRUE(ajeno.publicacionEnElBackend()) << "negada por sus reglas, no porque falte";
    EXPECT_EQ(sql("SELECT count(*) FROM public.diagramas WHERE enlace_id = " + e()), "0");
    EXPECT_EQ(versiones(), "0");
}

TEST_F(PublicacionComprobada, ElTextoEscritoEnOtroHiloEsElDelDocumentoYViajaTalCual)
{
    auto doc = instantanea("Sala ñ · 2");
    const auto texto = esperar(DiagramaRepositorio::serializar(doc));
    // The text made by serializar must match aTexto byte for byte, since publicar and
    // guardarBorrador receive it already written.
    EXPECT_EQ(texto, doc->aTexto());
    ASSERT_TRUE(esperar(_repositorio->guardarBorrador(_enlace, texto)).ok());
    EXPECT_EQ(
        sql("SELECT borrador->'pantallas'->0->>'nombre' FROM public.diagramas WHERE enlace_id = " + e()),
        "Sala ñ · 2");
    auto leido = esperar(_repositorio->cargarEdicion(_enlace));
    ASSERT_TRUE(leido.ok() && leido.valor().borrador);
    // Loading the draft and writing it again gives the same text, so the round trip through the
    // database loses nothing, accents included.
    EXPECT_EQ(leido.valor().borrador->aTexto(), texto);
}

TEST(CuerpoJson, JuntaCamposYTextosCrudosEnUnObjetoQueSeLee)
{
    CuerpoJson cuerpo;
    // campo serialises and escapes, as the quote in the key shows. crudo inserts its text
    // unchanged, and an empty text has to become null or the object would not parse.
    cuerpo.campo("a\"b", 1).crudo("doc", R"({"x":[1,2.0,"é"]})").campo("nulo", nullptr).crudo("vacio", {});
    const auto leido = json::parse(cuerpo.texto().toStdString());
    // ordered_json keeps the order of insertion, so this also checks the field order, and that 2.0
    // is not shortened to 2.
    EXPECT_EQ(leido.dump(), R"({"a\"b":1,"doc":{"x":[1,2.0,"é"]},"nulo":null,"vacio":null})");
}
