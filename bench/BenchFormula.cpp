// Las mismas 1000 fórmulas de formas variadas leídas y evaluadas por `Formula` y por muparser, sobre
// las mismas entradas. Al terminar imprime los cocientes de los objetivos.

#include "Diagrama/Formulas/Formula.h"

#include <benchmark/benchmark.h>
#include <muParser.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace BenchFormula {

constexpr int numeroFormulas = 1000;
// Fórmulas que se leen una y otra vez de la caché (menos de las que caben).
constexpr int formulasEnCache = 150;

// The position is the variable's identity throughout: nombres[i] goes with valores[i],
// variablesMu[i] and Nodo::variable == i, so these arrays must keep the same order and length.
const char* const nombres[] = {"temp", "pres", "hum", "caudal", "pot", "v1", "v2", "nivel"};
constexpr int numeroVariables = 8;
// All values are positive, which keeps the generated denominators (variable plus a constant of at
// least 1) away from zero.
const double valores[numeroVariables] = {21.5, 3.2, 55.0, 12.75, 1.8, 0.6, 7.0, 40.0};

// Árbol de una fórmula generada, impreso en los dos lenguajes.
struct Nodo
{
    // The kind fixes the children: none for Numero and Variable; two for Binario, Comparacion,
    // Logico and Division; two to four for Min, Max, Suma and Media; one for Abs and Raiz; three
    // for Si, with the condition first.
    enum Tipo
    {
        Numero,
        Variable,
        Binario,
        Comparacion,
        Logico,
        Min,
        Max,
        Suma,
        Media,
        Abs,
        Raiz,
        Si,
        Division
    };
    Tipo tipo;
    // Set only for Binario, Comparacion and Logico. It always views a string literal, so it can't
    // dangle.
    std::string_view op;
    // The literal of a Numero, or the constant added to the denominator in a Division.
    double numero = 0;
    int variable = 0;
    std::vector<std::unique_ptr<Nodo>> hijos;
};

// A higher number binds tighter; imprimir compares parent and child to decide on parentheses. For
// example, a sum (4) under a product (5) needs them, while a power (7) doesn't.
int precedencia(const Nodo& n)
{
    switch (n.tipo) {
    case Nodo::Logico:
        return n.op == "||" ? 1 : 2;
    case Nodo::Comparacion:
        return 3;
    case Nodo::Binario:
        if (n.op == "+" || n.op == "-")
            return 4;
        if (n.op == "^")
            return 7;
        return 5;
    case Nodo::Division:
        return 5;
    // Numbers, variables and calls never need parentheses. Si belongs here too, because it prints
    // either as a call or already wrapped in its own parentheses.
    default:
        return 9;
    }
}

// Builds random expression trees from one seeded engine. Every draw advances the same sequence, so
// adding, removing or reordering a draw changes all the formulas that follow.
class Generador
{
public:
    explicit Generador(unsigned semilla) : _azar(semilla) {}

