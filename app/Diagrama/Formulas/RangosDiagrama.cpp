/*
 * Fits the time ranges of charts and alarm lists to the limits in the user's policies. A chart
 * range that is too long is swapped for a shorter one, while alarm ranges are filtered into a list
 * from which the initial choice is checked. The chosen alarm range then becomes a UTC start
 * instant.
 */
#include "Diagrama/Formulas/RangosDiagrama.h"

#include "Plataforma/Toolkit/Reloj.h"

RangoGraficaDiagrama rangoPermitido(RangoGraficaDiagrama rango, const PoliticaGraficas& politica)
{
    using std::chrono::duration_cast;
    using std::chrono::minutes;
    const auto limite = politica.minutosMax();
    if (!limite || *limite >= duration_cast<minutes>(duracionRangoGrafica(rango)).count())
        return rango;
    RangoGraficaDiagrama mejor = RangoGraficaDiagrama::unaHora;
    // The list must stay in ascending order because the last range that fits wins: a limit of 300
    // minutes accepts 60 and 180, giving three hours.
    for (const auto r :
         {RangoGraficaDiagrama::unaHora, RangoGraficaDiagrama::tresHoras, RangoGraficaDiagrama::doceHoras,
          RangoGraficaDiagrama::unDia, RangoGraficaDiagrama::unaSemana, RangoGraficaDiagrama::unMes}) {
        if (duration_cast<minutes>(duracionRangoGrafica(r)).count() <= *limite)
            mejor = r;
    }
    return mejor;
}

QList<RangoAlarmasDiagrama> rangosAlarmasPermitidos(const PoliticaAlarmas& politica)
{
    QList<RangoAlarmasDiagrama> rangos;
    for (const auto r :
         {RangoAlarmasDiagrama::unaHora, RangoAlarmasDiagrama::unDia, RangoAlarmasDiagrama::sieteDias,
          RangoAlarmasDiagrama::treintaDias, RangoAlarmasDiagrama::todo}) {
        const auto duracion = duracionRangoAlarmas(r);
        const auto dias = politica.diasMax();
        // Whole days are compared and the limit itself is excluded: with 7, one day passes but
        // seven days does not.
        if (!dias || !duracion || std::chrono::duration_cast<std::chrono::days>(*duracion).count() < *dias)
            rangos.append(r);
    }
    return rangos;
}

RangoAlarmasDiagrama rangoAlarmasInicial(const ElementoAlarmas& elemento, const PoliticaAlarmas& politica)
{
    const auto permitidos = rangosAlarmasPermitidos(politica);
    return permitidos.contains(elemento.rango()) ? elemento.rango() : RangoAlarmasDiagrama::todo;
}

std::optional<QDateTime> desdeAlarmas(RangoAlarmasDiagrama rango, const PoliticaAlarmas& politica)
{
    std::optional<QDateTime> desde;
    if (const auto duracion = duracionRangoAlarmas(rango))
        desde = Reloj::actual().ahora().toUTC().addSecs(-duracion->count());
    return politica.recortarDesde(desde);
}
