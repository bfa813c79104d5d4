/*
 * Walks a diagram and produces the parameter references it uses, as lazy sequences built on one
 * another. The per-element generator is the base; the diagram-wide one chains calculated inputs
 * with it, and the cloud one filters that chain. The two list functions consume these sequences to
 * the end and remove duplicates with a set, while a separate list keeps the order of first
 * appearance. A new element type that holds references has to be added to the switch, or
 * everything built on it will miss them.
 */
#include "Diagrama/Formulas/ReferenciasDiagrama.h"

#include "Diagrama/Documento/Elemento3D.h"
#include "Diagrama/Documento/ElementoBoton.h"
#include "Diagrama/Documento/ElementoContenedor.h"
#include "Diagrama/Documento/ElementoGrafica.h"
#include "Diagrama/Documento/ElementoHtml.h"
#include "Diagrama/Documento/ElementoIcono.h"
#include "Diagrama/Documento/ElementoImagen.h"
#include "Diagrama/Documento/ElementoMapa.h"
#include "Diagrama/Documento/ElementoParametro.h"
#include "Diagrama/Documento/ElementoTarjeta.h"
#include "Diagrama/Documento/ElementoTexto.h"
#include "Diagrama/Documento/ElementoTiempo.h"
#include "Diagrama/Documento/ElementoTuberia.h"

#include <QSet>

// The pointer is taken by value so that the coroutine frame holds its own copy while the sequence
// is suspended. A reference taken from the sequence is good only until the next step, so a
// consumer that needs it longer must copy it.
QCoro::Generator<const ReferenciaParametro> referenciasDe(PunteroElemento elemento)
{
    for (const auto& estado : elemento->estados()) {
        if (estado.fuente())
            co_yield *estado.fuente();
    }
    // Each static_cast below relies on clase() matching the element's real class; nothing checks
    // it at run time.
    switch (elemento->clase()) {
    case TipoElemento::parametro: {
        // La referencia del parámetro va en los campos del propio elemento.
        const auto& e = static_cast<const ElementoParametro&>(*elemento);
        // A calculated id wins over a control, and an element with neither yields nothing here.
        // Both references are temporaries, which live until the generator resumes.
        if (e.calculadoId())
            co_yield ReferenciaParametro::deCalculado(*e.calculadoId(), e.nombre());
        else if (!e.controlUuid().isEmpty())
            co_yield ReferenciaParametro::deParametro(e.controlUuid(), e.parametroId(), e.nombre(),
                                                      e.equipo());
        break;
    }
    case TipoElemento::imagen: {
        const auto& e = static_cast<const ElementoImagen&>(*elemento);
        // tieneReglas() stands in for the check on the optional, so it must be true only when
        // reglaParametro() holds a value.
        if (e.tieneReglas())
            co_yield *e.reglaParametro();
        for (const auto& vinculo : e.vinculos()) {
            if (vinculo.fuente())
                co_yield *vinculo.fuente();
        }
        break;
    }
    case TipoElemento::modelo3d: {
        const auto& e = static_cast<const Elemento3D&>(*elemento);
        for (const auto& punto : e.puntos()) {
            if (punto.fuente())
                co_yield *punto.fuente();
        }
        for (const auto& pieza : e.piezas()) {
            if (pieza.fuente())
                co_yield *pieza.fuente();
        }
        break;
    }
    case TipoElemento::texto:
        for (const auto& valor : static_cast<const ElementoTexto&>(*elemento).valores())
            co_yield valor.fuente();
        break;
    case TipoElemento::icono: {
        const auto& icono = static_cast<const ElementoIcono&>(*elemento).icono();
        if (icono.fuente())
            co_yield *icono.fuente();
        break;
    }
    case TipoElemento::boton: {
        const auto& icono = static_cast<const ElementoBoton&>(*elemento).icono();
        if (icono && icono->fuente())
            co_yield *icono->fuente();
        break;
    }
    case TipoElemento::tarjeta: {
        const auto& icono = static_cast<const ElementoTarjeta&>(*elemento).icono();
        // Two levels can be empty here: the card may have no icon, and the icon may have no
        // source.
        if (icono && icono->fuente())
            co_yield *icono->fuente();
        break;
    }
    case TipoElemento::grafica:
        for (const auto& serie : static_cast<const ElementoGrafica&>(*elemento).series())
            co_yield serie.fuente();
        break;
    case TipoElemento::tuberia: {
        const auto& e = static_cast<const ElementoTuberia&>(*elemento);
        if (e.fuenteFlujo())
            co_yield *e.fuenteFlujo();
        // The condition is optional but its source is not, so one check is enough.
        if (e.alRevesSi())
            co_yield e.alRevesSi()->fuente();
        if (e.fuenteColor())
            co_yield *e.fuenteColor();
        if (e.fuenteVelocidad())
            co_yield *e.fuenteVelocidad();
        for (const auto& valor : e.valoresEtiqueta())
            co_yield valor.fuente();
        break;
    }
    case TipoElemento::contenedor:
        for (const auto& hoja : static_cast<const ElementoContenedor&>(*elemento).hojas()) {
            if (hoja.visibleSi())
                co_yield hoja.visibleSi()->fuente();
        }
        break;
    case TipoElemento::tiempo: {
        const auto& interior = static_cast<const ElementoTiempo&>(*elemento).interior();
        if (interior)
            co_yield *interior;
        break;
    }
    case TipoElemento::mapa:
        for (const auto& pin : static_cast<const ElementoMapa&>(*elemento).pines()) {
            if (pin.icono() && pin.icono()->fuente())
                co_yield *pin.icono()->fuente();
        }
        break;
    case TipoElemento::html:
        for (const auto& dato : static_cast<const ElementoHtml&>(*elemento).datos())
            co_yield dato.fuente();
        break;
    default:
        // Alarmas, ajustes, carrusel, conexión, diagnóstico, forma, leyenda, vencimiento y desconocidos:
        // solo sus estados.
        break;
    }
}

