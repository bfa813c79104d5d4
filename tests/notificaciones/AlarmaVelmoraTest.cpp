// La regla de alarma del producto sin red: de su fila (con hijos, sin ellos, con textos donde van números)
// al registro, sus textos de número, duración y condición, el orden de la lista y los avisos que da.

#include "NombreCaso.h"

#include "Main/Notificaciones/AlarmaVelmora.h"
#include "Main/Notificaciones/AlarmasVelmoraServicio.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using Json = nlohmann::ordered_json;

namespace AlarmaVelmoraTest {

// An empty valor means there is no number, and the text is then a lone dash even if a unit is
// given. An empty unidad must not leave a space at the end.
struct CasoNumero
{
    std::string nombre;
    std::optional<double> valor;
    QString unidad;
    QString texto;
};

class NumeroConUnidad : public testing::TestWithParam<CasoNumero>
{
};

// The number is rounded to two decimals first and loses its trailing zeros afterwards. That order
// is what turns 2.999 into 3.00 and then 3.
TEST_P(NumeroConUnidad, RedondeaQuitaCerosYPoneComa)
{
    EXPECT_EQ(AlarmaVelmora::numeroConUnidad(GetParam().valor, GetParam().unidad), GetParam().texto);
}

// Two cases are easy to break. -0.001 rounds to zero and must not keep its minus sign. 2.125 is
// exact in binary, so it is a real tie, and it goes up to 2,13 rather than to the even 2,12.
INSTANTIATE_TEST_SUITE_P(Alarmas, NumeroConUnidad,
                         testing::Values(CasoNumero{"ninguno", std::nullopt, u"ºC"_s, u"—"_s},
                                         CasoNumero{"entero_con_unidad", 5.0, u"ºC"_s, u"5 ºC"_s},
                                         CasoNumero{"real_entero", 3.0, u"bar"_s, u"3 bar"_s},
                                         CasoNumero{"redondea_a_entero", 2.999, {}, u"3"_s},
                                         CasoNumero{"cero_de_sobra", 7.10, {}, u"7,1"_s},
                                         CasoNumero{"dos_decimales", 12.25, {}, u"12,25"_s},
                                         CasoNumero{"negativo", -0.1, {}, u"-0,1"_s},
                                         CasoNumero{"negativo_entero", -12.0, u"ºC"_s, u"-12 ºC"_s},
                                         CasoNumero{"casi_cero_negativo", -0.001, {}, u"0"_s},
                                         CasoNumero{"tres_decimales", 2.125, u"%"_s, u"2,13 %"_s}),
                         NombreCaso());

struct CasoDuracion
{
    int minutos;
    QString texto;
};

class DuracionTexto : public testing::TestWithParam<CasoDuracion>
{
};

TEST_P(DuracionTexto, MinutosHorasYDias)
{
    EXPECT_EQ(AlarmaVelmora::duracionTexto(GetParam().minutos), GetParam().texto);
}

// Zero and negative minutes both read as at once. A part that is zero is left out, so 60 is 1 h
// and 61 is 1 h 1 min. Hours keep counting past a day: 1500 minutes are 25 h.
INSTANTIATE_TEST_SUITE_P(Alarmas, DuracionTexto,
                         testing::Values(CasoDuracion{-5, u"al momento"_s}, CasoDuracion{0, u"al momento"_s},
                                         CasoDuracion{1, u"1 min"_s}, CasoDuracion{59, u"59 min"_s},
                                         CasoDuracion{60, u"1 h"_s}, CasoDuracion{61, u"1 h 1 min"_s},
                                         CasoDuracion{90, u"1 h 30 min"_s}, CasoDuracion{1440, u"24 h"_s},
                                         CasoDuracion{1500, u"25 h"_s}),
                         NombreCaso());

struct CasoCondicion
{
    std::string nombre;
    std::string fila;
    QString texto;
};

class CondicionTexto : public testing::TestWithParam<CasoCondicion>
{
};

TEST_P(CondicionTexto, CadaCondicionConSuDuracion)
{
    // The case goes through desdeFila instead of filling the fields by hand, so it covers both the
    // reading of the condition and its text.
    const auto a = AlarmaVelmora::desdeFila(Json::parse(GetParam().fila));
    ASSERT_TRUE(a.ok()) << a.error().toStdString();
    EXPECT_EQ(a->condicionTexto(), GetParam().texto);
}

// The three ids that a row needs to be accepted. The piece ends in a comma and is joined to its
// neighbours as adjacent literals, so what follows must bring at least one more key and the
// closing brace, or the JSON will not parse.
#define BASE R"("id":1,"instalacion_id":2,"parametro_id":3,)"
// The label of an equality replaces both number and unit, so the x is not shown. The no-data
// condition ignores its valor of 4 and tells only the duration. An unknown condition is read as
// menor, a missing valor is written as a dash, and without duration_min the text has no duration
// part.
INSTANTIATE_TEST_SUITE_P(
    Alarmas, CondicionTexto,
    testing::Values(
        CasoCondicion{"menor", "{" BASE R"("condicion":"menor","valor":5,"unidad":"ºC","duracion_min":30})",
                      u"Baja de 5 ºC durante 30 min"_s},
        CasoCondicion{"mayor", "{" BASE R"("condicion":"mayor","valor":7.5,"unidad":"bar"})",
                      u"Sube de 7,5 bar"_s},
        CasoCondicion{"rango", "{" BASE R"("condicion":"fuera_rango","valor":2,"valor2":8,"unidad":"ºC"})",
                      u"Fuera de 2 – 8 ºC"_s},
        CasoCondicion{"igual_etiqueta",
                      "{" BASE R"("condicion":"igual","valor":1,"valor_etiqueta":"Marcha","unidad":"x"})",
                      u"Igual a Marcha"_s},
        CasoCondicion{"igual_sin_etiqueta", "{" BASE R"("condicion":"igual","valor":1})", u"Igual a 1"_s},
        CasoCondicion{"sin_datos", "{" BASE R"("condicion":"sin_datos","valor":4,"duracion_min":60})",
                      u"Sin datos durante 1 h"_s},
        CasoCondicion{"desconocida_es_menor", "{" BASE R"("condicion":"xyz","valor":1})", u"Baja de 1"_s},
        CasoCondicion{"sin_valor", "{" BASE R"("condicion":"mayor"})", u"Sube de —"_s}),
    NombreCaso());

TEST(AlarmaVelmoraFila, LeeCadaColumnaConSuTipoYLosHijosIncrustados)
{
    // The row mixes good values with odd ones on purpose: a blank name, an id written as a real, a
    // duration with decimals, a date that is not one, and children of the wrong shape.
    const auto a = AlarmaVelmora::desdeFila(Json::parse(R"({
        "id": 9, "creador_id": "u-1", "nombre": "  ", "instalacion_id": 4, "control_uuid": "c-1",
        "parametro_id": 77.0, "control_nombre": "Cámara", "parametro_nombre": "Temperatura", "unidad": "ºC",
        "condicion": "fuera_rango", "valor": 2, "valor2": 8.5, "valor_etiqueta": null, "duracion_min": 45.9,
        "activa": false, "ambito": "modelo", "modelo_library": "lib-7", "library_parameter": 12,
        "instalaciones_ids": [4, 6],
        "alarmas_velmora_estado": [
            {"instalacion_id": 4, "control_nombre": "A", "disparada_en": "2026-01-02T10:00:00+00:00",
             "ultimo_valor": 9, "ultima_comprobacion": "2026-01-02T10:15:00.123456+00:00"},
            {"instalacion_id": 6, "control_nombre": "B", "disparada_en": "no es fecha"}],
        "alarmas_velmora_destinatarios": [{"usuario_id": "u-2"}, {"otra": 1}, {"usuario_id": 5}, 3],
        "alarmas_velmora_exclusiones": [{"usuario_id": null}, {"usuario_id": "u-3"}]})"));
    ASSERT_TRUE(a.ok()) << a.error().toStdString();
    EXPECT_EQ(a->id, 9);
    EXPECT_EQ(a->parametro_id, 77);
    // A name made only of spaces counts as no name, and the title then comes from the parameter,
    // not from the control.
    EXPECT_EQ(a->titulo(), u"Temperatura"_s);
    EXPECT_EQ(a->condicion, CondicionAlarma::fueraRango);
    EXPECT_EQ(a->valor, 2.0);
    EXPECT_EQ(a->valor2, 8.5);
    EXPECT_EQ(a->valor_etiqueta, QString());
    // The decimals are cut, not rounded: 45.9 gives 45.
    EXPECT_EQ(a->duracion_min, 45);
    EXPECT_FALSE(a->activa);
    EXPECT_TRUE(a->ambito);
    EXPECT_EQ(a->modelo_library, u"lib-7"_s);
    EXPECT_EQ(a->library_parameter, 12);
    EXPECT_EQ(a->instalaciones_ids, (QList<qint64>{4, 6}));
    ASSERT_EQ(a->estados.size(), 2);
    EXPECT_TRUE(a->estados[0].disparada_en.has_value());
    // This time has six decimals in its seconds and the one above has none; both must be read.
    EXPECT_TRUE(a->estados[0].ultima_comprobacion.has_value());
    // Una fecha que no se lee no dispara.
    EXPECT_FALSE(a->estados[1].disparada_en.has_value());
    // Entries without a usable usuario_id are skipped without rejecting the row: the object with
    // another key, the bare 3 and, among the exclusions, the null. A numeric id is kept as text,
    // so 5 becomes "5".
    EXPECT_EQ(a->destinatarios, (QStringList{u"u-2"_s, u"5"_s}));
    EXPECT_EQ(a->exclusiones, QStringList{u"u-3"_s});
    // En pausa: tiene disparo pero no avisa.
    EXPECT_TRUE(a->disparadaEn().has_value());
    EXPECT_FALSE(a->disparada());
    // The first state carries a 9, yet this rule offers no last value of its own.
    EXPECT_EQ(a->ultimoValor(), std::nullopt);
}

struct CasoFila
{
    std::string nombre;
    std::string fila;
    bool valida;
};

class FilasDudosas : public testing::TestWithParam<CasoFila>
{
};

// A wrong id, a text inside instalaciones_ids or a malformed state rejects the whole row. A child
// column that is not a list is tolerated, and so is an unknown key such as x, which is there to
// follow the comma of BASE.
TEST_P(FilasDudosas, RechazaSoloLoQueNoSePuedeLeer)
{
    const auto a = AlarmaVelmora::desdeFila(Json::parse(GetParam().fila));
    EXPECT_EQ(a.ok(), GetParam().valida);
}

INSTANTIATE_TEST_SUITE_P(
    Alarmas, FilasDudosas,
    testing::Values(
        CasoFila{"minima", "{" BASE R"("x":0})", true},
        CasoFila{"id_en_texto", R"({"id":"1","instalacion_id":2,"parametro_id":3})", false},
        CasoFila{"sin_parametro", R"({"id":1,"instalacion_id":2})", false},
        CasoFila{"instalacion_en_texto", R"({"id":1,"instalacion_id":"2","parametro_id":3})", false},
        CasoFila{"lista_instalaciones_con_texto", "{" BASE R"("instalaciones_ids":[1,"2"]})", false},
        CasoFila{"estado_no_objeto", "{" BASE R"("alarmas_velmora_estado":[1]})", false},
        CasoFila{"estado_sin_instalacion", "{" BASE R"("alarmas_velmora_estado":[{}]})", false},
        CasoFila{"hijos_que_no_son_listas",
                 "{" BASE R"("alarmas_velmora_estado":{},"alarmas_velmora_destinatarios":"x"})", true},
        CasoFila{"no_es_objeto", "[1]", false}),
    NombreCaso());

TEST(AlarmaVelmoraFila, NumerosEnTextoSonNingunoYLoAusenteTomaSuValor)
{
    // Numbers written as text are treated by column: in the ids they reject the row, but in these
    // columns they count as missing, and the duration becomes 0. Columns that are absent take
    // their defaults, active and menor.
    const auto a = AlarmaVelmora::desdeFila(Json::parse(
        "{" BASE R"("valor":"5","valor2":"8","library_parameter":"3","duracion_min":"30","ambito":"lectura",
                    "instalaciones_ids":null})"));
    ASSERT_TRUE(a.ok());
    EXPECT_EQ(a->valor, std::nullopt);
    EXPECT_EQ(a->valor2, std::nullopt);
    EXPECT_EQ(a->library_parameter, std::nullopt);
    EXPECT_EQ(a->duracion_min, 0);
    EXPECT_FALSE(a->ambito);
    EXPECT_TRUE(a->activa);
    EXPECT_EQ(a->instalaciones_ids, std::nullopt);
    EXPECT_EQ(a->condicion, CondicionAlarma::menor);
    // An empty list is not the same as null: null leaves instalaciones_ids without a value, while
    // [] gives a value that is an empty list. Merging the two would lose that difference.
    const auto vacia = AlarmaVelmora::desdeFila(Json::parse("{" BASE R"("instalaciones_ids":[]})"));
    ASSERT_TRUE(vacia.ok());
    ASSERT_TRUE(vacia->instalaciones_ids.has_value());
    EXPECT_TRUE(vacia->instalaciones_ids->isEmpty());
}
#undef BASE

// Builds a rule by model with one triggered state for each pair in disparos, plus as many
// untriggered states as equipos says. It goes through desdeFila, so the times are read as in a
// real row.
AlarmaVelmora regla(qint64 id, bool activa, std::vector<std::pair<qint64, std::string>> disparos,
                    int equipos = 0)
{
    Json fila = {
        {"id", id}, {"instalacion_id", 1}, {"parametro_id", 1}, {"activa", activa}, {"ambito", "modelo"}};
    // Starts as an array so that a rule without states carries an empty list and not a null.
    Json estados = Json::array();
    for (const auto& [instalacion, hora] : disparos)
        estados.push_back({{"instalacion_id", instalacion}, {"disparada_en", hora}});
    // These ids start at 100 to stay apart from the small ones used in disparos.
    for (int i = 0; i < equipos; ++i)
        estados.push_back({{"instalacion_id", 100 + i}});
    fila["alarmas_velmora_estado"] = estados;
    auto a = AlarmaVelmora::desdeFila(fila);
    // EXPECT and not ASSERT, because the ASSERT macros return without a value and cannot be used
    // in a function that returns one.
    EXPECT_TRUE(a.ok());
    return a.valor();
}

TEST(AlarmaVelmoraLista, DisparadasPrimeroPorSuDisparoMasNuevoYLasDemasEnSuOrden)
{
    // Rule 4 goes before 2 because its newest trigger counts, the one on 2 January, not its first,
    // which is older than that of 2. Rule 3 has the latest trigger of them all but is paused, so
    // it stays with the untriggered ones, which keep their order: 1, 3, 5.
    const QList<AlarmaVelmora> lista{
        regla(1, true, {}),
        regla(2, true, {{1, "2026-01-01T10:00:00Z"}}),
        regla(3, false, {{1, "2026-01-03T10:00:00Z"}}),
        regla(4, true, {{1, "2026-01-01T09:00:00Z"}, {2, "2026-01-02T09:00:00Z"}}),
        regla(5, true, {}),
    };
    QList<qint64> ids;
    for (const AlarmaVelmora& a : AlarmasVelmoraServicio::ordenar(lista))
        ids << a.id;
    EXPECT_EQ(ids, (QList<qint64>{4, 2, 1, 3, 5}));
}

TEST(AlarmaVelmoraTextos, EstadoYAmbitoDeUnaReglaPorModelo)
{
    // Without states there are no devices yet, so the text says it is still looking for them
    // instead of counting zero.
    EXPECT_EQ(regla(1, true, {}).estadoPorModeloTexto(), u"Buscando equipos…"_s);
    EXPECT_EQ(regla(1, true, {}, 1).estadoPorModeloTexto(), u"Vigilando 1 equipo"_s);
    EXPECT_EQ(regla(1, true, {}, 3).estadoPorModeloTexto(), u"Vigilando 3 equipos"_s);
    EXPECT_EQ(regla(1, true, {{1, "2026-01-01T10:00:00Z"}}).estadoPorModeloTexto(),
              u"1 de 1 equipo avisando"_s);
    // The total adds triggered and untriggered states, 1 + 2 = 3, and it is the total that decides
    // between singular and plural.
    EXPECT_EQ(regla(1, true, {{1, "2026-01-01T10:00:00Z"}}, 2).estadoPorModeloTexto(),
              u"1 de 3 equipos avisando"_s);
    auto a = regla(1, true, {});
    // Only installation 4 has a name here, so 5 stands for one whose name is not known.
    const QHash<qint64, QString> nombres{{4, u"Súper Centro"_s}};
    // The rule was built without instalaciones_ids, and no list means all the installations.
    EXPECT_EQ(a.ambitoTexto(nombres), u"en todas tus instalaciones"_s);
    a.instalaciones_ids = QList<qint64>{4};
    EXPECT_EQ(a.ambitoTexto(nombres), u"en Súper Centro"_s);
    // A single installation is named only if its name is known; otherwise it is counted. With two,
    // the count is used even though 4 has a name.
    a.instalaciones_ids = QList<qint64>{5};
    EXPECT_EQ(a.ambitoTexto(nombres), u"en 1 instalación"_s);
    a.instalaciones_ids = QList<qint64>{4, 5};
    EXPECT_EQ(a.ambitoTexto(nombres), u"en 2 instalaciones"_s);
}

} // namespace AlarmaVelmoraTest
