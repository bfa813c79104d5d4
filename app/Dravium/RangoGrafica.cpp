/*
 * Supplies the list, label and length of each chart range, with durations as fixed spans that
 * ignore the calendar.
 */
#include "RangoGrafica.h"

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

const QList<RangoGrafica>& RangoGrafica::valores()
{
    // Built on the first call and kept, so the returned reference stays valid; the order runs from
    // shortest to longest.
    static const QList<RangoGrafica> todos = {tresHoras, unDia, unaSemana, dosSemanas, unMes, tresMeses};
    return todos;
}

QString RangoGrafica::etiqueta() const
{
    switch (_valor) {
    case tresHoras:
        return u"3 h"_s;
    case unDia:
        return u"1 día"_s;
    case unaSemana:
        return u"1 semana"_s;
    case dosSemanas:
        return u"2 semanas"_s;
    case unMes:
        return u"1 mes"_s;
    case tresMeses:
        return u"3 meses"_s;
    }
    return {};
}

std::chrono::minutes RangoGrafica::duracion() const
{
    switch (_valor) {
    case tresHoras:
        return 3h;
    case unDia:
        return 24h;
    case unaSemana:
        return 7 * 24h;
    case dosSemanas:
        return 14 * 24h;
    case unMes:
        // A month counts as 30 days: 30 * 24 h = 43200 minutes.
        return 30 * 24h;
    case tresMeses:
        return 90 * 24h;
    }
    return 0min;
}
