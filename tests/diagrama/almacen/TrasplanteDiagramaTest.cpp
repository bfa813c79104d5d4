// Paso de diagramas a otra instalación: referencias de un JSON, emparejamiento por nombre y modelo,
// traducción de parámetros y reescritura; catálogos leídos del simulador del cloud con un equipo que
// falla, y un diagrama publicado en un enlace y vuelto a publicar en el de otra instalación.

#include "BaseDatosPrueba.h"
#include "Esperar.h"
#include "NubePrueba.h"
#include "ServidorBackendPrueba.h"

#include "Diagrama/Almacen/DiagramaRepositorio.h"
#include "Diagrama/Almacen/TrasplanteDiagrama.h"
#include "Dravium/DraviumCliente.h"
#include "Plataforma/Backend/AuthBackend.h"
#include "Plataforma/Backend/ClienteBackend.h"

#include <gtest/gtest.h>

#include <QCoroTask>

#include <map>
#include <memory>

using namespace Qt::StringLiterals;
using Json = nlohmann::ordered_json;

namespace TrasplanteDiagramaTest {

// Lets a test start a read and look at whether it has finished without waiting for it. QCoro tasks
// start when called, so the request is already under way on return. The task is taken by value so
// that it lives in the coroutine frame while suspended, and destino must outlive it.
template <typename T> QCoro::Task<> apuntarEn(QCoro::Task<T> tarea, std::optional<T>* destino)
{
    destino->emplace(co_await std::move(tarea));
}

// Without libreria the parameter has no library number, and can be matched by name alone.
ParametroControl parametro(qint64 id, const QString& nombre, std::optional<qint64> libreria = std::nullopt)
{
    ParametroControl p;
    p.id = id;
    p.nombre = nombre;
    p.parametroLibreria = libreria;
    return p;
}

// A modelo of nullopt stands for a device whose model is not known, which limits the pairing to
// its name.
EquipoConCatalogo equipo(const QString& uuid, const QString& nombre, std::optional<QString> modelo,
                         const QList<ParametroControl>& parametros = {})
{
    ControlDravium c;
    c.uuid = uuid;
    c.nombre = nombre;
    c.library = std::move(modelo);
    return EquipoConCatalogo(c, parametros);
}

// The use count is fixed at 1, since the tests built on this check pairs and coverage, not uses.
EquipoReferenciado referenciado(const QString& uuid, const QString& nombre,
                                QMap<qint64, QString> parametros = {})
{
    return EquipoReferenciado{uuid, nombre, std::move(parametros), 1};
}

// Pareja de cada equipo ("" sin pareja), en el orden del emparejamiento.
std::vector<std::pair<std::string, std::string>> parejas(const EmparejamientoEquipos& e)
{
    // A vector rather than a map, so that comparisons also check the order and a repeated uuid
    // would show.
    std::vector<std::pair<std::string, std::string>> r;
    for (const auto& [uuid, destino] : e)
        r.emplace_back(uuid.toStdString(), destino ? destino->uuid().toStdString() : std::string());
    return r;
}

// Diagrama de la instalación de origen: un calculado, parámetros, textos con valores, alarmas, un
// elemento de un tipo desconocido y un equipo de otra instalación.
const char* const documentoOrigen = R"({
  "version": 1, "pantallaInicialId": "p1",
  "calculados": [{"id": "c1", "nombre": "Media", "expresion": "a", "entradas": [
    {"nombre": "a", "fuente": {"controlUuid": "o-camara1", "parametroId": 1, "nombre": "Temperatura",
                               "equipo": "Cámara 1"}}]}],
  "controlesAjenos": {"x-ajeno": {"cloud": "inst-otra"}},
  "pantallas": [{"id": "p1", "nombre": "Planta", "elementos": [
    {"id": "e1", "tipo": "parametro", "controlUuid": "o-camara1", "parametroId": 2, "nombre": "Consigna",
     "equipo": "Cámara 1"},
    {"id": "e2", "tipo": "texto", "texto": "{t} {h}", "valores": [
      {"clave": "t", "fuente": {"controlUuid": "o-camara1", "parametroId": 3, "nombre": "Presión Aspiración",
                                "equipo": ""}},
      {"clave": "h", "fuente": {"controlUuid": "o-camara1", "parametroId": 4, "nombre": "Humedad",
                                "equipo": ""}}]},
    {"id": "e3", "tipo": "parametro", "controlUuid": "o-camara1b", "parametroId": 1, "nombre": "Temperatura",
     "equipo": "Cámara 1"},
    {"id": "e4", "tipo": "parametro", "controlUuid": "o-central", "parametroId": 10,
     "nombre": "Presión de aspiración", "equipo": "Central"},
    {"id": "e5", "tipo": "parametro", "controlUuid": "o-central", "parametroId": 11, "nombre": "Estado compresor",
     "equipo": "Central"},
    {"id": "e6", "tipo": "alarmas", "controlUuid": "o-central", "equipo": "Central"},
    {"id": "e7", "tipo": "sinSoporte", "estados": [{"fuente": {"controlUuid": "o-sin-modelo", "parametroId": 20,
      "nombre": "Temperatura", "equipo": "Evaporador viejo"}, "operador": "mayor", "valor": 5}]},
    {"id": "e8", "tipo": "parametro", "controlUuid": "x-ajeno", "parametroId": 7, "nombre": "Ajena",
     "equipo": "Otra"}]}]
})";

// Lo que hace el editor al reasignar: catálogo de destino, equipos referenciados (salvo los ajenos y
// los que ya son del destino), catálogo de origen de esos equipos y emparejamiento de los demás.
struct Reasignacion
{
    // Empty when the device list of the destination could not be read. In that case reasignar
    // returns at once and the other fields stay empty.
    std::optional<QList<EquipoConCatalogo>> destino;
    // Stays empty if the origin could not be read. Pairing then goes on without models, by name.
    CatalogoOrigen origen;
    QList<EquipoReferenciado> referenciados;
    // Runs parallel to referenciados: entry i is the pair of referenced device i, and the tests
    // index both with the same number.
    EmparejamientoEquipos emparejamiento;
};

