/*
 * Turns a parameter reference into a number, a unit and a display text, choosing among three
 * sources: alarm counts, calculated formulas and control parameters. Numbers are asked of the
 * resolver, which calls back into _crudo for its raw inputs. When a source, parameter or value is
 * missing, the answer is an empty optional, or an empty string for units, never a zero.
 */
#include "ValoresVivos.h"

#include "Diagrama/Formulas/FormatoNumero.h"
#include "Diagrama/Formulas/TextoValorParametro.h"
#include "Vivo/Controles/ControlesController.h"

#include <cmath>

using namespace Qt::StringLiterals;

ValoresVivos::ValoresVivos(LectorAlarmas alarmas, ControlesController* controles, Diagrama diagrama)
    : _alarmas(std::move(alarmas)), _controles(controles),
      _resolutor(std::move(diagrama), [this](const ReferenciaParametro& r) { return _crudo(r); })
{}

std::optional<double> ValoresVivos::_crudo(const ReferenciaParametro& referencia) const
{
    if (referencia.esAlarmas())
        return _alarmas ? _alarmas(referencia) : std::nullopt;
    // Calculated references have no raw value; the resolver works them out, and asking it from
    // here would re-enter it.
    if (referencia.esCalculado() || !_controles)
        return std::nullopt;
    const ParametroControl* p = _controles->parametro(referencia.controlUuid(), referencia.parametroId());
    return p ? p->valor : std::nullopt;
}

std::optional<double> ValoresVivos::valor(const ReferenciaParametro& referencia) const
{
    return _resolutor.valor(referencia);
}

QString ValoresVivos::unidad(const ReferenciaParametro& referencia) const
{
    if (referencia.esAlarmas())
        return {};
    if (referencia.esCalculado()) {
        const ParametroCalculado* c = _resolutor.diagrama().calculado(*referencia.calculadoId());
        return c ? c->unidad() : QString();
    }
    if (!_controles)
        return {};
    const ParametroControl* p = _controles->parametro(referencia.controlUuid(), referencia.parametroId());
    return p ? p->unidad : QString();
}

std::optional<QString> ValoresVivos::texto(const ReferenciaParametro& referencia,
                                           std::optional<int> decimales, bool conUnidad) const
{
    if (referencia.esAlarmas()) {
        const auto v = valor(referencia);
        if (!v)
            return std::nullopt;
        // The count travels as a double, so it is rounded and not truncated: 2.9999 gives 3.
        return textoAlarmasActivas(static_cast<qint64>(std::llround(*v)));
    }
    if (referencia.esCalculado()) {
        const auto v = valor(referencia);
        if (!v)
            return std::nullopt;
        const ParametroCalculado* c = _resolutor.diagrama().calculado(*referencia.calculadoId());
        const QString unidad = conUnidad && c ? c->unidad() : QString();
        // An explicit number of decimals wins over the formula's own; with neither, the format
        // receives none. If the formula is not found, the unit is empty too.
        return textoConUnidad(*v, unidad,
                              formatoConPunto(decimales ? decimales : (c ? c->decimales() : std::nullopt)));
    }
    if (!_controles)
        return std::nullopt;
    const ParametroControl* p = _controles->parametro(referencia.controlUuid(), referencia.parametroId());
    // A parameter that exists but has no value yet also gives nothing, so the caller can tell it
    // from a real reading.
    if (!p || !p->valor)
        return std::nullopt;
    return textoValorParametro(*p, p->valor, conUnidad, decimales);
}
