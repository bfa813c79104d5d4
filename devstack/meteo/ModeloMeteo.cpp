/*
 * Builds a simulated forecast that is repeatable: a hash of place, hour and seed takes the part of
 * chance, so the same place and clock give the same JSON. Raw draws are smoothed over time, turned
 * into the weather of one hour, and then gathered into periods of 1, 6 or 12 hours. The helpers
 * pass time around as whole UTC hours since 1970. Nothing is stored between calls; the parts agree
 * because they use the same seed for the same quantity.
 */
#include "ModeloMeteo.h"

#include <QCryptographicHash>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

namespace ModeloMeteoInterno {

using Json = nlohmann::ordered_json;

// Un número de 0 a 1 que solo depende del lugar, de la hora (UTC, en horas desde 1970) y de la semilla.
double azar(double lat, double lon, qint64 hora, int semilla)
{
    // Coordinates that match to four decimals give the same key. Changing the format, the commas
    // or a seed changes the simulated weather.
    const QByteArray clave = QByteArray::number(lat, 'f', 4) + ',' + QByteArray::number(lon, 'f', 4) + ',' +
                             QByteArray::number(hora) + ',' + QByteArray::number(semilla);
    const QByteArray h = QCryptographicHash::hash(clave, QCryptographicHash::Sha1);
    quint32 v = 0;
    // The first four bytes form one big-endian number. The quint8 cast keeps a negative char from
    // setting the upper bits. Dividing by 2^32 − 1 makes both 0 and 1 reachable.
    for (int i = 0; i < 4; ++i)
        v = (v << 8) | quint8(h[i]);
    return double(v) / 4294967295.0;
}

// Un valor suave en el tiempo: el azar interpolado entre bloques de seis horas.
double suave(double lat, double lon, qint64 hora, int semilla)
{
    // Division rounds down for negative hours too, so t stays between 0 and 5/6: hour -1 gives (-1
    // - 5) / 6 = -1, the block that starts at -6.
    const qint64 bloque = hora >= 0 ? hora / 6 : (hora - 5) / 6;
    const double t = double(hora - bloque * 6) / 6.0;
    const double a = azar(lat, lon, bloque, semilla);
    const double b = azar(lat, lon, bloque + 1, semilla);
    // The cosine weight is flat at both ends, so the curve has no corner where blocks meet. Hour 8
    // is block 1 with t = 2/6, and takes 0.25 of the way from a to b.
    return a + (b - a) * (0.5 - std::cos(t * std::numbers::pi) / 2);
}

double redondear(double v, int decimales)
{
    const double f = std::pow(10.0, decimales);
    return std::round(v * f) / f;
}

struct Instante
{
    double temperatura, humedad, viento, direccion, presion, nubes;
};

// La época del año en el hemisferio del lugar: 1 a mediados de verano, −1 a mediados de invierno.
double estacion(double lat, qint64 hora)
{
    const int dia = QDateTime::fromSecsSinceEpoch(hora * 3600, Qt::UTC).date().dayOfYear();
    // Day 200 gives 1 and a day half a year away gives about -1. The equator counts as north.
    const double norte = std::cos((dia - 200) / 365.25 * 2 * std::numbers::pi);
    return lat >= 0 ? norte : -norte;
}

// La hora solar del lugar (0 a 24).
double horaSolar(double lon, qint64 hora)
{
    // Each 15 degrees of longitude is one hour: 10 UTC at -75 gives 5. Adding 48 keeps the fmod
    // argument positive for western longitudes and for hours before 1970.
    return std::fmod(double(hora % 24) + lon / 15.0 + 48.0, 24.0);
}

Instante instante(double lat, double lon, qint64 hora)
{
    // El máximo de temperatura hacia las 15 h solares, el mínimo al amanecer; más calor en verano.
    const double solar = horaSolar(lon, hora);
    const double media =
        33.0 - 0.55 * std::abs(lat) + 8.0 * estacion(lat, hora) + 8.0 * (suave(lat, lon, hora, 1) - 0.5);
    // 1 at 15 h solar, -1 at 3 h.
    const double ciclo = std::cos((solar - 15.0) / 24.0 * 2 * std::numbers::pi);
    Instante i;
    i.nubes = suave(lat, lon, hora, 2);
    // Clouds flatten the daily swing, from ±6 degrees under a clear sky to ±3 when overcast, so
    // nubes has to be set first.
    i.temperatura = media + (6.0 - 3.0 * i.nubes) * ciclo;
    // The raw sum runs from 41 to 108, so the upper bound of the clamp is the one that cuts.
    i.humedad =
        std::clamp(62.0 - 18.0 * ciclo + 25.0 * i.nubes + 6.0 * (azar(lat, lon, hora, 3) - 0.5), 15.0, 100.0);
    // The product of two draws leans towards light wind, within 1 to 10.
    i.viento = 1.0 + 9.0 * suave(lat, lon, hora, 4) * suave(lat, lon, hora, 5);
    // The fmod turns a full 360 into 0.
    i.direccion = std::fmod(360.0 * suave(lat, lon, hora, 6) + 720.0, 360.0);
    i.presion = 1000.0 + 30.0 * suave(lat, lon, hora, 7);
    return i;
}

// La lluvia de la hora (mm): solo con el cielo bastante cubierto.
double lluvia(double lat, double lon, qint64 hora)
{
    // Seed 2 is the cloud seed of instante and periodo too; with another one, rain could fall from
    // a sky reported as clear.
    const double nubes = suave(lat, lon, hora, 2);
    if (nubes < 0.62)
        return 0;
    // Clouds change smoothly but this draw is new each hour. With nubes 0.82 and a draw of 0.5 the
    // result is 0.2 * 6 * 0.5 = 0.6 mm.
    return redondear((nubes - 0.62) * 6.0 * azar(lat, lon, hora, 8), 1);
}

// De día: entre la salida y la puesta del sol, con días más largos en verano y más a más latitud.
bool deDia(double lat, double lon, qint64 hora)
{
    // The seasonal change grows with latitude up to 50 degrees. At 25 degrees in midsummer the day
    // lasts 12 + 4 * 0.5 = 14 hours, from 5 to 19 solar.
    const double largo = 12.0 + 4.0 * std::min(1.0, std::abs(lat) / 50.0) * estacion(lat, hora);
    const double solar = horaSolar(lon, hora);
    return solar >= 12.0 - largo / 2 && solar < 12.0 + largo / 2;
}

std::string simbolo(double nubes, double mm, double temperatura, bool dia, int horas)
{
    std::string base;
    // The rain limits are per hour and scale with the period. Over 6 hours, 2 mm is above 0.6 and
    // below 3, so it is "light"; at 1 degree, nubes 0.7 and by day the code is
    // "lightsleetshowers_day".
    if (mm >= 0.1 * horas) {
        const char* intensidad = mm >= 4.0 * horas ? "heavy" : mm < 0.5 * horas ? "light" : "";
        const char* forma = temperatura <= 0 ? "snow" : temperatura <= 2 ? "sleet" : "rain";
        base = std::string(intensidad) + forma + (nubes < 0.8 ? "showers" : "");
        if (nubes >= 0.8)
            return base;
    } else if (nubes < 0.2) {
        base = "clearsky";
    } else if (nubes < 0.4) {
        base = "fair";
    } else if (nubes < 0.6) {
        base = "partlycloudy";
    } else {
        return nubes > 0.95 && temperatura < 8 ? "fog" : "cloudy";
    }
    // Only codes that show sun or moon take the suffix; steady rain, fog and cloudy have returned
    // before this point.
    return base + (dia ? "_day" : "_night");
}

// Adds up the rain and averages clouds and temperature over the hours from hora onwards; horas
// must be at least 1, as it divides. The hourly amounts are already rounded, so a 6-hour total
// matches the six 1-hour amounts it covers.
Json periodo(double lat, double lon, qint64 hora, int horas)
{
    double mm = 0, nubes = 0, temperatura = 0;
    for (int k = 0; k < horas; ++k) {
        mm += lluvia(lat, lon, hora + k);
        nubes += suave(lat, lon, hora + k, 2);
        temperatura += instante(lat, lon, hora + k).temperatura;
    }
    nubes /= horas;
    temperatura /= horas;
    Json p = Json::object();
    // Day or night is decided at the middle hour: hora + 3 for a 6-hour period, hora itself for a
    // 1-hour one.
    p["summary"] = {
        {"symbol_code", simbolo(nubes, mm, temperatura, deDia(lat, lon, hora + horas / 2), horas)}};
    p["details"] = {{"precipitation_amount", redondear(mm, 1)}};
    return p;
}

std::string iso(const QDateTime& t)
{
    return t.toUTC().toString(Qt::ISODate).toStdString();
}

} // namespace ModeloMeteoInterno

