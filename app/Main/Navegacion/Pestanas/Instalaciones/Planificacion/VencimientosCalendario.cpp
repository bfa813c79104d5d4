/*
 * Turns installation cards into due-date events for a calendar and words them for display.
 * buildEventosMap groups the events by day, proximosVencimientos reads that sorted map from today
 * on, and the remaining functions supply day counts and Spanish labels. Nothing is stored between
 * calls; the current time comes in as an argument.
 */
#include "VencimientosCalendario.h"

#include <QLocale>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace VencimientosCalendario {

QDate normalize(const QDateTime& fecha)
{
    return fecha.date();
}

EventosPorDia buildEventosMap(const QList<Tarjeta>& tarjetas)
{
    EventosPorDia eventos;
    for (const Tarjeta& t : tarjetas) {
        if (t.baja())
            continue;
        if (!t.puestaenmarchapendiente()) {
            // The shift is applied to the full date and time, and only the result is cut to a day.
            const QDate dia = normalize(t.puestaenmarcha().addSecs(730LL * 86400));
            eventos[dia].append({t, TipoVencimiento::garantia, dia});
        }
        if (t.mantenimientoactivado() && !t.renovacionpendiente()) {
            const QDate dia = normalize(t.renovacion().addSecs(365LL * 86400));
            eventos[dia].append({t, TipoVencimiento::mantenimiento, dia});
        }
    }
    return eventos;
}

QList<VencimientoEvent> proximosVencimientos(const EventosPorDia& eventos, const QDateTime& ahora)
{
    const QDate hoy = normalize(ahora);
    QList<VencimientoEvent> proximos;
    // El mapa ya va por fecha: basta con recorrerlo desde hoy.
    for (auto it = eventos.lowerBound(hoy); it != eventos.end() && proximos.size() < 30; ++it)
        for (const auto& e : it.value()) {
            // The outer condition is checked once per day, so this stops inside a crowded one:
            // with 28 collected and 5 events that day, 2 are taken.
            if (proximos.size() == 30)
                break;
            proximos.append(e);
        }
    return proximos;
}

int diasRestantes(const QDate& fecha, const QDateTime& ahora)
{
    const QDateTime hoy = normalize(ahora).startOfDay();
    return static_cast<int>(hoy.secsTo(fecha.startOfDay()) / 86400);
}

QString etiquetaDias(int dias)
{
    if (dias < 0)
        return u"Vencido hace "_s + QString::number(-dias) + (dias == -1 ? u" día"_s : u" días"_s);
    if (dias == 0)
        return u"Vence hoy"_s;
    return u"En "_s + QString::number(dias) + (dias == 1 ? u" día"_s : u" días"_s);
}

QString formatearTitulo(const QDate& fecha)
{
    QString t = QLocale(QLocale::Spanish, QLocale::Spain).toString(fecha, u"MMMM yyyy"_s);
    // An invalid date formats as an empty string, which has no first letter to raise.
    if (!t.isEmpty())
        t[0] = t[0].toUpper();
    return t;
}

} // namespace VencimientosCalendario
