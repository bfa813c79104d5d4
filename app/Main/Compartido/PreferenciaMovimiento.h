#pragma once

#include "app_export.h"

class AlmacenCajas;

// «Reducir movimiento», el ajuste de la aplicación que siguen todas las vistas animadas: se lee de la
// caja "preferencias_interfaz" de `almacen` y sus cambios se guardan en ella.
APP_EXPORT void cargarPreferenciaMovimiento(AlmacenCajas& almacen);
