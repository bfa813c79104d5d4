// Repositorio de diagramas contra un backend antiguo: la base de este proceso lleva la variante del
// esquema sin columnas de borrador en `diagramas` ni `padre_id` en los grupos de plantillas.

#include "RepositorioPrueba.h"

#include <QFile>

using namespace Qt::StringLiterals;
using json = nlohmann::ordered_json;
using namespace RepositorioPrueba;

namespace EsquemaAntiguoTest {

// Puts the whole process on the old schema before the first test runs, and nothing puts the newer
// one back afterwards, so tests that need the draft or parent columns cannot share this process. A
// fatal failure in here makes GoogleTest skip the tests instead of running them on the wrong
// schema.
class EsquemaAntiguo : public testing::Environment
{
public:
    void SetUp() override
    {
        QFile variante(QStringLiteral(VELMORA_DIR_ESQUEMA "/variantes/sin_borrador_ni_padre.sql"));
        ASSERT_TRUE(variante.open(QIODevice::ReadOnly)) << variante.fileName().toStdString();
        // The tables change first and the backend reloads its schema second. In the other order it
        // would reload the tables as they were before the script.
        BaseDatosPrueba::instancia().ejecutar(variante.readAll().toStdString());
        ServidorBackendPrueba::instancia().recargarEsquema();
    }
};

// The variable exists so that the registration runs during static initialisation, before the tests
// start. GoogleTest takes ownership of the environment, so it must not be deleted here.
const auto* const entorno = testing::AddGlobalTestEnvironment(new EsquemaAntiguo);

PunteroElemento forma(const std::string& id)
{
    return ElementoDiagrama::desdeJson(json{{"id", id}, {"tipo", "forma"}});
}

} // namespace EsquemaAntiguoTest

using namespace EsquemaAntiguoTest;

using RepositorioAntiguo = RepositorioDiagramas;

TEST_F(RepositorioAntiguo, LaEdicionCaeALoPublicadoYApagaBorradoresYVersiones)
{
    // The row is written with plain SQL, so published content is already there before the
    // repository makes its first call.
    BaseDatosPrueba::instancia().ejecutar("INSERT INTO public.diagramas (enlace_id, contenido) VALUES (" +
                                          e() +
                                          ", '{\"pantallas\":[{\"id\":\"p\",\"nombre\":\"publicado\"}]}')");
    auto edicion = esperar(_repositorio->cargarEdicion(_enlace));
    ASSERT_TRUE(edicion.ok()) << edicion.error().texto().toStdString();
    // This load is what turns the flag off: a fresh repository starts with it on. The draft calls
    // further down rely on it having run.
    EXPECT_FALSE(_repositorio->borradoresDisponibles());
    ASSERT_TRUE(edicion.valor().contenido);
    EXPECT_EQ(nombrePantalla(*edicion.valor().contenido), "publicado");
    EXPECT_FALSE(edicion.valor().borrador);
    EXPECT_FALSE(_repositorio->ultimaPublicacion());

    // With drafts known to be missing, saving and discarding one still report success and the
    // version list comes back empty, so callers get no error on this schema.
    EXPECT_TRUE(esperar(_repositorio->guardarBorrador(_enlace, documento("x"))).ok());
    EXPECT_TRUE(esperar(_repositorio->descartarBorrador(_enlace)).ok());
    EXPECT_TRUE(esperar(_repositorio->listarVersiones(_enlace)).valor().isEmpty());
    ASSERT_TRUE(esperar(_repositorio->guardar(_enlace, documento("nuevo"), u"nota"_s)).ok())
        << "la publicación no debe mandar columnas de borrador";
    // A note was passed to the save, yet no version row is written for it.
    EXPECT_EQ(sql("SELECT count(*) FROM public.diagramas_versiones WHERE enlace_id = " + e()), "0");
    // Joins the first screen's name and the author into one text, so a single comparison covers
    // both the content and who published it.
    EXPECT_EQ(
        sql("SELECT contenido->'pantallas'->0->>'nombre' || ' ' || actualizado_por FROM public.diagramas "
            "WHERE enlace_id = " +
            e()),
        "nuevo " + _usuario);
}

