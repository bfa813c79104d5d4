/*
 * Builds a sample forecast of twelve hours and three days with fixed values, moved to the given
 * instant so that the same input gives the same result.
 */
#include "MuestraTiempo.h"

#include "Dravium/ZonaHorariaCloud.h"

#include <array>

using namespace Qt::StringLiterals;

PrevisionTiempo previsionDeMuestra(const QDateTime& ahora)
{
    const QDateTime utc = ahora.toUTC();
    // Drops minutes and seconds in UTC, so 14:37 starts the hours at 14:00.
    const QDateTime h0(utc.date(), QTime(utc.time().hour(), 0), Qt::UTC);
    constexpr std::array<double, 12> temperaturas{29, 31, 33, 34, 33, 31, 28, 25, 23, 22, 21, 20};
    const std::array<QString, 12> simbolos{u"clearsky_day"_s,     u"clearsky_day"_s,     u"fair_day"_s,
                                           u"partlycloudy_day"_s, u"partlycloudy_day"_s, u"fair_day"_s,
                                           u"clearsky_day"_s,     u"clearsky_night"_s,   u"clearsky_night"_s,
                                           u"fair_night"_s,       u"fair_night"_s,       u"clearsky_night"_s};
    PrevisionTiempo p;
    for (int i = 0; i < 12; ++i) {
        HoraTiempo h;
        h.hora = h0.addSecs(3600LL * i);
        h.temperatura = temperaturas[std::size_t(i)];
        h.humedad = 48.0 - i;
        h.viento = 3.5;
        h.direccionViento = 315.0;
        h.presion = 1014.0;
        h.simbolo = simbolos[std::size_t(i)];
        p.horas.append(h);
    }
    // The current hour is a copy of the first entry, so the loop has to run before it.
    p.horaActual = p.horas.first();
    // The day is taken in the zone used for display, because near midnight it can differ from the
    // UTC date.
    const QDate hoy = enZonaCloud(utc).date();
    p.dias = {DiaTiempo{hoy, 19, 34, u"fair_day"_s}, DiaTiempo{hoy.addDays(1), 21, 36, u"clearsky_day"_s},
              DiaTiempo{hoy.addDays(2), 17, 27, u"rainshowers_day"_s}};
    p.actualizada = utc.addSecs(-1200);
    return p;
}
