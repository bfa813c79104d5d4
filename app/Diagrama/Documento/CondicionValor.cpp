/*
 * Runs the comparison by turning the stored numbers into doubles and handing them, with the
 * operator, to `cumpleCondicion`; changed copies start from the current values and take over just
 * the fields that were given.
 */
#include "CondicionValor.h"

#include "AplicarCambio.h"

bool CondicionValor::cumple(double x) const
{
    return cumpleCondicion(operador, valor.valor(),
                           valor2 ? std::optional<double>(valor2->valor()) : std::nullopt, x);
}

CondicionValor CondicionValor::con(const std::optional<OperadorRegla>& nuevoOperador,
                                   const std::optional<Numero>& nuevoValor,
                                   const std::optional<Numero>& nuevoValor2, bool quitarValor2) const
{
    CondicionValor r = *this;
    aplicarCambio(r.operador, nuevoOperador);
    aplicarCambio(r.valor, nuevoValor);
    aplicarCambio(r.valor2, nuevoValor2, quitarValor2);
    return r;
}
