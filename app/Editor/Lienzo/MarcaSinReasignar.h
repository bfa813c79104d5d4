#pragma once

#include "app_export.h"

#include "Kit/Pintores/IconoMaterial.h"

#include <QColor>
#include <QRectF>
#include <QString>

#include <optional>

class QPainter;

// La marca de aviso sobre un elemento del lienzo: el contorno discontinuo de su caja sobre un tinte del 5 %
// y una insignia blanca redonda con el icono en la esquina de arriba a la derecha, un poco por fuera. Se
// pinta en coordenadas del elemento (su caja en (0, 0)); los tamaños van divididos por `escala`.
namespace MarcaSinReasignar {

// `aparicion` (0..1) es el fundido del contorno; `insignia` (0..1, ya con su curva), el tamaño de la
// insignia.
APP_EXPORT void pintar(QPainter& pintor, const QRectF& caja, double radio, const QColor& color,
                       IconoMaterial icono, double escala, double aparicion = 1, double insignia = 1);
// La caja de la insignia (lo único de la marca que toma el puntero), en coordenadas del elemento.
APP_EXPORT QRectF rectInsignia(const QRectF& caja, double escala);
// El texto de ayuda de la insignia: el mensaje o, sin él, el de las referencias sin reasignar.
APP_EXPORT QString ayuda(int cantidad, const std::optional<QString>& mensaje);

} // namespace MarcaSinReasignar