// The order matters: the destination uuids decide what to skip, the remaining references decide
// which origin devices to request, and both catalogues feed the pairing.
Reasignacion reasignar(DraviumCliente* cliente, const Json& documento)
{
    Reasignacion r;
    r.destino = esperar(equiposConCatalogo(cliente, u"inst-destino"_s));
    if (!r.destino)
        return r;
    // The uuid listed under controlesAjenos in documentoOrigen. Left out here it gets no pair, so
    // trasladarJson leaves it alone.
    QSet<QString> ignorar{u"x-ajeno"_s};
    QSet<QString> enDestino;
    // Devices already in the destination need no pair, so a document that was partly moved keeps
    // those references.
    for (const EquipoConCatalogo& e : *r.destino)
        enDestino.insert(e.uuid());
    r.referenciados = equiposReferenciados(documento, ignorar + enDestino);
    // Limits the origin read to devices the document uses, which avoids asking for the parameters
    // of the rest.
    QSet<QString> buscados;
    for (const EquipoReferenciado& e : r.referenciados)
        buscados.insert(e.controlUuid);
    // A failed read is not an error here: r.origen stays empty and the pairing continues with less
    // information.
    if (auto origen = esperar(equiposConCatalogo(cliente, u"inst-origen"_s, buscados)))
        r.origen = catalogoPorUuid(*origen);
    r.emparejamiento = emparejarEquipos(r.referenciados, *r.destino, r.origen);
    return r;
}

// Referencias del JSON por id de elemento o clave de valor: "<equipo>#<parámetro>".
std::map<std::string, std::string> referencias(const Json& documento)
{
    // Flattens the references to a map so that a whole move can be compared at once. It knows the
    // shape of documentoOrigen and reads just its first calculated parameter and its first screen.
    std::map<std::string, std::string> r;
    // A reference without a parameter gets -1, so the alarms element e6 appears as "d-central#-1".
    const auto ref = [](const Json& o) {
        return o.value("controlUuid", std::string()) + "#" + std::to_string(o.value("parametroId", -1));
    };
    r["c1.a"] = ref(documento["calculados"][0]["entradas"][0]["fuente"]);
    for (const Json& e : documento["pantallas"][0]["elementos"]) {
        const std::string id = e["id"].get<std::string>();
        // A text element such as e2 has no device of its own. Its references are in "valores" and
        // come out as e2.t and e2.h.
        if (e.contains("controlUuid"))
            r[id] = ref(e);
        for (const Json& v : e.value("valores", Json::array()))
            r[id + "." + v["clave"].get<std::string>()] = ref(v["fuente"]);
        // The key is the same for each state of an element, so this suits elements with a single
        // state, like e7.
        for (const Json& s : e.value("estados", Json::array()))
            r[id + ".estado"] = ref(s["fuente"]);
    }
    return r;
}

} // namespace TrasplanteDiagramaTest

using namespace TrasplanteDiagramaTest;

TEST(TrasplanteDiagrama, NormalizaBlancosMayusculasYDiacriticos)
{
    // The fourth case starts from a separate combining mark and must end like a composed letter.
    // The letters in the last one have no Unicode decomposition, so removing marks leaves them as
    // they are.
    const std::pair<QString, QString> casos[] = {
        {u"  Presión Aspiración "_s, u"presion aspiracion"_s},
        {u"CÁMARA 1"_s, u"camara 1"_s},
        {u"Ñandú Über çà"_s, u"nandu uber ca"_s},
        {u"e\u0301"_s, u"e"_s}, // letra y marca sin componer
        {u"ø ł"_s, u"ø ł"_s},   // letras propias, sin marca que quitar
    };
    for (const auto& [entrada, esperado] : casos)
        EXPECT_EQ(normalizarNombreTrasplante(entrada), esperado) << entrada.toStdString();
}

TEST(TrasplanteDiagrama, EquiposReferenciadosCuentaUsosParametrosYNombre)
{
    // Nested objects and arrays are searched at different depths. The last entries hold what must
    // not count fully: an empty uuid, a uuid that is not text, and a parameter id that is not an
    // integer.
    const Json json = Json::parse(R"({"a": [
        {"controlUuid": "A", "parametroId": 5, "nombre": "Temperatura"},
        {"x": {"controlUuid": "B", "equipo": "Bomba"}},
        {"controlUuid": "A", "parametroId": 7, "nombre": "Consigna", "equipo": ""},
        {"controlUuid": "A", "equipo": "Cámara 1"},
        {"controlUuid": "A", "parametroId": 5, "nombre": "Temp. nueva", "equipo": "Otro nombre"},
        {"controlUuid": "", "parametroId": 1}, {"controlUuid": 3, "parametroId": 1},
        {"controlUuid": "A", "parametroId": 9.5}]})");
    const auto equipos = equiposReferenciados(json);
    // Devices come in order of first appearance, A and then B. The empty uuid and the number 3 add
    // no device.
    ASSERT_EQ(equipos.size(), 2);
    EXPECT_EQ(equipos[0].controlUuid, u"A"_s);
    // Five objects name A, including the one with no parameter and the one with id 9.5.
    EXPECT_EQ(equipos[0].usos, 5);
    // The first name that is not empty wins: "" is passed over, "Cámara 1" is taken and "Otro
    // nombre" comes too late.
    EXPECT_EQ(equipos[0].equipo, u"Cámara 1"_s);
    // For parameter names the last one wins, so 5 ends as "Temp. nueva". The id 9.5 adds no entry
    // although its object counted as a use.
    const QMap<qint64, QString> parametrosA{{5, u"Temp. nueva"_s}, {7, u"Consigna"_s}};
    EXPECT_EQ(equipos[0].parametros, parametrosA);
    EXPECT_EQ(equipos[1].controlUuid, u"B"_s);
    EXPECT_EQ(equipos[1].equipo, u"Bomba"_s);
    EXPECT_TRUE(equipos[1].parametros.isEmpty());

    const auto sinA = equiposReferenciados(json, {u"A"_s});
    ASSERT_EQ(sinA.size(), 1);
    EXPECT_EQ(sinA[0].controlUuid, u"B"_s);
}

