/*
 * Picks a variant by id or by number and returns a pointer into the definition's own list, valid
 * only while that definition lives, or null when it has no variants.
 */
#include "DefinicionIcono.h"

#include <cmath>

const VarianteIcono* DefinicionIcono::variante(const std::optional<QString>& id) const
{
    if (_variantes.isEmpty())
        return nullptr;
    if (id)
        for (const auto& v : _variantes)
            if (v.id == *id)
                return &v;
    return &_variantes.first();
}

const VarianteIcono* DefinicionIcono::porValor(double x) const
{
    constexpr double tolerancia = 0.001;
    if (_variantes.isEmpty())
        return nullptr;
    for (const auto& v : _variantes)
        if (v.valor && std::abs(*v.valor - x) < tolerancia)
            return &v;
    for (const auto& v : _variantes) {
        if (!v.minimo && !v.maximo)
            continue;
        // Both limits shift down by the tolerance: a range from 10 to 20 takes 9.9995 but leaves
        // 19.9995 to the next one.
        if (v.minimo && !(x >= *v.minimo - tolerancia))
            continue;
        if (v.maximo && !(x < *v.maximo - tolerancia))
            continue;
        return &v;
    }
    if (std::abs(x) < tolerancia)
        return &_variantes.first();
    for (const auto& v : _variantes)
        if (v.activo)
            return &v;
    return &_variantes.last();
}
