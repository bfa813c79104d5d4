// Controles y parámetros: lectura de registros con campos ausentes o raros, lecturas y escrituras
// contra el simulador (ruta y cuerpo exactos) y codificación de los identificadores en la ruta.

#include "Dravium/ControlesDravium.h"

#include "NubePrueba.h"
#include "ServidorFijoPrueba.h"

#include "NombreCaso.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using Json = nlohmann::ordered_json;

namespace ControlesDraviumTestInterno {

// Covers the parsing, merging and writing back of control and parameter records. The plain tests
// pass JSON literals straight to desdeJson, mostly through leer. The fixture tests send real
// requests to a simulator and then compare the path and body it recorded. SetUp points the base
// address at the fixture's own simulator before each test, so a test that moves it to another
// server has nothing to restore. The write cases read a parameter, clear the request log and only
// then write, which leaves the write alone in the log.
class ControlesDraviumTest : public ::testing::Test
{
protected:
    // The address is set on the class, not on one client, so clients that a test creates with
    // another token use this simulator too.
    void SetUp() override { DraviumCliente::setUrlBase(nube.url()); }

    // Reads the full parameter list of ctrl-1 and searches it by id, so each call adds one request
    // to the simulator's log. An id that isn't found records a failure without stopping the test
    // and returns a default parameter.
    ParametroControl parametro(qint64 id)
    {
        auto r = QCoro::waitFor(controles.parametrosDe(u"disp-1"_s, u"ctrl-1"_s));
        EXPECT_TRUE(r.ok());
        for (const auto& p : r.valor())
            if (p.id == id)
                return p;
        ADD_FAILURE() << "sin parámetro " << id;
        return {};
    }

    NubePrueba nube{NubePrueba::dispositivosPrueba()};
    DraviumCliente cliente{u"token-prueba"_s};
    // Takes the address of cliente, so it has to be declared after it: members are built in this
    // order and destroyed in reverse.
    ControlesDravium controles{&cliente};
};

// For records that must parse. If desdeJson rejects one, the failure shows the JSON and a default
// parameter comes back, so the caller can read fields without touching an empty optional. Records
// that should be rejected call desdeJson directly.
ParametroControl leer(const char* json)
{
    const auto p = ParametroControl::desdeJson(Json::parse(json));
    EXPECT_TRUE(p.has_value()) << json;
    return p.value_or(ParametroControl{});
}

TEST(ControlDravium, UnControlConSoloUuidNumericoTomaLosValoresPorDefecto)
{
    // A numeric uuid is accepted and kept as text, so 17 becomes "17". With everything else
    // absent, the record still has to load on defaults.
    const auto c = ControlDravium::desdeJson(Json::parse(R"({"uuid": 17})"));
    ASSERT_TRUE(c.has_value());
    EXPECT_EQ(c->uuid, u"17"_s);
    EXPECT_EQ(c->nombre, u"Equipo"_s);
    EXPECT_TRUE(c->descripcion.isEmpty());
    EXPECT_FALSE(c->enLinea);
    // An absent "enabled" means enabled, while an absent link state means offline: the two
    // defaults point in opposite directions.
    EXPECT_TRUE(c->habilitado);
    EXPECT_EQ(c->alarmasActivas, 0);
    EXPECT_FALSE(c->puedeAjustar || c->puedeComandos || c->puedeConfigurar);
    EXPECT_FALSE(c->library.has_value());
    EXPECT_FALSE(c->id.has_value());
}

TEST(ControlDravium, CamposRaros)
{
    // An empty uuid counts the same as a missing one, and either rejects the whole record.
    EXPECT_FALSE(ControlDravium::desdeJson(Json::parse(R"({"uuid": ""})")).has_value());
    EXPECT_FALSE(ControlDravium::desdeJson(Json::parse(R"({"name": "x"})")).has_value());
    const auto c = ControlDravium::desdeJson(Json::parse(
        R"({"uuid": "u", "id": 12.9, "enabled": "false", "library": "   ", "status": {"link": {"detected": "true"},
            "alarms": {"active": 3.7}}, "permissions": {"user": {"permissions": {"CHANGE:SETTINGS": 1,
            "CHANGE:COMMANDS": true}}}})"));
    ASSERT_TRUE(c.has_value());
    // Fractions are cut, not rounded: 12.9 gives 12 here and 3.7 active alarms give 3 below.
    EXPECT_EQ(c->id, 12);
    EXPECT_TRUE(c->habilitado);           // solo el valor JSON false deshabilita
    EXPECT_FALSE(c->library.has_value()); // blancos: sin librería
    EXPECT_FALSE(c->enLinea);             // el texto "true" no es true
    EXPECT_EQ(c->alarmasActivas, 3);
    // A permission is granted only by the JSON value true; the number 1 does not grant it.
    EXPECT_FALSE(c->puedeAjustar);
    EXPECT_TRUE(c->puedeComandos);
    EXPECT_FALSE(ControlDravium::desdeJson(Json::parse(R"({"uuid": "u", "enabled": false})"))->habilitado);
}

