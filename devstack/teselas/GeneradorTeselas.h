#pragma once

#include <QByteArray>

// Teselas generadas para el devstack: mar, las costas a grandes rasgos de la península ibérica, el
// sur de Francia, el norte de África y Baleares, y una retícula de meridianos y paralelos. Cada tesela
// se dibuja en el espacio de píxeles de Mercator de su zoom, así que casan entre sí y entre zooms.
namespace GeneradorTeselas {

// PNG de la tesela z/x/y; `escala` 2 para @2x (512 px de lado). Vacío fuera del mundo.
QByteArray png(int z, int x, int y, int escala);

} // namespace GeneradorTeselas
