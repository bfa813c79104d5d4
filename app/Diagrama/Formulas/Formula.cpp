/*
 * Compiles formula text into a small stack program and runs it against variable values.
 * Formula::leer looks in a shared cache first; on a miss, Formula::analizar drives one Analizador,
 * which fills its tokens, nodes and variable slots in turn, and whose code, names and stack height
 * are then moved into a Programa. Both calcular overloads pass through evaluar to ejecutar and
 * differ in how a slot number becomes a value. The stack height worked out at compile time sizes
 * the buffer, which is why the run loop pushes without checking bounds.
 */
#include "Diagrama/Formulas/Formula.h"

#include <QStringView>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

using namespace Qt::StringLiterals;

// La fórmula se lee en tres pasos: el texto entero a fichas, las fichas a un árbol (descenso
// recursivo, del nivel de menor precedencia al de mayor) y el árbol a un programa en notación
// postfija para una pila. Al compilar se pliegan los subárboles que no leen variables y tienen valor.
// Evaluar es recorrer el programa: una entrada sin valor o una división por cero termina sin valor,
// sin excepciones.

namespace FormulaInterno {

// Anidamiento máximo del árbol: acota la recursión al leer y al compilar textos patológicos.
constexpr int profundidadMaxima = 256;
// Fórmulas que caben en la caché antes de vaciarla.
constexpr qsizetype capacidadCache = 200;
// Tamaño de la pila y de las ranuras de variables sin reservar memoria.
constexpr int pilaLocal = 64;
constexpr int ranurasLocales = 16;

// Fin closes each token list, so the parser can test the current token without checking an index.
// The words and, or, not are stored as Operador rather than Nombre, and Coma stands for both ","
// and ";".
enum class TipoFicha : std::uint8_t
{
    Numero,
    Nombre,
    Operador,
    Abre,
    Cierra,
    Coma,
    Fin
};

// Used by tokens and by tree nodes alike. Mas and Menos serve as both signs and binary operators;
// the node type tells which. Ninguno fills the field where there is no operator.
enum class Oper : std::uint8_t
{
    Ninguno,
    Mas,
    Menos,
    Por,
    Entre,
    Resto,
    Potencia,
    Mayor,
    MayorIgual,
    Menor,
    MenorIgual,
    Igual,
    Distinto,
    Y,
    O,
    No,
};

// Si has no instruction of its own: compilar turns it into SaltarSiFalso and Saltar, so that just
// one branch runs.
enum class Funcion : std::uint8_t
{
    Min,
    Max,
    Media,
    Suma,
    Abs,
    Redondear,
    Raiz,
    Si,
    Limitar
};

// The instruction set of the run loop. The numeric order matters from Sumar to DistintoVariable,
// because conOperando moves between the three groups of binaries by adding an offset. A new
// operation there needs a member at the same place in each group, plus its cases in calcularPila
// and ejecutar.
enum class Op : std::uint8_t
{
    Numero,
    Variable,
    Negar,
    No,
    Booleano,
    Sumar,
    Restar,
    Multiplicar,
    Dividir,
    Resto,
    Potencia,
    Mayor,
    MayorIgual,
    Menor,
    MenorIgual,
    Igual,
    Distinto,
    // "&&": con la cima falsa la deja en 0 y salta `arg`; si no, la saca.
    Y,
    // "||": con la cima verdadera la deja en 1 y salta `arg`; si no, la saca.
    O,
    // si(): saca la condición y salta `arg` cuando es falsa.
    SaltarSiFalso,
    // Unconditional. It closes the yes branch of si() and jumps over the no branch.
    Saltar,
    Min,
    Max,
    Media,
    Suma,
    Abs,
    // Rounds the top to a whole number, while Redondear2 also pops a number of decimals. Having
    // two codes spares the run loop a test on the argument count.
    Redondear1,
    Redondear2,
    Raiz,
    Limitar,
    // Binarios con el segundo operando en la instrucción: el número (`numero`) o la variable de la ranura
    // `arg`. En el mismo orden que los de la pila, de Sumar a Distinto.
    SumarNumero,
    RestarNumero,
    MultiplicarNumero,
    DividirNumero,
    RestoNumero,
    PotenciaNumero,
    MayorNumero,
    MayorIgualNumero,
    MenorNumero,
    MenorIgualNumero,
    IgualNumero,
    DistintoNumero,
    SumarVariable,
    RestarVariable,
    MultiplicarVariable,
    DividirVariable,
    RestoVariable,
    PotenciaVariable,
    MayorVariable,
    MayorIgualVariable,
    MenorVariable,
    MenorIgualVariable,
    IgualVariable,
    DistintoVariable,
};

// El binario que toma su segundo operando de la instrucción, para un binario de la pila y la instrucción
// que empujaría ese operando (un número o una variable); ninguno si no la hay.
inline std::optional<Op> conOperando(Op op, Op operando)
{
    // Anything outside the run of twelve stack binaries, such as jumps, functions or already
    // merged operations, has no merged form and keeps its own instruction.
    if (op < Op::Sumar || op > Op::Distinto)
        return std::nullopt;
    // The offset picks the same operation in the other group. Restar is one after Sumar, so its
    // offset is 1 and with a number it becomes SumarNumero + 1, which is RestarNumero.
    const int desplazamiento = int(op) - int(Op::Sumar);
    if (operando == Op::Numero)
        return Op(int(Op::SumarNumero) + desplazamiento);
    if (operando == Op::Variable)
        return Op(int(Op::SumarVariable) + desplazamiento);
    return std::nullopt;
}

// One step of the program. The operation decides which of the two operand fields has a meaning;
// the other keeps the 0 that emitir gives by default.
struct Instruccion
{
    Op op;
    // Ranura de la variable, instrucciones que salta o número de argumentos.
    std::int32_t arg;
    // The literal pushed by Numero, or the right operand of the ...Numero binaries.
    double numero;
};

// Semántica de cada operación, compartida por el plegado y la evaluación.

inline bool verdad(double v)
{
    return v != 0; // NaN es verdadero
}

// A remainder that is never negative, unlike fmod, whose sign follows the dividend. For -7 and 3,
// fmod gives -1 and adding |3| gives 2; for 7 and -3 the result is 1. The callers rule out b == 0
// first, since fmod would then give NaN.
inline double resto(double a, double b)
{
    double r = std::fmod(a, b);
    if (r < 0)
        r += std::fabs(b);
    if (r == 0)
        r = 0.0; // el cero del resto es siempre +0
    return r;
}

// Equality within an absolute tolerance of 1e-9, so 0.1 + 0.2 == 0.3 holds although the doubles
// differ. The margin does not scale with the operands. NaN is equal to nothing, and two infinities
// of the same sign are not equal either, because their difference is NaN.
inline double igual(double a, double b)
{
    return std::fabs(a - b) < 1e-9 ? 1.0 : 0.0;
}

// Spelled out with >= instead of negating igual: when the difference is NaN both comparisons are
// false, so == and != both give 0. Negating would turn that case into 1.
inline double distinto(double a, double b)
{
    return std::fabs(a - b) >= 1e-9 ? 1.0 : 0.0;
}

// Needs n >= 1, because a[0] is read before the loop; the function table guarantees it by asking
// for at least one argument. A NaN anywhere makes the whole result NaN, whatever its position.
inline double minimo(const double* a, int n)
{
    double r = a[0];
    for (int i = 0; i < n; ++i) {
        if (std::isnan(a[i]))
            return std::numeric_limits<double>::quiet_NaN();
        // The second half orders the two zeros, which < treats as equal: with 0 and -0 the result
        // is -0 in either order.
        if (a[i] < r || (a[i] == 0 && r == 0 && std::signbit(a[i])))
            r = a[i];
    }
    return r;
}

// Mirror of minimo with the same need for n >= 1 and the same NaN rule. Between the two zeros it
// prefers +0, by replacing r when r is the negative one.
inline double maximo(const double* a, int n)
{
    double r = a[0];
    for (int i = 0; i < n; ++i) {
        if (std::isnan(a[i]))
            return std::numeric_limits<double>::quiet_NaN();
        if (a[i] > r || (a[i] == 0 && r == 0 && std::signbit(r)))
            r = a[i];
    }
    return r;
}

inline double suma(const double* a, int n)
{
    double s = 0;
    for (int i = 0; i < n; ++i)
        s += a[i];
    return s;
}

// Redondeo a `decimales` (redondeado y limitado a 0..10) con los empates lejos del cero.
inline std::optional<double> redondear(double x, const double* decimales)
{
    // The index d stays within 0..10, the limits of the clamp below; a wider clamp needs a longer
    // table.
    static constexpr double potencias[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10};
    int d = 0;
    if (decimales) {
        // Checked before the conversion to int, which is undefined for NaN. A null pointer, by
        // contrast, means that no decimals were given and leaves d at 0.
        if (!std::isfinite(*decimales))
            return std::nullopt;
        d = static_cast<int>(std::clamp(std::round(*decimales), 0.0, 10.0));
    }
    // The product can overflow even when x is finite: 1e300 with 10 decimals becomes infinite, and
    // the rounding then has no value. An infinite or NaN x ends the same way.
    const double escalado = x * potencias[d];
    if (!std::isfinite(escalado))
        return std::nullopt;
    // With x = 1.25 and d = 1 the scaled value is 12.5, std::round takes it to 13 and the result
    // is 1.3; -1.25 gives -1.3.
    return std::round(escalado) / potencias[d];
}

// The limits may come in either order: limitar(5, 10, 0) sorts them to 0 and 10 and returns 5. A
// NaN limit gives NaN, but a NaN x gives the upper limit, which is why that test sits beside x >
// alto.
inline double limitar(double x, double a, double b)
{
    if (std::isnan(a) || std::isnan(b))
        return std::numeric_limits<double>::quiet_NaN();
    const double bajo = std::min(a, b);
    const double alto = std::max(a, b);
    if (std::isnan(x) || x > alto)
        return alto;
    if (x < bajo)
        return bajo;
    return x;
}

// The value of a binary operator, or nothing when the divisor is zero. Y and O end in the default
// because they are compiled to jumps and never reach this point with a value of their own.
// Infinite and NaN results count as values here; evaluar rejects them at the end if they survive.
inline std::optional<double> binario(Oper op, double a, double b)
{
    switch (op) {
    case Oper::Mas:
        return a + b;
    case Oper::Menos:
        return a - b;
    case Oper::Por:
        return a * b;
    case Oper::Entre:
        if (b == 0)
            return std::nullopt;
        return a / b;
    case Oper::Resto:
        if (b == 0)
            return std::nullopt;
        return resto(a, b);
    case Oper::Potencia:
        return std::pow(a, b);
    case Oper::Mayor:
        return a > b ? 1.0 : 0.0;
    case Oper::MayorIgual:
        return a >= b ? 1.0 : 0.0;
    case Oper::Menor:
        return a < b ? 1.0 : 0.0;
    case Oper::MenorIgual:
        return a <= b ? 1.0 : 0.0;
    case Oper::Igual:
        return igual(a, b);
    case Oper::Distinto:
        return distinto(a, b);
    default:
        return std::nullopt;
    }
}

// Reads its arguments with no check of n, relying on llamada having enforced the counts in the
// function table. That also keeps n from being zero in the mean. Nothing is returned for the root
// of a negative number or a rounding without value.
inline std::optional<double> funcion(Funcion f, const double* a, int n)
{
    switch (f) {
    case Funcion::Min:
        return minimo(a, n);
    case Funcion::Max:
        return maximo(a, n);
    case Funcion::Media:
        return suma(a, n) / n;
    case Funcion::Suma:
        return suma(a, n);
    case Funcion::Abs:
        return std::fabs(a[0]);
    case Funcion::Redondear:
        return redondear(a[0], n > 1 ? &a[1] : nullptr);
    case Funcion::Raiz:
        if (a[0] < 0)
            return std::nullopt;
        return std::sqrt(a[0]);
    case Funcion::Limitar:
        return limitar(a[0], a[1], a[2]);
    case Funcion::Si:
        return verdad(a[0]) ? a[1] : a[2];
    }
    return std::nullopt;
}

// The default stands for Distinto. compilar handles Y and O before it gets here, so they must not
// be passed in: they would come out as an inequality.
Op opBinario(Oper o)
{
    switch (o) {
    case Oper::Mas:
        return Op::Sumar;
    case Oper::Menos:
        return Op::Restar;
    case Oper::Por:
        return Op::Multiplicar;
    case Oper::Entre:
        return Op::Dividir;
    case Oper::Resto:
        return Op::Resto;
    case Oper::Potencia:
        return Op::Potencia;
    case Oper::Mayor:
        return Op::Mayor;
    case Oper::MayorIgual:
        return Op::MayorIgual;
    case Oper::Menor:
        return Op::Menor;
    case Oper::MenorIgual:
        return Op::MenorIgual;
    case Oper::Igual:
        return Op::Igual;
    default:
        return Op::Distinto;
    }
}

// The argument count matters just for Redondear, which has two instructions. The default stands
// for Limitar; Si is compiled to jumps beforehand and must not arrive here.
Op opFuncion(Funcion f, int n)
{
    switch (f) {
    case Funcion::Min:
        return Op::Min;
    case Funcion::Max:
        return Op::Max;
    case Funcion::Media:
        return Op::Media;
    case Funcion::Suma:
        return Op::Suma;
    case Funcion::Abs:
        return Op::Abs;
    case Funcion::Redondear:
        return n > 1 ? Op::Redondear2 : Op::Redondear1;
    case Funcion::Raiz:
        return Op::Raiz;
    default:
        return Op::Limitar;
    }
}

// The spelling used in error messages. There is one per operator, so a formula written with "and",
// "×" or "=" is reported as "&&", "*" or "==".
QString textoOper(Oper o)
{
    switch (o) {
    case Oper::Mas:
        return u"+"_s;
    case Oper::Menos:
        return u"-"_s;
    case Oper::Por:
        return u"*"_s;
    case Oper::Entre:
        return u"/"_s;
    case Oper::Resto:
        return u"%"_s;
    case Oper::Potencia:
        return u"^"_s;
    case Oper::Mayor:
        return u">"_s;
    case Oper::MayorIgual:
        return u">="_s;
    case Oper::Menor:
        return u"<"_s;
    case Oper::MenorIgual:
        return u"<="_s;
    case Oper::Igual:
        return u"=="_s;
    case Oper::Distinto:
        return u"!="_s;
    case Oper::Y:
        return u"&&"_s;
    case Oper::O:
        return u"||"_s;
    case Oper::No:
        return u"!"_s;
    case Oper::Ninguno:
        break;
    }
    return {};
}

// Links a written name to its function and to the argument counts that llamada enforces. Several
// rows may share a function, which is how the aliases work.
struct DefinicionFuncion
{
    QStringView nombre;
    Funcion funcion;
    int minimo;
    int maximo; // -1: sin máximo
};

// Nombres canónicos y alias.
constexpr DefinicionFuncion funciones[] = {
    {u"min", Funcion::Min, 1, -1},
    {u"max", Funcion::Max, 1, -1},
    {u"media", Funcion::Media, 1, -1},
    {u"avg", Funcion::Media, 1, -1},
    {u"promedio", Funcion::Media, 1, -1},
    {u"suma", Funcion::Suma, 1, -1},
    {u"sum", Funcion::Suma, 1, -1},
    {u"abs", Funcion::Abs, 1, 1},
    {u"redondear", Funcion::Redondear, 1, 2},
    {u"round", Funcion::Redondear, 1, 2},
    {u"raiz", Funcion::Raiz, 1, 1},
    {u"sqrt", Funcion::Raiz, 1, 1},
    {u"si", Funcion::Si, 3, 3},
    {u"if", Funcion::Si, 3, 3},
    {u"limitar", Funcion::Limitar, 3, 3},
    {u"clamp", Funcion::Limitar, 3, 3},
};

// Compares without regard to case and returns a pointer into the constant table, which stays valid
// for the whole run, or null when no row matches. llamada turns the null into an error message.
const DefinicionFuncion* buscarFuncion(QStringView nombre)
{
    for (const auto& f : funciones) {
        if (nombre.compare(f.nombre, Qt::CaseInsensitive) == 0)
            return &f;
    }
    return nullptr;
}

// Adds U+FEFF, the byte order mark, which isSpace does not count as a space. Pasted text can begin
// with one.
bool esEspacio(QChar c)
{
    return c.isSpace() || c.unicode() == 0xFEFF;
}

bool esCifra(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

// Takes the point as a digit so that "1.2.3" is cut as a single token and rejected whole by
// leerNumero, rather than being split into two numbers.
bool esDigito(char16_t c)
{
    return esCifra(c) || c == u'.';
}

// A closed list: ASCII letters, the underscore, the accented Spanish vowels and ñ. Any other
// letter, ü for instance, ends the name and is then reported by trocear as a character it does not
// understand.
bool esLetra(char16_t c)
{
    if ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_')
        return true;
    switch (c) {
    case u'á':
    case u'é':
    case u'í':
    case u'ó':
    case u'ú':
    case u'Á':
    case u'É':
    case u'Í':
    case u'Ó':
    case u'Ú':
    case u'ñ':
    case u'Ñ':
        return true;
    default:
        return false;
    }
}

bool esNombre(char16_t c)
{
    return esLetra(c) || esCifra(c);
}

// El número de un texto ASCII ya acotado: cifras con un punto como mucho y exponente opcional.
std::optional<double> leerNumero(QStringView texto)
{
    // Without an exponent the mantissa is the whole text. The loop stops at the "e" so that the
    // exponent's digits do not count as mantissa digits.
    qsizetype finMantisa = texto.size();
    int puntos = 0;
    int cifras = 0;
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const char16_t c = texto[i].unicode();
        if (c == u'e' || c == u'E') {
            finMantisa = i;
            break;
        }
        if (c == u'.')
            ++puntos;
        else
            ++cifras;
    }
    // Rejects "1.2.3" for its two points and "." for having no digit. "5." and ".5" pass, as one
    // digit on either side is enough.
    if (puntos > 1 || cifras == 0)
        return std::nullopt;

    // from_chars works on char, so the UTF-16 text is narrowed into this buffer, or into a string
    // when it has more than 48 characters. The narrowing loses nothing because trocear lets
    // through just ASCII digits, the point, the exponent letter and its sign.
    char local[48];
    std::string largo;
    char* inicio = local;
    if (texto.size() > qsizetype(sizeof(local))) {
        largo.resize(std::size_t(texto.size()));
        inicio = largo.data();
    }
    for (qsizetype i = 0; i < texto.size(); ++i)
        inicio[i] = char(texto[i].unicode());
    char* fin = inicio + texto.size();

    double valor = 0;
    // from_chars ignores the locale, so the decimal separator is a point on any system. Stopping
    // before the end means that part of the text is not a number, and the whole token is refused.
    const auto [resto, ec] = std::from_chars(inicio, fin, valor, std::chars_format::general);
    if (resto != fin)
        return std::nullopt;
    if (ec == std::errc())
        return valor;
    if (ec != std::errc::result_out_of_range)
        return std::nullopt;

    // Fuera del rango de double: infinito si la magnitud pasa de 1, cero si no.
    qsizetype punto = finMantisa;
    // Position of the first digit that is not zero. If there is none the number is zero whatever
    // its exponent says, and the function returns before doing any exponent arithmetic.
    qsizetype primera = -1;
    for (qsizetype i = 0; i < finMantisa; ++i) {
        if (texto[i] == u'.')
            punto = i;
        else if (primera < 0 && texto[i] != u'0')
            primera = i;
    }
    if (primera < 0)
        return 0.0;
    // Number of integer digits, or minus the count of zeros after the point. "1e400" has its point
    // at 1 and its first digit at 0, giving 1, plus 400 makes 401: infinity. In "0.001e-400" they
    // are at 1 and 4, giving -2, minus 400 makes -402: zero.
    long long exponente = primera < punto ? punto - primera : -(primera - punto - 1);
    if (finMantisa < texto.size()) {
        qsizetype i = finMantisa + 1;
        const bool negativo = texto[i] == u'-';
        if (texto[i] == u'+' || texto[i] == u'-')
            ++i;
        long long e = 0;
        // The cap is applied after each digit, so an exponent of any length cannot overflow the
        // integer.
        for (; i < texto.size(); ++i)
            e = std::min(e * 10 + (texto[i].unicode() - u'0'), 1'000'000'000LL);
        exponente += negativo ? -e : e;
    }
    return exponente > 0 ? std::numeric_limits<double>::infinity() : 0.0;
}

// A token points back to the text with an offset and a length instead of holding a copy. numero
// has a meaning just for Numero tokens and oper just for Operador ones.
struct Ficha
{
    TipoFicha tipo;
    Oper oper;
    qsizetype inicio;
    qsizetype largo;
    double numero;
};

enum class TipoNodo : std::uint8_t
{
    Numero,
    Variable,
    Unario,
    Binario,
    Funcion
};

// The tree is stored flat: nodes refer to each other by index, never by pointer, because the
// vector may move as it grows. profundidad counts the levels down to the deepest leaf, a leaf
// being 1.
struct Nodo
{
    TipoNodo tipo;
    Oper oper;
    Funcion funcion;
    int ranura;
    double numero;
    // Hijos: `cuantos` índices de nodo a partir de `primerHijo` en la lista de hijos.
    int primerHijo;
    int cuantos;
    int profundidad;
};

// Meant for one text and one call to analizar, since the tokens, nodes, slots and error pile up
// and are never reset. On success the caller takes variables, codigo and pilaMaxima from it; on
// failure just error has a use.
class Analizador
{
public:
    explicit Analizador(const QString& texto) : _texto(texto) {}

    // Lee el texto entero; devuelve falso con `error` relleno si no es una fórmula.
    bool analizar();

    QString error;
    // Names in order of first appearance, in lower case. The position of a name is the slot number
    // that instructions carry in arg.
    QStringList variables;
    std::vector<Instruccion> codigo;
    int pilaMaxima = 0;

private:
    // Case-folded name to slot, kept in step with variables: an entry is added to both at once.
    std::unordered_map<QString, int> _ranuras;
    bool trocear();
    // The grammar methods from here to llamada share a contract. Each returns the index of the
    // node it built, or -1 once error is set, and on success leaves _indice on the first token it
    // did not use. Any -1 must be passed up at once, because it is not a valid index into _nodos.
    int o();
    int y();
    int comparacion();
    int suma();
    int producto();
    int unario();
    int potencia();
    int primario();
    int llamada();

    // Stays in range because no grammar method moves past Fin.
    const Ficha& actual() const { return _fichas[_indice]; }
    bool esOp(Oper o) const { return actual().tipo == TipoFicha::Operador && actual().oper == o; }
    QString textoFicha(const Ficha& f) const;
    int fallar(QString mensaje);
    bool entrar();
    void salir() { --_anidamiento; }

    int numero(double v);
    int variable(int ranura);
    int unarioNodo(Oper o, int hijo);
    int binarioNodo(Oper o, int izquierdo, int derecho);

    std::optional<double> compilar(int nodo);
    void emitir(Op op, std::int32_t arg = 0, double numero = 0) { codigo.push_back({op, arg, numero}); }
    void calcularPila();

    // A reference, so the text given to the constructor must outlive the analyser; the tokens are
    // offsets into it.
    const QString& _texto;
    std::vector<Ficha> _fichas;
    std::size_t _indice = 0;
    int _anidamiento = 0;
    std::vector<Nodo> _nodos;
    std::vector<int> _hijos;
};

// Cuts the text into tokens from left to right, trying numbers, then names, then two-character
// operators, then single characters. It returns false with error set at the first piece it cannot
// read. Numbers are converted here, so the parser works with doubles.
bool Analizador::trocear()
{
    const qsizetype n = _texto.size();
    const QChar* s = _texto.constData();
    _fichas.reserve(std::size_t(n / 2 + 2));
    qsizetype i = 0;
    while (i < n) {
        const char16_t c = s[i].unicode();
        if (esEspacio(s[i])) {
            ++i;
            continue;
        }
        if (esDigito(c)) {
            qsizetype j = i;
            while (j < n && esDigito(s[j].unicode()))
                ++j;
            // The exponent is taken just when a digit really follows it. "2e5" and "2e-5" are one
            // token each, but in "2e" or "2e+x" the number stops at 2 and the "e" is read next as
            // a name.
            if (j < n && (s[j] == u'e' || s[j] == u'E')) {
                qsizetype k = j + 1;
                if (k < n && (s[k] == u'+' || s[k] == u'-'))
                    ++k;
                if (k < n && esCifra(s[k].unicode())) {
                    while (k < n && esCifra(s[k].unicode()))
                        ++k;
                    j = k;
                }
            }
            const QStringView vista(s + i, j - i);
            const auto valor = leerNumero(vista);
            if (!valor) {
                error = u"Número no válido: \""_s + vista + u"\""_s;
                return false;
            }
            _fichas.push_back({TipoFicha::Numero, Oper::Ninguno, i, j - i, *valor});
            i = j;
            continue;
        }
        if (esLetra(c)) {
            qsizetype j = i + 1;
            while (j < n && esNombre(s[j].unicode()))
                ++j;
            const QStringView vista(s + i, j - i);
            Oper palabra = Oper::Ninguno;
            if (vista.compare(u"and", Qt::CaseInsensitive) == 0)
                palabra = Oper::Y;
            else if (vista.compare(u"or", Qt::CaseInsensitive) == 0)
                palabra = Oper::O;
            else if (vista.compare(u"not", Qt::CaseInsensitive) == 0)
                palabra = Oper::No;
            // The check covers the whole word, so "android" remains a name although it starts with
            // "and". As operators, these three words cannot be used as variable names.
            _fichas.push_back(
                {palabra == Oper::Ninguno ? TipoFicha::Nombre : TipoFicha::Operador, palabra, i, j - i, 0});
            i = j;
            continue;
        }
        // Pairs must be tried before single characters; otherwise ">=" would come out as ">"
        // followed by "=", which is itself accepted as equality.
        if (i + 1 < n) {
            const char16_t d = s[i + 1].unicode();
            Oper doble = Oper::Ninguno;
            if (c == u'>' && d == u'=')
                doble = Oper::MayorIgual;
            else if (c == u'<' && d == u'=')
                doble = Oper::MenorIgual;
            else if (c == u'=' && d == u'=')
                doble = Oper::Igual;
            else if ((c == u'!' && d == u'=') || (c == u'<' && d == u'>'))
                doble = Oper::Distinto;
            else if (c == u'&' && d == u'&')
                doble = Oper::Y;
            else if (c == u'|' && d == u'|')
                doble = Oper::O;
            if (doble != Oper::Ninguno) {
                _fichas.push_back({TipoFicha::Operador, doble, i, 2, 0});
                i += 2;
                continue;
            }
        }
        TipoFicha tipo = TipoFicha::Operador;
        Oper oper = Oper::Ninguno;
        switch (c) {
        case u'+':
            oper = Oper::Mas;
            break;
        case u'-':
            oper = Oper::Menos;
            break;
        case u'*':
        case u'×':
            oper = Oper::Por;
            break;
        case u'/':
        case u'÷':
            oper = Oper::Entre;
            break;
        case u'%':
            oper = Oper::Resto;
            break;
        case u'^':
            oper = Oper::Potencia;
            break;
        case u'>':
            oper = Oper::Mayor;
            break;
        case u'<':
            oper = Oper::Menor;
            break;
        case u'!':
            oper = Oper::No;
            break;
        case u'=':
            oper = Oper::Igual;
            break;
        case u'(':
            tipo = TipoFicha::Abre;
            break;
        case u')':
            tipo = TipoFicha::Cierra;
            break;
        case u',':
        case u';':
            tipo = TipoFicha::Coma;
            break;
        // A lone "&" or "|" ends here too, since those characters have a meaning just in pairs.
        default: {
            // Un carácter fuera del plano básico se muestra entero, no media pareja.
            const qsizetype largo =
                (s[i].isHighSurrogate() && i + 1 < n && s[i + 1].isLowSurrogate()) ? 2 : 1;
            error = u"No se entiende \""_s + QStringView(s + i, largo) + u"\""_s;
            return false;
        }
        }
        _fichas.push_back({tipo, oper, i, 1, 0});
        ++i;
    }
    // The closing mark sits at offset n with length 0. actual() and the look-ahead in primario
    // depend on it being present.
    _fichas.push_back({TipoFicha::Fin, Oper::Ninguno, n, 0, 0});
    return true;
}

// The token as shown in messages: operators in their single spelling, names in lower case and the
// rest as written. llamada also uses the result to look up the function. Fin has no text.
QString Analizador::textoFicha(const Ficha& f) const
{
    switch (f.tipo) {
    case TipoFicha::Operador:
        return textoOper(f.oper);
    case TipoFicha::Nombre:
        return QStringView(_texto).mid(f.inicio, f.largo).toString().toLower();
    case TipoFicha::Fin:
        return {};
    default:
        return QStringView(_texto).mid(f.inicio, f.largo).toString();
    }
}

// Keeps the first message, which is the one nearest the cause, and ignores later ones. It returns
// -1 so that a grammar method can report and give up in one statement.
int Analizador::fallar(QString mensaje)
{
    if (error.isEmpty())
        error = std::move(mensaje);
    return -1;
}

// Counts the recursion of the parser, which node depth does not show: "((1))" goes two levels in
// and yields a single node of depth 1. Each successful entrar is paired with a salir on the way
// out. After an error the count may stay raised, which does no harm because parsing stops there.
bool Analizador::entrar()
{
    if (++_anidamiento > profundidadMaxima) {
        fallar(u"La fórmula es demasiado compleja"_s);
        return false;
    }
    return true;
}

int Analizador::numero(double v)
{
    _nodos.push_back({TipoNodo::Numero, Oper::Ninguno, Funcion::Min, 0, v, 0, 0, 1});
    return int(_nodos.size()) - 1;
}

int Analizador::variable(int ranura)
{
    _nodos.push_back({TipoNodo::Variable, Oper::Ninguno, Funcion::Min, ranura, 0, 0, 0, 1});
    return int(_nodos.size()) - 1;
}

// The child must already exist, so children have lower indices than their parent.
int Analizador::unarioNodo(Oper o, int hijo)
{
    const int profundidad = _nodos[std::size_t(hijo)].profundidad + 1;
    if (profundidad > profundidadMaxima)
        return fallar(u"La fórmula es demasiado compleja"_s);
    _hijos.push_back(hijo);
    _nodos.push_back({TipoNodo::Unario, o, Funcion::Min, 0, 0, int(_hijos.size()) - 1, 1, profundidad});
    return int(_nodos.size()) - 1;
}

// Depth is checked here as well as in entrar because a chain such as 1+1+1 is read by a loop,
// without recursion, yet gains a level with each operator. 256 terms give depth 256 and pass; 257
// are refused. Without this limit compilar would recurse as deep as the chain is long.
int Analizador::binarioNodo(Oper o, int izquierdo, int derecho)
{
    const int profundidad =
        std::max(_nodos[std::size_t(izquierdo)].profundidad, _nodos[std::size_t(derecho)].profundidad) + 1;
    if (profundidad > profundidadMaxima)
        return fallar(u"La fórmula es demasiado compleja"_s);
    _hijos.push_back(izquierdo);
    _hijos.push_back(derecho);
    _nodos.push_back({TipoNodo::Binario, o, Funcion::Min, 0, 0, int(_hijos.size()) - 2, 2, profundidad});
    return int(_nodos.size()) - 1;
}

// The lowest precedence, and the entry point for a whole formula, a parenthesis or an argument.
// The loop groups to the left, and it also ends if binarioNodo refuses the node and r becomes -1.
int Analizador::o()
{
    int r = y();
    while (r >= 0 && esOp(Oper::O)) {
        ++_indice;
        const int d = y();
        if (d < 0)
            return -1;
        r = binarioNodo(Oper::O, r, d);
    }
    return r;
}

int Analizador::y()
{
    int r = comparacion();
    while (r >= 0 && esOp(Oper::Y)) {
        ++_indice;
        const int d = comparacion();
        if (d < 0)
            return -1;
        r = binarioNodo(Oper::Y, r, d);
    }
    return r;
}

// Takes one comparison at most, with no loop. In "a < b < c" the second "<" is left unread and the
// caller reports it; "(a < b) < c" is accepted.
int Analizador::comparacion()
{
    const int r = suma();
    if (r < 0 || actual().tipo != TipoFicha::Operador)
        return r;
    const Oper op = actual().oper;
    if (op != Oper::Mayor && op != Oper::MayorIgual && op != Oper::Menor && op != Oper::MenorIgual &&
        op != Oper::Igual && op != Oper::Distinto)
        return r;
    ++_indice;
    const int d = suma();
    if (d < 0)
        return -1;
    return binarioNodo(op, r, d);
}

// Grouping to the left matters here: 10 - 4 - 3 is read as (10 - 4) - 3 and gives 3, not 9.
int Analizador::suma()
{
    int r = producto();
    while (r >= 0 && (esOp(Oper::Mas) || esOp(Oper::Menos))) {
        const Oper op = actual().oper;
        ++_indice;
        const int d = producto();
        if (d < 0)
            return -1;
        r = binarioNodo(op, r, d);
    }
    return r;
}

// Same loop one level tighter, so 8 / 4 / 2 gives 1. Its operands come from unario, which is why a
// sign may follow an operator, as in "2 * -3".
int Analizador::producto()
{
    int r = unario();
    while (r >= 0 && (esOp(Oper::Por) || esOp(Oper::Entre) || esOp(Oper::Resto))) {
        const Oper op = actual().oper;
        ++_indice;
        const int d = unario();
        if (d < 0)
            return -1;
        r = binarioNodo(op, r, d);
    }
    return r;
}

// Signs and "!" bind tighter than a product but looser than a power: "-2^2" negates the result of
// 2^2 and gives -4. "!a == b" means (!a) == b. Each prefix recurses, so a long run of them is
// limited by entrar.
int Analizador::unario()
{
    if (esOp(Oper::Menos) || esOp(Oper::Mas) || esOp(Oper::No)) {
        const Oper op = actual().oper;
        ++_indice;
        if (!entrar())
            return -1;
        const int x = unario();
        salir();
        if (x < 0)
            return -1;
        return unarioNodo(op, x);
    }
    return potencia();
}

// The exponent is read with unario, which brings two effects: "2^-1" needs no parentheses, and
// powers group to the right, because unario comes back here. 2^3^2 is 2^(3^2), that is 512.
int Analizador::potencia()
{
    const int base = primario();
    if (base < 0 || !esOp(Oper::Potencia))
        return base;
    ++_indice;
    if (!entrar())
        return -1;
    const int exponente = unario();
    salir();
    if (exponente < 0)
        return -1;
    return binarioNodo(Oper::Potencia, base, exponente);
}

int Analizador::primario()
{
    // Keeping a reference while _indice moves on is fine, as the token list no longer changes once
    // trocear has finished.
    const Ficha& f = actual();
    switch (f.tipo) {
    case TipoFicha::Numero:
        ++_indice;
        return numero(f.numero);
    case TipoFicha::Nombre: {
        // A name is a function just when a parenthesis follows it, so "min" alone is a variable.
        // The next token exists because a name is never the last one: Fin comes after it.
        if (_fichas[_indice + 1].tipo == TipoFicha::Abre)
            return llamada();
        ++_indice;
        const QStringView nombre = QStringView(_texto).mid(f.inicio, f.largo);
        // Ranura por nombre plegado (la misma igualdad que comparar sin mayúsculas): buscarla en la
        // lista haría la lectura cuadrática en el número de variables.
        const auto [it, nueva] =
            _ranuras.try_emplace(nombre.toString().toCaseFolded(), int(variables.size()));
        // "Ventas + VENTAS" gives one variable, "ventas", and both nodes get slot 0.
        if (nueva)
            variables.append(nombre.toString().toLower());
        return variable(it->second);
    }
    case TipoFicha::Abre: {
        ++_indice;
        if (!entrar())
            return -1;
        const int r = o();
        salir();
        if (r < 0)
            return -1;
        if (actual().tipo != TipoFicha::Cierra)
            return fallar(u"Falta cerrar un paréntesis"_s);
        ++_indice;
        return r;
    }
    case TipoFicha::Fin:
        return fallar(u"La fórmula está incompleta"_s);
    default:
        return fallar(u"No se esperaba \""_s + textoFicha(f) + u"\""_s);
    }
}

// Reads a call from its name to its closing parenthesis. An unknown name is reported before its
// arguments are read; a wrong number of arguments is reported after them, so an error inside an
// argument comes first.
int Analizador::llamada()
{
    const Ficha& f = actual();
    const QString escrito = textoFicha(f);
    const DefinicionFuncion* def = buscarFuncion(escrito);
    if (!def)
        return fallar(u"No existe la función \""_s + escrito + u"\""_s);
    _indice += 2; // el nombre y el paréntesis
    if (!entrar())
        return -1;
    // Collected apart from _hijos because the arguments add children of their own while being
    // read. Pushing directly would mix both lists, and a node needs its children in consecutive
    // positions.
    std::vector<int> argumentos;
    // An empty list is let through here and rejected below by the minimum count. After a comma an
    // argument is required, so "min(1,)" fails at the parenthesis.
    if (actual().tipo != TipoFicha::Cierra) {
        while (true) {
            const int a = o();
            if (a < 0)
                return -1;
            argumentos.push_back(a);
            if (actual().tipo != TipoFicha::Coma)
                break;
            ++_indice;
        }
    }
    salir();
    if (actual().tipo != TipoFicha::Cierra)
        return fallar(u"Falta cerrar el paréntesis de "_s + escrito + u"("_s);
    ++_indice;
    const int n = int(argumentos.size());
    if (n < def->minimo || (def->maximo >= 0 && n > def->maximo)) {
        QString cuenta;
        if (def->maximo < 0)
            cuenta = u"al menos "_s + QString::number(def->minimo);
        else if (def->minimo == def->maximo)
            cuenta = QString::number(def->minimo);
        else
            cuenta = u"de "_s + QString::number(def->minimo) + u" a "_s + QString::number(def->maximo);
        return fallar(escrito + u"() lleva "_s + cuenta + u" valor(es)"_s);
    }
    int profundidad = 0;
    for (const int a : argumentos)
        profundidad = std::max(profundidad, _nodos[std::size_t(a)].profundidad);
    if (++profundidad > profundidadMaxima)
        return fallar(u"La fórmula es demasiado compleja"_s);
    const int primero = int(_hijos.size());
    _hijos.insert(_hijos.end(), argumentos.begin(), argumentos.end());
    _nodos.push_back({TipoNodo::Funcion, Oper::Ninguno, def->funcion, 0, 0, primero, n, profundidad});
    return int(_nodos.size()) - 1;
}

// Emite el código del nodo. Devuelve su valor cuando el nodo es constante y tiene valor: entonces su
// código es una sola instrucción `Numero`.
std::optional<double> Analizador::compilar(int indice)
{
    // The node is copied, and the pointer to its children stays valid through the recursion
    // because _hijos does not grow during compilation. The code of this node begins at inicio, and
    // whatever lies before it belongs to others.
    const Nodo nodo = _nodos[std::size_t(indice)];
    const int* hijos = _hijos.data() + nodo.primerHijo;
    const std::size_t inicio = codigo.size();
    // Replaces all that this node has emitted with a single literal, which keeps the promise made
    // to the caller: a returned value means exactly one Numero instruction.
    auto plegar = [&](double v) {
        codigo.resize(inicio);
        emitir(Op::Numero, 0, v);
        return std::optional<double>(v);
    };

    switch (nodo.tipo) {
    case TipoNodo::Numero:
        emitir(Op::Numero, 0, nodo.numero);
        return nodo.numero;
    case TipoNodo::Variable:
        emitir(Op::Variable, nodo.ranura);
        return std::nullopt;
    case TipoNodo::Unario: {
        const auto c = compilar(hijos[0]);
        // A plus sign emits nothing; the child's code and value stand for the node.
        if (nodo.oper == Oper::Mas)
            return c;
        if (c)
            return plegar(nodo.oper == Oper::Menos ? -*c : (*c == 0 ? 1.0 : 0.0));
        emitir(nodo.oper == Oper::Menos ? Op::Negar : Op::No);
        return std::nullopt;
    }
    case TipoNodo::Binario: {
        if (nodo.oper == Oper::Y || nodo.oper == Oper::O) {
            const bool esY = nodo.oper == Oper::Y;
            const auto izquierdo = compilar(hijos[0]);
            if (izquierdo) {
                // El operando izquierdo decide o desaparece.
                if (verdad(*izquierdo) != esY)
                    return plegar(esY ? 0.0 : 1.0);
                // The constant left side does not decide, so its literal is removed and the right
                // side alone gives the answer: "1 && x" becomes x followed by Booleano, which
                // turns it into 0 or 1.
                codigo.resize(inicio);
                const auto derecho = compilar(hijos[1]);
                if (derecho)
                    return plegar(verdad(*derecho) ? 1.0 : 0.0);
                emitir(Op::Booleano);
                return std::nullopt;
            }
            // The jump is emitted without a target and completed once the right side is known. For
            // "a && b" the code is a, Y, b, Booleano: Y is at 1 and the size is 4, so arg is 2.
            // The loop adds 2 and then its usual 1, landing on 4, after Booleano.
            const std::size_t salto = codigo.size();
            emitir(esY ? Op::Y : Op::O);
            compilar(hijos[1]);
            emitir(Op::Booleano);
            codigo[salto].arg = std::int32_t(codigo.size() - salto - 1);
            return std::nullopt;
        }
        const auto a = compilar(hijos[0]);
        const std::size_t inicioDerecho = codigo.size();
        const auto b = compilar(hijos[1]);
        // Folding needs a result as well as two constants. "1 / 0" has none, so the division stays
        // in the program and the formula reads correctly but ends without value each time it is
        // calculated.
        if (a && b) {
            if (const auto v = binario(nodo.oper, *a, *b))
                return plegar(*v);
        }
        // Un operando derecho de una sola instrucción (un número o una variable) va dentro del binario: una
        // vuelta menos del bucle. Ningún salto cae entre los dos: el código del operando no salta.
        if (codigo.size() == inicioDerecho + 1) {
            if (const auto junto = conOperando(opBinario(nodo.oper), codigo.back().op)) {
                codigo.back().op = *junto;
                return std::nullopt;
            }
        }
        // Reached when the right side takes several instructions. In "a + b * c" the product is
        // left on the stack and Sumar takes both operands from there.
        emitir(opBinario(nodo.oper));
        return std::nullopt;
    }
    case TipoNodo::Funcion: {
        if (nodo.funcion == Funcion::Si) {
            const auto condicion = compilar(hijos[0]);
            if (condicion) {
                // With a constant condition just the chosen branch is compiled, in the place of
                // the whole call, and its value, if constant, passes up for further folding. The
                // names read by the other branch remain in variables.
                codigo.resize(inicio);
                return compilar(hijos[verdad(*condicion) ? 1 : 2]);
            }
            // For "si(a, 1, 2)" the code is a, SaltarSiFalso, 1, Saltar, 2. The first jump, at 1,
            // is completed when the size is 4 and gets 2, reaching the no branch at 4. The second,
            // at 3, gets 1 and reaches the end at 5. The first target must be set after Saltar is
            // emitted, or a false condition would land on it.
            const std::size_t siFalso = codigo.size();
            emitir(Op::SaltarSiFalso);
            compilar(hijos[1]);
            const std::size_t alFinal = codigo.size();
            emitir(Op::Saltar);
            codigo[siFalso].arg = std::int32_t(codigo.size() - siFalso - 1);
            compilar(hijos[2]);
            codigo[alFinal].arg = std::int32_t(codigo.size() - alFinal - 1);
            return std::nullopt;
        }
        bool constantes = true;
        // The call goes on the left of && so that each argument is compiled even after one turns
        // out not to be constant. Swapping the sides would leave arguments out of the program.
        for (int i = 0; i < nodo.cuantos; ++i)
            constantes = compilar(hijos[i]).has_value() && constantes;
        if (constantes) {
            // Cada argumento es una sola instrucción `Numero`.
            std::vector<double> valores(std::size_t(nodo.cuantos));
            for (int i = 0; i < nodo.cuantos; ++i)
                valores[std::size_t(i)] = codigo[inicio + std::size_t(i)].numero;
            if (const auto v = funcion(nodo.funcion, valores.data(), nodo.cuantos))
                return plegar(*v);
        }
        // The count travels in arg, where the functions with a free number of arguments need it to
        // know how much of the stack is theirs.
        emitir(opFuncion(nodo.funcion, nodo.cuantos), nodo.cuantos);
        return std::nullopt;
    }
    }
    return std::nullopt;
}

// Altura máxima de la pila, recorriendo el código como si no saltara (en si() la rama del no
// empieza sin el valor de la del sí).
void Analizador::calcularPila()
{
    // For "a + b * c" the heights are 1 after a, 2 after b, 2 after the merged product with c and
    // 1 after Sumar, so the maximum is 2. An instruction with another effect on the stack needs
    // its own case, since ejecutar trusts this figure.
    int altura = 0;
    for (const auto& i : codigo) {
        switch (i.op) {
        case Op::Numero:
        case Op::Variable:
            ++altura;
            break;
        case Op::Negar:
        case Op::No:
        case Op::Booleano:
        case Op::Abs:
        case Op::Redondear1:
        case Op::Raiz:
        // Los binarios con su segundo operando en la instrucción cambian la cima por el resultado.
        case Op::SumarNumero:
        case Op::RestarNumero:
        case Op::MultiplicarNumero:
        case Op::DividirNumero:
        case Op::RestoNumero:
        case Op::PotenciaNumero:
        case Op::MayorNumero:
        case Op::MayorIgualNumero:
        case Op::MenorNumero:
        case Op::MenorIgualNumero:
        case Op::IgualNumero:
        case Op::DistintoNumero:
        case Op::SumarVariable:
        case Op::RestarVariable:
        case Op::MultiplicarVariable:
        case Op::DividirVariable:
        case Op::RestoVariable:
        case Op::PotenciaVariable:
        case Op::MayorVariable:
        case Op::MayorIgualVariable:
        case Op::MenorVariable:
        case Op::MenorIgualVariable:
        case Op::IgualVariable:
        case Op::DistintoVariable:
            break;
        case Op::Min:
        case Op::Max:
        case Op::Media:
        case Op::Suma:
            // n arguments are replaced by one result, so a call with a single argument leaves the
            // height as it was.
            altura -= i.arg - 1;
            break;
        case Op::Limitar:
            altura -= 2;
            break;
        default: // binarios, saltos y redondear con decimales
            --altura;
            break;
        }
        pilaMaxima = std::max(pilaMaxima, altura);
    }
}

bool Analizador::analizar()
{
    // Covers the empty text too, as all_of is true when there is nothing to test. It comes before
    // the cutting so that the message asks for a formula instead of calling it incomplete.
    if (std::all_of(_texto.cbegin(), _texto.cend(), esEspacio)) {
        error = u"Escribe una fórmula"_s;
        return false;
    }
    if (!trocear())
        return false;
    const int raiz = o();
    if (raiz < 0)
        return false;
    const Ficha& f = actual();
    // o() stops at the first token it cannot use, so a complete formula must have reached Fin.
    // Both "1)" and "1 2" are caught here, the first with a message of its own.
    if (f.tipo == TipoFicha::Cierra) {
        error = u"Sobra un paréntesis de cierre"_s;
        return false;
    }
    if (f.tipo != TipoFicha::Fin) {
        error = u"Sobra \""_s + textoFicha(f) + u"\""_s;
        return false;
    }
    codigo.reserve(_nodos.size());
    compilar(raiz);
    calcularPila();
    return true;
}

// Aplica el binario `o` a la cima con `b`; falso cuando no tiene valor (división o resto por cero).
template <Oper o> [[gnu::always_inline]] inline bool aplicar(double& cima, double b)
{
    // Uses the same binario as constant folding, so merging an operand into the instruction cannot
    // change the result. The operator is a template argument, which lets the compiler reduce the
    // switch to one case.
    const auto r = binario(o, cima, b);
    if (!r)
        return false;
    cima = *r;
    return true;
}

// El binario `o` con su segundo operando en la instrucción `i`: el número o la variable.
template <Oper o> [[gnu::always_inline]] inline bool conNumero(double* sp, const Instruccion* i)
{
    // sp points one past the top, so the left operand is sp[-1] and the result overwrites it
    // without moving sp.
    return aplicar<o>(sp[-1], i->numero);
}

template <Oper o, typename Ranuras>
[[gnu::always_inline]] inline bool conVariable(double* sp, const Instruccion* i, Ranuras& ranuras)
{
    // False covers two cases, a variable without value and a division by zero, and both end the
    // formula.
    const std::optional<double>& v = ranuras[i->arg];
    return v && aplicar<o>(sp[-1], *v);
}

// Las entradas de una evaluación con nombres: cada una se busca en el mapa la primera vez que el
// programa la lee (una rama de si() que no se toma no busca las suyas, y una entrada sin valor termina
// sin buscar las siguientes).
class RanurasDeMapa
{
public:
    RanurasDeMapa(const VariablesFormula& mapa, const QStringList& nombres, std::optional<double>* valores,
                  bool* buscadas)
        : _mapa(mapa), _nombres(nombres), _valores(valores), _buscadas(buscadas)
    {}

    // Const for the caller, although it fills in the two outer arrays through their pointers.
    // Those arrays must have one entry per name, with buscadas starting at false.
    const std::optional<double>& operator[](std::int32_t ranura) const
    {
        const auto r = std::size_t(ranura);
        if (!_buscadas[r]) {
            // Marked before the search, so an absent name also counts as looked up. The key is the
            // lower-case name that primario stored.
            _buscadas[r] = true;
            const auto v = _mapa.constFind(_nombres[ranura]);
            if (v != _mapa.cend())
                _valores[r] = *v;
        }
        return _valores[r];
    }

private:
    const VariablesFormula& _mapa;
    const QStringList& _nombres;
    std::optional<double>* _valores;
    bool* _buscadas;
};

// Runs the program once over the given stack, which needs room for pilaMaxima values. The stack
// needs no initial contents, since each position is written before it is read. Ranuras can be a
// plain pointer or RanurasDeMapa: it just has to give an optional for a slot number.
template <typename Ranuras>
std::optional<double> ejecutar(const std::vector<Instruccion>& codigo, Ranuras& ranuras, double* pila)
{
    // Points to the first free position, so the top is sp[-1]. After --sp in a binary, sp[0] is
    // the right operand and sp[-1] the left one, which receives the result.
    double* sp = pila;
    const Instruccion* const fin = codigo.data() + codigo.size();
    for (const Instruccion* i = codigo.data(); i < fin; ++i) {
        switch (i->op) {
        case Op::Numero:
            *sp++ = i->numero;
            break;
        case Op::Variable: {
            const std::optional<double>& v = ranuras[i->arg];
            if (!v)
                return std::nullopt;
            *sp++ = *v;
            break;
        }
        case Op::Negar:
            sp[-1] = -sp[-1];
            break;
        case Op::No:
            sp[-1] = sp[-1] == 0 ? 1.0 : 0.0;
            break;
        case Op::Booleano:
            sp[-1] = verdad(sp[-1]) ? 1.0 : 0.0;
            break;
        case Op::Sumar:
            --sp;
            sp[-1] += sp[0];
            break;
        case Op::Restar:
            --sp;
            sp[-1] -= sp[0];
            break;
        case Op::Multiplicar:
            --sp;
            sp[-1] *= sp[0];
            break;
        case Op::Dividir:
            --sp;
            if (sp[0] == 0)
                return std::nullopt;
            sp[-1] /= sp[0];
            break;
        case Op::Resto:
            --sp;
            if (sp[0] == 0)
                return std::nullopt;
            sp[-1] = resto(sp[-1], sp[0]);
            break;
        case Op::Potencia:
            --sp;
            sp[-1] = std::pow(sp[-1], sp[0]);
            break;
        case Op::Mayor:
            --sp;
            sp[-1] = sp[-1] > sp[0] ? 1.0 : 0.0;
            break;
        case Op::MayorIgual:
            --sp;
            sp[-1] = sp[-1] >= sp[0] ? 1.0 : 0.0;
            break;
        case Op::Menor:
            --sp;
            sp[-1] = sp[-1] < sp[0] ? 1.0 : 0.0;
            break;
        case Op::MenorIgual:
            --sp;
            sp[-1] = sp[-1] <= sp[0] ? 1.0 : 0.0;
            break;
        case Op::Igual:
            --sp;
            sp[-1] = igual(sp[-1], sp[0]);
            break;
        case Op::Distinto:
            --sp;
            sp[-1] = distinto(sp[-1], sp[0]);
            break;
        case Op::Y:
            // A decided result skips the right side altogether, so a missing variable or a
            // division by zero there does not spoil the formula. Otherwise the left value is
            // dropped and the right side takes its place.
            if (!verdad(sp[-1])) {
                sp[-1] = 0.0;
                i += i->arg;
            } else {
                --sp;
            }
            break;
        case Op::O:
            if (verdad(sp[-1])) {
                sp[-1] = 1.0;
                i += i->arg;
            } else {
                --sp;
            }
            break;
        case Op::SaltarSiFalso:
            // The condition leaves the stack on both paths, as each branch pushes its own result
            // in that position.
            --sp;
            if (!verdad(sp[0]))
                i += i->arg;
            break;
        case Op::Saltar:
            i += i->arg;
            break;
        case Op::Min:
            // Moves back to just after the first argument, where the result will be the top. With
            // 3 arguments in positions 0 to 2, sp goes from 3 to 1, the arguments start at sp - 1
            // and the result lands in position 0.
            sp -= i->arg - 1;
            sp[-1] = minimo(sp - 1, i->arg);
            break;
        case Op::Max:
            sp -= i->arg - 1;
            sp[-1] = maximo(sp - 1, i->arg);
            break;
        case Op::Media:
            sp -= i->arg - 1;
            sp[-1] = suma(sp - 1, i->arg) / i->arg;
            break;
        case Op::Suma:
            sp -= i->arg - 1;
            sp[-1] = suma(sp - 1, i->arg);
            break;
        case Op::Abs:
            sp[-1] = std::fabs(sp[-1]);
            break;
        case Op::Redondear1: {
            const auto r = redondear(sp[-1], nullptr);
            if (!r)
                return std::nullopt;
            sp[-1] = *r;
            break;
        }
        case Op::Redondear2: {
            // After the decrement sp points at the number of decimals and sp[-1] is the value to
            // round.
            --sp;
            const auto r = redondear(sp[-1], sp);
            if (!r)
                return std::nullopt;
            sp[-1] = *r;
            break;
        }
        case Op::Raiz:
            if (sp[-1] < 0)
                return std::nullopt;
            sp[-1] = std::sqrt(sp[-1]);
            break;
        case Op::Limitar:
            // Leaves x in sp[-1] and the two limits in sp[0] and sp[1], just above the new top but
            // still intact.
            sp -= 2;
            sp[-1] = limitar(sp[-1], sp[0], sp[1]);
            break;
        case Op::SumarNumero:
            // The result can be ignored here because binario gives a value for any operands of a
            // sum. Among the operations with a number, just Entre and Resto can fail, and those
            // are checked.
            conNumero<Oper::Mas>(sp, i);
            break;
        case Op::RestarNumero:
            conNumero<Oper::Menos>(sp, i);
            break;
        case Op::MultiplicarNumero:
            conNumero<Oper::Por>(sp, i);
            break;
        case Op::DividirNumero:
            if (!conNumero<Oper::Entre>(sp, i))
                return std::nullopt;
            break;
        case Op::RestoNumero:
            if (!conNumero<Oper::Resto>(sp, i))
                return std::nullopt;
            break;
        case Op::PotenciaNumero:
            conNumero<Oper::Potencia>(sp, i);
            break;
        case Op::MayorNumero:
            conNumero<Oper::Mayor>(sp, i);
            break;
        case Op::MayorIgualNumero:
            conNumero<Oper::MayorIgual>(sp, i);
            break;
        case Op::MenorNumero:
            conNumero<Oper::Menor>(sp, i);
            break;
        case Op::MenorIgualNumero:
            conNumero<Oper::MenorIgual>(sp, i);
            break;
        case Op::IgualNumero:
            conNumero<Oper::Igual>(sp, i);
            break;
        case Op::DistintoNumero:
            conNumero<Oper::Distinto>(sp, i);
            break;
        case Op::SumarVariable:
            if (!conVariable<Oper::Mas>(sp, i, ranuras))
                return std::nullopt;
            break;
        case Op::RestarVariable:
            if (!conVariable<Oper::Menos>(sp, i, ranuras))
                return std::nullopt;
            break;
        case Op::MultiplicarVariable:
            if (!conVariable<Oper::Por>(sp, i, ranuras))
                return std::nullopt;
            break;
        case Op::DividirVariable:
            if (!conVariable<Oper::Entre>(sp, i, ranuras))
                return std::nullopt;
            break;
        case Op::RestoVariable:
            if (!conVariable<Oper::Resto>(sp, i, ranuras))
                return std::nullopt;
            break;
        case Op::PotenciaVariable:
            if (!conVariable<Oper::Potencia>(sp, i, ranuras))
                return std::nullopt;
            break;
        case Op::MayorVariable:
            if (!conVariable<Oper::Mayor>(sp, i, ranuras))
                return std::nullopt;
            break;
        case Op::MayorIgualVariable:
            if (!conVariable<Oper::MayorIgual>(sp, i, ranuras))
                return std::nullopt;
            break;
        case Op::MenorVariable:
            if (!conVariable<Oper::Menor>(sp, i, ranuras))
                return std::nullopt;
            break;
        case Op::MenorIgualVariable:
            if (!conVariable<Oper::MenorIgual>(sp, i, ranuras))
                return std::nullopt;
            break;
        case Op::IgualVariable:
            if (!conVariable<Oper::Igual>(sp, i, ranuras))
                return std::nullopt;
            break;
        case Op::DistintoVariable:
            if (!conVariable<Oper::Distinto>(sp, i, ranuras))
                return std::nullopt;
            break;
        }
    }
    // A compiled formula leaves exactly one value on the stack, at the bottom, whichever branches
    // were taken.
    return pila[0];
}

// The table is created on the first call and lives until the program ends, shared by all the
// formulas read.
QHash<QString, Formula>& cache()
{
    static QHash<QString, Formula> formulas;
    return formulas;
}

} // namespace FormulaInterno

// The result of a successful analysis. It does not change after being built, so it can be run any
// number of times with different values.
struct Formula::Programa
{
    QStringList variables;
    std::vector<FormulaInterno::Instruccion> codigo;
    int pilaMaxima = 0;
};

// Returns the formula for a text, analysing it if it is not in the cache. The key is the exact
// text, so "a+b" and "a + b" are two entries.
Resultado<Formula, ErrorFormula> Formula::leer(const QString& texto)
{
    auto& cache = FormulaInterno::cache();
    const auto guardada = cache.constFind(texto);
    if (guardada != cache.cend())
        return *guardada;
    auto leida = analizar(texto);
    // Just valid formulas are stored; a faulty text is analysed again each time, and its error is
    // rebuilt.
    if (leida.ok()) {
        // The cache is emptied in one go, with no record of which entries were used last. Clearing
        // comes before inserting so that the new formula stays in it.
        if (cache.size() > FormulaInterno::capacidadCache)
            cache.clear();
        cache.insert(texto, leida.valor());
    }
    return leida;
}

// For callers that do not need the reason for a failure: the message is dropped and just the
// absence of a formula remains.
std::optional<Formula> Formula::intentar(const QString& texto)
{
    auto leida = leer(texto);
    if (!leida.ok())
        return std::nullopt;
    return std::move(leida).valor();
}

// Always does the work, without looking at the cache. The results are moved out of the analyser,
// which is discarded on return.
Resultado<Formula, ErrorFormula> Formula::analizar(const QString& texto)
{
    FormulaInterno::Analizador analizador(texto);
    if (!analizador.analizar())
        return ErrorFormula{std::move(analizador.error)};
    auto programa = std::make_shared<Programa>();
    programa->variables = std::move(analizador.variables);
    programa->codigo = std::move(analizador.codigo);
    programa->pilaMaxima = analizador.pilaMaxima;
    return Formula(std::move(programa));
}

qsizetype Formula::entradasCache()
{
    return FormulaInterno::cache().size();
}

// The order is the one calcular expects when given a list of values. The reference points into the
// program, so it must not outlive it.
const QStringList& Formula::variables() const
{
    return _programa->variables;
}

namespace FormulaInterno {

// Ejecuta el programa con sus entradas (`ranuras[i]`, la de la variable i) sobre una pila que cabe.
template <typename Ranuras> std::optional<double> evaluar(const Formula::Programa& p, Ranuras& ranuras)
{
    // Small formulas run without reserving memory. Just those needing more than 64 positions at
    // once use the heap, whatever their length, as a long sum uses few positions.
    double local[pilaLocal];
    std::unique_ptr<double[]> grande;
    double* pila = local;
    if (p.pilaMaxima > pilaLocal) {
        grande = std::make_unique<double[]>(std::size_t(p.pilaMaxima));
        pila = grande.get();
    }
    const auto r = ejecutar(p.codigo, ranuras, pila);
    // Infinity and NaN are allowed along the way but not as a final result: "1e400 > 1" gives 1,
    // whereas "1e400" alone has no value.
    if (!r || !std::isfinite(*r))
        return std::nullopt;
    return r;
}

} // namespace FormulaInterno

// Calculates with values looked up by name. The arrays start empty and RanurasDeMapa fills them as
// the program reads each variable.
std::optional<double> Formula::calcular(const VariablesFormula& variables) const
{
    const auto& nombres = _programa->variables;
    const qsizetype n = nombres.size();
    std::optional<double> valoresLocales[FormulaInterno::ranurasLocales];
    bool buscadasLocales[FormulaInterno::ranurasLocales] = {};
    std::unique_ptr<std::optional<double>[]> valoresGrandes;
    std::unique_ptr<bool[]> buscadasGrandes;
    std::optional<double>* valores = valoresLocales;
    bool* buscadas = buscadasLocales;
    // Past 16 variables both arrays move to the heap together. make_unique leaves the flags at
    // false and the values empty, the same start as the local ones.
    if (n > FormulaInterno::ranurasLocales) {
        valoresGrandes = std::make_unique<std::optional<double>[]>(std::size_t(n));
        buscadasGrandes = std::make_unique<bool[]>(std::size_t(n));
        valores = valoresGrandes.get();
        buscadas = buscadasGrandes.get();
    }
    FormulaInterno::RanurasDeMapa ranuras(variables, nombres, valores, buscadas);
    return FormulaInterno::evaluar(*_programa, ranuras);
}

// Calculates with values given by position, where the i-th belongs to the i-th name in
// variables(). Extra values are ignored, because no instruction refers to their slots.
std::optional<double> Formula::calcular(std::span<const std::optional<double>> valores) const
{
    const Programa& p = *_programa;
    const std::optional<double>* ranuras = valores.data();
    std::unique_ptr<std::optional<double>[]> completas;
    // A short list is copied into a full one, because ejecutar reads slots without checking the
    // size. With two values for three variables the third is empty, and the formula ends without
    // value just if it gets to read it.
    if (valores.size() < std::size_t(p.variables.size())) {
        // Las que faltan no tienen valor.
        completas = std::make_unique<std::optional<double>[]>(std::size_t(p.variables.size()));
        std::copy(valores.begin(), valores.end(), completas.get());
        ranuras = completas.get();
    }
    // The pointer may be null when the list is empty and the formula has no variables; it is not
    // followed, since such a program reads no slot.
    return FormulaInterno::evaluar(p, ranuras);
}