TEST(ParametroControl, NombreIdYValoresPorDefecto)
{
    EXPECT_FALSE(ParametroControl::desdeJson(Json::parse(R"({"name": "sin id"})")).has_value());
    // The id has to be a JSON number. The text "12" rejects the record, although a control's uuid
    // may come as either type.
    EXPECT_FALSE(ParametroControl::desdeJson(Json::parse(R"({"id": "12"})")).has_value());
    // Without a name, one is made from the id.
    EXPECT_EQ(leer(R"({"id": 12})").nombre, u"Parámetro 12"_s);
    const ParametroControl p = leer(R"({"id": 12.9})");
    EXPECT_EQ(p.id, 12);
    EXPECT_EQ(p.categoria, CategoriaParametro::otra);
    EXPECT_FALSE(p.valor.has_value());
    EXPECT_TRUE(p.unidad.isEmpty());
    EXPECT_TRUE(p.metadatos.isEmpty());
    EXPECT_EQ(p.rangoTexto(), u"Sin rango declarado"_s);
}

TEST(ParametroControl, OrigenDelValorYDelCambio)
{
    // The value is looked for in "status", then in "display", then at the top level. Text that
    // holds a number is accepted.
    EXPECT_EQ(leer(R"({"id": 1, "status": {"value": "21.5"}})").valor, 21.5);
    // Text that is not a number doesn't end the search; it passes to the next source, here the 3
    // in "display".
    EXPECT_EQ(leer(R"({"id": 1, "status": {"value": "abc"}, "display": {"current_value": 3}})").valor, 3);
    // Both null and "x" are passed over, so the third source supplies the 4.
    EXPECT_EQ(
        leer(R"({"id": 1, "status": {"value": null}, "display": {"current_value": "x"}, "current_value": 4})")
            .valor,
        4);
    // The time is in seconds since 1970 and may have a fraction: 86400.5 is one day plus 500 ms,
    // that is 2 January 1970 at 00:00:00.500 UTC.
    const auto cambio = leer(R"({"id": 1, "last_change": 86400.5})").ultimoCambio;
    ASSERT_TRUE(cambio.has_value());
    EXPECT_EQ(*cambio, QDateTime(QDate(1970, 1, 2), QTime(0, 0, 0, 500), QTimeZone::utc()));
    // A date written as text gives no time here, unlike in the historical series, where text dates
    // are read.
    EXPECT_FALSE(leer(R"({"id": 1, "last_change": "2024-01-01 10:00:00"})").ultimoCambio.has_value());
    // With both present, the time inside "status" wins: 10, not 20.
    EXPECT_EQ(leer(R"({"id": 1, "status": {"last_change": 10}, "last_change": 20})").ultimoCambio,
              QDateTime::fromSecsSinceEpoch(10, QTimeZone::utc()));
    // A null unit in "display" gives way to the top-level one; the next check shows that a real
    // one wins.
    EXPECT_EQ(leer(R"({"id": 1, "display": {"unit": null}, "unit": "h"})").unidad, u"h"_s);
    EXPECT_EQ(leer(R"({"id": 1, "display": {"unit": "bar"}, "unit": "h"})").unidad, u"bar"_s);
    // The icon in "display" wins over the library parameter, and its text "7.8" is read as a
    // number and cut to 7.
    EXPECT_EQ(leer(R"({"id": 1, "display": {"general_icon": "7.8"}, "library_parameter": 42.2})").codigoIcono,
              7);
    EXPECT_EQ(leer(R"({"id": 1, "library_parameter": 42.2})").parametroLibreria, 42);
}

