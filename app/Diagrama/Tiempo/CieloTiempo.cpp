/*
 * Reads a weather symbol code by its word fragments into a sky description, then picks a
 * two-colour gradient from that description. The overload taking a code simply chains both steps.
 */
#include "CieloTiempo.h"

using namespace Qt::StringLiterals;

CieloTiempo CieloTiempo::de(const std::optional<QString>& simbolo)
{
    CieloTiempo c;
    if (!simbolo)
        return c;
    const QString& codigo = *simbolo;
    c.noche = codigo.endsWith(u"_night"_s);
    const qsizetype guion = codigo.indexOf(u'_');
    // Drops the suffix after the underscore: partlycloudy_night leaves partlycloudy, with the
    // night already noted.
    const QString base = guion < 0 ? codigo : codigo.left(guion);
    if (base == u"fog"_s) {
        c.nubes = 1;
        c.niebla = true;
        return c;
    }
    const int intensidad = base.startsWith(u"light"_s) ? 1 : base.startsWith(u"heavy"_s) ? 3 : 2;
    const bool tormenta = base.contains(u"thunder"_s);
    const bool chubascos = base.contains(u"showers"_s);
    PrecipitacionTiempo cae = PrecipitacionTiempo::ninguna;
    if (base.contains(u"sleet"_s))
        cae = PrecipitacionTiempo::aguanieve;
    else if (base.contains(u"snow"_s))
        cae = PrecipitacionTiempo::nieve;
    else if (base.contains(u"rain"_s))
        cae = PrecipitacionTiempo::lluvia;
    // Dry skies end here with the default intensity. A code that matches no known word counts as
    // overcast.
    if (cae == PrecipitacionTiempo::ninguna && !tormenta) {
        c.nubes = base == u"clearsky"_s ? 0 : (base == u"fair"_s || base == u"partlycloudy"_s) ? 1 : 2;
        return c;
    }
    // lightrainshowers_day gives intensity 1, showers and some clouds, so the sun can show.
    // Thunder without a named precipitation is taken as rain.
    c.nubes = chubascos ? 1 : 2;
    c.oscuro = tormenta || intensidad == 3;
    c.precipitacion = cae == PrecipitacionTiempo::ninguna ? PrecipitacionTiempo::lluvia : cae;
    c.intensidad = intensidad;
    c.chubascos = chubascos;
    c.tormenta = tormenta;
    return c;
}

// The first match wins, so the order sets the priority: storm, fog and snow come before the night
// test and look the same by day and night. heavysnow_night therefore gets the snow colours, while
// rain has a darker night pair.
std::array<QRgb, 2> degradadoCielo(const CieloTiempo& c)
{
    if (c.tormenta)
        return {0xFF3B4352, 0xFF677184};
    if (c.niebla)
        return {0xFF9AA3AD, 0xFFC6CCD3};
    if (c.precipitacion == PrecipitacionTiempo::nieve)
        return {0xFF8FA6BF, 0xFFCAD8E6};
    const bool lluvia =
        c.precipitacion == PrecipitacionTiempo::lluvia || c.precipitacion == PrecipitacionTiempo::aguanieve;
    if (lluvia)
        return c.noche ? std::array<QRgb, 2>{0xFF283348, 0xFF4C5B74}
                       : std::array<QRgb, 2>{0xFF55687F, 0xFF8395AB};
    if (c.noche)
        return c.nubes >= 2 ? std::array<QRgb, 2>{0xFF2A3245, 0xFF4A556C}
                            : std::array<QRgb, 2>{0xFF1B2547, 0xFF3D4C7F};
    if (c.nubes == 0)
        return {0xFF3E8EE6, 0xFF86C3FF};
    if (c.nubes == 1)
        return {0xFF5B95D6, 0xFF9CC7EE};
    return {0xFF7C8B9C, 0xFFAFBBC8};
}

std::array<QRgb, 2> degradadoCielo(const std::optional<QString>& simbolo)
{
    return degradadoCielo(CieloTiempo::de(simbolo));
}