TEST(TrasplanteDiagrama, EmparejaPorNombreYDespuesPorModelo)
{
    // r1 and r2 share name and model, and r3 has no model. Together they cover a contested name,
    // the step to the model and a device that has just its name.
    const CatalogoOrigen origen =
        catalogoPorUuid({equipo(u"r1"_s, u"Cámara 1"_s, u"XR60"_s), equipo(u"r2"_s, u"Cámara 1"_s, u"XR60"_s),
                         equipo(u"r3"_s, u"Sala"_s, std::nullopt)});
    struct Caso
    {
        const char* nombre;
        QList<EquipoConCatalogo> candidatos;
        QList<EquipoReferenciado> referenciados;
        // Pairs of origin and destination uuid in the order of referenciados, with "" for a device
        // left without a pair.
        std::vector<std::pair<std::string, std::string>> esperado;
    };
    // In the first case r1 takes c1, whose name matches once normalised. r2 has the same name but
    // c1 is taken, so it falls back to model XR60 and gets c2, passing over the XC650 listed
    // earlier. Where both models are known, an equal name is not enough: "Cámara 1" as XC650 is
    // rejected for an XR60.
    const Caso casos[] = {
        {"el segundo de igual nombre toma otro del mismo modelo",
         {equipo(u"c-otro-modelo"_s, u"Otra"_s, u"XC650"_s), equipo(u"c2"_s, u"Evaporador"_s, u"XR60"_s),
          equipo(u"c1"_s, u"cámara 1"_s, u"XR60"_s)},
         {referenciado(u"r1"_s, u"Cámara 1"_s), referenciado(u"r2"_s, u"Cámara 1"_s)},
         {{"r1", "c1"}, {"r2", "c2"}}},
        {"sin otro del mismo modelo el segundo se queda sin pareja",
         {equipo(u"c-otro-modelo"_s, u"Otra"_s, u"XC650"_s), equipo(u"c1"_s, u"cámara 1"_s, u"XR60"_s)},
         {referenciado(u"r1"_s, u"Cámara 1"_s), referenciado(u"r2"_s, u"Cámara 1"_s)},
         {{"r1", "c1"}, {"r2", ""}}},
        {"el mismo nombre de otro modelo no vale",
         {equipo(u"c1"_s, u"Cámara 1"_s, u"XC650"_s)},
         {referenciado(u"r1"_s, u"Cámara 1"_s)},
         {{"r1", ""}}},
        {"sin modelo de origen ni nombre igual no se empareja",
         {equipo(u"c1"_s, u"Cámara 1"_s, u"XR60"_s)},
         {referenciado(u"r3"_s, u"Sala"_s), referenciado(u"sin-origen"_s, u"Pasillo"_s)},
         {{"r3", ""}, {"sin-origen", ""}}},
        {"sin modelo de origen se empareja por nombre con cualquier modelo",
         {equipo(u"c1"_s, u"Cámara 1"_s, u"XR60"_s), equipo(u"c2"_s, u" SALA "_s, std::nullopt)},
         {referenciado(u"r3"_s, u"Sala"_s)},
         {{"r3", "c2"}}},
        {"el emparejado por nombre no se vuelve a dar por modelo",
         {equipo(u"c1"_s, u"Cámara 1"_s, u"XR60"_s)},
         {referenciado(u"r2"_s, u"Otra cosa"_s), referenciado(u"r1"_s, u"Cámara 1"_s)},
         {{"r2", ""}, {"r1", "c1"}}},
    };
    // The last case shows that names are settled for the whole list before models: r2 comes first
    // and could take c1 by model, but c1 goes to r1 by name and r2 stays without a pair.
    for (const Caso& c : casos)
        EXPECT_EQ(parejas(emparejarEquipos(c.referenciados, c.candidatos, origen)), c.esperado) << c.nombre;
}

TEST(TrasplanteDiagrama, TraduceParametrosPorNumeroDeLibreriaYPorNombre)
{
    // Parameters 3 and 4 have no library number, so they depend on their names.
    const EquipoConCatalogo origen =
        equipo(u"o"_s, u"Origen"_s, u"XR60"_s,
               {parametro(1, u"Temperatura"_s, 101), parametro(2, u"Consigna"_s, 102),
                parametro(3, u"Presión Aspiración"_s), parametro(4, u"Humedad"_s)});
    // Built to make the two criteria disagree: 32 is called like the origin's "Consigna", but 34
    // is the one with its library number 102.
    const EquipoConCatalogo destino =
        equipo(u"d"_s, u"Destino"_s, u"XR60"_s,
               {parametro(31, u"Temp. cámara"_s, 101), parametro(32, u"CONSIGNA"_s),
                parametro(33, u"presion aspiracion"_s), parametro(34, u"Humedad"_s, 102)});
    struct Caso
    {
        const char* nombre;
        qint64 id;
        QString guardado;
        // When false, traducirParametro receives nullptr as the origin and has just the saved name
        // to go by.
        bool conOrigen;
        std::optional<qint64> esperado;
    };
    // Parameter 2 has library number 102 and goes to 34, although 32 has its name. Parameter 3 has
    // no number, so the origin's "Presión Aspiración" leads to 33 and the saved "Otra cosa" is
    // ignored. Parameter 4 reaches 34 by name even though 34 has a number of its own. A blank
    // saved name matches nothing.
    const Caso casos[] = {
        {"mismo número de librería con otro nombre", 1, u"Temperatura"_s, true, 31},
        {"el número gana al nombre", 2, u"Consigna"_s, true, 34},
        {"sin número, por el nombre del origen y no el guardado", 3, u"Otra cosa"_s, true, 33},
        {"el nombre del destino lo tiene otro número", 4, u"Humedad"_s, true, 34},
        {"sin origen, por el nombre guardado", 99, u"Consigna"_s, false, 32},
        {"sin origen y sin nombre", 99, u"  "_s, false, std::nullopt},
        {"el origen no tiene ese parámetro y el nombre guardado no está", 99, u"Caudal"_s, true,
         std::nullopt},
    };
    for (const Caso& c : casos) {
        const auto p = traducirParametro(destino, c.guardado, c.conOrigen ? &origen : nullptr, c.id);
        EXPECT_EQ(p ? std::optional<qint64>(p->id) : std::nullopt, c.esperado) << c.nombre;
    }

    const EquipoReferenciado r =
        referenciado(u"o"_s, u"Origen"_s, {{1, u"Temperatura"_s}, {2, u""_s}, {3, u""_s}, {9, u"Caudal"_s}});
    // The pair is total and translated. Without a destination the four parameters still count in
    // the total, and none is translated.
    EXPECT_EQ(coberturaParametros(r, nullptr, &origen), std::make_pair(4, 0));
    // 1, 2 and 3 lead to 31, 34 and 33; 9 is in neither catalogue. The empty saved names of 2 and
    // 3 do no harm, because the origin's data is used for them.
    EXPECT_EQ(coberturaParametros(r, &destino, &origen), std::make_pair(4, 3));
}

