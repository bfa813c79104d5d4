#pragma once

// La pantalla de muestra (MuestraDiagrama) preparada para medir y probar el editor, y las consultas de
// un movimiento del puntero hechas recorriendo la pantalla entera, como referencia de las de la rejilla
// del controlador: las cajas del imán, el hueco bajo un elemento y el destino de un extremo de tubería.

#include "Diagrama/Documento/Diagrama.h"
#include "Diagrama/Edicion/EditorDiagramaController.h"

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSet>

#include <optional>

namespace PantallaEdicion {

// La muestra con, además: bajo las tuberías, formas (alguna girada), imágenes y un contenedor con su
// contenido; encima, imágenes, formas giradas, un contenedor de rejilla de dos hojas, un anillo, otro
// contenedor, textos sobre ellos, tuberías ancladas a otra tubería y a una imagen y un elemento de un tipo
// desconocido. Parte de lo añadido cae fuera de la pantalla, a la derecha o debajo, donde la muestra no
// lo tapa. Los números salen de la semilla.
Diagrama documento(unsigned semilla = 20);

// Un recorrido grabado del puntero: `pasos` desplazamientos desde el comienzo del arrastre, en unidades
// de documento, de ida y vuelta por la pantalla con pequeñas vacilaciones.
QList<QPointF> recorrido(int pasos = 240, unsigned semilla = 7);

// Las mismas consultas que el controlador, recorriendo todos los elementos de `p`; de `c` solo se lee qué
// hoja de cada contenedor se ve.
QList<QRectF> otrosLineal(const PantallaDiagrama& p, const QSet<QString>& ids);
// De esas, las que el imán de `caja` puede elegir o alargar (`RejillaEdicion::cajasIman`).
QList<QRectF> cajasImanLineal(const PantallaDiagrama& p, const QRectF& caja, double umbral,
                              const QSet<QString>& ids);
std::optional<RefHueco> huecoBajoLineal(const EditorDiagramaController& c, const PantallaDiagrama& p,
                                        const QString& id, QPointF punto);
PunteroElemento equipoEnLineal(const EditorDiagramaController& c, const PantallaDiagrama& p, QPointF punto,
                               bool flecha, const std::optional<QString>& excluido = std::nullopt,
                               double margen = 14);
std::optional<DestinoExtremo> destinoEnLineal(const EditorDiagramaController& c, const PantallaDiagrama& p,
                                              QPointF punto, bool flecha,
                                              const std::optional<QString>& excluir = std::nullopt);

} // namespace PantallaEdicion
