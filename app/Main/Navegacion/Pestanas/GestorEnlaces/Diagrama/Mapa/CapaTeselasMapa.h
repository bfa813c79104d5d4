#pragma once

#include "Plataforma/Mapa/CapaTeselas.h"

#include <memory>

// La capa de teselas de todos los mapas de los diagramas: la plantilla de URL del ajuste
// "plantillaTeselas" del entorno (con su clave, que nunca va al registro), los subdominios "a" a "d" y un
// anillo de teselas de margen. Sin ajuste, el mapa muestra solo su fondo.
std::unique_ptr<CapaTeselas> capaTeselasMapa(QObject* padre = nullptr);
