#pragma once

#include <QDateTime>

#include <nlohmann/json.hpp>

// La previsión simulada de un lugar: determinista a partir del lugar (latitud y longitud con cuatro
// decimales) y del instante del reloj del simulador. Hora a hora durante 60 horas desde la hora en punto y
// luego cada seis horas (00, 06, 12 y 18 UTC) hasta completar diez días, como la respuesta compacta del
// servicio: una Feature de GeoJSON con `properties.meta` (`updated_at` y unidades) y `properties.timeseries`
// (cada entrada con `instant.details` y los periodos `next_1_hours`, `next_6_hours` y `next_12_hours` que le
// tocan, con `summary.symbol_code` y `details.precipitation_amount`).
namespace ModeloMeteo {

nlohmann::ordered_json prevision(double lat, double lon, const QDateTime& ahora);
// Cuándo la "actualizó" el servicio: la última hora en punto menos 20 minutos.
QDateTime actualizada(const QDateTime& ahora);

} // namespace ModeloMeteo