TEST(TrasplanteDiagrama, TrasladarJsonMueveLoTraducidoYDejaLoPendiente)
{
    const Json json = Json::parse(R"({"elementos": [
        {"id": "a", "controlUuid": "o", "parametroId": 1, "nombre": "Temperatura", "equipo": "Origen"},
        {"id": "b", "controlUuid": "o", "parametroId": 8, "nombre": "Caudal", "equipo": "Origen"},
        {"id": "c", "controlUuid": "o"},
        {"id": "d", "lista": [{"controlUuid": "sin-pareja", "parametroId": 1}, {"controlUuid": "sin-pareja"}]},
        {"id": "e", "controlUuid": "ajeno", "parametroId": 1, "equipo": "X"}]})");
    const EquipoConCatalogo origen =
        equipo(u"o"_s, u"Origen"_s, u"XR60"_s, {parametro(1, u"Temperatura"_s, 101)});
    const EquipoConCatalogo destino = equipo(u"d"_s, u"Destino"_s, u"XR60"_s, {parametro(51, u"T"_s, 101)});
    // A device paired with nullopt is not the same as one that is absent: "sin-pareja" leaves its
    // parameters pending, while "ajeno" is not listed and is ignored.
    const EmparejamientoEquipos emparejamiento{{u"o"_s, destino}, {u"sin-pareja"_s, std::nullopt}};

    const TrasladoJson r = trasladarJson(json, emparejamiento, catalogoPorUuid({origen}));
    // Element a: parameter 1 has library number 101, which in the destination is 51.
    EXPECT_EQ(r.traducidas, 1);
    // Element b, whose parameter 8 has no match, and the object in d that has a parameter. The
    // bare reference in d does not count, and neither does c, which moves.
    EXPECT_EQ(r.pendientes, 2);
    // A reference moves whole or not at all: b keeps the origin's device along with its parameter.
    // The saved parameter name stays "Temperatura" although the destination calls it "T", and c
    // does not gain an "equipo" key it never had.
    const Json esperado = Json::parse(R"({"elementos": [
        {"id": "a", "controlUuid": "d", "parametroId": 51, "nombre": "Temperatura", "equipo": "Destino"},
        {"id": "b", "controlUuid": "o", "parametroId": 8, "nombre": "Caudal", "equipo": "Origen"},
        {"id": "c", "controlUuid": "d"},
        {"id": "d", "lista": [{"controlUuid": "sin-pareja", "parametroId": 1}, {"controlUuid": "sin-pareja"}]},
        {"id": "e", "controlUuid": "ajeno", "parametroId": 1, "equipo": "X"}]})");
    // Comparing the dumps of ordered_json also checks that the keys keep their order.
    EXPECT_EQ(r.json.dump(), esperado.dump());
    EXPECT_EQ(json["elementos"][0]["controlUuid"], "o"); // el original no cambia

    // With nothing paired there is nothing to move, and nothing counts as pending either.
    const TrasladoJson vacio = trasladarJson(json, {}, {});
    EXPECT_EQ(vacio.json.dump(), json.dump());
    EXPECT_EQ(vacio.pendientes, 0);
    EXPECT_EQ(vacio.traducidas, 0);
}