TEST(ParametroControl, Metadatos)
{
    // Three of the seven entries survive. The one with an operator, the one with an empty value
    // list, the one with no label at all and the one that is not an object are dropped, without
    // affecting the others.
    const ParametroControl p = leer(R"({"id": 1, "metadata": [
        {"operator": "<", "values": [5], "label": "menor"},
        {"values": [1, "2"], "translations": {"es_ES": "Uno"}, "label": "One"},
        {"values": 0, "translations": {"es_ES": ""}, "label": "Cero"},
        {"values": [], "label": "vacía"},
        {"values": [7], "translations": "no es objeto", "label": "Siete"},
        {"values": [8]},
        "no es objeto"]})");
    ASSERT_EQ(p.metadatos.size(), 3);
    // The Spanish translation wins over "label". The text "2" next to the 1 is not kept, which is
    // why 2 has no label further down.
    EXPECT_EQ(p.metadatos[0], (MetadatoValorParametro{{1}, u"Uno"_s}));
    // A single value outside a list is accepted, and an empty translation falls back to "label".
    EXPECT_EQ(p.metadatos[1], (MetadatoValorParametro{{0}, u"Cero"_s}));
    EXPECT_EQ(p.metadatos[2].etiqueta, u"Siete"_s);
    EXPECT_EQ(p.etiquetaDe(1.0), u"Uno"_s);
    EXPECT_FALSE(p.etiquetaDe(2).has_value());
    EXPECT_FALSE(p.etiquetaDe(std::nullopt).has_value());
    // "metadata" nulo cede a "status" -> "metadata"; una que no es lista da ninguna.
    EXPECT_EQ(leer(R"({"id": 1, "metadata": null, "status": {"metadata": [{"values": 3, "label": "T"}]}})")
                  .etiquetaDe(3.0),
              u"T"_s);
    EXPECT_TRUE(leer(R"({"id": 1, "metadata": {"values": 3, "label": "T"}})").metadatos.isEmpty());
}

TEST(ParametroControl, CategoriaRangoYTextos)
{
    // The category is matched without regard to case or surrounding blanks, so " set_point " is a
    // set point.
    const ParametroControl p = leer(R"({"id": 1, "system_category": " set_point ", "display": {"unit": "°C"},
        "protocol": {"minvalue": 5, "maxvalue": 30.0, "category": " Regulación "},
        "l10n": {"translations": {"es_ES": {"category": "  "}}}})");
    EXPECT_EQ(p.categoria, CategoriaParametro::consigna);
    EXPECT_TRUE(p.categoria.esAjustable());
    // Each limit is shown as the JSON wrote it: 5 stays "5" and 30.0 keeps its decimal.
    EXPECT_EQ(p.rangoTexto(), u"Rango permitido: 5 – 30.0 °C"_s);
    // The limits are part of the range: 30 is inside and 30.01 is not.
    EXPECT_TRUE(p.dentroDeRango(30));
    EXPECT_FALSE(p.dentroDeRango(30.01));
    // The translated category is only blanks, so the one in "protocol" is used, trimmed. In the
    // next check the translated one has text and wins.
    EXPECT_EQ(p.categoriaTexto, u"Regulación"_s);
    EXPECT_EQ(leer(R"({"id": 1, "l10n": {"translations": {"es_ES": {"category": " Sondas "}}},
        "protocol": {"category": "P"}})")
                  .categoriaTexto,
              u"Sondas"_s);
    EXPECT_EQ(leer(R"({"id": 1, "system_category": ""})").categoria, CategoriaParametro::otra);
    EXPECT_EQ(leer(R"({"id": 1, "system_category": "RARO"})").categoria, CategoriaParametro::otra);

    // Equal limits count as no range at all. Any value then passes, even 1000 against 5 and 5.
    const ParametroControl igual = leer(R"({"id": 1, "protocol": {"minvalue": 5, "maxvalue": 5}})");
    EXPECT_FALSE(igual.tieneRango());
    EXPECT_TRUE(igual.dentroDeRango(1000));
    EXPECT_EQ(igual.rangoTexto(), u"Sin rango declarado"_s);
}

