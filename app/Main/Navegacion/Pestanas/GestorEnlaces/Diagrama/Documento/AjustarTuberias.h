#pragma once

#include "PantallaDiagrama.h"

// Vuelve a enganchar y trazar las tuberías de una pantalla contra los marcos de sus elementos.
// Sin tuberías devuelve la pantalla tal cual.
PantallaDiagrama ajustarTuberias(const PantallaDiagrama& pantalla);