TEST(TrasplanteDiagrama, LaCuentaSinCopiaDiceLoMismoQueElTraslado)
{
    const EquipoConCatalogo origen = equipo(
        u"o"_s, u"Origen"_s, u"XR60"_s, {parametro(1, u"Temperatura"_s, 101), parametro(2, u"Consigna"_s)});
    // Covers both routes: 1 reaches 51 by library number, and 2 reaches 52 by name once case and
    // outer blanks are gone.
    const EquipoConCatalogo destino =
        equipo(u"d"_s, u"Destino"_s, u"XR60"_s, {parametro(51, u"T"_s, 101), parametro(52, u" consigna"_s)});
    const EquipoConCatalogo otro = equipo(u"d2"_s, u"Otro"_s, u"XR60"_s, {parametro(70, u"Humedad"_s)});
    struct Caso
    {
        const char* nombre;
        const char* json;
        EmparejamientoEquipos emparejamiento;
        int pendientes, traducidas;
    };
    // The third case repeats id 5 of "s", a device with no origin catalogue, under two saved
    // names: "Humedad" leads to 70 and "Caudal" to nothing. A result remembered by id alone would
    // give the wrong count. Where a device is listed twice in the pairing the first entry decides,
    // even if it is nullopt and the second has a destination.
    const Caso casos[] = {
        {"por librería y por nombre del origen",
         R"([{"controlUuid": "o", "parametroId": 1}, {"controlUuid": "o", "parametroId": 2, "nombre": "x"}])",
         {{u"o"_s, destino}},
         0,
         2},
        {"un parámetro que falta queda pendiente y la referencia repetida cuenta dos veces",
         R"([{"controlUuid": "o", "parametroId": 9, "nombre": "Caudal"},
             {"a": {"controlUuid": "o", "parametroId": 9, "nombre": "Caudal"}}])",
         {{u"o"_s, destino}},
         2,
         0},
        {"el mismo id con otro nombre guardado se busca por su nombre",
         R"([{"controlUuid": "s", "parametroId": 5, "nombre": "Humedad"},
             {"controlUuid": "s", "parametroId": 5, "nombre": "Caudal"}])",
         {{u"s"_s, otro}},
         1,
         1},
        {"solo el equipo: cambia y no cuenta",
         R"([{"controlUuid": "o", "equipo": "Origen"}, {"controlUuid": "o"}])",
         {{u"o"_s, destino}},
         0,
         0},
        {"sin equipo asignado: los parámetros pendientes, el equipo solo no cuenta",
         R"([{"controlUuid": "o", "parametroId": 1}, {"controlUuid": "o"}])",
         {{u"o"_s, std::nullopt}},
         1,
         0},
        {"los ignorados ni cambian ni cuentan",
         R"([{"controlUuid": "ajeno", "parametroId": 1}, {"controlUuid": "o", "parametroId": 1}])",
         {{u"o"_s, destino}},
         0,
         1},
        {"un id que no es entero es solo el equipo",
         R"([{"controlUuid": "o", "parametroId": 1.5}, {"controlUuid": "o", "parametroId": "1"}])",
         {{u"o"_s, destino}},
         0,
         0},
        {"con el equipo repetido vale la primera pareja",
         R"([{"controlUuid": "o", "parametroId": 1}])",
         {{u"o"_s, std::nullopt}, {u"o"_s, destino}},
         1,
         0},
        {"nada emparejado", R"({"a": {"controlUuid": "o", "parametroId": 1}})", {}, 0, 0},
    };
    // Holds just "o", so references to "s" have to be resolved by their saved names.
    const CatalogoOrigen catalogoOrigen = catalogoPorUuid({origen});
    for (const Caso& c : casos) {
        const Json json = Json::parse(c.json);
        const TrasladoJson traslado = trasladarJson(json, c.emparejamiento, catalogoOrigen);
        EXPECT_EQ(traslado.pendientes, c.pendientes) << c.nombre;
        EXPECT_EQ(traslado.traducidas, c.traducidas) << c.nombre;
        const ConteoTraslado cuenta = contarTraslado(json, c.emparejamiento, catalogoOrigen);
        // Compared with the figures of the move itself, so contarTraslado has to follow each rule
        // of trasladarJson without building the new JSON.
        EXPECT_EQ(cuenta, (ConteoTraslado{traslado.pendientes, traslado.traducidas})) << c.nombre;
    }

    // Ignorado: el objeto sale igual que entró; el que solo nombra el equipo cambia de equipo.
    const Json mixto = Json::parse(R"([{"controlUuid": "ajeno", "parametroId": 1, "equipo": "X"},
                                       {"controlUuid": "o", "equipo": "Origen"}])");
    const TrasladoJson r = trasladarJson(mixto, {{u"o"_s, destino}}, catalogoOrigen);
    EXPECT_EQ(r.json[0].dump(), mixto[0].dump());
    // No "parametroId" is added: the device is replaced and the rest of the object stays as it
    // was.
    EXPECT_EQ(r.json[1].dump(), R"({"controlUuid":"d","equipo":"Destino"})");
}

TEST(TrasplanteDiagrama, LosBlancosDeDentroDelNombreNoSeIgnoran)
{
    // An empty origin means no model is known, so the name decides alone.
    const CatalogoOrigen origen;
    const QList<EquipoConCatalogo> candidatos{equipo(u"c1"_s, u"Cámara   1"_s, std::nullopt),
                                              equipo(u"c2"_s, u"cámara 1"_s, std::nullopt)};
    // Outer blanks, case and the accent are dropped, which leaves "camara 1". That equals c2,
    // while c1 keeps its three inner blanks.
    EXPECT_EQ(parejas(emparejarEquipos({referenciado(u"r"_s, u"  CAMARA 1 "_s)}, candidatos, origen)),
              (std::vector<std::pair<std::string, std::string>>{{"r", "c2"}}));
    // Two inner blanks match neither the three of c1 nor the one of c2.
    EXPECT_EQ(parejas(emparejarEquipos({referenciado(u"r"_s, u"Camara  1"_s)}, candidatos, origen)),
              (std::vector<std::pair<std::string, std::string>>{{"r", ""}}));
}

TEST(TrasplanteDiagrama, ReferenciasPendientesDeUnaInstalacion)
{
    // nullopt for B means the device exists but its parameters are not known, which differs from
    // an empty set.
    const CatalogoInstalacion catalogo{{u"A"_s, QSet<qint64>{1, 2}}, {u"B"_s, std::nullopt}};
    struct Caso
    {
        const char* json;
        int esperado;
    };
    // Parameter 3 is missing from A and counts. Z is not in the installation, so its bare
    // reference counts as well as the one with a parameter. B gives 0 even for parameter 99,
    // because with an unknown list nothing can be said to be missing. Ignored and empty uuids do
    // not count.
    const Caso casos[] = {
        {R"([{"controlUuid": "A", "parametroId": 1}, {"controlUuid": "A"}])", 0},
        {R"([{"controlUuid": "A", "parametroId": 3}])", 1},
        {R"([{"controlUuid": "Z", "parametroId": 1}, {"x": {"controlUuid": "Z"}}])", 2},
        {R"([{"controlUuid": "B", "parametroId": 99}])", 0},
        {R"([{"controlUuid": "ajeno", "parametroId": 1}, {"controlUuid": ""}])", 0},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(referenciasPendientes(Json::parse(c.json), catalogo, {u"ajeno"_s}), c.esperado) << c.json;
}

TEST(TrasplanteDiagrama, CalculadosUsadosSiguenSusEntradas)
{
    // c1 takes c2 and also itself as input, so following inputs has to stop at what was already
    // visited.
    const Diagrama documento = Diagrama::desdeJson(Json::parse(R"({"version": 1, "calculados": [
        {"id": "c2", "nombre": "Dos", "expresion": "1", "entradas": []},
        {"id": "c3", "nombre": "Tres", "expresion": "1", "entradas": []},
        {"id": "c1", "nombre": "Uno", "expresion": "a + b", "entradas": [
          {"nombre": "a", "fuente": {"calculadoId": "c2", "nombre": "Dos"}},
          {"nombre": "b", "fuente": {"calculadoId": "c1", "nombre": "Uno"}}]}]})"));
    const auto ids = [&](const char* json) {
        QStringList r;
        for (const ParametroCalculado& c : calculadosUsados(documento, Json::parse(json)))
            r.append(c.id());
        return r;
    };
    // The JSON names c1 alone. c2 comes in through its input, and c1 appears once in spite of its
    // reference to itself.
    EXPECT_EQ(ids(R"({"fuente": {"calculadoId": "c1"}})"), (QStringList{u"c2"_s, u"c1"_s}));
    // An id the document does not define is skipped, and a repeated one appears once.
    EXPECT_EQ(ids(R"([{"calculadoId": "no-existe"}, {"calculadoId": "c3"}, {"calculadoId": "c3"}])"),
              QStringList{u"c3"_s});
    EXPECT_TRUE(ids(R"({"controlUuid": "A"})").isEmpty());
}

