#pragma once

#include "app_export.h"

#include "PrevisionTiempo.h"

// La previsión fija de las vistas previas y del editor (una tarde de calor que va refrescando), hecha de
// nuevo desde el instante `ahora`: doce horas desde la hora en punto, tres días desde hoy (en la zona del
// cloud) y actualizada hace 20 minutos.
APP_EXPORT PrevisionTiempo previsionDeMuestra(const QDateTime& ahora);