TEST_F(RepositorioAntiguo, SinLaFuncionDePublicarSePublicaFilaAFila)
{
    // Un repositorio que aún no cargó cree que hay borradores y función: descubre que faltan las dos.
    auto doc = std::make_shared<const Diagrama>(documento("directo"));
    auto r = esperar(_repositorio->publicar(_enlace, doc, doc->aTexto(), u"nota"_s, false));
    ASSERT_TRUE(r.ok()) << r.error().texto().toStdString();
    // An empty optional goes together with a publication that did happen, as the row read below
    // shows.
    EXPECT_FALSE(r.valor().has_value());
    EXPECT_FALSE(_repositorio->publicacionEnElBackend());
    EXPECT_FALSE(_repositorio->borradoresDisponibles());
    EXPECT_EQ(
        sql("SELECT contenido->'pantallas'->0->>'nombre' || ' ' || actualizado_por FROM public.diagramas "
            "WHERE enlace_id = " +
            e()),
        "directo " + _usuario);
    // Must be an ASSERT, because the value is dereferenced below to build the other user's later
    // date.
    ASSERT_TRUE(_repositorio->ultimaPublicacion());

    // La pregunta de antes de publicar sigue viendo la publicación de otro.
    BaseDatosPrueba::instancia().ejecutar(
        "UPDATE public.diagramas SET actualizado_en = '" +
        _repositorio->ultimaPublicacion()->toUTC().addSecs(30).toString(Qt::ISODateWithMs).toStdString() +
        "', actualizado_por = '" + _otro + "' WHERE enlace_id = " + e());
    // The row now carries another author and a time 30 seconds after the one the repository
    // remembers: 10:00:00.000 would become 10:00:30.000.
    auto ajena = esperar(_repositorio->publicadoPorOtro(_enlace));
    ASSERT_TRUE(ajena.ok());
    EXPECT_TRUE(ajena.valor().has_value());
    // Publishing still goes through after that answer, so the question only informs and does not
    // block this call.
    auto segunda = esperar(_repositorio->publicar(_enlace, doc, doc->aTexto(), {}, false));
    ASSERT_TRUE(segunda.ok());
    EXPECT_FALSE(segunda.valor().has_value());
}

TEST_F(RepositorioAntiguo, UnRepositorioNuevoVuelveAProbarLasColumnas)
{
    auto r = esperar(_repositorio->cargarEdicion(_enlace));
    ASSERT_TRUE(r.ok());
    EXPECT_FALSE(_repositorio->borradoresDisponibles());
    // What was learnt belongs to each repository object and not to the client: the same client is
    // reused here, yet both flags start on again.
    DiagramaRepositorio nuevo(_cliente.get());
    EXPECT_TRUE(nuevo.borradoresDisponibles());
    ASSERT_TRUE(esperar(_plantillas->listarGruposPlantillas()).ok());
    EXPECT_FALSE(_plantillas->gruposConPadre());
    PlantillasDiagramaRepositorio nuevasPlantillas(_cliente.get());
    EXPECT_TRUE(nuevasPlantillas.gruposConPadre());
}

TEST_F(RepositorioAntiguo, LosGruposSinPadreQuedanEnUnaListaPlana)
{
    // Inserted with SQL because creating a group through the repository fails until a listing has
    // found that the parent column is missing.
    const auto grupoA = std::stoll(sql("INSERT INTO public.diagrama_plantillas_grupos (nombre) VALUES ('A" +
                                       _sufijo + "') RETURNING id"));
    auto lista = esperar(_plantillas->listarGruposPlantillas());
    ASSERT_TRUE(lista.ok()) << lista.error().texto().toStdString();
    EXPECT_FALSE(_plantillas->gruposConPadre());
    bool visto = false;
    // The table may hold other groups too, so the test looks for its own id and does not expect an
    // exact list.
    for (const auto& g : lista.valor()) {
        EXPECT_FALSE(g.padreId);
        visto = visto || g.id == grupoA;
    }
    EXPECT_TRUE(visto);

    // Tras la caída, el alta lee de vuelta "id, nombre" y el borrado no toca otros grupos.
    auto nuevo = esperar(_plantillas->crearGrupoPlantillas(u"B"_s, std::nullopt));
    ASSERT_TRUE(nuevo.ok()) << nuevo.error().texto().toStdString();
    EXPECT_EQ(nuevo.valor().nombre, u"B"_s);
    EXPECT_FALSE(nuevo.valor().padreId);
    auto plantilla = esperar(_plantillas->guardarPlantilla(u"en B"_s, forma("f"), nuevo.valor().id));
    ASSERT_TRUE(plantilla.ok()) << plantilla.error().texto().toStdString();
    // The second argument is the group that receives the contents. The template moves to it, the
    // receiver stays and only the new group goes.
    ASSERT_TRUE(esperar(_plantillas->borrarGrupoPlantillas(nuevo.valor().id, grupoA)).ok());
    EXPECT_EQ(sql("SELECT grupo_id FROM public.diagrama_plantillas WHERE id = " +
                  std::to_string(plantilla.valor().id())),
              std::to_string(grupoA));
    EXPECT_EQ(
        sql("SELECT count(*) FROM public.diagrama_plantillas_grupos WHERE id = " + std::to_string(grupoA)),
        "1");
    EXPECT_EQ(sql("SELECT count(*) FROM public.diagrama_plantillas_grupos WHERE id = " +
                  std::to_string(nuevo.valor().id)),
              "0");
}

TEST_F(RepositorioAntiguo, SinListarAntesElAltaConPadreFallaYNoDejaFila)
{
    // El repositorio aún no sabe que falta la columna: el alta la pide y el backend la rechaza.
    auto r = esperar(_plantillas->crearGrupoPlantillas(u"Huérfano"_s, std::nullopt));
    EXPECT_FALSE(r.ok());
    // The name carries no suffix, so the zero holds only while nothing else in this database
    // creates a group called that.
    EXPECT_EQ(sql("SELECT count(*) FROM public.diagrama_plantillas_grupos WHERE nombre = 'Huérfano'"), "0");
}