TEST(ParametroControl, ConEstadoUneUnaLecturaDeEstado)
{
    const ParametroControl completo = leer(R"({"id": 4, "name": "Consigna", "system_category": "SET_POINT",
        "status": {"value": 20, "last_change": 100}, "protocol": {"minvalue": 5, "maxvalue": 30}})");
    // This reading brings no name or category, so parsing gives it "Parámetro 4" and otra. The
    // merge must not let those defaults replace the real ones.
    const ParametroControl estado = leer(R"({"id": 4, "status": {"value": 22}, "display": {"unit": "°C",
        "general_icon": 9}, "metadata": [{"values": 22, "label": "Veintidós"}]})");
    const ParametroControl unido = completo.conEstado(estado);
    EXPECT_EQ(unido.valor, 22);
    EXPECT_FALSE(unido.ultimoCambio.has_value()); // se toma siempre de la lectura de estado
    EXPECT_EQ(unido.unidad, u"°C"_s);
    EXPECT_EQ(unido.codigoIcono, 9);
    EXPECT_EQ(unido.etiquetaDe(22), u"Veintidós"_s);
    EXPECT_EQ(unido.nombre, u"Consigna"_s);
    EXPECT_EQ(unido.categoria, CategoriaParametro::consigna);
    // The reading declares no limits, so those of the full record stay.
    EXPECT_EQ(unido.maximo, 30);
    // Passing no value clears the 20 instead of keeping it.
    EXPECT_EQ(completo.conValor(std::nullopt).valor, std::nullopt);
}

TEST_F(ControlesDraviumTest, ControlesYParametrosDelSimulador)
{
    // The blanks around the id are trimmed before it goes into the path, as the recorded request
    // shows.
    const auto r = QCoro::waitFor(controles.deDevice(u"  disp-1 "_s));
    ASSERT_TRUE(r.ok());
    ASSERT_EQ(r.valor().size(), 2);
    const ControlDravium& c = r.valor()[0];
    EXPECT_EQ(c.uuid, u"ctrl-1"_s);
    EXPECT_EQ(c.id, 11);
    EXPECT_TRUE(c.enLinea);
    EXPECT_TRUE(c.puedeAjustar && c.puedeComandos && c.puedeConfigurar);
    EXPECT_EQ(c.library, u"XR75"_s);
    EXPECT_EQ(nube.peticiones()[0]["ruta"], "/api/public/devices/disp-1/controls?option=primaryEntity");

    DraviumCliente limitado(u"token-limitado"_s);
    // The temporary object lives until the end of the full expression, and waitFor completes the
    // task within it.
    const auto sinPermisos = QCoro::waitFor(ControlesDravium(&limitado).deDevice(u"disp-1"_s));
    ASSERT_TRUE(sinPermisos.ok());
    EXPECT_FALSE(sinPermisos.valor()[0].puedeAjustar);

    const auto parametros = QCoro::waitFor(controles.parametrosDe(u"disp-1"_s, u"ctrl-1"_s));
    ASSERT_TRUE(parametros.ok());
    ASSERT_EQ(parametros.valor().size(), 7);
    EXPECT_EQ(parametros.valor()[0].valor, 21.5);
    // The fraction of a second must survive the reading: this is 15 January 2025 at 10:00:00.250
    // UTC.
    EXPECT_EQ(parametros.valor()[0].ultimoCambio->toMSecsSinceEpoch(), 1736935200250);
    EXPECT_EQ(parametros.valor()[6].nombre, u"Parámetro 10"_s);
    EXPECT_EQ(parametros.valor()[6].categoria, CategoriaParametro::entradaAnalogica);

    nube.olvidarPeticiones();
    // The last argument asks for the status only, which changes the query to property=status. The
    // log was cleared first so that this request is entry 0.
    const auto estado = QCoro::waitFor(controles.parametrosDe(u"disp-1"_s, u"ctrl-1"_s, true));
    ASSERT_TRUE(estado.ok());
    EXPECT_EQ(nube.peticiones()[0]["ruta"],
              "/api/public/devices/disp-1/controls/ctrl-1/parameters?property=status");
    // The two readings are paired by position, so this relies on both listing the parameters in
    // the same order.
    EXPECT_EQ(parametros.valor()[1].conEstado(estado.valor()[1]).valor, 20);
}