    // One draw picks the kind. At depth 0 or less only 0 to 2 can come up, which are leaves, and
    // this ends the recursion. Otherwise the range is 0 to 15, giving 3 chances in 16 of a leaf, 4
    // of a binary operator and 4 of a variadic function.
    std::unique_ptr<Nodo> nodo(int profundidad)
    {
        auto n = std::make_unique<Nodo>();
        const int r = profundidad <= 0 ? entre(0, 2) : entre(0, 15);
        if (r == 0) {
            n->tipo = Nodo::Numero;
            // Yields 0.25 to 100 in steps of 0.25: exact as doubles and short enough for numero to
            // print without rounding.
            n->numero = entre(1, 400) / 4.0;
        } else if (r <= 2) {
            n->tipo = Nodo::Variable;
            n->variable = entre(0, numeroVariables - 1);
        } else if (r <= 6) {
            // The repeated entries are weights: +, - and * each come up 2 times in 7, and ^ once.
            static const char* const ops[] = {"+", "-", "*", "+", "-", "*", "^"};
            n->tipo = Nodo::Binario;
            n->op = ops[entre(0, 6)];
            n->hijos.push_back(nodo(profundidad - 1));
            // The exponent is always a literal 2 or 3, so a negative base still has a real result.
            if (n->op == "^") {
                auto e = std::make_unique<Nodo>();
                e->tipo = Nodo::Numero;
                e->numero = entre(2, 3);
                n->hijos.push_back(std::move(e));
            } else {
                n->hijos.push_back(nodo(profundidad - 1));
            }
        } else if (r == 7) {
            // a / (v + c): nunca divide por cero.
            n->tipo = Nodo::Division;
            // The first child is the numerator and the second the variable of the denominator; the
            // constant goes in numero. The denominator ranges from 0.6 + 1 = 1.6 to 55 + 9 = 64.
            n->hijos.push_back(nodo(profundidad - 1));
            auto v = std::make_unique<Nodo>();
            v->tipo = Nodo::Variable;
            v->variable = entre(0, numeroVariables - 1);
            n->hijos.push_back(std::move(v));
            n->numero = entre(1, 9);
        } else if (r == 8) {
            static const char* const ops[] = {">", "<", ">=", "<="};
            n->tipo = Nodo::Comparacion;
            n->op = ops[entre(0, 3)];
            n->hijos.push_back(nodo(profundidad - 1));
            n->hijos.push_back(nodo(profundidad - 1));
        } else if (r == 9) {
            n->tipo = Nodo::Logico;
            n->op = entre(0, 1) ? "&&" : "||";
            n->hijos.push_back(nodo(profundidad - 1));
            n->hijos.push_back(nodo(profundidad - 1));
        } else if (r <= 13) {
            static const Nodo::Tipo tipos[] = {Nodo::Min, Nodo::Max, Nodo::Suma, Nodo::Media};
            // Draws 10 to 13 index this table, so r == 12 gives Suma. Its order and the range in
            // the condition above must change together.
            n->tipo = tipos[r - 10];
            const int argumentos = entre(2, 4);
            for (int i = 0; i < argumentos; ++i)
                n->hijos.push_back(nodo(profundidad - 1));
        } else if (r == 14) {
            n->tipo = entre(0, 1) ? Nodo::Abs : Nodo::Raiz;
            n->hijos.push_back(nodo(profundidad - 1));
        } else {
            n->tipo = Nodo::Si;
            // The condition is always a comparison, never an arbitrary numeric expression.
            n->hijos.push_back(comparacion(profundidad - 1));
            n->hijos.push_back(nodo(profundidad - 1));
            n->hijos.push_back(nodo(profundidad - 1));
        }
        return n;
    }

    // Both ends are included. It is public because juego also draws each tree's depth from the
    // same engine.
    int entre(int a, int b) { return std::uniform_int_distribution<int>(a, b)(_azar); }

private:
    // Puts a variable on the left, so the condition depends on at least one input. The right side
    // is an ordinary subtree one level shallower, or a leaf when no depth remains.
    std::unique_ptr<Nodo> comparacion(int profundidad)
    {
        auto n = std::make_unique<Nodo>();
        n->tipo = Nodo::Comparacion;
        n->op = entre(0, 1) ? ">" : "<";
        auto v = std::make_unique<Nodo>();
        v->tipo = Nodo::Variable;
        v->variable = entre(0, numeroVariables - 1);
        n->hijos.push_back(std::move(v));
        n->hijos.push_back(nodo(std::max(profundidad - 1, 0)));
        return n;
    }

    std::mt19937 _azar;
};

// "%g" drops trailing zeros (24.0 becomes "24") and keeps six significant digits, enough for the
// generated literals. Both languages get the same text, so neither starts from a differently
// rounded constant.
std::string numero(double v)
{
    char texto[32];
    std::snprintf(texto, sizeof texto, "%g", v);
    return texto;
}

// The parts are only views. Temporary strings passed in the braces live until the end of the full
// expression, long enough to be copied here; a list stored for later would dangle.
std::string unir(std::initializer_list<std::string_view> partes)
{
    std::string t;
    for (const auto p : partes)
        t.append(p);
    return t;
}