QCoro::Generator<const ReferenciaParametro> todasLasReferencias(const Diagrama& diagrama)
{
    // An element that shows a calculated value yields only the reference to that value, not the
    // inputs behind it. Those come from this loop, whether or not an element uses the calculated
    // value. Running it first also puts them ahead in the order of the deduplicated lists.
    for (const auto& calculado : diagrama.calculados()) {
        for (const auto& entrada : calculado.entradas())
            co_yield entrada.fuente();
    }
    for (const auto& pantalla : diagrama.pantallas()) {
        for (const auto& elemento : pantalla.elementos()) {
            for (const auto& referencia : referenciasDe(elemento))
                co_yield referencia;
        }
    }
}

QCoro::Generator<const ReferenciaParametro> referenciasDelCloud(const Diagrama& diagrama)
{
    // Filtering while iterating keeps the sequence lazy: the diagram is walked only as far as the
    // consumer asks.
    for (const auto& referencia : todasLasReferencias(diagrama)) {
        if (referencia.esDelCloud())
            co_yield referencia;
    }
}

QList<ReferenciaParametro> referenciasDeAlarmas(const Diagrama& diagrama)
{
    QList<ReferenciaParametro> resultado;
    QSet<QString> vistas;
    for (const auto& referencia : todasLasReferencias(diagrama)) {
        if (!referencia.alarmas())
            continue;
        // Two references count as the same when their keys match, and the first one is kept whole.
        // For keys A, B, A the result holds the first A and then B.
        const QString clave = referencia.clave();
        if (!vistas.contains(clave)) {
            vistas.insert(clave);
            resultado.append(referencia);
        }
    }
    return resultado;
}

QList<std::pair<QString, qint64>> parametrosDeDiagrama(const Diagrama& diagrama)
{
    QList<std::pair<QString, qint64>> resultado;
    QSet<std::pair<QString, qint64>> vistos;
    for (const auto& referencia : referenciasDelCloud(diagrama)) {
        // Only the control and parameter id identify a pair, so references that differ just in
        // name or equipment collapse into one.
        std::pair<QString, qint64> par(referencia.controlUuid(), referencia.parametroId());
        if (!vistos.contains(par)) {
            // The set takes its copy before the pair is moved into the result; the other order
            // would insert a moved-from pair.
            vistos.insert(par);
            resultado.append(std::move(par));
        }
    }
    return resultado;
}
