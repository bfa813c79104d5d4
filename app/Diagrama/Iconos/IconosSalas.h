#pragma once

#include "app_export.h"

#include "DefinicionIcono.h"

#include <QList>

// Las 21 salas (12 en "Salas", 9 en "Salas de hospital"), nuevas en cada llamada, con sus tres estados:
// normal (0), uso (1, activa) y alarma (2).
APP_EXPORT QList<PunteroIcono> iconosSalas();
