/*
 * Turns chart options into Spanish labels and durations, and makes changed copies of a chart. The
 * label and the duration of a range are picked by two separate switches, so a new range needs a
 * case in both. copyWith starts from a full copy and then applies the changes field by field.
 */
#include "ElementoGrafica.h"

#include "AplicarCambio.h"

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

QString etiquetaRangoGrafica(RangoGraficaDiagrama rango)
{
    switch (rango) {
    case RangoGraficaDiagrama::unaHora:
        return u"1 hora"_s;
    case RangoGraficaDiagrama::tresHoras:
        return u"3 horas"_s;
    case RangoGraficaDiagrama::doceHoras:
        return u"12 horas"_s;
    case RangoGraficaDiagrama::unDia:
        return u"1 día"_s;
    case RangoGraficaDiagrama::unaSemana:
        return u"1 semana"_s;
    case RangoGraficaDiagrama::unMes:
        return u"1 mes"_s;
    }
    return {};
}

// Durations are fixed lengths, not calendar ones: a month is 30 * 24h, that is 720 hours or
// 2592000 seconds. Hours convert to seconds without loss, so no cast is needed.
std::chrono::seconds duracionRangoGrafica(RangoGraficaDiagrama rango)
{
    switch (rango) {
    case RangoGraficaDiagrama::unaHora:
        return 1h;
    case RangoGraficaDiagrama::tresHoras:
        return 3h;
    case RangoGraficaDiagrama::doceHoras:
        return 12h;
    case RangoGraficaDiagrama::unDia:
        return 24h;
    case RangoGraficaDiagrama::unaSemana:
        return 7 * 24h;
    case RangoGraficaDiagrama::unMes:
        return 30 * 24h;
    }
    // A value outside the enum counts as one day, the same range a new chart starts with, while
    // the label function gives an empty text for it.
    return 24h;
}

QString etiquetaMedidaCircular(MedidaCircular medida)
{
    // A third measure would read as running time until it gets its own branch.
    return medida == MedidaCircular::arranques ? u"Arranques"_s : u"Tiempo en marcha"_s;
}

std::shared_ptr<const ElementoGrafica> ElementoGrafica::copyWith(const Cambios& c) const
{
    auto r = std::make_shared<ElementoGrafica>(*this);
    r->_comun = aplicar(_comun, c.comunes);
    aplicarCambio(r->_series, c.series);
    aplicarCambio(r->_rango, c.rango);
    aplicarCambio(r->_area, c.area);
    aplicarCambio(r->_curva, c.curva);
    aplicarCambio(r->_mostrarLeyenda, c.mostrarLeyenda);
    aplicarCambio(r->_mostrarCuadricula, c.mostrarCuadricula);
    aplicarCambio(r->_mostrarEjes, c.mostrarEjes);
    aplicarCambio(r->_grosorLinea, c.grosorLinea);
    aplicarCambio(r->_forma, c.forma);
    aplicarCambio(r->_medida, c.medida);
    aplicarCambio(r->_reparto, c.reparto);
    aplicarCambio(r->_estadosCircular, c.estadosCircular);
    aplicarCambio(r->_compararAnterior, c.compararAnterior);
    aplicarCambio(r->_semicirculo, c.semicirculo);
    aplicarCambio(r->_filtrosTiempo, c.filtrosTiempo);
    aplicarCambio(r->_barraTiempo, c.barraTiempo);
    aplicarCambio(r->_notas, c.notas);
    aplicarCambio(r->_iconoCentro, c.iconoCentro, c.quitarIconoCentro);
    aplicarCambio(r->_estiloTexto, c.estiloTexto);
    return r;
}
