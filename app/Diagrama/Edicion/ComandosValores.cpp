/*
 * Stores, removes and counts the uses of calculated values, and records controls that belong
 * elsewhere. An edit copies the list held by the diagram, changes the copy and wraps it in a new
 * Diagrama, leaving the one in the state as it was. Where there is nothing to change,
 * borrarCalculado and apuntarControlAjeno return an empty result instead of an equal diagram.
 */
#include "Diagrama/Edicion/ComandosValores.h"

#include "Diagrama/Formulas/ReferenciasDiagrama.h"

#include <algorithm>

namespace Edicion {

ResultadoEdicion guardarCalculado(const EstadoEdicion& estado, const ParametroCalculado& calculado)
{
    QList<ParametroCalculado> lista = estado.diagrama->calculados();
    const auto it = std::find_if(lista.begin(), lista.end(),
                                 [&](const ParametroCalculado& c) { return c.id() == calculado.id(); });
    if (it != lista.end())
        *it = calculado;
    else
        lista.append(calculado);
    return {.diagrama = std::make_shared<const Diagrama>(
                estado.diagrama->copyWith({.calculados = std::move(lista)}))};
}

ResultadoEdicion borrarCalculado(const EstadoEdicion& estado, const QString& id)
{
    const QList<ParametroCalculado>& actuales = estado.diagrama->calculados();
    // Checked before copying, so an unknown id yields an empty result.
    if (std::none_of(actuales.begin(), actuales.end(),
                     [&](const ParametroCalculado& c) { return c.id() == id; }))
        return {};
    QList<ParametroCalculado> lista;
    for (const ParametroCalculado& c : actuales)
        if (c.id() != id)
            lista.append(c);
    return {.diagrama = std::make_shared<const Diagrama>(
                estado.diagrama->copyWith({.calculados = std::move(lista)}))};
}

int usosDeCalculado(const Diagrama& diagrama, const QString& id)
{
    int usos = 0;
    for (const PantallaDiagrama& p : diagrama.pantallas()) {
        for (const PunteroElemento& e : p.elementos()) {
            for (const ReferenciaParametro& r : referenciasDe(e)) {
                if (r.calculadoId() == id) {
                    ++usos;
                    // Stops at the first match: an element that reads the same value three times
                    // counts as one use.
                    break;
                }
            }
        }
    }
    for (const ParametroCalculado& c : diagrama.calculados()) {
        const QList<EntradaCalculo>& entradas = c.entradas();
        // One use per calculated value, however many of its inputs match. A value that has itself
        // as an input is counted too.
        if (std::any_of(entradas.begin(), entradas.end(),
                        [&](const EntradaCalculo& e) { return e.fuente().calculadoId() == id; }))
            ++usos;
    }
    return usos;
}

ResultadoEdicion apuntarControlAjeno(const EstadoEdicion& estado, const QString& controlUuid,
                                     const ControlAjeno& ajeno)
{
    if (const ControlAjeno* actual = estado.diagrama->controlAjeno(controlUuid); actual && *actual == ajeno)
        return {};
    ControlesAjenos mapa = estado.diagrama->controlesAjenos();
    // The map is a list of pairs searched in order; replacing in place keeps one entry per key and
    // its position.
    const auto it =
        std::find_if(mapa.begin(), mapa.end(), [&](const auto& par) { return par.first == controlUuid; });
    if (it != mapa.end())
        it->second = ajeno;
    else
        mapa.append({controlUuid, ajeno});
    return {.diagrama = std::make_shared<const Diagrama>(
                estado.diagrama->copyWith({.controlesAjenos = std::move(mapa)})),
            .registrar = false};
}

} // namespace Edicion
