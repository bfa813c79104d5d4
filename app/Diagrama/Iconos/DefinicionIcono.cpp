/*
 * Chooses which variant of an icon to show, by id or by numeric value, falling back step by step
 * so that null comes back only without variants. The pointers aim into `_variantes`, so they must
 * not outlive the definition.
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
    // Exact values are tried on the whole list before ranges, so a later exact match beats an
    // earlier range.
    for (const auto& v : _variantes)
        if (v.valor && std::abs(*v.valor - x) < tolerancia)
            return &v;
    for (const auto& v : _variantes)
        if (v.enRango(x))
            return &v;
    if (std::abs(x) < tolerancia)
        return &_variantes.first();
    for (const auto& v : _variantes)
        if (v.activa)
            return &v;
    return &_variantes.last();
}

DefinicionIcono DefinicionIcono::conPuertos(QList<PuertoIcono> puertos) const
{
    return DefinicionIcono(_id, _nombre, _variantes, _grupo, std::move(puertos), _tinta);
}