TEST_F(ControlesDraviumTest, LosIdentificadoresRarosSonUnSoloSegmento)
{
    // Un id leído del backend no puede cambiar la ruta ni la consulta: llega entero al dispositivo raro.
    const auto r = QCoro::waitFor(controles.deDevice(u"disp raro/../disp-1?state=0#z"_s));
    ASSERT_TRUE(r.ok());
    ASSERT_EQ(r.valor().size(), 1);
    EXPECT_EQ(r.valor()[0].nombre, u"Del dispositivo raro"_s);
    // Space, slash, question mark, equals sign and hash are all encoded. The two dots stay as they
    // are, but with %2F on both sides they don't form a segment of their own.
    EXPECT_EQ(nube.peticiones()[0]["ruta"],
              "/api/public/devices/disp%20raro%2F..%2Fdisp-1%3Fstate%3D0%23z/controls?option=primaryEntity");

    const auto p = QCoro::waitFor(controles.parametrosDe(u"disp-1"_s, u"ctrl raro/1?x=2#y"_s));
    ASSERT_TRUE(p.ok());
    ASSERT_EQ(p.valor().size(), 1);
    EXPECT_EQ(p.valor()[0].nombre, u"Ajuste raro"_s);
    // The write path needs the same encoding. The final 3 is the id of the parameter just read.
    const auto escrito =
        QCoro::waitFor(controles.escribirParametro(u"disp-1"_s, u"ctrl raro/1?x=2#y"_s, p.valor()[0], 2));
    EXPECT_TRUE(escrito.ok());
    EXPECT_EQ(nube.peticiones().back()["ruta"],
              "/api/public/devices/disp-1/controls/ctrl%20raro%2F1%3Fx%3D2%23y/parameters/3");
}

TEST_F(ControlesDraviumTest, UnaListaConElementosQueNoLeenSeQuedaConLosBuenos)
{
    ServidorFijoPrueba servidor;
    servidor.responder(200, R"({"data": [{"uuid": "a"}, 5, {"name": "sin uuid"}]})");
    // Replaces the simulator set in SetUp; the fixture's existing client follows the change.
    DraviumCliente::setUrlBase(servidor.url());
    const auto r = QCoro::waitFor(controles.deDevice(u"d"_s));
    ASSERT_TRUE(r.ok());
    // The number 5 and the record without a uuid are dropped one by one, and the call still
    // succeeds.
    ASSERT_EQ(r.valor().size(), 1);
    EXPECT_EQ(r.valor()[0].uuid, u"a"_s);

    // When "data" is not a list there is nothing to salvage, so the whole response is an error and
    // not an empty list.
    servidor.responder(200, R"({"data": {"uuid": "a"}})");
    const auto sinLista = QCoro::waitFor(controles.deDevice(u"d"_s));
    ASSERT_FALSE(sinLista.ok());
    EXPECT_EQ(sinLista.error(), ErrorDravium(MotivoErrorDravium::respuestaInvalida));
}

TEST_F(ControlesDraviumTest, SinDispositivoNoSePideNada)
{
    // A missing id and one made only of blanks must give the same error in all three operations.
    for (const std::optional<QString>& d : {std::optional<QString>(), std::optional<QString>(u"  "_s)}) {
        EXPECT_EQ(QCoro::waitFor(controles.deDevice(d)).error(),
                  ErrorDravium(MotivoErrorDravium::sinIdInstalacion));
        EXPECT_EQ(QCoro::waitFor(controles.parametrosDe(d, u"ctrl-1"_s)).error(),
                  ErrorDravium(MotivoErrorDravium::sinIdInstalacion));
        // The parameter is a set point without a range, so it would pass the other checks and the
        // error can only come from the device id.
        EXPECT_EQ(QCoro::waitFor(controles.escribirParametro(d, u"ctrl-1"_s, leer(R"({"id": 4,
            "system_category": "SET_POINT"})"),
                                                             1))
                      .error(),
                  ErrorDravium(MotivoErrorDravium::sinIdInstalacion));
    }
    EXPECT_TRUE(nube.peticiones().empty());
}

