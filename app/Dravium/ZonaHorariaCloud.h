#pragma once

#include "app_export.h"

#include <QDateTime>

// Hora de pared centroeuropea del cloud con una regla fija: +1 h, y +2 h desde el último domingo de
// marzo a las 01:00 UTC (incluido) hasta el último domingo de octubre a las 01:00 UTC (excluido).
namespace ZonaHorariaCloud {

// Los campos de calendario de `pared` como hora del cloud -> el instante (UTC). Se ignora su zona
// y se descartan los milisegundos.
APP_EXPORT QDateTime desdeZonaCloud(const QDateTime& pared);
// Un instante -> hora de pared del cloud, sin fracciones de segundo: sus campos de calendario son la
// hora del cloud (marcada con el desfase del cloud, no como UTC).
APP_EXPORT QDateTime enZonaCloud(const QDateTime& instante);

APP_EXPORT QDateTime ultimoDomingoALaUna(int anio, int mes);
APP_EXPORT bool enHorarioVerano(const QDateTime& instante);

} // namespace ZonaHorariaCloud

using ZonaHorariaCloud::desdeZonaCloud;
using ZonaHorariaCloud::enZonaCloud;
