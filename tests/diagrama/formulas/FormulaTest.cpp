/*
 * Checks the formula language from text to result. Most cases are table rows: FormulaValor reads a
 * text with Formula::leer and evaluates it against one fixed set of variables, and FormulaError
 * expects reading to fail with an exact message. The plain tests cover what a row cannot express:
 * the order of the variables, evaluation by position, size limits and the cache. That cache is
 * shared by the whole process, so its tests measure from the count they find instead of assuming
 * an empty one.
 */
#include "Diagrama/Formulas/Formula.h"

#include "NombreCaso.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

using namespace Qt::StringLiterals;

namespace FormulaTest {

// std::to_string prints six decimals, so two values that differ by less can look the same in a
// failure message even though the comparison is exact.
std::string texto(const std::optional<double>& v)
{
    return v ? std::to_string(*v) : std::string("sin valor");
}

// Variables de todas las filas de la tabla de valores.
VariablesFormula variablesDeTabla()
{
    // "nula" is present without a value, whereas "falta", used in some rows, is left out on
    // purpose; both must behave alike. "max" shares its name with a function, and "ñandú" and
    // "temp_1" exercise letters outside ASCII, digits and the underscore.
    return {{u"a"_s, 2.0},    {u"b"_s, 3.0},     {u"cero"_s, 0.0},  {u"nula"_s, std::nullopt},
            {u"max"_s, 10.0}, {u"ñandú"_s, 4.0}, {u"temp_1"_s, 5.0}};
}

struct CasoValor
{
    const char16_t* texto;
    // Empty when the formula reads correctly but has no result, which is different from a reading
    // error.
    std::optional<double> esperado;
};

// Needed because GoogleTest would otherwise show the struct as bytes; it has to live in the same
// namespace as CasoValor to be found.
void PrintTo(const CasoValor& c, std::ostream* os)
{
    *os << QString::fromUtf16(c.texto).toStdString() << " -> " << texto(c.esperado);
}

class FormulaValor : public testing::TestWithParam<CasoValor>
{
};

TEST_P(FormulaValor, DaElValorEsperado)
{
    const auto& caso = GetParam();
    const auto formula = Formula::leer(QString::fromUtf16(caso.texto));
    // Stops here on a reading error, since the next step dereferences the formula.
    ASSERT_TRUE(formula.ok()) << formula.error().mensaje.toStdString();
    const auto valor = formula->calcular(variablesDeTabla());
    // Both sides must agree on having a value before either is dereferenced.
    ASSERT_EQ(valor.has_value(), caso.esperado.has_value()) << "obtenido " << texto(valor);
    if (caso.esperado) {
        // Exact comparison with no tolerance, so an expected value that is not a round number is
        // written as the same division the formula makes, such as 2.0 / 3.0.
        EXPECT_EQ(*valor, *caso.esperado);
    }
}

constexpr std::nullopt_t sinValor = std::nullopt;

// Each row separates one grouping from its alternative. 2^3^2 is 2^9 = 512, not 8^2 = 64, so the
// power groups to the right; 2 * 3 % 4 is 6 % 4 = 2, not 2 * 3 = 6, so product and remainder group
// to the left. The power binds tighter than a leading minus (-2^2 is -4), and ! binds tighter than
// + (!0 + 1 is 2).
INSTANTIATE_TEST_SUITE_P(
    Precedencia, FormulaValor,
    testing::Values(CasoValor{u"1 + 2 * 3", 7}, CasoValor{u"(1 + 2) * 3", 9}, CasoValor{u"10 - 4 - 3", 3},
                    CasoValor{u"8 / 2 / 2", 2}, CasoValor{u"2 * 3 % 4", 2}, CasoValor{u"2^3^2", 512},
                    CasoValor{u"-2^2", -4}, CasoValor{u"2^-1", 0.5}, CasoValor{u"--2", 2},
                    CasoValor{u"+-+2", -2}, CasoValor{u"-(2)^2", -4}, CasoValor{u"(-2)^2", 4},
                    CasoValor{u"1 + 2 > 2", 1}, CasoValor{u"1 < 2 && 3 < 4", 1}, CasoValor{u"1 || 0 && 0", 1},
                    CasoValor{u"(1 || 0) && 0", 0}, CasoValor{u"!0 + 1", 2}, CasoValor{u"!1 == 0", 1},
                    CasoValor{u"NOT 1 OR 1", 1}, CasoValor{u"a and not b", 0}, CasoValor{u"a && !cero", 1},
                    CasoValor{u"3 × 4 ÷ 2", 6}, CasoValor{u"2 * -3", -6}, CasoValor{u"2 - -3", 5}),
    NombreCaso());

// A literal too large for a double, 1e400, still reads correctly but has no value, while 1e-400
// becomes 0. Leading zeros do not mean octal, and the no-break space and the em space count as
// blanks.
INSTANTIATE_TEST_SUITE_P(Literales, FormulaValor,
                         testing::Values(CasoValor{u"2e3", 2000}, CasoValor{u"1.5E-1", 0.15},
                                         CasoValor{u"2e+2", 200}, CasoValor{u"1.", 1}, CasoValor{u".5", 0.5},
                                         CasoValor{u"007", 7}, CasoValor{u"1e400", sinValor},
                                         CasoValor{u"1e-400", 0}, CasoValor{u"0.1 + 0.2 == 0.3", 1},
                                         CasoValor{u" \t 4 \n", 4}, CasoValor{u"\u00a05\u2003", 5}),
                         NombreCaso());

INSTANTIATE_TEST_SUITE_P(
    Operadores, FormulaValor,
    testing::Values(CasoValor{u"-7 % 3", 2}, CasoValor{u"7 % -3", 1}, CasoValor{u"5.5 % 2", 1.5},
                    CasoValor{u"-6 % 3", 0}, CasoValor{u"1 / 0", sinValor}, CasoValor{u"5 % 0", sinValor},
                    CasoValor{u"1 / -0", sinValor}, CasoValor{u"(1 / 0) > 1", sinValor},
                    CasoValor{u"0 * (1 / 0)", sinValor}, CasoValor{u"1e308 * 10", sinValor},
                    CasoValor{u"(-8) ^ 0.5", sinValor}, CasoValor{u"0 ^ 0", 1},
                    CasoValor{u"((-8) ^ 0.5) ^ 0", 1}, CasoValor{u"1 ^ ((-8) ^ 0.5)", 1},
                    CasoValor{u"3 > 4", 0}, CasoValor{u"3 >= 3", 1}, CasoValor{u"2 <= 2", 1},
                    CasoValor{u"2 < 2", 0}, CasoValor{u"0.1 + 0.2 = 0.3", 1}, CasoValor{u"1 <> 2", 1},
                    CasoValor{u"1 != 1", 0}, CasoValor{u"1 == 1 + 1e-10", 1}, CasoValor{u"1 != 1 + 1e-8", 1},
                    CasoValor{u"((-8) ^ 0.5) != 1", 0}, CasoValor{u"((-8) ^ 0.5) == 1", 0},
                    CasoValor{u"((-8) ^ 0.5) > 0", 0}, CasoValor{u"!((-8) ^ 0.5)", 0},
                    CasoValor{u"((-8) ^ 0.5) && 1", 1}, CasoValor{u"2 && 3", 1}, CasoValor{u"0 || 0", 0},
                    CasoValor{u"0 || -4", 1}, CasoValor{u"!-3", 0}),
    NombreCaso());

// A comma or a semicolon separates arguments, and names ignore case. Rounding goes away from zero
// on ties, and its second argument is rounded too: 0.5 acts as 1 decimal, so 1.5 stays 1.5, while
// -2 acts as 0. redondear(1e308, 1) has no value because scaling by 10 overflows. NaN passes
// through min, max, abs and raiz, but limitar turns a NaN value into the upper limit, 10. Limits
// given in reverse order are accepted.
INSTANTIATE_TEST_SUITE_P(
    Funciones, FormulaValor,
    testing::Values(CasoValor{u"min(3, 1, 2)", 1}, CasoValor{u"MAX(1, 2)", 2}, CasoValor{u"max(7)", 7},
                    CasoValor{u"min(1, (-8) ^ 0.5)", sinValor}, CasoValor{u"max((-8) ^ 0.5, 1) > 0", 0},
                    CasoValor{u"media(1, 2, 3, 4)", 2.5}, CasoValor{u"avg(2, 4)", 3},
                    CasoValor{u"promedio(1)", 1}, CasoValor{u"suma(1, 2, 3)", 6},
                    CasoValor{u"sum(0.5; 0.5)", 1}, CasoValor{u"abs(-3)", 3},
                    CasoValor{u"abs((-8) ^ 0.5) > 0", 0}, CasoValor{u"redondear(7.5)", 8},
                    CasoValor{u"redondear(-7.5)", -8}, CasoValor{u"round(3.14159, 2)", 3.14},
                    CasoValor{u"redondear(3.14159, 25)", 3.14159}, CasoValor{u"redondear(3.7, -2)", 4},
                    CasoValor{u"redondear(1.25, 1)", 1.3}, CasoValor{u"redondear(1.5, 0.5)", 1.5},
                    CasoValor{u"redondear(1e308, 1)", sinValor}, CasoValor{u"redondear(1, 1e400)", sinValor},
                    CasoValor{u"redondear(1, (-8) ^ 0.5)", sinValor}, CasoValor{u"raiz(16)", 4},
                    CasoValor{u"sqrt(2.25)", 1.5}, CasoValor{u"raiz(-4)", sinValor},
                    CasoValor{u"raiz((-8) ^ 0.5) > 0", 0}, CasoValor{u"si(1, 2, 3)", 2},
                    CasoValor{u"if(0, 2, 3)", 3}, CasoValor{u"si((-8) ^ 0.5, 1, 2)", 1},
                    CasoValor{u"limitar(15, 10, 0)", 10}, CasoValor{u"limitar(-5, 0, 10)", 0},
                    CasoValor{u"clamp(5, 0, 10)", 5}, CasoValor{u"limitar((-8) ^ 0.5, 0, 10)", 10},
                    CasoValor{u"limitar(5, (-8) ^ 0.5, 10) > 0", 0}, CasoValor{u"Si(1; 2; 3)", 2}),
    NombreCaso());

// Un operando derecho que es un número o una variable va dentro de la instrucción del binario: cada
// operador con los dos, los que no tienen valor (división o resto por cero, variable sin valor) y dentro
// de las ramas de si(), && y || (los saltos siguen cayendo donde deben).
INSTANTIATE_TEST_SUITE_P(
    OperandoDerechoSimple, FormulaValor,
    testing::Values(CasoValor{u"a - b", -1}, CasoValor{u"a * 4", 8}, CasoValor{u"a / b", 2.0 / 3.0},
                    CasoValor{u"b % a", 1}, CasoValor{u"a ^ b", 8}, CasoValor{u"a ^ 2", 4},
                    CasoValor{u"a > b", 0}, CasoValor{u"a >= 2", 1}, CasoValor{u"a < b", 1},
                    CasoValor{u"a <= 1", 0}, CasoValor{u"a == 2", 1}, CasoValor{u"a != b", 1},
                    CasoValor{u"a = b", 0}, CasoValor{u"a / 0", sinValor}, CasoValor{u"a % cero", sinValor},
                    CasoValor{u"b % 0", sinValor}, CasoValor{u"a + nula", sinValor},
                    CasoValor{u"a > nula", sinValor}, CasoValor{u"1 - a - b", -4}, CasoValor{u"-a * b", -6},
                    CasoValor{u"2 - (a - b)", 3}, CasoValor{u"(a + 1) * (b - 1)", 6},
                    CasoValor{u"si(a > b, a - 1, b + 1)", 4}, CasoValor{u"si(a < b, a - 1, b + 1)", 1},
                    CasoValor{u"si(cero, nula * 2, a ^ 2)", 4}, CasoValor{u"a > 1 && b - 3", 0},
                    CasoValor{u"cero || a * b", 1}, CasoValor{u"cero && a / cero", 0},
                    CasoValor{u"a || nula + 1", 1}, CasoValor{u"media(a * 2, b / 2, cero + 1)", 6.5 / 3}),
    NombreCaso());

// A name followed by a parenthesis is a function and otherwise a variable, so max(a, max) is
// max(2, 10) = 10. Only the branch taken is evaluated: si(cero, 1 / 0, b) is 3, and 0 && nula is
// 0. The left operand and the condition are needed in every case, so nula || 1 has no value, nor
// does si(nula, 1, 1), although both branches match.
INSTANTIATE_TEST_SUITE_P(
    Variables, FormulaValor,
    testing::Values(CasoValor{u"A + b", 5}, CasoValor{u"a * B", 6}, CasoValor{u"max + 1", 11},
                    CasoValor{u"max(a, max)", 10}, CasoValor{u"Ñandú * 2", 8}, CasoValor{u"TEMP_1 - a", 3},
                    CasoValor{u"nula + 1", sinValor}, CasoValor{u"falta", sinValor},
                    CasoValor{u"a / cero", sinValor}, CasoValor{u"si(a > 0, a, nula)", 2},
                    CasoValor{u"si(a < 0, a, nula)", sinValor}, CasoValor{u"si(nula, 1, 1)", sinValor},
                    CasoValor{u"0 && nula", 0}, CasoValor{u"cero && nula", 0}, CasoValor{u"a || nula", 1},
                    CasoValor{u"1 || falta", 1}, CasoValor{u"nula || 1", sinValor},
                    CasoValor{u"a && nula", sinValor}, CasoValor{u"si(cero, 1 / 0, b)", 3},
                    CasoValor{u"si(1, a, 1 / 0)", 2}, CasoValor{u"max(a, nula)", sinValor},
                    CasoValor{u"redondear(a, nula)", sinValor}),
    NombreCaso());

struct CasoError
{
    const char16_t* texto;
    // Compared in full, so rewording a message in the reader means changing its rows here.
    const char16_t* mensaje;
};

void PrintTo(const CasoError& c, std::ostream* os)
{
    *os << QString::fromUtf16(c.texto).toStdString();
}

class FormulaError : public testing::TestWithParam<CasoError>
{
};

// Reading must fail by itself; nothing is evaluated, so a row with unknown variables is still
// judged by its syntax alone.
TEST_P(FormulaError, DaElMensajeEsperado)
{
    const auto formula = Formula::leer(QString::fromUtf16(GetParam().texto));
    ASSERT_FALSE(formula.ok());
    EXPECT_EQ(formula.error().mensaje, QString::fromUtf16(GetParam().mensaje));
}

// Messages show the token in its normalised form, not as typed: = appears as ==, <> as !=, ÷ as /,
// or as ||, and names in lower case. Function messages keep the alias used, if() and not si().
// Comparisons do not chain, so the second < in a < b < c is left over. An exponent without digits
// is not part of the number: 2e is read as 2 followed by the name e. The emoji takes two UTF-16
// units and must be reported whole.
INSTANTIATE_TEST_SUITE_P(
    Lectura, FormulaError,
    testing::Values(
        CasoError{u"", u"Escribe una fórmula"}, CasoError{u"  \t\n ", u"Escribe una fórmula"},
        CasoError{u"2e", u"Sobra \"e\""}, CasoError{u"1,5", u"Sobra \",\""},
        CasoError{u"1; 5", u"Sobra \";\""}, CasoError{u"2a", u"Sobra \"a\""},
        CasoError{u"1 2", u"Sobra \"2\""}, CasoError{u"1 !", u"Sobra \"!\""},
        CasoError{u"a < b < c", u"Sobra \"<\""}, CasoError{u"a = b = c", u"Sobra \"==\""},
        CasoError{u"a <> b <> c", u"Sobra \"!=\""}, CasoError{u"2 Ab", u"Sobra \"ab\""},
        CasoError{u"max(1 2)", u"Falta cerrar el paréntesis de max("},
        CasoError{u"MAX(1", u"Falta cerrar el paréntesis de max("},
        CasoError{u"max()", u"max() lleva al menos 1 valor(es)"},
        CasoError{u"si(1, 2)", u"si() lleva 3 valor(es)"},
        CasoError{u"IF(1, 2, 3, 4)", u"if() lleva 3 valor(es)"},
        CasoError{u"round(1, 2, 3)", u"round() lleva de 1 a 2 valor(es)"},
        CasoError{u"abs(1, 2)", u"abs() lleva 1 valor(es)"},
        CasoError{u"sqrt()", u"sqrt() lleva 1 valor(es)"},
        CasoError{u"foo(1)", u"No existe la función \"foo\""},
        CasoError{u"Foo(1", u"No existe la función \"foo\""}, CasoError{u"(1", u"Falta cerrar un paréntesis"},
        CasoError{u"((1)", u"Falta cerrar un paréntesis"}, CasoError{u"1)", u"Sobra un paréntesis de cierre"},
        CasoError{u"(1))", u"Sobra un paréntesis de cierre"},
        CasoError{u"1 +", u"La fórmula está incompleta"}, CasoError{u"a and", u"La fórmula está incompleta"},
        CasoError{u"media(", u"La fórmula está incompleta"}, CasoError{u"-", u"La fórmula está incompleta"},
        CasoError{u"1 + * 2", u"No se esperaba \"*\""}, CasoError{u"2 ÷ ÷ 3", u"No se esperaba \"/\""},
        CasoError{u"1 = = 2", u"No se esperaba \"==\""}, CasoError{u"1 and or 2", u"No se esperaba \"||\""},
        CasoError{u"()", u"No se esperaba \")\""}, CasoError{u",1", u"No se esperaba \",\""},
        CasoError{u"max(1,)", u"No se esperaba \")\""}, CasoError{u"max(,1)", u"No se esperaba \",\""},
        CasoError{u"a & b", u"No se entiende \"&\""}, CasoError{u"a | b", u"No se entiende \"|\""},
        CasoError{u"3 € 4", u"No se entiende \"€\""}, CasoError{u"1 😀", u"No se entiende \"😀\""},
        CasoError{u"1.2.3", u"Número no válido: \"1.2.3\""}, CasoError{u".", u"Número no válido: \".\""},
        CasoError{u".e5", u"Número no válido: \".e5\""},
        // El texto entero se trocea antes de la gramática: el primer error de troceo gana.
        CasoError{u"(1 + 1.2.3", u"Número no válido: \"1.2.3\""},
        CasoError{u"foo( # ", u"No se entiende \"#\""}),
    NombreCaso());

// The order is that of first appearance, and evaluation by position depends on it. The function
// max( adds nothing, the variable max does. d is listed too, although si(0, d, e) would not choose
// it.
TEST(Formula, LasVariablesSeRecogenEnMinusculasUnaVezYEnOrden)
{
    const auto formula = Formula::leer(u"B * Temp + a - b + max + TEMP + max(1, c) + si(0, d, e)"_s);
    ASSERT_TRUE(formula.ok());
    EXPECT_EQ(formula->variables(),
              (QStringList{u"b"_s, u"temp"_s, u"a"_s, u"max"_s, u"c"_s, u"d"_s, u"e"_s}));
}

// One formula object serves several evaluations and must keep nothing between them. With t = 30
// the result is (30 - 25) * 2 = 10; with t = 20 the condition fails and it is 0 * 2 = 0; without k
// the product has no value.
TEST(Formula, SeEvaluaMuchasVecesConValoresDistintos)
{
    const auto formula = Formula::leer(u"si(t > limite, t - limite, 0) * k"_s);
    ASSERT_TRUE(formula.ok());
    EXPECT_EQ(formula->calcular(VariablesFormula{{u"t"_s, 30.0}, {u"limite"_s, 25.0}, {u"k"_s, 2.0}}), 10.0);
    EXPECT_EQ(formula->calcular(VariablesFormula{{u"t"_s, 20.0}, {u"limite"_s, 25.0}, {u"k"_s, 2.0}}), 0.0);
    EXPECT_EQ(formula->calcular(VariablesFormula{{u"t"_s, 20.0}, {u"limite"_s, 25.0}}), std::nullopt);
}

TEST(Formula, CalculaConLosValoresEnElOrdenDeSusVariables)
{
    const auto formula = Formula::leer(u"x / y + z"_s);
    ASSERT_TRUE(formula.ok());
    // The positions are those of variables(), here x, y, z: 6 / 3 + 1 = 3.
    const std::optional<double> valores[] = {6.0, 3.0, 1.0};
    EXPECT_EQ(formula->calcular(std::span<const std::optional<double>>(valores)), 3.0);
    // Los que faltan al final no tienen valor.
    EXPECT_EQ(formula->calcular(std::span<const std::optional<double>>(valores, 2)), std::nullopt);
    // A zero divisor removes the value here just as it does when evaluating by name.
    const std::optional<double> conCero[] = {6.0, 0.0, 1.0};
    EXPECT_EQ(formula->calcular(std::span<const std::optional<double>>(conCero)), std::nullopt);
}

TEST(Formula, UnaFormulaConMuchasVariablesYArgumentos)
{
    // Más variables y más profundidad de pila que las reservadas sin memoria dinámica.
    QString texto = u"suma("_s;
    VariablesFormula variables;
    for (int i = 0; i < 100; ++i) {
        texto += (i ? u", v"_s : u"v"_s) + QString::number(i);
        // Each variable is worth its own index, so the sum is 0 + 1 + ... + 99 = 4950 and a
        // swapped or lost slot that changes the total is noticed.
        variables.insert(u"v"_s + QString::number(i), double(i));
    }
    texto += u")"_s;
    const auto formula = Formula::leer(texto);
    ASSERT_TRUE(formula.ok());
    EXPECT_EQ(formula->variables().size(), 100);
    EXPECT_EQ(formula->calcular(variables), 4950.0);
    // Replaces the value of one variable in the middle; a single absent argument leaves the whole
    // sum without a value.
    variables.insert(u"v57"_s, std::nullopt);
    EXPECT_EQ(formula->calcular(variables), std::nullopt);
}

TEST(Formula, UnAnidamientoPatologicoEsUnErrorYNoRevientaLaPila)
{
    // Reading nested parentheses by recursion would exhaust the stack at this depth, so it has to
    // stop with an error before getting there.
    const QString profundo = QString(u'(').repeated(100000) + u"1"_s + QString(u')').repeated(100000);
    EXPECT_EQ(Formula::leer(profundo).error().mensaje, u"La fórmula es demasiado compleja"_s);
    EXPECT_EQ(Formula::leer(QString(u'-').repeated(100000) + u"1"_s).error().mensaje,
              u"La fórmula es demasiado compleja"_s);
    // This chain has no nesting at all, which shows that a long flat formula also reaches the
    // complexity limit.
    QString cadena = u"1"_s;
    for (int i = 0; i < 100000; ++i)
        cadena += u"+1"_s;
    EXPECT_EQ(Formula::leer(cadena).error().mensaje, u"La fórmula es demasiado compleja"_s);

    // Un anidamiento razonable se lee y se evalúa.
    const QString cien = QString(u'(').repeated(100) + u"-x"_s + QString(u')').repeated(100);
    const auto formula = Formula::leer(cien);
    ASSERT_TRUE(formula.ok());
    EXPECT_EQ(formula->calcular(VariablesFormula{{u"x"_s, 2.0}}), -2.0);
}

// intentar suits callers that only need to know whether there is a formula: a reading error
// becomes an empty optional and its message is lost.
TEST(Formula, IntentarDaNadaEnLugarDelError)
{
    EXPECT_FALSE(Formula::intentar(u"1 +"_s).has_value());
    const auto formula = Formula::intentar(u"1 + 1"_s);
    ASSERT_TRUE(formula.has_value());
    EXPECT_EQ(formula->calcular(VariablesFormula{}), 2.0);
}

TEST(Formula, LaCacheGuardaPorTextoExactoYNoGuardaErrores)
{
    // A name used by no other test here, so the first reading below is a new entry.
    const QString prefijo = u"cache_exacta_"_s;
    const auto antes = Formula::entradasCache();
    // The test adds two entries and compares counts. If the cache emptied itself midway the
    // differences would be meaningless, so it is skipped near the limit of 200.
    if (antes > 190)
        GTEST_SKIP() << "la caché está a punto de vaciarse";
    ASSERT_TRUE(Formula::leer(prefijo + u" + 1"_s).ok());
    ASSERT_TRUE(Formula::leer(prefijo + u" + 1"_s).ok());
    // Two readings of the same text leave one entry.
    EXPECT_EQ(Formula::entradasCache(), antes + 1);
    // Un texto con otros espacios es otra entrada.
    ASSERT_TRUE(Formula::leer(prefijo + u"+1"_s).ok());
    EXPECT_EQ(Formula::entradasCache(), antes + 2);
    // Un texto con error se vuelve a leer cada vez y nunca se guarda.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Formula::leer(prefijo + u" +"_s).error().mensaje, u"La fórmula está incompleta"_s);
    EXPECT_EQ(Formula::entradasCache(), antes + 2);
}

TEST(Formula, LaCacheSeVaciaEnteraAlPasarDeDoscientas)
{
    int n = 0;
    // The counter makes each text different, so each call is a new entry and not a hit.
    auto nueva = [&n] { return Formula::leer(u"vaciado_"_s + QString::number(n++) + u" * 2"_s); };
    // Hasta que se vacíe, sea cual sea el estado en que la dejaron otras pruebas.
    qsizetype anterior = Formula::entradasCache();
    // A falling count is the only visible sign of the emptying. anterior keeps the last count
    // before it, and the limit on n ends the test if the cache never empties.
    while (true) {
        ASSERT_TRUE(nueva().ok());
        const auto ahora = Formula::entradasCache();
        if (ahora < anterior)
            break;
        anterior = ahora;
        ASSERT_LT(n, 500);
    }
    // The check comes before inserting: with 200 entries one more still fits, giving 201, and the
    // next new text empties the cache first.
    EXPECT_EQ(anterior, 201);
    // What remains is the formula whose reading caused the emptying.
    EXPECT_EQ(Formula::entradasCache(), 1);
    for (int i = 0; i < 200; ++i)
        ASSERT_TRUE(nueva().ok());
    EXPECT_EQ(Formula::entradasCache(), 201);
    // Volver a leer una guardada no cuenta como nueva.
    ASSERT_TRUE(Formula::leer(u"vaciado_"_s + QString::number(n - 1) + u" * 2"_s).ok());
    EXPECT_EQ(Formula::entradasCache(), 201);
    // With 201 entries kept, this new text empties the cache again and stays alone in it.
    ASSERT_TRUE(nueva().ok());
    EXPECT_EQ(Formula::entradasCache(), 1);
}

// Muchas variables distintas (la lectura era cuadrática en su número: 30 000 tardaban segundos), cada una
// en su ranura, también escrita con otras mayúsculas.
TEST(Formula, TreintaMilVariablesCadaUnaEnSuRanura)
{
    QString texto = u"max("_s;
    const int n = 30000;
    for (int i = 0; i < n; ++i)
        texto += (i ? u", v"_s : u"v"_s) + QString::number(i);
    // Repeats the first variable in upper case and the last one as it was; neither may take a new
    // slot, so the count stays at n.
    texto += u", V0, v29999)"_s;
    const auto f = Formula::analizar(texto);
    ASSERT_TRUE(f.ok()) << f.error().mensaje.toStdString();
    ASSERT_EQ(f.valor().variables().size(), n);
    EXPECT_EQ(f.valor().variables().first(), u"v0"_s);
    EXPECT_EQ(f.valor().variables().last(), u"v29999"_s);
    std::vector<std::optional<double>> valores(n, 1.0);
    // The maximum is 7 only if slot 12345 is really read, as the others are worth 1.
    valores[12345] = 7.0;
    EXPECT_EQ(f.valor().calcular(valores), 7.0);
}

} // namespace FormulaTest