// Escrituras: categoría y rango se comprueban antes de pedir; lo que se manda, exacto.
struct CasoEscritura
{
    qint64 parametro;
    // Not used when comando is true: the value sent then comes from the parameter itself.
    double valor;
    bool comando;                                   // por dispararComando
    std::optional<MotivoErrorDravium::Valor> error; // nada: aceptada
    const char* cuerpo;                             // cuerpo exacto del PUT, si se manda
};

// GoogleTest finds this function through the namespace of the type, so it has to stay in the same
// one. Without it, a failure would print the raw bytes of the case.
void PrintTo(const CasoEscritura& c, std::ostream* os)
{
    *os << "parámetro " << c.parametro << (c.comando ? " comando" : " valor ") << c.valor;
}

// The fixture already derives from Test, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class Escrituras : public ControlesDraviumTest, public ::testing::WithParamInterface<CasoEscritura>
{
};

TEST_P(Escrituras, RangoCategoriaRutaYCuerpo)
{
    const CasoEscritura caso = GetParam();
    // The whole record is needed first, because its category and limits decide whether the write
    // goes out. The log is cleared afterwards so that this reading is not counted.
    const ParametroControl p = parametro(caso.parametro);
    nube.olvidarPeticiones();
    // The blanks around disp-1 are deliberate: they must reach neither the path nor device_uuid.
    const auto r =
        caso.comando ? QCoro::waitFor(controles.dispararComando(u"disp-1 "_s, p, u"ctrl-1"_s))
                     : QCoro::waitFor(controles.escribirParametro(u" disp-1"_s, u"ctrl-1"_s, p, caso.valor));
    // Copied now because the reading at the end of the test adds another request to the log.
    const Json peticiones = nube.peticiones();
    if (caso.error) {
        ASSERT_FALSE(r.ok());
        EXPECT_EQ(r.error(), ErrorDravium(*caso.error));
        EXPECT_TRUE(peticiones.empty());
        return;
    }
    ASSERT_TRUE(r.ok()) << r.error().motivo.nombre().toStdString();
    EXPECT_TRUE(r.valor());
    ASSERT_EQ(peticiones.size(), 1u);
    EXPECT_EQ(peticiones[0]["metodo"], "PUT");
    EXPECT_EQ(peticiones[0]["ruta"],
              "/api/public/devices/disp-1/controls/ctrl-1/parameters/" + std::to_string(caso.parametro));
    // The body is compared as text, so key order and number format matter: the double 30 has to go
    // out as 30, not 30.0.
    EXPECT_EQ(peticiones[0]["cuerpo"], caso.cuerpo);
    EXPECT_EQ(peticiones[0]["contentType"], "application/json");
    EXPECT_EQ(peticiones[0]["accept"], "application/json");
    // El simulador aplica la orden (retardo 0): una lectura posterior ve el valor.
    EXPECT_EQ(parametro(caso.parametro).valor, caso.comando ? *p.valorProtocolo : caso.valor);
}

