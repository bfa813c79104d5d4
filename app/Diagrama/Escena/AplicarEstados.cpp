/*
 * Folds an element's states over the live values into flags, a continuous effect and, where
 * something visible changes, a modified copy. The loop only gathers overrides, so a later state
 * overwrites an earlier one, and the copies are made once after it: box, then text style, then
 * text, each built on the previous result.
 */
#include "AplicarEstados.h"

#include "Diagrama/Documento/ElementoBoton.h"
#include "Diagrama/Documento/ElementoTexto.h"
#include "Diagrama/Documento/TextoConValores.h"

ResultadoEstados aplicarEstados(const PunteroElemento& elemento, const ConsultaValor& valor)
{
    ResultadoEstados r;
    r.efecto = elemento->animContinua();
    r.elemento = elemento;
    if (elemento->estados().isEmpty() || !valor)
        return r;

    EstiloCaja::Cambios caja;
    bool cambiaCaja = false;
    std::optional<QRgb> colorTexto;
    std::optional<QString> texto;
    const EstiloCaja& original = elemento->caja();
    double bordeAncho = original.bordeAncho();
    const auto& estados = elemento->estados();
    for (qsizetype i = 0; i < estados.size(); ++i) {
        const EstadoElemento& estado = estados[i];
        if (!estado.fuente())
            continue;
        const std::optional<double> v = valor(*estado.fuente());
        if (!v || !estado.cumple(v))
            continue;
        // Shifting a 64-bit value by 64 or more is undefined, hence the bound. States 0 and 2
        // applying give 5.
        if (i < 64)
            r.aplicados |= quint64{1} << i;
        r.oculto = r.oculto || estado.ocultar();
        r.parpadeo = r.parpadeo || estado.parpadear();
        if (estado.animacion())
            r.efecto = estado.animacion();
        if (estado.relleno()) {
            caja.relleno = estado.relleno();
            cambiaCaja = true;
        }
        if (estado.bordeColor()) {
            // A colour alone would not show on a box without a border, so a width of 0 becomes 4,
            // while a width of 2 stays 2.
            caja.bordeColor = estado.bordeColor();
            bordeAncho = bordeAncho > 0 ? bordeAncho : 4.0;
            caja.bordeAncho = bordeAncho;
            cambiaCaja = true;
        }
        if (estado.opacidad()) {
            caja.opacidad = estado.opacidad();
            cambiaCaja = true;
        }
        if (estado.colorTexto())
            colorTexto = estado.colorTexto();
        if (estado.texto())
            texto = estado.texto();
    }
    if (r.aplicados == 0)
        return r;

    PunteroElemento e = cambiaCaja ? elemento->conCaja(original.copyWith(caja)) : elemento;
    if (colorTexto) {
        // Reads the style from e, not from the original, so the box changes survive; an element
        // without a text style ignores the colour.
        if (const auto estilo = estiloTextoDe(*e))
            e = conEstiloTexto(e, estilo->copyWith({.color = colorTexto}));
    }
    // The class check is what makes each static_cast valid; other classes keep their content.
    if (texto) {
        if (e->clase() == TipoElemento::texto)
            e = static_cast<const ElementoTexto&>(*e).copyWith({.texto = texto});
        else if (e->clase() == TipoElemento::boton)
            e = static_cast<const ElementoBoton&>(*e).copyWith({.texto = texto});
    }
    r.elemento = std::move(e);
    return r;
}
