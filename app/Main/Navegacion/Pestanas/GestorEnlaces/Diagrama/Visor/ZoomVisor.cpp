/*
 * Computes the view transform that follows one wheel step, keeping the point under the pointer
 * still and the content over the view. No result means that the scale did not change.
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
    // Exponential, so equal steps multiply the scale equally and a step back undoes a step forward
    // within the limits.
    const double n = std::clamp(std::exp(-dy / pasoRueda) * s, escalaMinima, escalaMaxima);
    if (n == s)
        return std::nullopt;
    // Practically at scale 1, it returns the exact identity, so no leftover offset or rounding
    // remains.
    if (n <= 1.0001)
        return QTransform();
    // Trasladar al puntero, escalar y volver, tras la actual: el punto bajo el puntero se queda.
    const double f = n / s;
    QTransform nueva = actual * QTransform::fromTranslate(-puntero.x(), -puntero.y()) *
                       QTransform::fromScale(f, f) * QTransform::fromTranslate(puntero.x(), puntero.y());
    const double e = escalaDe(nueva);
    // Keeps the edges from coming inside the view: 800 wide at scale 2 allows a dx from -800 to 0.
    const double dx = std::clamp(nueva.dx(), tamano.width() * (1 - e), 0.0);
    const double dyT = std::clamp(nueva.dy(), tamano.height() * (1 - e), 0.0);
    nueva.setMatrix(nueva.m11(), nueva.m12(), nueva.m13(), nueva.m21(), nueva.m22(), nueva.m23(), dx, dyT,
                    nueva.m33());
    return nueva;
}

} // namespace ZoomVisor
