#pragma once

#include "Dravium/ParametroControl.h"

#include <QString>

#include <optional>

// Texto de un valor de parámetro: "—" sin valor; la etiqueta del valor si la tiene (sin unidad); si no,
// el número con `decimales` (sin ellos, a la centésima y sin ceros al final) y, con `conUnidad`, un
// blanco y la unidad cuando la hay.
QString textoValorParametro(const ParametroControl& parametro, std::optional<double> valor,
                            bool conUnidad = true, std::optional<int> decimales = std::nullopt);

// Texto de un recuento de alarmas activas: nada sin recuento; "Sin alarmas", "1 alarma" o "N alarmas".
std::optional<QString> textoAlarmasActivas(std::optional<qint64> activas);
