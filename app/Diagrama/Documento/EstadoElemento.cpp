#include "EstadoElemento.h"

#include "AplicarCambio.h"

bool EstadoElemento::cumple(std::optional<double> valorVivo) const
{
    if (!_fuente || !valorVivo)
        return false;
    std::optional<double> segundo;
    if (_valor2)
        segundo = _valor2->valor();
    return cumpleCondicion(_operador, _valor.valor(), segundo, *valorVivo);
}

EstadoElemento EstadoElemento::copyWith(const Cambios& c) const
{
    EstadoElemento r = *this;
    if (c.fuente)
        r._fuente = c.fuente;
    r._operador = c.operador.value_or(_operador);
    r._valor = c.valor.value_or(_valor);
    aplicarCambio(r._valor2, c.valor2, c.quitarValor2);
    r._ocultar = c.ocultar.value_or(_ocultar);
    r._parpadear = c.parpadear.value_or(_parpadear);
    aplicarCambio(r._colorTexto, c.colorTexto, c.quitarColorTexto);
    aplicarCambio(r._relleno, c.relleno, c.quitarRelleno);
    aplicarCambio(r._bordeColor, c.bordeColor, c.quitarBordeColor);
    aplicarCambio(r._opacidad, c.opacidad, c.quitarOpacidad);
    aplicarCambio(r._texto, c.texto, c.quitarTexto);
    aplicarCambio(r._animacion, c.animacion, c.quitarAnimacion);
    return r;
}