class TrasplanteNube : public testing::Test
{
protected:
    // The base URL is static in DraviumCliente, so it is set before each test to the address of
    // that test's own simulator.
    void SetUp() override { DraviumCliente::setUrlBase(nube.url()); }

    // A member of the fixture, so each test starts with no simulated failures and an empty list of
    // requests.
    NubePrueba nube{QString::fromUtf8(VELMORA_DIR_DATOS_PRUEBA) + u"/nube/trasplante.json"_s};
    DraviumCliente cliente{u"token-trasplante"_s};
};

TEST_F(TrasplanteNube, ReasignaConUnEquipoQueFalla)
{
    struct Caso
    {
        const char* nombre;
        const char* instalacionAveriada;
        // An empty text means no simulated failure in that case.
        const char* equipoAveriado;
        std::vector<std::pair<std::string, std::string>> parejas;
        int traducidas, pendientes;
        std::map<std::string, std::string> referencias;
    };
    // Each case has eight references that count, so traducidas and pendientes add up to 8. In the
    // first, c1.a, e1, e2.t, e3 and e4 move, while e2.h, e5 and e7 stay pending. e6 names a device
    // without a parameter and moves uncounted; e8 is foreign. When d-averiado fails, o-central
    // goes to d-central, where e5 also has a match: 6 and 2. When o-central fails its model is
    // unknown, so e4 and e5 stay too: 4 and 4.
    const Caso casos[] = {
        {"sin fallos: la central va al primer equipo de su modelo",
         "",
         "",
         {{"o-camara1", "d-camara"},
          {"o-camara1b", "d-evaporador"},
          {"o-central", "d-averiado"},
          {"o-sin-modelo", ""}},
         5,
         3,
         {{"c1.a", "d-camara#31"},
          {"e1", "d-camara#32"},
          {"e2.t", "d-camara#33"},
          {"e2.h", "o-camara1#4"},
          {"e3", "d-evaporador#50"},
          {"e4", "d-averiado#40"},
          {"e5", "o-central#11"},
          {"e6", "d-averiado#-1"},
          {"e7.estado", "o-sin-modelo#20"},
          {"e8", "x-ajeno#7"}}},
        {"falla un equipo del destino: queda fuera de los candidatos",
         "inst-destino",
         "d-averiado",
         {{"o-camara1", "d-camara"},
          {"o-camara1b", "d-evaporador"},
          {"o-central", "d-central"},
          {"o-sin-modelo", ""}},
         6,
         2,
         {{"c1.a", "d-camara#31"},
          {"e1", "d-camara#32"},
          {"e2.t", "d-camara#33"},
          {"e2.h", "o-camara1#4"},
          {"e3", "d-evaporador#50"},
          {"e4", "d-central#60"},
          {"e5", "d-central#61"},
          {"e6", "d-central#-1"},
          {"e7.estado", "o-sin-modelo#20"},
          {"e8", "x-ajeno#7"}}},
        {"falla un equipo del origen: sin modelo solo se empareja por nombre",
         "inst-origen",
         "o-central",
         {{"o-camara1", "d-camara"}, {"o-camara1b", "d-evaporador"}, {"o-central", ""}, {"o-sin-modelo", ""}},
         4,
         4,
         {{"c1.a", "d-camara#31"},
          {"e1", "d-camara#32"},
          {"e2.t", "d-camara#33"},
          {"e2.h", "o-camara1#4"},
          {"e3", "d-evaporador#50"},
          {"e4", "o-central#10"},
          {"e5", "o-central#11"},
          {"e6", "o-central#-1"},
          {"e7.estado", "o-sin-modelo#20"},
          {"e8", "x-ajeno#7"}}},
    };
    const Json documento = Json::parse(documentoOrigen);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // The simulator is shared by the cases of this loop. An empty failure clears the one set
        // before, which would otherwise reach the next case.
        nube.falloControl(u"inst-destino"_s, u"d-averiado"_s, {});
        nube.falloControl(u"inst-origen"_s, u"o-central"_s, {});
        if (*c.equipoAveriado)
            nube.falloControl(QString::fromUtf8(c.instalacionAveriada), QString::fromUtf8(c.equipoAveriado),
                              u"503"_s);

        const Reasignacion r = reasignar(&cliente, documento);
        // The installation still has a catalogue when one of its devices fails: that device is
        // left out, and the list is not lost.
        ASSERT_TRUE(r.destino);
        EXPECT_EQ(parejas(r.emparejamiento), c.parejas);
        const TrasladoJson traslado = trasladarJson(documento, r.emparejamiento, r.origen);
        EXPECT_EQ(traslado.traducidas, c.traducidas);
        EXPECT_EQ(traslado.pendientes, c.pendientes);
        EXPECT_EQ(referencias(traslado.json), c.referencias);
    }
}