// Imprime el árbol; `mu` elige la sintaxis de muparser.
std::string imprimir(const Nodo& n, bool mu)
{
    // Prints a child in the same syntax as its parent and wraps it only when the caller asks.
    auto operando = [&](const Nodo& hijo, bool parentesis) {
        const std::string t = imprimir(hijo, mu);
        return parentesis ? unir({"(", t, ")"}) : t;
    };
    // Prints every child as a call argument, so the same code serves two to four arguments, and
    // also the three of Si.
    auto lista = [&](const char* nombre) {
        std::string t = unir({nombre, "("});
        for (std::size_t i = 0; i < n.hijos.size(); ++i)
            t.append(i ? ", " : "").append(imprimir(*n.hijos[i], mu));
        return t.append(")");
    };
    switch (n.tipo) {
    case Nodo::Numero:
        return numero(n.numero);
    case Nodo::Variable:
        return nombres[n.variable];
    case Nodo::Binario:
    case Nodo::Comparacion:
    case Nodo::Logico: {
        const int p = precedencia(n);
        const bool asociaIzquierda = n.tipo != Nodo::Comparacion && n.op != "^";
        // On the left, equal precedence needs no parentheses when the operator groups to the left:
        // a - b + c already means (a - b) + c. Comparisons and ^ do get them, so (a ^ 2) ^ 3
        // doesn't depend on how each parser groups powers.
        const bool pi = precedencia(*n.hijos[0]) < p || (precedencia(*n.hijos[0]) == p && !asociaIzquierda);
        // On the right, equal precedence always gets parentheses. Without them a - (b + c) would
        // print as a - b + c, a different value.
        const bool pd = precedencia(*n.hijos[1]) <= p;
        return unir({operando(*n.hijos[0], pi), " ", n.op, " ", operando(*n.hijos[1], pd)});
    }
    case Nodo::Division:
        // The numerator is wrapped only if it binds less tightly than a division; a * b / (v + 1)
        // is read left to right with the intended meaning. The denominator carries its own
        // parentheses.
        return unir({operando(*n.hijos[0], precedencia(*n.hijos[0]) < 5), " / (", imprimir(*n.hijos[1], mu),
                     " + ", numero(n.numero), ")"});
    case Nodo::Min:
        return lista("min");
    case Nodo::Max:
        return lista("max");
    case Nodo::Suma:
        return lista(mu ? "sum" : "suma");
    case Nodo::Media:
        return lista(mu ? "avg" : "media");
    case Nodo::Abs:
        return lista("abs");
    case Nodo::Raiz:
        // The abs goes into the text of both languages, so the root never receives a negative
        // operand.
        return unir({mu ? "sqrt" : "raiz", "(abs(", imprimir(*n.hijos[0], mu), "))"});
    case Nodo::Si:
        // The ternary is wrapped here because precedencia treats Si as indivisible; without these
        // parentheses, an operator printed after it would be absorbed into its last branch.
        if (mu)
            return unir({"(", imprimir(*n.hijos[0], mu), " ? ", imprimir(*n.hijos[1], mu), " : ",
                         imprimir(*n.hijos[2], mu), ")"});
        return lista("si");
    }
    return {};
}

// Holds everything the benchmarks read. The vectors textos, textosMu, formulas, parsers, usadasMu
// and ranuras run in parallel: position k is the same formula in all of them. claves and
// variablesMu are indexed by variable instead.
struct Juego
{
    std::vector<QString> textos;
    std::vector<std::string> textosMu;
    std::vector<Formula> formulas;
    // Each parser holds pointers into variablesMu of this same object, so a copied or moved Juego
    // would leave them pointing at the old one.
    std::vector<std::unique_ptr<mu::Parser>> parsers;
    // Índices de las variables que lee cada expresión de muparser.
    std::vector<std::vector<int>> usadasMu;
    std::vector<QString> claves;
    // Los valores de cada fórmula en el orden de sus variables, ya tomados del mapa (como los resuelve el
    // diagrama en vivo antes de evaluar).
    std::vector<std::vector<std::optional<double>>> ranuras;
    // muparser reads its inputs from here at evaluation time; writing to an element changes the
    // next result of the parsers that use it.
    double variablesMu[numeroVariables];
    VariablesFormula variables;
    // Has every variable as a key but with an empty value, so lookups succeed and what is measured
    // is a missing value, not a missing name.
    VariablesFormula sinValores;
};

// DefineVar stores the address, not the value. The array needs numeroVariables elements and must
// outlive the parser.
void definirVariables(mu::Parser& p, double* variables)
{
    for (int i = 0; i < numeroVariables; ++i)
        p.DefineVar(nombres[i], &variables[i]);
}

