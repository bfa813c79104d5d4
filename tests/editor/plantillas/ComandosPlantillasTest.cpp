// Lo que deciden las plantillas sin esperar a nadie: el árbol de grupos del diálogo de guardar con sus rutas,
// el mensaje de borrar un grupo, dónde se coloca lo insertado, el nombre que se propone, el elemento suelto
// listo para el documento y cuándo un conjunto o una pantalla pasa por el diálogo de reasignar. Y el diálogo
// de guardar en un navegador: su nombre seleccionado, "Nuevo grupo…", los textos recortados, la insignia y
// la nota.

#include "ApoyoPantallas.h"

#include "Diagrama/Documento/AccionesElemento.h"
#include "Diagrama/Documento/Diagrama.h"
#include "Editor/Plantillas/ComandosPlantillas.h"
#include "Editor/Plantillas/DatosPlantilla.h"
#include "Editor/Plantillas/PanelPlantillas.h"
#include "Kit/Dialogos/DesplegableEditor.h"

#include <QLineEdit>

using namespace Qt::StringLiterals;
using namespace ApoyoPantallas;
using Json = nlohmann::ordered_json;

namespace ComandosPlantillasTest {

// The names come as UTF-8 bytes, and an empty `padre` means a top-level group.
GrupoPlantillas g(qint64 id, const char* nombre, std::optional<qint64> padre = std::nullopt)
{
    return {id, QString::fromUtf8(nombre), padre};
}

PunteroElemento elemento(const std::string& json)
{
    // The text has to be valid JSON, because `parse` throws otherwise.
    return ElementoDiagrama::desdeJson(Json::parse(json));
}

} // namespace ComandosPlantillasTest

using namespace ComandosPlantillasTest;

TEST(GruposEnArbol, PrimeroEnProfundidadConRutasYHuerfanosArriba)
{
    // En el orden del almacén (por nombre): un hijo puede ir antes que su padre en la lista.
    const QList<GrupoPlantillas> grupos = {g(3, "C", 2),        g(1, "A"), g(2, "B", 1),
                                           g(5, "Perdido", 99), g(4, "D"), g(6, "Ciclo 1", 7),
                                           g(7, "Ciclo 2", 6)};
    QStringList etiquetas;
    for (const auto& [grupo, etiqueta] : DatosPlantillaDialogo::gruposEnArbol(grupos))
        etiquetas << etiqueta;
    // C comes first in the list but is written under its parents, with a label that joins the
    // names from the top down. Perdido, whose parent 99 does not exist, counts as top level and
    // keeps its place between A and D. Ciclo 1 and Ciclo 2 cannot be reached from any top-level
    // group, so 7 groups give 5 labels.
    EXPECT_EQ(etiquetas, QStringList({u"A"_s, u"A › B"_s, u"A › B › C"_s, u"Perdido"_s, u"D"_s}));
}