// For parameter 4 the cases sit on both limits, 5 and 30, and just outside them, at 4.99 and
// 30.01. In the command case for parameter 6 the 0 is ignored and the body carries 1, the
// parameter's own protocol value.
INSTANTIATE_TEST_SUITE_P(
    Simulador, Escrituras,
    ::testing::Values(
        CasoEscritura{4, 30, false, std::nullopt,
                      R"({"device_uuid":"disp-1","entity_id":4,"entity_value":30,"setEntityValue":true})"},
        CasoEscritura{4, 5, false, std::nullopt,
                      R"({"device_uuid":"disp-1","entity_id":4,"entity_value":5,"setEntityValue":true})"},
        CasoEscritura{4, 30.01, false, MotivoErrorDravium::valorFueraDeRango, ""},
        CasoEscritura{4, 4.99, false, MotivoErrorDravium::valorFueraDeRango, ""},
        CasoEscritura{7, 5.5, false, MotivoErrorDravium::valorFueraDeRango, ""},
        CasoEscritura{7, 0.5, false, std::nullopt,
                      R"({"device_uuid":"disp-1","entity_id":7,"entity_value":0.5,"setEntityValue":true})"},
        // Un comando no se comprueba contra su rango.
        CasoEscritura{6, 1, false, std::nullopt,
                      R"({"device_uuid":"disp-1","entity_id":6,"entity_value":1,"setEntityValue":true})"},
        CasoEscritura{6, 0, true, std::nullopt,
                      R"({"device_uuid":"disp-1","entity_id":6,"entity_value":1,"setEntityValue":true})"},
        CasoEscritura{9, 0, true, MotivoErrorDravium::noModificable, ""},
        CasoEscritura{1, 1, false, MotivoErrorDravium::noModificable, ""},
        CasoEscritura{8, 1, false, MotivoErrorDravium::noModificable, ""}),
    NombreCaso());

TEST_F(ControlesDraviumTest, EscriturasRechazadas)
{
    // Read with the full token and before the address changes, so the same valid record serves all
    // three rejections and each one comes from the server's answer.
    const ParametroControl consigna = parametro(4);
    DraviumCliente limitado(u"token-limitado"_s);
    const auto sinPermiso =
        QCoro::waitFor(ControlesDravium(&limitado).escribirParametro(u"disp-1"_s, u"ctrl-1"_s, consigna, 10));
    EXPECT_EQ(sinPermiso.error(), ErrorDravium(MotivoErrorDravium::noAutorizado, u"HTTP 403"_s));

    // An empty answer to a write must not pass for an accepted one.
    nube.fallo(u"disp-1"_s, u"vacio"_s);
    const auto vacia = QCoro::waitFor(controles.escribirParametro(u"disp-1"_s, u"ctrl-1"_s, consigna, 10));
    ASSERT_FALSE(vacia.ok());
    EXPECT_EQ(vacia.error().motivo, MotivoErrorDravium::respuestaInvalida);

    ServidorFijoPrueba servidor;
    // The status is 200 and "accepted" is true, yet the error text takes precedence and ends up as
    // the detail of the error.
    servidor.responder(200, R"({"error": "Parámetro bloqueado", "data": {"accepted": true}})");
    DraviumCliente::setUrlBase(servidor.url());
    const auto rechazada =
        QCoro::waitFor(controles.escribirParametro(u"disp-1"_s, u"ctrl-1"_s, consigna, 10));
    EXPECT_EQ(rechazada.error(), ErrorDravium(MotivoErrorDravium::errorServidor, u"Parámetro bloqueado"_s));
}

} // namespace ControlesDraviumTestInterno

namespace ControlesDraviumTestInterno {

TEST_F(ControlesDraviumTest, ElSimuladorAplicaLaEscrituraTrasSuRetardoYElComandoCambiaSuHora)
{
    // Una escritura aceptada no se ve hasta que pasa el retardo: lo que la confirmación ha de esperar.
    nube.retardoEscritura(600000);
    ASSERT_TRUE(QCoro::waitFor(controles.escribirParametro(u"disp-1"_s, u"ctrl-1"_s, parametro(4), 25)).ok());
    // Success means that the order was accepted, not applied: the reading still gives 20, not 25.
    EXPECT_EQ(parametro(4).valor, 20);

    nube.retardoEscritura(0);
    const ParametroControl comando = parametro(6);
    ASSERT_TRUE(QCoro::waitFor(controles.dispararComando(u"disp-1"_s, comando, u"ctrl-1"_s)).ok());
    const ParametroControl despues = parametro(6);
    ASSERT_TRUE(comando.ultimoCambio && despues.ultimoCambio);
    // The value alone would not prove that the command ran, since it could have been 1 already; a
    // strictly later time does.
    EXPECT_GT(*despues.ultimoCambio, *comando.ultimoCambio);
    EXPECT_EQ(despues.valor, 1);
}

} // namespace ControlesDraviumTestInterno