// The set is built on the first call and never freed, so its addresses stay valid until the
// process ends. Each benchmark calls this before its timed loop, which keeps the construction out
// of the figures.
const Juego& juego()
{
    static const Juego* j = [] {
        auto* nuevo = new Juego;
        Generador generador(20250115);
        for (int i = 0; i < numeroVariables; ++i) {
            nuevo->variablesMu[i] = valores[i];
            nuevo->variables.insert(QString::fromLatin1(nombres[i]), valores[i]);
            nuevo->sinValores.insert(QString::fromLatin1(nombres[i]), std::nullopt);
        }
        int iguales = 0;
        // Counts accepted formulas, not attempts, so discarded trees don't shrink the set.
        while (int(nuevo->formulas.size()) < numeroFormulas) {
            const auto arbol = generador.nodo(generador.entre(1, 4));
            // A lone number or variable has no operation to evaluate. They still come up, since
            // even a tree with depth available can start as a leaf.
            if (arbol->tipo == Nodo::Numero || arbol->tipo == Nodo::Variable)
                continue;
            const std::string mu = imprimir(*arbol, true);
            const auto texto = QString::fromStdString(imprimir(*arbol, false));
            auto formula = Formula::analizar(texto);
            // Stops the whole run instead of skipping the formula, so every stored text is known
            // to parse. LeerYEvaluar_Formula_SinCache relies on this when it takes the value
            // without checking.
            if (!formula.ok()) {
                std::fprintf(stderr, "no se lee %s: %s\n", qPrintable(texto),
                             qPrintable(formula.error().mensaje));
                std::abort();
            }
            auto parser = std::make_unique<mu::Parser>();
            definirVariables(*parser, nuevo->variablesMu);
            parser->SetExpr(mu);
            // muparser only reads the expression fully when it evaluates, so a syntax error in the
            // generated text would surface here as an exception.
            const double suyo = parser->Eval();
            const auto nuestro = formula->calcular(nuevo->variables);
            // The tolerance is relative, with a floor of 1: a result of 1e6 allows a difference of
            // 1e-3, and one of 0.01 allows 1e-9. An empty result or a NaN counts as different.
            // Mismatches only lower the printed count; the formula stays in the set.
            if (nuestro && std::fabs(*nuestro - suyo) <= 1e-9 * std::max(1.0, std::fabs(suyo)))
                ++iguales;
            nuevo->textos.push_back(texto);
            nuevo->textosMu.push_back(mu);
            nuevo->formulas.push_back(formula.valor());
            std::vector<int> usadas;
            // Each used variable comes with the address given to DefineVar, so subtracting the
            // start of the array recovers its index: &variablesMu[3] gives 3.
            for (const auto& [nombre, puntero] : parser->GetUsedVar())
                usadas.push_back(int(puntero - nuevo->variablesMu));
            nuevo->usadasMu.push_back(std::move(usadas));
            nuevo->parsers.push_back(std::move(parser));
        }
        for (const auto* n : nombres)
            nuevo->claves.push_back(QString::fromLatin1(n));
        for (const auto& f : nuevo->formulas) {
            std::vector<std::optional<double>> r;
            // The slots must follow the order of f.variables(), because the span overload of
            // calcular receives values without names.
            for (const QString& v : f.variables())
                r.push_back(nuevo->variables.value(v));
            nuevo->ranuras.push_back(std::move(r));
        }
        std::size_t ejemplo = 0;
        // Picks the longest of the first 40 texts as the printed sample; on a tie the earliest
        // wins.
        for (std::size_t i = 0; i < 40; ++i) {
            if (nuevo->textos[i].size() > nuevo->textos[ejemplo].size())
                ejemplo = i;
        }
        std::fprintf(stderr, "%d de %d fórmulas dan el mismo valor en los dos; p. ej.:\n  %s\n  %s\n",
                     iguales, numeroFormulas, qPrintable(nuevo->textos[ejemplo]),
                     nuevo->textosMu[ejemplo].c_str());
        return nuevo;
    }();
    return *j;
}

