// Estados de un elemento: cada campo que aplica, las condiciones con su tolerancia de 0.001, el orden
// (gana el último; ocultar y parpadear se quedan) y lo que no cuenta (sin fuente, sin valor).

#include "ApoyoEscena.h"

#include "Diagrama/Documento/ElementoBoton.h"
#include "Diagrama/Documento/ElementoTexto.h"
#include "Diagrama/Documento/TextoConValores.h"
#include "Diagrama/Escena/AplicarEstados.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Builds elements from JSON text, runs them through aplicarEstados with a fake value lookup, and
// checks the result that comes back. The JSON is glued in layers: this source goes into cumple,
// cumple into completo, and conEstados wraps the states in a whole element. Two parameterised
// suites cover the conditions and the single fields, and the plain tests cover mixed states,
// skipped states and a state text on an icon. valorFijo answers only for the key eq#1, so that key
// and this source must change together.
constexpr const char* fuente = R"("fuente":{"controlUuid":"eq","parametroId":1})";

// The pieces are pasted in without escaping: estados must be complete objects with their braces,
// separated by commas, and caja a complete object. An empty estados gives an empty list.
std::string conEstados(const std::string& tipo, const std::string& estados, const std::string& caja = "{}")
{
    return R"({"id":"e","tipo":")" + tipo + R"(","marco":{"x":0,"y":0,"ancho":100,"alto":40},"caja":)" +
           caja + R"(,"texto":"Hola","estados":[)" + estados + "]}";
}

// The returned lookup keeps its own copy of v, so it can outlive this call. Passing nullopt makes
// even eq#1 come back without a value.
ConsultaValor valorFijo(std::optional<double> v)
{
    return [v](const ReferenciaParametro& r) -> std::optional<double> {
        return r.clave() == u"eq#1"_s ? v : std::nullopt;
    };
}

struct CasoCondicion
{
    const char* nombre;
    const char* condicion;
    double valor;
    bool aplica;
};

class Condiciones : public ::testing::TestWithParam<CasoCondicion>
{
};

TEST_P(Condiciones, AplicaConTolerancia)
{
    const auto& caso = GetParam();
    // The fill 4278190335 is 0xFF0000FF, opaque blue in ARGB. The element starts with an empty
    // caja, so blue can only come from the state.
    const auto e = ApoyoEscena::elemento(
        conEstados("texto", std::string("{") + fuente + "," + caso.condicion + R"(,"relleno":4278190335})"));
    const ResultadoEstados r = aplicarEstados(e, valorFijo(caso.valor));
    EXPECT_EQ(r.aplicados != 0, caso.aplica);
    EXPECT_EQ(r.elemento->caja().relleno() == std::optional<QRgb>(0xFF0000FF), caso.aplica);
}

// The tolerance widens the inclusive comparisons and narrows the strict ones. For 5, igual accepts
// 5.0009 but not 5.0011, mayorIgual accepts 4.9995, and mayor rejects 5.001 because the value must
// pass 5 by more than the margin. For entre the two bounds may come in either order: with 10 and
// 2, the value 10.0009 still falls within 2 to 10 plus the margin, while 1.998 lies below 2 minus
// it.
INSTANTIATE_TEST_SUITE_P(
    Casos, Condiciones,
    ::testing::Values(
        CasoCondicion{"IgualDentro", R"("operador":"igual","valor":5)", 5.0009, true},
        CasoCondicion{"IgualFuera", R"("operador":"igual","valor":5)", 5.0011, false},
        CasoCondicion{"DistintoDentro", R"("operador":"distinto","valor":5)", 5.0005, false},
        CasoCondicion{"DistintoFuera", R"("operador":"distinto","valor":5)", 5.002, true},
        CasoCondicion{"MayorJusto", R"("operador":"mayor","valor":5)", 5.001, false},
        CasoCondicion{"Mayor", R"("operador":"mayor","valor":5)", 5.0011, true},
        CasoCondicion{"MayorIgualCasi", R"("operador":"mayorIgual","valor":5)", 4.9995, true},
        CasoCondicion{"MenorJusto", R"("operador":"menor","valor":5)", 4.999, false},
        CasoCondicion{"MenorIgualCasi", R"("operador":"menorIgual","valor":5)", 5.0005, true},
        CasoCondicion{"EntreAlReves", R"("operador":"entre","valor":10,"valor2":2)", 10.0009, true},
        CasoCondicion{"EntreFuera", R"("operador":"entre","valor":2,"valor2":10)", 1.998, false}),
    [](const auto& info) { return std::string(info.param.nombre); });

// Left without braces so that each test can append its own fields before closing the object. It
// holds when eq#1 is 1.
const std::string cumple = std::string(fuente) + R"(,"operador":"igual","valor":1)";
// Un estado que se cumple con todos sus campos puestos; cada caso mira el suyo.
const std::string completo = "{" + cumple +
                             R"(,"ocultar":true,"parpadear":true,"bordeColor":4278255360,"opacidad":0.4,)"
                             R"("colorTexto":4279383126,"texto":"Alarma","animacion":{"tipo":"girar"}})";

struct CasoCampo
{
    const char* nombre;
    const char* tipo;
    const char* caja;
    // Has to be a void callable, because the ASSERT macros return from the function they are in.
    std::function<void(const ResultadoEstados&)> comprobar;
};

class Campos : public ::testing::TestWithParam<CasoCampo>
{
};

TEST_P(Campos, SeAplica)
{
    const auto& caso = GetParam();
    const auto e = ApoyoEscena::elemento(conEstados(caso.tipo, completo, caso.caja));
    caso.comprobar(aplicarEstados(e, valorFijo(1)));
}

