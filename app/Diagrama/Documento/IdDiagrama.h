#pragma once

#include <QString>

// Id nuevo para pantallas, elementos, grupos, calculados y demás registros del documento:
// microsegundos desde 1970 en base 36 seguidos de un número aleatorio por debajo de 2^32 en base 36.
QString nuevoIdDiagrama();

// Escribe un entero no negativo en base 36 (0-9, a-z), sin ceros a la izquierda.
QString enBase36(quint64 valor);
