#pragma once

#include "Diagrama/Documento/PantallaDiagrama.h"

#include <QByteArray>

struct ContextoDiagrama;

// Una pantalla como documento SVG por el camino vectorial de la escena (sin cachés, el texto como texto,
// los flujos como trazos discontinuos), a su tamaño de diseño, en el instante dado. Las fuentes no van
// dentro: quedan en la lista de `fuentesDe`.
QByteArray svgPantalla(const PantallaDiagrama& pantalla, const ContextoDiagrama& contexto, qint64 tiempoMs);
