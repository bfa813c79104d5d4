#pragma once

#include "Diagrama/Documento/IconoAsignado.h"

#include <QRectF>
#include <QRgb>

#include <optional>

class QPainter;
struct VarianteIcono;

// Icono quieto: las capas de la variante que toca para el valor, su cuadrado de 100 × 100 ajustado
// y centrado en `caja`, cada animación en la fase de su retraso y con el color de la asignación como
// tinta. Sin definición no pinta nada. El movimiento lo da la vista viva (IconoAsignadoWidget).
void pintarIconoQuieto(QPainter& pintor, const IconoAsignado& icono, std::optional<double> valor,
                       const QRectF& caja, bool vectorial = false);
void pintarVarianteQuieta(QPainter& pintor, const VarianteIcono& variante, const QRectF& caja,
                          std::optional<QRgb> tinta = std::nullopt, bool vectorial = false);