// Includes finding the inputs by name in the map, unlike Evaluar_MuParser, whose variables are
// already bound to addresses.
void Evaluar_Formula(benchmark::State& estado)
{
    const auto& j = juego();
    for (auto _ : estado) {
        for (const auto& f : j.formulas)
            benchmark::DoNotOptimize(f.calcular(j.variables));
    }
    // An iteration evaluates the whole set, so counting formulas as items makes the reported rate
    // per formula.
    estado.SetItemsProcessed(estado.iterations() * numeroFormulas);
}
BENCHMARK(Evaluar_Formula);

// Con las entradas ya en las ranuras de cada fórmula: lo que cuesta evaluar sin buscar en el mapa.
void Evaluar_Formula_Ranuras(benchmark::State& estado)
{
    const auto& j = juego();
    for (auto _ : estado) {
        for (std::size_t k = 0; k < j.formulas.size(); ++k)
            benchmark::DoNotOptimize(
                j.formulas[k].calcular(std::span<const std::optional<double>>(j.ranuras[k])));
    }
    estado.SetItemsProcessed(estado.iterations() * numeroFormulas);
}
BENCHMARK(Evaluar_Formula_Ranuras);

// Runs the same formulas with every input empty, to show what handling missing values costs. main
// divides it by Evaluar_Formula.
void Evaluar_Formula_SinValor(benchmark::State& estado)
{
    const auto& j = juego();
    for (auto _ : estado) {
        for (const auto& f : j.formulas)
            benchmark::DoNotOptimize(f.calcular(j.sinValores));
    }
    estado.SetItemsProcessed(estado.iterations() * numeroFormulas);
}
BENCHMARK(Evaluar_Formula_SinValor);

// Reads inputs through pointers with no lookup, so its closest counterpart is the slot version of
// Formula.
void Evaluar_MuParser(benchmark::State& estado)
{
    const auto& j = juego();
    for (auto _ : estado) {
        for (const auto& p : j.parsers)
            benchmark::DoNotOptimize(p->Eval());
    }
    estado.SetItemsProcessed(estado.iterations() * numeroFormulas);
}
BENCHMARK(Evaluar_MuParser);

// muparser leyendo sus entradas del mismo mapa antes de cada evaluación.
void Evaluar_MuParser_DesdeMapa(benchmark::State& estado)
{
    // The object was created non-const, so writing through the cast is valid. The values written
    // equal those already there, so benchmarks that run later see the same inputs.
    auto& j = const_cast<Juego&>(juego());
    for (auto _ : estado) {
        for (std::size_t k = 0; k < j.parsers.size(); ++k) {
            // Only the variables the expression uses are looked up, not all eight.
            for (const int i : j.usadasMu[k]) {
                const auto v = j.variables.constFind(j.claves[std::size_t(i)]);
                // A muparser variable is a plain double and can't be empty, so an absent or empty
                // value becomes NaN.
                j.variablesMu[i] = v != j.variables.cend() && v->has_value() ? **v : NAN;
            }
            benchmark::DoNotOptimize(j.parsers[k]->Eval());
        }
    }
    estado.SetItemsProcessed(estado.iterations() * numeroFormulas);
}
BENCHMARK(Evaluar_MuParser_DesdeMapa);

void Leer_Formula_SinCache(benchmark::State& estado)
{
    const auto& j = juego();
    for (auto _ : estado) {
        // analizar parses the text each time, whereas leer, used in Leer_Formula_ConCache, goes
        // through the cache.
        for (const auto& t : j.textos)
            benchmark::DoNotOptimize(Formula::analizar(t));
    }
    estado.SetItemsProcessed(estado.iterations() * numeroFormulas);
}
BENCHMARK(Leer_Formula_SinCache);

// muparser lee la expresión en la primera evaluación.
void Leer_MuParser(benchmark::State& estado)
{
    const auto& j = juego();
    double variables[numeroVariables];
    std::copy(std::begin(j.variablesMu), std::end(j.variablesMu), variables);
    // One parser serves every expression, so creating it and defining its variables stays outside
    // the timing. Each SetExpr replaces the previous expression and forces Eval to read the new
    // one.
    mu::Parser p;
    definirVariables(p, variables);
    for (auto _ : estado) {
        for (const auto& t : j.textosMu) {
            p.SetExpr(t);
            benchmark::DoNotOptimize(p.Eval());
        }
    }
    estado.SetItemsProcessed(estado.iterations() * numeroFormulas);
}
BENCHMARK(Leer_MuParser);

