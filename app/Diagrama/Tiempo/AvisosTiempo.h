#pragma once

#include "app_export.h"

#include "PrevisionTiempo.h"

#include "Kit/Pintores/IconoMaterial.h"

#include <QList>
#include <QRgb>
#include <QString>

// Un aviso del tiempo para quien lleva instalaciones de frío: su color (tiñe la tarjeta, marca la barra y
// la insignia), el icono del tipo de aviso y el texto.
struct APP_EXPORT AvisoTiempo
{
    QRgb color = 0;
    IconoMaterial icono;
    QString texto;

    bool operator==(const AvisoTiempo&) const = default;
};

// Colores e iconos de los avisos: son datos del aviso, no del tema.
namespace ColoresAvisoTiempo {
inline constexpr QRgb rojo = 0xFFD32F2F;    // calor de 38 °C o más
inline constexpr QRgb naranja = 0xFFE08A00; // calor por debajo de 38 °C, humedad, viento
inline constexpr QRgb azul = 0xFF4A90E2;    // helada, lluvia
} // namespace ColoresAvisoTiempo

namespace IconosTiempo {
inline constexpr IconoMaterial calor{0xef55};     // local_fire_department_rounded
inline constexpr IconoMaterial helada{0xeb3b};    // ac_unit_rounded
inline constexpr IconoMaterial humedad{0xf084};   // water_rounded
inline constexpr IconoMaterial viento{0xefd8};    // air_rounded
inline constexpr IconoMaterial lluvia{0xf1ad};    // umbrella_rounded
inline constexpr IconoMaterial sinTiempo{0xe2c1}; // cloud_off_rounded
} // namespace IconosTiempo

// Los avisos de una previsión, como mucho uno de cada tipo y siempre en el orden calor, helada, humedad,
// viento y lluvia. Las horas de los textos son las de la zona horaria del cloud. Función pura.
APP_EXPORT QList<AvisoTiempo> avisosTiempo(const PrevisionTiempo& prevision);
