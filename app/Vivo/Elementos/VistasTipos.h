#pragma once

#include "app_export.h"

// Registra en la fila de su tipo (registrarVistaTipo, de la escena) las vistas que la escena no puede
// conocer: la muestra de las gráficas, el mapa, el carrusel, las muestras de los paneles de alarmas y
// ajustes y la de la conexión. Una llamada explícita desde el arranque de la aplicación (y de cada programa
// que pinta diagramas), no inicializadores estáticos que una biblioteca estática dejaría fuera. Idempotente.
APP_EXPORT void registrarVistasTipos();
