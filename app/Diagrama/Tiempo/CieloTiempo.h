#pragma once

#include "app_export.h"

#include <QRgb>
#include <QString>

#include <array>
#include <optional>

// Lo que cae del cielo de un símbolo.
enum class PrecipitacionTiempo
{
    ninguna,
    lluvia,
    nieve,
    aguanieve
};

// El cielo que describe un código de símbolo del servicio (`_Cielo`): de noche (luna en vez de sol y
// degradados oscuros), cuántas nubes (0 ninguna, 1 algunas, 2 cubierto), nubes de tormenta, lo que cae con
// su intensidad (1 débil, 2 moderada, 3 fuerte), chubascos (se ve el sol o la luna entre ellos), tormenta y
// niebla. Sin código, un día despejado.
struct APP_EXPORT CieloTiempo
{
    bool noche = false;
    int nubes = 0;
    bool oscuro = false;
    PrecipitacionTiempo precipitacion = PrecipitacionTiempo::ninguna;
    int intensidad = 2;
    bool chubascos = false;
    bool tormenta = false;
    bool niebla = false;

    // Con precipitación o tormenta: las nubes bajan y caen gotas o copos.
    bool cae() const { return precipitacion != PrecipitacionTiempo::ninguna || tormenta; }

    static CieloTiempo de(const std::optional<QString>& simbolo);
    bool operator==(const CieloTiempo&) const = default;
};

// Los dos colores (primero, segundo) del degradado del cielo de un símbolo, opacos.
APP_EXPORT std::array<QRgb, 2> degradadoCielo(const std::optional<QString>& simbolo);
APP_EXPORT std::array<QRgb, 2> degradadoCielo(const CieloTiempo& cielo);
