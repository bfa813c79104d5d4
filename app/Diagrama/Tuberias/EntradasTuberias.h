#pragma once

#include "app_export.h"

#include "Diagrama/Documento/EntradaLeyenda.h"

#include <QList>

class PantallaDiagrama;

// Entradas de leyenda de las tuberías de una pantalla, en su orden: una de línea por cada color de
// fluido ("Tubería N" si la tubería no tiene nombre) y una de escala por cada escala de color (por sus
// colores; la primera pone los extremos). Las flechas no dan ninguna.
APP_EXPORT QList<EntradaLeyenda> entradasDeTuberias(const PantallaDiagrama& pantalla);
// Un extremo de escala con dos decimales como mucho: 20, 12.5, 33.33.
APP_EXPORT QString textoExtremoEscala(double valor);
