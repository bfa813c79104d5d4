/*
 * Resolves which variant an assigned icon shows, from its fixed choice, its rules or the
 * definition's own value lookup, in that order of priority.
 */
#include "VarianteAsignada.h"

#include "Diagrama/Documento/IconoAsignado.h"

const VarianteIcono* varianteAsignada(const RegistroIconos& registro, const IconoAsignado& icono,
                                      std::optional<double> valor)
{
    const PunteroIcono definicion = registro.porId(icono.icono());
    if (!definicion)
        return nullptr;
    // Without a value no rule can be tested, so the icon's own variant is used as if fixed.
    if (icono.fijo() || !valor)
        return definicion->variante(icono.variante());
    for (const auto& regla : icono.reglas())
        if (regla.cumple(*valor))
            return definicion->variante(regla.variante());
    return definicion->porValor(*valor);
}

const VarianteIcono* varianteAsignada(const IconoAsignado& icono, std::optional<double> valor)
{
    return varianteAsignada(RegistroIconos::instancia(), icono, valor);
}
