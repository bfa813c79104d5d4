// El diálogo de un valor calculado y el selector del origen de un valor: la lógica sin widgets (nombre
// libre, inserción en la fórmula, valores de prueba, la línea de resultado, cuándo se puede guardar) y el
// diálogo con clics de verdad (la primera variable escribe la fórmula, el propio valor no se toma como
// entrada, quitar una variable que la fórmula usa, filas que cambian de sitio, una elección que llega con
// el diálogo ya cerrado, cancelar y pulsar fuera, las tarjetas del origen).

#include "NombreCaso.h"
#include "RelojFalso.h"
#include "UtilWidgets.h"

#include "Editor/Calculado/DialogoCalculado.h"
#include "Editor/Calculado/LogicaCalculado.h"
#include "Kit/Dialogos/BotonDialogoEditor.h"
#include "Plataforma/Toolkit/Navegador.h"
#include "Plataforma/Toolkit/Ruta.h"
#include "Plataforma/Toolkit/Suceso.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>

#include <QCoroTask>

#include <memory>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using namespace LogicaCalculado;

namespace CalculadoTest {

// The equipment id is the same for every reference, so id is what tells them apart. The names are
// for display: a test below looks up a source by its clave with an empty name.
ReferenciaParametro parametro(qint64 id, const QString& nombre, const QString& equipo = u"Central"_s)
{
    return ReferenciaParametro::deParametro(u"eq-1"_s, id, nombre, equipo);
}

// Gives the variables consecutive parameter ids from 1, in the order of the names, so no two share
// a source even though the parameter name is the same for all.
QList<EntradaCalculo> entradas(std::initializer_list<const char*> nombres)
{
    QList<EntradaCalculo> lista;
    qint64 id = 1;
    for (const char* n : nombres)
        lista.append(EntradaCalculo(QString::fromUtf8(n), parametro(id++, u"P"_s)));
    return lista;
}

// --- Nombre libre ---

TEST(NombreLibreCalculado, LetrasSinDistinguirMayusculasYDespuesConNumero)
{
    EXPECT_EQ(nombreLibre({}), u"A"_s);
    // Lower-case "a" takes the letter A just as "B" takes its own, so the first free one is C.
    EXPECT_EQ(nombreLibre(entradas({"a", "B"})), u"C"_s);
    // The search starts at A again and fills the gap, and does not go on from the last letter
    // used.
    EXPECT_EQ(nombreLibre(entradas({"B", "c"})), u"A"_s);
    QList<EntradaCalculo> todas;
    // Uses up all the letters, alternating case: 'A' is 65, which is odd, so it goes in as "a",
    // the next one as "B", and so on.
    for (char16_t l = u'A'; l <= u'Z'; ++l)
        todas.append(
            EntradaCalculo(l % 2 ? QString(QChar{l}).toLower() : QString(QChar{l}), parametro(l, u"P"_s)));
    EXPECT_EQ(nombreLibre(todas), u"A2"_s);
    todas.append(EntradaCalculo(u"a2"_s, parametro(99, u"P"_s)));
    // Numbered names ignore case too: "a2" takes A2, so the next one is B2, with the letter
    // advancing before the number does.
    EXPECT_EQ(nombreLibre(todas), u"B2"_s);
}

// --- Inserción en la fórmula ---

struct CasoInsertar
{
    std::string nombre;
    QString formula;
    // Start and end of the selection, or of the cursor when both are equal. No value means that
    // the formula has no focus, and then the text goes at the end.
    std::optional<std::pair<int, int>> seleccion;
    QString texto;
    // The formula that results and the cursor position after the inserted piece, both compared at
    // once.
    Insercion esperada;
};

class InsertarCalculado : public testing::TestWithParam<CasoInsertar>
{
};

TEST_P(InsertarCalculado, PoneElTrozoConSuSeparadorYElCursorDetras)
{
    const auto& c = GetParam();
    EXPECT_EQ(insertar(c.formula, c.seleccion, c.texto), c.esperada);
}

// A blank goes before the piece unless it lands at the start, after another blank or after an
// opening parenthesis. Nothing is added after it: "+" at position 1 of "A B" gives "A + B" with
// the cursor at 3, and "A" before "B" gives "AB". A selection outside the text, such as 3 to 5 in
// a one-letter formula, counts as none and the piece goes at the end.
INSTANTIATE_TEST_SUITE_P(
    Casos, InsertarCalculado,
    testing::Values(CasoInsertar{"vacia", u""_s, std::nullopt, u"A"_s, {u"A"_s, 1}},
                    CasoInsertar{"sinFocoAlFinal", u"A"_s, std::nullopt, u"max("_s, {u"A max("_s, 6}},
                    CasoInsertar{
                        "trasParentesisSinBlanco", u"A max("_s, std::pair{6, 6}, u"A"_s, {u"A max(A"_s, 7}},
                    CasoInsertar{"trasBlancoSinOtro", u"A + "_s, std::pair{4, 4}, u"B"_s, {u"A + B"_s, 5}},
                    CasoInsertar{"enMedio", u"A B"_s, std::pair{1, 1}, u"+"_s, {u"A + B"_s, 3}},
                    CasoInsertar{"alPrincipio", u"B"_s, std::pair{0, 0}, u"A"_s, {u"AB"_s, 1}},
                    CasoInsertar{"seleccionEntera", u"A - B"_s, std::pair{0, 5}, u"min("_s, {u"min("_s, 4}},
                    CasoInsertar{"seleccionNoValida", u"A"_s, std::pair{3, 5}, u"B"_s, {u"A B"_s, 3}}),
    NombreCaso());

// --- Valores de prueba ---

TEST(PruebaCalculado, ComaComoPuntoYLoQueNoEsNumeroSinValor)
{
    EXPECT_EQ(leerPrueba(u"21,5"_s), 21.5);
    EXPECT_EQ(leerPrueba(u" 7 "_s), 7.0);
    EXPECT_EQ(leerPrueba(u"-3.25"_s), -3.25);
    // A lone minus sign is accepted while typing but is not a number yet, so it counts as having
    // no value and not as zero.
    EXPECT_EQ(leerPrueba(u"-"_s), std::nullopt);
    EXPECT_EQ(leerPrueba(u"1.2.3"_s), std::nullopt);
    // Turning the comma into a point leaves "1.2.3", with two points, which is not a number.
    EXPECT_EQ(leerPrueba(u"1,2.3"_s), std::nullopt);
    EXPECT_EQ(leerPrueba(u""_s), std::nullopt);
    EXPECT_EQ(leerPrueba(u"   "_s), std::nullopt);
    // This filter looks at single characters, not at the whole text: it lets through pieces that
    // leerPrueba may still reject, such as a second point.
    for (QChar c : u"-0123456789.,"_s)
        EXPECT_TRUE(caracterDePrueba(c)) << static_cast<int>(c.unicode());
    // Exponents, plus signs, letters and blanks cannot be typed, although leerPrueba does tolerate
    // blanks around a number.
    for (QChar c : u"e+ aE"_s)
        EXPECT_FALSE(caracterDePrueba(c)) << static_cast<int>(c.unicode());
}

// --- Línea de resultado y guardar ---

struct CasoResultado
{
    std::string nombre;
    QString formula;
    PruebasCalculado pruebas;
    // No value means automatic decimals; 0 is a real choice that rounds to a whole number.
    std::optional<int> decimales;
    QString unidad;
    // An empty text here stands for any message that is not empty; the type is compared in every
    // case.
    LineaResultado esperada;
    bool guardable;
};

class ResultadoCalculado : public testing::TestWithParam<CasoResultado>
{
};

TEST_P(ResultadoCalculado, LaLineaPorOrdenDePrecedenciaYSiSePuedeGuardar)
{
    const auto& c = GetParam();
    // The variables are the same for every case, "A" and a lower-case "b", so formulas written
    // with B or a also prove that names are matched without regard to case.
    const auto a = actual(u"c1"_s, u"Salto"_s, c.unidad, c.formula, entradas({"A", "b"}), c.decimales);
    const LineaResultado linea = resultado(a, c.pruebas);
    EXPECT_EQ(linea.tipo, c.esperada.tipo);
    // Un error de lectura lleva el mensaje del lenguaje de fórmulas: basta con que lo haya.
    if (c.esperada.texto.isEmpty())
        EXPECT_FALSE(linea.texto.isEmpty());
    else
        EXPECT_EQ(linea.texto, c.esperada.texto);
    // puedeGuardar does not receive the test values, so a formula that is correct but has no
    // result yet, as in a division by zero, can still be saved.
    EXPECT_EQ(puedeGuardar(a), c.guardable);
}

const QString pideValores =
    u"Fórmula correcta. Da valores de prueba a las variables para ver el resultado."_s;

// The rows follow the precedence: no formula shows examples, then come errors in the formula, then
// a correct one without a result, and last the value. Automatic decimals turn 21.456 into 21.46,
// zero decimals turn 21.6 into 22, and one decimal keeps the zero in "7.0". The unit " ºC "
// appears trimmed after the number.
INSTANTIATE_TEST_SUITE_P(
    Casos, ResultadoCalculado,
    testing::Values(
        CasoResultado{"sinFormula",
                      u"  "_s,
                      {},
                      std::nullopt,
                      {},
                      {TipoResultado::ejemplos, u"Ejemplos: A - B   ·   (A + B) / 2   ·   si(A > 8, 1, 0)"_s},
                      false},
        CasoResultado{"variableSinDefinir",
                      u"A + C"_s,
                      {{u"A"_s, 1.0}},
                      std::nullopt,
                      {},
                      {TipoResultado::error, u"La variable \"C\" no está definida"_s},
                      false},
        CasoResultado{
            "sintaxis", u"A +"_s, {{u"A"_s, 1.0}}, std::nullopt, {}, {TipoResultado::error, {}}, false},
        CasoResultado{"divisionPorCero",
                      u"A / B"_s,
                      {{u"A"_s, 4.0}, {u"b"_s, 0.0}},
                      std::nullopt,
                      {},
                      {TipoResultado::sinResultado, pideValores},
                      true},
        CasoResultado{"sinValorDePrueba",
                      u"A - B"_s,
                      {{u"A"_s, 4.0}},
                      std::nullopt,
                      {},
                      {TipoResultado::sinResultado, pideValores},
                      true},
        CasoResultado{"autoConDosDecimales",
                      u"a - b"_s,
                      {{u"A"_s, 21.456}, {u"b"_s, 0.0}},
                      std::nullopt,
                      {},
                      {TipoResultado::resultado, u"= 21.46"_s},
                      true},
        CasoResultado{"ceroDecimalesRedondea",
                      u"A"_s,
                      {{u"A"_s, 21.6}},
                      0,
                      {},
                      {TipoResultado::resultado, u"= 22"_s},
                      true},
        CasoResultado{"conUnidad",
                      u"A * 2"_s,
                      {{u"A"_s, 3.5}},
                      1,
                      u" ºC "_s,
                      {TipoResultado::resultado, u"= 7.0 ºC"_s},
                      true}),
    NombreCaso());

TEST(ActualCalculado, SinBlancosAlrededorYUnNombreEnBlancoNoSeGuarda)
{
    // The trimming is done by actual(), so what is saved and what the result line uses are already
    // without surrounding blanks.
    const auto a = actual(u"c1"_s, u"  Salto  "_s, u" K "_s, u" A "_s, entradas({"A"}), 2);
    EXPECT_EQ(a.nombre(), u"Salto"_s);
    EXPECT_EQ(a.unidad(), u"K"_s);
    EXPECT_EQ(a.expresion(), u"A"_s);
    EXPECT_EQ(a.decimales(), 2);
    EXPECT_TRUE(puedeGuardar(a));
    // A name made of blanks is empty once trimmed, so it must be refused just like the one that
    // was empty from the start.
    EXPECT_FALSE(puedeGuardar(actual(u"c1"_s, u"   "_s, {}, u"A"_s, entradas({"A"}), {})));
    EXPECT_FALSE(puedeGuardar(actual(u"c1"_s, {}, {}, u"A"_s, entradas({"A"}), {})));
}

// --- El diálogo ---

struct Respuesta
{
    // Tells a dialog closed without an answer from one that is still open, since valor is empty in
    // both.
    bool terminada = false;
    std::optional<ParametroCalculado> valor;
};

// The arguments are taken by value because the coroutine goes on after this call has returned;
// references to the caller's temporaries would be dangling by then. The shared Respuesta lets the
// test read the outcome.
QCoro::Task<> abrir(QWidget* contexto, ElegirFuenteCalculado elegir, PruebaDeFuente prueba,
                    std::optional<ParametroCalculado> inicial, std::shared_ptr<Respuesta> r)
{
    // Resumes when the dialog closes. valor is written before terminada, so once terminada is true
    // the answer is already in place.
    r->valor =
        co_await editarParametroCalculado(contexto, std::move(elegir), std::move(prueba), std::move(inicial));
    r->terminada = true;
}

QCoro::Task<std::optional<ReferenciaParametro>>
responder(std::shared_ptr<Suceso<std::optional<ReferenciaParametro>>> a)
{
    // The shared pointer is a parameter, so it lives in the coroutine's own frame and keeps the
    // event alive while it waits, whatever happens to the lambda that made the call.
    co_return co_await *a;
}

class Dialogo : public testing::Test
{
protected:
    void SetUp() override
    {
        navegador.empujar(pagina);
        UtilWidgets::mostrar(&navegador, QSize(1000, 900));
        // El foco de teclado solo lo tiene un widget de la ventana activa.
        QApplication::setActiveWindow(&navegador);
    }
    void TearDown() override
    {
        // If a test stops halfway, its dialog is still on top. It is popped here and its closing
        // completed, so that nothing is left pending for the next test. The page at the bottom is
        // not modal and stays.
        if (navegador.rutaSuperior() && navegador.rutaSuperior()->esModal()) {
            navegador.sacar();
            cerrar();
        }
    }
    // La fuente que elige el usuario la siguiente vez: la de `siguientes`, en orden (nada si se acaban).
    ElegirFuenteCalculado elegirDeLista()
    {
        // The body has no co_await, so it finishes within the call and its use of the captured
        // pointer does not outlast the lambda. siguientes is read at the moment of choosing, so
        // tests can refill it with the dialog open.
        return [this]() -> QCoro::Task<std::optional<ReferenciaParametro>> {
            std::optional<ReferenciaParametro> r;
            if (!siguientes.isEmpty())
                r = siguientes.takeFirst();
            co_return r;
        };
    }
    PruebaDeFuente pruebaDeTabla()
    {
        return [this](const ReferenciaParametro& f) -> std::optional<double> {
            // A source missing from the table gives no value instead of the 0 that value() would
            // return, because 0 is a legitimate test value.
            if (pruebasFuente.contains(f.clave()))
                return pruebasFuente.value(f.clave());
            return std::nullopt;
        };
    }
    DialogoCalculado* abrirCon(std::optional<ParametroCalculado> inicial = std::nullopt,
                               ElegirFuenteCalculado elegir = {})
    {
        // A fresh answer for each opening, so a test that opens the dialog twice cannot read the
        // result of the first one in the second.
        respuesta = std::make_shared<Respuesta>();
        tarea = std::make_unique<QCoro::Task<>>(abrir(pagina, elegir ? std::move(elegir) : elegirDeLista(),
                                                      pruebaDeTabla(), std::move(inicial), respuesta));
        // Moves the fake clock so that the dialog has finished entering before the test clicks on
        // it.
        reloj.avanzar(300ms);
        return navegador.findChild<DialogoCalculado*>();
    }
    void cerrar()
    {
        // This does not close anything: it lets a closing already started run to its end.
        reloj.avanzar(300ms);
        UtilWidgets::procesar();
        // Objects released with deleteLater are destroyed here explicitly, since processing
        // ordinary events may leave them waiting. After this, a search for the dialog finds
        // nothing.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    void clicFuera()
    {
        // The point is near the corner, outside the dialog, where the barrier behind it is on top.
        // The ASSERT leaves only this helper, not the test that calls it.
        QWidget* barrera = navegador.childAt(QPoint(6, 6));
        ASSERT_NE(barrera, nullptr);
        UtilWidgets::clic(barrera, QPoint(6, 6));
    }
    FichaCalculado* ficha(DialogoCalculado* d, const QString& texto)
    {
        // Finds the chip by its visible text and returns null when there is none.
        for (FichaCalculado* f : d->fichasInsertar())
            if (f->text() == texto)
                return f;
        return nullptr;
    }

    // Declared before the navigator, so it is built first and destroyed after it, and the fake
    // clock covers the whole life of the widgets.
    RelojFalso reloj;
    Navegador navegador;
    QWidget* pagina = new QWidget;
    QList<ReferenciaParametro> siguientes;
    // Test value of each source, looked up by its clave().
    QHash<QString, double> pruebasFuente;
    std::shared_ptr<Respuesta> respuesta;
    std::unique_ptr<QCoro::Task<>> tarea;
};

TEST_F(Dialogo, AlCrearLaPrimeraVariableEscribeLaFormulaYGuardarDaElRegistroSinBlancos)
{
    const auto impulsion = parametro(7, u"T impulsión"_s);
    pruebasFuente.insert(impulsion.clave(), 7.5);
    siguientes = {impulsion};
    DialogoCalculado* d = abrirCon();
    ASSERT_NE(d, nullptr);
    // A new value starts at its name. When an existing one is opened, the name does not take the
    // focus, as the next test checks.
    EXPECT_TRUE(d->campoNombre()->hasFocus());
    EXPECT_EQ(d->lineaResultado()->linea().tipo, TipoResultado::ejemplos);
    EXPECT_FALSE(d->botonGuardar()->isEnabled());

    UtilWidgets::clic(d->botonAnadir());
    UtilWidgets::procesar();
    ASSERT_EQ(d->entradas().size(), 1);
    EXPECT_EQ(d->entradas()[0].nombre(), u"A"_s);
    // The formula was empty, so adding the first variable writes its name there and there is
    // already something to calculate.
    EXPECT_EQ(d->campoFormula()->text(), u"A"_s);
    ASSERT_EQ(d->filas().size(), 1);
    // The row's name combines the variable and its position, so it changes when the row moves to
    // another place.
    EXPECT_EQ(d->filas()[0]->objectName(), u"var_A_0"_s);
    // The box starts with the value that the function for test values gives for that source, which
    // is why the result line shows 7.5 with nothing typed.
    EXPECT_EQ(d->filas()[0]->campoPrueba()->text(), u"7.5"_s);
    EXPECT_EQ(d->lineaResultado()->linea(), (LineaResultado{TipoResultado::resultado, u"= 7.5"_s}));
    // Sin nombre todavía no se guarda.
    EXPECT_FALSE(d->botonGuardar()->isEnabled());

    UtilWidgets::teclear(d->campoNombre(), u"  Impulsion "_s);
    UtilWidgets::teclear(d->campoUnidad(), u" K"_s);
    EXPECT_EQ(d->lineaResultado()->linea().texto, u"= 7.5 K"_s);
    ASSERT_TRUE(d->botonGuardar()->isEnabled());
    UtilWidgets::clic(d->botonGuardar());
    cerrar();
    ASSERT_TRUE(respuesta->terminada);
    ASSERT_TRUE(respuesta->valor);
    EXPECT_EQ(respuesta->valor->nombre(), u"Impulsion"_s);
    EXPECT_EQ(respuesta->valor->unidad(), u"K"_s);
    EXPECT_EQ(respuesta->valor->expresion(), u"A"_s);
    // There was no initial record, so the dialog has to give the new one an id of its own; only
    // its presence can be checked.
    EXPECT_FALSE(respuesta->valor->id().isEmpty());
    ASSERT_EQ(respuesta->valor->entradas().size(), 1);
    EXPECT_EQ(respuesta->valor->entradas()[0].fuente(), impulsion);
}

TEST_F(Dialogo, ElValorQueSeEditaNoSeTomaComoEntradaNiComoFuenteNueva)
{
    const ParametroCalculado inicial(
        u"calc-1"_s, u"Salto"_s, u"A - B"_s,
        {EntradaCalculo(u"A"_s, parametro(1, u"T1"_s)), EntradaCalculo(u"B"_s, parametro(2, u"T2"_s))},
        u"K"_s, 1);
    // Two copies of a reference to the very value being edited: one for the attempt to add a
    // variable and one for the attempt to change the source of an existing one.
    siguientes = {ReferenciaParametro::deCalculado(u"calc-1"_s, u"Salto"_s),
                  ReferenciaParametro::deCalculado(u"calc-1"_s, u"Salto"_s)};
    DialogoCalculado* d = abrirCon(inicial);
    ASSERT_NE(d, nullptr);
    EXPECT_FALSE(d->campoNombre()->hasFocus());
    UtilWidgets::clic(d->botonAnadir());
    UtilWidgets::procesar();
    UtilWidgets::clic(d->filas()[1]->cajaFuente());
    UtilWidgets::procesar();
    // Both answers were taken, which proves that the selector was asked twice and its answer
    // turned down, and not that the clicks did nothing.
    EXPECT_TRUE(siguientes.isEmpty());
    ASSERT_EQ(d->entradas().size(), 2);
    // The rejected choice leaves B with the source it had, instead of emptying it.
    EXPECT_EQ(d->entradas()[1].fuente(), parametro(2, u"T2"_s));
    EXPECT_EQ(d->actual().id(), u"calc-1"_s);
    // Otro calculado sí sirve de fuente, y conserva el nombre de la variable.
    const auto otro = ReferenciaParametro::deCalculado(u"calc-2"_s, u"Media"_s);
    // A calculated value with another id is accepted, so what is refused is the value itself and
    // not calculated values in general.
    siguientes = {otro};
    UtilWidgets::clic(d->filas()[1]->cajaFuente());
    UtilWidgets::procesar();
    EXPECT_EQ(d->entradas()[1].nombre(), u"B"_s);
    EXPECT_EQ(d->entradas()[1].fuente(), otro);
}

TEST_F(Dialogo, QuitarUnaVariableQueLaFormulaUsaDejaElErrorYLasFilasQueSeMuevenSalenNuevasConSuPrueba)
{
    const ParametroCalculado inicial(u"calc-1"_s, u"Suma"_s, u"A + B + C"_s,
                                     {EntradaCalculo(u"A"_s, parametro(1, u"T1"_s)),
                                      EntradaCalculo(u"B"_s, parametro(2, u"T2"_s)),
                                      EntradaCalculo(u"C"_s, parametro(3, u"T3"_s))});
    // The name is left empty because the key does not depend on it: these entries serve T1 and T2.
    // T3 is left without a value on purpose, and its box is filled in by hand.
    pruebasFuente.insert(parametro(1, {}).clave(), 1);
    pruebasFuente.insert(parametro(2, {}).clave(), 2);
    DialogoCalculado* d = abrirCon(inicial);
    ASSERT_NE(d, nullptr);
    ASSERT_EQ(d->filas().size(), 3);
    // Kept only to compare addresses later; the widget it points to may be gone after the removal,
    // so it must not be used.
    FilaVariableCalculado* filaB = d->filas()[1];
    UtilWidgets::teclear(d->filas()[2]->campoPrueba(), u"3,5"_s);
    // 1 and 2 come from the table and 3.5 was typed with a comma, which adds up to 6.5.
    EXPECT_EQ(d->lineaResultado()->linea().texto, u"= 6.5"_s);

    UtilWidgets::clic(d->filas()[0]->botonQuitar());
    UtilWidgets::procesar();
    ASSERT_EQ(d->filas().size(), 2);
    EXPECT_EQ(d->filas()[0]->objectName(), u"var_B_0"_s);
    EXPECT_EQ(d->filas()[1]->objectName(), u"var_C_1"_s);
    // B moves from position 1 to 0 and gets a new row, so pointers to rows must be fetched again
    // after a removal.
    EXPECT_NE(d->filas()[0], filaB);
    EXPECT_EQ(d->filas()[0]->campoPrueba()->text(), u"2"_s);
    // The value typed by hand goes along with its variable to the new row. It was written with a
    // comma and comes back with a point, because what is carried over is the number and not the
    // text.
    EXPECT_EQ(d->filas()[1]->campoPrueba()->text(), u"3.5"_s);
    // The test value of the removed variable is dropped too, so it cannot feed a later variable
    // that is given the same name.
    EXPECT_FALSE(d->pruebas().contains(u"A"_s));
    // La fórmula no se toca: el nombre quitado da el error de variable sin definir.
    EXPECT_EQ(d->campoFormula()->text(), u"A + B + C"_s);
    EXPECT_EQ(d->lineaResultado()->linea(),
              (LineaResultado{TipoResultado::error, u"La variable \"A\" no está definida"_s}));
    EXPECT_FALSE(d->botonGuardar()->isEnabled());
}

TEST_F(Dialogo, LasFichasEscribenEnLaFormulaDondeEstaElCursorOSustituyenLaSeleccion)
{
    const ParametroCalculado inicial(u"calc-1"_s, u"Máximo"_s, u"A"_s,
                                     {EntradaCalculo(u"A"_s, parametro(1, u"T1"_s))});
    DialogoCalculado* d = abrirCon(inicial);
    ASSERT_NE(d, nullptr);
    // The formula has no focus yet, so the function goes at the end, after a separating blank, and
    // the field takes the focus.
    UtilWidgets::clic(ficha(d, u"max"_s));
    EXPECT_EQ(d->campoFormula()->text(), u"A max("_s);
    UtilWidgets::clic(d->filas()[0]->ficha());
    EXPECT_EQ(d->campoFormula()->text(), u"A max(A"_s);
    // The cursor sits right after the seven characters of "A max(A", so the next chip or key
    // continues from there.
    EXPECT_EQ(d->campoFormula()->cursorPosition(), 7);
    EXPECT_TRUE(d->campoFormula()->hasFocus());
    d->campoFormula()->selectAll();
    ASSERT_TRUE(d->campoFormula()->hasSelectedText());
    // With everything selected, the chip replaces the whole formula instead of adding to it.
    UtilWidgets::clic(ficha(d, u"abs"_s));
    EXPECT_EQ(d->campoFormula()->text(), u"abs("_s);
    EXPECT_EQ(ficha(d, u"si"_s)->toolTip(), u"si(A > 5, 1, 0)\nSi se cumple, el 2º; si no, el 3º"_s);
    // Los decimales: "0" redondea.
    UtilWidgets::teclear(d->campoFormula(), u"A)"_s);
    UtilWidgets::teclear(d->filas()[0]->campoPrueba(), u"2,6"_s);
    EXPECT_EQ(d->lineaResultado()->linea().texto, u"= 2.6"_s);
    // Chip 1 is the one for zero decimals, and choosing it must release chip 0. The 2.6 shown
    // until now becomes 3.
    UtilWidgets::clic(d->fichasDecimales()[1]);
    EXPECT_TRUE(d->fichasDecimales()[1]->elegida());
    EXPECT_FALSE(d->fichasDecimales()[0]->elegida());
    EXPECT_EQ(d->lineaResultado()->linea().texto, u"= 3"_s);
    // A stored 0 is different from no value, which would mean automatic decimals.
    EXPECT_EQ(d->actual().decimales(), 0);
}

TEST_F(Dialogo, UnaFuenteQueLlegaConElDialogoCerradoNoCambiaNada)
{
    // An event that the test fulfils when it wants to, which keeps the choice of source pending
    // while the dialog is closed.
    auto aviso = std::make_shared<Suceso<std::optional<ReferenciaParametro>>>();
    DialogoCalculado* d = abrirCon(std::nullopt, [aviso] { return responder(aviso); });
    ASSERT_NE(d, nullptr);
    // The choice starts here and stays waiting; the click on cancel comes before any answer.
    UtilWidgets::clic(d->botonAnadir());
    UtilWidgets::clic(d->findChild<BotonDialogoSecundario*>(u"cancelarCalculado"_s));
    cerrar();
    ASSERT_TRUE(respuesta->terminada);
    EXPECT_FALSE(respuesta->valor);
    // Confirms that the widget has really been destroyed, without which the late answer below
    // would not be testing anything.
    EXPECT_EQ(navegador.findChild<DialogoCalculado*>(), nullptr);
    // The waiting code resumes now, when its dialog no longer exists. It must notice that and
    // touch none of its widgets.
    aviso->cumplir(parametro(1, u"T1"_s));
    UtilWidgets::procesar();
    EXPECT_EQ(navegador.findChild<DialogoCalculado*>(), nullptr);
}

TEST_F(Dialogo, CancelarYPulsarFueraNoDanNada)
{
    const ParametroCalculado inicial(u"calc-1"_s, u"Salto"_s, u"A"_s,
                                     {EntradaCalculo(u"A"_s, parametro(1, u"T1"_s))});
    DialogoCalculado* d = abrirCon(inicial);
    ASSERT_NE(d, nullptr);
    // There is a change under way, so the empty answer shows that edits are discarded and not
    // returned when the dialog is left.
    UtilWidgets::teclear(d->campoNombre(), u" cambiado"_s);
    clicFuera();
    cerrar();
    ASSERT_TRUE(respuesta->terminada);
    EXPECT_FALSE(respuesta->valor);

    // Opens again from the same initial record to check the other way out with a new answer.
    d = abrirCon(inicial);
    ASSERT_NE(d, nullptr);
    UtilWidgets::clic(d->findChild<BotonDialogoSecundario*>(u"cancelarCalculado"_s));
    cerrar();
    ASSERT_TRUE(respuesta->terminada);
    EXPECT_FALSE(respuesta->valor);
}

// --- El selector del origen ---

struct RespuestaOrigen
{
    bool terminada = false;
    // When there is one, it holds either OrigenCloud or OrigenCalculado, and the latter carries
    // the chosen calculated value.
    std::optional<OrigenValor> valor;
};

QCoro::Task<> abrirOrigen(QWidget* contexto, QList<ParametroCalculado> calculados,
                          std::shared_ptr<RespuestaOrigen> r)
{
    // The list is moved into the selector, so the coroutine must have its own copy, which the
    // by-value parameter gives it.
    r->valor = co_await elegirOrigenValor(contexto, std::move(calculados));
    r->terminada = true;
}

// Inherits from Dialogo to use the same clock, navigator and page, and the same clean-up of a
// dialog left open.
class Origen : public Dialogo
{
protected:
    void abrirLos(QList<ParametroCalculado> calculados)
    {
        // A new answer each time, because the test opens the selector three times and must not
        // read an earlier result.
        origen = std::make_shared<RespuestaOrigen>();
        tareaOrigen = std::make_unique<QCoro::Task<>>(abrirOrigen(pagina, std::move(calculados), origen));
        reloj.avanzar(300ms);
    }
    std::shared_ptr<RespuestaOrigen> origen;
    std::unique_ptr<QCoro::Task<>> tareaOrigen;
};

TEST_F(Origen, ElCloudUnCalculadoOCancelar)
{
    const QList<ParametroCalculado> calculados = {
        ParametroCalculado(u"c1"_s, u"Salto"_s, u"A - B"_s, {}),
        ParametroCalculado(u"c2"_s, u"Media"_s, u"media(A, B)"_s, {})};
    abrirLos(calculados);
    auto tarjetas = navegador.findChildren<TarjetaOrigenValor*>();
    // One card for the equipment parameter plus one for each of the two calculated values, in that
    // order. The size is asserted before indexing.
    ASSERT_EQ(tarjetas.size(), 3);
    EXPECT_EQ(tarjetas[0]->titulo(), u"Parámetro de un equipo"_s);
    EXPECT_EQ(tarjetas[1]->titulo(), u"Salto"_s);
    EXPECT_EQ(tarjetas[2]->titulo(), u"Media"_s);
    UtilWidgets::clic(tarjetas[2]);
    cerrar();
    ASSERT_TRUE(origen->terminada);
    ASSERT_TRUE(origen->valor);
    // Checked before std::get, which would throw if the variant held the other alternative.
    ASSERT_TRUE(std::holds_alternative<OrigenCalculado>(*origen->valor));
    EXPECT_EQ(std::get<OrigenCalculado>(*origen->valor).calculado.id(), u"c2"_s);

    abrirLos(calculados);
    UtilWidgets::clic(navegador.findChild<TarjetaOrigenValor*>(u"origenCloud"_s));
    cerrar();
    ASSERT_TRUE(origen->valor);
    // This alternative is only a marker: it says that the value comes from an equipment parameter,
    // without saying which one.
    EXPECT_TRUE(std::holds_alternative<OrigenCloud>(*origen->valor));

    abrirLos(calculados);
    UtilWidgets::clic(navegador.findChild<BotonDialogoSecundario*>(u"cancelarOrigen"_s));
    cerrar();
    ASSERT_TRUE(origen->terminada);
    // Cancelling gives no value, which differs from both alternatives of the variant, so a caller
    // can leave things as they were.
    EXPECT_FALSE(origen->valor);
}

} // namespace CalculadoTest
