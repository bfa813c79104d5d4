// Calculados, valores de prueba, referencias pendientes y equipos de otras instalaciones del editor.

#include "ApoyoEdicion.h"
#include "Diagrama/Edicion/ActualizarElementos.h"
#include "Diagrama/Edicion/ComandosValores.h"

#include "NombreCaso.h"

#include <nlohmann/json.hpp>

#include <QSignalSpy>

using namespace Qt::StringLiterals;
using namespace ApoyoEdicion;

namespace ValoresPruebaTestInterno {

// The uuid is pasted in without escaping, so it must not contain quotes or backslashes. The pair
// ("d", 1) is the same parameter that the tests address with the text key d#1.
std::string fuente(const std::string& uuid, int parametro)
{
    return R"({"controlUuid":")" + uuid + R"(","parametroId":)" + std::to_string(parametro) + "}";
}

// Un texto con un estado sobre cada fuente.
std::string conFuentes(const std::string& id, const std::vector<std::string>& fuentes)
{
    std::string estados;
    // Each source gives one state, so repeating a source makes one element read it several times.
    // The comma goes in only when there is already a state, and an empty list leaves a valid empty
    // array.
    for (const std::string& f : fuentes)
        estados += (estados.empty() ? "" : ",") + (R"({"fuente":)" + f + R"(,"operador":"mayor","valor":1})");
    return texto(id, 0, 0, 100, 50, R"(,"estados":[)" + estados + "]");
}

// The text starts with a comma because it is a further member added to the document's JSON object.
// With d#1 at 10 the formula gives 20, shown with one decimal and the unit as "20.0 ºC".
const std::string calculadoDoble =
    R"(,"calculados":[{"id":"c1","nombre":"Doble","expresion":"x*2","entradas":[{"nombre":"x","fuente":)" +
    fuente("d", 1) + R"(}],"unidad":"ºC","decimales":1}])";

// Covers two catalogue situations: d is present and has only parameter 1, while e is present with
// nullopt as its parameters. Any other uuid, such as x, stands for the third, a missing device.
CatalogoInstalacion catalogo()
{
    return {{u"d"_s, QSet<qint64>{1}}, {u"e"_s, std::nullopt}};
}

} // namespace ValoresPruebaTestInterno

using ValoresPrueba = PruebaEditor;

TEST_F(ValoresPrueba, FijarSinCambioNoAvisa)
{
    using namespace ValoresPruebaTestInterno;
    EditorDiagramaController c(leer(documento(pantalla("p1", "P"))));
    QSignalSpy avisos(&c, &Notificador::cambiado);
    // Clearing a value that was never set, and emptying an already empty set, change nothing and
    // so must not emit the signal.
    c.pruebas().fijarValorPrueba(u"d#1"_s, std::nullopt);
    c.pruebas().quitarPruebas();
    EXPECT_EQ(avisos.count(), 0);
    c.pruebas().fijarValorPrueba(u"d#1"_s, 3.0);
    // Repeating the same value is no change either: two calls leave one signal and revision 1.
    c.pruebas().fijarValorPrueba(u"d#1"_s, 3.0);
    EXPECT_EQ(avisos.count(), 1);
    EXPECT_EQ(c.pruebas().revisionPruebas(), 1);
    EXPECT_TRUE(c.pruebas().hayPruebas());
    // Test values stay out of the undo history.
    EXPECT_FALSE(c.puedeDeshacer());
    c.pruebas().quitarPruebas();
    EXPECT_EQ(c.pruebas().revisionPruebas(), 2);
    EXPECT_FALSE(c.pruebas().hayPruebas());
}

TEST_F(ValoresPrueba, UnaFormulaSobreValoresDePrueba)
{
    using namespace ValoresPruebaTestInterno;
    EditorDiagramaController c(leer(documento(pantalla("p1", "P"), calculadoDoble)));
    const ReferenciaParametro calc = ReferenciaParametro::deCalculado(u"c1"_s);
    // The input d#1 has no value yet, so the formula has no result and there is no text, rather
    // than a zero.
    EXPECT_EQ(c.pruebas().textoPrueba(calc), std::nullopt);
    c.pruebas().fijarValorPrueba(u"d#1"_s, 10);
    EXPECT_EQ(c.pruebas().textoPrueba(calc), u"20.0 ºC"_s);
    EXPECT_EQ(c.pruebas().valoresPrueba().valor(calc), 20.0);
    // A value set on the calculated parameter itself wins over its formula: the text becomes 5.0,
    // although d#1 is still 10 and would give 20.
    c.pruebas().fijarValorPrueba(u"calc:c1"_s, 5);
    EXPECT_EQ(c.pruebas().textoPrueba(calc), u"5.0 ºC"_s);
    // Decimals passed by the caller replace the one decimal set in the calculated parameter; the
    // unit stays.
    EXPECT_EQ(c.pruebas().textoPrueba(calc, 0), u"5 ºC"_s);
    c.pruebas().borrarCalculado(u"c1"_s);
    EXPECT_FALSE(c.pruebas().valores().contains(u"calc:c1"_s));
    // Two values set plus one deletion make three revisions. The deletion also drops the test
    // value held under calc:c1, so no orphan key remains.
    EXPECT_EQ(c.pruebas().revisionPruebas(), 3);
    EXPECT_TRUE(c.diagrama()->calculados().isEmpty());
}

