#pragma once

#include "Diagrama/Documento/PantallaDiagrama.h"

#include <chrono>

// Cuánto tardan en entrar o en salir los elementos de una pantalla: el mayor retraso más duración de
// sus animaciones (la del contenedor para un elemento en un hueco); 0 sin ninguna.
std::chrono::milliseconds duracionEntrada(const PantallaDiagrama& pantalla);
std::chrono::milliseconds duracionSalida(const PantallaDiagrama& pantalla);
