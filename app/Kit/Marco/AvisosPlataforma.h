#pragma once

#include "app_export.h"

// Deja los mensajes cortos (`SnackBarUtils::mostrar`) a las piezas de la plataforma que no ven el kit: los
// visores de documentos. Una vez al arrancar.
APP_EXPORT void registrarAvisosPlataforma();
