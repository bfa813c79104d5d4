#pragma once

#include "app_export.h"

#include <QPointF>
#include <QSizeF>

#include <optional>
#include <vector>

// Posición en grados (latitud, longitud).
struct PosicionGeo
{
    double latitud = 0;
    double longitud = 0;

    bool operator==(const PosicionGeo&) const = default;
};

// Caja geográfica en grados: la menor que contiene unas posiciones.
struct LimitesGeo
{
    double sur = 0;
    double oeste = 0;
    double norte = 0;
    double este = 0;

    // Ninguna con la lista vacía.
    static std::optional<LimitesGeo> de(const std::vector<PosicionGeo>& posiciones);
};

// Una vista del mapa: centro y zoom (real).
struct VistaGeo
{
    PosicionGeo centro;
    double zoom = 0;
};

// Mercator esférico (EPSG:3857) en el espacio de píxeles de un zoom: el mundo mide 256 × 2^zoom de
// lado, x crece hacia el este e y hacia el sur.
namespace Mercator {

inline constexpr double ladoTesela = 256;
// Latitud a la que el mundo de Mercator es cuadrado; más allá se recorta.
inline constexpr double latitudMaxima = 85.0511287798066;

APP_EXPORT double tamanoMundo(double zoom);
APP_EXPORT QPointF proyectar(const PosicionGeo& posicion, double zoom);
APP_EXPORT PosicionGeo desproyectar(const QPointF& punto, double zoom);

// Centro al que ir para que, al pasar de `zoom0` a `zoom1`, el punto bajo el puntero (a `desplazamiento`
// píxeles del centro de la caja) siga bajo él.
APP_EXPORT PosicionGeo centroAlrededor(const PosicionGeo& centro, double zoom0, double zoom1,
                                       const QPointF& desplazamiento);

// La caja ajustada a `caja` con `relleno` píxeles en cada lado, entre `zoomMin` y `zoomMax`.
APP_EXPORT VistaGeo ajustar(const LimitesGeo& limites, const QSizeF& caja, double relleno, double zoomMin,
                            double zoomMax);

} // namespace Mercator