// Lo mismo que Leer_MuParser, por nuestro lado: leer sin caché y evaluar una vez.
void LeerYEvaluar_Formula_SinCache(benchmark::State& estado)
{
    const auto& j = juego();
    for (auto _ : estado) {
        for (const auto& t : j.textos)
            benchmark::DoNotOptimize(Formula::analizar(t).valor().calcular(j.variables));
    }
    estado.SetItemsProcessed(estado.iterations() * numeroFormulas);
}
BENCHMARK(LeerYEvaluar_Formula_SinCache);

void Leer_Formula_ConCache(benchmark::State& estado)
{
    const auto& j = juego();
    // Fills the cache before timing, so the loop measures hits. If formulasEnCache exceeded the
    // capacity, evictions would mix parsing into the result.
    for (int i = 0; i < formulasEnCache; ++i)
        (void)Formula::leer(j.textos[std::size_t(i)]);
    for (auto _ : estado) {
        for (int i = 0; i < formulasEnCache; ++i)
            benchmark::DoNotOptimize(Formula::leer(j.textos[std::size_t(i)]));
    }
    estado.SetItemsProcessed(estado.iterations() * formulasEnCache);
}
BENCHMARK(Leer_Formula_ConCache);

// Informe de consola que además guarda el tiempo de CPU de cada prueba para los cocientes.
class Informe : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        // The base class prints the usual table; without this call the console would show no
        // results.
        ConsoleReporter::ReportRuns(runs);
        for (const auto& r : runs) {
            // Aggregate rows such as means are left out. With repetitions, each run overwrites the
            // previous one and the last remains. The time is per iteration, that is, for the whole
            // set of formulas.
            if (r.run_type == Run::RT_Iteration)
                tiempos[r.benchmark_name()] = r.GetAdjustedCPUTime();
        }
    }

    // Keys must match the names main asks for. Registering a benchmark with an argument changes
    // its name, for instance to Leer_MuParser/8, and its ratio would then print as nan.
    std::map<std::string, double> tiempos;
};

} // namespace BenchFormula

int main(int argc, char** argv)
{
    using BenchFormula::formulasEnCache;
    benchmark::Initialize(&argc, argv);
    BenchFormula::Informe informe;
    benchmark::RunSpecifiedBenchmarks(&informe);
    auto& t = informe.tiempos;
    // Checking count first avoids operator[] inserting a zero for a benchmark that didn't run, for
    // example because of a filter on the command line. The ratio then prints as nan.
    auto cociente = [&t](const char* a, const char* b) {
        return t.count(a) && t.count(b) ? t[a] / t[b] : NAN;
    };
    std::printf("\nCocientes (objetivo entre paréntesis):\n");
    // The targets are only printed: missing one doesn't change the exit code.
    std::printf("  evaluar Formula / muparser ........................ %.2f (<= 1)\n",
                cociente("Evaluar_Formula", "Evaluar_MuParser"));
    std::printf("  evaluar Formula / muparser tomando el mapa ........ %.2f\n",
                cociente("Evaluar_Formula", "Evaluar_MuParser_DesdeMapa"));
    std::printf("  evaluar Formula con ranuras / muparser ............ %.2f\n",
                cociente("Evaluar_Formula_Ranuras", "Evaluar_MuParser"));
    std::printf("  entrada sin valor / con valor ..................... %.2f (<= 2)\n",
                cociente("Evaluar_Formula_SinValor", "Evaluar_Formula"));
    std::printf("  leer sin caché Formula / muparser ................. %.2f (<= 3)\n",
                cociente("Leer_Formula_SinCache", "Leer_MuParser"));
    std::printf("  leer y evaluar sin caché Formula / muparser ....... %.2f\n",
                cociente("LeerYEvaluar_Formula_SinCache", "Leer_MuParser"));
    // An iteration makes 150 reads, so the division gives the time of one: 15000 ns per iteration
    // would be 100 ns per read. The benchmark sets no unit, so its time is in nanoseconds.
    if (t.count("Leer_Formula_ConCache"))
        std::printf("  Formula.leer con caché ............................ %.1f ns (< 100 ns)\n",
                    t["Leer_Formula_ConCache"] / formulasEnCache);
    benchmark::Shutdown();
    return 0;
}
