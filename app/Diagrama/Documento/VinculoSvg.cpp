/*
 * Gives the colour that a linked part takes for a live value, and makes changed copies of the
 * link. The mode decides whether the rules or the scale are consulted.
 */
#include "VinculoSvg.h"

#include "AplicarCambio.h"

using namespace Qt::StringLiterals;

QString etiquetaModoVinculo(ModoVinculoSvg modo)
{
    switch (modo) {
    case ModoVinculoSvg::color:
        return u"Color según reglas"_s;
    case ModoVinculoSvg::escala:
        return u"Color según el valor"_s;
    case ModoVinculoSvg::ocultar:
        return u"Ocultar según reglas"_s;
    case ModoVinculoSvg::valor:
        return u"Escribir el valor"_s;
    }
    return {};
}

std::optional<QRgb> VinculoSvg::colorPara(double valor) const
{
    switch (_modo) {
    case ModoVinculoSvg::color:
        // List order is priority: when two rules hold for the same value, the earlier one gives
        // the colour.
        for (const auto& regla : _reglas)
            if (regla.cumple(valor))
                return regla.color();
        return std::nullopt;
    case ModoVinculoSvg::escala:
        return _escala.color(valor);
    default:
        return std::nullopt;
    }
}

VinculoSvg VinculoSvg::copyWith(const Cambios& c) const
{
    // Starting from a full copy keeps _idSvg and _conUnidad, which Cambios cannot carry.
    VinculoSvg r = *this;
    // An empty fuente means no change, so a source can be replaced here but not removed.
    if (c.fuente)
        r._fuente = c.fuente;
    aplicarCambio(r._modo, c.modo);
    aplicarCambio(r._reglas, c.reglas);
    aplicarCambio(r._decimales, c.decimales, c.quitarDecimales);
    aplicarCambio(r._escala, c.escala);
    return r;
}