struct CasoTexto
{
    double valor;
    // With nullopt the caller asks for no fixed number of decimals.
    std::optional<int> decimales;
    const char* texto;
};

class TextoPrueba : public PruebaEditor, public testing::WithParamInterface<CasoTexto>
{
};

TEST_P(TextoPrueba, DeUnParametro)
{
    using namespace ValoresPruebaTestInterno;
    EditorDiagramaController c(leer(documento(pantalla("p1", "P"))));
    c.pruebas().fijarValorPrueba(u"d#4"_s, GetParam().valor);
    // The reference is read from JSON while the value was set under d#4, so the case also checks
    // that both forms name the same parameter.
    const auto referencia = ReferenciaParametro::desdeJson(nlohmann::ordered_json::parse(fuente("d", 4)));
    ASSERT_TRUE(referencia);
    EXPECT_EQ(c.pruebas().textoPrueba(*referencia, GetParam().decimales),
              QString::fromUtf8(GetParam().texto));
}

// With one decimal, 3 keeps its zero as "3.0". Without a given number, 2.346 is rounded to "2.35"
// and 4.0 loses its decimals.
INSTANTIATE_TEST_SUITE_P(Editor, TextoPrueba,
                         testing::Values(CasoTexto{3, 1, "3.0"}, CasoTexto{2.346, std::nullopt, "2.35"},
                                         CasoTexto{4.0, std::nullopt, "4"}),
                         NombreCaso());

TEST_F(ValoresPrueba, UsosDeUnCalculado)
{
    using namespace ValoresPruebaTestInterno;
    const std::string calc = R"({"calculadoId":"c1"})";
    const std::string elementos =
        conFuentes("A", {calc, calc, calc}) + "," + conFuentes("B", {fuente("d", 1)});
    const std::string calculados =
        R"(,"calculados":[{"id":"c1","nombre":"Uno","expresion":"1"},{"id":"c2","nombre":"Dos","expresion":"y",)"
        R"("entradas":[{"nombre":"y","fuente":{"calculadoId":"c1"}}]}])";
    EditorDiagramaController c(leer(documento(
        pantalla("p1", "P", elementos) + "," + pantalla("p2", "Q", conFuentes("C", {calc})), calculados)));
    // Element A counts once despite its three states, C counts on the other screen, and the input
    // of c2 is the third use. B reads d#1 and adds nothing.
    EXPECT_EQ(Edicion::usosDeCalculado(*c.diagrama(), u"c1"_s), 3);
    EXPECT_EQ(Edicion::usosDeCalculado(*c.diagrama(), u"c2"_s), 0);
    // Saving under an existing id replaces that entry in its place. The new c2 has no inputs, so
    // c1 loses one use and goes from 3 to 2.
    c.aplicar(Edicion::guardarCalculado(c.estado(), ParametroCalculado(u"c2"_s, u"Dos"_s, u"3"_s, {})));
    EXPECT_EQ(Edicion::usosDeCalculado(*c.diagrama(), u"c1"_s), 2);
    EXPECT_EQ(c.diagrama()->calculados().size(), 2);
    EXPECT_EQ(c.diagrama()->calculados()[1].expresion(), u"3"_s);
    c.aplicar(Edicion::guardarCalculado(c.estado(), ParametroCalculado(u"c3"_s, u"Tres"_s, u"3"_s, {})));
    EXPECT_EQ(c.diagrama()->calculados().size(), 3);
    // Each save is one undo step, whether it replaces or adds.
    EXPECT_EQ(c.pasosDeshacer(), 2);
}