TEST_F(TrasplanteNube, ElNombreDelEquipoSeEscribeSoloDondeEstaba)
{
    // With this device out of the candidates, o-central is paired with d-central.
    nube.falloControl(u"inst-destino"_s, u"d-averiado"_s, u"503"_s);
    const Json documento = Json::parse(documentoOrigen);
    const Reasignacion r = reasignar(&cliente, documento);
    ASSERT_TRUE(r.destino);
    // o-camara1, o-camara1b, o-central and o-sin-modelo, in order of appearance. x-ajeno is
    // ignored.
    ASSERT_EQ(r.referenciados.size(), 4);
    EXPECT_EQ(r.referenciados[0].equipo, u"Cámara 1"_s);
    // The input of c1, e1 and the two values of e2.
    EXPECT_EQ(r.referenciados[0].usos, 4);

    // Cobertura de cada equipo con su pareja: la humedad de la cámara no existe en el destino.
    std::vector<std::pair<int, int>> cobertura;
    for (qsizetype i = 0; i < r.referenciados.size(); ++i) {
        const auto& destino = r.emparejamiento[i].second;
        const auto origen = r.origen.constFind(r.referenciados[i].controlUuid);
        // Either side may be missing: nullptr says there is no pair, or that the origin device
        // could not be read.
        cobertura.push_back(coberturaParametros(r.referenciados[i], destino ? &*destino : nullptr,
                                                origen == r.origen.constEnd() ? nullptr : &*origen));
    }
    // Three of four for o-camara1, one of one for o-camara1b and two of two for o-central.
    // o-sin-modelo has one parameter and no pair.
    EXPECT_EQ(cobertura, (std::vector<std::pair<int, int>>{{4, 3}, {1, 1}, {2, 2}, {1, 0}}));

    const Json json = trasladarJson(documento, r.emparejamiento, r.origen).json;
    const Json& elementos = json["pantallas"][0]["elementos"];
    EXPECT_EQ(elementos[0]["equipo"], "cámara 1 "); // el nombre del destino, tal cual
    EXPECT_EQ(elementos[0]["nombre"], "Consigna");  // el nombre del parámetro no cambia
    // This "equipo" was an empty text. It is filled in because the key exists and the reference
    // was translated.
    EXPECT_EQ(elementos[1]["valores"][0]["fuente"]["equipo"], "cámara 1 ");
    EXPECT_EQ(elementos[1]["valores"][1]["fuente"]["equipo"], ""); // pendiente: como estaba
    // The alarms element has no parameter, but its device changed, so the name it shows has to
    // change with it.
    EXPECT_EQ(elementos[5]["equipo"], "Central nueva");
    // Here the uuid is a key of the object and not a "controlUuid" value, so the move does not
    // touch it.
    EXPECT_EQ(json["controlesAjenos"], documento["controlesAjenos"]);
}

TEST_F(TrasplanteNube, LosParametrosDeLosEquiposSePidenALaVez)
{
    // A device set to "timeout" has its request held by the simulator until soltar, which keeps
    // both reads open for as long as the test needs.
    nube.falloControl(u"inst-destino"_s, u"d-camara"_s, u"timeout"_s);
    nube.falloControl(u"inst-destino"_s, u"d-central"_s, u"timeout"_s);
    // Two layers: the outer optional tells whether the task has finished, the inner one whether
    // the read succeeded.
    std::optional<std::optional<QList<EquipoConCatalogo>>> leido;
    auto tarea = apuntarEn(
        equiposConCatalogo(&cliente, u"inst-destino"_s, QSet<QString>{u"d-camara"_s, u"d-central"_s}),
        &leido);
    // Reading one device after another would leave a single request held, and the second would
    // never arrive.
    EXPECT_TRUE(nube.esperarRetenidas(2)); // las dos lecturas esperan a la vez
    EXPECT_FALSE(leido);
    // The failures are cleared before soltar, so the held requests can be answered normally.
    nube.falloControl(u"inst-destino"_s, u"d-camara"_s, {});
    nube.falloControl(u"inst-destino"_s, u"d-central"_s, {});
    nube.soltar();
    QCoro::waitFor(std::move(tarea));
    ASSERT_TRUE(leido && *leido);
    QStringList uuids;
    for (const EquipoConCatalogo& e : **leido)
        uuids.append(e.uuid());
    // QSet has no order of its own, so the order has to come from the list the cloud returns.
    EXPECT_EQ(uuids, (QStringList{u"d-camara"_s, u"d-central"_s})); // en el orden del cloud
    EXPECT_EQ((**leido)[0].porId().size(), 3);
    EXPECT_EQ((**leido)[0].porLibrary().value(101).id, 31);
    // The index by name uses the normalised form as its key, so lookups must normalise first.
    EXPECT_EQ((**leido)[0].porNombre().value(u"presion aspiracion"_s).id, 33);

    // Una lista de equipos y un parámetro por cada equipo pedido, ninguno más.
    QStringList rutas;
    for (const Json& p : nube.peticiones())
        rutas.append(QString::fromStdString(p["ruta"].get<std::string>()));
    // Sorted because requests made at the same time have no fixed order of arrival.
    rutas.sort();
    // The installation has other devices, but those outside the requested set cause no request for
    // parameters.
    EXPECT_EQ(rutas, (QStringList{u"/api/public/devices/inst-destino/controls/d-camara/parameters"_s,
                                  u"/api/public/devices/inst-destino/controls/d-central/parameters"_s,
                                  u"/api/public/devices/inst-destino/controls?option=primaryEntity"_s}));
}

TEST_F(TrasplanteNube, CatalogoDeLaInstalacionYReferenciasPendientes)
{
    nube.falloControl(u"inst-destino"_s, u"d-evaporador"_s, u"500"_s);
    // Mixes a readable device, one that fails, and one that is not in the installation.
    const auto catalogo = esperar(catalogoInstalacion(
        &cliente, u"inst-destino"_s, {u"d-camara"_s, u"d-evaporador"_s, u"d-central"_s, u"no-existe"_s}));
    ASSERT_TRUE(catalogo);
    // Unrequested devices are listed with nullopt, as is the one that failed: they exist, but
    // their parameters are unknown. "no-existe" is absent, since the installation's list does not
    // have it.
    const CatalogoInstalacion esperado{{u"d-averiado"_s, std::nullopt},
                                       {u"d-camara"_s, QSet<qint64>{31, 32, 33}},
                                       {u"d-evaporador"_s, std::nullopt},
                                       {u"d-central"_s, QSet<qint64>{60, 61}},
                                       {u"d-otro"_s, std::nullopt}};
    EXPECT_EQ(*catalogo, esperado);

    const Json json = Json::parse(R"([
        {"controlUuid": "d-camara", "parametroId": 31}, {"controlUuid": "d-camara", "parametroId": 99},
        {"controlUuid": "d-evaporador", "parametroId": 99}, {"controlUuid": "d-otro", "parametroId": 99},
        {"controlUuid": "no-existe", "parametroId": 1}, {"controlUuid": "no-existe"},
        {"controlUuid": "d-central"}, {"controlUuid": "x-ajeno", "parametroId": 1}])");
    // Parameter 99 of d-camara and the two references to no-existe. d-evaporador and d-otro have
    // unknown parameters and do not count, d-central exists, and x-ajeno is ignored.
    EXPECT_EQ(referenciasPendientes(json, *catalogo, {u"x-ajeno"_s}), 3);
}

