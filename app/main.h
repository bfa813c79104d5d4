#pragma once

#include "app_export.h"

// Punto de entrada de la aplicación, resuelto por el programa `Velmora` al cargar data/app.so.
// `argv` no incluye la ruta del programa. Devuelve el código de salida.
extern "C" APP_EXPORT int velmoraMain(int argc, char** argv);
