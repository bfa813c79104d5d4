/*
 * Checks the condition against an optional reading and builds changed copies, leaving the
 * comparison and its operands to `CondicionValor`.
 */
#include "CondicionHoja.h"

bool CondicionHoja::cumple(std::optional<double> valor) const
{
    return valor && _condicion.cumple(*valor);
}

CondicionHoja CondicionHoja::copyWith(const Cambios& c) const
{
    CondicionHoja r = *this;
    if (c.fuente)
        r._fuente = *c.fuente;
    if (c.irAElla)
        r._irAElla = *c.irAElla;
    r._condicion = _condicion.con(c.operador, c.valor, c.valor2, c.quitarValor2);
    return r;
}
