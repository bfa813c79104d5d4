/*
 * Decides whether a number meets a rule's condition and supplies the symbol and label of each
 * operator. The three functions keep no state and each switches over the same enumeration, so a
 * new operator needs a case in all of them.
 */
#include "OperadorRegla.h"

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace OperadorReglaInterno {
// Differences below this count as equality.
constexpr double tolerancia = 0.001;
}

QString simboloOperador(OperadorRegla operador)
{
    switch (operador) {
    case OperadorRegla::igual:
        return u"="_s;
    case OperadorRegla::distinto:
        return u"≠"_s;
    case OperadorRegla::mayor:
        return u">"_s;
    case OperadorRegla::mayorIgual:
        return u"≥"_s;
    case OperadorRegla::menor:
        return u"<"_s;
    case OperadorRegla::menorIgual:
        return u"≤"_s;
    case OperadorRegla::entre:
        return u"↔"_s;
    }
    // Reached only by a value outside the enumeration; the result is a null string.
    return {};
}

QString etiquetaOperador(OperadorRegla operador)
{
    switch (operador) {
    case OperadorRegla::igual:
        return u"Igual a"_s;
    case OperadorRegla::distinto:
        return u"Distinto de"_s;
    case OperadorRegla::mayor:
        return u"Mayor que"_s;
    case OperadorRegla::mayorIgual:
        return u"Mayor o igual que"_s;
    case OperadorRegla::menor:
        return u"Menor que"_s;
    case OperadorRegla::menorIgual:
        return u"Menor o igual que"_s;
    case OperadorRegla::entre:
        return u"Entre"_s;
    }
    return {};
}

bool cumpleCondicion(OperadorRegla operador, double valor, std::optional<double> valor2, double x)
{
    using OperadorReglaInterno::tolerancia;
    // Makes NaN fail distinto too, although it equals nothing.
    if (std::isnan(x))
        return false;
    switch (operador) {
    case OperadorRegla::igual:
        return std::abs(x - valor) < tolerancia;
    case OperadorRegla::distinto:
        return std::abs(x - valor) >= tolerancia;
    // Strict operators exclude the tolerance band and the inclusive ones take it in. With valor
    // 10, an x of 10.0005 meets igual and mayorIgual but not mayor.
    case OperadorRegla::mayor:
        return x > valor + tolerancia;
    case OperadorRegla::mayorIgual:
        return x > valor - tolerancia;
    case OperadorRegla::menor:
        return x < valor - tolerancia;
    case OperadorRegla::menorIgual:
        return x < valor + tolerancia;
    case OperadorRegla::entre: {
        // Without a second limit the range shrinks to valor, so entre behaves much like igual.
        const double otro = valor2.value_or(valor);
        // Limits may come in either order: 20 and 10 accept 15.
        const double lo = std::min(valor, otro);
        const double hi = std::max(valor, otro);
        return x > lo - tolerancia && x < hi + tolerancia;
    }
    }
    return false;
}
