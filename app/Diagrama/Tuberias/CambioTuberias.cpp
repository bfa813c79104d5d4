/*
 * Decides whether an edit to a screen calls for laying its pipes again, and does so only then. The
 * two element lists are compared position by position, from the cheapest test to the dearest.
 */
#include "Diagrama/Tuberias/CambioTuberias.h"

#include "Diagrama/Tuberias/AjustarTuberias.h"
#include "Diagrama/Tuberias/BocasElemento.h"

namespace CambioTuberiasInterno {

// Order counts, since anchors refer to openings by index.
bool mismasBocas(const QList<Boca>& a, const QList<Boca>& b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (a[i].diametro != b[i].diametro || a[i].punto != b[i].punto || a[i].salida != b[i].salida)
            return false;
    }
    return true;
}

} // namespace CambioTuberiasInterno

bool cambiaElTrazado(const PantallaDiagrama& antes, const PantallaDiagrama& despues)
{
    using namespace CambioTuberiasInterno;
    const QList<PunteroElemento>& a = antes.elementos();
    const QList<PunteroElemento>& d = despues.elementos();
    // Lists that still share their buffer are equal without looking at the elements.
    if (a.constData() == d.constData())
        return false;
    if (a.size() != d.size())
        return true;
    for (qsizetype i = 0; i < a.size(); ++i) {
        const ElementoDiagrama* x = a[i].get();
        const ElementoDiagrama* y = d[i].get();
        if (x == y)
            continue;
        // A different id in the same position also covers reordering.
        if (x->id() != y->id() || x->clase() != y->clase() || x->clase() == TipoElemento::tuberia)
            return true;
        if (x->marco() != y->marco())
            return true;
        if (x->clase() == TipoElemento::desconocido || x->clase() == TipoElemento::contenedor)
            continue;
        // Changes that leave frame, drawing square and openings alike do not count.
        if (dibujoDeIcono(*x) != dibujoDeIcono(*y) || !mismasBocas(bocasDe(*x), bocasDe(*y)))
            return true;
    }
    return false;
}

// Expects the pipes in antes to be already adjusted, because despues may be returned as it came.
PantallaDiagrama ajustarTuberiasTras(const PantallaDiagrama& antes, const PantallaDiagrama& despues)
{
    if (!cambiaElTrazado(antes, despues))
        return despues;
    return ajustarTuberias(despues);
}
