/*
 * Builds modified copies of a scope without touching the original.
 */
#include "AmbitoEquipo.h"

#include "AplicarCambio.h"

AmbitoEquipo AmbitoEquipo::con(const std::optional<QString>& nuevoControlUuid,
                               const std::optional<QString>& nuevoEquipo, bool todosLosEquipos) const
{
    AmbitoEquipo r = *this;
    aplicarCambio(r.controlUuid, nuevoControlUuid, todosLosEquipos);
    aplicarCambio(r.equipo, nuevoEquipo);
    // Cleared last, so the flag wins over a name given in nuevoEquipo.
    if (todosLosEquipos)
        r.equipo.clear();
    return r;
}
