#pragma once

#include "app_export.h"

#include "Plataforma/Mapa/CapaTeselas.h"

#include <QString>

#include <memory>

// La capa de teselas de todos los mapas de los diagramas: la plantilla de URL que fija el arranque (el
// ajuste "plantillaTeselas" del entorno, con su clave, que nunca va al registro), los subdominios "a" a
// "d" y un anillo de teselas de margen. Sin plantilla, el mapa muestra solo su fondo.
std::unique_ptr<CapaTeselas> capaTeselasMapa(QObject* padre = nullptr);

// La plantilla de los mapas que se creen desde ahora; la da la capa de funciones al arrancar.
APP_EXPORT void fijarPlantillaTeselasMapa(QString plantilla);
// La plantilla fijada (vacía si ninguna): la de las vistas de mapa sueltas del editor.
APP_EXPORT QString plantillaTeselasMapa();
