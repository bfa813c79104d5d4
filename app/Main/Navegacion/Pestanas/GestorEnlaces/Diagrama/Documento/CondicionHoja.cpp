/*
 * Tests a live value against a sheet's condition and derives edited copies of it.
 */
#include "CondicionHoja.h"

bool CondicionHoja::cumple(std::optional<double> valor) const
{
    if (!valor)
        return false;
    return cumpleCondicion(_operador, _valor.valor(),
                           _valor2 ? std::optional<double>(_valor2->valor()) : std::nullopt, *valor);
}

CondicionHoja CondicionHoja::copyWith(const Cambios& c) const
{
    CondicionHoja r = *this;
    if (c.fuente)
        r._fuente = *c.fuente;
    if (c.irAElla)
        r._irAElla = *c.irAElla;
    if (c.operador)
        r._operador = *c.operador;
    if (c.valor)
        r._valor = *c.valor;
    // Removal wins: with quitarValor2 set, a valor2 in the same change is ignored. An empty valor2
    // alone keeps the current one.
    if (c.quitarValor2)
        r._valor2.reset();
    else if (c.valor2)
        r._valor2 = c.valor2;
    return r;
}