TEST_F(TrasplanteNube, SinListaDeEquiposNoHayCatalogo)
{
    // This time the failure is set for the installation and not for one device, so there is no
    // device list to start from.
    nube.fallo(u"inst-destino"_s, u"503"_s);
    // An empty optional, not an empty list: the caller can tell a failed read from an installation
    // without devices.
    EXPECT_FALSE(esperar(equiposConCatalogo(&cliente, u"inst-destino"_s)));
    EXPECT_FALSE(esperar(catalogoInstalacion(&cliente, u"inst-destino"_s, {u"d-camara"_s})));
    // Uses inst-origen, which has no simulated failure, so the empty result comes from the missing
    // token.
    DraviumCliente sinToken{std::nullopt};
    EXPECT_FALSE(esperar(equiposConCatalogo(&sinToken, u"inst-origen"_s)));
}

// Un diagrama publicado en el enlace de una instalación se pasa a otra y se publica en su enlace.
TEST_F(TrasplanteNube, ElDiagramaTrasladadoSePublicaEnElEnlaceDeDestino)
{
    auto& servidor = ServidorBackendPrueba::instancia();
    auto& base = BaseDatosPrueba::instancia();
    servidor.crearUsuario("trasplante@velmora.test", "Secreto-1", "admin", "Trasplante");
    // Creates an installation tied to a cloud uuid and its link in one statement, and returns the
    // id of the link.
    const auto enlace = [&](const std::string& nombre, const std::string& cloud) {
        return std::stoll(base.consultar("WITH i AS (INSERT INTO public.instalaciones (nombre, "
                                         "cloud_dravium_uuid) VALUES ($1, $2) RETURNING id) "
                                         "INSERT INTO public.instalaciones_enlaces (instalacion_id, titulo) "
                                         "SELECT id, 'Planta' FROM i RETURNING id",
                                         {nombre, cloud})[0][0]);
    };
    const qint64 enlaceOrigen = enlace("Origen", "inst-origen");
    const qint64 enlaceDestino = enlace("Destino", "inst-destino");

    ClienteBackend::Opciones opciones;
    opciones.tiempoLimiteMs = 10000;
    ClienteBackend backend(servidor.url(), servidor.claveAnon(), opciones);
    ASSERT_TRUE(
        esperar(backend.auth()->iniciarSesionConContrasena(u"trasplante@velmora.test"_s, u"Secreto-1"_s))
            .ok());
    DiagramaRepositorio repositorio(&backend);
    ASSERT_TRUE(
        esperar(repositorio.guardar(enlaceOrigen, Diagrama::desdeJson(Json::parse(documentoOrigen)), u""_s))
            .ok());

    nube.falloControl(u"inst-destino"_s, u"d-averiado"_s, u"503"_s);
    auto cargado = esperar(repositorio.cargar(enlaceOrigen));
    ASSERT_TRUE(cargado.ok() && cargado.valor());
    // Starts from the document as loaded from the backend rather than from the literal, so the
    // move is tested on what Diagrama writes after a save and a load.
    const Json origen = cargado.valor()->aJson();
    const Reasignacion r = reasignar(&cliente, origen);
    ASSERT_TRUE(r.destino);
    const TrasladoJson traslado = trasladarJson(origen, r.emparejamiento, r.origen);
    ASSERT_TRUE(
        esperar(repositorio.guardar(enlaceDestino, Diagrama::desdeJson(traslado.json), u"Trasladado"_s))
            .ok());

    // Reads the column directly, so the checks see what was stored and do not depend on
    // DiagramaRepositorio to load it.
    const auto guardado = [&](qint64 enlaceId) {
        return Json::parse(base.consultar("SELECT contenido::text FROM public.diagramas WHERE enlace_id = $1",
                                          {std::to_string(enlaceId)})[0][0]);
    };
    const Json destino = guardado(enlaceDestino);
    // The same references as in the case of the failing destination device above, now after
    // Diagrama has read the moved JSON and the database has stored it.
    const std::map<std::string, std::string> esperado{
        {"c1.a", "d-camara#31"}, {"e1", "d-camara#32"},     {"e2.t", "d-camara#33"},
        {"e2.h", "o-camara1#4"}, {"e3", "d-evaporador#50"}, {"e4", "d-central#60"},
        {"e5", "d-central#61"},  {"e6", "d-central#-1"},    {"e7.estado", "o-sin-modelo#20"},
        {"e8", "x-ajeno#7"}};
    EXPECT_EQ(referencias(destino), esperado);
    EXPECT_EQ(destino["pantallas"][0]["elementos"][0]["equipo"], "cámara 1 ");
    EXPECT_EQ(referencias(guardado(enlaceOrigen))["e1"], "o-camara1#2"); // el origen no cambia

    // En el destino quedan pendientes la humedad (su equipo sigue siendo el de origen) y el equipo sin
    // pareja.
    QSet<QString> buscados;
    // The set mixes destination uuids with the origin ones still pending. The latter are not in
    // inst-destino, so they will be missing from the catalogue.
    for (const EquipoReferenciado& e : equiposReferenciados(destino, {u"x-ajeno"_s}))
        buscados.insert(e.controlUuid);
    const auto catalogo = esperar(catalogoInstalacion(&cliente, u"inst-destino"_s, buscados));
    ASSERT_TRUE(catalogo);
    // e2.h still points to o-camara1 and e7 to o-sin-modelo. Neither device is in the destination,
    // so each one counts.
    EXPECT_EQ(referenciasPendientes(destino, *catalogo, {u"x-ajeno"_s}), 2);
}
