/*
 * Turns a reference into a number by asking the query first and falling back to the formula of a
 * calculated value. Each input goes through the same steps one level deeper, and a missing value
 * travels up as an empty optional.
 */
#include "Diagrama/Formulas/ResolutorValores.h"

#include "Diagrama/Formulas/Formula.h"

#include <memory>
#include <vector>

namespace ResolutorValoresInterno {
// Variables que se resuelven sin reservar memoria.
constexpr qsizetype variablesLocales = 16;
} // namespace ResolutorValoresInterno

std::optional<double> ResolutorValores::_valor(const ReferenciaParametro* referencia, int profundidad) const
{
    if (!referencia)
        return std::nullopt;
    // A query answer also wins for a calculated value, whose formula is then not evaluated.
    if (_consulta) {
        if (const auto v = _consulta(*referencia))
            return v;
    }
    if (!referencia->calculadoId())
        return std::nullopt;
    const ParametroCalculado* calculado = _diagrama.calculado(*referencia->calculadoId());
    // Depth starts at 0, so formulas run at depths 0 to 8. This also ends cycles, such as a
    // calculated value that reads itself.
    if (!calculado || profundidad >= profundidadMaxima)
        return std::nullopt;
    const auto formula = Formula::intentar(calculado->expresion());
    if (!formula)
        return std::nullopt;

    // Solo se resuelven las entradas que la fórmula lee; con dos del mismo nombre vale la última.
    const QStringList& variables = formula->variables();
    const qsizetype n = variables.size();
    // Slots start empty in either buffer, so a variable without a matching entry has no value.
    std::optional<double> locales[ResolutorValoresInterno::variablesLocales];
    std::unique_ptr<std::optional<double>[]> grandes;
    std::optional<double>* valores = locales;
    if (n > ResolutorValoresInterno::variablesLocales) {
        grandes = std::make_unique<std::optional<double>[]>(std::size_t(n));
        valores = grandes.get();
    }
    for (const auto& entrada : calculado->entradas()) {
        for (qsizetype i = 0; i < n; ++i) {
            if (variables[i].compare(entrada.nombre(), Qt::CaseInsensitive) == 0) {
                valores[i] = _valor(&entrada.fuente(), profundidad + 1);
                break;
            }
        }
    }
    return formula->calcular(std::span<const std::optional<double>>(valores, std::size_t(n)));
}