// The type in each case must match the class its check casts to, since static_cast does not verify
// it. The colours in completo are decimal ARGB: 4278255360 is 0xFF00FF00 and 4279383126 is
// 0xFF123456.
INSTANTIATE_TEST_SUITE_P(
    Casos, Campos,
    ::testing::Values(
        CasoCampo{"Ocultar", "texto", "{}", [](const ResultadoEstados& r) { EXPECT_TRUE(r.oculto); }},
        CasoCampo{"Parpadear", "texto", "{}", [](const ResultadoEstados& r) { EXPECT_TRUE(r.parpadeo); }},
        CasoCampo{"BordeSinAnchoPoneCuatro", "texto", "{}",
                  [](const ResultadoEstados& r) {
                      EXPECT_EQ(r.elemento->caja().bordeColor(), 0xFF00FF00u);
                      // The element has no border width of its own, so the state's border colour
                      // brings a width of 4; the next case shows that an existing width of 2
                      // stays.
                      EXPECT_EQ(r.elemento->caja().bordeAncho(), 4.0);
                  }},
        CasoCampo{"BordeConAnchoLoConserva", "texto", R"({"bordeAncho":2})",
                  [](const ResultadoEstados& r) { EXPECT_EQ(r.elemento->caja().bordeAncho(), 2.0); }},
        CasoCampo{"Opacidad", "texto", "{}",
                  [](const ResultadoEstados& r) { EXPECT_DOUBLE_EQ(r.elemento->caja().opacidad(), 0.4); }},
        CasoCampo{"ColorTexto", "texto", "{}",
                  [](const ResultadoEstados& r) {
                      EXPECT_EQ(static_cast<const ElementoTexto&>(*r.elemento).estiloTexto().color(),
                                0xFF123456u);
                  }},
        CasoCampo{"TextoEnTexto", "texto", "{}",
                  [](const ResultadoEstados& r) {
                      EXPECT_EQ(static_cast<const ElementoTexto&>(*r.elemento).texto(), u"Alarma"_s);
                  }},
        CasoCampo{"TextoEnBoton", "boton", "{}",
                  [](const ResultadoEstados& r) {
                      EXPECT_EQ(static_cast<const ElementoBoton&>(*r.elemento).texto(), u"Alarma"_s);
                      EXPECT_EQ(static_cast<const ElementoBoton&>(*r.elemento).estiloTexto().color(),
                                0xFF123456u);
                  }},
        CasoCampo{"Animacion", "texto", "{}",
                  [](const ResultadoEstados& r) {
                      // Stops this check before the pointer is dereferenced if there is no effect.
                      ASSERT_TRUE(r.efecto);
                      EXPECT_EQ(r.efecto->tipo(), TipoAnimContinua::girar);
                  }}),
    [](const auto& info) { return std::string(info.param.nombre); });

TEST(Estados, ElUltimoGanaYOcultarSeQueda)
{
    const std::string estados = "{" + cumple + R"(,"ocultar":true,"relleno":4278190335,"texto":"A"},)" + "{" +
                                cumple + R"(,"relleno":4294901760,"texto":"B"})";
    const ResultadoEstados r =
        aplicarEstados(ApoyoEscena::elemento(conEstados("texto", estados)), valorFijo(1));
    // The second state says nothing about ocultar, and that does not undo what the first one set.
    EXPECT_TRUE(r.oculto);
    EXPECT_EQ(r.elemento->caja().relleno(), std::optional<QRgb>(0xFFFF0000));
    EXPECT_EQ(static_cast<const ElementoTexto&>(*r.elemento).texto(), u"B"_s);
    // Two states give 3, not 2: the value is a mask with one bit per state, here 1 for the first
    // plus 2 for the second.
    EXPECT_EQ(r.aplicados, 3u);
}

TEST(Estados, SinFuenteSinValorOSinConsultaNoCuentan)
{
    // Both states compare with 0, so a missing source or value read as 0 by mistake would hide the
    // element and fail the test.
    const std::string estados =
        R"({"operador":"igual","valor":0,"ocultar":true},)"
        R"({"fuente":{"controlUuid":"otro","parametroId":9},"operador":"igual","valor":0,"ocultar":true})";
    const auto e = ApoyoEscena::elemento(conEstados("texto", estados));
    EXPECT_FALSE(aplicarEstados(e, valorFijo(0)).oculto);
    // Un valor que falta hace fallar todo estado de esa referencia.
    const auto conFuente = ApoyoEscena::elemento(conEstados("texto", "{" + cumple + R"(,"ocultar":true})"));
    EXPECT_FALSE(aplicarEstados(conFuente, valorFijo(std::nullopt)).oculto);
    // Here the lookup itself is empty, so it has to be tested before it is called.
    const ResultadoEstados sinConsulta = aplicarEstados(conFuente, {});
    EXPECT_FALSE(sinConsulta.oculto);
    // Compares pointers, not contents: when no state applies, the same element comes back instead
    // of a copy.
    EXPECT_EQ(sinConsulta.elemento, conFuente);
}

TEST(Estados, ElTextoDeUnEstadoEnOtroTipoNoCambiaNada)
{
    const auto e = ApoyoEscena::elemento(conEstados("icono", "{" + cumple + R"(,"texto":"X"})"));
    const ResultadoEstados r = aplicarEstados(e, valorFijo(1));
    // The state still counts as applied because its condition holds, even though its text has
    // nowhere to go and the JSON stays the same.
    EXPECT_EQ(r.aplicados, 1u);
    EXPECT_EQ(r.elemento->aJson(), e->aJson());
}

} // namespace