TEST(MensajeBorrarGrupo, PartesYDestinos)
{
    struct Caso
    {
        int plantillas, subgrupos;
        std::optional<QString> padre;
        QString mensaje;
    };
    // A count of zero drops its part of the sentence and a count of one uses the singular. Without
    // a parent, subgroups and templates have different destinations and each is named only if
    // something goes there; with a parent, both go to it. When both counts are zero, the parent
    // does not matter.
    const QList<Caso> casos = {
        {2, 1, std::nullopt,
         u"Sus 2 plantillas y 1 subgrupo no se borran: pasan al primer nivel y a \"Sin grupo\"."_s},
        {1, 0, std::nullopt, u"Sus 1 plantilla no se borran: pasan a \"Sin grupo\"."_s},
        {0, 3, u"Equipos"_s, u"Sus 3 subgrupos no se borran: pasan a «Equipos»."_s},
        {0, 0, u"Equipos"_s, u"\"Murales\" está vacío."_s},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(TextosPlantillas::mensajeBorrarGrupo(u"Murales"_s, c.plantillas, c.subgrupos, c.padre),
                  c.mensaje);
}

TEST(ColocarPlantilla, CentradaDentroYEnCeroSiEsMasAncha)
{
    const QSizeF pantalla(1920, 1080);
    // The second argument is the point where the centre should fall: 960 - 200/2 = 860 and 540 -
    // 100/2 = 490.
    EXPECT_EQ(ComandosPlantillas::colocar({200, 100}, {960, 540}, pantalla), QPointF(860, 490));
    // Centring would give -90 and -40, so both are raised to 0.
    EXPECT_EQ(ComandosPlantillas::colocar({200, 100}, {10, 10}, pantalla), QPointF(0, 0));
    // Centring would give 1815 and 1025, which are lowered to the last position that fits: 1920 -
    // 200 = 1720 and 1080 - 100 = 980.
    EXPECT_EQ(ComandosPlantillas::colocar({200, 100}, {1915, 1075}, pantalla), QPointF(1720, 980));
    // Here the two limits cross, as 1920 - 2400 is negative. The lower one wins and x stays at 0,
    // while y is centred as usual.
    EXPECT_EQ(ComandosPlantillas::colocar({2400, 100}, {960, 540}, pantalla), QPointF(0, 490));
    // The exact results are 859.5 and 489.5, and the halves go up.
    EXPECT_EQ(ComandosPlantillas::colocar({201, 101}, {960, 540}, pantalla), QPointF(860, 490))
        << "redondeado";
}

TEST(NombreSugerido, PorTipoYCortadoA40)
{
    const std::string cincuenta(50, 'x');
    // The raw string is cut in two so that the 50 letters go between its quotes; the first 40
    // remain.
    EXPECT_EQ(ComandosPlantillas::nombreSugerido(
                  elemento(R"({"id":"b","tipo":"boton","texto":")" + cincuenta + R"("})")),
              QString(40, u'x'));
    // A text of nothing but spaces counts as empty, and the name falls back to that of the type.
    EXPECT_EQ(ComandosPlantillas::nombreSugerido(elemento(R"({"id":"b","tipo":"boton","texto":"   "})")),
              u"Botón"_s);
    EXPECT_EQ(ComandosPlantillas::nombreSugerido(elemento(R"({"id":"t","tipo":"texto","texto":"  Sala  "})")),
              u"Sala"_s);
    // In a parameter the label goes before the name, and a blank label gives way to it, as the
    // next case shows.
    EXPECT_EQ(ComandosPlantillas::nombreSugerido(
                  elemento(R"({"id":"v","tipo":"parametro","nombre":"Temperatura","etiqueta":"Cámara"})")),
              u"Cámara"_s);
    EXPECT_EQ(ComandosPlantillas::nombreSugerido(
                  elemento(R"({"id":"v","tipo":"parametro","nombre":"Temperatura","etiqueta":"  "})")),
              u"Temperatura"_s);
}

TEST(ElementoParaInsertar, IdNuevoDesbloqueadoColocadoYConSuDestino)
{
    // The initial screen is the second one, so the check for d2 below would fail if the first
    // screen of the list were taken instead.
    const Diagrama documento = Diagrama::desdeJson(Json::parse(
        R"({"version":1,"pantallaInicialId":"d2","pantallas":[{"id":"d1","nombre":"Uno"},{"id":"d2","nombre":"Dos"}]})"));
    const QSizeF pantalla(1920, 1080);
    // A la inicial de donde se guardó: a la inicial de aquí.
    const auto inicio = ComandosPlantillas::elementoParaInsertar(
        elemento(R"({"id":"b","tipo":"boton","marco":{"x":0,"y":0,"ancho":200,"alto":60},"bloqueado":true,)"
                 R"("accion":{"tipo":"irAPantalla","pantallaId":"__inicio__"}})"),
        {960, 540}, pantalla, documento);
    // The inserted element must not keep the id it was saved with, or inserting the same template
    // twice would repeat it in the document.
    EXPECT_NE(inicio->id(), u"b"_s);
    EXPECT_FALSE(inicio->bloqueado());
    EXPECT_EQ(inicio->marco().x(), 860);
    // The height is 60, so 540 - 30 = 510.
    EXPECT_EQ(inicio->marco().y(), 510);
    // The `__inicio__` mark is replaced by the id of this document's initial screen, so the button
    // no longer depends on where it was saved.
    EXPECT_EQ(accionDe(*inicio)->pantallaId(), std::optional<QString>(u"d2"_s));
    // A una pantalla que este documento no tiene: sin destino.
    const auto perdido = ComandosPlantillas::elementoParaInsertar(
        elemento(
            R"({"id":"b","tipo":"boton","marco":{"ancho":200,"alto":60},"accion":{"tipo":"irAPantalla","pantallaId":"otra"}})"),
        {960, 540}, pantalla, documento);
    // The button is still one that goes to a screen; it just has none chosen, instead of pointing
    // to an id that leads nowhere here.
    EXPECT_EQ(accionDe(*perdido)->tipo(), TipoAccionBoton::irAPantalla);
    EXPECT_FALSE(accionDe(*perdido)->pantallaId());
    // Una que sí tiene: se queda.
    const auto bien = ComandosPlantillas::elementoParaInsertar(
        elemento(
            R"({"id":"b","tipo":"boton","marco":{"ancho":200,"alto":60},"accion":{"tipo":"irAPantalla","pantallaId":"d1"}})"),
        {960, 540}, pantalla, documento);
    EXPECT_EQ(accionDe(*bien)->pantallaId(), std::optional<QString>(u"d1"_s));
}

TEST(DecidirReasignar, SegunElCatalogoElOrigenYLosAjenos)
{
    // What makes the difference between the two is `controlUuid`: one names the equipment u1 and
    // the other names none.
    const Json conEquipo = Json::parse(R"({"elementos":[{"controlUuid":"u1","parametroId":1}]})");
    const Json sinEquipo = Json::parse(R"({"elementos":[{"tipo":"texto"}]})");
    const QString aqui = u"cloud-aqui"_s;
    struct Caso
    {
        const char* que;
        Json json;
        // Absent and empty are different answers: absent means that the catalogue has not loaded,
        // and empty that it has and nothing falls outside it.
        std::optional<QSet<QString>> fuera;
        std::optional<QString> destino, origen;
        QSet<QString> ajenos;
        bool deOtra, conEquipos;
    };
    // Without a destination cloud both answers are false, whatever the rest says. With the
    // catalogue loaded, `fuera` decides and the origin is not needed. Without it, the origin is
    // compared with the destination, and a different one counts only if there is equipment.
    // Equipment listed in `ajenos` is discounted, so in the last case u1 leaves nothing to
    // reassign.
    const std::vector<Caso> casos = {
        {"sin cloud aquí", conEquipo, QSet<QString>{u"u1"_s}, std::nullopt, u"otro"_s, {}, false, false},
        {"con equipos de fuera", conEquipo, QSet<QString>{u"u1"_s}, aqui, std::nullopt, {}, true, true},
        {"todo de aquí", conEquipo, QSet<QString>{}, aqui, aqui, {}, false, true},
        {"catálogo sin cargar, otro origen", conEquipo, std::nullopt, aqui, u"otro"_s, {}, true, true},
        {"catálogo sin cargar, mismo origen", conEquipo, std::nullopt, aqui, aqui, {}, false, true},
        {"catálogo sin cargar, sin equipos", sinEquipo, std::nullopt, aqui, u"otro"_s, {}, false, false},
        {"solo equipos ajenos del documento",
         conEquipo,
         QSet<QString>{},
         aqui,
         aqui,
         {u"u1"_s},
         false,
         false},
    };
    for (const Caso& c : casos) {
        const auto d = ComandosPlantillas::decidir(c.json, c.fuera, c.destino, c.origen, c.ajenos);
        EXPECT_EQ(d.deOtraInstalacion, c.deOtra) << c.que;
        EXPECT_EQ(d.conEquipos, c.conEquipos) << c.que;
    }
}

// ─── El diálogo de guardar ───────────────────────────────────────────────────────────────────────

class DialogoGuardar : public testing::Test, public ConNavegador
{
protected:
    void SetUp() override { montar(QSize(1000, 760)); }
    // Starts the dialog without waiting for its answer, which arrives later in the shared object:
    // `terminada` says that it has closed and `valor` what was chosen, or nothing if it was
    // cancelled.
    std::shared_ptr<Respuesta<std::optional<DatosPlantilla>>>
    abrir(QString inicial, ContenidoPlantilla contenido, QList<GrupoPlantillas> grupos = {})
    {
        auto r =
            lanzar(pedirDatosPlantilla(pagina, std::move(grupos), std::move(inicial), std::move(contenido)));
        // Gives the dialog time to open before the tests look for its widgets.
        avanzar(400ms);
        return r;
    }
    // Looked up on each call instead of being kept, because one test opens the dialog twice and
    // each opening has its own field.
    QLineEdit* nombre() const { return enDialogo<QLineEdit>(u"nombrePlantilla"_s); }
    QAbstractButton* guardar() const { return enDialogo<QAbstractButton>(u"guardarPlantilla"_s); }
};

TEST_F(DialogoGuardar, NombreSeleccionadoRecortadoYGrupoNuevo)
{
    const auto r = abrir(u"Sala"_s, {.elemento = elemento(R"({"id":"t","tipo":"texto","texto":"Sala"})")},
                         {g(1, "A"), g(2, "B", 1)});
    ASSERT_TRUE(nombre());
    EXPECT_EQ(nombre()->selectedText(), u"Sala"_s);
    EXPECT_TRUE(guardar()->isEnabled());
    // Lo tecleado sustituye al nombre; en blanco no se puede guardar.
    QTest::keyClicks(nombre(), u"   "_s);
    EXPECT_FALSE(guardar()->isEnabled());
    nombre()->setText(u"  Murales  "_s);
    EXPECT_TRUE(guardar()->isEnabled());

    auto* grupos = enDialogo<DesplegableEditor>(u"grupoPlantilla"_s);
    ASSERT_TRUE(grupos);
    QStringList opciones;
    for (const auto& o : grupos->opciones())
        opciones << o.etiqueta;
    // "Sin grupo" goes first, then the groups with their routes, and the new one last. With two
    // groups that last option is number 3, the one chosen below.
    EXPECT_EQ(opciones, QStringList({u"Sin grupo"_s, u"A"_s, u"A › B"_s, u"Nuevo grupo…"_s}));
    EXPECT_EQ(grupos->textoMostrado(), u"Sin grupo"_s);
    grupos->abrir();
    avanzar(300ms);
    grupos->elegir(3);
    avanzar(400ms);
    // Choosing a new group adds a second condition: the name is valid by now, but the button stays
    // off until the group has one too.
    EXPECT_FALSE(guardar()->isEnabled()) << "un grupo nuevo sin nombre";
    auto* nuevo = enDialogo<QLineEdit>(u"grupoNuevoPlantilla"_s);
    ASSERT_TRUE(nuevo && nuevo->isVisible());
    nuevo->setText(u" Cámaras "_s);
    EXPECT_TRUE(guardar()->isEnabled());
    pulsar(u"guardarPlantilla"_s);
    ASSERT_TRUE(r->terminada);
    ASSERT_TRUE(r->valor);
    EXPECT_EQ(r->valor->nombre, u"Murales"_s);
    // The dialog returns the name of the new group, trimmed, and no id. The two fields exclude
    // each other, and creating the group is left to whoever receives the answer.
    EXPECT_EQ(r->valor->grupoNuevo, std::optional<QString>(u"Cámaras"_s));
    EXPECT_FALSE(r->valor->grupoId);
}

TEST_F(DialogoGuardar, SinGrupoYUnGrupoQueYaExiste)
{
    auto r =
        abrir(u"Uno"_s, {.elemento = elemento(R"({"id":"t","tipo":"texto"})")}, {g(1, "A"), g(2, "B", 1)});
    pulsar(u"guardarPlantilla"_s);
    // A value with neither an id nor a new name means saving without a group, which is not the
    // same as cancelling, where there is no value at all.
    ASSERT_TRUE(r->valor);
    EXPECT_FALSE(r->valor->grupoId);
    EXPECT_FALSE(r->valor->grupoNuevo);

    r = abrir(u"Dos"_s, {.elemento = elemento(R"({"id":"t","tipo":"texto"})")}, {g(1, "A"), g(2, "B", 1)});
    auto* grupos = enDialogo<DesplegableEditor>(u"grupoPlantilla"_s);
    grupos->abrir();
    avanzar(300ms);
    // This 2 is the position in the drop-down, where 0 is "Sin grupo" and 1 is A. It happens to
    // match the id of B, which is what the answer carries.
    grupos->elegir(2);
    avanzar(300ms);
    pulsar(u"guardarPlantilla"_s);
    ASSERT_TRUE(r->valor);
    EXPECT_EQ(r->valor->grupoId, std::optional<qint64>(2));
    EXPECT_FALSE(r->valor->grupoNuevo);
}

TEST_F(DialogoGuardar, InsigniaYNotaSegunLoQueSeGuarda)
{
    const auto valor = elemento(R"({"id":"v","tipo":"parametro","nombre":"T"})");
    const auto texto = elemento(R"({"id":"t","tipo":"texto"})");
    const PantallaDiagrama conValor =
        PantallaDiagrama().copyWith({.elementos = QList<PunteroElemento>{texto, valor}});
    // The text is repeated with a new id, so the set has three elements with different ids, and
    // the badge counts them.
    const PantallaDiagrama conjunto =
        PantallaDiagrama().copyWith({.elementos = QList<PunteroElemento>{texto, valor, texto->conIdNuevo()}});
    EXPECT_EQ(DatosPlantillaDialogo::etiquetaInsignia({.conjunto = conjunto}), u"3 elementos"_s);
    EXPECT_EQ(DatosPlantillaDialogo::etiquetaInsignia({.pantalla = conValor}), u"Pantalla"_s);
    EXPECT_EQ(DatosPlantillaDialogo::etiquetaInsignia({.elemento = valor}), u"Parámetro"_s);
    // The note depends on what is being saved and not just on its content: the set holds the same
    // parameter as the screen and has no note.
    EXPECT_TRUE(DatosPlantillaDialogo::nota({.pantalla = conValor}));
    EXPECT_FALSE(DatosPlantillaDialogo::nota({.conjunto = conjunto})) << "un conjunto no lleva nota";
    EXPECT_FALSE(DatosPlantillaDialogo::nota({.elemento = texto}));

    const auto r = abrir(u"Pantalla"_s, {.pantalla = conValor});
    auto* nota = enDialogo<QLabel>(u"notaPlantilla"_s);
    ASSERT_TRUE(nota);
    EXPECT_TRUE(nota->text().contains(u"en otra habrá que volver a elegirlos"_s));
    // Clicking outside counts as cancelling: the dialog does finish, so whoever waits for it is
    // released, but without a value.
    clicFuera();
    EXPECT_TRUE(r->terminada);
    EXPECT_FALSE(r->valor);
}
