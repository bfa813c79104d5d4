#pragma once

#include "PantallaDiagrama.h"

#include <QSet>

// Ajusta cada miembro de un hueco al rectángulo de su hueco (sin giro y sin animaciones de entrada y
// salida), suelta los que apuntan a un hueco que no existe o ya está ocupado, y pone cada contenedor
// justo debajo de su primer miembro. Los ids de `libres` conservan su marco aunque estén en un hueco.
// Sin nada que cambiar devuelve la misma pantalla.
PantallaDiagrama colocarEnContenedores(const PantallaDiagrama& pantalla, const QSet<QString>& libres = {});
