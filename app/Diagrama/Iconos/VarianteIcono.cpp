/*
 * Tells whether a value falls in a variant's range and whether its visible layers carry
 * animations.
 */
#include "VarianteIcono.h"

namespace VarianteIconoInterno {

bool animadas(const QList<PunteroCapa>& capas)
{
    for (const auto& capa : capas) {
        // A hidden group is skipped with its whole subtree.
        if (!capa || capa->opacidad <= 0)
            continue;
        if (!capa->anims.isEmpty())
            return true;
        if (capa->tipo() == CapaIcono::Tipo::grupo && animadas(static_cast<const GrupoIcono&>(*capa).hijos))
            return true;
    }
    return false;
}

} // namespace VarianteIconoInterno

bool VarianteIcono::enRango(double v) const
{
    constexpr double tolerancia = 0.001;
    if (!minimo && !maximo)
        return false;
    if (minimo && v < *minimo - tolerancia)
        return false;
    // For 10 to 20, 9.9995 is inside and 19.9995 already outside, so adjoining ranges don't
    // overlap.
    return !maximo || v < *maximo - tolerancia;
}

bool VarianteIcono::animada() const
{
    return VarianteIconoInterno::animadas(capas);
}
