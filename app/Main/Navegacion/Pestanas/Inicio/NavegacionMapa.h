#pragma once

#include "app_export.h"

#include "Plataforma/Mapa/Mercator.h"

#include <QPointF>
#include <QSizeF>
#include <QString>

#include <optional>
#include <vector>

// Las cuentas del mapa de instalaciones, sin widgets: la vista de partida, un paso de rueda alrededor
// del puntero, lo que hay que mover para que un globo quede dentro de la caja y la escala de los
// marcadores.
namespace NavegacionMapa {

inline constexpr double zoomMin = 3;
inline constexpr double zoomMax = 17;
inline constexpr double zoomMaxAjuste = 11;
inline constexpr double rellenoAjuste = 40;
inline constexpr PosicionGeo centroPorDefecto{39.645912, -3.187233};
inline constexpr double factorRueda = 0.006;
inline constexpr double margenGlobo = 24;

// Con instalaciones, su caja ajustada con 40 px de relleno y zoom de 11 como mucho; sin ellas, el
// centro por defecto a zoom 4.5 + 1.5 × clamp((alto − 140) / 410, 0, 1).
APP_EXPORT VistaGeo vistaInicial(const std::optional<LimitesGeo>& limites, const QSizeF& caja);

// El paso de rueda desde la vista base (la meta de la animación en curso, si la hay): ninguno si el zoom
// no cambia. `desplazamiento`: del centro de la caja al puntero.
APP_EXPORT std::optional<VistaGeo> pasoRueda(const VistaGeo& base, double dy, const QPointF& desplazamiento);

// La escala de los marcadores para una caja: clamp(min(ancho, alto) / 480, 0.55, 1).
APP_EXPORT double escalaMarcadores(const QSizeF& caja);

// Lo que hay que mover el contenido (m, o) para que el globo de una chincheta a `relativo` píxeles del
// centro quede a 24 px de cada borde; (0, 0) si ya lo está.
APP_EXPORT QPointF ajusteGlobo(const QPointF& relativo, const QSizeF& caja);

// Dónde quedan, en píxeles desde el centro de su grupo, las chinchetas de un grupo que sigue junto en el
// zoom más hondo al abrirlo en abanico: en un círculo de 40 px hasta 8, en espiral (a 28 px una de otra y
// con vueltas a 28 px) desde 9.
inline constexpr double radioAbanico = 40;
inline constexpr double pasoEspiral = 28;
APP_EXPORT std::vector<QPointF> posicionesAbanico(int total);

// La envolvente convexa de unos puntos, sin puntos repetidos ni alineados.
APP_EXPORT std::vector<QPointF> envolvente(std::vector<QPointF> puntos);

// "1 instalación" o "<n> instalaciones".
APP_EXPORT QString textoContador(int total);

} // namespace NavegacionMapa
