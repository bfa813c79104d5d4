#pragma once

#include "Vivo/Controles/ConfirmacionEscritura.h"

#include <QColor>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <optional>

class QPainter;

// Insignia de la confirmación de una escritura sobre un parámetro: icono y color por fase, su texto de
// ayuda y si un toque la cierra.
namespace IndicadorConfirmacion {

// Media vuelta del latido de la fase pendiente (de 0.85 a 1.1 o vuelta).
inline constexpr qint64 medioLatidoMs = 900;

QRgb color(FaseConfirmacion fase);
// `textoEquipo`: el valor que el equipo sigue mostrando (con su unidad), si se leyó.
QString ayuda(FaseConfirmacion fase, const std::optional<QString>& textoEquipo);
// Solo las fases finales sin éxito se cierran con un toque.
bool pulsable(FaseConfirmacion fase);
// Escala del disco en la fase pendiente a los `ms` de mostrarse.
double latido(qint64 ms);
// Caja de la insignia sobre un contenido de `tamano` con texto de tamaño `s`: 0.6 × s de lado, su
// esquina superior derecha 0.3 × s por fuera de la del contenido.
QRectF caja(QSizeF tamano, double s);
// Disco blanco con el icono de la fase; `escala` alrededor de su centro.
void pintar(QPainter& pintor, const QRectF& caja, FaseConfirmacion fase, double escala = 1);

} // namespace IndicadorConfirmacion
