#pragma once

#include "Diagrama/Documento/PantallaDiagrama.h"

#include <QImage>
#include <QSize>

// Miniatura de una pantalla o de un elemento con el contexto quieto: ajustada al espacio guardando
// proporciones y centrada; la pantalla con esquinas de radio 24 unidades de diseño. Fuera del dibujo,
// transparente. Nada en ella responde al puntero.
QImage miniaturaPantalla(const PantallaDiagrama& pantalla, QSize espacio, qint64 tiempoMs = 0);
QImage miniaturaElemento(const PunteroElemento& elemento, QSize espacio, qint64 tiempoMs = 0);
// Un conjunto de plantilla guardado como pantalla: su parte de arriba a la izquierda, tan grande como
// el conjunto (los bordes derecho e inferior más lejanos de sus elementos).
QImage miniaturaConjunto(const PantallaDiagrama& conjunto, QSize espacio, qint64 tiempoMs = 0);

// La pantalla entera a su tamaño de diseño por `escala`, por el camino de trama y sin presupuesto,
// con el contexto dado (lo que exporta un PNG o un fotograma).
QImage imagenPantalla(const PantallaDiagrama& pantalla, const struct ContextoDiagrama& contexto,
                      double escala = 1, qint64 tiempoMs = 0);
