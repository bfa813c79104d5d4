#pragma once

#include "Main/Navegacion/Pestanas/GestorEnlaces/Diagrama/Documento/IconoAsignado.h"

#include <QRectF>

#include <optional>

class QPainter;
struct VarianteIcono;

// Icono quieto: las capas de la variante que toca para el valor, su cuadrado de 100 × 100 ajustado
// y centrado en `caja`. Sin definición no pinta nada. La animación llega con la vista viva del icono.
void pintarIconoQuieto(QPainter& pintor, const IconoAsignado& icono, std::optional<double> valor,
                       const QRectF& caja);
void pintarVarianteQuieta(QPainter& pintor, const VarianteIcono& variante, const QRectF& caja);