TEST_F(ValoresPrueba, PendientesAntesYDespuesDelCatalogo)
{
    using namespace ValoresPruebaTestInterno;
    const std::string elementos = conFuentes("A", {fuente("d", 1), fuente("d", 2)}) + "," +
                                  conFuentes("B", {fuente("e", 9)}) + "," + conFuentes("C", {fuente("x", 1)});
    const std::string calculado =
        R"(,"calculados":[{"id":"c1","nombre":"Uno","expresion":"x","entradas":[{"nombre":"x","fuente":)" +
        fuente("x", 3) + "}]}]";
    EditorDiagramaController c(leer(documento(pantalla("p1", "P", elementos), calculado)));
    const PunteroElemento a = buscar(c.pantalla(), u"A"_s);
    const PunteroElemento x = buscar(c.pantalla(), u"C"_s);
    // Until a catalogue is set nothing can be judged missing, so every count is zero, even for x.
    EXPECT_EQ(c.pruebas().pendientesDe(a), 0);
    EXPECT_EQ(c.pruebas().calculadosPendientes(), 0);
    EXPECT_TRUE(c.pruebas().elementosPendientes().isEmpty());

    QSignalSpy avisos(&c, &Notificador::cambiado);
    c.pruebas().fijarCatalogo(catalogo());
    EXPECT_EQ(avisos.count(), 1);
    // d#2: el equipo está pero no ese parámetro; e: parámetros sin leer; x: equipo que no está.
    EXPECT_EQ(c.pruebas().pendientesDe(a), 1);
    EXPECT_EQ(c.pruebas().pendientesDe(buscar(c.pantalla(), u"B"_s)), 0);
    EXPECT_EQ(c.pruebas().pendientesDe(x), 1);
    EXPECT_EQ(c.pruebas().calculadosPendientes(), 1);
    ASSERT_EQ(c.pruebas().elementosPendientes().size(), 2);
    // Pending elements come in screen order, A and then C, and hold the same element pointer that
    // the screen gave.
    EXPECT_EQ(c.pruebas().elementosPendientes()[1].second, x);

    // Un equipo apuntado como ajeno deja de estar pendiente en los elementos ya contados.
    c.aplicar(Edicion::apuntarControlAjeno(c.estado(), u"x"_s, ControlAjeno(u"nube2"_s, 4, u"Otra"_s)));
    EXPECT_EQ(c.pruebas().pendientesDe(x), 0);
    EXPECT_EQ(c.pruebas().calculadosPendientes(), 0);
    ASSERT_EQ(c.pruebas().elementosPendientes().size(), 1);
    // Y vuelve a estarlo cuando deshacer quita el apunte junto con la edición anterior.
    Edicion::actualizarElemento(c, u"A"_s, moverA(5, 5));
    c.aplicar(Edicion::apuntarControlAjeno(c.estado(), u"d"_s, ControlAjeno(u"nube3"_s)));
    // With d also marked as belonging elsewhere, d#2 stops being pending although the catalogue
    // still lacks it.
    EXPECT_EQ(c.pruebas().elementosPendientes().size(), 0);
    c.deshacer();
    EXPECT_EQ(c.pruebas().pendientesDe(a), 1);
    // The mark on x was made before the move of A, so undoing that move keeps it.
    EXPECT_EQ(c.pruebas().pendientesDe(x), 0);
    // Otro catálogo vuelve a contar.
    c.pruebas().fijarCatalogo(CatalogoInstalacion{{u"d"_s, QSet<qint64>{1, 2}}, {u"x"_s, std::nullopt}});
    EXPECT_EQ(c.pruebas().pendientesDe(a), 0);
    EXPECT_EQ(c.pruebas().pendientesDe(x), 0);
}

TEST_F(ValoresPrueba, ApuntarAjenoSinPasoDeDeshacer)
{
    using namespace ValoresPruebaTestInterno;
    EditorDiagramaController c(leer(documento(pantalla("p1", "P", texto("A", 0, 0)))));
    QSignalSpy avisos(&c, &Notificador::cambiado);
    const ControlAjeno ajeno(u"nube"_s, 3, u"Sede"_s);
    c.aplicar(Edicion::apuntarControlAjeno(c.estado(), u"eq"_s, ajeno));
    // The mark changes the document, so it notifies and counts as unpublished, but it adds no undo
    // step.
    EXPECT_FALSE(c.puedeDeshacer());
    EXPECT_EQ(avisos.count(), 1);
    EXPECT_TRUE(c.hayCambiosSinPublicar());
    // Marking the same device with equal data is no change and sends no second signal.
    c.aplicar(Edicion::apuntarControlAjeno(c.estado(), u"eq"_s, ajeno));
    EXPECT_EQ(avisos.count(), 1);
    EXPECT_EQ(c.pruebas().controlAjeno(u"eq"_s), ajeno);
    EXPECT_EQ(c.pruebas().controlAjeno(u"nadie"_s), std::nullopt);

    Edicion::actualizarElemento(c, u"A"_s, moverA(9, 9));
    c.aplicar(Edicion::apuntarControlAjeno(c.estado(), u"otro"_s, ControlAjeno(u"n2"_s)));
    // The mark made after the move joins that step instead of opening one: a single undo returns A
    // to 0 and removes otro, while eq, marked earlier, stays.
    EXPECT_EQ(c.pasosDeshacer(), 1);
    c.deshacer();
    EXPECT_EQ(buscar(c.pantalla(), u"A"_s)->marco().x(), 0.0);
    EXPECT_EQ(c.pruebas().controlAjeno(u"otro"_s), std::nullopt);
    EXPECT_EQ(c.pruebas().controlAjeno(u"eq"_s), ajeno);
    c.rehacer();
    EXPECT_EQ(buscar(c.pantalla(), u"A"_s)->marco().x(), 9.0);
    // Redo brings back the move and the later mark together, so the mark is not lost by going back
    // and forth.
    EXPECT_EQ(c.pruebas().controlAjeno(u"otro"_s), ControlAjeno(u"n2"_s));
}
