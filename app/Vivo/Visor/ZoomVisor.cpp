/*
 * Turns wheel and drag input into a new transform without keeping state; zooming ends in the drag
 * function with a zero delta, so both share one translation clamp.
 */
#include "ZoomVisor.h"

#include <algorithm>
#include <cmath>

namespace ZoomVisor {

double escalaDe(const QTransform& t)
{
    return std::max(std::hypot(t.m11(), t.m12()), std::hypot(t.m21(), t.m22()));
}

std::optional<QTransform> tras(const QTransform& actual, double dy, QPointF puntero, QSizeF tamano)
{
    const double s = escalaDe(actual);
    // From scale 1, a dy of -200 gives about 2.718; equal turns multiply the scale equally until a
    // limit.
    const double n = std::clamp(std::exp(-dy / pasoRueda) * s, escalaMinima, escalaMaxima);
    if (n == s)
        return std::nullopt;
    if (n <= 1.0001)
        return QTransform();
    // Trasladar al puntero, escalar y volver, tras la actual: el punto bajo el puntero se queda.
    const double f = n / s;
    QTransform nueva = actual * QTransform::fromTranslate(-puntero.x(), -puntero.y()) *
                       QTransform::fromScale(f, f) * QTransform::fromTranslate(puntero.x(), puntero.y());
    return desplazar(nueva, QPointF(), tamano);
}

QTransform desplazar(const QTransform& actual, QPointF delta, QSizeF tamano)
{
    const double e = escalaDe(actual);
    // At scale 2 and width 800, dx stays within -800 to 0; a scale below 1 would invert the
    // bounds, which std::clamp forbids.
    const double dx = std::clamp(actual.dx() + delta.x(), tamano.width() * (1 - e), 0.0);
    const double dy = std::clamp(actual.dy() + delta.y(), tamano.height() * (1 - e), 0.0);
    QTransform t = actual;
    t.setMatrix(t.m11(), t.m12(), t.m13(), t.m21(), t.m22(), t.m23(), dx, dy, t.m33());
    return t;
}

} // namespace ZoomVisor
