#pragma once

#include "app_export.h"

#include <QDateTime>
#include <QString>

#include <chrono>
#include <optional>

// La hora de ahora en UTC, del reloj del proyecto: todo instante de una comprobación sale de aquí.
APP_EXPORT QDateTime ahoraConexion();

// "hace 12 s", "hace 5 min", "hace 1 h 30 min", "hace 2 d 3 h": de `instante` a `ahora` (por omisión,
// ahoraConexion()), en unidades enteras truncadas. Un instante futuro se lee "hace 0 s".
APP_EXPORT QString haceTiempo(const QDateTime& instante, std::optional<QDateTime> ahora = std::nullopt);

// "940 ms" por debajo de un segundo; desde ahí, los segundos con un decimal y coma: "1,2 s".
APP_EXPORT QString textoDuracion(std::chrono::microseconds duracion);