QDateTime ModeloMeteo::actualizada(const QDateTime& ahora)
{
    const QDateTime u = ahora.toUTC();
    // 14:37 becomes 14:00 and then 13:40.
    return QDateTime(u.date(), QTime(u.time().hour(), 0), Qt::UTC).addSecs(-1200);
}

nlohmann::ordered_json ModeloMeteo::prevision(double lat, double lon, const QDateTime& ahora)
{
    using namespace ModeloMeteoInterno;
    const qint64 primera = ahora.toUTC().toSecsSinceEpoch() / 3600;
    const qint64 ultima = primera + qint64(24) * 10;
    Json serie = Json::array();
    const auto anadir = [&](qint64 hora, bool horaria) {
        const Instante i = instante(lat, lon, hora);
        Json datos = Json::object();
        datos["instant"] = {{"details",
                             {{"air_pressure_at_sea_level", redondear(i.presion, 1)},
                              {"air_temperature", redondear(i.temperatura, 1)},
                              {"cloud_area_fraction", redondear(100.0 * i.nubes, 1)},
                              {"relative_humidity", redondear(i.humedad, 1)},
                              {"wind_from_direction", redondear(i.direccion, 1)},
                              {"wind_speed", redondear(i.viento, 1)}}}};
        // A period is given only if it ends within the ten days, so the last entries lack the
        // 12-hour one and then the 6-hour one.
        if (hora + 12 <= ultima)
            datos["next_12_hours"] = periodo(lat, lon, hora, 12);
        if (horaria)
            datos["next_1_hours"] = periodo(lat, lon, hora, 1);
        if (hora + 6 <= ultima)
            datos["next_6_hours"] = periodo(lat, lon, hora, 6);
        serie.push_back(
            {{"time", iso(QDateTime::fromSecsSinceEpoch(hora * 3600, Qt::UTC))}, {"data", datos}});
    };
    qint64 hora = primera;
    for (; hora < primera + 60; ++hora)
        anadir(hora, true);
    // Continues from where the hourly loop stopped, rounded up to a multiple of 6, which since
    // 1970 falls on 00, 06, 12 or 18 UTC: 100 becomes 102, and 102 stays.
    for (hora = (hora + 5) / 6 * 6; hora <= ultima; hora += 6)
        anadir(hora, false);

    Json unidades = {{"air_pressure_at_sea_level", "hPa"},
                     {"air_temperature", "celsius"},
                     {"cloud_area_fraction", "%"},
                     {"precipitation_amount", "mm"},
                     {"relative_humidity", "%"},
                     {"wind_from_direction", "degrees"},
                     {"wind_speed", "m/s"}};
    Json f = Json::object();
    f["type"] = "Feature";
    // GeoJSON puts longitude before latitude. The third value is the same for every place.
    f["geometry"] = {{"type", "Point"}, {"coordinates", {redondear(lon, 4), redondear(lat, 4), 650}}};
    f["properties"] = {{"meta", {{"updated_at", iso(actualizada(ahora))}, {"units", unidades}}},
                       {"timeseries", serie}};
    return f;
}
