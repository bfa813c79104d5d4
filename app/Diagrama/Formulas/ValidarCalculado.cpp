#include "Diagrama/Formulas/ValidarCalculado.h"

#include "Diagrama/Formulas/Formula.h"

#include <QSet>

using namespace Qt::StringLiterals;

std::optional<ErrorFormula> validarCalculado(const ParametroCalculado& calculado)
{
    const auto formula = Formula::leer(calculado.expresion());
    if (!formula.ok())
        return formula.error();
    QSet<QString> entradas;
    for (const auto& entrada : calculado.entradas())
        entradas.insert(entrada.nombre().toLower());
    for (const auto& variable : formula->variables()) {
        if (!entradas.contains(variable))
            return ErrorFormula{u"La variable \""_s + variable.toUpper() + u"\" no está definida"_s};
    }
    return std::nullopt;
}
